// The shown frame's copy and the band of rows a new frame changes.
#include "platform/shown_frame.h"

#include <cstring>

namespace platform {

// Compares one row, width_ pixels of four bytes each, with the kept copy.
bool ShownFrame::RowSame(const uint32_t* frame, int row) const {
  const size_t at = static_cast<size_t>(row) * static_cast<size_t>(width_);
  return std::memcmp(pixels_.data() + at, frame + at, static_cast<size_t>(width_) * 4) == 0;
}

RowBand ShownFrame::Show(const uint32_t* frame) {
  int first = 0, last = height_ - 1;
  if (known_) {
    while (first < height_ && RowSame(frame, first)) ++first;
    // No row changed: an empty band, and nothing is copied.
    if (first == height_) return RowBand{};
    while (last > first && RowSame(frame, last)) --last;
  } else {
    // With no picture known, the band stays rows 0 to height_ - 1 and is copied whole.
    pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
    known_ = true;
  }
  const size_t at = static_cast<size_t>(first) * static_cast<size_t>(width_);
  const int count = last - first + 1;
  std::memcpy(pixels_.data() + at, frame + at, static_cast<size_t>(count) * width_ * 4);
  return RowBand{first, count};
}

}  // namespace platform
