// Drawing pictures into the back buffer: plain, mirrored, a region, stretched and rotated.
// Every call clips its rectangle to the screen and to the picture first; the pixel loops then
// only sample (into a row on the stack) and hand runs to CompositeSpan.
#include <algorithm>
#include <cmath>

#include "platform/internal.h"
#include "platform/kit.h"
#include "platform/paths.h"
#include "platform/runner.h"

namespace platform {

// Defined in compositor.cpp.
void CompositeSpan(uint32_t* dst, const uint32_t* src, int count, int srcStep, bool keyed);

namespace {

constexpr int kFixedShift = 16;  // 16.16 fixed point for the rotated sampling
constexpr double kFixedOne = 65536.0;
// Scales outside this range draw nothing: below it the picture is far smaller than a pixel, above
// it one source pixel is larger than the screen.
constexpr double kMinRotatedScale = 1.0 / 65536.0;
constexpr double kMaxRotatedScale = 65536.0;

// Draws the width x height part of `image` at (srcX, srcY) with its top-left at (x, y). Source
// pixels outside the picture are simply absent; the rest keep the places they would have had.
// Mirrored flips the requested width x height box left-right.
void DrawRegionOf(const Image& image, int x, int y, int srcX, int srcY, int width, int height,
                  bool keyed, bool mirrored) {
  if (width <= 0 || height <= 0) return;
  // dx, dy: offsets inside the requested box that are on screen and inside the picture.
  int64_t dxLo = std::max<int64_t>(0, -int64_t{x});
  int64_t dxHi = std::min<int64_t>(width, int64_t{kScreenWidth} - x);
  if (mirrored) {  // the source column of dx is srcX + width - 1 - dx
    dxLo = std::max<int64_t>(dxLo, int64_t{srcX} + width - image.width);
    dxHi = std::min<int64_t>(dxHi, int64_t{srcX} + width);
  } else {  // the source column of dx is srcX + dx
    dxLo = std::max<int64_t>(dxLo, -int64_t{srcX});
    dxHi = std::min<int64_t>(dxHi, int64_t{image.width} - srcX);
  }
  const int64_t dyLo = std::max<int64_t>({0, -int64_t{y}, -int64_t{srcY}});
  const int64_t dyHi =
      std::min<int64_t>({height, int64_t{kScreenHeight} - y, int64_t{image.height} - srcY});
  if (dxLo >= dxHi || dyLo >= dyHi) return;

  const int count = static_cast<int>(dxHi - dxLo);
  const int64_t firstColumn = mirrored ? int64_t{srcX} + width - 1 - dxLo : int64_t{srcX} + dxLo;
  uint32_t* back = MutableBackBuffer();
  for (int64_t dy = dyLo; dy < dyHi; ++dy) {
    const uint32_t* src = image.pixels.data() + (srcY + dy) * image.width + firstColumn;
    uint32_t* dst = back + (y + dy) * kScreenWidth + (x + dxLo);
    CompositeSpan(dst, src, count, mirrored ? -1 : 1, keyed);
  }
}

// Nearest-neighbour source index of destination cell i out of `cells` covering `size` source
// pixels, sampled at the cell's centre: floor((i + 1/2) * size / cells), exact in integers so that
// no error accumulates across the row.
int ScaledIndex(int64_t i, int64_t cells, int64_t size) {
  return static_cast<int>((2 * i + 1) * size / (2 * cells));
}

struct Span1D {
  int64_t start = 0;  // first destination pixel of the whole (unclipped) extent
  int64_t cells = 0;  // extent in pixels
  bool flipped = false;
  int64_t visibleLo = 0;  // visible cells: [visibleLo, visibleHi)
  int64_t visibleHi = 0;
};

Span1D StretchAxis(int a, int b, int screenSize) {
  Span1D axis;
  axis.flipped = b < a;
  axis.start = std::min(a, b);
  axis.cells = std::max<int64_t>(a, b) - axis.start;
  axis.visibleLo = std::max<int64_t>(0, -axis.start);
  axis.visibleHi = std::min<int64_t>(axis.cells, screenSize - axis.start);
  return axis;
}

// Source index of cell i along an axis, flipped when the rectangle was given backwards.
int StretchSource(const Span1D& axis, int64_t i, int size) {
  return ScaledIndex(axis.flipped ? axis.cells - 1 - i : i, axis.cells, size);
}

void DrawStretchedOf(const Image& image, int x1, int y1, int x2, int y2, bool keyed) {
  const Span1D across = StretchAxis(x1, x2, kScreenWidth);
  const Span1D down = StretchAxis(y1, y2, kScreenHeight);
  if (across.visibleLo >= across.visibleHi || down.visibleLo >= down.visibleHi) return;
  if (image.width <= 0 || image.height <= 0) return;

  const int count = static_cast<int>(across.visibleHi - across.visibleLo);
  int columns[kScreenWidth];
  for (int i = 0; i < count; ++i) {
    columns[i] = StretchSource(across, across.visibleLo + i, image.width);
  }
  uint32_t row[kScreenWidth];
  uint32_t* back = MutableBackBuffer();
  for (int64_t j = down.visibleLo; j < down.visibleHi; ++j) {
    const uint32_t* src =
        image.pixels.data() + int64_t{StretchSource(down, j, image.height)} * image.width;
    for (int i = 0; i < count; ++i) row[i] = src[columns[i]];
    uint32_t* dst = back + (down.start + j) * kScreenWidth + (across.start + across.visibleLo);
    CompositeSpan(dst, row, count, 1, keyed);
  }
}

// The screen rectangle [left, right) x [top, bottom) that a rotated picture may touch.
struct ScreenBox {
  int left = 0, top = 0, right = 0, bottom = 0;
};

int ClampToScreen(double value, int limit) {
  return static_cast<int>(std::clamp(value, 0.0, static_cast<double>(limit)));
}

ScreenBox RotatedBounds(int centreX, int centreY, double halfW, double halfH, double c, double s) {
  const double extentX = std::fabs(c) * halfW + std::fabs(s) * halfH + 2.0;
  const double extentY = std::fabs(s) * halfW + std::fabs(c) * halfH + 2.0;
  ScreenBox box;
  box.left = ClampToScreen(std::floor(centreX - extentX), kScreenWidth);
  box.right = ClampToScreen(std::ceil(centreX + extentX), kScreenWidth);
  box.top = ClampToScreen(std::floor(centreY - extentY), kScreenHeight);
  box.bottom = ClampToScreen(std::ceil(centreY + extentY), kScreenHeight);
  return box;
}

// Inverse mapping of a rotated, scaled picture. A screen pixel (X, Y) is sampled at its centre
// (X + 1/2, Y + 1/2); the picture's centre (width/2, height/2) sits at (centreX, centreY), and a
// positive angle turns the picture clockwise on screen (y grows downwards). The source position
// is, in 16.16 fixed point,
//   u = width/2  + ( cos * dx + sin * dy) / scale
//   v = height/2 + (-sin * dx + cos * dy) / scale,   dx = X + 1/2 - centreX, dy = Y + 1/2 - centreY
// with cos/scale and sin/scale rounded once per call to 16.16, then exact integer stepping per
// pixel, so that the same call gives the same pixels on every machine. The source pixel is
// (floor u, floor v); mirrored takes column width - 1 - floor u.
struct RotatedMapping {
  int64_t a = 0;                 // cos / scale, 16.16
  int64_t b = 0;                 // sin / scale, 16.16
  int64_t sizeU = 0, sizeV = 0;  // picture size, 16.16
  int64_t centreX = 0, centreY = 0;

  // Twice the source position at the centre of screen pixel (X, Y), halved with floor; the
  // halves of (2X + 1 - 2 centreX) stay exact this way.
  int64_t U(int64_t X, int64_t Y) const {
    return (sizeU + a * (2 * X + 1 - 2 * centreX) + b * (2 * Y + 1 - 2 * centreY)) >> 1;
  }
  int64_t V(int64_t X, int64_t Y) const {
    return (sizeV - b * (2 * X + 1 - 2 * centreX) + a * (2 * Y + 1 - 2 * centreY)) >> 1;
  }
};

void DrawRotatedRow(const Image& image, const RotatedMapping& map, int y, int left, int right,
                    bool keyed, bool mirrored) {
  int64_t u = map.U(left, y);
  int64_t v = map.V(left, y);
  uint32_t row[kScreenWidth];
  int runStart = -1;
  int count = 0;
  // u and v are linear in X, so the pixels inside the picture form one run.
  for (int x = left; x < right; ++x, u += map.a, v -= map.b) {
    const bool inside = static_cast<uint64_t>(u) < static_cast<uint64_t>(map.sizeU) &&
                        static_cast<uint64_t>(v) < static_cast<uint64_t>(map.sizeV);
    if (!inside) {
      if (count > 0) break;
      continue;
    }
    if (count == 0) runStart = x;
    const int column = static_cast<int>(u >> kFixedShift);
    const int line = static_cast<int>(v >> kFixedShift);
    row[count++] = image.pixels[static_cast<size_t>(line) * image.width +
                                (mirrored ? image.width - 1 - column : column)];
  }
  if (count > 0) {
    CompositeSpan(MutableBackBuffer() + y * kScreenWidth + runStart, row, count, 1, keyed);
  }
}

void DrawRotatedOf(const Image& image, int centreX, int centreY, double scale, double angle,
                   bool keyed, bool mirrored) {
  if (!(scale >= kMinRotatedScale && scale <= kMaxRotatedScale) || !std::isfinite(angle)) return;
  if (image.width <= 0 || image.height <= 0) return;
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  const ScreenBox box =
      RotatedBounds(centreX, centreY, image.width * scale / 2, image.height * scale / 2, c, s);
  if (box.left >= box.right || box.top >= box.bottom) return;

  RotatedMapping map;
  map.a = std::llround(c / scale * kFixedOne);
  map.b = std::llround(s / scale * kFixedOne);
  map.sizeU = int64_t{image.width} << kFixedShift;
  map.sizeV = int64_t{image.height} << kFixedShift;
  map.centreX = centreX;
  map.centreY = centreY;
  for (int y = box.top; y < box.bottom; ++y) {
    DrawRotatedRow(image, map, y, box.left, box.right, keyed, mirrored);
  }
}

}  // namespace
}  // namespace platform

using platform::FindImage;
using platform::Image;

void DrawImage(int x, int y, int image, int transparent) {
  if (const Image* picture = FindImage(image)) {
    platform::DrawRegionOf(*picture, x, y, 0, 0, picture->width, picture->height, transparent != 0,
                           false);
  }
}

void DrawImageMirrored(int x, int y, int image, int transparent) {
  if (const Image* picture = FindImage(image)) {
    platform::DrawRegionOf(*picture, x, y, 0, 0, picture->width, picture->height, transparent != 0,
                           true);
  }
}

void DrawImageRegion(int x, int y, int srcX, int srcY, int width, int height, int image,
                     int transparent, int mirrored) {
  if (const Image* picture = FindImage(image)) {
    platform::DrawRegionOf(*picture, x, y, srcX, srcY, width, height, transparent != 0,
                           mirrored != 0);
  }
}

void DrawImageStretched(int x1, int y1, int x2, int y2, int image, int transparent) {
  if (const Image* picture = FindImage(image)) {
    platform::DrawStretchedOf(*picture, x1, y1, x2, y2, transparent != 0);
  }
}

void DrawImageRotated(int centreX, int centreY, double scale, double angle, int image,
                      int transparent, int mirrored) {
  if (const Image* picture = FindImage(image)) {
    platform::DrawRotatedOf(*picture, centreX, centreY, scale, angle, transparent != 0,
                            mirrored != 0);
  }
}

void DrawImageFile(int x, int y, const char* path, int transparent) {
  if (!path) return;
  Image picture;
  if (!platform::DecodePictureFile(platform::ResolveGamePath(path), &picture)) return;
  platform::DrawRegionOf(picture, x, y, 0, 0, picture.width, picture.height, transparent != 0,
                         false);
}
