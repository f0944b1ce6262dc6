// Drawing pictures into the back buffer: plain, mirrored, a region and stretched, and the kit's
// picture operations (rotated drawing itself is in compositor_rotated.cpp). Every call clips its
// rectangle to the screen and to the picture first and picks one span kernel for the blend in
// force; the row loops then only find runs, sample, and hand the runs to the kernel. A stored
// picture's runs (compositor_spans.h) keep the draws to the pixels that can change the screen,
// and copies, which never read the screen, write their samples straight into it.
#include <algorithm>

#include "platform/compositor_spans.h"
#include "platform/internal.h"
#include "platform/kit.h"
#include "platform/paths.h"
#include "platform/runner.h"

namespace platform {

namespace {

constexpr uint32_t kRgbMask = 0x00FFFFFFu;

// The runs a draw of `handle` can keep to under the blend in force; nullptr draws the whole
// rectangle. Keyed draws keep to the visible pixels (and then need no key test); additive and
// subtractive draws keep to the pixels that are not black as well.
const PictureRuns* RunsFor(int handle, bool keyed) {
  if (CurrentCompositorPath() == CompositorPath::Reference) return nullptr;
  const SpanBlend blend = CurrentSpanBlend();
  const bool inkOnly = blend.mode == kBlendAdd || blend.mode == kBlendSubtract;
  if (keyed) return inkOnly ? VisibleInkRunsOf(handle, blend.keyRgb) : VisibleRunsOf(handle, blend.keyRgb);
  return inkOnly ? InkRunsOf(handle) : nullptr;
}

// The runs of one row of a picture.
struct RowRuns {
  const PixelRun* first;
  const PixelRun* last;
};

RowRuns RunsOfRow(const PictureRuns& runs, int64_t line) {
  const PixelRun* all = runs.runs.data();
  return {all + runs.rowFirst[line], all + runs.rowFirst[line + 1]};
}

// Which part of a picture a region draw covers: source rows [firstLine, firstLine + lines) go to
// screen rows from `dst` down; source columns [lowColumn, lowColumn + count) go to dst[c -
// lowColumn], or mirrored to dst[lowColumn + count - 1 - c].
struct RegionRows {
  uint32_t* dst;
  int64_t firstLine, lines;
  int64_t lowColumn;
  int count;
  bool mirrored;
};

// Hardware prefetchers follow a row but not the jump to the next one: for wide rows, asking
// for the row two below ahead of time keeps the source and screen rows arriving in time.
constexpr int64_t kPrefetchRows = 2;
constexpr int kPrefetchWidth = 128;  // pixels; narrower rows gain nothing from it
constexpr int kPixelsPerLine = 16;   // 64-byte cache lines

void PrefetchRow(const uint32_t* src, const uint32_t* dst, int count) {
  for (int i = 0; i < count; i += kPixelsPerLine) {
    __builtin_prefetch(src + i);
    __builtin_prefetch(dst + i, 1);
  }
}

// Draws each row with draw(dst, src, length), src running forwards or (mirrored) backwards; with
// runs, only the parts of them inside the region. A row holds few runs, so a plain walk finds
// the first.
template <typename DrawRun>
void DrawRegionRows(const Image& image, const PictureRuns* runs, const RegionRows& region,
                    DrawRun draw) {
  const int64_t low = region.lowColumn;
  const int64_t high = low + region.count;
  if (runs && low == 0 && high == image.width) {
    // Every run lies wholly inside: one walk over the runs of all the rows.
    const PixelRun* run = runs->runs.data() + runs->rowFirst[region.firstLine];
    const PixelRun* stop = runs->runs.data() + runs->rowFirst[region.firstLine + region.lines];
    for (; run != stop; ++run) {
      const uint32_t* sourceRow = image.pixels.data() + int64_t{run->line} * image.width;
      uint32_t* dst = region.dst + (run->line - region.firstLine) * kScreenWidth;
      if (region.mirrored) {
        draw(dst + (high - run->end), sourceRow + (run->end - 1), run->end - run->begin);
      } else {
        draw(dst + run->begin, sourceRow + run->begin, run->end - run->begin);
      }
    }
    return;
  }
  for (int64_t j = 0; j < region.lines; ++j) {
    const int64_t line = region.firstLine + j;
    const uint32_t* sourceRow = image.pixels.data() + line * image.width;
    uint32_t* dst = region.dst + j * kScreenWidth;
    if (!runs) {
      if (region.count >= kPrefetchWidth && j + kPrefetchRows < region.lines) {
        PrefetchRow(sourceRow + kPrefetchRows * image.width + low,
                    dst + kPrefetchRows * kScreenWidth, region.count);
      }
      draw(dst, sourceRow + (region.mirrored ? high - 1 : low), region.count);
      continue;
    }
    const RowRuns row = RunsOfRow(*runs, line);
    const PixelRun* run = row.first;
    while (run != row.last && run->end <= low) ++run;
    for (; run != row.last && run->begin < high; ++run) {
      const int64_t begin = std::max<int64_t>(run->begin, low);
      const int64_t end = std::min<int64_t>(run->end, high);
      const int length = static_cast<int>(end - begin);
      if (region.mirrored) {
        draw(dst + (high - end), sourceRow + (end - 1), length);
      } else {
        draw(dst + (begin - low), sourceRow + begin, length);
      }
    }
  }
}

#if defined(ENGINE_AVX2_KERNELS)
// The opaque copy eight pixels per step, with a last step over the last eight (a copied pixel
// drawn again is the same); spans under eight go to the SSE2 copy.
template <bool kReversed>
struct WideCopyRun {
  ENGINE_AVX2 void operator()(uint32_t* dst, const uint32_t* src, int count) const {
    if (count < 8) {
      CopyPixelsSse2<kReversed>(dst, src, count);
      return;
    }
    const __m256i rgbMask = _mm256_set1_epi32(0x00FFFFFF);
    const __m256i reverse = _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0);
    int i = 0;
    while (true) {
      __m256i s;
      if constexpr (kReversed) {
        s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src - i - 7));
        s = _mm256_permutevar8x32_epi32(s, reverse);
      } else {
        s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
      }
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_and_si256(s, rgbMask));
      if (i + 8 == count) return;
      i = i + 16 <= count ? i + 8 : count - 8;
    }
  }
};

// DrawRegionRows with the wide copy inlined into it (flatten: the row loop itself is compiled
// for AVX2 here, so that the copy is not a call per run).
template <bool kReversed>
ENGINE_AVX2 __attribute__((flatten)) void CopyRegionRowsAvx2(const Image& image,
                                                             const PictureRuns* runs,
                                                             const RegionRows& region) {
  DrawRegionRows(image, runs, region, WideCopyRun<kReversed>{});
}
#endif

// Draws the width x height part of `image` at (srcX, srcY) with its top-left at (x, y). Source
// pixels outside the picture are simply absent; the rest keep the places they would have had.
// Mirrored flips the requested width x height box left-right. With runs, only the pixels in
// them are drawn, unkeyed. `stored`: the picture stays in the store, so that a plain copy of it
// may be written later (DeferCopy).
void DrawRegionOf(const Image& image, const PictureRuns* runs, int x, int y, int srcX, int srcY,
                  int width, int height, bool keyed, bool mirrored, bool stored) {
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

  const SpanBlend blend = CurrentSpanBlend();
  // An unkeyed copy with no runs writes every pixel of its rectangle.
  const bool covers = runs == nullptr && !keyed && BlendCopies(blend);
  if (covers && stored && !mirrored && CurrentCompositorPath() != CompositorPath::Reference) {
    DeferCopy(image.pixels.data() + (srcY + dyLo) * int64_t{image.width} + (srcX + dxLo),
              image.width, x + dxLo, y + dyLo, x + dxHi, y + dyHi);
    return;
  }
  uint32_t* back = covers ? BackBufferCovering(x + dxLo, y + dyLo, x + dxHi, y + dyHi)
                          : BackBufferRows(y + dyLo, y + dyHi);
  RegionRows region;
  region.dst = back + (y + dyLo) * kScreenWidth + (x + dxLo);
  region.firstLine = srcY + dyLo;
  region.lines = dyHi - dyLo;
  region.count = static_cast<int>(dxHi - dxLo);
  region.lowColumn = mirrored ? int64_t{srcX} + width - dxHi : int64_t{srcX} + dxLo;
  region.mirrored = mirrored;
  const bool keyTested = keyed && !runs;
#if defined(ENGINE_AVX2_KERNELS)
  if (BlendCopies(blend) && !keyTested && CurrentCompositorPath() == CompositorPath::Avx2) {
    if (mirrored) {
      CopyRegionRowsAvx2<true>(image, runs, region);
    } else {
      CopyRegionRowsAvx2<false>(image, runs, region);
    }
    return;
  }
#endif
#if defined(__SSE2__)
  // A copy with no key test left is inlined into the row loop.
  if (BlendCopies(blend) && !keyTested && PathUsesSse2(CurrentCompositorPath())) {
    if (mirrored) {
      DrawRegionRows(image, runs, region, [](uint32_t* dst, const uint32_t* src, int count) {
        CopyPixelsSse2<true>(dst, src, count);
      });
    } else {
      DrawRegionRows(image, runs, region, [](uint32_t* dst, const uint32_t* src, int count) {
        CopyPixelsSse2<false>(dst, src, count);
      });
    }
    return;
  }
#endif
  const SpanKernel kernel = CurrentSpanKernel(keyTested, mirrored);
  DrawRegionRows(image, runs, region, [kernel, &blend](uint32_t* dst, const uint32_t* src, int n) {
    kernel(dst, src, n, blend);
  });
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

// The visible cells of a stretched row, the source column each one samples, and back: which
// cells a run of source columns covers. The columns rise along the row (fall when the rectangle
// was given backwards); when they span few enough source columns, a table gives each run's
// cells at once, else a binary search does.
class StretchRow {
 public:
  // stepped: the columns by exact stepping instead of one division per cell.
  StretchRow(const Span1D& across, int width, bool stepped)
      : count_(static_cast<int>(across.visibleHi - across.visibleLo)), falling_(across.flipped) {
    if (stepped) {
      StepColumns(across, width);
    } else {
      for (int i = 0; i < count_; ++i) {
        columns_[i] = StretchSource(across, across.visibleLo + i, width);
      }
    }
    lowest_ = std::min(columns_[0], columns_[count_ - 1]);
    highest_ = std::max(columns_[0], columns_[count_ - 1]);
    tabled_ = highest_ - lowest_ + 2 <= kMaxTable;
    if (!tabled_) return;
    // edge_[c - lowest] = Edge(c), walking the cells once.
    int i = 0;
    for (int c = lowest_; c <= highest_ + 1; ++c) {
      const int at = falling_ ? highest_ + 1 - (c - lowest_) : c;
      while (i < count_ && (falling_ ? columns_[i] >= at : columns_[i] < at)) ++i;
      edge_[at - lowest_] = i;
    }
  }

  int count() const { return count_; }
  const int* columns() const { return columns_; }

  // The cells [*from, *to) whose source columns lie in [begin, end).
  void Cells(int begin, int end, int* from, int* to) const {
    *from = Edge(falling_ ? end : begin);
    *to = Edge(falling_ ? begin : end);
  }

 private:
  static constexpr int kMaxTable = 2 * kScreenWidth + 2;

  // StretchSource cell after cell: floor((2k + 1) * width / (2 cells)) as a quotient and a
  // remainder that move by 2 width / (2 cells) per cell (k falls along the row when flipped).
  void StepColumns(const Span1D& across, int width) {
    const int64_t divisor = 2 * across.cells;
    const int64_t step = 2 * int64_t{width};
    const int64_t stepQuotient = step / divisor, stepRemainder = step % divisor;
    const int64_t k = falling_ ? across.cells - 1 - across.visibleLo : across.visibleLo;
    int64_t quotient = (2 * k + 1) * width / divisor;
    int64_t remainder = (2 * k + 1) * width % divisor;
    for (int i = 0; i < count_; ++i) {
      columns_[i] = static_cast<int>(quotient);
      if (falling_) {
        quotient -= stepQuotient;
        remainder -= stepRemainder;
        if (remainder < 0) {
          remainder += divisor;
          --quotient;
        }
      } else {
        quotient += stepQuotient;
        remainder += stepRemainder;
        if (remainder >= divisor) {
          remainder -= divisor;
          ++quotient;
        }
      }
    }
  }

  // Rising: the first cell whose column is at least c. Falling: the first whose column is below c.
  int Edge(int c) const {
    if (c <= lowest_) return falling_ ? count_ : 0;
    if (c > highest_) return falling_ ? 0 : count_;
    if (tabled_) return edge_[c - lowest_];
    const int* end = columns_ + count_;
    const int* found = falling_ ? std::partition_point(columns_, end, [c](int k) { return k >= c; })
                                : std::lower_bound(columns_, end, c);
    return static_cast<int>(found - columns_);
  }

  int columns_[kScreenWidth];
  int count_;
  bool falling_;
  int lowest_ = 0, highest_ = 0;
  bool tabled_ = false;
  int edge_[kMaxTable];
};

// Calls cells(from, to) for each stretch of screen cells that a row draws: all of them, or
// those of the row's runs.
template <typename Cells>
void ForEachStretch(const PictureRuns* runs, int64_t line, const StretchRow& stretch,
                    Cells cells) {
  if (!runs) {
    cells(0, stretch.count());
    return;
  }
  const RowRuns rowRuns = RunsOfRow(*runs, line);
  for (const PixelRun* run = rowRuns.first; run != rowRuns.last; ++run) {
    int from = 0, to = 0;
    stretch.Cells(run->begin, run->end, &from, &to);
    if (from < to) cells(from, to);
  }
}

// out[i] = src[columns[i]] & mask for i in [from, to), four at a time.
void Gather(uint32_t* out, const uint32_t* src, const int* columns, int from, int to,
            uint32_t mask) {
  int i = from;
  for (; i + 4 <= to; i += 4) {
    const uint32_t p0 = src[columns[i]], p1 = src[columns[i + 1]];
    const uint32_t p2 = src[columns[i + 2]], p3 = src[columns[i + 3]];
    out[i] = p0 & mask;
    out[i + 1] = p1 & mask;
    out[i + 2] = p2 & mask;
    out[i + 3] = p3 & mask;
  }
  for (; i < to; ++i) out[i] = src[columns[i]] & mask;
}

void DrawStretchedOf(const Image& image, const PictureRuns* runs, int x1, int y1, int x2, int y2,
                     bool keyed) {
  const Span1D across = StretchAxis(x1, x2, kScreenWidth);
  const Span1D down = StretchAxis(y1, y2, kScreenHeight);
  if (across.visibleLo >= across.visibleHi || down.visibleLo >= down.visibleHi) return;
  if (image.width <= 0 || image.height <= 0) return;

  const StretchRow stretch(across, image.width,
                          CurrentCompositorPath() != CompositorPath::Reference);
  const int* columns = stretch.columns();
  const SpanBlend blend = CurrentSpanBlend();
  const SpanKernel kernel = CurrentSpanKernel(keyed && !runs, false);
  // A copy does not read the screen: it samples straight into it, and a screen row that
  // repeats the source row of the row above copies that row.
  const bool copies = BlendCopies(blend) && (runs || !keyed) &&
                      CurrentCompositorPath() != CompositorPath::Reference;
  uint32_t row[kScreenWidth];
  uint32_t* back = MutableBackBuffer();
  const uint32_t* sampled = nullptr;  // the source row that `row` or the row above holds
  const uint32_t* above = nullptr;
  for (int64_t j = down.visibleLo; j < down.visibleHi; ++j) {
    const int64_t line = StretchSource(down, j, image.height);
    const uint32_t* src = image.pixels.data() + line * image.width;
    // Enlarged pictures repeat a source row on the next screen rows: sample it once.
    const bool fresh = src != sampled;
    sampled = src;
    uint32_t* dst = back + (down.start + j) * kScreenWidth + (across.start + across.visibleLo);
    if (copies) {
      ForEachStretch(runs, line, stretch, [&](int from, int to) {
        if (fresh) {
          Gather(dst, src, columns, from, to, kRgbMask);
        } else {
          std::copy(above + from, above + to, dst + from);
        }
      });
      above = dst;
      continue;
    }
    ForEachStretch(runs, line, stretch, [&](int from, int to) {
      if (fresh) Gather(row, src, columns, from, to, 0xFFFFFFFFu);
      kernel(dst + from, row + from, to - from, blend);
    });
  }
}

}  // namespace
}  // namespace platform

using platform::FindImage;
using platform::Image;

void DrawImage(int x, int y, int image, int transparent) {
  if (platform::RecordDraw(platform::DrawKind::kImage, {x, y, image, transparent})) return;
  if (const Image* picture = FindImage(image)) {
    platform::DrawRegionOf(*picture, platform::RunsFor(image, transparent != 0), x, y, 0, 0,
                           picture->width, picture->height, transparent != 0, false, true);
  }
}

void DrawImageMirrored(int x, int y, int image, int transparent) {
  if (platform::RecordDraw(platform::DrawKind::kMirrored, {x, y, image, transparent})) return;
  if (const Image* picture = FindImage(image)) {
    platform::DrawRegionOf(*picture, platform::RunsFor(image, transparent != 0), x, y, 0, 0,
                           picture->width, picture->height, transparent != 0, true, true);
  }
}

void DrawImageRegion(int x, int y, int srcX, int srcY, int width, int height, int image,
                     int transparent, int mirrored) {
  if (platform::RecordDraw(platform::DrawKind::kRegion,
                           {x, y, srcX, srcY, width, height, image, transparent, mirrored})) {
    return;
  }
  if (const Image* picture = FindImage(image)) {
    platform::DrawRegionOf(*picture, platform::RunsFor(image, transparent != 0), x, y, srcX, srcY,
                           width, height, transparent != 0, mirrored != 0, true);
  }
}

void DrawImageStretched(int x1, int y1, int x2, int y2, int image, int transparent) {
  if (platform::RecordDraw(platform::DrawKind::kStretched, {x1, y1, x2, y2, image, transparent})) {
    return;
  }
  if (const Image* picture = FindImage(image)) {
    platform::DrawStretchedOf(*picture, platform::RunsFor(image, transparent != 0), x1, y1, x2,
                              y2, transparent != 0);
  }
}

void DrawImageRotated(int centreX, int centreY, double scale, double angle, int image,
                      int transparent, int mirrored) {
  if (platform::RecordDraw(platform::DrawKind::kRotated,
                           {centreX, centreY, image, transparent, mirrored}, 0, 0, nullptr, scale,
                           angle)) {
    return;
  }
  if (const Image* picture = FindImage(image)) {
    platform::DrawRotatedOf(*picture, platform::RunsFor(image, transparent != 0), centreX,
                            centreY, scale, angle, transparent != 0, mirrored != 0);
  }
}

void DrawImageFile(int x, int y, const char* path, int transparent) {
  if (!path) return;
  platform::SettleBackBufferDraws();  // the file is read now: the draws before it come first
  Image picture;
  if (!platform::DecodePictureFile(platform::ResolveGamePath(path), &picture)) return;
  platform::DrawRegionOf(picture, nullptr, x, y, 0, 0, picture.width, picture.height,
                         transparent != 0, false, false);
}
