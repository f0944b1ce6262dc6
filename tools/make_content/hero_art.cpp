// The hero: a young mage with a red scarf, built from a small skeleton so that every pose of the
// body, shooting, dash and sword sheets shares one figure. All art faces right.
#include <cmath>
#include <string>

#include "tools/make_content/pack.h"
#include "tools/make_content/palette.h"

namespace content {
namespace {

constexpr int kCell = 64;
constexpr double kGround = 63.5;  // the feet rest on the cell's last row
// These are the bone lengths. An aiming arm at full reach spans kUpperArm + kForearm = 12.5 px.
constexpr double kThigh = 8.5;
constexpr double kShin = 8.0;
constexpr double kUpperArm = 6.5;
constexpr double kForearm = 6.0;

enum class Aim { kNone, kLevel, kUp, kDown };

// Angles are degrees from straight down, positive toward the facing side.
struct Leg {
  double hip = 0;   // thigh angle
  double knee = 0;  // how far the shin bends back from the thigh
};
struct Arm {
  double shoulder = 0;
  double elbow = 0;  // how far the forearm bends forward from the upper arm
};

struct Pose {
  Leg front, back;
  Arm frontArm, backArm;
  double lean = 0;        // torso tilt, degrees forward
  double lift = 0;        // pixels the feet are above the ground (jumps)
  double squat = 0;       // extra pixels the hips sink (breathing, landing)
  double scarfWave = 0;   // phase of the scarf's tail, radians
  double scarfLift = 0;   // -1 trailing down ... 1 streaming up
  bool blink = false;
  // This is the hip's x position in the cell. Dash moves it to 28.
  double hipX = 31;
  // Shooting: where the wand points (cell pixels) and whether the shot is leaving it.
  Aim aim = Aim::kNone;
  Vec target;
  bool firing = false;
  // Sword: blade angle (degrees, 0 = right, -90 = up), -999 = none, and the swept arc behind it.
  double blade = -999;
  double arcFrom = 0;
  double arcTo = 0;
  double bladeLength = 40;
  // When set, the wand gem and the sword's glow and guard switch to the gold and orange ramps.
  bool reflect = false;
};

// Angle 0 points straight down, since y grows downward, and positive angles lean toward +x. For
// example, angle 90 with length 8 gives (hip.x + 8, hip.y). Arms and blades use the same helper.
Vec LegPoint(Vec hip, double angle, double length) {
  const double r = angle * M_PI / 180.0;
  return {hip.x + std::sin(r) * length, hip.y + std::cos(r) * length};
}

struct LegJoints {
  Vec hip, knee, ankle;
};

LegJoints SolveLeg(Vec hip, const Leg& leg) {
  LegJoints j{hip, {}, {}};
  j.knee = LegPoint(hip, leg.hip, kThigh);
  // The shin's angle is the thigh's minus the knee bend. For example, Leg{38, 14} puts the thigh
  // at 38° and the shin at 24°.
  j.ankle = LegPoint(j.knee, leg.hip - leg.knee, kShin);
  return j;
}

// The hips sit so that the lower foot touches the ground (or hangs `lift` above it).
double HipHeight(const Pose& p) {
  // Both legs are solved from the origin, so the larger ankle y is how far the lowest ankle hangs
  // below the hips.
  const LegJoints f = SolveLeg({0, 0}, p.front);
  const LegJoints b = SolveLeg({0, 0}, p.back);
  const double lowest = std::max(f.ankle.y, b.ankle.y) + 3.0;  // boot sole below the ankle
  // For Stand's legs {4, 2} and {-5, 2}, the front ankle drops about 16.47 px. The lowest point is
  // then 19.47, giving a hip y of about 44.03. Lift raises the body and squat lowers it.
  return kGround - lowest - p.lift + p.squat;
}

void DrawLeg(Canvas& c, const LegJoints& j, bool back) {
  // The back leg uses the belt ramp for both the trousers and the boot, so it reads darker than
  // the front leg.
  const Ramp& trousers = back ? Pal("belt") : Pal("darkwood");
  const Ramp& boot = Pal("boots");
  Shape thigh(c.width(), c.height());
  thigh.Capsule(j.hip, j.knee, 3.4, 3.0);
  thigh.Capsule(j.knee, j.ankle, 3.0, 2.6);
  thigh.Paint(c, trousers, {Shade::kCylinderX});
  Shape b(c.width(), c.height());
  // The toe sits 3.2 px ahead of the ankle on +x, because the figure faces right.
  const Vec toe = {j.ankle.x + 3.2, j.ankle.y + 1.6};
  b.Capsule({j.ankle.x - 0.5, j.ankle.y - 2.5}, j.ankle, 3.2);
  b.Ellipse(toe.x, toe.y, 4.4, 2.6);
  b.Rect(j.ankle.x - 3.4, j.ankle.y + 1, 8.6, 2.6);
  b.Paint(c, back ? Pal("belt") : boot, {Shade::kRim});
}

void DrawArm(Canvas& c, Vec shoulder, const Arm& arm, bool back, Vec* handOut) {
  const Vec elbow = LegPoint(shoulder, arm.shoulder, kUpperArm);
  // The elbow bend is added to the shoulder angle. For example, Stand's front arm {-6, 14} puts
  // the forearm at 8°.
  const Vec hand = LegPoint(elbow, arm.shoulder + arm.elbow, kForearm);
  Shape sleeve(c.width(), c.height());
  sleeve.Capsule(shoulder, elbow, 3.0, 2.6).Capsule(elbow, hand, 2.6, 2.2);
  sleeve.Paint(c, back ? Pal("blue") : Pal("tunic"), {Shade::kCylinderX});
  Shape fist(c.width(), c.height());
  fist.Circle(hand.x, hand.y, 2.4);
  fist.Paint(c, Pal("skin"), {Shade::kSphere, true, false});
  // handOut is optional. Passing nullptr skips reporting the hand position.
  if (handOut) *handOut = hand;
}

// An arm stretched toward a point: the elbow almost straight, the hand on the line.
void DrawAimingArm(Canvas& c, Vec shoulder, Vec target, bool firing, bool reflect) {
  // The arm points straight at the target using screen coordinates. Firing shortens the reach from
  // 12.5 to 11 px, so the hand pulls back in recoil.
  const double angle = std::atan2(target.y - shoulder.y, target.x - shoulder.x);
  const double recoil = firing ? 1.5 : 0.0;
  const double reach = kUpperArm + kForearm - recoil;
  const Vec hand = {shoulder.x + std::cos(angle) * reach, shoulder.y + std::sin(angle) * reach};
  // The wand extends 9 px beyond the hand along the same line.
  const Vec tip = {hand.x + std::cos(angle) * 9, hand.y + std::sin(angle) * 9};
  Shape wand(c.width(), c.height());
  wand.Capsule(hand, tip, 1.3);
  wand.Paint(c, Pal("wand"), {Shade::kFlat});
  Shape gem(c.width(), c.height());
  gem.Circle(tip.x, tip.y, firing ? 3.0 : 2.2);
  gem.Paint(c, reflect ? Pal("gold") : Pal("gem"), {Shade::kSphere});
  // A firing gem gets a bright centre pixel plus four sparks at radius 4.5 on the diagonals.
  if (firing) {
    const Ramp& g = Pal("gem");
    c.Set(static_cast<int>(tip.x), static_cast<int>(tip.y), g[4]);
    for (int k = 0; k < 4; ++k) {
      const Vec s = Polar(tip, k * 90 + 45, 4.5);
      c.Set(static_cast<int>(s.x), static_cast<int>(s.y), g[3]);
    }
  }
  Shape sleeve(c.width(), c.height());
  // The elbow is pushed 0.8 px below the straight line so the arm shows a slight bend.
  const Vec elbow = {shoulder.x + std::cos(angle) * kUpperArm,
                     shoulder.y + std::sin(angle) * kUpperArm + 0.8};
  // The sleeve and fist are painted after the wand, so the hand covers the wand's base.
  sleeve.Capsule(shoulder, elbow, 3.0, 2.6).Capsule(elbow, hand, 2.6, 2.2);
  sleeve.Paint(c, Pal("tunic"), {Shade::kCylinderX});
  Shape fist(c.width(), c.height());
  fist.Circle(hand.x, hand.y, 2.5);
  fist.Paint(c, Pal("skin"), {Shade::kSphere, true, false});
}

void DrawScarfTail(Canvas& c, Vec neck, const Pose& p) {
  Shape tail(c.width(), c.height());
  std::vector<Vec> top, bottom;
  for (int i = 0; i <= 6; ++i) {
    const double t = i / 6.0;
    // The scarf tail trails 15 px toward -x, behind a right-facing figure. Its seven centre points
    // come from t = 0 to 1.
    const double x = neck.x - 2 - t * 15;
    const double wave = std::sin(p.scarfWave + t * 4.2) * 2.2 * t;
    // The slope per unit of t is 5 - 9 × scarfLift. A scarfLift of -1 drops the tail 14 px, and +1
    // lifts it 4 px.
    const double y = neck.y + 1 + t * (5 - p.scarfLift * 9) + wave;
    // The ripple grows with t, so the knot stays still. Meanwhile the half-width narrows from 2.4
    // to 1.5 toward the end.
    const double half = 2.4 - t * 0.9;
    top.push_back({x, y - half});
    bottom.push_back({x, y + half});
  }
  std::vector<Vec> outline = top;
  // The top edge runs forward and the bottom edge is appended reversed, so the points trace one
  // closed outline.
  outline.insert(outline.end(), bottom.rbegin(), bottom.rend());
  tail.Polygon(outline);
  tail.Paint(c, Pal("scarf"), {Shade::kRim});
}

void DrawTorso(Canvas& c, Vec hip, Vec neck) {
  Shape body(c.width(), c.height());
  const double dx = neck.x - hip.x;
  // The trapezoid is 14 px wide at the hips and 11 px at the neck. Its top shifts by a tenth of
  // the lean offset so the shoulders follow the tilt.
  body.Polygon({{hip.x - 7, hip.y + 2},
                {hip.x + 7, hip.y + 2},
                {neck.x + 5.5 + dx * 0.1, neck.y + 1},
                {neck.x - 5.5 + dx * 0.1, neck.y + 1}});
  body.Ellipse((hip.x + neck.x) / 2, (hip.y + neck.y) / 2 + 1, 6.5, 6.5);
  body.Paint(c, Pal("tunic"), {Shade::kCylinderX});
  Shape belt(c.width(), c.height());
  belt.Rect(hip.x - 7, hip.y - 2, 14, 3);
  // The belt is clipped to the body shape so it never sticks out past the torso's sides.
  belt.Intersect(body);
  belt.Paint(c, Pal("belt"), {Shade::kFlat, false});
  // This single gold pixel is the buckle.
  c.Set(static_cast<int>(hip.x + 2), static_cast<int>(hip.y - 1), Pal("gold")[3]);
  Shape collar(c.width(), c.height());
  collar.Ellipse(neck.x, neck.y + 1.5, 6, 2.6);
  collar.Paint(c, Pal("scarf"), {Shade::kRim});
}

void DrawHead(Canvas& c, Vec centre, const Pose& p) {
  const Ramp& hair = Pal("hair");
  Shape back(c.width(), c.height());
  back.Ellipse(centre.x - 2, centre.y - 1, 10, 9.5);
  back.Polygon({{centre.x - 11, centre.y}, {centre.x - 7, centre.y + 10}, {centre.x - 2, centre.y + 6}});
  back.Paint(c, hair, {Shade::kSphere, true, false});
  Shape face(c.width(), c.height());
  face.Ellipse(centre.x + 1.5, centre.y + 1.5, 8, 7.5);
  face.Paint(c, Pal("skin"), {Shade::kSphere, true, false});
  Shape bangs(c.width(), c.height());
  bangs.Ellipse(centre.x + 0.5, centre.y - 4.5, 9.5, 5.5);
  bangs.Polygon({{centre.x + 4, centre.y - 3}, {centre.x + 10, centre.y - 3}, {centre.x + 9, centre.y + 1}});
  bangs.Polygon({{centre.x - 2, centre.y - 3}, {centre.x + 3, centre.y - 3}, {centre.x, centre.y + 2}});
  // The bangs are cut off below centre.y - 1. The two tufts are then added back so they hang over
  // the brow.
  bangs.Cut().Rect(0, centre.y - 1, c.width(), 20);
  bangs.Add().Polygon({{centre.x + 6, centre.y - 2}, {centre.x + 10, centre.y - 2}, {centre.x + 9, centre.y + 2}});
  bangs.Add().Polygon({{centre.x - 1, centre.y - 2}, {centre.x + 3, centre.y - 2}, {centre.x, centre.y + 1}});
  bangs.Paint(c, hair, {Shade::kSphere, true, false});
  // The eye sits 5 px ahead of the head's centre, on the facing side.
  const int ex = static_cast<int>(centre.x + 5);
  const int ey = static_cast<int>(centre.y + 1);
  const Colour dark = Rgb(40, 28, 48);
  // A blink draws a three-pixel line one row below the eye's centre row in place of the open eye.
  if (p.blink) {
    c.Set(ex - 1, ey + 1, dark);
    c.Set(ex, ey + 1, dark);
    c.Set(ex + 1, ey + 1, dark);
  } else {
    for (int y = 0; y < 4; ++y) {
      c.Set(ex, ey + y - 1, dark);
      c.Set(ex + 1, ey + y - 1, y == 0 ? dark : Rgb(52, 88, 170));
    }
    // This white highlight overwrites the dark top pixel of the eye's right column.
    c.Set(ex + 1, ey - 1, Rgb(250, 250, 255));
  }
  // These pixels are the face details below the eye, drawn with skin and flesh shades.
  c.Set(ex - 2, ey + 4, Brighten(Pal("skin")[2], 0.93));
  c.Set(ex + 3, ey + 5, Pal("flesh")[1]);
  c.Set(ex - 1, ey + 3, Pal("flesh")[3]);
  c.Set(ex - 2, ey + 3, Pal("flesh")[3]);
}

void DrawBlade(Canvas& c, Vec hand, const Pose& p) {
  const Ramp& glow = p.reflect ? Pal("gold") : Pal("ghost");
  const Ramp& core = p.reflect ? Pal("orange") : Pal("cyan");
  // The sweep is skipped when arcFrom equals arcTo. That is also why the division by the sweep
  // span below never sees zero.
  if (p.arcTo != p.arcFrom) {
    // The sweep: a crescent of light between the hilt and the blade's reach.
    Shape arc(c.width(), c.height());
    std::vector<Vec> points;
    const int steps = 16;
    for (int i = 0; i <= steps; ++i) {
      const double a = p.arcFrom + (p.arcTo - p.arcFrom) * i / steps;
      points.push_back(Polar(hand, a, p.bladeLength + 2));
    }
    for (int i = steps; i >= 0; --i) {
      const double a = p.arcFrom + (p.arcTo - p.arcFrom) * i / steps;
      // The inner edge runs back from the blade end at 0.45 × bladeLength to 0.8 × bladeLength at
      // arcFrom. The crescent is therefore thickest next to the blade and thin at its tail.
      const double inner = p.bladeLength * (0.45 + 0.35 * (1.0 - static_cast<double>(i) / steps));
      points.push_back(Polar(hand, a, inner));
    }
    arc.Polygon(points);
    for (int y = 0; y < c.height(); ++y) {
      for (int x = 0; x < c.width(); ++x) {
        if (!arc.Has(x, y)) continue;
        const double a = std::atan2(y + 0.5 - hand.y, x + 0.5 - hand.x) * 180 / M_PI;
        // t is the pixel's fraction along the sweep. atan2 gives angles in (-180, 180], so a
        // negative t is moved on by one full turn, expressed as a fraction of the span.
        double t = (a - p.arcFrom) / (p.arcTo - p.arcFrom);
        if (t < 0) t += 360 / std::fabs(p.arcTo - p.arcFrom);
        t = std::clamp(t, 0.0, 1.0);
        // In the first quarter of the sweep, pixels are dropped by an ordered-dither test, more of
        // them the closer t is to 0. The shades brighten toward the blade.
        if (t < 0.25 && Bayer(x, y) > t * 4.0) continue;  // the tail thins out
        c.Set(x, y, t > 0.8 ? glow[4] : (t > 0.5 ? glow[3] : glow[2]));
      }
    }
  }
  const Vec tip = Polar(hand, p.blade, p.bladeLength);
  Shape blade(c.width(), c.height());
  blade.Capsule(Polar(hand, p.blade, 4), tip, 3.2, 1.6);
  blade.Paint(c, glow, {Shade::kFlat});
  Shape coreShape(c.width(), c.height());
  coreShape.Capsule(Polar(hand, p.blade, 5), Polar(hand, p.blade, p.bladeLength - 2), 1.2, 0.6);
  coreShape.Fill(c, glow[4]);
  Shape guard(c.width(), c.height());
  // The guard crosses the blade at right angles, 4 px to each side of the hand.
  guard.Capsule(Polar(hand, p.blade + 90, 4), Polar(hand, p.blade - 90, 4), 1.6);
  guard.Paint(c, core, {Shade::kRim});
}

// Width only widens the canvas for the sword sheets. The height is always one cell.
Canvas DrawHero(const Pose& p, int width = kCell) {
  Canvas c(width, kCell);
  const double hipY = HipHeight(p);
  const Vec hip = {p.hipX, hipY};
  const double lean = p.lean * M_PI / 180.0;
  // The neck sits 12.5 px from the hips along the lean. The head is 9 to 9.5 px further out, plus
  // 1 px forward.
  const Vec neck = {hip.x + std::sin(lean) * 12.5, hip.y - std::cos(lean) * 12.5};
  const Vec head = {neck.x + std::sin(lean) * 9 + 1, neck.y - std::cos(lean) * 9.5};
  const Vec backShoulder = {neck.x + 2.5, neck.y + 3};
  const Vec frontShoulder = {neck.x - 1, neck.y + 3.5};

  // Parts are painted back to front: back arm, back leg, scarf, torso, front leg, head, then the
  // front arm. Each part covers the ones before it.
  DrawArm(c, backShoulder, p.backArm, true, nullptr);
  DrawLeg(c, SolveLeg({hip.x + 2, hip.y}, p.back), true);
  DrawScarfTail(c, neck, p);
  DrawTorso(c, hip, neck);
  DrawLeg(c, SolveLeg({hip.x - 1.5, hip.y}, p.front), false);
  DrawHead(c, head, p);
  // Only one front-arm mode is drawn. A blade wins over aiming, and aiming wins over the posed
  // arm.
  if (p.blade > -999) {
    Vec hand;
    DrawArm(c, frontShoulder, p.frontArm, false, &hand);
    DrawBlade(c, hand, p);
    Shape fist(c.width(), c.height());
    // The fist is painted again after the blade so the hand covers the hilt and guard.
    fist.Circle(hand.x, hand.y, 2.5);
    fist.Paint(c, Pal("skin"), {Shade::kSphere, true, false});
  } else if (p.aim != Aim::kNone) {
    DrawAimingArm(c, frontShoulder, p.target, p.firing, p.reflect);
  } else {
    DrawArm(c, frontShoulder, p.frontArm, false, nullptr);
  }
  return c;
}

// ---- the poses of the body sheet (19 cells) ----------------------------------------------------

Pose Stand(int frame) {
  Pose p;
  p.front = {4, 2};
  p.back = {-5, 2};
  p.frontArm = {-6, 14};
  p.backArm = {8, 10};
  // Frames 0 to 2 sink the hips 0, 0.6 and 1.4 px for breathing, and frame 2 blinks.
  p.squat = frame == 1 ? 0.6 : (frame == 2 ? 1.4 : 0);
  p.scarfWave = frame * 1.4;
  p.scarfLift = -0.2;
  p.blink = frame == 2;
  return p;
}

Pose Run(int frame) {
  // Two strides of three frames; the arms swing against the legs.
  static constexpr Leg kFront[6] = {{38, 14}, {16, 8}, {-12, 24}, {-34, 48}, {-14, 86}, {22, 84}};
  // kBack is kFront shifted by three frames, so the legs stay half a stride apart.
  static constexpr Leg kBack[6] = {{-34, 48}, {-14, 86}, {22, 84}, {38, 14}, {16, 8}, {-12, 24}};
  Pose p;
  p.front = kFront[frame];
  p.back = kBack[frame];
  // The swing runs 1, 0.5, -0.5, -1, -0.5, 0.5 over the six frames. This moves each shoulder
  // between -40° and 40°, opposite to its partner.
  const double swing = std::cos(frame * M_PI / 3.0);
  p.frontArm = {-40 * swing, 50};
  p.backArm = {40 * swing, 50};
  p.lean = 9;
  // The body rises 1 px on frames 1 and 4 and sinks 0.5 px on the others.
  p.squat = (frame % 3 == 1) ? -1.0 : 0.5;
  p.scarfWave = frame * 1.1;
  p.scarfLift = 0.45;
  return p;
}

Pose Rise(int frame) {
  Pose p;
  p.front = frame == 0 ? Leg{10, 10} : Leg{38, 70};
  p.back = frame == 0 ? Leg{-16, 20} : Leg{-12, 50};
  // The arms reach up and out, clear of the face.
  p.frontArm = {frame == 0 ? 95.0 : 88.0, frame == 0 ? 20.0 : 48.0};
  p.backArm = {frame == 0 ? -130.0 : -150.0, 20};
  // The lift is 4, 7 and 10 px for frames 0 to 2, so the figure keeps rising.
  p.lift = 4 + frame * 3;
  p.scarfLift = -0.8;
  p.scarfWave = frame;
  p.lean = 3;
  return p;
}

Pose Fall(int frame) {
  Pose p;
  p.front = {18.0 + frame * 4, 26.0 + frame * 6};
  p.back = {-22, 30};
  p.frontArm = {-110.0 + frame * 8, 30};
  p.backArm = {105.0 - frame * 6, 30};
  // The lift is 9, 6 and 3 px, so the figure drops toward landing.
  p.lift = 9 - frame * 3;
  p.scarfLift = 0.9;
  p.scarfWave = frame * 1.5;
  return p;
}

Pose Crouch(int frame) {
  // frame 0 is the half-way transition; 1-3 breathe while low.
  Pose p;
  const bool half = frame == 0;
  // A knee bend of 128° folds the shin far back under the thigh for the low crouch.
  p.front = half ? Leg{40, 60} : Leg{84, 128};
  p.back = half ? Leg{10, 50} : Leg{40, 128};
  p.frontArm = {half ? 10.0 : 24.0, 40};
  p.backArm = {0, 30};
  p.lean = half ? 10 : 16;
  p.squat = frame == 2 ? 0.6 : (frame == 3 ? 1.2 : 0);
  p.scarfLift = -0.5;
  p.scarfWave = frame * 1.3;
  p.blink = frame == 3;
  return p;
}

Pose BodyPose(int cell) {
  // Cells 0 to 2 stand, 3 to 8 run, 9 to 11 rise, 12 to 14 fall and 15 to 18 crouch, making the 19
  // cells of the body sheet.
  if (cell <= 2) return Stand(cell);
  if (cell <= 8) return Run(cell - 3);
  if (cell <= 11) return Rise(cell - 9);
  if (cell <= 14) return Fall(cell - 12);
  return Crouch(cell - 15);
}

// Where the shot leaves, relative to the cell: the game's shot origin plus half a shot cell.
Vec ShotPoint(int cell, Aim aim) {
  // a is -1 for up, 1 for down and 0 for level or none. It shifts the origin 18 px per step
  // vertically.
  const double a = aim == Aim::kUp ? -1 : (aim == Aim::kDown ? 1 : 0);
  const bool crouching = cell >= 15;
  // For a level shot from cell 0, the point comes out at (68, 19). Up gives (60, 1), and down
  // takes the else branch to give (55, 46).
  double ox = 56, oy = (crouching ? 14 : 0) + 18 * a + 7;
  if (a < 1) {
    ox += 8 * a;
  } else {
    ox -= 13;
    oy += 9;
  }
  // Running cells move the origin 5 px forward and 2 px down. Crouching cells add 14 px down and 1
  // px forward.
  if (cell >= 3 && cell <= 8) {
    ox += 5;
    oy += 2;
  }
  if (crouching) ox += 1;
  return {ox + 12, oy + 12};
}

Canvas BodySheet(Aim aim, bool firing) {
  // The sheet is five cells wide and four tall, so the 19 poses leave the last slot empty.
  Canvas sheet(5 * kCell, 4 * kCell);
  for (int cell = 0; cell < 19; ++cell) {
    Pose p = BodyPose(cell);
    if (aim != Aim::kNone) {
      p.aim = aim;
      p.firing = firing;
      p.target = ShotPoint(cell, aim);
      // Blinking is turned off on every aiming sheet, so the eyes stay open while shooting.
      p.blink = false;
    }
    PlaceCell(sheet, DrawHero(p), cell, 5);
  }
  return sheet;
}

// ---- dash ---------------------------------------------------------------------------------------

Pose Dash(int frame) {
  Pose p;
  // The lean alternates between 26° and 28°, and the lift between 2 and 3 px, on even and odd
  // frames. The hips move 3 px back.
  p.lean = 26 + (frame % 2) * 2;
  p.front = {60.0 + frame * 3, 70};
  p.back = {-52.0 + frame * 4, 36};
  p.frontArm = {-62, 30};
  p.backArm = {-75, 40};
  p.lift = 2 + (frame % 2);
  p.scarfLift = 1.0;
  p.scarfWave = frame * 1.6;
  p.hipX = 28;
  return p;
}

// The afterimage left behind a dash: the figure's silhouette in cool light.
Canvas Afterimage(const Canvas& figure) {
  Canvas out(figure.width(), figure.height());
  const Ramp& g = Pal("ghost");
  for (int y = 0; y < figure.height(); ++y) {
    for (int x = 0; x < figure.width(); ++x) {
      const Colour c = figure.At(x, y);
      // Only pixels with nonzero alpha are copied, so the ghost keeps the figure's outline.
      if (AlphaOf(c) == 0) continue;
      // The average brightness picks one of four ghost shades at thresholds 150, 95 and 50. For
      // example, (200, 100, 60) averages 120 and gets g[3].
      const int light = (RedOf(c) + GreenOf(c) + BlueOf(c)) / 3;
      out.Set(x, y, light > 150 ? g[4] : (light > 95 ? g[3] : (light > 50 ? g[2] : g[1])));
    }
  }
  return out;
}

Canvas DashSheet() {
  Canvas sheet(4 * kCell, 4 * kCell);
  // Cells 0 to 3 hold the dash frames and 4 to 7 their afterimages. Cells 8 to 10 hold rise
  // afterimages and 11 to 13 fall afterimages, leaving 14 and 15 empty.
  for (int cell = 0; cell < 4; ++cell) {
    const Canvas figure = DrawHero(Dash(cell));
    PlaceCell(sheet, figure, cell, 4);
    PlaceCell(sheet, Afterimage(figure), cell + 4, 4);
  }
  for (int k = 0; k < 3; ++k) {
    PlaceCell(sheet, Afterimage(DrawHero(Rise(k))), 8 + k, 4);
    PlaceCell(sheet, Afterimage(DrawHero(Fall(k))), 11 + k, 4);
  }
  return sheet;
}

// ---- sword swings ---------------------------------------------------------------------------

enum class Swing { kStanding, kJumping, kCrouching };

// The eight steps of a swing: wind-up, four sweeping frames, follow-through and recovery.
Pose SwingPose(Swing kind, int frame, bool reflect) {
  // A crouching swing starts from Crouch(1), a jumping one from Fall(1) and a standing one from
  // Stand(0). Standing then widens the stance and leans 1° more each frame.
  Pose p = kind == Swing::kCrouching ? Crouch(1) : (kind == Swing::kJumping ? Fall(1) : Stand(0));
  if (kind == Swing::kStanding) {
    p.front = {14, 6};
    p.back = {-18, 10};
    p.lean = 4 + frame;
  }
  p.blink = false;
  p.reflect = reflect;
  // The reach is 52 px standing, 34 jumping and 44 crouching.
  const double reach = kind == Swing::kStanding ? 52 : (kind == Swing::kJumping ? 34 : 44);
  static constexpr double kBlade[8] = {-125, -80, -40, -5, 25, 45, 65, 85};
  const double low = kind == Swing::kCrouching ? 25 : 0;
  // The blade sweeps from -125°, up and behind, to 85°, down in front. Crouching lowers every
  // frame but the first by 12.5°.
  p.blade = kBlade[frame] + (frame > 0 ? low * 0.5 : 0);
  // The blade is given as a screen angle (0 = right); the arm as degrees from straight down.
  p.frontArm = {90 - p.blade * 0.85, 8};
  // Frames 0, 6 and 7 show a short blade at 0.55 of the reach. The sweeping frames use the reach
  // minus 4.
  p.bladeLength = frame == 0 || frame >= 6 ? reach * 0.55 : reach - 4;
  if (frame >= 1 && frame <= 5) {
    // The arc trails from where the blade was two frames earlier. The crouch offset is added only
    // from frame 3 on, matching the unshifted frame 0 that frames 1 and 2 trail from.
    p.arcFrom = kBlade[std::max(0, frame - 2)] + (frame > 2 ? low * 0.5 : 0);
    p.arcTo = p.blade;
  }
  return p;
}

Canvas SwordSheet(Swing kind, bool reflect) {
  // Standing swings need 128 px cells for the longer reach; the others use 96. The eight frames
  // fill two columns by four rows.
  const int width = kind == Swing::kStanding ? 128 : 96;
  Canvas sheet(2 * width, 4 * kCell);
  for (int frame = 0; frame < 8; ++frame) {
    PlaceCell(sheet, DrawHero(SwingPose(kind, frame, reflect), width), frame, 2);
  }
  return sheet;
}

}  // namespace

Canvas HeroFigure(int bodyCell) { return DrawHero(BodyPose(bodyCell)); }

// Four jobs are registered. Each lambda renders its sheets when run and saves them with the green
// key.
void AddHeroJobs(std::vector<Job>& jobs) {
  jobs.push_back({"hero body", [](Pack& pack) {
                    pack.SavePicture("pat_player.png", BodySheet(Aim::kNone, false), Key::kGreen);
                  }});
  jobs.push_back({"hero shooting", [](Pack& pack) {
                    const struct {
                      const char* a;
                      const char* b;
                      Aim aim;
                    } kSheets[] = {{"pat_player_shot1a.png", "pat_player_shot1b.png", Aim::kLevel},
                                   {"pat_player_shot2a.png", "pat_player_shot2b.png", Aim::kUp},
                                   {"pat_player_shot3a.png", "pat_player_shot3b.png", Aim::kDown}};
                    // Each aim gets a pair of sheets, the 'a' file not firing and the 'b' file
                    // firing, for six shooting pictures in all.
                    for (const auto& s : kSheets) {
                      pack.SavePicture(s.a, BodySheet(s.aim, false), Key::kGreen);
                      pack.SavePicture(s.b, BodySheet(s.aim, true), Key::kGreen);
                    }
                  }});
  jobs.push_back({"hero dash", [](Pack& pack) {
                    pack.SavePicture("pat_player_dash.png", DashSheet(), Key::kGreen);
                  }});
  jobs.push_back({"hero swords", [](Pack& pack) {
                    for (int set = 1; set <= 2; ++set) {
                      // Set 1 is the normal blade and set 2 the reflecting one. Each set saves the
                      // standing, jumping and crouching swings.
                      const bool reflect = set == 2;
                      const std::string n = std::to_string(set);
                      pack.SavePicture("pat_player_sword" + n + ".png",
                                       SwordSheet(Swing::kStanding, reflect), Key::kGreen);
                      pack.SavePicture("pat_player_sword_jump" + n + ".png",
                                       SwordSheet(Swing::kJumping, reflect), Key::kGreen);
                      pack.SavePicture("pat_player_sword_squats" + n + ".png",
                                       SwordSheet(Swing::kCrouching, reflect), Key::kGreen);
                    }
                  }});
}

}  // namespace content
