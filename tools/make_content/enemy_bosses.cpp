// Bosses and the great spirits: the butterfly, the elemental guardians, the shadow, the two
// witches, the dragon's head, and the falling shower.
#include <cmath>

#include "tools/make_content/enemy_art.h"

namespace content {
namespace {

// Near-black colour used for eyes and the dragon's nostril. It is kept separately from the copy in
// enemy_beasts.cpp.
const Colour kInk = Rgb(30, 20, 40);

// Scales each point's distance from centreX by factor. A factor of 1 leaves the points unchanged;
// 0.5 moves x 60 to 46 when the centre is 32. The vector is taken by value, so the caller's list
// is not changed.
std::vector<Vec> Squeeze(std::vector<Vec> points, double centreX, double factor) {
  for (Vec& v : points) v.x = centreX + (v.x - centreX) * factor;
  return points;
}

// Reflects the points across x = centreX; x 40 about 32 becomes 24. Like Squeeze, it works on a
// copy.
std::vector<Vec> Mirrored(std::vector<Vec> points, double centreX) {
  for (Vec& v : points) v.x = 2 * centreX - v.x;
  return points;
}

// A robe whose hem ripples: from the shoulders down to a wavy bottom edge.
std::vector<Vec> Robe(double left, double right, double top, double hemLeft, double hemRight,
                      double bottom, double phase) {
  // Starts with the two shoulder points. The hem then runs from right to left, so the outline goes
  // round once without crossing itself.
  std::vector<Vec> points{{left, top}, {right, top}};
  const int folds = 8;
  for (int i = 0; i <= folds; ++i) {
    const double t = static_cast<double>(i) / folds;
    const double x = hemRight + (hemLeft - hemRight) * t;
    // Nine hem points from hemRight to hemLeft. Every odd point is lifted 3 px to make the folds,
    // and a sin ripple of ±1.5 px driven by phase moves the hem from cell to cell.
    points.push_back({x, bottom - (i % 2) * 3 + std::sin(phase + t * 6) * 1.5});
  }
  return points;
}

}  // namespace

void DrawButterfly(Canvas& c, int frame, const EnemyPaint& p) {
  // Cell 0 has the wings spread flat; by cell 4 they are almost closed.
  const double open = std::cos(frame * 17.0 * M_PI / 180.0) * 0.75 + 0.25;
  const std::vector<Vec> upper{{33, 24}, {46, 6}, {60, 3}, {63, 16}, {56, 28}, {38, 33}};
  const std::vector<Vec> lower{{33, 34}, {50, 34}, {57, 44}, {52, 56}, {42, 56}, {35, 44}};
  const Ramp& wing = *p.body;
  const Ramp& mark = *p.accent;
  for (int side = 0; side < 2; ++side) {
    const auto place = [&](const std::vector<Vec>& pts) {
      const std::vector<Vec> squeezed = Squeeze(pts, 32, open);
      // The right wing is the squeezed outline; the left wing is the same outline mirrored about x
      // 32.
      return side == 0 ? squeezed : Mirrored(squeezed, 32);
    };
    Poly(c, place(lower), wing, kBevel);
    Poly(c, place(upper), wing, kBevel);
    // Eye spots on the wings.
    const double sx = side == 0 ? 1 : -1;
    // The std::max floors keep the eye spots at least a pixel or so wide when the wings are
    // narrowest.
    Ball(c, 32 + sx * 17 * open, 15, std::max(1.5, 5 * open), 5, mark, kBall);
    Ball(c, 32 + sx * 17 * open, 15, std::max(1.0, 2.2 * open), 2.2, Pal("black"), kFlatBare);
    Ball(c, 32 + sx * 12 * open, 45, std::max(1.2, 3.5 * open), 3.5, mark, kBall);
  }
  Limb(c, {32, 20}, {32, 50}, 3.5, 2, Pal("black"), kLimb);
  for (int k = 0; k < 3; ++k) Limb(c, {29, 30.0 + k * 5}, {35, 30.0 + k * 5}, 0.5, 0.5, mark, kFlatBare);
  Ball(c, 32, 15, 4.5, 4, Pal("black"), kBall);
  Limb(c, {30, 12}, {24, 2}, 0.6, 0.6, Pal("black"), kFlatBare);
  Limb(c, {34, 12}, {40, 2}, 0.6, 0.6, Pal("black"), kFlatBare);
  Dot(c, 24, 2, mark[3], 1.2);
  Dot(c, 40, 2, mark[3], 1.2);
  Dot(c, 30, 15, mark[3]);
  Dot(c, 34, 15, mark[3]);
}

void DrawGuardian(Canvas& c, int frame, const EnemyPaint& p) {
  const double bob = std::sin(frame * 2 * M_PI / 5) * 2;
  const Ramp& armour = *p.body;
  const Ramp& trim = *p.accent;
  const double phase = frame * 2 * M_PI / 5;
  // Element signs circling the guardian.
  for (int k = 0; k < 3; ++k) {
    // Three signs sit 120° apart on a radius-30 circle round (62, 50 + bob), and the circle turns
    // 24° per cell.
    const Vec at = Polar({62, 50 + bob}, frame * 24 + k * 120, 30);
    // The element is chosen by comparing the body ramp's address with Pal's result, so this works
    // only if Pal returns the same Ramp object each time it is given the same name. Rows whose
    // body is not fire, earth or wind, such as the water guardian, take the last branch.
    if (p.body == &Pal("fire")) {
      Poly(c, FlamePoints(at.x, at.y + 4, 4, 11, phase + k), Pal("yellow"), {Shade::kGradientY, true, true});
    } else if (p.body == &Pal("earth")) {
      Poly(c, {{at.x - 4, at.y}, {at.x - 1, at.y - 4}, {at.x + 4, at.y - 2}, {at.x + 3, at.y + 3}, {at.x - 2, at.y + 4}}, Pal("stone"), kBevel);
    } else if (p.body == &Pal("wind")) {
      Shape swirl(96, 96);
      swirl.Ring(at.x, at.y, 5, 3.6).Cut().Rect(at.x - 6, at.y, 6, 6);
      swirl.Paint(c, Pal("white"), kBevel);
    } else {
      Poly(c, {{at.x, at.y - 6}, {at.x + 3.5, at.y + 1}, {at.x, at.y + 4}, {at.x - 3.5, at.y + 1}}, Pal("cyan"), kBall);
    }
  }
  // A spirit's tail instead of legs.
  Poly(c, {{48, 60 + bob}, {76, 60 + bob}, {72, 76 + bob}, {66 + std::sin(phase) * 4, 94}, {60, 80 + bob}, {52, 74 + bob}},
       armour, {Shade::kGradientY, true, true});
  // Back arm holding the orb the guardian casts from.
  Limb(c, {46, 36 + bob}, {36, 48 + bob}, 4.5, 4, armour, kLimb);
  // The orb grows by 1 px on odd cells: radius 6, 7, 6, 7, 6.
  Ball(c, 32, 46 + bob, 6 + (frame % 2), 6 + (frame % 2), trim, kBall);
  Poly(c, {{46, 30 + bob}, {78, 30 + bob}, {74, 62 + bob}, {50, 62 + bob}}, armour, kBevel);
  Poly(c, {{54, 34 + bob}, {70, 34 + bob}, {62, 52 + bob}}, trim, kBevel);
  Ball(c, 62, 42 + bob, 3.5, 3.5, Pal("white"), kBall);
  Ball(c, 44, 31 + bob, 9, 8, armour, kBall);
  Ball(c, 80, 31 + bob, 9, 8, armour, kBall);
  Limb(c, {80, 36 + bob}, {83, 56 + bob}, 4.5, 4, armour, kLimb);
  Ball(c, 83, 58 + bob, 4.5, 4.5, trim, kBall);
  // Helmet with a glowing visor and a crest.
  Poly(c, {{60, 2 + bob}, {66, 2 + bob}, {70, 12 + bob}, {56, 12 + bob}}, trim, kBevel);
  Ball(c, 63, 18 + bob, 10, 10, armour, kBall);
  Box(c, 60, 16 + bob, 12, 3, Pal("black"), kFlatBare);
  Box(c, 63, 17 + bob, 7, 1, trim, kFlatBare);
}

void DrawShadow(Canvas& c, int frame, const EnemyPaint& p) {
  // Eight cells in two sets of four that share one four-step cycle (f = frame % 4): cells 0-3
  // idle, cells 4-7 with arms thrown out and larger eye glows.
  const bool second = frame >= 4;
  const int f = frame % 4;
  const double phase = f * M_PI / 2;
  const double bob = std::sin(phase) * 1.5;
  const Ramp& cloak = *p.body;
  const Ramp& eyes = *p.accent;
  if (second) {
    // Arms thrown out, claws open.
    for (int side = -1; side <= 1; side += 2) {
      // Each hand starts 24 px from the centre and, with each step f, moves 1 px inward and 1 px
      // up.
      const Vec hand{32 + side * (24.0 - f), 26 + bob - f};
      Limb(c, {32 + side * 8.0, 26 + bob}, hand, 3.5, 2.5, cloak, kLimb);
      for (int k = -1; k <= 1; ++k) {
        Limb(c, hand, {hand.x + side * 5.0, hand.y + k * 3.0 - 2}, 0.9, 0.4, eyes, kFlatBare);
      }
    }
  }
  // The arms are painted first, so the robe and hood cover the shoulders. The robe's ripple runs
  // at twice the bob phase.
  Poly(c, Robe(20, 44, 22 + bob, 10, 54, 63, phase * 2), cloak, {Shade::kGradientY, true, true});
  Poly(c, {{19, 26 + bob}, {24, 6 + bob}, {34, 2 + bob}, {44, 8 + bob}, {46, 26 + bob}}, cloak, kBall);
  Ball(c, 35, 17 + bob, 8, 7, Pal("black"), kFlatBare);
  const double glow = second ? 2.2 : 1.4;
  Ball(c, 32, 17 + bob, glow, glow * 0.8, eyes, {Shade::kFlat, false, false});
  Ball(c, 39, 17 + bob, glow, glow * 0.8, eyes, {Shade::kFlat, false, false});
  Dot(c, 32, 16.5 + bob, eyes[4]);
  Dot(c, 39, 16.5 + bob, eyes[4]);
}

void DrawWitch(Canvas& c, int frame, const EnemyPaint& p) {
  // Nine cells: 0-4 are the floating loop (the phase repeats every 5 cells), and 5-8 are casting.
  const bool casting = frame >= 5;
  const double phase = frame * 2 * M_PI / 5;
  const double bob = std::sin(phase) * 1.2;
  const Ramp& robe = *p.body;
  const Ramp& hair = *p.accent;
  Poly(c, {{25, 22 + bob}, {15, 38 + bob}, {22, 36 + bob}, {20, 44 + bob}, {29, 30 + bob}}, hair, kBevel);
  Poly(c, Robe(26, 40, 26 + bob, 16, 50, 63, phase), robe, {Shade::kGradientY, true, true});
  Box(c, 26, 36 + bob, 14, 3, Pal("gold"), kFlatLine);
  Ball(c, 34, 20 + bob, 6.5, 6, Pal("skin"), kMatte);
  Dot(c, 37, 19 + bob, kInk);
  Dot(c, 37, 20 + bob, kInk);
  c.Set(38, static_cast<int>(23 + bob), Pal("flesh")[1]);
  Poly(c, {{27, 14 + bob}, {29, 22 + bob}, {33, 15 + bob}}, hair, kBevel);
  // The hat: a wide brim and a bent cone.
  Poly(c, {{23, 14 + bob}, {41, 14 + bob}, {38, 4 + bob}, {44, 0 + bob}, {32, 2 + bob}}, robe, kBevel);
  Ball(c, 32, 14 + bob, 15, 3, robe, kBevel);
  Box(c, 25, 10 + bob, 14, 2, Pal("gold"), kFlatBare);
  if (casting) {
    // k is 0..3 over the casting cells. It raises the hand by k px and grows the orb's radius from
    // 3.5 to 6.5.
    const int k = frame - 5;
    const Vec hand{46, 14 + bob - k};
    Limb(c, {36, 29 + bob}, hand, 2.5, 2, robe, kLimb);
    Ball(c, hand.x + 2, hand.y - 4, 3.5 + k, 3.5 + k, Pal("magic"), kBall);
    Dot(c, hand.x + 2, hand.y - 4, Rgb(255, 255, 255), 1.2);
  } else {
    Limb(c, {36, 29 + bob}, {44, 38 + bob}, 2.5, 2, robe, kLimb);
    Limb(c, {42, 30 + bob}, {50, 44 + bob}, 1, 1, Pal("darkwood"), kFlatLine);
    Ball(c, 42, 29 + bob, 2.6, 2.6, Pal("magic"), kBall);
  }
}

void DrawTallWitch(Canvas& c, int frame, const EnemyPaint& p) {
  const bool casting = frame >= 5;
  const double phase = frame * 2 * M_PI / 5;
  const double bob = std::sin(phase) * 1.5;
  const Ramp& robe = *p.body;
  const Ramp& trim = *p.accent;
  // The hat colour comes from `strong`, not from the body ramp: black on the strong sheet, violet
  // otherwise.
  const Ramp& hat = p.strong ? Pal("black") : Pal("violet");
  // The staff, raised behind her with its crystal high up.
  const double lift = casting ? (frame - 5) * 1.5 : 0;
  Limb(c, {10, 18 - lift}, {22, 80}, 1.4, 1.4, Pal("darkwood"), kFlatLine);
  Ball(c, 8, 14 - lift, casting ? 6 : 4.5, casting ? 6 : 4.5, Pal("magic"), kBall);
  Poly(c, {{26, 34 + bob}, {18, 60 + bob}, {24, 58 + bob}, {22, 70 + bob}, {30, 42 + bob}}, Pal("white"), kBevel);
  Poly(c, Robe(24, 42, 40 + bob, 12, 52, 95, phase), robe, {Shade::kGradientY, true, true});
  Poly(c, {{30, 44 + bob}, {36, 44 + bob}, {38, 92}, {28, 92}}, trim, {Shade::kGradientY, true, false});
  Box(c, 24, 54 + bob, 18, 3, trim, kFlatLine);
  Limb(c, {26, 44 + bob}, {16, 56 - lift}, 3, 2.5, robe, kLimb);
  Ball(c, 34, 33 + bob, 7, 6.5, Pal("skin"), kMatte);
  Dot(c, 37, 32 + bob, kInk);
  Dot(c, 37, 33 + bob, kInk);
  Dot(c, 40, 32 + bob, kInk);
  c.Set(38, static_cast<int>(37 + bob), Pal("flesh")[1]);
  Poly(c, {{26, 25 + bob}, {24, 40 + bob}, {30, 30 + bob}}, Pal("white"), kBevel);
  Poly(c, {{22, 26 + bob}, {46, 26 + bob}, {40, 10 + bob}, {46, 1 + bob}, {31, 6 + bob}}, hat, kBevel);
  Ball(c, 34, 26 + bob, 17, 3.5, hat, kBevel);
  Box(c, 27, 21 + bob, 15, 2, trim, kFlatBare);
  if (casting) {
    // The casting hand rises 2 px per cell, and the glow and the pink ball follow it. The ball's
    // radius grows from 2.5 to 5.5.
    const Vec hand{48, 40 + bob - (frame - 5) * 2};
    Limb(c, {40, 44 + bob}, hand, 3, 2.5, robe, kLimb);
    Glow(c, hand.x + 4, hand.y - 3, 8, Pal("magic")[3], 0.9);
    Ball(c, hand.x + 4, hand.y - 3, 2.5 + (frame - 5), 2.5 + (frame - 5), Pal("pink"), kBall);
  } else {
    Limb(c, {40, 44 + bob}, {44, 58 + bob}, 3, 2.5, robe, kLimb);
  }
}

void DrawDragonHead(Canvas& c, int frame, const EnemyPaint& p) {
  // Jaw angle in degrees for each cell: it opens to 27° at cell 4 and closes again. frame must be
  // 0..8.
  static constexpr double kJaw[9] = {0, 7, 14, 21, 27, 22, 15, 8, 2};
  const double jaw = kJaw[frame] * M_PI / 180.0;
  const Ramp& scales = *p.body;
  const Ramp& horn = *p.accent;
  const Vec hinge{26, 36};
  // Rotates a point about the hinge (26, 36) by the jaw angle. With y pointing down, a positive
  // angle swings points to the right of the hinge downward. At 27°, (56, 38) goes to about (51.8,
  // 51.4).
  const auto turn = [&](Vec v) {
    const Vec d = v - hinge;
    return Vec{hinge.x + d.x * std::cos(jaw) - d.y * std::sin(jaw),
               hinge.y + d.x * std::sin(jaw) + d.y * std::cos(jaw)};
  };
  // Neck.
  Poly(c, {{6, 63}, {2, 40}, {16, 28}, {30, 40}, {26, 63}}, scales, kBevel);
  for (int k = 0; k < 4; ++k) Ball(c, 16, 58 - k * 7, 5, 2.5, Pal("sand"), kBevel);
  // Mouth inside, glowing with fire as it opens.
  if (kJaw[frame] > 4) {
    // The third corner is turned with the jaw, so the red interior always fills the gap between
    // the fixed upper jaw and the dropped lower one.
    Poly(c, {hinge, {58, 34}, turn({56, 40})}, Pal("red"), kFlatLine);
    if (kJaw[frame] > 12) Glow(c, 44, 38, 10 + kJaw[frame] * 0.3, Pal("orange")[3], 1.2);
  }
  // Lower jaw.
  const std::vector<Vec> lower{{24, 34}, {56, 38}, {55, 42}, {40, 46}, {26, 46}};
  std::vector<Vec> turned;
  for (const Vec& v : lower) turned.push_back(turn(v));
  for (int k = 0; k < 4; ++k) {
    // The lower teeth are rotated with the jaw so they stay on its edge. They are painted before
    // the jaw polygon, so the jaw is drawn over them.
    const Vec t = turn({34.0 + k * 6, 38.5});
    Poly(c, {{t.x - 1.5, t.y}, {t.x + 1.5, t.y}, {t.x, t.y - 3}}, Pal("white"), kFlatLine);
  }
  Poly(c, turned, scales, kBevel);
  // Horns sweeping back.
  Chain(c, {{20, 16}, {12, 10}, {6, 8}, {2, 12}}, 3.5, 1, horn, kBevel);
  Chain(c, {{26, 12}, {22, 4}, {16, 1}}, 3, 1, horn, kBevel);
  // Skull and snout.
  Ball(c, 24, 24, 14, 12, scales, kBall);
  Poly(c, {{26, 16}, {58, 25}, {61, 31}, {58, 35}, {26, 36}}, scales, kBevel);
  for (int k = 0; k < 4; ++k) {
    // The upper teeth hang from y 34 to 38 below the fixed snout; they are drawn after it so they
    // show in front.
    Poly(c, {{36.0 + k * 6, 34}, {39.0 + k * 6, 34}, {37.5 + k * 6, 38}}, Pal("white"), kFlatLine);
  }
  Dot(c, 55, 27, kInk, 1.2);
  Poly(c, {{28, 16}, {42, 19}, {30, 22}}, scales, {Shade::kFlat, true, false});
  Ball(c, 33, 23, 4, 3, Pal("yellow"), kBall);
  Box(c, 33, 20.5, 1.5, 5, Pal("black"), kFlatBare);
  for (int k = 0; k < 3; ++k) Dot(c, 14 + k * 5, 30 + (k % 2) * 3, scales[1], 1);
}

void DrawShower(Canvas& c, int, const EnemyPaint& p) {
  // Three frames side by side; the streams sit where both the 32- and 38-wide cuts find them.
  static constexpr double kStream[3] = {13, 48, 83};
  const Ramp& water = *p.body;
  const Ramp& foam = *p.accent;
  for (int k = 0; k < 3; ++k) {
    const double x = kStream[k];
    Shape stream(c.width(), c.height());
    // Each stream is a 12 px wide column, 150 px tall, ending in an 8 x 4 ellipse at its foot.
    stream.Rect(x - 6, 0, 12, 150).Ellipse(x, 150, 8, 4);
    stream.Paint(c, water, {Shade::kCylinderX, true, false});
    for (int y = 0; y < 150; ++y) {
      for (int lane = 0; lane < 3; ++lane) {
        // Foam repeats every 22 rows: 9 rows are lit, and the first 3 of those are brightest (ramp
        // index 4). The k * 9 shift moves the pattern from frame to frame, and lane * 7 staggers
        // the three lanes at x - 3, x and x + 3.
        const int offset = (y + k * 9 + lane * 7) % 22;
        if (offset < 9) c.Set(static_cast<int>(x - 3 + lane * 3), y, foam[offset < 3 ? 4 : 3]);
      }
    }
    for (int d = 0; d < 5; ++d) {
      // Five droplets spread about 9 px either side of the stream. Their x shifts by 1.5 px and
      // their height by up to 4 px (y 153-157), both varying with frame and droplet index, so each
      // frame's splash looks different.
      const double dx = (d - 2) * 4.5 + ((k + d) % 2) * 1.5;
      const double dy = 153 + ((d * 3 + k * 2) % 5);
      Ball(c, x + dx, dy, 1.6, 1.6, foam, kMatte);
    }
  }
}

}  // namespace content
