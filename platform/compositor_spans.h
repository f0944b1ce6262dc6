// Shared by the compositor's source files and its tests: the exact byte arithmetic of the blend
// modes, the span kernels every drawing call ends in (plain reference loops, portable loops and
// SSE2), the switch between them, and the runs of pixels found once per picture.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/internal.h"
#include "platform/kit.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Eight-pixel kernels for x86-64 processors that have AVX2, compiled into every x86-64 build
// (with the target attribute, not a compiler flag) and used only where the processor reports
// AVX2 at run time. Other targets (WebAssembly among them) have no such path.
#if defined(__x86_64__) && defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__)) && \
    !defined(__EMSCRIPTEN__)
#define ENGINE_AVX2_KERNELS 1
#include <immintrin.h>
#define ENGINE_AVX2 __attribute__((target("avx2")))
#endif

namespace platform {

// ---- exact arithmetic ---------------------------------------------------------------------------

// floor(x / 255) for every 0 <= x <= 65535 as a multiply and a shift. 2^23 / 255 is 32896.502,
// so the multiplier 32897 overshoots by under 0.498 / 2^23 per unit of x, less than 0.0039 in
// all; x / 255 stays at least 1/255 (0.0039216) below the next integer, so the floor is kept.
constexpr uint32_t kDivide255Multiplier = 0x8081;
constexpr int kDivide255Shift = 23;
constexpr uint32_t DivideBy255(uint32_t x) {
  return (x * kDivide255Multiplier) >> kDivide255Shift;
}

// floor(s * v / 255) for 0 <= s <= 255 and 0 <= v <= 255 as a multiply-high:
// (s * ScaleFactor(v)) >> 16. The factor ceil(v * 65536 / 255) overshoots by under 1/65536, so
// the product is at most 255/65536 (0.00389) too large, again less than the 1/255 gap. Up to
// 254 the factor fits a 16-bit lane; 255 gives 65536, which keeps s, and the vector kernels
// use s itself there.
constexpr uint32_t ScaleFactor(int v) { return (static_cast<uint32_t>(v) * 65536u + 254u) / 255u; }
constexpr uint32_t ScaleChannel(uint32_t s, uint32_t factor) { return (s * factor) >> 16; }

// ---- span kernels -------------------------------------------------------------------------------

// How a draw call is carried out. Every path gives the same bytes; Reference is the plain
// per-pixel statement (no picture runs, no precomputed row spans), kept to check the others.
enum class CompositorPath { Reference, Portable, Sse2, Avx2 };

// The blend in force for one span.
struct SpanBlend {
  int mode = kBlendOpaque;
  int value = 255;  // 0-255
  uint32_t keyRgb = 0;
};

// A kernel with the blend mode, the direction and the key test chosen: draws `count` source
// pixels onto dst, src moving forwards (or backwards, for a kernel chosen reversed). Keyed
// kernels skip pixels of the key colour or of alpha 0. Draw calls choose one kernel and use it
// for all their runs.
using SpanKernel = void (*)(uint32_t* dst, const uint32_t* src, int count, const SpanBlend& blend);
SpanKernel ReferenceKernel(bool keyed, bool reversed);
SpanKernel PortableKernel(const SpanBlend& blend, bool keyed, bool reversed);
#if defined(__SSE2__)
SpanKernel Sse2Kernel(const SpanBlend& blend, bool keyed, bool reversed);
#endif
#if defined(ENGINE_AVX2_KERNELS)
// Only to be called where Avx2Available().
SpanKernel Avx2Kernel(const SpanBlend& blend, bool keyed, bool reversed);
#endif

// The same for one span: src moves by srcStep (1, or -1 for a mirrored run).
using CompositeFn = void (*)(uint32_t* dst, const uint32_t* src, int count, int srcStep,
                             bool keyed, const SpanBlend& blend);
// Blends one colour (0x00RRGGBB) over `count` pixels.
using FillFn = void (*)(uint32_t* dst, int count, uint32_t rgb, const SpanBlend& blend);

void CompositeReference(uint32_t* dst, const uint32_t* src, int count, int srcStep, bool keyed,
                        const SpanBlend& blend);
void FillReference(uint32_t* dst, int count, uint32_t rgb, const SpanBlend& blend);
void CompositePortable(uint32_t* dst, const uint32_t* src, int count, int srcStep, bool keyed,
                       const SpanBlend& blend);
void FillPortable(uint32_t* dst, int count, uint32_t rgb, const SpanBlend& blend);
#if defined(__SSE2__)
void CompositeSse2(uint32_t* dst, const uint32_t* src, int count, int srcStep, bool keyed,
                   const SpanBlend& blend);
void FillSse2(uint32_t* dst, int count, uint32_t rgb, const SpanBlend& blend);
#endif
#if defined(ENGINE_AVX2_KERNELS)
void CompositeAvx2(uint32_t* dst, const uint32_t* src, int count, int srcStep, bool keyed,
                   const SpanBlend& blend);
void FillAvx2(uint32_t* dst, int count, uint32_t rgb, const SpanBlend& blend);
#endif

// True when this build has the AVX2 kernels and the processor (and system) can run them.
bool Avx2Available();

// The path used unless a test asks for another: AVX2 where the build has it and the processor
// runs it, else SSE2 wherever the compiler targets it, else the portable loops.
CompositorPath FastestCompositorPath();
// Paths this build and processor have; asking for one that is missing gives the fastest below
// it (AVX2 gives SSE2, SSE2 gives portable).
void UseCompositorPath(CompositorPath path);
CompositorPath CurrentCompositorPath();
// True for the paths that use the SSE2 helpers below (SSE2, and AVX2 where a kernel has no
// wider form).
inline bool PathUsesSse2(CompositorPath path) {
  return path == CompositorPath::Sse2 || path == CompositorPath::Avx2;
}

#if defined(__SSE2__)
// The opaque copy on the SSE2 path, inlined into the draw loops that call it for every run:
// eight or four pixels per step, and a last step over the last four pixels (a copied pixel
// drawn again is the same). src moves backwards for a mirrored run.
template <bool kReversed>
inline void CopyPixelsSse2(uint32_t* dst, const uint32_t* src, int count) {
  const __m128i rgbMask = _mm_set1_epi32(0x00FFFFFF);
  const auto copyFour = [&](int at) {
    __m128i s;
    if constexpr (kReversed) {
      s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src - at - 3));
      s = _mm_shuffle_epi32(s, _MM_SHUFFLE(0, 1, 2, 3));
    } else {
      s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + at));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + at), _mm_and_si128(s, rgbMask));
  };
  if (count < 4) {
    for (int i = 0; i < count; ++i) dst[i] = src[kReversed ? -i : i] & 0x00FFFFFFu;
    return;
  }
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    copyFour(i);
    copyFour(i + 4);
  }
  if (i + 4 <= count) {
    copyFour(i);
    i += 4;
  }
  if (i < count) copyFour(count - 4);
}
#endif

// True when the blend draws the source over whatever the screen holds.
inline bool BlendCopies(const SpanBlend& blend) {
  return blend.mode != kBlendAlpha && blend.mode != kBlendAdd && blend.mode != kBlendSubtract;
}

struct PictureRuns;
// A picture rotated by `angle` radians and scaled about its centre (compositor_rotated.cpp).
// With runs, only the box that holds them is sampled: the rest changes nothing under the blend
// the runs were chosen for.
void DrawRotatedOf(const Image& image, const PictureRuns* runs, int centreX, int centreY,
                   double scale, double angle, bool keyed, bool mirrored);

// The blend in force and the span operations under it (compositor.cpp).
SpanBlend CurrentSpanBlend();
SpanKernel CurrentSpanKernel(bool keyed, bool reversed);
void CompositeSpan(uint32_t* dst, const uint32_t* src, int count, int srcStep, bool keyed);
void FillSpan(uint32_t* dst, int count, uint32_t colour);
uint32_t BlendPixelReference(int mode, int value, uint32_t dst, uint32_t src);

// ---- picture runs -------------------------------------------------------------------------------

// Columns [begin, end) of row `line`.
struct PixelRun {
  int32_t line = 0;
  int32_t begin = 0;
  int32_t end = 0;
};

// Runs of one picture, row by row: row y owns runs[rowFirst[y] .. rowFirst[y + 1]). The box
// [left, right) x [top, bottom) holds every run (empty when there are none): outside it a draw
// under the same blend changes nothing.
struct PictureRuns {
  std::vector<uint32_t> rowFirst;
  std::vector<PixelRun> runs;
  int left = 0, top = 0, right = 0, bottom = 0;
  // Per pixel, row by row: how far it lies from the nearest run pixel, counted in whole pixels
  // along the farther axis (0 in a run, at most kFarClearance). Only rotated draws use it, so it
  // is found on the picture's first rotated draw and dropped with the runs.
  mutable std::vector<uint8_t> clearance;
  // Whether the clearance leaves enough to pass over to pay for its probes (ClearanceSkips);
  // valid once the clearance is found.
  mutable bool clearanceSkips = false;
};

constexpr int kFarClearance = 255;

// The pixels a keyed draw shows: alpha not 0 and RGB not the key.
void FindVisibleRuns(const Image& image, uint32_t keyRgb, PictureRuns* out);
// The pixels whose RGB is not black: the only ones that change the screen when added or
// subtracted.
void FindInkRuns(const Image& image, PictureRuns* out);
// Both: the pixels a keyed draw adds or subtracts.
void FindVisibleInkRuns(const Image& image, uint32_t keyRgb, PictureRuns* out);

// The clearance of every pixel of `image` from the runs (found for that picture).
void FindClearance(const Image& image, const PictureRuns& runs, std::vector<uint8_t>* out);
// True when enough of the runs' box lies far from every run pixel that a rotated draw passing
// over those stretches saves more than its probes cost. A picture dense with runs (a spark, an
// explosion) is drawn faster by sampling its box whole.
bool ClearanceSkips(const Image& image, const PictureRuns& runs,
                    const std::vector<uint8_t>& clearance);

// The runs of a stored picture (image_store.cpp), found when it is stored and again after the
// transparent colour changed or the picture was captured into. nullptr for a bad handle.
const PictureRuns* VisibleRunsOf(int handle, uint32_t keyRgb);
const PictureRuns* InkRunsOf(int handle);
const PictureRuns* VisibleInkRunsOf(int handle, uint32_t keyRgb);
void ForgetPictureRuns(int handle);  // its pixels changed

}  // namespace platform
