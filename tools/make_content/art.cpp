// Short-hands for painting sprites.
#include "tools/make_content/art.h"

#include <algorithm>
#include <cmath>

namespace content {

// Each helper builds a shape the size of the canvas, adds one outline and paints it with the ramp
// and look in a single pass.
void Ball(Canvas& c, double cx, double cy, double rx, double ry, const Ramp& r, Look look) {
  Shape s(c.width(), c.height());
  s.Ellipse(cx, cy, rx, ry);
  s.Paint(c, r, look);
}

void Limb(Canvas& c, Vec a, Vec b, double ra, double rb, const Ramp& r, Look look) {
  Shape s(c.width(), c.height());
  s.Capsule(a, b, ra, rb);
  s.Paint(c, r, look);
}

void Poly(Canvas& c, const std::vector<Vec>& points, const Ramp& r, Look look) {
  Shape s(c.width(), c.height());
  s.Polygon(points);
  s.Paint(c, r, look);
}

void Box(Canvas& c, double x, double y, double w, double h, const Ramp& r, Look look) {
  Shape s(c.width(), c.height());
  s.Rect(x, y, w, h);
  s.Paint(c, r, look);
}

void Eye(Canvas& c, double cx, double cy, double rx, double ry, double lookX, double lookY,
         Colour iris) {
  Shape white(c.width(), c.height());
  white.Ellipse(cx, cy, rx, ry);
  white.Paint(c, Pal("eye"), {Shade::kSphere, true, false});
  // The iris is 60% of the smaller radius, at least 1 pixel. It moves 90% of the room left inside
  // the white. For rx 5 and lookX 1, ir is 2.4 and px is cx + 2.34.
  const double ir = std::max(1.0, std::min(rx, ry) * 0.6);
  const double px = cx + lookX * (rx - ir) * 0.9;
  const double py = cy + lookY * (ry - ir) * 0.9;
  Shape pupil(c.width(), c.height());
  pupil.Ellipse(px, py, ir, std::max(1.0, ir * ry / rx));
  // Clipping to the white keeps an iris that looks far sideways inside the eye's outline.
  pupil.Intersect(white);
  pupil.Fill(c, iris);
  // The highlight is drawn only when the iris is 1.6 or larger, to stay off small irises.
  if (ir >= 1.6) Dot(c, px - ir * 0.35, py - ir * 0.4, Rgb(255, 255, 255));
}

void Stroke(Canvas& c, Vec a, Vec b, double r, Colour colour) {
  Shape s(c.width(), c.height());
  s.Capsule(a, b, r);
  s.Fill(c, colour);
}

void Dot(Canvas& c, double x, double y, Colour colour, double r) {
  // A radius of 0.5 or less sets the single pixel holding the point, found with floor so negative
  // coordinates round down.
  if (r <= 0.5) {
    c.Set(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)), colour);
    return;
  }
  Shape s(c.width(), c.height());
  s.Circle(x, y, r);
  s.Fill(c, colour);
}

void Glow(Canvas& c, double cx, double cy, double radius, Colour colour, double strength) {
  const int x0 = static_cast<int>(cx - radius), x1 = static_cast<int>(cx + radius) + 1;
  const int y0 = static_cast<int>(cy - radius), y1 = static_cast<int>(cy + radius) + 1;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      // Distance is measured from each pixel's centre as a fraction of the radius. The light falls
      // off as (1 - d) squared: at half the radius a pixel gets a quarter of the strength.
      const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / radius;
      if (d < 1) c.AddLight(x, y, colour, strength * (1 - d) * (1 - d));
    }
  }
}

void GlowOnPainted(Canvas& c, double cx, double cy, double radius, Colour colour, double strength) {
  // The canvas is copied first, so any pixel that was fully transparent can be put back and glow
  // lands only on painted pixels.
  const Canvas before = c;
  Glow(c, cx, cy, radius, colour, strength);
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      if (AlphaOf(before.At(x, y)) == 0) c.Set(x, y, before.At(x, y));
    }
  }
}

void DropShadow(Canvas& c, Colour colour) {
  const Canvas original = c;
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      // An empty pixel takes the shadow when the pixel one up and one left is painted, so the
      // shadow sits one pixel down and right.
      if (AlphaOf(original.At(x, y)) == 0 && AlphaOf(original.At(x - 1, y - 1)) != 0) {
        c.Set(x, y, colour);
      }
    }
  }
}

std::vector<Vec> StarPoints(double cx, double cy, double outer, double inner, double turn) {
  std::vector<Vec> points;
  // The ten points alternate between the outer and inner radius, 36 degrees apart, starting at
  // turn - 90 degrees.
  for (int i = 0; i < 10; ++i) points.push_back(Polar({cx, cy}, turn - 90 + i * 36, i % 2 ? inner : outer));
  return points;
}

void Heart(Canvas& c, double cx, double cy, double size, const Ramp& r) {
  Shape h(c.width(), c.height());
  // Two overlapping lobes and a downward triangle go into one shape, which is painted once.
  h.Circle(cx - size * 0.5, cy - size * 0.2, size * 0.56).Circle(cx + size * 0.5, cy - size * 0.2, size * 0.56);
  h.Polygon({{cx - size * 1.05, cy}, {cx + size * 1.05, cy}, {cx, cy + size * 1.05}});
  h.Paint(c, r, kBall);
}

void Coin(Canvas& c, double cx, double cy, double r, double turn) {
  const Ramp& gold = Pal("coin");
  // The width follows |turn| and is at least 1: turn 1 shows the full face and turn 0 a 1-pixel
  // edge.
  const double w = std::max(1.0, r * std::fabs(turn));
  Ball(c, cx, cy, w, r, gold, kBall);
  // The mark is drawn only when the face is wider than 3 pixels.
  if (w > 3) {
    Shape mark(c.width(), c.height());
    mark.Rect(cx - w * 0.15, cy - r * 0.5, std::max(1.0, w * 0.3), r);
    mark.Fill(c, gold[1]);
  }
}

void Gem(Canvas& c, double cx, double cy, double r, const Ramp& ramp) {
  Poly(c, {{cx - r, cy - r * 0.3}, {cx - r * 0.5, cy - r * 0.85}, {cx + r * 0.5, cy - r * 0.85},
           {cx + r, cy - r * 0.3}, {cx, cy + r}},
       ramp, kBevel);
  // A flat inner facet over the bevelled outline, then a bright stroke along the girdle and a
  // highlight dot.
  Poly(c, {{cx - r * 0.5, cy - r * 0.3}, {cx + r * 0.5, cy - r * 0.3}, {cx, cy + r * 0.6}}, ramp,
       {Shade::kFlat, false, false});
  Stroke(c, {cx - r * 0.8, cy - r * 0.3}, {cx + r * 0.8, cy - r * 0.3}, 0.4, ramp[3]);
  Dot(c, cx - r * 0.45, cy - r * 0.55, ramp[4], 1);
}

Canvas Enlarge(const Canvas& c, int factor) {
  Canvas out(c.width() * factor, c.height() * factor);
  for (int y = 0; y < out.height(); ++y) {
    // Nearest-neighbour enlargement: with factor 3, output pixels 0-2 all copy source pixel 0.
    for (int x = 0; x < out.width(); ++x) out.Set(x, y, c.At(x / factor, y / factor));
  }
  return out;
}

std::vector<Vec> EllipsePoints(double cx, double cy, double rx, double ry, double degrees) {
  std::vector<Vec> points;
  // There are 32 points, 11.25 degrees apart, each rotated about the centre by the given degrees.
  const double turn = degrees * M_PI / 180.0;
  for (int i = 0; i < 32; ++i) {
    const double a = i * M_PI / 16.0;
    const double x = std::cos(a) * rx, y = std::sin(a) * ry;
    points.push_back({cx + x * std::cos(turn) - y * std::sin(turn),
                      cy + x * std::sin(turn) + y * std::cos(turn)});
  }
  return points;
}

void Chain(Canvas& c, const std::vector<Vec>& points, double r0, double r1, const Ramp& r,
           Look look) {
  Shape s(c.width(), c.height());
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    // The radius moves linearly from r0 to r1 along the point index, so three points give r0, the
    // midpoint radius and r1. With fewer than two points, no capsule is added.
    const double t0 = static_cast<double>(i) / (points.size() - 1);
    const double t1 = static_cast<double>(i + 1) / (points.size() - 1);
    s.Capsule(points[i], points[i + 1], r0 + (r1 - r0) * t0, r0 + (r1 - r0) * t1);
  }
  s.Paint(c, r, look);
}

std::vector<Vec> FlamePoints(double cx, double baseY, double halfWidth, double height,
                             double phase) {
  const int steps = 12;
  // The width narrows as (1 - t) to the power 0.8, and the sway grows with t squared, so the base
  // stays still while the tip moves.
  const auto width = [&](double t) { return halfWidth * std::pow(1 - t, 0.8); };
  const auto sway = [&](double t) { return std::sin(phase + t * 2.5) * halfWidth * 0.55 * t * t; };
  std::vector<Vec> loop;
  for (int i = 0; i < steps; ++i) {  // right side, upward
    const double t = static_cast<double>(i) / steps;
    loop.push_back({cx + width(t) + sway(t), baseY - height * t});
  }
  loop.push_back({cx + sway(1), baseY - height});
  for (int i = steps - 1; i >= 0; --i) {  // left side, downward
    const double t = static_cast<double>(i) / steps;
    loop.push_back({cx - width(t) + sway(t), baseY - height * t});
  }
  // The loop has 12 points up the right side, the tip, 12 points down the left and 11 points
  // across the rounded bottom below baseY: 36 points in all.
  for (int j = 1; j < steps; ++j) {  // round bottom, left to right
    const double a = M_PI - M_PI * j / steps;
    loop.push_back({cx + std::cos(a) * halfWidth, baseY + std::sin(a) * halfWidth * 0.8});
  }
  return loop;
}

}  // namespace content
