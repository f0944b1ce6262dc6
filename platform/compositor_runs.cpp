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

void FindVisibleRuns(const Image& image, uint32_t keyRgb, PictureRuns* out) {
  FindRuns(
      image,
      [keyRgb](uint32_t p) { return (p & kAlphaMask) != 0 && (p & kRgbMask) != keyRgb; },
      out);
}

void FindInkRuns(const Image& image, PictureRuns* out) {
  FindRuns(image, [](uint32_t p) { return (p & kRgbMask) != 0; }, out);
}

}  // namespace platform
