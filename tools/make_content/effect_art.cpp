// The effect sheets: light drawn additively over the play field, so they are painted as light on
// black and stored as 24-bit BMP. Each cell is one step of the effect's short life.
#include <cmath>

#include "tools/make_content/art.h"
#include "tools/make_content/pack.h"

namespace content {
namespace {

// Adds a soft disc of light.
void Light(Canvas& c, double cx, double cy, double radius, Colour colour, double strength) {
  Glow(c, cx, cy, radius, colour, strength);
}

// Adds a ring of light of the given radius and thickness.
void LightRing(Canvas& c, double cx, double cy, double radius, double width, Colour colour,
               double strength) {
  // The box reaches width + 1 past the radius so the whole falloff band and the rounding toward
  // zero are covered.
  const int x0 = static_cast<int>(cx - radius - width - 1), x1 = static_cast<int>(cx + radius + width + 1);
  const int y0 = static_cast<int>(cy - radius - width - 1), y1 = static_cast<int>(cy + radius + width + 1);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      // d is the distance from the ring's centre line, measured in widths; strength falls as 1 -
      // d², so with radius 10 and width 2 a pixel 11 away has d = 0.5 and gets 0.75 of the
      // strength.
      const double d = std::fabs(std::hypot(x + 0.5 - cx, y + 0.5 - cy) - radius) / width;
      if (d < 1) c.AddLight(x, y, colour, strength * (1 - d * d));
    }
  }
}

// Adds a tapering ray from `from` in direction `degrees`.
void Ray(Canvas& c, Vec from, double degrees, double length, double width, Colour colour,
         double strength) {
  const Vec to = Polar(from, degrees, length);
  const Vec d = to - from;
  const double len2 = d.x * d.x + d.y * d.y;
  // The box is padded by the full width, the ray's widest point at `from`.
  const int x0 = static_cast<int>(std::min(from.x, to.x) - width - 1), x1 = static_cast<int>(std::max(from.x, to.x) + width + 1);
  const int y0 = static_cast<int>(std::min(from.y, to.y) - width - 1), y1 = static_cast<int>(std::max(from.y, to.y) + width + 1);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const Vec p{x + 0.5, y + 0.5};
      // t is the pixel centre projected onto the segment, clamped to its ends; q is the nearest
      // point on the segment.
      const double t = std::clamp(((p.x - from.x) * d.x + (p.y - from.y) * d.y) / len2, 0.0, 1.0);
      const Vec q = from + d * t;
      // The half-width tapers linearly to zero at the tip. For example, with width 2.5 at t = 0.5,
      // w is 1.25, and a pixel 0.5 from the axis gets 1 - 0.4 = 0.6 of the strength.
      const double w = width * (1 - t);
      const double dist = std::hypot(p.x - q.x, p.y - q.y);
      if (w > 0 && dist < w) c.AddLight(x, y, colour, strength * (1 - dist / w));
    }
  }
}

// Effects are added to the scene as light, so black stands for no light, and every sheet is saved
// with the black key.
Canvas Black(int w, int h) { return Canvas(w, h, Rgb(0, 0, 0)); }

// Muzzle flash of shot kind k (points right): a burst that opens and fades.
Canvas MuzzleFlash(int kind, int frame) {
  // The shot kind indexes this table directly, so it must be 0 to 4; the muzzle-flash job passes
  // exactly those five kinds.
  static const char* const kColours[5] = {"yellow", "wind", "cyan", "orange", "magic"};
  const Ramp& r = Pal(kColours[kind]);
  Canvas c = Black(40, 40);
  // Eight frames: life runs from 1 at frame 0 down to 0.125 at frame 7, while the burst grows 2.2
  // pixels per frame.
  const double life = 1.0 - frame / 8.0;
  const double size = 6 + frame * 2.2;
  Light(c, 20, 20, size + 4, r[3], life * 1.2);
  // Five rays fan out at -56, -28, 0, 28 and 56 degrees from just behind the centre; each step
  // away from the middle ray shortens it by 3, so the flash points right.
  for (int k = -2; k <= 2; ++k) Ray(c, {18, 20}, k * 28.0, size + 8 - std::abs(k) * 3, 2.5, r[4], life);
  // The white core shows only in the first three frames.
  if (frame < 3) Light(c, 20, 20, 5, Rgb(255, 255, 255), 1.0);
  return c;
}

Canvas ChangeSwirl(int frame) {
  Canvas c = Black(40, 40);
  // t runs from 0 to 15/16; life stays 1 through frame 11, then drops by a quarter per frame
  // (frame 15 gives 0.25).
  const double t = frame / 16.0;
  const double life = frame < 12 ? 1.0 : (16 - frame) / 4.0;
  for (int k = 0; k < 3; ++k) {
    // Three sparks 120 degrees apart make two full turns over the sixteen frames while spiralling
    // in from radius 14 to about 8.4.
    const double a = t * 720 + k * 120;
    const Vec p = Polar({20, 20}, a, 14 - t * 6);
    Light(c, p.x, p.y, 5, Pal("cyan")[3], life);
    Light(c, p.x, p.y, 2, Rgb(255, 255, 255), life);
  }
  LightRing(c, 20, 20, 4 + t * 14, 1.5, Pal("ghost")[3], life * 0.8);
  return c;
}

Canvas SmallHit(int frame) {
  Canvas c = Black(24, 24);
  const double life = 1.0 - frame / 8.0;
  Light(c, 12, 12, 4 + frame, Pal("yellow")[3], life * 1.2);
  // Four sparks point along the diagonals.
  for (int k = 0; k < 4; ++k) Ray(c, {12, 12}, k * 90 + 45, 3 + frame * 1.3, 1.5, Rgb(255, 250, 220), life);
  return c;
}

Canvas HurtBurst(int frame) {
  Canvas c = Black(48, 48);
  const double life = 1.0 - frame / 16.0;
  Light(c, 24, 24, 6 + frame * 1.5, Pal("red")[3], life * 1.3);
  for (int k = 0; k < 8; ++k) {
    // The eight spokes turn 4 degrees per frame as they grow.
    Ray(c, {24, 24}, k * 45 + frame * 4, 6 + frame * 1.4, 2, Pal("orange")[4], life);
  }
  if (frame < 4) Light(c, 24, 24, 6, Rgb(255, 255, 255), 1.0);
  return c;
}

Canvas BigHit(int frame) {
  Canvas c = Black(128, 128);
  const double t = frame / 12.0;
  const double life = 1.0 - t;
  // The ring's radius grows from 10 to about 52 while its band widens from 4 to about 9.5.
  LightRing(c, 64, 64, 10 + t * 46, 4 + t * 6, Pal("yellow")[3], life * 1.3);
  Light(c, 64, 64, 18 * life + 4, Rgb(255, 255, 255), life * 1.3);
  for (int k = 0; k < 6; ++k) Ray(c, {64, 64}, k * 60 + 15, 18 + t * 40, 4, Pal("orange")[4], life);
  return c;
}

Canvas BlastHit(int frame) {
  Canvas c = Black(80, 80);
  const double t = frame / 16.0;
  const double life = 1.0 - t;
  Light(c, 40, 40, 14 + t * 24, Pal("orange")[2], life * 1.4);
  Light(c, 40, 40, 8 + t * 12, Pal("yellow")[4], life * 1.2);
  LightRing(c, 40, 40, 8 + t * 30, 3, Pal("red")[3], life);
  // The seed changes with each frame, so the sparks jitter to new angles every frame.
  Random r(91 + frame);
  for (int k = 0; k < 8; ++k) {
    const Vec p = Polar({40, 40}, k * 45 + r.Range(-15, 15), t * 30 + 6);
    Light(c, p.x, p.y, 5 * life + 2, Pal("yellow")[3], life);
  }
  return c;
}

Canvas SwordHit(int frame) {
  Canvas c = Black(80, 80);
  const double life = 1.0 - frame / 8.0;
  const double len = 14 + frame * 5;
  for (int k = 0; k < 2; ++k) {
    const double a = k == 0 ? -35 : 35;
    Ray(c, {40, 40}, a, len, 4 * life + 1, Pal("cyan")[4], 1.2 * life);
    Ray(c, {40, 40}, a + 180, len, 4 * life + 1, Pal("cyan")[4], 1.2 * life);
  }
  Light(c, 40, 40, 10 * life + 3, Rgb(255, 255, 255), life);
  LightRing(c, 40, 40, 6 + frame * 3.5, 2, Pal("ghost")[3], life * 0.8);
  return c;
}

Canvas Explosion(int frame) {
  Canvas c = Black(80, 80);
  const double t = frame / 24.0;
  // Fire fades to nothing by t = 0.625 (frame 15). Smoke follows half a sine wave: it peaks near
  // frame 10 and is gone from frame 20.
  const double fire = std::max(0.0, 1.0 - t * 1.6);
  const double smoke = std::sin(std::min(1.0, t * 1.2) * M_PI) * 0.35;
  // A fixed seed and a fixed order of three draws per puff give every frame the same nine puffs,
  // so they move smoothly across frames; adding or reordering Range calls changes all later puffs.
  Random r(17);
  for (int k = 0; k < 9; ++k) {
    const double a = k * 40 + r.Range(-14, 14);
    const double dist = 3 + t * 26 * r.Range(0.7, 1.0);
    const Vec p = Polar({40, 40}, a, dist);
    const double size = r.Range(8, 11) + t * 9;
    Light(c, p.x, p.y, size, Rgb(90, 80, 96), smoke);
    Light(c, p.x, p.y, size * 0.8, Pal("orange")[2], fire);
    Light(c, p.x, p.y, size * 0.45, Pal("yellow")[4], fire * 0.9);
  }
  Light(c, 40, 40, 14 + t * 10, Pal("orange")[3], fire);
  if (frame < 4) Light(c, 40, 40, 20, Rgb(255, 255, 255), 1.0 - frame / 4.0);
  return c;
}

Canvas BlockBreak(int frame) {
  Canvas c = Black(48, 48);
  const double t = frame / 16.0;
  const double life = 1.0 - t;
  Random r(5);
  for (int k = 0; k < 8; ++k) {
    const double a = k * 45 + r.Range(-12, 12);
    const double speed = r.Range(10, 18);
    Vec p = Polar({24, 24}, a, speed * t);
    // The shards fall along 20·t² as they fly outward.
    p.y += 20 * t * t;
    // Shard sizes cycle through 2, 3 and 4 pixels.
    const int s = 2 + (k % 3);
    for (int y = 0; y < s; ++y) {
      for (int x = 0; x < s; ++x) c.AddLight(static_cast<int>(p.x) + x, static_cast<int>(p.y) + y, Pal("sand")[3], life);
    }
  }
  Light(c, 24, 24, 10 * life + 2, Pal("sand")[4], life * 0.7);
  return c;
}

Canvas BlockCreate(int frame) {
  Canvas c = Black(64, 64);
  const double t = frame / 16.0;
  const double life = frame < 8 ? 1.0 : (16 - frame) / 8.0;
  // The square's half-size shrinks from 24 to 9; its corners sit at half·1.41 from the centre, and
  // the whole square turns 90 degrees over the effect.
  const double half = 8 + (1 - t) * 16;
  for (int k = 0; k < 4; ++k) {
    const Vec a = Polar({32, 32}, k * 90 + 45 + t * 90, half * 1.41);
    const Vec b = Polar({32, 32}, k * 90 + 135 + t * 90, half * 1.41);
    // Twenty-one soft dots along each edge make a continuous line.
    for (int s = 0; s <= 20; ++s) {
      const Vec p = a + (b - a) * (s / 20.0);
      Light(c, p.x, p.y, 2.5, Pal("magic")[3], life);
    }
  }
  for (int k = 0; k < 6; ++k) {
    const Vec p = Polar({32, 32}, k * 60 - t * 120, 26 * (1 - t) + 4);
    Light(c, p.x, p.y, 3, Rgb(255, 240, 255), life);
  }
  return c;
}

Canvas Seal() {
  // A magic circle: rings, a star and runes, in gold light.
  Canvas c = Black(256, 256);
  const Colour gold = Pal("gold")[3], white = Rgb(255, 250, 230);
  LightRing(c, 128, 128, 120, 3, gold, 1.2);
  LightRing(c, 128, 128, 104, 2, gold, 1.0);
  LightRing(c, 128, 128, 44, 2, gold, 1.0);
  // Each edge jumps 144 degrees, linking every second point of five on the radius-104 ring, so the
  // five edges close into a star.
  for (int k = 0; k < 5; ++k) {
    const Vec a = Polar({128, 128}, -90 + k * 144, 104);
    const Vec b = Polar({128, 128}, -90 + (k + 1) * 144, 104);
    for (int s = 0; s <= 60; ++s) {
      const Vec p = a + (b - a) * (s / 60.0);
      Light(c, p.x, p.y, 3, gold, 0.9);
    }
  }
  // Twenty-four beads, one every 15 degrees, sit between the rings at radii 104 and 120.
  for (int k = 0; k < 24; ++k) {
    const Vec p = Polar({128, 128}, k * 15, 112);
    Light(c, p.x, p.y, 3.5, white, 0.8);
  }
  Light(c, 128, 128, 30, white, 0.8);
  return c;
}

template <typename Draw>
Canvas EffectSheet(int count, int columns, int rows, int size, Draw draw) {
  // The sheet starts black, so cells beyond `count` stay dark; the hurt sheet uses 16 of 26 cells
  // and the big hit 12 of 15.
  Canvas sheet(columns * size, rows * size, Rgb(0, 0, 0));
  // Cell i holds the picture draw(i), for frame i.
  for (int i = 0; i < count; ++i) PlaceCell(sheet, draw(i), i, columns);
  return sheet;
}

}  // namespace

void AddEffectJobs(std::vector<Job>& jobs) {
  jobs.push_back({"muzzle flashes", [](Pack& pack) {
                    for (int k = 0; k < 5; ++k) {
                      const std::string name = "ef_shot" + std::to_string(k + 1) + ".bmp";
                      // k is captured by value, so each sheet draws its own shot kind.
                      pack.SavePicture(name, EffectSheet(8, 8, 1, 40, [k](int f) { return MuzzleFlash(k, f); }), Key::kBlack);
                    }
                    pack.SavePicture("ef_bullet_change.bmp", EffectSheet(16, 16, 1, 40, ChangeSwirl), Key::kBlack);
                  }});
  jobs.push_back({"hits", [](Pack& pack) {
                    pack.SavePicture("ef_hit01.bmp", EffectSheet(8, 8, 1, 24, SmallHit), Key::kBlack);
                    pack.SavePicture("ef_hit02.bmp", EffectSheet(16, 13, 2, 48, HurtBurst), Key::kBlack);
                    pack.SavePicture("ef_hit03.bmp", EffectSheet(12, 5, 3, 128, BigHit), Key::kBlack);
                    pack.SavePicture("ef_sword_hit01.bmp", EffectSheet(8, 8, 1, 80, SwordHit), Key::kBlack);
                  }});
  jobs.push_back({"explosions", [](Pack& pack) {
                    pack.SavePicture("ef_hit_blast.bmp", EffectSheet(16, 8, 2, 80, BlastHit), Key::kBlack);
                    pack.SavePicture("ef_bom01.bmp", EffectSheet(24, 8, 3, 80, Explosion), Key::kBlack);
                    pack.SavePicture("ef_block_break.bmp", EffectSheet(16, 8, 2, 48, BlockBreak), Key::kBlack);
                    pack.SavePicture("ef_block_create.bmp", EffectSheet(16, 8, 2, 64, BlockCreate), Key::kBlack);
                    pack.SavePicture("ef_seal.bmp", Seal(), Key::kBlack);
                  }});
}

}  // namespace content
