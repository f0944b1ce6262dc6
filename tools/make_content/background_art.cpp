// Area pictures: the repeating backgrounds behind each area's maps (640 x 480, scrolled at half
// speed and wrapped both ways), the area-name banners and the candle masks of dark maps.
#include <cmath>
#include <map>
#include <sstream>

#include "tools/make_content/scene.h"
#include "tools/make_content/tile_art.h"

namespace content {
namespace {

// Noise scales that divide both 640 and 480, so the pictures repeat seamlessly.
double WrapNoise(int x, int y, int cell, uint32_t seed) {
  // The periods are the screen size in cells, using integer division, so `cell` has to divide 640
  // and 480 exactly. With cell 80 the lattice repeats after 8 x 6 cells, which is exactly one
  // screen.
  return PeriodicNoise(static_cast<double>(x) / cell, static_cast<double>(y) / cell, kScreenW / cell,
                       kScreenH / cell, seed);
}

// Three octaves with weights 0.55, 0.3 and 0.15, which add up to 1, so the sum stays in the single
// noise's range of 0 to 1. Each octave gets its own seed so that the layers do not line up.
double Layered(int x, int y, uint32_t seed) {
  return WrapNoise(x, y, 80, seed) * 0.55 + WrapNoise(x, y, 20, seed + 1) * 0.3 +
         WrapNoise(x, y, 10, seed + 2) * 0.15;
}

// Rock: bands of a dark ramp with the noise's contour lines as strata and cracks.
void Rock(Canvas& c, const Ramp& r, uint32_t seed, double darken) {
  // Band 0 keeps r[0] unchanged, because Brighten with a factor of 1.0 scales by one. Bands 1 and
  // 2 are scaled down by `darken`.
  const std::vector<Colour> bands{Brighten(r[0], 1.0), Brighten(r[1], darken), Brighten(r[2], darken * 0.9)};
  for (int y = 0; y < kScreenH; ++y) {
    for (int x = 0; x < kScreenW; ++x) {
      const double n = Layered(x, y, seed);
      // The fractional part of n*9 is more than 0.47 away from 0.5 only within 0.03 of a whole
      // step. That happens where n crosses a multiple of 1/9, so the lines are thin contours. For
      // example, n = 0.335 gives 3.015, a fraction of 0.015 and a contour value of 0.485, so that
      // pixel becomes a line.
      const double contour = std::fabs(std::fmod(n * 9.0, 1.0) - 0.5);
      // (n - 0.25) * 2 spreads n from 0.25 to 0.75 across the bands. Noise below or above that
      // range clamps to the first or the last band.
      Colour col = Banded(bands, std::clamp((n - 0.25) * 2.0, 0.0, 1.0), x, y);
      if (contour > 0.47) col = Brighten(r[0], 0.8);
      c.Set(x, y, col);
    }
  }
}

// Covers the whole screen with w x h bricks, with every other row shifted by half a brick. To
// repeat seamlessly, w must divide 640 and h must divide 480.
void Bricks(Canvas& c, const Ramp& r, int w, int h, uint32_t seed, double darken) {
  for (int y = 0; y < kScreenH; ++y) {
    const int row = y / h;
    for (int x = 0; x < kScreenW; ++x) {
      // The shifted x wraps at the screen width, so a brick that is cut off at the right edge
      // continues at the left. The brick column bx / w is taken after the shift, so each brick
      // keeps one id across its whole width.
      const int bx = (x + (row % 2) * (w / 2)) % kScreenW;
      const int lx = bx % w, ly = y % h;
      // Unsigned multiplication wraps, which makes a per-brick hash. Its bits 16 and up pick one
      // of seven tones, from 0.82 to 1.06 in steps of 0.04.
      const uint32_t id = static_cast<uint32_t>(row * 97 + bx / w) * 2654435761u + seed;
      const double tone = 0.82 + ((id >> 16) % 7) * 0.04;
      Colour col;
      // The mortar test comes first, so the last row and column of each brick stay the darkest
      // entry even where they meet the lit top row. The lit top and the darker second-last row and
      // column make each brick look raised.
      if (lx == w - 1 || ly == h - 1) col = r[0];
      else if (ly == 0) col = Brighten(r[2], darken * tone * 1.08);
      else if (ly == h - 2 || lx == w - 2) col = Brighten(r[1], darken * tone);
      else col = Brighten(Mix(r[1], r[2], WrapNoise(x, y, 10, seed) * 0.6), darken * tone);
      c.Set(x, y, col);
    }
  }
}

// Draws a vertical pillar over the full height, shaded like a cylinder that is lit from the left.
void Column(Canvas& c, double x, double width, const Ramp& r, double darken) {
  for (int y = 0; y < kScreenH; ++y) {
    for (int dx = 0; dx < static_cast<int>(width); ++dx) {
      // u runs from -1 to 1 across the pillar. For width 28, dx 0 gives u = -0.964.
      const double u = (dx + 0.5) / width * 2 - 1;
      // At u = -0.96, light = 0.67 + 0.13 = 0.80, which picks r[3]. At u = 0 it is 0.5, still
      // r[3]. At u = 0.96 it is -0.54, which picks r[1].
      const double light = -0.7 * u + 0.5 * std::sqrt(std::max(0.0, 1 - u * u));
      const Colour col = dx == 0 || dx == static_cast<int>(width) - 1
                             ? r[0]
                             : Brighten(light > 0.35 ? r[3] : (light > -0.1 ? r[2] : r[1]), darken);
      // Uses the wrapped setter, so a pillar that crosses the right edge reappears at the left.
      c.SetWrapped(static_cast<int>(x) + dx, y, col);
    }
  }
}

void LightSpot(Canvas& c, double x, double y, double radius, Colour colour, double strength) {
  // Glow itself does not wrap, so the glow is repeated once for each offset that WrappedNear
  // passes in. A spot near one edge then also lights the opposite edge.
  WrappedNear(x, y, radius, [&](double dx, double dy) { Glow(c, x + dx, y + dy, radius, colour, strength); });
}

// Moss where water seeps down an old wall: a clump with a ragged, speckled edge that lets the
// bricks show through, so it reads as growth on the wall and never as an opening in it.
void MossPatch(Canvas& c, double x, double y, double rx, double ry, const Ramp& moss, uint32_t seed) {
  // ragged can lower d by up to 0.45, so pixels up to 1.45 radii away can still count. A reach of
  // 1.5 times the larger radius covers them.
  const double reach = std::max(rx, ry) * 1.5;
  for (int py = static_cast<int>(y - reach); py <= static_cast<int>(y + reach); ++py) {
    for (int px = static_cast<int>(x - reach); px <= static_cast<int>(x + reach); ++px) {
      // Noise is sampled at wrapped coordinates so the pattern matches across the seam. The
      // unwrapped px and py are still used for the distance and handed to BlendWrapped.
      const int wx = (px % kScreenW + kScreenW) % kScreenW, wy = (py % kScreenH + kScreenH) % kScreenH;
      const double ragged = (WrapNoise(wx, wy, 20, seed) - 0.5) * 0.9;
      const double d = std::hypot((px - x) / rx, (py - y) / ry) + ragged;
      if (d >= 1.0) continue;
      const double speckle = WrapNoise(wx, wy, 5, seed + 1);
      // The speckle threshold rises from 0.3 at the centre to 0.65 at the rim, so the clump thins
      // out toward its edge.
      if (speckle < 0.3 + d * 0.35) continue;
      const Colour col = Mix(moss[1], moss[2], std::clamp(speckle * 1.4 - 0.4, 0.0, 1.0));
      // Opacity reaches its cap of 0.55 once d is about 0.66 or less. Even the centre blends at
      // most 55 percent of the moss, so the bricks always show through.
      c.BlendWrapped(px, py, col, std::clamp((1.0 - d) * 1.6, 0.0, 0.55));
    }
  }
}

// Shapes painted into a repeating picture: drawn once per wrap offset.
void WrappedPoly(Canvas& c, const std::vector<Vec>& points, const Ramp& r, Look look) {
  double reach = 0;
  // The reach is the farthest vertex from the first point. The extra 2 pixels cover the outline.
  for (const Vec& v : points) reach = std::max(reach, std::hypot(v.x - points[0].x, v.y - points[0].y));
  WrappedNear(points[0].x, points[0].y, reach + 2, [&](double dx, double dy) {
    // Each offset moves a fresh copy, so the original points stay in place for the next offset.
    std::vector<Vec> moved = points;
    for (Vec& v : moved) v = v + Vec{dx, dy};
    Poly(c, moved, r, look);
  });
}

void WrappedBall(Canvas& c, double x, double y, double rx, double ry, const Ramp& r, Look look) {
  // The 2 extra pixels of reach leave room for the outline around the ball.
  WrappedNear(x, y, std::max(rx, ry) + 2, [&](double dx, double dy) { Ball(c, x + dx, y + dy, rx, ry, r, look); });
}

void CrystalCluster(Canvas& c, double x, double y, const Ramp& r, uint32_t seed) {
  // Each cluster has its own generator, so the same seed always gives the same crystals. Changing
  // the order of the Range calls below changes every later crystal.
  Random rnd(seed);
  for (int k = 0; k < 4; ++k) {
    const double cx = x + rnd.Range(-14, 14), h = rnd.Range(18, 40), w = rnd.Range(5, 9);
    const double lean = rnd.Range(-8, 8);
    // Each crystal is a pentagon: a base of width 2w at y, shoulders at 0.7h and a tip at h. The
    // upper points are shifted by `lean`.
    WrappedPoly(c, {{cx - w, y}, {cx - w + lean, y - h * 0.7}, {cx + lean, y - h}, {cx + w + lean, y - h * 0.7}, {cx + w, y}},
                r, {Shade::kRim, true, true});
  }
  // The glow sits 16 pixels above the base, among the crystals rather than at their foot.
  LightSpot(c, x, y - 16, 50, r[3], 0.35);
}

// ---- the area pictures ----------------------------------------------------------------------

Canvas HomeSky(const Theme&) {
  // Made for maps that scroll it sideways only: sky above, fields below.
  Canvas c(kScreenW, kScreenH);
  // Sky covers rows 0 to 380. The ridges, firs and field gradient below paint over the lower part.
  Gradient(c, {Rgb(70, 130, 220), Rgb(96, 156, 232), Rgb(128, 184, 240), Rgb(168, 212, 248), Rgb(206, 234, 252)}, 0, 380);
  Clouds(c, 11, 30, 230, 0.42, Rgb(255, 255, 255), Rgb(214, 226, 244));
  Ridge(c, 3, 300, 60, 2, Rgb(120, 150, 200), Rgb(150, 178, 220));
  Ridge(c, 7, 350, 40, 3, Rgb(84, 150, 96), Rgb(120, 186, 100));
  for (int k = 0; k < 16; ++k) {
    // Sixteen firs are spaced 40 apart across the 640 width. k % 3 nudges their x position and
    // size, and k % 4 nudges their base height.
    const double x = k * 40 + (k % 3) * 9;
    Fir(c, x, 412 - (k % 4) * 5, 40 + (k % 3) * 8, Pal("leaf"));
  }
  Ridge(c, 9, 410, 20, 5, Rgb(66, 128, 72), Rgb(96, 166, 80));
  // The field gradient covers the last 50 rows.
  Gradient(c, {Rgb(70, 140, 70), Rgb(60, 124, 62), Rgb(52, 108, 56)}, 430, 480);
  return c;
}

Canvas Practice(const Theme& th) {
  Canvas c(kScreenW, kScreenH);
  Bricks(c, *th.ground, 40, 20, th.seed, 0.62);
  // Four pillars, one every 160 pixels, so the row repeats across the 640 width. The banners below
  // sit halfway between the pillars.
  for (int k = 0; k < 4; ++k) Column(c, 64 + k * 160, 28, *th.stone, 0.7);
  for (int k = 0; k < 4; ++k) {
    const double x = 144 + k * 160;
    // Steps of 240 place the decorations twice per screen height, which keeps the 480-pixel
    // vertical repeat.
    for (int y = 0; y < kScreenH; y += 240) {
      // A pennant with a notch: the bottom edge rises to y + 118 in the middle between corners at
      // y + 130.
      WrappedPoly(c, {{x - 14, y + 60.0}, {x + 14, y + 60.0}, {x + 14, y + 130.0}, {x, y + 118.0}, {x - 14, y + 130.0}},
                  Pal("red"), {Shade::kCylinderX, true, true});
      LightSpot(c, x, y + 30, 44, Pal("orange")[3], 0.45);
      // The flame and its light sit 30 pixels below the step line, above each pennant.
      WrappedBall(c, x, y + 30, 5, 8, Pal("fire"), {Shade::kGradientY, false, true});
    }
  }
  return c;
}

Canvas Slime(const Theme& th) {
  Canvas c(kScreenW, kScreenH);
  Rock(c, *th.ground, th.seed, 0.55);
  // One generator serves both loops, so the order of the Range calls fixes every position.
  Random r(th.seed);
  for (int k = 0; k < 10; ++k) {
    const double x = r.Range(0, kScreenW), y = r.Range(0, kScreenH);
    // A downward spike 30 to 60 pixels long. The green drop below it always hangs 44 pixels under
    // the top.
    WrappedPoly(c, {{x - 10, y}, {x + 10, y}, {x + 2, y + r.Range(30, 60)}}, *th.ground, {Shade::kRim, true, false});
    WrappedBall(c, x + 2, y + 44, 3, 4, Pal("green"), {Shade::kSphere, false, true});
  }
  for (int k = 0; k < 6; ++k) {
    const double x = 50 + k * 107, y = r.Range(0, kScreenH);
    // Three cyan blobs, each step moving 9 pixels right and 3 up.
    for (int m = 0; m < 3; ++m) WrappedBall(c, x + m * 9, y - m * 3, 6, 4, Pal("cyan"), {Shade::kSphere, true, true});
    LightSpot(c, x + 9, y, 40, Pal("green")[3], 0.3);
  }
  return c;
}

Canvas Mine(const Theme& th) {
  Canvas c(kScreenW, kScreenH);
  Rock(c, *th.ground, th.seed, 0.6);
  const Ramp& wood = *th.wood;
  for (int k = 0; k < 2; ++k) {
    // Two frames, at x 120 and 440. Each frame is a pair of 18-pixel posts 150 apart.
    const double x = 120 + k * 320;
    Column(c, x, 18, wood, 0.7);
    Column(c, x + 150, 18, wood, 0.7);
    for (int y = 0; y < kScreenH; y += 240) {
      // Braces rather than beams: a level beam would look like a floor.
      WrappedPoly(c, {{x + 18, y + 40.0}, {x + 84, y + 90.0}, {x + 84, y + 98.0}, {x + 18, y + 48.0}}, wood, {Shade::kFlat, true, false});
      WrappedPoly(c, {{x + 150, y + 40.0}, {x + 84, y + 90.0}, {x + 84, y + 98.0}, {x + 150, y + 48.0}}, wood, {Shade::kFlat, true, false});
      LightSpot(c, x + 84, y + 76, 48, Pal("orange")[3], 0.4);
      WrappedBall(c, x + 84, y + 76, 6, 8, Pal("yellow"), {Shade::kSphere, true, true});
    }
  }
  return c;
}

Canvas Crystals(const Theme& th) {
  Canvas c(kScreenW, kScreenH);
  Rock(c, *th.ground, th.seed, 0.55);
  Random r(th.seed);
  // seed + k gives each cluster different crystals, while the shared generator places them.
  for (int k = 0; k < 8; ++k) CrystalCluster(c, r.Range(0, kScreenW), r.Range(0, kScreenH), *th.accent, th.seed + k);
  return c;
}

Canvas Dark(const Theme& th) {
  Canvas c(kScreenW, kScreenH);
  const Ramp& r = *th.ground;
  for (int y = 0; y < kScreenH; ++y) {
    for (int x = 0; x < kScreenW; ++x) {
      const double n = Layered(x, y, th.seed);
      // vein is small only where the 40-pixel noise is near 0.5, which traces thin winding lines.
      const double vein = std::fabs(WrapNoise(x, y, 40, th.seed + 9) - 0.5);
      Colour col = Brighten(n > 0.55 ? r[1] : r[0], 0.8);
      // Below 0.012 the line takes the strong accent. Up to 0.03 a faint halo is mixed in.
      if (vein < 0.012) col = Mix(col, (*th.accent)[2], 0.7);
      else if (vein < 0.03) col = Mix(col, (*th.accent)[1], 0.3);
      c.Set(x, y, col);
    }
  }
  return c;
}

Canvas Tower(const Theme& th) {
  Canvas c(kScreenW, kScreenH);
  Bricks(c, *th.ground, 32, 16, th.seed, 0.58);
  for (int k = 0; k < 2; ++k) {
    const double x = 100 + k * 320;
    for (int y = 0; y < kScreenH; y += 480) {
      Shape window(kScreenW, kScreenH);
      // The window mask is an arch: a 40 x 44 ellipse on top of an 80 x 170 rectangle that starts
      // at the ellipse's centre line.
      window.Ellipse(x + 40, y + 150, 40, 44).Rect(x, y + 150, 80, 170);
      const std::vector<Colour> night{Rgb(20, 16, 60), Rgb(40, 30, 96), Rgb(70, 50, 130)};
      for (int yy = 0; yy < kScreenH; ++yy) {
        for (int xx = 0; xx < kScreenW; ++xx) {
          // The night gradient spreads rows y + 100 to y + 330 over 0 to 1, from the arch's top
          // down to its sill.
          if (window.Has(xx, yy)) c.Set(xx, yy, Banded(night, (yy - y - 100) / 230.0, xx, yy));
        }
      }
      Random r(th.seed + k);
      for (int s = 0; s < 24; ++s) {
        // Star positions are drawn inside the window's box. Has then drops any that fall in the
        // arch's corners.
        const int sx = static_cast<int>(x + r.Range(2, 78)), sy = static_cast<int>(y + r.Range(110, 310));
        if (window.Has(sx, sy)) c.Set(sx, sy, Rgb(240, 240, 255));
      }
      Ball(c, x + 56, y + 150, 10, 10, Pal("yellow"), {Shade::kSphere, false, true});
      // The outline comes after the sky, stars and moon, so nothing painted inside covers the
      // frame.
      window.Outline(c, (*th.stone)[0]);
      // An 8-pixel bar from x + 36 to x + 44, centred on the window's middle at x + 40.
      Column(c, x + 36, 8, *th.stone, 0.8);
    }
    Column(c, x + 200, 26, *th.stone, 0.6);
  }
  return c;
}

Canvas Ruins(const Theme& th) {
  Canvas c(kScreenW, kScreenH);
  Bricks(c, *th.ground, 80, 40, th.seed, 0.55);
  Random r(th.seed);
  for (int k = 0; k < 5; ++k) {
    const double x = r.Range(0, kScreenW), y = r.Range(0, kScreenH);
    const double rx = r.Range(20, 40), ry = r.Range(16, 30);
    // Each patch is scaled up a little from the random radii.
    MossPatch(c, x, y, rx * 1.3, ry * 1.2, Pal("leaf"), th.seed + 40 + k);
  }
  for (int k = 0; k < 12; ++k) {
    const double x = r.Range(0, kScreenW), y = r.Range(0, kScreenH);
    std::vector<Vec> vine;
    // Six points 14 pixels apart, swaying up to 5 pixels sideways, so each vine spans 70 pixels
    // downward.
    for (int s = 0; s < 6; ++s) vine.push_back({x + std::sin(s * 1.3 + k) * 5, y + s * 14});
    // Centring the wrap at y + 35 with a reach of 45 covers the vine's 70-pixel length plus its
    // thickness.
    WrappedNear(x, y + 35, 45, [&](double dx, double dy) {
      std::vector<Vec> moved = vine;
      for (Vec& v : moved) v = v + Vec{dx, dy};
      Chain(c, moved, 2, 1.2, Pal("leaf"), kBevel);
    });
  }
  return c;
}

Canvas Seal(const Theme& th) {
  Canvas c(kScreenW, kScreenH);
  Bricks(c, *th.ground, 80, 60, th.seed, 0.55);
  const Ramp& gold = *th.accent;
  for (int y = 0; y < kScreenH; y += 240) {
    for (int x = 0; x < kScreenW; ++x) {
      // A three-row gold band, with the brighter entry in the middle, twice per screen height.
      c.Set(x, y + 118, gold[1]);
      c.Set(x, y + 119, gold[2]);
      c.Set(x, y + 120, gold[1]);
    }
  }
  for (int k = 0; k < 2; ++k) {
    Shape circle(kScreenW, kScreenH);
    const double x = 160 + k * 320, y = 240;
    // An outer ring 3 pixels thick at radius 90 and an inner ring 2 pixels thick at radius 70.
    circle.Ring(x, y, 90, 87).Ring(x, y, 70, 68);
    // Each chord joins two points 120 degrees apart on the radius-70 circle. The six chords form
    // two interlaced triangles, a six-pointed star.
    for (int s = 0; s < 6; ++s) circle.Capsule(Polar({x, y}, s * 60, 70), Polar({x, y}, s * 60 + 120, 70), 1);
    // Fill does not wrap. The circles are centred at x 160 and 480, y 240, so a radius of 90 stays
    // on the screen.
    circle.Fill(c, Mix(gold[2], (*th.ground)[2], 0.5));
  }
  return c;
}

Canvas Corridor(const Theme& th) {
  Canvas c(kScreenW, kScreenH);
  Bricks(c, *th.ground, 64, 32, th.seed, 0.5);
  for (int k = 0; k < 4; ++k) Column(c, 40 + k * 160, 36, *th.stone, 0.62);
  for (int k = 0; k < 4; ++k) {
    const double x = 120 + k * 160;
    for (int y = 0; y < kScreenH; y += 240) {
      for (int s = 0; s < 7; ++s) {
        // Seven small rings, 10 pixels apart, make a hanging chain at each post.
        WrappedNear(x, y + s * 10, 6, [&](double dx, double dy) {
          Shape link(kScreenW, kScreenH);
          // Ring(4, 2) leaves a 2-pixel hole, so each link reads as open.
          link.Ring(x + dx, y + dy + s * 10, 4, 2);
          link.Paint(c, Pal("metal"), {Shade::kRim, true, false});
        });
      }
    }
  }
  return c;
}

Canvas Fantasy(const Theme& th) {
  Canvas c(kScreenW, kScreenH);
  const std::vector<Colour> sky{Rgb(36, 20, 70), Rgb(70, 36, 110), Rgb(120, 56, 140), Rgb(180, 90, 170)};
  for (int y = 0; y < kScreenH; ++y) {
    // Stretching the noise by 1.2 and shifting it by 0.15 lets the bands reach both ends of the
    // sky ramp.
    for (int x = 0; x < kScreenW; ++x) c.Set(x, y, Banded(sky, Layered(x, y, th.seed) * 1.2 - 0.15, x, y));
  }
  StarField(c, th.seed, 260, 0, kScreenH);
  Random r(th.seed);
  for (int k = 0; k < 6; ++k) {
    const double x = r.Range(0, kScreenW), y = r.Range(0, kScreenH), s = r.Range(10, 22);
    // A kite shape whose lower point is 1.4 times the length of the upper one.
    WrappedPoly(c, {{x, y - s}, {x + s * 0.6, y}, {x, y + s * 1.4}, {x - s * 0.6, y}}, *th.accent, {Shade::kRim, true, true});
    LightSpot(c, x, y, s * 3, (*th.accent)[3], 0.3);
  }
  return c;
}

Canvas Temple(const Theme& th) {
  Canvas c(kScreenW, kScreenH);
  Bricks(c, *th.ground, 80, 40, th.seed, 0.58);
  const Ramp& gold = *th.accent;
  for (int y = 0; y < kScreenH; y += 240) {
    for (int k = 0; k < 16; ++k) {
      // Sixteen glyphs 40 pixels apart in a row at y + 200, once per 240 rows.
      const double x = k * 40 + 20, yy = y + 200;
      WrappedNear(x, yy, 12, [&](double dx, double dy) {
        Shape glyph(kScreenW, kScreenH);
        // k % 4 cycles through four marks: a ring, a triangle, a cross, and a small ring over a
        // bar.
        switch (k % 4) {
          case 0: glyph.Ring(x + dx, yy + dy, 9, 6.5); break;
          case 1: glyph.Polygon({{x + dx, yy + dy - 10}, {x + dx + 9, yy + dy + 8}, {x + dx - 9, yy + dy + 8}}); break;
          case 2: glyph.Rect(x + dx - 8, yy + dy - 2, 16, 4).Rect(x + dx - 2, yy + dy - 9, 4, 18); break;
          default: glyph.Ring(x + dx, yy + dy, 4, 2).Rect(x + dx - 9, yy + dy + 6, 18, 3); break;
        }
        glyph.Fill(c, Brighten(gold[1], 0.75));
      });
    }
  }
  for (int k = 0; k < 2; ++k) Column(c, 140 + k * 320, 40, *th.stone, 0.55);
  return c;
}

Canvas Abyss(const Theme& th) {
  Canvas c(kScreenW, kScreenH);
  const Ramp& r = *th.ground;
  for (int y = 0; y < kScreenH; ++y) {
    for (int x = 0; x < kScreenW; ++x) {
      const double n = Layered(x, y, th.seed);
      const double crack = std::fabs(WrapNoise(x, y, 40, th.seed + 3) - 0.5);
      Colour col = Brighten(n > 0.5 ? r[1] : r[0], 0.75);
      // The thinnest crack lines glow with the brightest lava entry. Slightly wider ones are mixed
      // 60 percent toward a darker one.
      if (crack < 0.015) col = Pal("lava")[3];
      else if (crack < 0.04) col = Mix(col, Pal("lava")[1], 0.6);
      c.Set(x, y, col);
    }
  }
  Random rnd(th.seed);
  // Sixty single ember pixels at random places, from a generator seeded per theme.
  for (int k = 0; k < 60; ++k) c.Set(rnd.Below(kScreenW), rnd.Below(kScreenH), Pal("orange")[3]);
  return c;
}

// Sets a background back behind the play field: darker, duller and tinted toward the area's
// walls, so that nothing in it reads as a tile the hero could stand on.
Canvas PushBack(Canvas c, const Theme& th) {
  // Only the theme named "home" counts as outdoors. It gets a light haze and less dulling than the
  // indoor themes.
  const bool outdoors = th.name == "home";
  const Colour haze = outdoors ? Mix(th.light, Rgb(255, 255, 255), 0.3) : (*th.back)[0];
  const double amount = outdoors ? 0.18 : 0.38;
  for (Colour& p : c.pixels()) {
    // Weighted grey, using integer tenths: red 3, green 5, blue 2.
    const int grey = (RedOf(p) * 3 + GreenOf(p) * 5 + BlueOf(p) * 2) / 10;
    const Colour dull = Mix(p, Rgb(grey, grey, grey), outdoors ? 0.1 : 0.3);
    // Indoors, each pixel first moves 30 percent toward its grey and then 38 percent toward the
    // darkest back colour. Outdoors these are 10 and 18 percent.
    p = Mix(dull, haze, amount);
  }
  return c;
}

using AreaPainter = Canvas (*)(const Theme&);

const std::map<std::string, AreaPainter>& Painters() {
  // Keys are theme names. A theme without an entry here makes AddSceneJobs record a failure.
  static const std::map<std::string, AreaPainter> kPainters = {
      {"home", HomeSky},     {"practice", Practice}, {"slime", Slime},   {"main", Mine},
      {"blue", Crystals},    {"dark", Dark},         {"tower", Tower},   {"ruins", Ruins},
      {"seal", Seal},        {"stone", Corridor},    {"fantasy", Fantasy}, {"temple", Temple},
      {"earth", Abyss}};
  return kPainters;
}

// ---- banners and masks ----------------------------------------------------------------------

// The area's name in the game's font on a gold-edged ribbon; its width follows the name.
Canvas Banner(const std::string& sjisName) {
  const TextInk ink = RenderText(sjisName, 18);
  // 24 pixels of ribbon on each side of the text.
  const int w = ink.width + 48, h = 32;
  Canvas c(w, h);
  const Ramp& body = Pal("ui_body");
  const Ramp& edge = Pal("ui_frame");
  Shape ribbon(w, h);
  // The points at (w - 9, 16) and (8, 16) cut V notches into both ends of the ribbon.
  ribbon.Polygon({{0, 2}, {w - 1.0, 2}, {w - 9.0, 16}, {w - 1.0, 30}, {0, 30}, {8, 16}});
  ribbon.Paint(c, body, {Shade::kGradientY, false, false});
  ribbon.Outline(c, edge[2]);
  // A light line on row 4 and a dark line on row 28. They stop 10 pixels from each end, clear of
  // the notches.
  for (int x = 10; x < w - 10; ++x) {
    c.Set(x, 4, edge[3]);
    c.Set(x, 28, edge[1]);
  }
  // The text is centred in both directions on the ribbon.
  DrawInk(c, ink, (w - ink.width) / 2, (h - ink.height) / 2, Rgb(255, 255, 255), Rgb(10, 8, 24), 0);
  return c;
}

// Subtracted from the screen on dark maps: white darkens fully, black leaves the light.
Canvas CandleMask(double radius) {
  // A fixed 480 x 480 square with the light centred at (240, 240).
  Canvas c(480, 480);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 480; ++x) {
      const double d = std::hypot(x + 0.5 - 240, y + 0.5 - 240) / radius;
      // Full light within 0.55 of the radius, fading linearly to full dark at the radius. With
      // radius 150, the light is full within 82.5 pixels and gone beyond 150.
      const double dark = std::clamp((d - 0.55) / 0.45, 0.0, 1.0);
      // Steps of light, like a flame's halo, dithered at their borders.
      const int levels = 6;
      // The Bayer value, which is below 1, lifts a pixel to the next of the six levels only when
      // it is close enough. With dark = 0.45, 2.7 plus the threshold reaches 3 when Bayer is at
      // least about 0.3, which dithers the border.
      const double stepped = std::floor(dark * levels + Bayer(x, y) * 0.999) / levels;
      const int v = static_cast<int>(std::lround(std::clamp(stepped, 0.0, 1.0) * 255));
      // Blue is 24 lower than red and green except at full white, which tints the halo. At v = 0
      // the max keeps blue at 0.
      c.Set(x, y, Rgb(v, v, std::max(0, v - 24 * (1 - (v == 255)))));
    }
  }
  return c;
}

}  // namespace

void AddSceneJobs(std::vector<Job>& jobs, Pack& pack) {
  for (const Theme& theme : ReadThemes(pack)) {
    // An unknown theme name is reported through Fail and skipped, so the other themes still get
    // their jobs.
    const auto painter = Painters().find(theme.name);
    if (painter == Painters().end()) {
      pack.Fail("no background for the theme " + theme.name);
      continue;
    }
    // The theme and the function pointer are copied into the job, because the loop's reference
    // does not outlive this call.
    jobs.push_back({"area background", [theme, draw = painter->second](Pack& p) {
                      p.SavePicture("bg_" + theme.name + ".png", PushBack(draw(theme), theme), Key::kBlack);
                    }});
  }
  jobs.push_back({"area banners", [](Pack& p) {
                    for (const Area& area : ReadAreas(p)) {
                      // The stem is the prefix without its last character.
                      const std::string stem = area.prefix.substr(0, area.prefix.size() - 1);
                      p.SavePicture("MapName_" + stem + ".png", Banner(area.displayName), Key::kGreen);
                    }
                  }});
  jobs.push_back({"area banners", [](Pack& p) {
                    // en/areas.txt: the prefix, then the English name (the rest of the line).
                    std::istringstream lines(p.ReadSource("en/areas.txt"));
                    std::string line;
                    while (std::getline(lines, line)) {
                      // Removes a trailing carriage return, so files with CRLF line ends parse the
                      // same way.
                      if (!line.empty() && line.back() == '\r') line.pop_back();
                      const size_t end = line.find_first_of(" \t");
                      // Skips blank lines, lines starting with '#', and lines with no space or
                      // tab, which have no name.
                      if (line.empty() || line[0] == '#' || end == std::string::npos) continue;
                      const size_t name = line.find_first_not_of(" \t", end);
                      if (name == std::string::npos) continue;
                      const std::string prefix = line.substr(0, end);
                      const std::string stem = prefix.substr(0, prefix.size() - 1);
                      // The name is converted with Sjis before rendering, as for the other
                      // banners' names.
                      p.SavePicture("en/MapName_" + stem + ".png", Banner(Sjis(line.substr(name))),
                                    Key::kGreen);
                    }
                  }});
  jobs.push_back({"candle masks", [](Pack& p) {
                    // Two masks, with light radii of 150 and 235.
                    p.SavePicture("mask_candle01.png", CandleMask(150), Key::kBlack);
                    p.SavePicture("mask_candle02.png", CandleMask(235), Key::kBlack);
                  }});
  // Story jobs go after all the scene jobs.
  AddStoryJobs(jobs, pack);
}

}  // namespace content
