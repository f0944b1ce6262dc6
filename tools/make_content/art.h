// Short-hands for painting sprites: one call per body part, each shaded and outlined.
#pragma once

#include <vector>

#include "tools/make_content/canvas.h"
#include "tools/make_content/palette.h"

namespace content {

constexpr Look kBall{Shade::kSphere, true, true};
constexpr Look kMatte{Shade::kSphere, true, false};
constexpr Look kBevel{Shade::kRim, true, true};
constexpr Look kLimb{Shade::kCylinderX, true, true};
constexpr Look kFlatLine{Shade::kFlat, true, true};
constexpr Look kFlatBare{Shade::kFlat, false, false};

void Ball(Canvas& c, double cx, double cy, double rx, double ry, const Ramp& r, Look look = kBall);
void Limb(Canvas& c, Vec a, Vec b, double ra, double rb, const Ramp& r, Look look = kLimb);
void Poly(Canvas& c, const std::vector<Vec>& points, const Ramp& r, Look look = kBevel);
void Box(Canvas& c, double x, double y, double w, double h, const Ramp& r, Look look = kBevel);
// A cartoon eye: white, iris looking toward (lookX, lookY) in -1 ... 1, a glint.
void Eye(Canvas& c, double cx, double cy, double rx, double ry, double lookX, double lookY,
         Colour iris);
// A plain line of one colour, `r` pixels thick on each side, without outline.
void Stroke(Canvas& c, Vec a, Vec b, double r, Colour colour);
// A solid dot without outline (pupils, glints, spots).
void Dot(Canvas& c, double x, double y, Colour colour, double r = 0);
// A soft round glow added onto the picture (no outline), strongest in the middle.
void Glow(Canvas& c, double cx, double cy, double radius, Colour colour, double strength);
// The same glow, but only over what is already painted: a tile drawn with the transparent colour
// cannot hold a translucent halo, and a glow over its empty pixels reads as a dark disc.
void GlowOnPainted(Canvas& c, double cx, double cy, double radius, Colour colour, double strength);
// Drops the picture one pixel down-right in a dark colour under itself (for icons).
void DropShadow(Canvas& c, Colour colour);

// The outline of an ellipse turned by `degrees`, for wings and petals.
std::vector<Vec> EllipsePoints(double cx, double cy, double rx, double ry, double degrees);
// A chain of round-ended segments through the points, tapering from r0 to r1.
void Chain(Canvas& c, const std::vector<Vec>& points, double r0, double r1, const Ramp& r,
           Look look = kBevel);

// Common things, shaded and outlined: a five-pointed star outline, a heart, a gold coin seen
// turned by `turn` (1 = face on, 0 = edge on) and a cut gem.
std::vector<Vec> StarPoints(double cx, double cy, double outer, double inner, double turn);
void Heart(Canvas& c, double cx, double cy, double size, const Ramp& r);
void Coin(Canvas& c, double cx, double cy, double r, double turn = 1.0);
void Gem(Canvas& c, double cx, double cy, double r, const Ramp& ramp);
// Nearest-neighbour enlargement by a whole factor (sprites shown big in pictures).
Canvas Enlarge(const Canvas& c, int factor);
// The hero's body-sheet cell (hero_art.cpp), for pictures that show the hero.
Canvas HeroFigure(int bodyCell);

// A pointy flame shape rising from (cx, baseY) with the given half width and height; `phase`
// sways its tip.
std::vector<Vec> FlamePoints(double cx, double baseY, double halfWidth, double height,
                             double phase);

}  // namespace content
