// Drawing a picture rotated and scaled about its centre. Each screen row's covered span is
// worked out exactly before any pixel is sampled (two walks in exact integers, one per source
// axis); within it, the picture's clearance map passes over the stretches that cannot reach a
// pixel of its runs, and the rest is sampled four positions at a time on the SSE2 path. The
// reference path keeps the plain walk over the whole bounding box.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/compositor_spans.h"
#include "platform/internal.h"
#include "platform/kit.h"
#include "platform/runner.h"

namespace platform {

namespace {

constexpr int kFixedShift = 16;  // 16.16 fixed point for the rotated sampling
constexpr double kFixedOne = 65536.0;
// Scales outside this range draw nothing: below it the picture is far smaller than a pixel, above
// it one source pixel is larger than the screen.
constexpr double kMinRotatedScale = 1.0 / 65536.0;
constexpr double kMaxRotatedScale = 65536.0;

constexpr int kShortestSkippingRow = 40;  // screen pixels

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
  // The part of the picture worth sampling, 16.16: [uLo, uHi) x [vLo, vHi); the whole picture
  // unless the draw's runs say the rest changes nothing.
  int64_t uLo = 0, uHi = 0, vLo = 0, vHi = 0;

  // Twice the source position at the centre of screen pixel (X, Y), halved with floor; the
  // halves of (2X + 1 - 2 centreX) stay exact this way.
  int64_t U(int64_t X, int64_t Y) const {
    return (sizeU + a * (2 * X + 1 - 2 * centreX) + b * (2 * Y + 1 - 2 * centreY)) >> 1;
  }
  int64_t V(int64_t X, int64_t Y) const {
    return (sizeV - b * (2 * X + 1 - 2 * centreX) + a * (2 * Y + 1 - 2 * centreY)) >> 1;
  }
};

// The reference row: walks the whole box and samples where the position falls inside.
void DrawRotatedRowReference(const Image& image, const RotatedMapping& map, int y, int left,
                             int right, bool keyed, bool mirrored) {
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

// floor(n / d) for d > 0.
int64_t FloorDiv(int64_t n, int64_t d) {
  const int64_t q = n / d;
  return (n % d != 0 && n < 0) ? q - 1 : q;
}

// The first k at which f0 + slope * k + rowSlope * j reaches `target` (slope > 0), followed row
// by row: it is -floor((f0 - target + rowSlope * j) / slope), kept as an exact quotient and
// remainder so that the next row costs an addition and a carry, with no rounding anywhere.
class EdgeWalk {
 public:
  EdgeWalk() = default;
  EdgeWalk(int64_t f0, int64_t slope, int64_t rowSlope, int64_t target) : slope_(slope) {
    const int64_t m = f0 - target;
    quotient_ = FloorDiv(m, slope);
    remainder_ = m - quotient_ * slope;
    rowQuotient_ = FloorDiv(rowSlope, slope);
    rowRemainder_ = rowSlope - rowQuotient_ * slope;
  }
  int64_t First() const { return -quotient_; }
  void NextRow() {
    quotient_ += rowQuotient_;
    remainder_ += rowRemainder_;
    const bool carry = remainder_ >= slope_;
    remainder_ -= carry ? slope_ : 0;
    quotient_ += carry ? 1 : 0;
  }

 private:
  int64_t slope_ = 1;
  int64_t quotient_ = 0, remainder_ = 0;
  int64_t rowQuotient_ = 0, rowRemainder_ = 0;
};

// The k of one screen row at which a source coordinate f = f0 + slope * k lies in [low, high),
// row after row as f0 moves by rowSlope. A slope of 0 keeps f the same along the row: all or
// none.
class AxisWalk {
 public:
  AxisWalk(int64_t f0, int64_t slope, int64_t rowSlope, int64_t low, int64_t high)
      : flat_(slope == 0), value_(f0), rowSlope_(rowSlope), low_(low), high_(high) {
    if (slope > 0) {
      enter_ = EdgeWalk(f0, slope, rowSlope, low);
      leave_ = EdgeWalk(f0, slope, rowSlope, high);
    } else if (slope < 0) {  // the same walk in -f: -f reaches 1 - high first, then 1 - low
      enter_ = EdgeWalk(-f0, -slope, -rowSlope, 1 - high);
      leave_ = EdgeWalk(-f0, -slope, -rowSlope, 1 - low);
    }
  }
  // Narrows [*lo, *hi) to this row's k inside [low, high) along this axis.
  void Narrow(int64_t* lo, int64_t* hi) const {
    if (flat_) {
      if (value_ < low_ || value_ >= high_) *hi = *lo;
      return;
    }
    *lo = std::max(*lo, enter_.First());
    *hi = std::min(*hi, leave_.First());
  }
  void NextRow() {
    value_ += rowSlope_;
    enter_.NextRow();
    leave_.NextRow();
  }

 private:
  bool flat_;
  int64_t value_, rowSlope_, low_, high_;
  EdgeWalk enter_, leave_;
};

template <bool kMirrored>
void SampleRotated(const Image& image, const RotatedMapping& map, int64_t u, int64_t v, int count,
                   uint32_t* row) {
  const uint32_t* pixels = image.pixels.data();
  const int64_t lastColumn = image.width - 1;
  for (int i = 0; i < count; ++i, u += map.a, v -= map.b) {
    const int64_t column = u >> kFixedShift;
    row[i] = pixels[(v >> kFixedShift) * image.width + (kMirrored ? lastColumn - column : column)];
  }
}

#if defined(__SSE2__)
// Pictures whose sides fit a signed 16-bit lane: their positions fit 31 bits, and a column and
// a line packed into one 32-bit lane give the pixel index in one multiply-add.
bool SamplesInLanes(const Image& image) {
  return image.width <= 32767 && image.height <= 32767;
}

// The samples of SampleRotated, four per step. The lanes hold positions modulo 2^32; every
// position sampled lies in [0, 2^31), so a lane holds it exactly there.
template <bool kMirrored>
class LaneSampler {
 public:
  LaneSampler(const Image& image, const RotatedMapping& map)
      : pixels_(image.pixels.data()),
        a_(map.a),
        b_(map.b),
        uRamp_(Ramp(map.a)),
        vRamp_(Ramp(-map.b)),
        uStep_(Splat(4 * map.a)),
        vStep_(Splat(-4 * map.b)),
        // Per lane (line << 16) | column times (width << 16) | (+1 or -1): line * width +- column.
        weights_(Splat((int64_t{image.width} << 16) | (kMirrored ? 0xFFFF : 1))),
        offset_(Splat(kMirrored ? image.width - 1 : 0)) {}

  // row[0, count) = the samples from (u, v) on, count >= 4.
  void Sample(int64_t u, int64_t v, int count, uint32_t* row) const {
    Walk(u, v, count, [row](int at, __m128i s) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + at), s);
    });
  }

  // The samples copied straight onto dst, keyed ones skipped, count >= 4: the opaque blend
  // without a row in between.
  void Copy(int64_t u, int64_t v, int count, uint32_t* dst, bool keyed, uint32_t keyRgb) const {
    const __m128i rgbMask = _mm_set1_epi32(0x00FFFFFF);
    const __m128i key = _mm_set1_epi32(static_cast<int>(keyRgb));
    Walk(u, v, count, [&](int at, __m128i s) {
      __m128i* target = reinterpret_cast<__m128i*>(dst + at);
      const __m128i out = _mm_and_si128(s, rgbMask);
      _mm_storeu_si128(target, keyed ? KeepKeyed(s, out, _mm_loadu_si128(target), key) : out);
    });
  }

  // The samples added at full strength straight onto dst (saturating per channel, as the
  // additive kernel does at 255), keyed ones skipped: the first count / 4 * 4 of them, as adding
  // a pixel twice would not give the same bytes. Returns how many were drawn.
  int AddFull(int64_t u, int64_t v, int count, uint32_t* dst, bool keyed, uint32_t keyRgb) const {
    const __m128i rgbMask = _mm_set1_epi32(0x00FFFFFF);
    const __m128i key = _mm_set1_epi32(static_cast<int>(keyRgb));
    const int whole = count / 4 * 4;
    WalkWholeFours(u, v, whole, [&](int at, __m128i s) {
      __m128i* target = reinterpret_cast<__m128i*>(dst + at);
      const __m128i d = _mm_loadu_si128(target);
      const __m128i out = _mm_and_si128(_mm_adds_epu8(d, s), rgbMask);
      _mm_storeu_si128(target, keyed ? KeepKeyed(s, out, d, key) : out);
    });
    return whole;
  }

 private:
  static __m128i Splat(int64_t value) {
    return _mm_set1_epi32(static_cast<int>(static_cast<uint32_t>(value)));
  }
  static __m128i Ramp(int64_t step) {
    return _mm_setr_epi32(0, static_cast<int>(static_cast<uint32_t>(step)),
                          static_cast<int>(static_cast<uint32_t>(2 * step)),
                          static_cast<int>(static_cast<uint32_t>(3 * step)));
  }

  // out where the sample s is shown, d where it has alpha 0 or the key colour.
  static __m128i KeepKeyed(__m128i s, __m128i out, __m128i d, __m128i key) {
    const __m128i rgbMask = _mm_set1_epi32(0x00FFFFFF);
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i clear = _mm_cmpeq_epi32(_mm_and_si128(s, alphaMask), _mm_setzero_si128());
    const __m128i keyColour = _mm_cmpeq_epi32(_mm_and_si128(s, rgbMask), key);
    const __m128i keep = _mm_or_si128(clear, keyColour);
    return _mm_or_si128(_mm_and_si128(keep, d), _mm_andnot_si128(keep, out));
  }

  __m128i Gather(__m128i u4, __m128i v4) const {
    const __m128i lineMask = _mm_set1_epi32(static_cast<int>(0xFFFF0000u));
    const __m128i packed = _mm_or_si128(_mm_and_si128(v4, lineMask), _mm_srli_epi32(u4, 16));
    alignas(16) int32_t index[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(index),
                    _mm_add_epi32(_mm_madd_epi16(packed, weights_), offset_));
    const __m128i p01 = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(pixels_[index[0]])),
                                           _mm_cvtsi32_si128(static_cast<int>(pixels_[index[1]])));
    const __m128i p23 = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(pixels_[index[2]])),
                                           _mm_cvtsi32_si128(static_cast<int>(pixels_[index[3]])));
    return _mm_unpacklo_epi64(p01, p23);
  }

  // Hands each four samples to use(at, pixels), count >= 4; past the last whole four, a step
  // over the last four samples (the same samples again, so it rewrites the same bytes).
  template <typename Use>
  void Walk(int64_t u, int64_t v, int count, Use use) const {
    const int i = WalkWholeFours(u, v, count, use);
    if (i < count) {
      const int last = count - 4;
      use(last, Gather(_mm_add_epi32(Splat(u + a_ * last), uRamp_),
                       _mm_add_epi32(Splat(v - b_ * last), vRamp_)));
    }
  }

  // Hands the samples to use(at, pixels) four by four while four are left; returns how many.
  template <typename Use>
  int WalkWholeFours(int64_t u, int64_t v, int count, Use use) const {
    __m128i u4 = _mm_add_epi32(Splat(u), uRamp_);
    __m128i v4 = _mm_add_epi32(Splat(v), vRamp_);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
      use(i, Gather(u4, v4));
      u4 = _mm_add_epi32(u4, uStep_);
      v4 = _mm_add_epi32(v4, vStep_);
    }
    return i;
  }

  const uint32_t* pixels_;
  int64_t a_, b_;
  __m128i uRamp_, vRamp_, uStep_, vStep_, weights_, offset_;
};
#endif

#if defined(ENGINE_AVX2_KERNELS)
// What a wide span does with its samples: copies or adds them at full strength straight onto
// the screen, or (any other blend) hands them to the span kernel through a row.
enum class WideUse { Copy, AddFull, Sample };

// The samples of SampleRotated eight per step, with the processor's gather. In the last step the
// lanes past the span are masked off: no position outside the span is read, no pixel outside it
// written. Positions wrap in 32-bit lanes as in LaneSampler (SamplesInLanes must hold).
ENGINE_AVX2 inline __m256i SplatLow(int64_t value) {
  return _mm256_set1_epi32(static_cast<int>(static_cast<uint32_t>(value)));
}

// What every span of one draw shares, worked out once per draw: the lanes' offsets along the
// row, the step of eight, and the index arithmetic (all modulo 2^32, as the lanes hold them).
struct WideMapping {
  alignas(32) int32_t uRamp[8];
  alignas(32) int32_t vRamp[8];
  int32_t uStep = 0, vStep = 0;
  int32_t weights = 0, offset = 0;
  const int* pixels = nullptr;

  WideMapping(const Image& image, const RotatedMapping& map, bool mirrored) {
    for (int i = 0; i < 8; ++i) {
      uRamp[i] = static_cast<int32_t>(static_cast<uint32_t>(map.a * i));
      vRamp[i] = static_cast<int32_t>(static_cast<uint32_t>(-map.b * i));
    }
    uStep = static_cast<int32_t>(static_cast<uint32_t>(8 * map.a));
    vStep = static_cast<int32_t>(static_cast<uint32_t>(-8 * map.b));
    // Per lane (line << 16) | column times (width << 16) | (+1 or -1): line * width +- column.
    weights = static_cast<int32_t>(
        static_cast<uint32_t>((int64_t{image.width} << 16) | (mirrored ? 0xFFFF : 1)));
    offset = mirrored ? image.width - 1 : 0;
    pixels = reinterpret_cast<const int*>(image.pixels.data());
  }
};

template <WideUse kUse, bool kKeyed>
ENGINE_AVX2 void WideRotatedSpan(const WideMapping& wide, int64_t u, int64_t v, int count,
                                 uint32_t* dst, uint32_t* row, uint32_t keyRgb) {
  const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  __m256i u8 = _mm256_add_epi32(SplatLow(u), _mm256_load_si256(
                                                 reinterpret_cast<const __m256i*>(wide.uRamp)));
  __m256i v8 = _mm256_add_epi32(SplatLow(v), _mm256_load_si256(
                                                 reinterpret_cast<const __m256i*>(wide.vRamp)));
  const __m256i uStep = _mm256_set1_epi32(wide.uStep);
  const __m256i vStep = _mm256_set1_epi32(wide.vStep);
  const __m256i weights = _mm256_set1_epi32(wide.weights);
  const __m256i offset = _mm256_set1_epi32(wide.offset);
  const __m256i lineMask = _mm256_set1_epi32(static_cast<int>(0xFFFF0000u));
  const __m256i rgbMask = _mm256_set1_epi32(0x00FFFFFF);
  const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i key = _mm256_set1_epi32(static_cast<int>(keyRgb));
  const int* pixels = wide.pixels;
  for (int at = 0; at < count; at += 8) {
    const int left = count - at;
    const __m256i mask =
        left >= 8 ? _mm256_set1_epi32(-1) : _mm256_cmpgt_epi32(_mm256_set1_epi32(left), lanes);
    const __m256i packed =
        _mm256_or_si256(_mm256_and_si256(v8, lineMask), _mm256_srli_epi32(u8, 16));
    const __m256i index = _mm256_add_epi32(_mm256_madd_epi16(packed, weights), offset);
    const __m256i s =
        _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), pixels, index, mask, 4);
    u8 = _mm256_add_epi32(u8, uStep);
    v8 = _mm256_add_epi32(v8, vStep);
    if constexpr (kUse == WideUse::Sample) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + at), s);  // the row has room
      continue;
    }
    int* target = reinterpret_cast<int*>(dst + at);
    __m256i d = _mm256_setzero_si256();
    if (kKeyed || kUse == WideUse::AddFull) {
      d = left >= 8 ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(target))
                    : _mm256_maskload_epi32(target, mask);
    }
    __m256i out = kUse == WideUse::AddFull ? _mm256_adds_epu8(d, s) : s;
    out = _mm256_and_si256(out, rgbMask);
    if constexpr (kKeyed) {
      const __m256i clear =
          _mm256_cmpeq_epi32(_mm256_and_si256(s, alphaMask), _mm256_setzero_si256());
      const __m256i keyColour = _mm256_cmpeq_epi32(_mm256_and_si256(s, rgbMask), key);
      out = _mm256_blendv_epi8(out, d, _mm256_or_si256(clear, keyColour));
    }
    if (left >= 8) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(target), out);
    } else {
      _mm256_maskstore_epi32(target, mask, out);
    }
  }
}

using WideSpanFn = void (*)(const WideMapping&, int64_t, int64_t, int, uint32_t*, uint32_t*,
                            uint32_t);

WideSpanFn WideSpanFor(WideUse use, bool keyed) {
  switch (use) {
    case WideUse::Copy:
      return keyed ? WideRotatedSpan<WideUse::Copy, true> : WideRotatedSpan<WideUse::Copy, false>;
    case WideUse::AddFull:
      return keyed ? WideRotatedSpan<WideUse::AddFull, true>
                   : WideRotatedSpan<WideUse::AddFull, false>;
    default: return WideRotatedSpan<WideUse::Sample, false>;
  }
}
#endif

// Passes over the samples that land on pixels no run holds, which change nothing under the
// draw's blend. A pixel whose clearance is d has no run pixel within d - 1 pixels along either
// axis, and j samples move the position by at most (j - 1) * max(|a|, |b|), which reaches at most
// that many whole pixels further: so the next 1 + (d - 1) * 65536 / max(|a|, |b|) samples are all
// clear. Over the run pixels it probes one sample in kProbeStep; the samples between two probes
// are drawn whatever they hold, which is exact either way.
class ClearSkipper {
 public:
  ClearSkipper(const Image& image, const uint8_t* clearance, const RotatedMapping& map)
      : clearance_(clearance), width_(image.width), a_(map.a), b_(map.b) {
    const uint64_t step = static_cast<uint64_t>(std::max(std::llabs(map.a), std::llabs(map.b)));
    // floor(2^48 / step) rounds down, so the skips it gives round down too.
    perClear_ = (uint64_t{1} << 48) / std::max<uint64_t>(step, 1);
  }

  // Calls span(from, n) for the parts of the `count` samples from (u, v) that may hold a run
  // pixel, in order. A probe costs about as much as drawing a few samples, so skips shorter than
  // kShortestSkip are drawn instead.
  template <bool kMirrored, typename Span>
  void ForEachSpan(int64_t u, int64_t v, int count, Span span) const {
    int k = 0;
    while (k < count) {
      int skip = SkipAt<kMirrored>(u, v, k);
      if (skip >= kShortestSkip) {
        k += skip;
        continue;
      }
      const int from = k;
      do {
        k += kProbeStep;
      } while (k < count && (skip = SkipAt<kMirrored>(u, v, k)) < kShortestSkip);
      span(from, std::min(k, count) - from);
      k += skip;
    }
  }

 private:
  static constexpr int kProbeStep = 16;
  static constexpr int kShortestSkip = 8;

  // How many samples from the k-th on are clear: 0 if the k-th may hold a run pixel.
  template <bool kMirrored>
  int SkipAt(int64_t u, int64_t v, int k) const {
    const int64_t column = (u + a_ * k) >> kFixedShift;
    const int64_t line = (v - b_ * k) >> kFixedShift;
    const uint32_t d = clearance_[line * width_ + (kMirrored ? width_ - 1 - column : column)];
    return d == 0 ? 0 : 1 + static_cast<int>((uint64_t{d - 1} * perClear_) >> 32);
  }

  const uint8_t* clearance_;
  int64_t width_, a_, b_;
  uint64_t perClear_ = 0;
};

// Each screen row's pixels inside the picture are one run (u and v are linear in X); the two
// axis walks give it exactly, and draw(y, left, count, u, v) draws the run of row y that starts
// at screen column `left` with source position (u, v).
template <typename DrawRun>
void WalkRotatedRows(const RotatedMapping& map, const ScreenBox& box, DrawRun draw) {
  // Along a row u grows by a and v falls by b; down a column u grows by b and v by a.
  int64_t u = map.U(box.left, box.top);
  int64_t v = map.V(box.left, box.top);
  AxisWalk across(u, map.a, map.b, map.uLo, map.uHi);
  AxisWalk down(v, -map.b, map.a, map.vLo, map.vHi);
  const int64_t limit = box.right - box.left;
  for (int y = box.top; y < box.bottom; ++y) {
    int64_t lo = 0, hi = limit;
    across.Narrow(&lo, &hi);
    down.Narrow(&lo, &hi);
    if (lo < hi) {
      draw(y, static_cast<int>(box.left + lo), static_cast<int>(hi - lo), u + map.a * lo,
           v - map.b * lo);
    }
    across.NextRow();
    down.NextRow();
    u += map.b;
    v += map.a;
  }
}

// WalkRotatedRows, drawing only the parts of each row that the clearance (if any) leaves.
template <bool kMirrored, typename DrawRun>
void WalkRotatedSpans(const Image& image, const uint8_t* clearance, const RotatedMapping& map,
                      const ScreenBox& box, DrawRun draw) {
  if (clearance == nullptr) {
    WalkRotatedRows(map, box, draw);
    return;
  }
  const ClearSkipper skipper(image, clearance, map);
  WalkRotatedRows(map, box, [&](int y, int left, int count, int64_t u, int64_t v) {
    skipper.ForEachSpan<kMirrored>(u, v, count, [&](int from, int n) {
      draw(y, left + from, n, u + map.a * from, v - map.b * from);
    });
  });
}

template <bool kMirrored>
void DrawRotatedRows(const Image& image, const uint8_t* clearance, const RotatedMapping& map,
                     const ScreenBox& box, bool keyed) {
  const SpanBlend blend = CurrentSpanBlend();
  const SpanKernel kernel = CurrentSpanKernel(keyed, false);
  uint32_t* back = BackBufferRows(box.top, box.bottom);
  uint32_t row[kScreenWidth + 8];  // room for a wide step past the span
#if defined(ENGINE_AVX2_KERNELS)
  if (CurrentCompositorPath() == CompositorPath::Avx2 && SamplesInLanes(image)) {
    const WideUse use = BlendCopies(blend)                              ? WideUse::Copy
                        : blend.mode == kBlendAdd && blend.value == 255 ? WideUse::AddFull
                                                                        : WideUse::Sample;
    const WideSpanFn span = WideSpanFor(use, keyed);
    const WideMapping wide(image, map, kMirrored);
    WalkRotatedSpans<kMirrored>(image, clearance, map, box,
                                [&](int y, int left, int count, int64_t u, int64_t v) {
      uint32_t* dst = back + y * kScreenWidth + left;
      span(wide, u, v, count, dst, row, blend.keyRgb);
      if (use == WideUse::Sample) kernel(dst, row, count, blend);
    });
    return;
  }
#endif
#if defined(__SSE2__)
  if (PathUsesSse2(CurrentCompositorPath()) && SamplesInLanes(image)) {
    const LaneSampler<kMirrored> sampler(image, map);
    const bool copies = BlendCopies(blend);
    const bool addsFull = blend.mode == kBlendAdd && blend.value == 255;
    WalkRotatedSpans<kMirrored>(image, clearance, map, box,
                                [&](int y, int left, int count, int64_t u, int64_t v) {
      uint32_t* dst = back + y * kScreenWidth + left;
      if (count < 4) {
        SampleRotated<kMirrored>(image, map, u, v, count, row);
        kernel(dst, row, count, blend);
      } else if (copies) {
        sampler.Copy(u, v, count, dst, keyed, blend.keyRgb);
      } else if (addsFull) {
        const int done = sampler.AddFull(u, v, count, dst, keyed, blend.keyRgb);
        if (done < count) {
          SampleRotated<kMirrored>(image, map, u + map.a * done, v - map.b * done, count - done,
                                   row);
          kernel(dst + done, row, count - done, blend);
        }
      } else {
        sampler.Sample(u, v, count, row);
        kernel(dst, row, count, blend);
      }
    });
    return;
  }
#endif
  WalkRotatedSpans<kMirrored>(image, clearance, map, box,
                              [&](int y, int left, int count, int64_t u, int64_t v) {
    SampleRotated<kMirrored>(image, map, u, v, count, row);
    kernel(back + y * kScreenWidth + left, row, count, blend);
  });
}

}  // namespace

void DrawRotatedOf(const Image& image, const PictureRuns* runs, int centreX, int centreY,
                   double scale, double angle, bool keyed, bool mirrored) {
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
  map.uHi = map.sizeU;
  map.vHi = map.sizeV;
  if (runs != nullptr) {
    // Only the box of the runs is sampled (a mirrored draw takes column width - 1 - floor u).
    if (runs->right <= runs->left || runs->bottom <= runs->top) return;
    const int low = mirrored ? image.width - runs->right : runs->left;
    const int high = mirrored ? image.width - runs->left : runs->right;
    map.uLo = int64_t{low} << kFixedShift;
    map.uHi = int64_t{high} << kFixedShift;
    map.vLo = int64_t{runs->top} << kFixedShift;
    map.vHi = int64_t{runs->bottom} << kFixedShift;
  }
  if (CurrentCompositorPath() == CompositorPath::Reference) {
    for (int y = box.top; y < box.bottom; ++y) {
      DrawRotatedRowReference(image, map, y, box.left, box.right, keyed, mirrored);
    }
    return;
  }
  // Skipping pays for its probes on wide rows only; a small picture is drawn whole.
  const uint8_t* clearance = nullptr;
  if (runs != nullptr && box.right - box.left >= kShortestSkippingRow) {
    if (runs->clearance.empty()) {
      FindClearance(image, *runs, &runs->clearance);
      runs->clearanceSkips = ClearanceSkips(image, *runs, runs->clearance);
    }
    if (runs->clearanceSkips) clearance = runs->clearance.data();
  }
  if (mirrored) {
    DrawRotatedRows<true>(image, clearance, map, box, keyed);
  } else {
    DrawRotatedRows<false>(image, clearance, map, box, keyed);
  }
}

}  // namespace platform
