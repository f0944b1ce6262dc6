// Finding the runs of a picture that a draw has to touch, once when the picture is stored: the
// visible runs let a keyed draw copy whole spans instead of testing the key pixel by pixel, and
// the ink runs let the additive and subtractive modes skip black, which changes nothing there.
#include <algorithm>
#include <cstddef>

#include "platform/compositor_spans.h"

namespace platform {
namespace {

constexpr uint32_t kRgbMask = 0x00FFFFFFu;
constexpr uint32_t kAlphaMask = 0xFF000000u;

// Runs shorter than this on average cost more to walk than testing every pixel, and would take
// more memory than the picture: such a picture gets no runs.
constexpr size_t kShortestAverageRun = 8;

// A rotated draw at scale 1 passes over a pixel of clearance d and the d - 1 samples after it;
// it probes one sample in 16 and skips only 8 or more. Measured on the effect sheets and the
// benchmark's hollow pictures: below a quarter of the box that far from the runs, the probes
// cost more than the samples they save.
constexpr uint8_t kWorthSkippingClearance = 8;
constexpr size_t kSkippableShareDivisor = 4;

void AddRun(PictureRuns* out, const PixelRun& run) {
  if (out->runs.empty()) {
    out->left = run.begin;
    out->right = run.end;
    out->top = run.line;
  }
  out->left = std::min(out->left, static_cast<int>(run.begin));
  out->right = std::max(out->right, static_cast<int>(run.end));
  out->bottom = run.line + 1;
  out->runs.push_back(run);
}

template <typename Shown>
void FindRuns(const Image& image, Shown shown, PictureRuns* out) {
  out->rowFirst.clear();
  out->runs.clear();
  out->clearance.clear();
  out->left = out->top = out->right = out->bottom = 0;
  const size_t area = static_cast<size_t>(image.width > 0 ? image.width : 0) *
                      static_cast<size_t>(image.height > 0 ? image.height : 0);
  if (area == 0 || image.pixels.size() < area) return;  // no runs: draws test every pixel
  const size_t mostRuns = static_cast<size_t>(image.height) + area / kShortestAverageRun;
  out->rowFirst.reserve(static_cast<size_t>(image.height) + 1);
  for (int y = 0; y < image.height; ++y) {
    out->rowFirst.push_back(static_cast<uint32_t>(out->runs.size()));
    const uint32_t* row = image.pixels.data() + static_cast<size_t>(y) * image.width;
    int x = 0;
    while (x < image.width) {
      while (x < image.width && !shown(row[x])) ++x;
      const int begin = x;
      while (x < image.width && shown(row[x])) ++x;
      if (x > begin) AddRun(out, {y, begin, x});
    }
    if (out->runs.size() > mostRuns) {
      *out = PictureRuns{};
      return;
    }
  }
  out->rowFirst.push_back(static_cast<uint32_t>(out->runs.size()));
}

}  // namespace

// Two passes of the chessboard distance transform: each pixel takes one more than the least of
// the neighbours already passed (the four above and to the left, then the four below and to the
// right), which gives the exact distance in that metric.
void FindClearance(const Image& image, const PictureRuns& runs, std::vector<uint8_t>* out) {
  const int width = image.width, height = image.height;
  out->assign(static_cast<size_t>(width) * static_cast<size_t>(height), kFarClearance);
  if (out->empty()) return;
  for (const PixelRun& run : runs.runs) {
    uint8_t* row = out->data() + static_cast<size_t>(run.line) * width;
    std::fill(row + run.begin, row + run.end, uint8_t{0});
  }
  const auto step = [](uint8_t value) { return static_cast<uint8_t>(value + (value < kFarClearance)); };
  uint8_t* d = out->data();
  for (int y = 0; y < height; ++y) {
    uint8_t* row = d + static_cast<size_t>(y) * width;
    const uint8_t* above = y > 0 ? row - width : nullptr;
    for (int x = 0; x < width; ++x) {
      uint8_t least = row[x];
      if (x > 0) least = std::min(least, step(row[x - 1]));
      if (above) {
        least = std::min(least, step(above[x]));
        if (x > 0) least = std::min(least, step(above[x - 1]));
        if (x + 1 < width) least = std::min(least, step(above[x + 1]));
      }
      row[x] = least;
    }
  }
  for (int y = height - 1; y >= 0; --y) {
    uint8_t* row = d + static_cast<size_t>(y) * width;
    const uint8_t* below = y + 1 < height ? row + width : nullptr;
    for (int x = width - 1; x >= 0; --x) {
      uint8_t least = row[x];
      if (x + 1 < width) least = std::min(least, step(row[x + 1]));
      if (below) {
        least = std::min(least, step(below[x]));
        if (x > 0) least = std::min(least, step(below[x - 1]));
        if (x + 1 < width) least = std::min(least, step(below[x + 1]));
      }
      row[x] = least;
    }
  }
}

bool ClearanceSkips(const Image& image, const PictureRuns& runs,
                    const std::vector<uint8_t>& clearance) {
  if (runs.right <= runs.left || runs.bottom <= runs.top) return false;
  if (clearance.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height)) {
    return false;
  }
  size_t far = 0;
  for (int y = runs.top; y < runs.bottom; ++y) {
    const uint8_t* row = clearance.data() + static_cast<size_t>(y) * image.width;
    for (int x = runs.left; x < runs.right; ++x) far += row[x] >= kWorthSkippingClearance;
  }
  const size_t box = static_cast<size_t>(runs.right - runs.left) *
                     static_cast<size_t>(runs.bottom - runs.top);
  return far * kSkippableShareDivisor >= box;
}

void FindVisibleRuns(const Image& image, uint32_t keyRgb, PictureRuns* out) {
  FindRuns(
      image,
      [keyRgb](uint32_t p) { return (p & kAlphaMask) != 0 && (p & kRgbMask) != keyRgb; },
      out);
}

void FindVisibleInkRuns(const Image& image, uint32_t keyRgb, PictureRuns* out) {
  FindRuns(
      image,
      [keyRgb](uint32_t p) {
        return (p & kAlphaMask) != 0 && (p & kRgbMask) != keyRgb && (p & kRgbMask) != 0;
      },
      out);
}

void FindInkRuns(const Image& image, PictureRuns* out) {
  FindRuns(image, [](uint32_t p) { return (p & kRgbMask) != 0; }, out);
}

}  // namespace platform
