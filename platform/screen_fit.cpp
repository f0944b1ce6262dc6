// Where the 640 x 480 frame lands in a window of any size: as large as fits at 4:3, centred,
// the rest black. With whole-number scaling every game pixel becomes the same n x n block.
#include <algorithm>

#include "platform/runner.h"

namespace platform {

ScreenRect FitFrame(int outputWidth, int outputHeight, bool integerScale) {
  if (outputWidth <= 0 || outputHeight <= 0) return {};
  ScreenRect rect;
  const int whole = std::min(outputWidth / kScreenWidth, outputHeight / kScreenHeight);
  if (integerScale && whole >= 1) {
    rect.w = kScreenWidth * whole;
    rect.h = kScreenHeight * whole;
  } else if (static_cast<long long>(outputWidth) * 3 >= static_cast<long long>(outputHeight) * 4) {
    // Wider than 4:3: full height, bars left and right. A window smaller than one game frame
    // shrinks the frame even with whole-number scaling, rather than cutting it off.
    rect.h = outputHeight;
    rect.w = static_cast<int>(static_cast<long long>(outputHeight) * 4 / 3);
  } else {
    rect.w = outputWidth;
    rect.h = static_cast<int>(static_cast<long long>(outputWidth) * 3 / 4);
  }
  rect.x = (outputWidth - rect.w) / 2;
  rect.y = (outputHeight - rect.h) / 2;
  return rect;
}

int WindowScaleThatFits(int wanted, int usableWidth, int usableHeight) {
  const int fits = std::min(usableWidth / kScreenWidth, usableHeight / kScreenHeight);
  return std::max(1, std::min(wanted, fits));
}

}  // namespace platform
