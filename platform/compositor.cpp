// The software compositor's core: the 640 x 480 back buffer, the blend mode and transparent
// colour in force, the span operations every drawing call ends in, and the frame operations.
// The reference span loops live here; the fast kernels that must match them byte for byte are
// in compositor_spans.cpp.
//
// Blend arithmetic is integer only, so that every machine produces the same bytes. Per channel,
// with s the source, d the destination and v the blend value (0-255), all divisions floor:
//   0 opaque      d' = s                       (v ignored)
//   1 alpha       d' = (s*v + d*(255-v)) / 255  (= floor of d + (s-d)*v/255; v 255 gives s)
//   2 additive    d' = min(255, d + s*v/255)
//   3 subtractive d' = max(0,   d - s*v/255)
// Unknown modes behave as opaque. The back buffer's top byte is always written as 0.
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>

#include "platform/compositor_spans.h"
#include "platform/internal.h"
#include "platform/kit.h"
#include "platform/runner.h"

namespace platform {

namespace {

constexpr uint32_t kRgbMask = 0x00FFFFFFu;
constexpr uint32_t kAlphaMask = 0xFF000000u;
constexpr uint32_t kDefaultTransparent = 0x0000FF00u;  // pure green

struct CompositorState {
  SpanBlend blend{kBlendOpaque, 255, kDefaultTransparent};
  CompositorPath path = CompositorPath::Portable;
  FillFn fill = FillPortable;
};

FillFn FillFor(CompositorPath path);

CompositorState StartingState() {
  CompositorState state;
  state.path = FastestCompositorPath();
  state.fill = FillFor(state.path);
  return state;
}

CompositorState compositor = StartingState();

// The back buffer and the frame last presented, which trade places instead of being copied: a
// present only notes that the back buffer is the frame shown, and a clear after it hands that
// buffer over whole and takes the other one to draw on. A clear is written only when something
// looks at the screen or draws on it, and never under a copy that covers part of it: each row
// keeps the columns still owed their black, and a covering copy takes its own columns off them.
// The play frame's background, in up to four pieces that cover the screen, so never waits for a
// clear, and each row of the back buffer is written once by the background.
// An opaque, unkeyed copy of a stored picture onto the screen rectangle [left, right) x [top,
// bottom): the screen pixel (x, y) takes the source pixel at src + (y - top) * pitch + (x - left).
// Rows [top, written) are on the screen already (a draw lower down asked only for those).
struct DeferredCopy {
  const uint32_t* src = nullptr;
  int64_t pitch = 0;
  int left = 0, top = 0, right = 0, bottom = 0;
  int written = 0;
};
constexpr int kMostDeferredCopies = 8;

// What the back buffer owes and has not written yet.
struct OwedWrites {
  // Rows that are black in part or whole, but not yet written so; in each, the columns
  // [pendingLeft, pendingRight) (none where left >= right, and then not counted).
  int pendingRows = 0;
  int16_t pendingLeft[kScreenHeight] = {};
  int16_t pendingRight[kScreenHeight] = {};
  // Covering copies of stored pictures not yet written, in the order drawn (see DeferCopy).
  DeferredCopy deferred[kMostDeferredCopies];
  int deferredCount = 0;
};

struct Screens {
  uint32_t first[kScreenWidth * kScreenHeight] = {};
  uint32_t second[kScreenWidth * kScreenHeight] = {};
  uint32_t* back = first;
  uint32_t* presented = second;
  bool backIsPresented = false;  // the last present showed the back buffer as it is now
  OwedWrites owed;
};

Screens screens;
constexpr size_t kScreenPixels = size_t{kScreenWidth} * kScreenHeight;

void KeepPresentedFrame() {
  if (!screens.backIsPresented) return;
  std::copy(screens.back, screens.back + kScreenPixels, screens.presented);
  screens.backIsPresented = false;
}

void WritePendingClear() {
  if (screens.owed.pendingRows == 0) return;
  for (int y = 0; y < kScreenHeight; ++y) {
    const int left = screens.owed.pendingLeft[y], right = screens.owed.pendingRight[y];
    if (left < right) {
      uint32_t* row = screens.back + y * kScreenWidth;
      std::fill(row + left, row + right, 0u);
      screens.owed.pendingLeft[y] = screens.owed.pendingRight[y];
    }
  }
  screens.owed.pendingRows = 0;
}

// The rectangle [left, right) x [top, bottom), which the caller is about to draw over entirely,
// needs no clear of its own. A row whose owed columns it splits in two has the left part
// written now; an edge it cuts off just shrinks what the row owes.
void TakeCoveredFromPendingClear(int64_t left, int64_t top, int64_t right, int64_t bottom) {
  if (screens.owed.pendingRows == 0) return;
  for (int64_t y = top; y < bottom; ++y) {
    int16_t& owedLeft = screens.owed.pendingLeft[y];
    int16_t& owedRight = screens.owed.pendingRight[y];
    if (owedLeft >= owedRight || right <= owedLeft || left >= owedRight) continue;
    if (left <= owedLeft) {
      owedLeft = static_cast<int16_t>(std::min<int64_t>(right, owedRight));
    } else if (right >= owedRight) {
      owedRight = static_cast<int16_t>(left);
    } else {
      uint32_t* row = screens.back + y * kScreenWidth;
      std::fill(row + owedLeft, row + left, 0u);
      owedLeft = static_cast<int16_t>(right);
    }
    if (owedLeft >= owedRight) screens.owed.pendingRows -= 1;
  }
}

// The whole back buffer owes its black, and copies not yet written lie under it unseen.
void OweWholeClear() {
  screens.owed.deferredCount = 0;
  std::fill(std::begin(screens.owed.pendingLeft), std::end(screens.owed.pendingLeft), int16_t{0});
  std::fill(std::begin(screens.owed.pendingRight), std::end(screens.owed.pendingRight),
            static_cast<int16_t>(kScreenWidth));
  screens.owed.pendingRows = kScreenHeight;
}

void CopyRow(uint32_t* dst, const uint32_t* src, int count) {
#if defined(__SSE2__)
  CopyPixelsSse2<false>(dst, src, count);
#else
  for (int i = 0; i < count; ++i) dst[i] = src[i] & kRgbMask;
#endif
}

// Writes the deferred copies' rows above `limit` (all of them by default) row by row, each
// row's copies in the order drawn: the back buffer and the sources are read and written front
// to back once, where the copies one by one would stream the screen once per copy (the
// scrolling background's pieces are narrow columns). A row of one copy written before a later
// copy was deferred is simply not written again: every row still gets its copies in order.
void WriteDeferredCopies(int64_t limit = kScreenHeight) {
  const int count = screens.owed.deferredCount;
  if (count == 0) return;
  int top = kScreenHeight, bottom = 0;
  for (int i = 0; i < count; ++i) {
    top = std::min(top, screens.owed.deferred[i].written);
    bottom = std::max(bottom, screens.owed.deferred[i].bottom);
  }
  bottom = static_cast<int>(std::min<int64_t>(bottom, limit));
  for (int y = top; y < bottom; ++y) {
    uint32_t* row = screens.back + y * kScreenWidth;
    for (int i = 0; i < count; ++i) {
      const DeferredCopy& copy = screens.owed.deferred[i];
      if (y < copy.written || y >= copy.bottom) continue;
      CopyRow(row + copy.left, copy.src + (y - copy.top) * copy.pitch, copy.right - copy.left);
    }
  }
  // The copies written whole leave the list; the others keep their order.
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    DeferredCopy& copy = screens.owed.deferred[i];
    copy.written = std::max(copy.written, std::min(bottom, copy.bottom));
    if (copy.written < copy.bottom) screens.owed.deferred[kept++] = copy;
  }
  screens.owed.deferredCount = kept;
}

int Channel(uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFFu); }

uint32_t Pack(int r, int g, int b) {
  return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
         static_cast<uint32_t>(b);
}

// ---- the reference loops' per-channel operations --------------------------------------------

inline int AlphaChannel(int d, int s, int v) { return (s * v + d * (255 - v)) / 255; }
inline int AddChannel(int d, int scaledS) { return std::min(255, d + scaledS); }
inline int SubtractChannel(int d, int scaledS) { return std::max(0, d - scaledS); }

struct AlphaOp {
  int v;
  uint32_t operator()(uint32_t d, uint32_t s) const {
    return Pack(AlphaChannel(Channel(d, 16), Channel(s, 16), v),
                AlphaChannel(Channel(d, 8), Channel(s, 8), v),
                AlphaChannel(Channel(d, 0), Channel(s, 0), v));
  }
};

struct AddOp {
  int v;
  uint32_t operator()(uint32_t d, uint32_t s) const {
    return Pack(AddChannel(Channel(d, 16), Channel(s, 16) * v / 255),
                AddChannel(Channel(d, 8), Channel(s, 8) * v / 255),
                AddChannel(Channel(d, 0), Channel(s, 0) * v / 255));
  }
};

struct SubtractOp {
  int v;
  uint32_t operator()(uint32_t d, uint32_t s) const {
    return Pack(SubtractChannel(Channel(d, 16), Channel(s, 16) * v / 255),
                SubtractChannel(Channel(d, 8), Channel(s, 8) * v / 255),
                SubtractChannel(Channel(d, 0), Channel(s, 0) * v / 255));
  }
};

bool IsKeyed(uint32_t pixel, uint32_t keyRgb) {
  return (pixel & kAlphaMask) == 0 || (pixel & kRgbMask) == keyRgb;
}

template <typename Op>
void BlendSpan(uint32_t* dst, const uint32_t* src, int count, int srcStep, bool keyed,
               uint32_t key, Op op) {
  for (int i = 0; i < count; ++i) {
    const uint32_t s = src[static_cast<std::ptrdiff_t>(i) * srcStep];
    if (keyed && IsKeyed(s, key)) continue;
    dst[i] = op(dst[i], s);
  }
}

void CopySpan(uint32_t* dst, const uint32_t* src, int count, int srcStep, bool keyed,
              uint32_t key) {
  for (int i = 0; i < count; ++i) {
    const uint32_t s = src[static_cast<std::ptrdiff_t>(i) * srcStep];
    if (keyed && IsKeyed(s, key)) continue;
    dst[i] = s & kRgbMask;
  }
}

// A shape's colour is one source pixel for the whole span: each channel's scaled term is
// computed once.
template <typename ChannelOp>
void FillScaled(uint32_t* dst, int count, uint32_t colour, int v, ChannelOp channelOp) {
  const int r = Channel(colour, 16) * v / 255;
  const int g = Channel(colour, 8) * v / 255;
  const int b = Channel(colour, 0) * v / 255;
  for (int i = 0; i < count; ++i) {
    const uint32_t d = dst[i];
    dst[i] = Pack(channelOp(Channel(d, 16), r), channelOp(Channel(d, 8), g),
                  channelOp(Channel(d, 0), b));
  }
}

FillFn FillFor(CompositorPath path) {
  switch (path) {
    case CompositorPath::Reference: return FillReference;
#if defined(ENGINE_AVX2_KERNELS)
    case CompositorPath::Avx2: return FillAvx2;
#endif
#if defined(__SSE2__)
    case CompositorPath::Sse2: return FillSse2;
#endif
    default: return FillPortable;
  }
}

void SelectPath(CompositorPath path) {
  if (path == CompositorPath::Avx2 && !Avx2Available()) path = CompositorPath::Sse2;
#if !defined(__SSE2__)
  if (path == CompositorPath::Sse2) path = CompositorPath::Portable;
#endif
  compositor.path = path;
  compositor.fill = FillFor(path);
}

template <bool kKeyed, bool kReversed>
void ReferenceRun(uint32_t* dst, const uint32_t* src, int count, const SpanBlend& blend) {
  CompositeReference(dst, src, count, kReversed ? -1 : 1, kKeyed, blend);
}

}  // namespace

// The plain statement of the blend rules above, one pixel at a time; the span loops must agree
// with it bit for bit.
uint32_t BlendPixelReference(int mode, int value, uint32_t dst, uint32_t src) {
  const int v = std::clamp(value, 0, 255);
  int out[3];
  for (int c = 0; c < 3; ++c) {
    const int shift = 16 - 8 * c;
    const int d = Channel(dst, shift);
    const int s = Channel(src, shift);
    switch (mode) {
      case kBlendAlpha: out[c] = (s * v + d * (255 - v)) / 255; break;
      case kBlendAdd: out[c] = std::min(255, d + s * v / 255); break;
      case kBlendSubtract: out[c] = std::max(0, d - s * v / 255); break;
      default: out[c] = s; break;
    }
  }
  return Pack(out[0], out[1], out[2]);
}

// The reference span loops: the blend rules written out pixel by pixel, kept as the measure
// of the fast kernels.
void CompositeReference(uint32_t* dst, const uint32_t* src, int count, int srcStep, bool keyed,
                        const SpanBlend& blend) {
  const int v = blend.value;
  const uint32_t key = blend.keyRgb;
  switch (blend.mode) {
    case kBlendAlpha: BlendSpan(dst, src, count, srcStep, keyed, key, AlphaOp{v}); return;
    case kBlendAdd: BlendSpan(dst, src, count, srcStep, keyed, key, AddOp{v}); return;
    case kBlendSubtract: BlendSpan(dst, src, count, srcStep, keyed, key, SubtractOp{v}); return;
    default: CopySpan(dst, src, count, srcStep, keyed, key); return;
  }
}

void FillReference(uint32_t* dst, int count, uint32_t rgb, const SpanBlend& blend) {
  const int v = blend.value;
  switch (blend.mode) {
    case kBlendAlpha: {
      const AlphaOp op{v};
      for (int i = 0; i < count; ++i) dst[i] = op(dst[i], rgb);
      return;
    }
    case kBlendAdd: FillScaled(dst, count, rgb, v, AddChannel); return;
    case kBlendSubtract: FillScaled(dst, count, rgb, v, SubtractChannel); return;
    default: std::fill(dst, dst + count, rgb); return;
  }
}

bool Avx2Available() {
#if defined(ENGINE_AVX2_KERNELS)
  // Asked once: the answer is the processor's and the system's (the system must save the wide
  // registers, which the compiler's check includes).
  static const bool available = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return available;
#else
  return false;
#endif
}

CompositorPath FastestCompositorPath() {
  if (Avx2Available()) return CompositorPath::Avx2;
#if defined(__SSE2__)
  return CompositorPath::Sse2;
#else
  return CompositorPath::Portable;
#endif
}

void UseCompositorPath(CompositorPath path) { SelectPath(path); }

CompositorPath CurrentCompositorPath() { return compositor.path; }

SpanKernel ReferenceKernel(bool keyed, bool reversed) {
  if (keyed) return reversed ? ReferenceRun<true, true> : ReferenceRun<true, false>;
  return reversed ? ReferenceRun<false, true> : ReferenceRun<false, false>;
}

SpanBlend CurrentSpanBlend() { return compositor.blend; }

SpanKernel CurrentSpanKernel(bool keyed, bool reversed) {
  switch (compositor.path) {
    case CompositorPath::Reference: return ReferenceKernel(keyed, reversed);
#if defined(ENGINE_AVX2_KERNELS)
    case CompositorPath::Avx2: return Avx2Kernel(compositor.blend, keyed, reversed);
#endif
#if defined(__SSE2__)
    case CompositorPath::Sse2: return Sse2Kernel(compositor.blend, keyed, reversed);
#endif
    default: return PortableKernel(compositor.blend, keyed, reversed);
  }
}

void CompositeSpan(uint32_t* dst, const uint32_t* src, int count, int srcStep, bool keyed) {
  CurrentSpanKernel(keyed, srcStep < 0)(dst, src, count, compositor.blend);
}

void FillSpan(uint32_t* dst, int count, uint32_t colour) {
  compositor.fill(dst, count, colour & kRgbMask, compositor.blend);
}

uint32_t* MutableBackBuffer() {
  SettleBackBufferDraws();
  KeepPresentedFrame();
  WritePendingClear();
  WriteDeferredCopies();
  return screens.back;
}

uint32_t* BackBufferRows(int64_t top, int64_t bottom) {
  SettleBackBufferDraws();
  KeepPresentedFrame();
  WritePendingClear();
  if (top < bottom) WriteDeferredCopies(bottom);
  return screens.back;
}

uint32_t* BackBufferCovering(int64_t left, int64_t top, int64_t right, int64_t bottom) {
  SettleBackBufferDraws();
  KeepPresentedFrame();
  TakeCoveredFromPendingClear(left, top, right, bottom);
  WriteDeferredCopies(bottom);
  return screens.back;
}

void DeferCopy(const uint32_t* src, int64_t pitch, int64_t left, int64_t top, int64_t right,
               int64_t bottom) {
  SettleBackBufferDraws();
  KeepPresentedFrame();
  TakeCoveredFromPendingClear(left, top, right, bottom);
  if (screens.owed.deferredCount == kMostDeferredCopies) WriteDeferredCopies();
  DeferredCopy& copy = screens.owed.deferred[screens.owed.deferredCount++];
  copy.src = src;
  copy.pitch = pitch;
  copy.left = static_cast<int>(left);
  copy.top = static_cast<int>(top);
  copy.right = static_cast<int>(right);
  copy.bottom = static_cast<int>(bottom);
  copy.written = copy.top;
}

void SettleBackBuffer() {
  SettleRecordedDraws();
  WriteDeferredCopies();
}

const uint32_t* BackBufferPixels() {
  SettleBackBufferDraws();
  WritePendingClear();
  WriteDeferredCopies();
  return screens.back;
}

void MarkBackBufferPresented() {
  ForgetShownFrameDraws();
  // A recorded frame stays black-and-owed until something looks at it.
  if (!BackBufferIsRecorded()) {
    WritePendingClear();
    WriteDeferredCopies();
  }
  screens.backIsPresented = true;
}

const uint32_t* PresentedPixels() {
  SettlePresentedDraws();
  return screens.backIsPresented ? screens.back : screens.presented;
}

bool BackBufferIsPresented() { return screens.backIsPresented; }

void DrawRecordedOntoBack(void (*play)()) {
  const bool shown = screens.backIsPresented;
  screens.backIsPresented = false;  // the draws complete the shown frame, not a new one
  play();
  if (shown) {
    WritePendingClear();
    WriteDeferredCopies();
    screens.backIsPresented = true;
  }
}

void DrawRecordedOntoPresented(void (*play)()) {
  // Only a clear hands the shown frame over, so the back buffer is not the shown one here.
  const OwedWrites saved = screens.owed;
  std::swap(screens.back, screens.presented);
  OweWholeClear();
  play();
  WritePendingClear();
  WriteDeferredCopies();
  std::swap(screens.back, screens.presented);
  screens.owed = saved;
}

void ForgetPresentedFrame() {
  ForgetShownFrameDraws();
  screens.backIsPresented = false;
  std::fill(screens.presented, screens.presented + kScreenPixels, 0u);
}

void DrawMask(int x, int y, const uint8_t* mask, int width, int height, int pitch,
              uint32_t colour) {
  if (!mask || width <= 0 || height <= 0) return;
  const int64_t left = std::max<int64_t>(x, 0);
  const int64_t right = std::min<int64_t>(int64_t{x} + width, kScreenWidth);
  const int64_t top = std::max<int64_t>(y, 0);
  const int64_t bottom = std::min<int64_t>(int64_t{y} + height, kScreenHeight);
  if (left >= right || top >= bottom) return;
  uint32_t* back = MutableBackBuffer();
  for (int64_t sy = top; sy < bottom; ++sy) {
    const uint8_t* row = mask + (sy - y) * pitch;
    uint32_t* dst = back + sy * kScreenWidth;
    int64_t sx = left;
    while (sx < right) {
      while (sx < right && row[sx - x] == 0) ++sx;
      const int64_t runStart = sx;
      while (sx < right && row[sx - x] != 0) ++sx;
      if (sx > runStart) {
        FillSpan(dst + runStart, static_cast<int>(sx - runStart), colour);
      }
    }
  }
}

void FindMaskRuns(const uint8_t* mask, int width, int height, int pitch,
                  std::vector<MaskRun>* out) {
  out->clear();
  if (!mask || width <= 0 || height <= 0) return;
  for (int line = 0; line < height; ++line) {
    const uint8_t* row = mask + static_cast<int64_t>(line) * pitch;
    int x = 0;
    while (x < width) {
      while (x < width && row[x] == 0) ++x;
      const int begin = x;
      while (x < width && row[x] != 0) ++x;
      if (x > begin) out->push_back({line, begin, x});
    }
  }
}

void DrawMaskRuns(int x, int y, const std::vector<MaskRun>& runs, uint32_t colour) {
  if (runs.empty()) return;
  uint32_t* back = nullptr;  // asked for only once a run shows, as DrawMask does
  for (const MaskRun& run : runs) {
    const int64_t sy = int64_t{y} + run.line;
    if (sy < 0 || sy >= kScreenHeight) continue;
    const int64_t begin = std::max<int64_t>(int64_t{x} + run.begin, 0);
    const int64_t end = std::min<int64_t>(int64_t{x} + run.end, kScreenWidth);
    if (begin >= end) continue;
    if (!back) back = MutableBackBuffer();
    FillSpan(back + sy * kScreenWidth + begin, static_cast<int>(end - begin), colour);
  }
}

}  // namespace platform

using platform::compositor;
using platform::kScreenHeight;
using platform::kScreenWidth;

void SetDrawTargetBack() {}  // the back buffer is the only target

void ClearScreen() {
  platform::Screens& screens = platform::screens;
  const bool handedOver = screens.backIsPresented;
  if (handedOver) {
    std::swap(screens.back, screens.presented);
    screens.backIsPresented = false;
  }
  platform::OweWholeClear();
  platform::RecordDrawsFromClear(handedOver);
}

void SetBlendMode(int mode, int value) {
  platform::RecordSetting(platform::DrawKind::kBlendMode, {mode, value});
  const bool known = mode == kBlendAlpha || mode == kBlendAdd || mode == kBlendSubtract;
  compositor.blend.mode = known ? mode : kBlendOpaque;
  compositor.blend.value = std::clamp(value, 0, 255);
}

uint32_t RgbColor(int r, int g, int b) {
  return platform::Pack(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
}

void SetTransparentColor(int r, int g, int b) {
  platform::RecordSetting(platform::DrawKind::kTransparentColor, {r, g, b});
  compositor.blend.keyRgb = RgbColor(r, g, b);
}

int CaptureScreen(int x1, int y1, int x2, int y2, int image) {
  platform::Image* target = platform::FindImage(image);
  if (!target) return -1;
  platform::SettleRecordedDraws();  // the picture changes under any draw still owed
  const int64_t left = std::max(x1, 0);
  const int64_t top = std::max(y1, 0);
  const int64_t right = std::min<int64_t>({x2, kScreenWidth, int64_t{x1} + target->width});
  const int64_t bottom = std::min<int64_t>({y2, kScreenHeight, int64_t{y1} + target->height});
  for (int64_t sy = top; sy < bottom; ++sy) {
    const uint32_t* src = platform::BackBufferPixels() + sy * kScreenWidth;
    uint32_t* dst = target->pixels.data() + (sy - y1) * target->width;
    for (int64_t sx = left; sx < right; ++sx) dst[sx - x1] = src[sx] | platform::kAlphaMask;
  }
  platform::ForgetPictureRuns(image);
  return 0;
}
