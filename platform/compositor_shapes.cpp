// Rectangles, circles, triangles and lines in one colour, under the blend mode in force. Every
// shape is reduced to clipped horizontal spans or single pixels, and touches each pixel at most
// once, so that the additive and alpha modes never blend a pixel twice.
#include <algorithm>
#include <array>

#include "platform/internal.h"
#include "platform/kit.h"
#include "platform/runner.h"

namespace platform {

// Defined in compositor.cpp.
void FillSpan(uint32_t* dst, int count, uint32_t colour);

namespace {

// 128-bit intermediates let any int coordinates through without overflow.
using Wide = __int128;

// Fills row y over left <= x < right, clipped to the screen.
void Span(int64_t y, int64_t left, int64_t right, uint32_t colour) {
  if (y < 0 || y >= kScreenHeight) return;
  left = std::max<int64_t>(left, 0);
  right = std::min<int64_t>(right, kScreenWidth);
  if (left >= right) return;
  FillSpan(MutableBackBuffer() + y * kScreenWidth + left, static_cast<int>(right - left), colour);
}

void Block(int64_t left, int64_t top, int64_t right, int64_t bottom, uint32_t colour) {
  for (int64_t y = std::max<int64_t>(top, 0); y < std::min<int64_t>(bottom, kScreenHeight); ++y) {
    Span(y, left, right, colour);
  }
}

Wide FloorDiv(Wide n, Wide d) {
  if (d < 0) {
    n = -n;
    d = -d;
  }
  const Wide q = n / d;
  return (n % d != 0 && n < 0) ? q - 1 : q;
}

Wide CeilDiv(Wide n, Wide d) { return -FloorDiv(-n, d); }

// ---- circles ----------------------------------------------------------------------------------

constexpr int64_t kMaxCircleRadius = int64_t{1} << 20;

// True when every screen pixel is well inside the circle: the filled circle covers the screen
// and the outline (at least radius - 1/2 from the centre) misses it.
bool ScreenInsideCircle(int64_t cx, int64_t cy, int64_t radius) {
  const Wide dx = std::max<int64_t>(cx < 0 ? -cx : cx, (kScreenWidth - 1) - cx);
  const Wide dy = std::max<int64_t>(cy < 0 ? -cy : cy, (kScreenHeight - 1) - cy);
  const Wide inner = radius - 2;
  return radius > 2 && dx * dx + dy * dy < inner * inner;
}

// The midpoint circle walked over its first octant (x from 0 while x <= y). The top and bottom
// caps come as runs of x on one row y, the sides as one point per row x; the diagonal point
// belongs to the caps. `cap(y, xFrom, xTo)` and `side(x, y)` get each part once.
// Rows farther than maxRow from the centre are off screen, and so is everything after them.
template <typename Cap, typename Side>
void WalkCircle(int64_t radius, int64_t maxRow, Cap cap, Side side) {
  int64_t x = 0;
  int64_t y = radius;
  int64_t decision = 1 - radius;
  int64_t runStart = 0;
  while (x <= y && x <= maxRow) {
    if (x < y) side(x, y);
    int64_t nextY = y;
    if (decision < 0) {
      decision += 2 * x + 3;
    } else {
      decision += 2 * (x - y) + 5;
      --nextY;
    }
    ++x;
    if (nextY != y || x > nextY) {
      cap(y, runStart, x - 1);
      runStart = x;
    }
    y = nextY;
  }
}

// Rows cy - dy and cy + dy (one row when dy is 0) over [cx - hi, cx - lo] and [cx + lo, cx + hi]
// (one span when lo is 0).
void MirroredSpans(int64_t cx, int64_t cy, int64_t dy, int64_t lo, int64_t hi, uint32_t colour) {
  for (const int64_t row : {cy - dy, cy + dy}) {
    if (lo == 0) {
      Span(row, cx - hi, cx + hi + 1, colour);
    } else {
      Span(row, cx - hi, cx - lo + 1, colour);
      Span(row, cx + lo, cx + hi + 1, colour);
    }
    if (dy == 0) break;
  }
}

// ---- lines ------------------------------------------------------------------------------------

// Bresenham's line from (x0, y0) towards (x1, y1), its first `steps` pixels only. Along the major
// axis step i lies at major0 + i * direction; the minor offset is i * minor / major rounded to
// nearest with halves rounded down, floor((2 i minor + major - 1) / (2 major)), which is the
// classic integer loop's choice. Clipping picks the on-screen range of i first.
template <typename PlotFn>
void LineSteps(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t steps, PlotFn plot) {
  const int64_t adx = x1 > x0 ? x1 - x0 : x0 - x1;
  const int64_t ady = y1 > y0 ? y1 - y0 : y0 - y1;
  const bool xMajor = adx >= ady;
  const int64_t major = xMajor ? adx : ady;
  const int64_t minor = xMajor ? ady : adx;
  const int64_t majorDir = (xMajor ? x1 >= x0 : y1 >= y0) ? 1 : -1;
  const int64_t minorDir = (xMajor ? y1 >= y0 : x1 >= x0) ? 1 : -1;
  const int64_t majorStart = xMajor ? x0 : y0;
  const int64_t minorStart = xMajor ? y0 : x0;
  const int64_t majorLimit = xMajor ? kScreenWidth : kScreenHeight;
  if (major == 0) {
    if (steps > 0) plot(x0, y0);
    return;
  }
  // On-screen steps: 0 <= majorStart + i * majorDir < majorLimit.
  int64_t first = majorDir > 0 ? -majorStart : majorStart - (majorLimit - 1);
  int64_t last = majorDir > 0 ? majorLimit - 1 - majorStart : majorStart;
  first = std::max<int64_t>(first, 0);
  last = std::min<int64_t>(last, steps - 1);
  if (first > last) return;

  const Wide twiceMajor = Wide{2} * major;
  const Wide numerator = Wide{2} * first * minor + major - 1;
  int64_t offset = static_cast<int64_t>(numerator / twiceMajor);
  int64_t remainder = static_cast<int64_t>(numerator % twiceMajor);
  for (int64_t i = first; i <= last; ++i) {
    const int64_t along = majorStart + i * majorDir;
    const int64_t across = minorStart + offset * minorDir;
    if (xMajor) {
      plot(along, across);
    } else {
      plot(across, along);
    }
    remainder += 2 * minor;
    if (remainder >= twiceMajor) {
      remainder -= static_cast<int64_t>(twiceMajor);
      ++offset;
    }
  }
}

int64_t LineLength(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  return std::max(x1 > x0 ? x1 - x0 : x0 - x1, y1 > y0 ? y1 - y0 : y0 - y1);
}

// The on-screen pixels of a triangle's outline, gathered before drawing so that a pixel where
// two edges meet or run together is drawn once. An edge visits at most one pixel per screen
// column or row, so three edges fit.
class OutlinePixels {
 public:
  void Add(int64_t x, int64_t y) {
    if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return;
    if (count_ < offsets_.size()) offsets_[count_++] = static_cast<int32_t>(y * kScreenWidth + x);
  }

  // Each edge without its end point, which the next edge starts with.
  void AddOpenLine(int64_t ax, int64_t ay, int64_t bx, int64_t by) {
    LineSteps(ax, ay, bx, by, LineLength(ax, ay, bx, by),
              [this](int64_t x, int64_t y) { Add(x, y); });
  }

  void Draw(uint32_t colour) {
    std::sort(offsets_.begin(), offsets_.begin() + count_);
    const auto end = std::unique(offsets_.begin(), offsets_.begin() + count_);
    uint32_t* back = MutableBackBuffer();
    for (auto it = offsets_.begin(); it != end; ++it) FillSpan(back + *it, 1, colour);
  }

 private:
  std::array<int32_t, 3 * kScreenWidth> offsets_;
  size_t count_ = 0;
};

// ---- filled triangles -------------------------------------------------------------------------

// A pixel (px, py) is filled when the point (px, py) lies inside the triangle. Points exactly on
// an edge count only for top edges (horizontal, interior below) and left edges, so triangles
// that share an edge never fill a pixel twice and leave no gap.
struct Edge {
  int64_t ax = 0, ay = 0, dx = 0, dy = 0;
  int threshold = 0;  // inside when dx * (py - ay) - dy * (px - ax) >= threshold

  Edge(int64_t x0, int64_t y0, int64_t x1, int64_t y1) : ax(x0), ay(y0), dx(x1 - x0), dy(y1 - y0) {
    const bool topOrLeft = dy < 0 || (dy == 0 && dx > 0);
    threshold = topOrLeft ? 0 : 1;
  }

  // Narrows [lo, hi] to the pixels of row py on the inner side of this edge.
  void Clip(int64_t py, Wide* lo, Wide* hi) const {
    const Wide c = Wide{dx} * (py - ay) + Wide{dy} * ax - threshold;  // inside: c >= dy * px
    if (dy == 0) {
      if (c < 0) *hi = *lo - 1;
    } else if (dy > 0) {
      *hi = std::min(*hi, FloorDiv(c, dy));
    } else {
      *lo = std::max(*lo, CeilDiv(c, dy));
    }
  }
};

void FillTriangle(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t x3, int64_t y3,
                  uint32_t colour) {
  const Wide area = Wide{x2 - x1} * (y3 - y1) - Wide{y2 - y1} * (x3 - x1);
  if (area == 0) return;
  if (area < 0) {  // walk the vertices clockwise on screen, so that inside is positive
    std::swap(x2, x3);
    std::swap(y2, y3);
  }
  const Edge edges[3] = {Edge(x1, y1, x2, y2), Edge(x2, y2, x3, y3), Edge(x3, y3, x1, y1)};
  const int64_t top = std::max<int64_t>({std::min({y1, y2, y3}), 0});
  const int64_t bottom = std::min<int64_t>({std::max({y1, y2, y3}), kScreenHeight - 1});
  for (int64_t py = top; py <= bottom; ++py) {
    Wide lo = 0;
    Wide hi = kScreenWidth - 1;
    for (const Edge& edge : edges) edge.Clip(py, &lo, &hi);
    if (lo <= hi) Span(py, static_cast<int64_t>(lo), static_cast<int64_t>(hi) + 1, colour);
  }
}

}  // namespace
}  // namespace platform

void DrawRectangle(int x1, int y1, int x2, int y2, uint32_t colour, int filled) {
  if (platform::RecordDraw(platform::DrawKind::kRectangle, {x1, y1, x2, y2, filled}, colour)) {
    return;
  }
  using platform::Block;
  if (x2 <= x1 || y2 <= y1) return;
  const int64_t left = x1, top = y1, right = x2, bottom = y2;
  if (filled) {
    Block(left, top, right, bottom, colour);
    return;
  }
  // The one-pixel border of the filled area, each pixel once.
  Block(left, top, right, top + 1, colour);
  if (bottom - top > 1) Block(left, bottom - 1, right, bottom, colour);
  if (bottom - top > 2) {
    Block(left, top + 1, left + 1, bottom - 1, colour);
    if (right - left > 1) Block(right - 1, top + 1, right, bottom - 1, colour);
  }
}

void DrawCircleShape(int x, int y, int radius, uint32_t colour, int filled) {
  if (platform::RecordDraw(platform::DrawKind::kCircle, {x, y, radius, filled}, colour)) return;
  using platform::kScreenHeight;
  using platform::kScreenWidth;
  using platform::MirroredSpans;
  if (radius < 0) return;
  const int64_t cx = x, cy = y, r = radius;
  if (cx + r < 0 || cx - r >= kScreenWidth || cy + r < 0 || cy - r >= kScreenHeight) return;
  if (platform::ScreenInsideCircle(cx, cy, r)) {
    if (filled) platform::Block(0, 0, kScreenWidth, kScreenHeight, colour);
    return;
  }
  // Only a centre millions of pixels away reaches here with such a radius; walking it would
  // stall the frame, and no game drawing asks for it.
  if (r > platform::kMaxCircleRadius) return;
  const int64_t maxRow = std::max(cy < 0 ? -cy : cy, (kScreenHeight - 1) - cy);
  if (filled) {
    platform::WalkCircle(
        r, maxRow,
        [&](int64_t row, int64_t, int64_t to) { MirroredSpans(cx, cy, row, 0, to, colour); },
        [&](int64_t row, int64_t column) { MirroredSpans(cx, cy, row, 0, column, colour); });
  } else {
    platform::WalkCircle(
        r, maxRow,
        [&](int64_t row, int64_t from, int64_t to) {
          MirroredSpans(cx, cy, row, from, to, colour);
        },
        [&](int64_t row, int64_t column) { MirroredSpans(cx, cy, row, column, column, colour); });
  }
}

void DrawTriangleShape(int x1, int y1, int x2, int y2, int x3, int y3, uint32_t colour,
                       int filled) {
  if (platform::RecordDraw(platform::DrawKind::kTriangle, {x1, y1, x2, y2, x3, y3, filled},
                           colour)) {
    return;
  }
  if (filled) {
    platform::FillTriangle(x1, y1, x2, y2, x3, y3, colour);
    return;
  }
  platform::OutlinePixels outline;
  if (x1 == x2 && x2 == x3 && y1 == y2 && y2 == y3) outline.Add(x1, y1);
  outline.AddOpenLine(x1, y1, x2, y2);
  outline.AddOpenLine(x2, y2, x3, y3);
  outline.AddOpenLine(x3, y3, x1, y1);
  outline.Draw(colour);
}
