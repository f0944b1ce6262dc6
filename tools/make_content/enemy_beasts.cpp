// Walking beasts: turtles, the werewolf, the mole, snakes, cats, rats, lizards, skeletons and the
// winged cat. Each walk cycle is a function of the cell number.
#include <cmath>

#include "tools/make_content/enemy_art.h"

namespace content {
namespace {

// Near-black colour used for eyes, nostrils and mouth lines. It is private to this file, and
// enemy_bosses.cpp defines its own with the same value.
const Colour kInk = Rgb(30, 20, 40);

// A leg of two segments: angles in degrees from straight down, positive toward the facing side.
struct Stride {
  Vec hip, knee, foot;
};

// Walks from the hip along the thigh, then from the knee along the shin. Both angles are absolute,
// measured from straight down, and not relative to each other. The x step is sin(angle) * length
// and the y step is cos(angle) * length, so 0° points down (+y) and positive angles move toward
// +x. For example, a hip at (27, 44) with a 90° thigh of length 9 puts the knee at (36, 44).
Stride Leg2(Vec hip, double thighAngle, double shinAngle, double thigh, double shin) {
  const auto step = [](Vec from, double angle, double length) {
    const double r = angle * M_PI / 180.0;
    return Vec{from.x + std::sin(r) * length, from.y + std::cos(r) * length};
  };
  // The foot is left empty at first and filled on the next line, because it depends on the knee
  // that was just computed.
  Stride s{hip, step(hip, thighAngle, thigh), {}};
  s.foot = step(s.knee, shinAngle, shin);
  return s;
}

// Two capsules meet at the knee with the mean of the hip and foot radii, so the thigh tapers from
// r0 and the shin from that same radius down to r1 with no step at the joint.
void PaintLeg(Canvas& c, const Stride& s, double r0, double r1, const Ramp& ramp) {
  Shape leg(c.width(), c.height());
  leg.Capsule(s.hip, s.knee, r0, (r0 + r1) / 2).Capsule(s.knee, s.foot, (r0 + r1) / 2, r1);
  leg.Paint(c, ramp, kLimb);
}

// The ping-pong walks run cell 0 -> 4 -> 0: cell f is the fraction f / 4 of one stride.
double StrideOf(int frame, int last) { return static_cast<double>(frame) / last; }

}  // namespace

// The phase advances 2π/5 per cell, so the 5 cells make one full loop. Parts are painted back to
// front: far legs, tail, neck and head, shell, plates, rim, then near legs, and each covers the
// ones before it.
void DrawTurtle(Canvas& c, int frame, const EnemyPaint& p) {
  const double phase = frame * 2 * M_PI / 5;
  const Ramp& skin = *p.accent;
  for (int k = 0; k < 2; ++k) {  // far legs, darker
    // Adding k * π puts the two far legs exactly half a cycle apart, so one swings forward while
    // the other swings back, by up to 3 px.
    const double swing = std::sin(phase + k * M_PI) * 3;
    Ball(c, 18 + k * 22 + swing, 27, 4, 4, Pal("leaf"), kMatte);
  }
  Limb(c, {8, 22}, {3, 24}, 2.5, 1.2, skin, kLimb);
  // The neck end, head, eye and mouth pixel all use the same sin(phase) * 0.8 offset, so the head
  // bobs as one piece.
  Limb(c, {46, 20}, {53, 16 + std::sin(phase) * 0.8}, 4, 3.5, skin, kLimb);
  Ball(c, 55, 15 + std::sin(phase) * 0.8, 6, 5, skin, kBall);
  Eye(c, 57, 13 + std::sin(phase) * 0.8, 1.8, 2, 0.6, 0, kInk);
  c.Set(59, static_cast<int>(18 + std::sin(phase) * 0.8), kInk);
  Shape shell(64, 32);
  shell.Ellipse(28, 22, 21, 19).Cut().Rect(0, 23, 64, 20);
  shell.Paint(c, *p.body, kBall);
  Shape plates(64, 32);
  // The seam lines are clipped to the shell shape before filling, so they stop at the dome's
  // outline.
  plates.Capsule({18, 10}, {14, 22}, 0.6).Capsule({38, 10}, {42, 22}, 0.6).Capsule({18, 10}, {38, 10}, 0.6);
  plates.Capsule({28, 4}, {28, 10}, 0.6);
  plates.Intersect(shell);
  plates.Fill(c, (*p.body)[1]);
  Box(c, 6, 21, 44, 4, *p.body, {Shade::kGradientY, true, true});
  for (int k = 0; k < 2; ++k) {  // near legs
    // The near legs are a further π/2 out of step with the far pair, so the four feet never all
    // line up in the same cell.
    const double swing = std::sin(phase + k * M_PI + M_PI / 2) * 3.5;
    Ball(c, 14 + k * 24 + swing, 28, 4.5, 3.5, skin, kBall);
  }
}

// A 96 x 64 boss turtle. Its skin does not come from the accent ramp: `strong` chooses between
// darkstone and moss (and between black and leaf for the far legs). The accent colours only the
// horn, the rim spikes and the shell rim.
void DrawTurtleBoss(Canvas& c, int frame, const EnemyPaint& p) {
  const double phase = frame * 2 * M_PI / 5;
  const Ramp& skin = p.strong ? Pal("darkstone") : Pal("moss");
  const double headBob = std::sin(phase) * 1.2;
  const Ramp& farSkin = p.strong ? Pal("black") : Pal("leaf");
  Ball(c, 22 + std::sin(phase + M_PI) * 4, 58, 7, 5, farSkin, kMatte);
  Ball(c, 62 + std::sin(phase) * 4, 58, 7, 5, farSkin, kMatte);
  Limb(c, {12, 44}, {4, 48}, 4, 1.5, skin, kLimb);
  Limb(c, {68, 40}, {78, 34 + headBob}, 7, 6, skin, kLimb);
  // Head with a horn and a heavy jaw that opens on the middle cells.
  const double open = frame == 2 ? 5 : (frame == 1 || frame == 3 ? 2 : 0);
  Poly(c, {{74, 38 + headBob}, {94, 38 + headBob + open}, {92, 44 + headBob + open}, {76, 44 + headBob}}, skin, kBevel);
  Ball(c, 82, 30 + headBob, 11, 9, skin, kBall);
  Poly(c, {{80, 22 + headBob}, {86, 8 + headBob}, {88, 23 + headBob}}, *p.accent, kBevel);
  Eye(c, 86, 28 + headBob, 3, 2.4, 0.6, 0.2, p.strong ? Pal("red")[3] : kInk);
  Limb(c, {81, 24 + headBob}, {90, 25 + headBob}, 0.9, 0.9, Pal("black"), kFlatBare);
  // The red mouth interior is exactly `open` pixels tall, so it is drawn only while the jaw is
  // open.
  if (open > 0) Box(c, 80, 37 + headBob, 12, open, Pal("red"), kFlatBare);
  Shape shell(96, 64);
  shell.Ellipse(42, 44, 36, 34).Cut().Rect(0, 45, 96, 30);
  shell.Paint(c, *p.body, kBall);
  // Five spikes are spaced 35° apart, from -160° to -20°, around the shell centre (42, 46). The
  // base sits at radius 33 and the tip at 44. The two base corners lie 90° either side of the
  // spike's own angle (-70 and 110 for k = 0), so each base is 8 px wide and stands square across
  // its ray.
  for (int k = 0; k < 5; ++k) {
    const Vec base = Polar({42, 46}, -160 + k * 35, 33);
    const Vec tip = Polar({42, 46}, -160 + k * 35, 44);
    Poly(c, {Polar(base, -70 + k * 35, 4), tip, Polar(base, 110 + k * 35, 4)}, *p.accent, kBevel);
  }
  Shape plates(96, 64);
  plates.Ring(42, 46, 20, 18.8);
  plates.Capsule({42, 12}, {42, 26}, 0.7).Capsule({22, 22}, {29, 30}, 0.7).Capsule({62, 22}, {55, 30}, 0.7);
  plates.Intersect(shell);
  plates.Fill(c, (*p.body)[1]);
  Box(c, 4, 43, 78, 6, *p.accent, {Shade::kGradientY, true, true});
  // The near legs pair with the far ones diagonally: the near leg at 18 moves with the far one at
  // 62, and the near leg at 58 with the far one at 22.
  Ball(c, 18 + std::sin(phase) * 4, 58, 8, 5.5, skin, kBall);
  Ball(c, 58 + std::sin(phase + M_PI) * 4, 58, 8, 5.5, skin, kBall);
}

void DrawWerewolf(Canvas& c, int frame, const EnemyPaint& p) {
  // StrideOf with last 4 maps cells 0..4 onto 0..1. The swing then runs 34°, 17°, 0°, -17°, -34°.
  // The back leg uses +swing and the front leg -swing, and each shin is bent 40° further back than
  // its thigh.
  const double t = StrideOf(frame, 4);
  const double swing = 34 - 68 * t;
  const Ramp& fur = *p.body;
  const Ramp& dark = Pal("black");
  // bob is 0 at both ends of the stride and -1.5 (raised) at cell 2, since y grows downward.
  const double bob = std::sin(t * M_PI) * -1.5;
  Chain(c, {{20, 38 + bob}, {12, 36}, {7, 30}, {8, 24}}, 4, 2, fur, kBevel);
  PaintLeg(c, Leg2({27, 44 + bob}, swing, swing - 40, 9, 11), 4, 2.5, dark);
  Limb(c, {33, 28 + bob}, {26 + swing * 0.2, 40 + bob}, 3, 2.5, dark, kLimb);
  Poly(c, EllipsePoints(30, 35 + bob, 10, 14, 18), fur, kBall);
  Poly(c, EllipsePoints(33, 38 + bob, 5, 9, 18), *p.accent, {Shade::kSphere, false, false});
  const Stride front = Leg2({31, 45 + bob}, -swing, -swing - 40, 9, 11);
  PaintLeg(c, front, 4.5, 3, fur);
  // The foot is placed from the computed front foot position, so it follows the stride.
  Ball(c, front.foot.x + 3, front.foot.y + 1, 4.5, 2.6, fur, kBevel);
  // Head: skull, snout, ears and a bared grin.
  const Vec h{42, 18 + bob};
  Poly(c, {{h.x - 5, h.y - 5}, {h.x - 3, h.y - 15}, {h.x + 1, h.y - 6}}, fur, kBevel);
  Poly(c, {{h.x + 6, h.y - 3}, {h.x + 16, h.y + 1}, {h.x + 15, h.y + 6}, {h.x + 4, h.y + 7}}, fur, kBevel);
  Ball(c, h.x, h.y, 8, 7.5, fur, kBall);
  Poly(c, {{h.x - 1, h.y - 6}, {h.x + 2, h.y - 16}, {h.x + 6, h.y - 6}}, fur, kBevel);
  Dot(c, h.x + 15, h.y + 1, kInk, 1.3);
  Limb(c, {h.x + 3, h.y - 3}, {h.x + 8, h.y - 1}, 0.8, 0.8, dark, kFlatBare);
  Dot(c, h.x + 5, h.y - 1, Pal("yellow")[3]);
  Dot(c, h.x + 6, h.y - 1, Pal("yellow")[3]);
  for (int k = 0; k < 3; ++k) c.Set(static_cast<int>(h.x + 8 + k * 2), static_cast<int>(h.y + 6), Rgb(250, 250, 245));
  // The front hand moves against the leg swing: x is 44 - 34 * 0.15 ≈ 38.9 at cell 0 and 49.1 at
  // cell 4.
  const Vec hand{44 - swing * 0.15, 38 + bob};
  Limb(c, {35, 27 + bob}, hand, 3.5, 3, fur, kLimb);
  for (int k = -1; k <= 1; ++k) {
    Limb(c, hand, {hand.x + 5, hand.y + 2 + k * 2.5}, 0.9, 0.5, *p.accent, kFlatBare);
  }
}

void DrawMole(Canvas& c, int frame, const EnemyPaint& p) {
  // Over the 4 cells, dig is 0, 1, 0, -1, so bob is 0, 1, 0, 1 and the body rises on the odd
  // cells.
  const double dig = std::sin(frame * M_PI / 2);
  const double bob = std::fabs(dig);
  Ball(c, 22, 60, 6, 3.5, *p.accent, kBevel);
  Ball(c, 40, 60, 6, 3.5, *p.accent, kBevel);
  Ball(c, 31, 43 - bob, 18, 17, *p.body, kBall);
  Ball(c, 34, 48 - bob, 10, 10, Pal("bone"), {Shade::kSphere, false, false});
  // Snout and nose.
  Poly(c, {{42, 34 - bob}, {55, 37 - bob}, {54, 42 - bob}, {42, 44 - bob}}, *p.body, kBevel);
  Ball(c, 56, 38.5 - bob, 3.5, 3, *p.accent, kBall);
  Limb(c, {41, 31 - bob}, {46, 31 - bob}, 0.8, 0.8, Pal("black"), kFlatBare);
  c.Set(47, static_cast<int>(43 - bob), kInk);
  c.Set(48, static_cast<int>(44 - bob), kInk);
  // Two big digging paws, working in turn.
  for (int side = 0; side < 2; ++side) {
    // The two paws take opposite signs of dig, so one reaches 3 px forward while the other pulls 3
    // px back.
    const double reach = (side == 0 ? dig : -dig) * 3;
    const Vec paw{48.0 + reach, 50 - bob + side * 4};
    Limb(c, {38, 46 - bob + side * 3}, paw, 4, 3.5, *p.body, kLimb);
    for (int k = -1; k <= 1; ++k) {
      Limb(c, paw, {paw.x + 6, paw.y + k * 2.5 + 1}, 1.3, 0.6, Pal("bone"), kBevel);
    }
  }
}

void DrawSnake(Canvas& c, int frame, const EnemyPaint& p) {
  // Three cells with a phase step of 2π/3 form one full wave cycle.
  const double phase = frame * 2 * M_PI / 3;
  std::vector<Vec> body;
  for (int i = 0; i <= 12; ++i) {
    const double t = i / 12.0;
    // Thirteen points run from x 6 to 46 along a sine wave. Its amplitude is 3 px at the tail and
    // falls to 1.5 px at the neck end (1 - t * 0.5 at t = 1).
    body.push_back({6 + t * 40, 58 - std::sin(phase + t * 7) * 3 * (1 - t * 0.5)});
  }
  // These two fixed points lift the neck from the ground line up toward the head at (51, 34), so
  // the wave never moves the head.
  body.push_back({49, 50});
  body.push_back({50, 40});
  // The chain widens from 2 at the tail to 6 at the neck.
  Chain(c, body, 2, 6, *p.body, kBevel);
  // Spots are placed on every second point from index 2 up to the last one with two points after
  // it. With 15 points that gives indices 2 to 12, so 6 spots.
  for (size_t i = 2; i + 2 < body.size(); i += 2) Dot(c, body[i].x, body[i].y - 1, (*p.accent)[2], 1.2);
  const Vec h{51, 34};
  const bool tongue = frame == 1;
  // The tongue shows only in cell 1. It is drawn before the head so the head covers its root.
  if (tongue) {
    Limb(c, {h.x + 8, h.y + 3}, {h.x + 13, h.y + 3}, 0.6, 0.6, Pal("red"), kFlatBare);
    c.Set(static_cast<int>(h.x + 14), static_cast<int>(h.y + 2), Pal("red")[2]);
    c.Set(static_cast<int>(h.x + 14), static_cast<int>(h.y + 4), Pal("red")[2]);
  }
  Poly(c, EllipsePoints(h.x + 1, h.y, 9, 6, 8), *p.body, kBall);
  Eye(c, h.x + 3, h.y - 2.5, 2.2, 2.2, 0.6, 0, kInk);
  Stroke(c, {h.x + 2, h.y + 3}, {h.x + 9, h.y + 3}, 0.5, (*p.body)[0]);
}

void DrawCat(Canvas& c, int frame, const EnemyPaint& p) {
  // A gallop: the legs gather under the body, then stretch out.
  const double phase = frame * 2 * M_PI / 5;
  // stretch is cos(phase): 1 in cell 0, with the legs furthest apart and the body longest, and
  // near -0.8 in cells 2 and 3, with the legs gathered under the body.
  const double stretch = std::cos(phase);
  const Ramp& fur = *p.body;
  Chain(c, {{16, 16}, {9, 12}, {5, 5 + stretch * 2}, {8, 2}}, 2.5, 1.6, fur, kBevel);
  // The far legs are black and drawn before the body. The near legs that follow reach 7 px per
  // unit of stretch instead of 5, which keeps the two pairs apart.
  Limb(c, {20, 21}, {13 - stretch * 5, 29}, 2.5, 2, Pal("black"), kLimb);
  Limb(c, {42, 21}, {49 + stretch * 5, 29}, 2.5, 2, Pal("black"), kLimb);
  Poly(c, EllipsePoints(31, 18, 16 + stretch, 6.5, -stretch * 4), fur, kBall);
  Ball(c, 33, 21, 9, 3, *p.accent, {Shade::kSphere, false, false});
  Limb(c, {22, 21}, {17 - stretch * 7, 29}, 2.5, 2, fur, kLimb);
  Limb(c, {40, 21}, {46 + stretch * 7, 29}, 2.5, 2, fur, kLimb);
  const Vec h{50, 11 + stretch};
  Poly(c, {{h.x - 6, h.y - 3}, {h.x - 5, h.y - 11}, {h.x - 1, h.y - 5}}, fur, kBevel);
  Poly(c, {{h.x + 1, h.y - 5}, {h.x + 5, h.y - 11}, {h.x + 6, h.y - 2}}, fur, kBevel);
  Ball(c, h.x, h.y, 7.5, 6.5, fur, kBall);
  Ball(c, h.x + 3, h.y + 3, 4, 2.5, *p.accent, {Shade::kSphere, false, false});
  Eye(c, h.x + 2, h.y - 1, 1.8, 2.2, 0.8, 0, Pal("green")[1]);
  Eye(c, h.x + 6, h.y - 1, 1.4, 2.2, 0.8, 0, Pal("green")[1]);
  c.Set(static_cast<int>(h.x + 6), static_cast<int>(h.y + 2), Pal("pink")[1]);
}

void DrawRat(Canvas& c, int frame, const EnemyPaint& p) {
  // Cells 0-2 and 3-4 are the two halves of a scurrying cycle.
  static constexpr double kPhase[5] = {0, 0.6, 1.2, -0.6, -1.2};
  const double s = kPhase[frame];
  const Ramp& fur = *p.body;
  Chain(c, {{14, 52}, {6, 50}, {3, 42}, {6, 34}}, 2.2, 1, *p.accent, kBevel);
  Limb(c, {20, 54}, {16 - s * 4, 62}, 3, 2.5, Pal("black"), kLimb);
  Limb(c, {40, 54}, {44 + s * 4, 62}, 3, 2.5, Pal("black"), kLimb);
  // The body, belly and head rise by |s|, up to 1.2 px in cells 2 and 4.
  Ball(c, 29, 47 - std::fabs(s), 17, 12, fur, kBall);
  Ball(c, 31, 52 - std::fabs(s), 10, 5, Pal("bone"), {Shade::kSphere, false, false});
  // Each near leg moves opposite to the far leg on the same side (±s * 4), so the feet alternate.
  Limb(c, {22, 54}, {20 + s * 4, 62}, 3.5, 3, fur, kLimb);
  Limb(c, {38, 54}, {40 - s * 4, 62}, 3.5, 3, fur, kLimb);
  const Vec h{47, 40 - std::fabs(s)};
  Ball(c, h.x - 4, h.y - 8, 5, 5.5, fur, kBall);
  Ball(c, h.x - 4, h.y - 8, 2.8, 3.4, *p.accent, {Shade::kSphere, false, false});
  Poly(c, {{h.x - 6, h.y - 6}, {h.x + 14, h.y + 3}, {h.x - 4, h.y + 8}}, fur, kBevel);
  Ball(c, h.x, h.y, 8, 7, fur, kBall);
  Dot(c, h.x + 14, h.y + 3, (*p.accent)[1], 1.4);
  Eye(c, h.x + 3, h.y - 2, 1.8, 2, 0.6, 0, Pal("red")[1]);
  for (int k = -1; k <= 1; k += 2) Limb(c, {h.x + 11, h.y + 4}, {h.x + 17, h.y + 4 + k * 2}, 0.4, 0.4, Pal("white"), kFlatBare);
  c.Set(static_cast<int>(h.x + 9), static_cast<int>(h.y + 7), Rgb(250, 250, 245));
}

void DrawLizard(Canvas& c, int frame, const EnemyPaint& p) {
  // Over the 4 cells, a is 30°, 0°, -30°, 0°, so the two legs swap between cells 0 and 2. Each
  // shin is bent 30° back from its thigh.
  const double a = std::cos(frame * M_PI / 2) * 30;
  const Ramp& scales = *p.body;
  const Ramp& dark = Pal("black");
  Chain(c, {{24, 46}, {14, 52}, {5, 56}, {1, 60}}, 5, 1.5, scales, kBevel);
  PaintLeg(c, Leg2({28, 46}, a, a - 30, 8, 10), 3.5, 2.5, dark);
  // Spear held forward.
  Limb(c, {26, 38}, {60, 22}, 1.1, 1.1, Pal("wood"), kFlatLine);
  Poly(c, {{58, 19}, {63, 20}, {61, 25}}, Pal("steel"), kBevel);
  Limb(c, {34, 30}, {28, 38}, 3, 2.5, dark, kLimb);
  Poly(c, EllipsePoints(32, 37, 9, 13, 15), scales, kBall);
  Poly(c, EllipsePoints(35, 40, 4.5, 9, 15), *p.accent, {Shade::kSphere, false, false});
  const Stride front = Leg2({32, 47}, -a, -a - 30, 8, 10);
  PaintLeg(c, front, 4, 3, scales);
  Ball(c, front.foot.x + 2.5, front.foot.y + 1, 4, 2.2, scales, kBevel);
  const Vec h{42, 20};
  Poly(c, {{h.x - 7, h.y - 2}, {h.x - 4, h.y - 10}, {h.x - 2, h.y - 4}, {h.x + 1, h.y - 11}, {h.x + 2, h.y - 4}}, *p.accent, kBevel);
  Poly(c, {{h.x + 2, h.y - 4}, {h.x + 15, h.y}, {h.x + 14, h.y + 4}, {h.x + 2, h.y + 5}}, scales, kBevel);
  Ball(c, h.x, h.y, 7, 6.5, scales, kBall);
  Eye(c, h.x + 3, h.y - 2, 2, 2.2, 0.6, 0, Pal("red")[1]);
  Stroke(c, {h.x + 4, h.y + 3}, {h.x + 14, h.y + 2}, 0.4, scales[0]);
  Limb(c, {36, 29}, {44, 31}, 3, 2.5, scales, kLimb);
  Ball(c, 45, 31, 2.6, 2.6, scales, kMatte);
}

void DrawSkeleton(Canvas& c, int frame, const EnemyPaint& p) {
  const double t = StrideOf(frame, 4);
  // Runs from 26° at cell 0 to -26° at cell 4, with shins 20° behind their thighs; the stride is
  // narrower than the werewolf's.
  const double swing = 26 - 52 * t;
  const Ramp& bone = *p.body;
  const double bob = std::sin(t * M_PI) * -1;
  PaintLeg(c, Leg2({29, 42 + bob}, swing, swing - 20, 10, 10), 1.8, 1.6, Pal("grey"));
  Limb(c, {30, 24 + bob}, {23 + swing * 0.2, 36 + bob}, 1.6, 1.4, Pal("grey"), kLimb);
  // Spine, ribs and pelvis.
  Limb(c, {33, 18 + bob}, {30, 42 + bob}, 1.6, 1.6, bone, kLimb);
  // Three rib arcs are spaced 4.5 px apart, and each shrinks by 1 px in radius (7, 6, 5). Each is
  // cut away on its left side and above its own height, so only part of each ring is painted.
  for (int k = 0; k < 3; ++k) {
    Shape rib(64, 64);
    rib.Ring(32, 28 + k * 4.5 + bob, 7 - k, 5.6 - k).Cut().Rect(0, 0, 28, 64).Rect(0, 0, 64, 25 + k * 4.5 + bob);
    rib.Paint(c, bone, kBevel);
  }
  Ball(c, 30, 43 + bob, 6, 3, bone, kBevel);
  const Stride front = Leg2({31, 44 + bob}, -swing, -swing - 20, 10, 9.5);
  PaintLeg(c, front, 1.9, 1.7, bone);
  Ball(c, front.foot.x + 2.5, front.foot.y + 0.5, 3.5, 1.8, bone, kBevel);
  // Skull with glowing eye holes and a loose jaw.
  const Vec h{35, 12 + bob};
  Ball(c, h.x, h.y, 8, 7.5, bone, kBall);
  Box(c, h.x - 2, h.y + 5, 9, 4, bone, kBevel);
  Ball(c, h.x + 3, h.y - 0.5, 2.4, 2.6, Pal("black"), kFlatBare);
  Ball(c, h.x + 8, h.y - 0.5, 1.6, 2.4, Pal("black"), kFlatBare);
  // Each eye glow is drawn over the black socket, with the accent ramp at index 3.
  Dot(c, h.x + 3, h.y, (*p.accent)[3]);
  Dot(c, h.x + 8, h.y, (*p.accent)[3]);
  // Four tooth pixels, 2 px apart, on the jaw row.
  for (int k = 0; k < 4; ++k) c.Set(static_cast<int>(h.x + k * 2), static_cast<int>(h.y + 6), bone[0]);
  // An old sword in the front hand.
  const Vec hand{42, 32 + bob};
  Limb(c, {35, 23 + bob}, hand, 1.7, 1.5, bone, kLimb);
  Limb(c, hand, {56, 18 + bob}, 1.6, 1.0, Pal("metal"), kFlatLine);
  Limb(c, {hand.x - 2, hand.y - 3}, {hand.x + 2, hand.y + 3}, 1.0, 1.0, Pal("darkwood"), kFlatLine);
}

void DrawCatBat(Canvas& c, int frame, const EnemyPaint& p) {
  // The wing tips sweep down from y 8 at cell 0 to y 44 at cell 4. The middle vertex follows at
  // tipY * 0.6 + 10 (14.8 to 36.4).
  const double t = StrideOf(frame, 4);
  const double tipY = 8 + t * 36;
  const Ramp& wing = *p.accent;
  for (int side = -1; side <= 1; side += 2) {
    // Mirrors each x offset about the centre line x 32, so one point list draws the left wing
    // (side -1) and the right wing (side +1).
    const auto x = [side](double dx) { return 32 + side * dx; };
    Poly(c, {{x(8), 32}, {x(18), tipY * 0.6 + 10}, {x(31), tipY}, {x(27), tipY + 8}, {x(22), tipY + 4},
             {x(18), tipY + 10}, {x(13), tipY + 5}, {x(10), 42}},
         wing, kBevel);
  }
  const Ramp& fur = *p.body;
  Chain(c, {{24, 50}, {18, 56}, {14, 52}}, 2.5, 1.5, fur, kBevel);
  Ball(c, 32, 42, 11, 12, fur, kBall);
  Ball(c, 32, 46, 6, 7, Pal("bone"), {Shade::kSphere, false, false});
  Poly(c, {{20, 22}, {21, 8}, {29, 17}}, fur, kBevel);
  Poly(c, {{35, 17}, {43, 8}, {44, 22}}, fur, kBevel);
  Ball(c, 32, 24, 13, 11, fur, kBall);
  Eye(c, 27, 23, 3, 3.5, 0.3, 0, Pal("yellow")[1]);
  Eye(c, 37, 23, 3, 3.5, 0.3, 0, Pal("yellow")[1]);
  Dot(c, 32, 28, Pal("pink")[2], 1);
  c.Set(30, 31, kInk);
  c.Set(31, 32, kInk);
  c.Set(33, 32, kInk);
  c.Set(34, 31, kInk);
  c.Set(31, 33, Rgb(250, 250, 245));
  c.Set(33, 33, Rgb(250, 250, 245));
}

}  // namespace content
