// Pictures in memory and the few drawing operations all of the pack's art is made of: shapes
// collected into masks, then painted with a five-colour ramp, shaded and outlined.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace content {

// 0xAARRGGBB. Alpha 0 is a transparent pixel; the writers turn it into the key colour.
using Colour = uint32_t;
constexpr Colour kClear = 0;

Colour Rgb(int r, int g, int b);
Colour Argb(int a, int r, int g, int b);
inline int RedOf(Colour c) { return static_cast<int>((c >> 16) & 0xFF); }
inline int GreenOf(Colour c) { return static_cast<int>((c >> 8) & 0xFF); }
inline int BlueOf(Colour c) { return static_cast<int>(c & 0xFF); }
inline int AlphaOf(Colour c) { return static_cast<int>(c >> 24); }
// Straight interpolation between two colours; t = 0 gives a, 1 gives b. The result is opaque.
Colour Mix(Colour a, Colour b, double t);
Colour Brighten(Colour c, double factor);  // factor > 1 lightens, < 1 darkens

// A colour ramp from the palette: 0 outline, 1 shadow, 2 base, 3 light, 4 highlight.
struct Ramp {
  Colour c[5] = {};
  Colour operator[](int i) const { return c[i < 0 ? 0 : (i > 4 ? 4 : i)]; }
};

class Canvas {
 public:
  Canvas() = default;
  Canvas(int width, int height, Colour fill = kClear);

  int width() const { return width_; }
  int height() const { return height_; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  Colour At(int x, int y) const { return Inside(x, y) ? pixels_[Index(x, y)] : kClear; }
  // Reads with wrap-around, for pictures that repeat.
  Colour AtWrapped(int x, int y) const;
  void Set(int x, int y, Colour c) {
    if (Inside(x, y)) pixels_[Index(x, y)] = c;
  }
  void SetWrapped(int x, int y, Colour c);
  // Alpha blend of an opaque colour over the pixel; amount 0-1.
  void Blend(int x, int y, Colour c, double amount);
  void BlendWrapped(int x, int y, Colour c, double amount);
  // Additive light, clamped per channel; used by the glowing effects.
  void AddLight(int x, int y, Colour c, double amount);
  void Fill(Colour c);
  void FillRect(int x, int y, int w, int h, Colour c);
  // Copies the non-transparent pixels of src with its top-left at (x, y).
  void Blit(const Canvas& src, int x, int y, bool mirrored = false);
  // Copies every pixel of src, transparent ones included.
  void Paste(const Canvas& src, int x, int y);
  // Every non-transparent pixel becomes `tint` mixed by `amount`.
  void Tint(Colour tint, double amount);
  std::vector<Colour>& pixels() { return pixels_; }
  const std::vector<Colour>& pixels() const { return pixels_; }

 private:
  size_t Index(int x, int y) const { return static_cast<size_t>(y) * width_ + x; }
  int width_ = 0;
  int height_ = 0;
  std::vector<Colour> pixels_;
};

struct Vec {
  double x = 0;
  double y = 0;
};
inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
inline Vec operator*(Vec a, double k) { return {a.x * k, a.y * k}; }
// The point at `length` from `from` in the direction `degrees` (0 = right, 90 = down).
Vec Polar(Vec from, double degrees, double length);

// How a painted shape is lit. The light comes from the upper left.
enum class Shade {
  kFlat,       // base colour only
  kRim,        // base, a lit edge up-left and a shadowed edge down-right
  kSphere,     // a ball: lit top-left, shadowed bottom-right, one highlight spot
  kCylinderX,  // round across x (upright limbs, pillars)
  kCylinderY,  // round across y (lying shapes)
  kGradientY,  // light at the top, shadow at the bottom
};

struct Look {
  Shade shade = Shade::kRim;
  bool outline = true;    // a one-pixel line in the ramp's darkest colour around the shape
  bool highlight = true;  // spheres: the small bright spot
};

// A set of covered pixels built from shapes; painted in one go so that the shading and the
// outline follow the union of its parts.
class Shape {
 public:
  Shape(int width, int height);

  // Later operations remove pixels instead of adding them, until Add().
  Shape& Cut();
  Shape& Add();
  Shape& Ellipse(double cx, double cy, double rx, double ry);
  Shape& Circle(double cx, double cy, double r) { return Ellipse(cx, cy, r, r); }
  Shape& Rect(double x, double y, double w, double h);
  Shape& Polygon(const std::vector<Vec>& points);
  Shape& Polygon(std::initializer_list<Vec> points) { return Polygon(std::vector<Vec>(points)); }
  // A limb: the round-ended segment from a (radius ra) to b (radius rb).
  Shape& Capsule(Vec a, Vec b, double ra, double rb);
  Shape& Capsule(Vec a, Vec b, double r) { return Capsule(a, b, r, r); }
  // A ring between two radii.
  Shape& Ring(double cx, double cy, double outer, double inner);
  Shape& Pixel(int x, int y);
  // Keeps only the pixels also covered by `other`.
  Shape& Intersect(const Shape& other);
  Shape& Subtract(const Shape& other);
  Shape& Merge(const Shape& other);
  Shape& Mirror();  // left-right

  bool Has(int x, int y) const {
    return x >= 0 && y >= 0 && x < width_ && y < height_ && cover_[y * width_ + x] != 0;
  }
  bool Empty() const;
  int width() const { return width_; }
  int height() const { return height_; }

  void Paint(Canvas& canvas, const Ramp& ramp, Look look = {}) const;
  void PaintAt(Canvas& canvas, int dx, int dy, const Ramp& ramp, Look look = {}) const;
  // Every covered pixel in one colour, no shading or outline.
  void Fill(Canvas& canvas, Colour colour) const;
  // The pixels just outside the shape (4-neighbours), in one colour.
  void Outline(Canvas& canvas, Colour colour) const;

 private:
  void Mark(int x, int y);
  // The box that holds every covered pixel (it may be larger after cuts): loops stay inside it.
  bool Bounds(int* left, int* top, int* right, int* bottom) const;
  int ShadeLevel(int x, int y, Shade shade, bool highlight, double cx, double cy, double rx,
                 double ry) const;
  int width_;
  int height_;
  bool cutting_ = false;
  int left_, top_, right_ = -1, bottom_ = -1;
  std::vector<uint8_t> cover_;
};

// Deterministic randomness for the art: the same seed always draws the same picture.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
  uint64_t Next();
  double Unit();                       // [0, 1)
  double Range(double lo, double hi);  // [lo, hi)
  int Below(int n);                    // 0 ... n - 1; 0 when n < 1
 private:
  uint64_t state_;
};

// Smooth value noise in [0, 1] that repeats every periodX by periodY units.
double PeriodicNoise(double x, double y, int periodX, int periodY, uint32_t seed);
// Sum of four octaves of the above (periods halve with each octave).
double Fractal(double x, double y, int periodX, int periodY, uint32_t seed);
// A 4 x 4 ordered-dither threshold in [0, 1) for pixel (x, y).
double Bayer(int x, int y);

}  // namespace content
