// Small creatures and spirits: slimes, bees, bats, fireballs, jellyfish, wisps, mushrooms, the
// floating eye, the monolith, the shelled crawler and the needle trap.
#include <cmath>

#include "tools/make_content/enemy_art.h"

namespace content {
namespace {

const Colour kInk = Rgb(30, 20, 40);

// Returns a sine that completes one cycle over `frames` frames, so frame 0 and frame `frames`
// match and the animation loops; the result lies in [-1, 1]. For example, Wave(1, 4) is sin(π/2) =
// 1.
double Wave(int frame, int frames, double phase = 0) {
  return std::sin(frame * 2 * M_PI / frames + phase);
}

}  // namespace

void DrawSlime(Canvas& c, int frame, const EnemyPaint& p) {
  // Cell 0 is squashed flat, cell 4 stretched tall: the loop 0-4-0 makes it wobble and hop.
  static constexpr double kSquash[5] = {0.17, 0.08, 0.0, -0.08, -0.16};
  // The frame must be 0 to 4 because it indexes kSquash directly. A positive s widens and flattens
  // the body, and a negative one narrows and stretches it.
  const double s = kSquash[frame];
  // Frame 0 (s = 0.17) gives rx = 23.4 and ry = 14.11. Frame 4 (s = -0.16) gives rx = 16.8 and ry
  // = 19.72.
  const double rx = 20 * (1 + s), ry = 17 * (1 - s);
  // The centre is raised by 0.95 of the height, so the bottom of the ellipse stays just past row
  // 63 at every squash. In frame 0, cy = 50.6 and the bottom sits at 64.7.
  const double cy = 64 - ry * 0.95;
  Shape body(64, 64);
  body.Ellipse(32, cy, rx, ry).Ellipse(32, 60, rx + 2, 4).Cut().Rect(0, 63, 64, 4);
  body.Paint(c, *p.body, kBall);
  // A glossy streak and a darker heart show it is a soft, see-through jelly.
  Ball(c, 25 - rx * 0.2, cy - ry * 0.45, 4, 2.5, *p.body, {Shade::kFlat, false, false});
  Dot(c, 24 - rx * 0.2, cy - ry * 0.5, (*p.body)[4], 1.4);
  Dot(c, 22 - rx * 0.25, cy - ry * 0.2, (*p.body)[4]);
  const double ey = cy - ry * 0.15;
  // This compares ramp addresses, not colours. It only holds when p.accent points at the very ramp
  // Pal hands back for "red" or "black".
  const bool angry = p.accent == &Pal("red") || p.accent == &Pal("black");
  Eye(c, 37, ey, 3, 4, 0.6, 0.1, angry ? (*p.accent)[2] : kInk);
  Eye(c, 46, ey, 3, 4, 0.6, 0.1, angry ? (*p.accent)[2] : kInk);
  if (angry) {
    Limb(c, {33, ey - 6}, {39, ey - 4}, 0.8, 0.8, Pal("black"), kFlatBare);
    Limb(c, {43, ey - 4}, {49, ey - 6}, 0.8, 0.8, Pal("black"), kFlatBare);
  }
  // This is a four-pixel mouth. The middle two pixels sit one row lower, giving a small curve.
  for (int i = 0; i < 4; ++i) c.Set(40 + i, static_cast<int>(ey + 6 + (i == 0 || i == 3 ? 0 : 1)), kInk);
  // Sparkles appear only for a gold body with a yellow accent. There are three dots 50° apart,
  // starting at -150°, at 0.7 of the height from the centre. They turn 9° per frame.
  if (p.accent == &Pal("yellow") && p.body == &Pal("gold")) {
    for (int k = 0; k < 3; ++k) {
      const Vec at = Polar({32, cy}, -150 + k * 50 + frame * 9, ry * 0.7);
      Dot(c, at.x, at.y, Rgb(255, 255, 240));
    }
  }
  if (p.strong) {
    // A crown: the king of the slimes.
    const double top = cy - ry + 2;
    // A gold accent gives a gold crown. Any other accent falls back to orange.
    const Ramp& gold = p.accent == &Pal("gold") ? Pal("gold") : Pal("orange");
    Poly(c, {{22, top + 3}, {22, top - 7}, {27, top - 2}, {32, top - 10}, {37, top - 2}, {42, top - 7}, {42, top + 3}}, gold);
    Dot(c, 32, top - 1, Pal("red")[3], 1.5);
  }
}

void DrawBee(Canvas& c, int frame, const EnemyPaint& p) {
  const Ramp& wing = Pal("ghost");
  // Frame 0 is the only wings-up frame; every other frame uses the lowered wing shapes.
  const bool up = frame == 0;
  // This is the far wing, painted before the legs and body so they cover it. The near wing is
  // drawn last, at the end of this function.
  Poly(c, EllipsePoints(up ? 14 : 12, up ? 7 : 11, up ? 3.5 : 6.5, up ? 7 : 3, up ? -25 : 20), wing, kBevel);
  Limb(c, {18, 20}, {16, 26}, 0.9, 0.7, Pal("black"), kFlatBare);
  Limb(c, {21, 20}, {21, 26}, 0.9, 0.7, Pal("black"), kFlatBare);
  Poly(c, {{3, 19}, {7, 16.5}, {7, 21.5}}, Pal("black"), kBevel);
  Shape abdomen(32, 32);
  abdomen.Ellipse(12, 18, 7.5, 6.2);
  abdomen.Paint(c, *p.body, kBall);
  Shape stripes(32, 32);
  stripes.Rect(9, 10, 2, 16).Rect(14, 10, 2, 16);
  // The bands are limited to the abdomen shape, so they never spill past the body outline.
  stripes.Intersect(abdomen);
  stripes.Paint(c, *p.accent, {Shade::kSphere, false, false});
  Ball(c, 20, 15.5, 4.6, 4.6, Pal("black"), kMatte);
  Ball(c, 25.5, 14.5, 4.2, 4.0, *p.body, kBall);
  Eye(c, 27, 13.5, 2, 2.2, 0.5, 0, kInk);
  Limb(c, {26, 11}, {28, 6}, 0.6, 0.6, Pal("black"), kFlatBare);
  Dot(c, 28.5, 5.5, Pal("black")[2], 1);
  Poly(c, EllipsePoints(up ? 18 : 16, up ? 6 : 11, up ? 3 : 6, up ? 6.5 : 2.6, up ? -10 : 10), wing, kBevel);
}

void DrawBat(Canvas& c, int frame, const EnemyPaint& p) {
  // The frame indexes both tables, so it must be 0 to 2. The wing tip moves from y = 3 down to y =
  // 25 and the elbow follows, giving one downstroke.
  static constexpr double kTipY[3] = {3, 13, 25};
  static constexpr double kElbowY[3] = {7, 12, 20};
  const double tip = kTipY[frame];
  const double elbow = kElbowY[frame];
  for (int side = -1; side <= 1; side += 2) {
    // Side -1 mirrors every x offset around the body centre at x = 16, so one polygon describes
    // both wings.
    const auto x = [side](double dx) { return 16 + side * dx; };
    Poly(c, {{x(4), 14}, {x(9), elbow}, {x(15), tip}, {x(13), tip + 5}, {x(10), tip + 3},
             {x(8), tip + 7}, {x(5), 19}},
         *p.body, kBevel);
    Limb(c, {x(4), 14}, {x(9), elbow}, 0.7, 0.7, *p.body, {Shade::kFlat, false, false});
  }
  // These two triangles are the ears, drawn before the head ball so its top covers their bases.
  Poly(c, {{11, 12}, {12, 5}, {15, 10}}, *p.body, kBevel);
  Poly(c, {{17, 10}, {20, 5}, {21, 12}}, *p.body, kBevel);
  Ball(c, 16, 15.5, 6, 6, *p.body, kBall);
  Dot(c, 14, 14, (*p.accent)[3]);
  Dot(c, 15, 14, (*p.accent)[3]);
  Dot(c, 18, 14, (*p.accent)[3]);
  Dot(c, 19, 14, (*p.accent)[3]);
  // These are two white fang pixels, with the two dark mouth pixels one row above them.
  c.Set(15, 18, Rgb(250, 250, 250));
  c.Set(18, 18, Rgb(250, 250, 250));
  c.Set(16, 17, kInk);
  c.Set(17, 17, kInk);
}

void DrawFireball(Canvas& c, int frame, const EnemyPaint& p) {
  // The phase turns a quarter cycle per frame, so the flame's outline repeats after four frames,
  // in step with Wave(frame, 4).
  const double phase = frame * M_PI / 2;
  // The outer flame's height swings between 18 and 20. The inner flame uses a phase offset of 1,
  // so the two do not rise together.
  Poly(c, FlamePoints(16, 20, 8.5, 19 + Wave(frame, 4), phase), *p.body, {Shade::kGradientY, true, true});
  Poly(c, FlamePoints(16, 21, 5, 11 + Wave(frame, 4, 1), phase + 1), *p.accent, {Shade::kGradientY, false, true});
  Ball(c, 16, 22, 3.5, 3, *p.accent, {Shade::kFlat, false, false});
  Dot(c, 16, 22, (*p.accent)[4], 1.6);
  c.Set(14, 19, kInk);
  c.Set(18, 19, kInk);
  c.Set(14, 20, kInk);
  c.Set(18, 20, kInk);
}

void DrawJellyfish(Canvas& c, int frame, const EnemyPaint& p) {
  // The pulse ranges over [-1.5, 1.5] across five frames. It widens and shortens the bell and
  // lifts the tentacles by half that amount.
  const double pulse = Wave(frame, 5) * 1.5;
  for (int t = 0; t < 4; ++t) {
    std::vector<Vec> strand;
    // The four tentacles start at x = 8, 13.3, 18.6 and 23.9. Each gets seven points 5.2 px apart
    // from y = 24 downward.
    const double x0 = 8 + t * 5.3;
    for (int k = 0; k <= 6; ++k) {
      const double y = 24 + k * 5.2 + pulse * 0.5;
      // The sway amplitude grows down the strand, from 1 px at the root to 3.1 px at k = 6. A
      // frame step of 1.26 is close to 2π/5, so the sway also loops over five frames.
      strand.push_back({x0 + std::sin(frame * 1.26 + k * 0.9 + t) * (1 + k * 0.35), y});
    }
    // The tentacles are drawn before the bell so the bell hides their roots.
    Chain(c, strand, 1.6, 0.8, *p.accent, kBevel);
  }
  Shape bell(32, 64);
  bell.Ellipse(16, 20, 13 - pulse * 0.4, 12 + pulse).Cut().Rect(0, 22 + pulse * 0.6, 32, 40);
  bell.Add();
  // Five circles along the bell's flat lower edge, at x = 5.5 to 26.3, add a scalloped rim.
  for (int k = 0; k < 5; ++k) bell.Circle(5.5 + k * 5.2, 22 + pulse * 0.6, 2.8);
  bell.Paint(c, *p.body, kBall);
  Ball(c, 16, 16, 6, 5, *p.accent, {Shade::kSphere, false, true});
  Dot(c, 12, 21, kInk, 1);
  Dot(c, 20, 21, kInk, 1);
}

// The frame is ignored, so every cell of the trap is identical.
void DrawNeedleTrap(Canvas& c, int, const EnemyPaint& p) {
  for (int k = 0; k < 8; ++k) {
    const double a = k * 45;
    // Each spike is a triangle with its base at radius 8, ±16° around the spike's angle, and its
    // tip at radius 15.5. There are eight spikes, 45° apart.
    Poly(c, {Polar({16, 16}, a - 16, 8), Polar({16, 16}, a, 15.5), Polar({16, 16}, a + 16, 8)},
         *p.body, kBevel);
  }
  Ball(c, 16, 16, 9.5, 9.5, *p.accent, kBall);
  Ball(c, 16, 16, 4, 4, Pal("red"), kBall);
}

void DrawWisp(Canvas& c, int frame, const EnemyPaint& p) {
  // The phase advances by π per frame, so even and odd frames alternate between two flame
  // outlines.
  const double phase = frame * M_PI;
  Poly(c, FlamePoints(32, 44, 17, 38, phase), *p.body, {Shade::kGradientY, true, true});
  Poly(c, FlamePoints(32, 46, 10, 22, phase + 1.2), *p.accent, {Shade::kGradientY, false, true});
  Ball(c, 32, 44, 6, 5, *p.accent, {Shade::kFlat, false, false});
  Dot(c, 32, 45, (*p.accent)[4], 2.5);
  Ball(c, 28, 40, 1.6, 2.4, Pal("black"), kFlatBare);
  Ball(c, 37, 40, 1.6, 2.4, Pal("black"), kFlatBare);
}

void DrawWispBoss(Canvas& c, int frame, const EnemyPaint& p) {
  // The flare is 0 for frame 0, 3 for frame 1 and 5 for any later frame. It adds height to every
  // flame.
  const double flare = frame == 0 ? 0 : (frame == 1 ? 3 : 5);
  for (int k = 0; k < 5; ++k) {
    // The five crown flames sit at x = 12, 22, 32, 42 and 52. The odd ones are 5 px taller, giving
    // an uneven crest.
    const double x = 12 + k * 10;
    Poly(c, FlamePoints(x, 30, 6, 16 + flare + (k % 2) * 5, frame + k), *p.accent,
         {Shade::kGradientY, true, true});
  }
  Poly(c, FlamePoints(32, 46, 22, 40 + flare, frame * 1.7), *p.body, {Shade::kGradientY, true, true});
  Poly(c, FlamePoints(32, 48, 13, 24 + flare, frame * 1.7 + 1), *p.accent, {Shade::kGradientY, false, true});
  // An angry face: slanted eyes and a jagged grin.
  Poly(c, {{20, 36}, {29, 39}, {27, 43}, {21, 41}}, Pal("black"), kFlatBare);
  Poly(c, {{44, 36}, {35, 39}, {37, 43}, {43, 41}}, Pal("black"), kFlatBare);
  Dot(c, 25, 40, Rgb(255, 250, 200));
  Dot(c, 39, 40, Rgb(255, 250, 200));
  Poly(c, {{22, 48}, {26, 52}, {29, 49}, {32, 53}, {35, 49}, {38, 52}, {42, 48}, {38, 57}, {26, 57}},
       Pal("black"), kFlatBare);
}

void DrawMushroom(Canvas& c, int frame, const EnemyPaint& p) {
  // A full stride spans eight frames. The two feet move opposite each other by up to ±3 px.
  const double step = Wave(frame, 8);
  // Taking the absolute value makes the body rise twice per stride, once at each foot's extreme.
  // The lift peaks at 1.5 px.
  const double bob = std::fabs(step) * 1.5;
  Ball(c, 26 + step * 3, 60, 5, 3.5, Pal("darkwood"), kBevel);
  Ball(c, 38 - step * 3, 60, 5, 3.5, Pal("darkwood"), kBevel);
  Shape stalk(64, 64);
  stalk.Ellipse(32, 46 - bob, 11, 13).Cut().Rect(0, 58, 64, 10);
  stalk.Paint(c, *p.accent, kBall);
  Eye(c, 33, 45 - bob, 2.2, 3, 0.5, 0, kInk);
  Eye(c, 40, 45 - bob, 2.2, 3, 0.5, 0, kInk);
  for (int i = 0; i < 3; ++i) c.Set(36 + i, static_cast<int>(51 - bob), kInk);
  Shape cap(64, 64);
  // The cap dome is trimmed at its lower part. A flat 4 px-tall ellipse is then added back to form
  // the rounded underside rim.
  cap.Ellipse(32, 30 - bob, 23, 18).Cut().Rect(0, 33 - bob, 64, 40);
  cap.Add().Ellipse(32, 32 - bob, 23, 4);
  cap.Paint(c, *p.body, kBall);
  const Ramp& spots = Pal("white");
  Ball(c, 23, 22 - bob, 4, 3, spots, kMatte);
  Ball(c, 36, 17 - bob, 3.5, 2.5, spots, kMatte);
  Ball(c, 45, 26 - bob, 3, 2.5, spots, kMatte);
  Ball(c, 14, 29 - bob, 2, 2, spots, kMatte);
}

void DrawEyeball(Canvas& c, int frame, const EnemyPaint& p) {
  // The bob spans ±1.5 px over four frames and moves the eye, the wings and the loose ends of the
  // tail.
  const double bob = Wave(frame, 4) * 1.5;
  // A trailing tail of flesh and two small wings hold the eye up.
  Chain(c, {{30, 48 + bob}, {24, 54 + bob}, {16, 56}, {10, 52 - bob}}, 5, 1.5, *p.body, kBevel);
  for (int side = -1; side <= 1; side += 2) {
    // Frame 1 drops the wing tips 4 px and frame 2 raises them 3 px. Frames 0 and 3 keep the rest
    // shape.
    const double flap = frame == 1 ? 4 : (frame == 2 ? -3 : 0);
    Poly(c, {{32 + side * 14.0, 26 + bob}, {32 + side * 29.0, 12 + flap + bob}, {32 + side * 25.0, 24 + bob},
             {32 + side * 30.0, 28 + flap + bob}, {32 + side * 17.0, 34 + bob}},
         *p.body, kBevel);
  }
  Ball(c, 32, 30 + bob, 18, 17, Pal("eye"), kBall);
  Shape veins(64, 64);
  for (int k = 0; k < 5; ++k) {
    // The five veins run from radius 17 in to radius 11, starting at 150° and stepping 28°. They
    // cover the left and lower rim, and each has an 8° twist.
    const Vec a = Polar({32, 30 + bob}, 150 + k * 28, 17);
    const Vec b = Polar({32, 30 + bob}, 158 + k * 28, 11);
    veins.Capsule(a, b, 0.5, 0.4);
  }
  veins.Fill(c, Pal("red")[2]);
  // In frame 2 the iris and pupil drop 1.8 px (0.3 × 6), so the eye looks down.
  const double look = frame == 2 ? 0.3 : 0.0;
  Ball(c, 39, 30 + bob + look * 6, 9, 9.5, *p.accent, kBall);
  Ball(c, 41, 30 + bob + look * 6, 3.5, 5.5, Pal("black"), kFlatBare);
  Dot(c, 36, 26 + bob, Rgb(255, 255, 255), 1.6);
  if (frame == 1) {
    // Half-closed: the upper lid comes down.
    Shape lid(64, 64);
    // The lid is the upper part of an ellipse slightly larger than the eye, painted last so it
    // covers the top of the iris.
    lid.Ellipse(32, 30 + bob, 19, 18).Cut().Rect(0, 27 + bob, 64, 40);
    lid.Paint(c, *p.body, kBevel);
  }
}

void DrawMonolith(Canvas& c, int frame, const EnemyPaint& p) {
  const double bob = Wave(frame, 6);
  // The glow runs from 0 to 1 over the same six frames as the bob, offset by a phase of 1.2, so
  // the runes brighten out of step with the float.
  const double glow = 0.5 + 0.5 * Wave(frame, 6, 1.2);
  Poly(c, {{16, 3 + bob}, {48, 3 + bob}, {53, 62 + bob}, {11, 62 + bob}}, *p.accent, kBevel);
  Poly(c, {{19, 7 + bob}, {45, 7 + bob}, {48, 57 + bob}, {16, 57 + bob}}, *p.accent, {Shade::kGradientY, false, false});
  const Ramp& rune = *p.body;
  // The rune colour blends between rune[2] and rune[4] by the glow amount.
  const Colour lit = Mix(rune[2], rune[4], glow);
  Shape marks(64, 64);
  marks.Capsule({32, 14 + bob}, {32, 48 + bob}, 1.4);
  marks.Capsule({24, 22 + bob}, {40, 22 + bob}, 1.4);
  marks.Capsule({25, 34 + bob}, {32, 28 + bob}, 1.3);
  marks.Capsule({39, 34 + bob}, {32, 28 + bob}, 1.3);
  marks.Ring(32, 41 + bob, 5, 3.4);
  marks.Outline(c, rune[1]);
  marks.Fill(c, lit);
  for (int k = 0; k < 3; ++k) {
    // The three stones are 120° apart at radius 28 and advance 60° per frame, so six frames make
    // one full orbit, matching the six-frame bob.
    const Vec stone = Polar({32, 34}, frame * 60 + k * 120, 28);
    Ball(c, stone.x, stone.y + bob, 2.5, 2, *p.accent, kBevel);
  }
}

void DrawShelder(Canvas& c, int frame, const EnemyPaint& p) {
  // A stretch of ±2.5 px over four frames slides the foot, head, eye stalks and mouth forward and
  // back, while the shell stays put.
  const double stretch = Wave(frame, 4) * 2.5;
  // The soft foot, with the head and its stalked eyes reaching forward.
  Shape foot(64, 64);
  foot.Ellipse(32 + stretch * 0.5, 58, 26 + stretch, 6).Cut().Rect(0, 63, 64, 4);
  foot.Add().Capsule({44 + stretch, 56}, {52 + stretch, 42}, 6, 5.5);
  foot.Paint(c, *p.accent, kBall);
  Limb(c, {52 + stretch, 40}, {55 + stretch, 27}, 1.4, 1.2, *p.accent, kBevel);
  Limb(c, {55 + stretch, 41}, {60 + stretch, 30}, 1.4, 1.2, *p.accent, kBevel);
  Eye(c, 55 + stretch, 26, 2.4, 2.4, 0.5, 0, kInk);
  Eye(c, 60 + stretch, 29, 2.2, 2.2, 0.5, 0, kInk);
  c.Set(static_cast<int>(55 + stretch), 46, kInk);
  c.Set(static_cast<int>(56 + stretch), 47, kInk);
  // The shell: a ball with a spiral groove.
  Ball(c, 27, 34, 19, 19, *p.body, kBall);
  std::vector<Vec> spiral;
  // The groove spiral has 41 points. It sweeps 620° from 200°, about 1.7 turns, while the radius
  // shrinks from 17.5 to 1.5.
  for (int i = 0; i <= 40; ++i) {
    const double t = i / 40.0;
    spiral.push_back(Polar({28, 35}, 200 + t * 620, 16 * (1 - t) + 1.5));
  }
  // Each segment between neighbouring points becomes its own capsule, filled with the body ramp's
  // shade 1.
  for (size_t i = 0; i + 1 < spiral.size(); ++i) {
    Shape groove(64, 64);
    groove.Capsule(spiral[i], spiral[i + 1], 1.1);
    groove.Fill(c, (*p.body)[1]);
  }
  Dot(c, 19, 24, (*p.body)[4], 1.5);
}

}  // namespace content
