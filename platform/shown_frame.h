// What the window shows, kept beside it: a present uploads only the rows that changed since, and
// nothing at all (no upload, no scaling, no present) for a frame the same as the one shown.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

struct RowBand {
  int first = 0;  // the first changed row
  int count = 0;  // rows from it to the last changed row; 0: the frame is the one shown
  bool operator==(const RowBand&) const = default;
};

class ShownFrame {
 public:
  ShownFrame(int width, int height) : width_(width), height_(height) {}
  // The rows of a width x height frame that differ from the one shown; from now on `frame` is
  // the one shown. The first frame, and the first after Forget, is changed everywhere.
  RowBand Show(const uint32_t* frame);
  // The window lost its picture (or never had one): the next frame is uploaded whole.
  void Forget() { known_ = false; }

 private:
  bool RowSame(const uint32_t* frame, int row) const;
  int width_, height_;
  bool known_ = false;
  std::vector<uint32_t> pixels_;
};

}  // namespace platform
