// The compositor's fast span kernels: a portable scalar version and an SSE2 version that blends
// four pixels per step. Both give exactly the bytes of the reference loops in compositor.cpp;
// the division by 255 is the multiply-shift of compositor_spans.h, and the additive and
// subtractive modes are saturating byte arithmetic. The kernels hold no branch per pixel: the
// colour key becomes a mask that keeps the destination.
#include <algorithm>
#include <cstddef>

#include "platform/compositor_spans.h"
#include "platform/kit.h"

namespace platform {
namespace {

// The low three bytes hold the colour channels; the kernels mask every blended result to them, so
// a blended pixel is written with a zero top byte.
constexpr uint32_t kRgbMask = 0x00FFFFFFu;
// The top byte of a source pixel; a zero there marks the pixel as skipped in keyed runs.
constexpr uint32_t kAlphaMask = 0xFF000000u;

// Extracts the 8-bit channel at bit offset shift, which is 0, 8 or 16 in the loops below.
uint32_t Channel(uint32_t pixel, int shift) { return (pixel >> shift) & 0xFFu; }

// ---- one pixel, the same formulas as the four-pixel steps ---------------------------------------

struct ScalarCopy {
  // Copy ignores the blend value and the destination, and drops the source's top byte.
  explicit ScalarCopy(const SpanBlend&) {}
  uint32_t operator()(uint32_t, uint32_t s) const { return s & kRgbMask; }
};

// Weighted mix: each channel becomes (s * v + d * (255 - v)) / 255, divided by the same
// multiply-shift that the vector kernels use.
struct ScalarAlpha {
  uint32_t v;
  explicit ScalarAlpha(const SpanBlend& blend) : v(static_cast<uint32_t>(blend.value)) {}
  // Only the channels at shifts 0, 8 and 16 are built, so the top byte of the result is zero; each
  // sum is at most 255 * 255 = 65025.
  uint32_t operator()(uint32_t d, uint32_t s) const {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
      out |= DivideBy255(Channel(s, shift) * v + Channel(d, shift) * (255 - v)) << shift;
    }
    return out;
  }
};

// kFull: the value is 255 and the source is added or subtracted unscaled.
template <bool kAdd, bool kFull>
struct ScalarAddSub {
  // Per-channel multiplier from ScaleFactor; it is left at 0 when kFull, where it is never read.
  uint32_t factor;
  explicit ScalarAddSub(const SpanBlend& blend) : factor(kFull ? 0 : ScaleFactor(blend.value)) {}
  uint32_t operator()(uint32_t d, uint32_t s) const {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
      // The term is the source channel, scaled by factor unless kFull.
      const uint32_t term = kFull ? Channel(s, shift) : ScaleChannel(Channel(s, shift), factor);
      const uint32_t channel = Channel(d, shift);
      // Adding clamps at 255 and subtracting clamps at 0, as the saturating byte instructions do:
      // 200 + 100 gives 255, and 50 - 80 gives 0.
      const uint32_t result =
          kAdd ? std::min<uint32_t>(255, channel + term) : channel - std::min(channel, term);
      out |= result << shift;
    }
    return out;
  }
};

// All ones when the source pixel is skipped (top byte zero, or RGB equal to the key) and zero
// otherwise: 0u - 1 wraps to 0xFFFFFFFF and 0u - 0 is 0, so the caller selects without a branch.
inline uint32_t KeepMask(uint32_t s, uint32_t keyRgb) {
  const bool skipped = (s & kAlphaMask) == 0 || (s & kRgbMask) == keyRgb;
  return 0u - static_cast<uint32_t>(skipped);
}

// Runs op over count destination pixels, reading source pixel i at src[i * srcStep], with the
// index formed in ptrdiff_t: a step of 1 walks forward, -1 walks backward from src, and 0 rereads
// one pixel for fills.
template <bool kKeyed, typename Op>
void ScalarRun(uint32_t* dst, const uint32_t* src, int count, int srcStep, uint32_t keyRgb,
               Op op) {
  for (int i = 0; i < count; ++i) {
    const uint32_t s = src[static_cast<std::ptrdiff_t>(i) * srcStep];
    // The op runs even for skipped pixels; the mask then discards its result.
    const uint32_t blended = op(dst[i], s);
    if constexpr (kKeyed) {
      const uint32_t keep = KeepMask(s, keyRgb);
      // Where keep is all ones the destination stays untouched, top byte included; otherwise the
      // blended value is written.
      dst[i] = (dst[i] & keep) | (blended & ~keep);
    } else {
      dst[i] = blended;
    }
  }
}

// ---- kernels with the mode, direction and key test fixed -------------------------------------

// The blend modes as the kernels tell them apart: a value of 255 adds or subtracts the source
// unscaled.
enum class KernelOp { Copy, Alpha, AddFull, AddScaled, SubtractFull, SubtractScaled };

// Any mode other than alpha, add or subtract falls through to a plain copy; a value of exactly 255
// selects the unscaled add and subtract kernels.
KernelOp OpFor(const SpanBlend& blend) {
  switch (blend.mode) {
    case kBlendAlpha: return KernelOp::Alpha;
    case kBlendAdd: return blend.value == 255 ? KernelOp::AddFull : KernelOp::AddScaled;
    case kBlendSubtract:
      return blend.value == 255 ? KernelOp::SubtractFull : KernelOp::SubtractScaled;
    default: return KernelOp::Copy;
  }
}

// Picks Family::Run<keyed, reversed> for one operation.
template <typename Family>
SpanKernel Variant(bool keyed, bool reversed) {
  // Each Family yields four instantiations; the template keyword is needed because Run is a member
  // template of a dependent type.
  if (keyed) {
    return reversed ? &Family::template Run<true, true> : &Family::template Run<true, false>;
  }
  return reversed ? &Family::template Run<false, true> : &Family::template Run<false, false>;
}

template <typename Op>
struct PortableFamily {
  template <bool kKeyed, bool kReversed>
  static void Run(uint32_t* dst, const uint32_t* src, int count, const SpanBlend& blend) {
    // A reversed run passes a step of -1, so src points at the source pixel for dst[0] and the
    // pixels before it are read in turn. Op is built once per run from blend.
    ScalarRun<kKeyed>(dst, src, count, kReversed ? -1 : 1, blend.keyRgb, Op(blend));
  }
};

// ---- SSE2 ---------------------------------------------------------------------------------------

#if defined(__SSE2__)

struct VectorCopy {
  // The result does not depend on the screen, so drawing a pixel twice gives the same bytes.
  static constexpr bool kRewritable = true;
  explicit VectorCopy(const SpanBlend&) {}
  // Source lanes pass through unchanged; BlendFour strips their top byte afterwards.
  __m128i operator()(__m128i, __m128i s) const { return s; }
};

struct VectorAlpha {
  static constexpr bool kRewritable = false;
  // Each 16-bit lane holds one widened channel, so one multiply mixes eight channels, which is two
  // pixels.
  __m128i v, w, divide;  // 16-bit lanes: v, 255 - v, the divide-by-255 multiplier
  explicit VectorAlpha(const SpanBlend& blend)
      : v(_mm_set1_epi16(static_cast<short>(blend.value))),
        w(_mm_set1_epi16(static_cast<short>(255 - blend.value))),
        divide(_mm_set1_epi16(static_cast<short>(kDivide255Multiplier))) {}
  // (s * v + d * (255 - v)) / 255 on eight 16-bit channels; the sum stays below 65536.
  __m128i Half(__m128i d16, __m128i s16) const {
    // _mm_mullo_epi16 keeps the low 16 bits, and those hold the whole product because each
    // product, and their sum, fit in 16 unsigned bits.
    const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(s16, v), _mm_mullo_epi16(d16, w));
    // _mm_mulhi_epu16 yields (sum * multiplier) >> 16, and the further shift by kDivide255Shift -
    // 16 completes the header's multiply-shift.
    return _mm_srli_epi16(_mm_mulhi_epu16(sum, divide), kDivide255Shift - 16);
  }
  __m128i operator()(__m128i d, __m128i s) const {
    const __m128i zero = _mm_setzero_si128();
    // Unpacking against zero widens bytes to 16 bits: the low half holds pixels 0 and 1, the high
    // half pixels 2 and 3.
    const __m128i low = Half(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(s, zero));
    const __m128i high = Half(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(s, zero));
    // No result exceeds 255, so the saturating pack returns each byte unchanged to its own
    // position. The top byte is mixed as well, but BlendFour clears it.
    return _mm_packus_epi16(low, high);
  }
};

template <bool kAdd, bool kFull>
struct VectorAddSub {
  static constexpr bool kRewritable = false;
  // Broadcast to all eight 16-bit lanes; it stays zero when kFull and is never used then.
  __m128i factor;
  explicit VectorAddSub(const SpanBlend& blend)
      : factor(_mm_set1_epi16(static_cast<short>(kFull ? 0 : ScaleFactor(blend.value)))) {}
  // floor(s * v / 255) on sixteen byte channels, then saturated.
  __m128i operator()(__m128i d, __m128i s) const {
    __m128i term = s;
    if constexpr (!kFull) {
      const __m128i zero = _mm_setzero_si128();
      // The high half of the 32-bit product gives (channel * factor) >> 16. A channel under 256
      // times a factor under 65536 stays below 2^24, so the result fits in a byte and the pack
      // does not clip it.
      const __m128i low = _mm_mulhi_epu16(_mm_unpacklo_epi8(s, zero), factor);
      const __m128i high = _mm_mulhi_epu16(_mm_unpackhi_epi8(s, zero), factor);
      term = _mm_packus_epi16(low, high);
    }
    // Saturating add or subtract on all sixteen bytes, matching the clamps in ScalarAddSub.
    return kAdd ? _mm_adds_epu8(d, term) : _mm_subs_epu8(d, term);
  }
};

// Four source pixels in screen order: src[0..3], or src[0], src[-1], src[-2], src[-3].
template <bool kReversed>
inline __m128i LoadSource(const uint32_t* src) {
  // Reads src[-3] through src[0] in ascending memory order, then the shuffle reverses the four
  // lanes so that lane k holds src[-k]; src[-3] must be readable.
  if constexpr (kReversed) {
    const __m128i ascending = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src - 3));
    return _mm_shuffle_epi32(ascending, _MM_SHUFFLE(0, 1, 2, 3));
  } else {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
  }
}

// Masks the blended pixels to RGB. When keyed, each lane whose source has a zero top byte or the
// key RGB takes the destination pixel instead. _mm_cmpeq_epi32 gives all-ones lanes, so whole
// pixels are chosen.
template <bool kKeyed>
inline __m128i BlendFour(__m128i d, __m128i s, __m128i blended, __m128i keyRgb) {
  const __m128i rgbMask = _mm_set1_epi32(static_cast<int>(kRgbMask));
  const __m128i out = _mm_and_si128(blended, rgbMask);
  if constexpr (!kKeyed) {
    return out;
  } else {
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(kAlphaMask));
    const __m128i clear = _mm_cmpeq_epi32(_mm_and_si128(s, alphaMask), _mm_setzero_si128());
    const __m128i keyColour = _mm_cmpeq_epi32(_mm_and_si128(s, rgbMask), keyRgb);
    const __m128i keep = _mm_or_si128(clear, keyColour);
    return _mm_or_si128(_mm_and_si128(keep, d), _mm_andnot_si128(keep, out));
  }
}

// Two or one source pixels in screen order, in the low lanes.
template <bool kReversed>
inline __m128i LoadSourcePair(const uint32_t* src) {
  // Loads src[-1] and src[0] into lanes 0 and 1, and the shuffle swaps those two so that lane 0
  // holds src[0]. Lanes 2 and 3 are zero, and their results are never stored.
  if constexpr (kReversed) {
    const __m128i ascending = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src - 1));
    return _mm_shuffle_epi32(ascending, _MM_SHUFFLE(3, 2, 0, 1));
  } else {
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src));
  }
}

// One pixel in lane 0, with the other lanes zero.
inline __m128i LoadOne(const uint32_t* p) { return _mm_cvtsi32_si128(static_cast<int>(*p)); }

template <typename VectorOp>
struct Sse2Family {
  // Four pixels per step, two steps per turn; a last two and a last one go through the same
  // arithmetic in the low lanes, so that no pixel takes a different path. Copies end with one
  // more step over the last four pixels instead, as drawing a copied pixel again changes nothing.
  template <bool kKeyed, bool kReversed>
  static void Run(uint32_t* dst, const uint32_t* src, int count, const SpanBlend& blend) {
    // step(at) reads the source at src + at * kStep, which for a reversed run lies before src.
    constexpr std::ptrdiff_t kStep = kReversed ? -1 : 1;
    const VectorOp op(blend);
    const __m128i key = _mm_set1_epi32(static_cast<int>(blend.keyRgb));
    const auto step = [&](int at) {
      const __m128i s = LoadSource<kReversed>(src + at * kStep);
      __m128i* target = reinterpret_cast<__m128i*>(dst + at);
      const __m128i d = _mm_loadu_si128(target);
      _mm_storeu_si128(target, BlendFour<kKeyed>(d, s, op(d, s), key));
    };
    // Example: a blend over 11 pixels steps at 0 and 4, skips the single four-step because 12 >
    // 11, then blends a pair at 8 and 9 and one pixel at 10. A copy over 11 instead ends with
    // step(7), which rewrites pixel 7 with the same bytes.
    int i = 0;
    for (; i + 8 <= count; i += 8) {
      step(i);
      step(i + 4);
    }
    if (i + 4 <= count) {
      step(i);
      i += 4;
    }
    // Copies shorter than four fall through to the pair and single-pixel tails, since a four-step
    // would reach outside the span.
    if constexpr (VectorOp::kRewritable) {
      if (count >= 4) {
        if (i < count) step(count - 4);
        return;
      }
    }
    // _mm_loadl_epi64 and _mm_storel_epi64 touch only eight bytes, so nothing past the span is
    // read from dst or written.
    if (i + 2 <= count) {
      const __m128i s = LoadSourcePair<kReversed>(src + i * kStep);
      __m128i* target = reinterpret_cast<__m128i*>(dst + i);
      const __m128i d = _mm_loadl_epi64(target);
      _mm_storel_epi64(target, BlendFour<kKeyed>(d, s, op(d, s), key));
      i += 2;
    }
    if (i < count) {
      const __m128i s = LoadOne(src + i * kStep);
      const __m128i d = LoadOne(dst + i);
      // Only lane 0 is stored back.
      dst[i] = static_cast<uint32_t>(_mm_cvtsi128_si32(BlendFour<kKeyed>(d, s, op(d, s), key)));
    }
  }
};

// One colour over a span: the source lanes are the same every step.
template <typename VectorOp, typename ScalarOp>
void VectorFill(uint32_t* dst, int count, uint32_t rgb, const SpanBlend& blend) {
  // Used for unkeyed fills. The scalar op handles the tail of under four pixels, and its result
  // also has a zero top byte, matching the masked vector lanes.
  const VectorOp op(blend);
  const ScalarOp scalar(blend);
  const __m128i rgbMask = _mm_set1_epi32(static_cast<int>(kRgbMask));
  const __m128i s = _mm_set1_epi32(static_cast<int>(rgb));
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    __m128i* target = reinterpret_cast<__m128i*>(dst + i);
    _mm_storeu_si128(target, _mm_and_si128(op(_mm_loadu_si128(target), s), rgbMask));
  }
  for (; i < count; ++i) dst[i] = scalar(dst[i], rgb);
}

#endif  // __SSE2__

// ---- AVX2 ---------------------------------------------------------------------------------------

#if defined(ENGINE_AVX2_KERNELS)

// The SSE2 operations on eight pixels. The 256-bit unpack and pack instructions work within each
// 128-bit half, so unpacking and packing again keeps every pixel in its place, and the per-pixel
// arithmetic is the SSE2 kernels' own.
struct WideCopy {
  static constexpr bool kRewritable = true;
  ENGINE_AVX2 explicit WideCopy(const SpanBlend&) {}
  ENGINE_AVX2 __m256i operator()(__m256i, __m256i s) const { return s; }
};

struct WideAlpha {
  static constexpr bool kRewritable = false;
  // v, w and divide as in VectorAlpha, broadcast to sixteen 16-bit lanes.
  __m256i v, w, divide;
  ENGINE_AVX2 explicit WideAlpha(const SpanBlend& blend)
      : v(_mm256_set1_epi16(static_cast<short>(blend.value))),
        w(_mm256_set1_epi16(static_cast<short>(255 - blend.value))),
        divide(_mm256_set1_epi16(static_cast<short>(kDivide255Multiplier))) {}
  ENGINE_AVX2 __m256i Half(__m256i d16, __m256i s16) const {
    const __m256i sum = _mm256_add_epi16(_mm256_mullo_epi16(s16, v), _mm256_mullo_epi16(d16, w));
    return _mm256_srli_epi16(_mm256_mulhi_epu16(sum, divide), kDivide255Shift - 16);
  }
  ENGINE_AVX2 __m256i operator()(__m256i d, __m256i s) const {
    const __m256i zero = _mm256_setzero_si256();
    // The unpacks work within each 128-bit half, so low holds pixels 0, 1, 4 and 5 and high holds
    // 2, 3, 6 and 7; the pack puts them back in that same order.
    const __m256i low = Half(_mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi8(s, zero));
    const __m256i high = Half(_mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi8(s, zero));
    return _mm256_packus_epi16(low, high);
  }
};

template <bool kAdd, bool kFull>
struct WideAddSub {
  static constexpr bool kRewritable = false;
  __m256i factor;
  ENGINE_AVX2 explicit WideAddSub(const SpanBlend& blend)
      : factor(_mm256_set1_epi16(static_cast<short>(kFull ? 0 : ScaleFactor(blend.value)))) {}
  ENGINE_AVX2 __m256i operator()(__m256i d, __m256i s) const {
    __m256i term = s;
    if constexpr (!kFull) {
      const __m256i zero = _mm256_setzero_si256();
      // The same (channel * factor) >> 16 as VectorAddSub, within each half.
      const __m256i low = _mm256_mulhi_epu16(_mm256_unpacklo_epi8(s, zero), factor);
      const __m256i high = _mm256_mulhi_epu16(_mm256_unpackhi_epi8(s, zero), factor);
      term = _mm256_packus_epi16(low, high);
    }
    return kAdd ? _mm256_adds_epu8(d, term) : _mm256_subs_epu8(d, term);
  }
};

template <bool kReversed>
ENGINE_AVX2 inline __m256i LoadEight(const uint32_t* src) {
  if constexpr (kReversed) {
    // _mm256_permutevar8x32_epi32 with indices 7 down to 0 reverses all eight lanes across both
    // halves, so lane k holds src[-k]; src[-7] must be readable.
    const __m256i ascending = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src - 7));
    return _mm256_permutevar8x32_epi32(ascending, _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0));
  } else {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src));
  }
}

template <bool kKeyed>
ENGINE_AVX2 inline __m256i BlendEight(__m256i d, __m256i s, __m256i blended, __m256i keyRgb) {
  const __m256i rgbMask = _mm256_set1_epi32(static_cast<int>(kRgbMask));
  const __m256i out = _mm256_and_si256(blended, rgbMask);
  if constexpr (!kKeyed) {
    return out;
  } else {
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(kAlphaMask));
    const __m256i clear =
        _mm256_cmpeq_epi32(_mm256_and_si256(s, alphaMask), _mm256_setzero_si256());
    const __m256i keyColour = _mm256_cmpeq_epi32(_mm256_and_si256(s, rgbMask), keyRgb);
    // _mm256_blendv_epi8 takes d's byte wherever the mask byte's high bit is set. The compares
    // produce all-ones pixels, so the choice is made per pixel, as in BlendFour.
    return _mm256_blendv_epi8(out, d, _mm256_or_si256(clear, keyColour));
  }
}

// Eight pixels per step; what is left (under eight) goes to the SSE2 kernel of the same
// operation, so that every pixel gets the same arithmetic. Copies of eight or more end with one
// more step over the last eight instead.
template <typename WideOp, typename VectorOp>
struct Avx2Family {
  template <bool kKeyed, bool kReversed>
  ENGINE_AVX2 static void Run(uint32_t* dst, const uint32_t* src, int count,
                              const SpanBlend& blend) {
    constexpr std::ptrdiff_t kStep = kReversed ? -1 : 1;
    const WideOp op(blend);
    const __m256i key = _mm256_set1_epi32(static_cast<int>(blend.keyRgb));
    int i = 0;
    // Example: 13 pixels take one eight-step; the SSE2 kernel then gets the last 5 from dst + 8
    // and src + 8 * kStep, as one four-step and one single pixel. A copy over 13 instead steps
    // again over pixels 5 to 12.
    for (; i + 8 <= count; i += 8) Step<kKeyed, kReversed>(op, key, dst + i, src + i * kStep);
    // An exact multiple of eight leaves no tail.
    if (i == count) return;
    if constexpr (WideOp::kRewritable) {
      if (count >= 8) {
        Step<kKeyed, kReversed>(op, key, dst + count - 8, src + (count - 8) * kStep);
        return;
      }
    }
    // The source offset keeps its direction, so a reversed remainder starts i pixels before src.
    Sse2Family<VectorOp>::template Run<kKeyed, kReversed>(dst + i, src + i * kStep, count - i,
                                                          blend);
  }

  template <bool kKeyed, bool kReversed>
  ENGINE_AVX2 static inline void Step(const WideOp& op, __m256i key, uint32_t* dst,
                                      const uint32_t* src) {
    const __m256i s = LoadEight<kReversed>(src);
    __m256i* target = reinterpret_cast<__m256i*>(dst);
    const __m256i d = _mm256_loadu_si256(target);
    _mm256_storeu_si256(target, BlendEight<kKeyed>(d, s, op(d, s), key));
  }
};

template <typename WideOp, typename VectorOp, typename ScalarOp>
ENGINE_AVX2 void WideFill(uint32_t* dst, int count, uint32_t rgb, const SpanBlend& blend) {
  // The remainder under eight goes to VectorFill, which takes fours and then single pixels through
  // the scalar op.
  const WideOp op(blend);
  const __m256i rgbMask = _mm256_set1_epi32(static_cast<int>(kRgbMask));
  const __m256i s = _mm256_set1_epi32(static_cast<int>(rgb));
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    __m256i* target = reinterpret_cast<__m256i*>(dst + i);
    _mm256_storeu_si256(target, _mm256_and_si256(op(_mm256_loadu_si256(target), s), rgbMask));
  }
  VectorFill<VectorOp, ScalarOp>(dst + i, count - i, rgb, blend);
}

#endif  // ENGINE_AVX2_KERNELS

}  // namespace

// Chooses the scalar instantiation for the blend's operation, key test and direction; the returned
// pointer is then called with the same blend.
SpanKernel PortableKernel(const SpanBlend& blend, bool keyed, bool reversed) {
  switch (OpFor(blend)) {
    case KernelOp::Alpha: return Variant<PortableFamily<ScalarAlpha>>(keyed, reversed);
    case KernelOp::AddFull:
      return Variant<PortableFamily<ScalarAddSub<true, true>>>(keyed, reversed);
    case KernelOp::AddScaled:
      return Variant<PortableFamily<ScalarAddSub<true, false>>>(keyed, reversed);
    case KernelOp::SubtractFull:
      return Variant<PortableFamily<ScalarAddSub<false, true>>>(keyed, reversed);
    case KernelOp::SubtractScaled:
      return Variant<PortableFamily<ScalarAddSub<false, false>>>(keyed, reversed);
    default: return Variant<PortableFamily<ScalarCopy>>(keyed, reversed);
  }
}

void CompositePortable(uint32_t* dst, const uint32_t* src, int count, int srcStep, bool keyed,
                       const SpanBlend& blend) {
  // Only the sign of srcStep is used: a negative step picks the reversed kernel, and anything else
  // picks the forward one.
  PortableKernel(blend, keyed, srcStep < 0)(dst, src, count, blend);
}

void FillPortable(uint32_t* dst, int count, uint32_t rgb, const SpanBlend& blend) {
  // One source pixel read over and over: a step of 0.
  switch (OpFor(blend)) {
    // Fills are never keyed, so ScalarRun gets kKeyed false and a key of 0.
    case KernelOp::Alpha: ScalarRun<false>(dst, &rgb, count, 0, 0, ScalarAlpha(blend)); return;
    case KernelOp::AddFull:
      ScalarRun<false>(dst, &rgb, count, 0, 0, ScalarAddSub<true, true>(blend));
      return;
    case KernelOp::AddScaled:
      ScalarRun<false>(dst, &rgb, count, 0, 0, ScalarAddSub<true, false>(blend));
      return;
    case KernelOp::SubtractFull:
      ScalarRun<false>(dst, &rgb, count, 0, 0, ScalarAddSub<false, true>(blend));
      return;
    case KernelOp::SubtractScaled:
      ScalarRun<false>(dst, &rgb, count, 0, 0, ScalarAddSub<false, false>(blend));
      return;
    // A copy needs no arithmetic: rgb is written as passed.
    default: std::fill(dst, dst + count, rgb); return;
  }
}

#if defined(__SSE2__)

// The same selection as PortableKernel, over the SSE2 families.
SpanKernel Sse2Kernel(const SpanBlend& blend, bool keyed, bool reversed) {
  switch (OpFor(blend)) {
    case KernelOp::Alpha: return Variant<Sse2Family<VectorAlpha>>(keyed, reversed);
    case KernelOp::AddFull: return Variant<Sse2Family<VectorAddSub<true, true>>>(keyed, reversed);
    case KernelOp::AddScaled:
      return Variant<Sse2Family<VectorAddSub<true, false>>>(keyed, reversed);
    case KernelOp::SubtractFull:
      return Variant<Sse2Family<VectorAddSub<false, true>>>(keyed, reversed);
    case KernelOp::SubtractScaled:
      return Variant<Sse2Family<VectorAddSub<false, false>>>(keyed, reversed);
    default: return Variant<Sse2Family<VectorCopy>>(keyed, reversed);
  }
}

void CompositeSse2(uint32_t* dst, const uint32_t* src, int count, int srcStep, bool keyed,
                   const SpanBlend& blend) {
  // As in CompositePortable, only the sign of srcStep chooses the direction.
  Sse2Kernel(blend, keyed, srcStep < 0)(dst, src, count, blend);
}

void FillSse2(uint32_t* dst, int count, uint32_t rgb, const SpanBlend& blend) {
  switch (OpFor(blend)) {
    case KernelOp::Alpha: VectorFill<VectorAlpha, ScalarAlpha>(dst, count, rgb, blend); return;
    case KernelOp::AddFull:
    case KernelOp::AddScaled:
    case KernelOp::SubtractFull:
    case KernelOp::SubtractScaled: {
      // The scaled colour is the same for every pixel: one saturating byte operation each.
      const uint32_t term = ScalarAddSub<true, false>(blend)(0, rgb);
      // Add or subtract is read from the mode, since the four cases share this branch.
      if (blend.mode == kBlendAdd) {
        VectorFill<VectorAddSub<true, true>, ScalarAddSub<true, true>>(dst, count, term, blend);
      } else {
        VectorFill<VectorAddSub<false, true>, ScalarAddSub<false, true>>(dst, count, term, blend);
      }
      return;
    }
    default: std::fill(dst, dst + count, rgb); return;
  }
}

#endif  // __SSE2__

#if defined(ENGINE_AVX2_KERNELS)

// Pairs each AVX2 operation with the SSE2 operation that takes its remainder, so both parts of a
// span get the same arithmetic.
SpanKernel Avx2Kernel(const SpanBlend& blend, bool keyed, bool reversed) {
  switch (OpFor(blend)) {
    case KernelOp::Alpha: return Variant<Avx2Family<WideAlpha, VectorAlpha>>(keyed, reversed);
    case KernelOp::AddFull:
      return Variant<Avx2Family<WideAddSub<true, true>, VectorAddSub<true, true>>>(keyed, reversed);
    case KernelOp::AddScaled:
      return Variant<Avx2Family<WideAddSub<true, false>, VectorAddSub<true, false>>>(keyed,
                                                                                   reversed);
    case KernelOp::SubtractFull:
      return Variant<Avx2Family<WideAddSub<false, true>, VectorAddSub<false, true>>>(keyed,
                                                                                   reversed);
    case KernelOp::SubtractScaled:
      return Variant<Avx2Family<WideAddSub<false, false>, VectorAddSub<false, false>>>(keyed,
                                                                                     reversed);
    default: return Variant<Avx2Family<WideCopy, VectorCopy>>(keyed, reversed);
  }
}

void CompositeAvx2(uint32_t* dst, const uint32_t* src, int count, int srcStep, bool keyed,
                   const SpanBlend& blend) {
  Avx2Kernel(blend, keyed, srcStep < 0)(dst, src, count, blend);
}

// The same split as FillSse2, with eight-pixel steps taken first.
void FillAvx2(uint32_t* dst, int count, uint32_t rgb, const SpanBlend& blend) {
  switch (OpFor(blend)) {
    case KernelOp::Alpha:
      WideFill<WideAlpha, VectorAlpha, ScalarAlpha>(dst, count, rgb, blend);
      return;
    case KernelOp::AddFull:
    case KernelOp::AddScaled:
    case KernelOp::SubtractFull:
    case KernelOp::SubtractScaled: {
      // The term is computed once, as in FillSse2, then applied unscaled by the Full operations.
      const uint32_t term = ScalarAddSub<true, false>(blend)(0, rgb);
      if (blend.mode == kBlendAdd) {
        WideFill<WideAddSub<true, true>, VectorAddSub<true, true>, ScalarAddSub<true, true>>(
            dst, count, term, blend);
      } else {
        WideFill<WideAddSub<false, true>, VectorAddSub<false, true>, ScalarAddSub<false, true>>(
            dst, count, term, blend);
      }
      return;
    }
    default: std::fill(dst, dst + count, rgb); return;
  }
}

#endif  // ENGINE_AVX2_KERNELS

}  // namespace platform
