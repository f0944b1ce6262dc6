// Pictures in memory, masks of shapes, their shading, and the art's deterministic randomness.
#include "tools/make_content/canvas.h"

#include <algorithm>
#include <cmath>

namespace content {
namespace {

// Rounds to the nearest integer after clamping, so 255.4 gives 255 and -3 gives 0.
int Clamp255(double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 255.0))); }

// C++ % keeps the sign of the left operand, so -1 % 640 is -1. Adding the period maps it to 639.
int Wrap(int v, int period) {
  const int r = v % period;
  return r < 0 ? r + period : r;
}

uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
  // Unsigned arithmetic wraps, so the same x, y and seed always give the same hash, with no
  // overflow concerns.
  uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ seed * 0xCB1AB31Fu;
  h ^= h >> 13;
  h *= 0x5BD1E995u;
  h ^= h >> 15;
  return h;
}

// The low 16 bits are scaled to a value from 0 to 1.
double Lattice(int x, int y, uint32_t seed) { return (Hash(x, y, seed) & 0xFFFF) / 65535.0; }

// 3t² - 2t³ is 0 at 0 and 1 at 1 with zero slope at both ends, so the interpolated noise has no
// creases at cell borders.
double Smooth(double t) { return t * t * (3 - 2 * t); }

}  // namespace

Colour Rgb(int r, int g, int b) { return Argb(255, r, g, b); }

Colour Argb(int a, int r, int g, int b) {
  // Each channel is clamped on its own, so an out-of-range value saturates instead of spilling
  // into its neighbour.
  const auto c = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
  return (c(a) << 24) | (c(r) << 16) | (c(g) << 8) | c(b);
}

Colour Mix(Colour a, Colour b, double t) {
  const auto lerp = [t](int x, int y) { return Clamp255(x + (y - x) * t); };
  // The result is always opaque, whatever the alpha of a and b. Each channel is rounded and
  // clamped by Clamp255.
  return Rgb(lerp(RedOf(a), RedOf(b)), lerp(GreenOf(a), GreenOf(b)), lerp(BlueOf(a), BlueOf(b)));
}

Colour Brighten(Colour c, double factor) {
  // A factor up to 1 scales toward black. Above 1 it moves toward white by factor - 1, capped at
  // 1. So 1.3 is 30 percent toward white and 2.5 is white.
  if (factor <= 1.0) {
    return Rgb(Clamp255(RedOf(c) * factor), Clamp255(GreenOf(c) * factor),
               Clamp255(BlueOf(c) * factor));
  }
  return Mix(c, Rgb(255, 255, 255), std::min(1.0, factor - 1.0));
}

Vec Polar(Vec from, double degrees, double length) {
  // 0 degrees points along +x and 90 along +y.
  const double r = degrees * M_PI / 180.0;
  return {from.x + std::cos(r) * length, from.y + std::sin(r) * length};
}

// ---- Canvas ----------------------------------------------------------------------------------

Canvas::Canvas(int width, int height, Colour fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * height_, fill) {}

Colour Canvas::AtWrapped(int x, int y) const {
  // An empty canvas returns kClear here, which keeps Wrap from taking a modulo by zero.
  if (width_ == 0 || height_ == 0) return kClear;
  return pixels_[Index(Wrap(x, width_), Wrap(y, height_))];
}

void Canvas::SetWrapped(int x, int y, Colour c) {
  if (width_ == 0 || height_ == 0) return;
  pixels_[Index(Wrap(x, width_), Wrap(y, height_))] = c;
}

void Canvas::Blend(int x, int y, Colour c, double amount) {
  if (!Inside(x, y)) return;
  Colour& p = pixels_[Index(x, y)];
  // A fully transparent pixel takes the colour outright, because mixing would use its meaningless
  // RGB. The amount is clamped to 0 to 1.
  p = AlphaOf(p) == 0 ? c : Mix(p, c, std::clamp(amount, 0.0, 1.0));
}

void Canvas::BlendWrapped(int x, int y, Colour c, double amount) {
  if (width_ == 0 || height_ == 0) return;
  // The coordinates are wrapped first, so Blend's bounds check always passes on a non-empty
  // canvas.
  Blend(Wrap(x, width_), Wrap(y, height_), c, amount);
}

void Canvas::AddLight(int x, int y, Colour c, double amount) {
  if (!Inside(x, y)) return;
  Colour& p = pixels_[Index(x, y)];
  // A transparent pixel counts as black, so light added onto it starts from nothing. The result is
  // opaque.
  const Colour base = AlphaOf(p) == 0 ? Rgb(0, 0, 0) : p;
  p = Rgb(Clamp255(RedOf(base) + RedOf(c) * amount), Clamp255(GreenOf(base) + GreenOf(c) * amount),
          Clamp255(BlueOf(base) + BlueOf(c) * amount));
}

void Canvas::Fill(Colour c) { std::fill(pixels_.begin(), pixels_.end(), c); }

void Canvas::FillRect(int x, int y, int w, int h, Colour c) {
  // The rectangle is clipped to the canvas. A zero or negative w or h leaves the loops empty.
  const int x0 = std::max(x, 0);
  const int y0 = std::max(y, 0);
  const int x1 = std::min(x + w, width_);
  const int y1 = std::min(y + h, height_);
  for (int yy = y0; yy < y1; ++yy) {
    for (int xx = x0; xx < x1; ++xx) pixels_[Index(xx, yy)] = c;
  }
}

void Canvas::Blit(const Canvas& src, int x, int y, bool mirrored) {
  for (int sy = 0; sy < src.height(); ++sy) {
    for (int sx = 0; sx < src.width(); ++sx) {
      // When mirrored, the source columns are read right to left. Transparent source pixels are
      // skipped and leave the target as it was.
      const Colour c = src.At(mirrored ? src.width() - 1 - sx : sx, sy);
      if (AlphaOf(c) != 0) Set(x + sx, y + sy, c);
    }
  }
}

void Canvas::Paste(const Canvas& src, int x, int y) {
  for (int sy = 0; sy < src.height(); ++sy) {
    // Unlike Blit, this copies transparent pixels too, replacing what was under them.
    for (int sx = 0; sx < src.width(); ++sx) Set(x + sx, y + sy, src.At(sx, sy));
  }
}

void Canvas::Tint(Colour tint, double amount) {
  for (Colour& p : pixels_) {
    // Only painted pixels are tinted, so transparent areas stay clear.
    if (AlphaOf(p) != 0) p = Mix(p, tint, amount);
  }
}

// ---- Shape -----------------------------------------------------------------------------------

Shape::Shape(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      left_(width_),
      top_(height_),
      cover_(static_cast<size_t>(width_) * height_, 0) {}

bool Shape::Bounds(int* left, int* top, int* right, int* bottom) const {
  *left = left_;
  *top = top_;
  *right = right_;
  *bottom = bottom_;
  // The box only ever grows: Mark widens it on adds and leaves it alone on cuts. It can therefore
  // enclose pixels that have since been cut.
  return right_ >= left_;
}

Shape& Shape::Cut() {
  // Switches later drawing calls to clearing, as in Ellipse(...).Cut().Ellipse(...). Add switches
  // back.
  cutting_ = true;
  return *this;
}

Shape& Shape::Add() {
  cutting_ = false;
  return *this;
}

void Shape::Mark(int x, int y) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  cover_[static_cast<size_t>(y) * width_ + x] = cutting_ ? 0 : 1;
  if (!cutting_) {
    left_ = std::min(left_, x);
    right_ = std::max(right_, x);
    top_ = std::min(top_, y);
    bottom_ = std::max(bottom_, y);
  }
}

Shape& Shape::Pixel(int x, int y) {
  Mark(x, y);
  return *this;
}

Shape& Shape::Ellipse(double cx, double cy, double rx, double ry) {
  // A zero or negative radius draws nothing.
  if (rx <= 0 || ry <= 0) return *this;
  const int y0 = std::max(0, static_cast<int>(std::floor(cy - ry)));
  const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(cy + ry)));
  const int x0 = std::max(0, static_cast<int>(std::floor(cx - rx)));
  const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(cx + rx)));
  for (int y = y0; y <= y1; ++y) {
    // Pixel centres (+ 0.5) are tested against the ellipse.
    const double dy = (y + 0.5 - cy) / ry;
    for (int x = x0; x <= x1; ++x) {
      const double dx = (x + 0.5 - cx) / rx;
      if (dx * dx + dy * dy <= 1.0) Mark(x, y);
    }
  }
  return *this;
}

Shape& Shape::Rect(double x, double y, double w, double h) {
  // Edges are rounded to the nearest integer. Rect(2.4, 0, 3, 1) covers columns 2 to 4, since 2.4
  // rounds to 2 and 5.4 to 5.
  const int x0 = std::max(0, static_cast<int>(std::lround(x)));
  const int y0 = std::max(0, static_cast<int>(std::lround(y)));
  const int x1 = std::min(width_, static_cast<int>(std::lround(x + w)));
  const int y1 = std::min(height_, static_cast<int>(std::lround(y + h)));
  for (int yy = y0; yy < y1; ++yy) {
    for (int xx = x0; xx < x1; ++xx) Mark(xx, yy);
  }
  return *this;
}

Shape& Shape::Polygon(const std::vector<Vec>& points) {
  // Fewer than three points enclose no area.
  if (points.size() < 3) return *this;
  double top = points[0].y;
  double bottom = points[0].y;
  for (const Vec& p : points) {
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  const int y0 = std::max(0, static_cast<int>(std::floor(top)));
  const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(bottom)));
  std::vector<double> crossings;
  for (int y = y0; y <= y1; ++y) {
    const double yc = y + 0.5;
    crossings.clear();
    for (size_t i = 0; i < points.size(); ++i) {
      const Vec a = points[i];
      const Vec b = points[(i + 1) % points.size()];
      // The half-open test counts a vertex lying exactly on the scan line for only one of its two
      // edges, which keeps crossings paired. Horizontal edges never count.
      if ((a.y <= yc && b.y > yc) || (b.y <= yc && a.y > yc)) {
        crossings.push_back(a.x + (yc - a.y) / (b.y - a.y) * (b.x - a.x));
      }
    }
    std::sort(crossings.begin(), crossings.end());
    for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
      // A pixel is covered when its centre lies between a pair of crossings. For crossings 2.3 and
      // 5.7, pixels 2 to 5 are covered, with centres 2.5 to 5.5.
      const int xa = static_cast<int>(std::ceil(crossings[i] - 0.5));
      const int xb = static_cast<int>(std::floor(crossings[i + 1] - 0.5));
      for (int x = std::max(xa, 0); x <= std::min(xb, width_ - 1); ++x) Mark(x, y);
    }
  }
  return *this;
}

Shape& Shape::Capsule(Vec a, Vec b, double ra, double rb) {
  // The larger radius bounds the scan box.
  const double r = std::max(ra, rb);
  const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - r)));
  const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + r)));
  const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - r)));
  const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + r)));
  const Vec d = b - a;
  const double len2 = d.x * d.x + d.y * d.y;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const Vec p{x + 0.5, y + 0.5};
      // t projects the pixel centre onto the segment and is clamped to the ends. A zero-length
      // segment becomes a circle around a.
      double t = len2 > 0 ? ((p.x - a.x) * d.x + (p.y - a.y) * d.y) / len2 : 0.0;
      t = std::clamp(t, 0.0, 1.0);
      const Vec q = a + d * t;
      // The radius tapers linearly from ra to rb along the segment.
      const double rr = ra + (rb - ra) * t;
      const double dx = p.x - q.x;
      const double dy = p.y - q.y;
      if (dx * dx + dy * dy <= rr * rr) Mark(x, y);
    }
  }
  return *this;
}

Shape& Shape::Ring(double cx, double cy, double outer, double inner) {
  // In cut mode the whole outer disc is cleared, hole included.
  if (cutting_) return Ellipse(cx, cy, outer, outer);
  // The ring is built on a separate mask so that cutting its hole does not clear pixels this shape
  // already holds. It is then merged in.
  Shape ring(width_, height_);
  ring.Ellipse(cx, cy, outer, outer).Cut().Ellipse(cx, cy, inner, inner);
  return Merge(ring);
}

Shape& Shape::Intersect(const Shape& other) {
  // Pixels outside the box were never set, so only the box needs checking.
  for (int y = top_; y <= bottom_; ++y) {
    for (int x = left_; x <= right_; ++x) {
      if (!other.Has(x, y)) cover_[static_cast<size_t>(y) * width_ + x] = 0;
    }
  }
  return *this;
}

Shape& Shape::Subtract(const Shape& other) {
  for (int y = top_; y <= bottom_; ++y) {
    for (int x = left_; x <= right_; ++x) {
      if (other.Has(x, y)) cover_[static_cast<size_t>(y) * width_ + x] = 0;
    }
  }
  return *this;
}

Shape& Shape::Merge(const Shape& other) {
  int l, t, r, b;
  if (!other.Bounds(&l, &t, &r, &b)) return *this;
  // Merge always adds, even in cut mode. The mode is restored afterwards.
  const bool wasCutting = cutting_;
  cutting_ = false;
  for (int y = t; y <= b; ++y) {
    for (int x = l; x <= r; ++x) {
      if (other.Has(x, y)) Mark(x, y);
    }
  }
  cutting_ = wasCutting;
  return *this;
}

Shape& Shape::Mirror() {
  for (int y = 0; y < height_; ++y) {
    uint8_t* row = cover_.data() + static_cast<size_t>(y) * width_;
    // Each row is reversed and the box is flipped to match. For width 10, a box spanning columns 2
    // to 4 becomes 5 to 7.
    std::reverse(row, row + width_);
  }
  if (right_ >= left_) {
    const int l = width_ - 1 - right_, r = width_ - 1 - left_;
    left_ = l;
    right_ = r;
  }
  return *this;
}

bool Shape::Empty() const {
  // The box may hold cut pixels, so this scans the pixels instead of trusting Bounds.
  for (int y = top_; y <= bottom_; ++y) {
    for (int x = left_; x <= right_; ++x) {
      if (Has(x, y)) return false;
    }
  }
  return true;
}

int Shape::ShadeLevel(int x, int y, Shade shade, bool highlight, double cx, double cy, double rx,
                      double ry) const {
  // Maps light to ramp entries 1 to 4. Entry 4 is used only when highlight is on.
  const auto level = [highlight](double light) {
    if (light > 0.80 && highlight) return 4;
    if (light > 0.36) return 3;
    if (light > -0.18) return 2;
    return 1;
  };
  // Light comes from the top-left: a missing up-left neighbour marks a lit edge, and a missing
  // down-right neighbour marks a shadowed edge.
  const bool edgeLit = !Has(x - 1, y - 1);
  const bool edgeDark = !Has(x + 1, y + 1);
  switch (shade) {
    case Shade::kFlat:
      return 2;
    case Shade::kRim:
      if (edgeLit && !edgeDark) return 3;
      // kRim also darkens the pixel just inside the shadowed edge, so that edge is two pixels
      // deep.
      if (edgeDark || !Has(x + 2, y + 2)) return 1;
      return 2;
    case Shade::kSphere: {
      const double nx = (x + 0.5 - cx) / rx;
      const double ny = (y + 0.5 - cy) / ry;
      const double nz = std::sqrt(std::max(0.0, 1.0 - nx * nx - ny * ny));
      // At the centre, nz = 1 gives 0.62, which is level 3. At nx = ny = -0.5, nz ≈ 0.71 gives
      // about 1.0, which is level 4 with highlight on.
      const int l = level(-0.50 * nx - 0.62 * ny + 0.62 * nz);
      return edgeDark ? std::min(l, 1) : l;
    }
    case Shade::kCylinderX: {
      const double nx = std::clamp((x + 0.5 - cx) / rx, -1.0, 1.0);
      return level(-0.78 * nx + 0.55 * std::sqrt(1.0 - nx * nx) - (edgeDark ? 0.5 : 0.0));
    }
    case Shade::kCylinderY: {
      const double ny = std::clamp((y + 0.5 - cy) / ry, -1.0, 1.0);
      return level(-0.78 * ny + 0.55 * std::sqrt(1.0 - ny * ny) - (edgeDark ? 0.5 : 0.0));
    }
    case Shade::kGradientY: {
      // t runs from 0 at the shape's top to 1 at its bottom. The top 28 percent is level 3, up to
      // 68 percent is level 2, and the rest is level 1.
      const double t = (y + 0.5 - (cy - ry)) / (2 * ry);
      if (t < 0.28) return 3;
      return t < 0.68 ? 2 : 1;
    }
  }
  return 2;
}

void Shape::Paint(Canvas& canvas, const Ramp& ramp, Look look) const {
  PaintAt(canvas, 0, 0, ramp, look);
}

void Shape::PaintAt(Canvas& canvas, int dx, int dy, const Ramp& ramp, Look look) const {
  // The tight box is recomputed over pixels that are actually set, because the stored box may
  // include cut ones. The shading centre and radii come from it.
  int left = width_, right = -1, top = height_, bottom = -1;
  for (int y = top_; y <= bottom_; ++y) {
    for (int x = left_; x <= right_; ++x) {
      if (!Has(x, y)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return;
  // For pixels 3 to 8, cx is 6 and rx is 3.
  const double cx = (left + right + 1) / 2.0;
  const double cy = (top + bottom + 1) / 2.0;
  // The radii are at least 1, so the shading never divides by zero.
  const double rx = std::max(1.0, (right - left + 1) / 2.0);
  const double ry = std::max(1.0, (bottom - top + 1) / 2.0);
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      if (Has(x, y)) {
        canvas.Set(x + dx, y + dy,
                   ramp[ShadeLevel(x, y, look.shade, look.highlight, cx, cy, rx, ry)]);
      }
    }
  }
  // The outline lies on empty pixels that touch the shape horizontally or vertically, so it sits
  // just outside the shape in ramp[0].
  if (look.outline) {
    for (int y = top - 1; y <= bottom + 1; ++y) {
      for (int x = left - 1; x <= right + 1; ++x) {
        if (Has(x, y)) continue;
        if (Has(x - 1, y) || Has(x + 1, y) || Has(x, y - 1) || Has(x, y + 1)) {
          canvas.Set(x + dx, y + dy, ramp[0]);
        }
      }
    }
  }
}

void Shape::Fill(Canvas& canvas, Colour colour) const {
  // Unlike PaintAt, this uses one flat colour with no offset, and it scans the stored box.
  for (int y = top_; y <= bottom_; ++y) {
    for (int x = left_; x <= right_; ++x) {
      if (Has(x, y)) canvas.Set(x, y, colour);
    }
  }
}

void Shape::Outline(Canvas& canvas, Colour colour) const {
  // Same 4-neighbour rule as PaintAt's outline, in a single colour and with no offset.
  for (int y = top_ - 1; y <= bottom_ + 1; ++y) {
    for (int x = left_ - 1; x <= right_ + 1; ++x) {
      if (Has(x, y)) continue;
      if (Has(x - 1, y) || Has(x + 1, y) || Has(x, y - 1) || Has(x, y + 1)) {
        canvas.Set(x, y, colour);
      }
    }
  }
}

// ---- randomness and noise --------------------------------------------------------------------

uint64_t Random::Next() {
  // The state advances by a fixed constant on each call and is then mixed, so a given seed always
  // yields the same sequence.
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Keeps the top 53 bits, so the result lies in [0, 1).
double Random::Unit() { return (Next() >> 11) * (1.0 / 9007199254740992.0); }

// The result lies in [lo, hi), because Unit never reaches 1.
double Random::Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }

// n below 1 gives 0 without drawing a number, so the sequence does not advance.
int Random::Below(int n) { return n < 1 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(n)); }

double PeriodicNoise(double x, double y, int periodX, int periodY, uint32_t seed) {
  // Periods below 1 are treated as 1.
  const int px = std::max(periodX, 1);
  const int py = std::max(periodY, 1);
  const int ix = static_cast<int>(std::floor(x));
  const int iy = static_cast<int>(std::floor(y));
  const double fx = Smooth(x - ix);
  const double fy = Smooth(y - iy);
  // Lattice coordinates wrap, so the values at x and x + period match and the noise tiles. With
  // period 8, cell 7 interpolates between columns 7 and 0.
  const int x0 = Wrap(ix, px), x1 = Wrap(ix + 1, px);
  const int y0 = Wrap(iy, py), y1 = Wrap(iy + 1, py);
  const double a = Lattice(x0, y0, seed), b = Lattice(x1, y0, seed);
  const double c = Lattice(x0, y1, seed), d = Lattice(x1, y1, seed);
  // Bilinear interpolation with smoothed fractions. The result stays between the four corner
  // values, so it is within 0 to 1.
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

double Fractal(double x, double y, int periodX, int periodY, uint32_t seed) {
  double sum = 0;
  double weight = 0.5;
  double total = 0;
  int px = periodX;
  int py = periodY;
  double fx = x;
  double fy = y;
  // Each octave doubles both the frequency and the period, so every layer still tiles at the
  // original size. It also halves the weight and shifts the seed. Dividing by the total weight,
  // 0.9375, brings the sum back to 0 to 1.
  for (int octave = 0; octave < 4; ++octave) {
    sum += PeriodicNoise(fx, fy, px, py, seed + octave * 7919u) * weight;
    total += weight;
    weight *= 0.5;
    fx *= 2;
    fy *= 2;
    px *= 2;
    py *= 2;
  }
  return sum / total;
}

double Bayer(int x, int y) {
  static constexpr int kMatrix[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  // The matrix repeats every 4 pixels. Each of the values 0/16 to 15/16 appears once per 4 x 4
  // block.
  return kMatrix[y & 3][x & 3] / 16.0;
}

}  // namespace content
