// The image handles: loading pictures and sprite sheets, blank images, deleting, sizes. Handles
// count up from 1 and are never reused during a run, so a stale handle finds nothing instead of
// a newer picture. Each stored picture keeps the runs the compositor draws it by, found when it
// is stored (pictures do not change afterwards, except by CaptureScreen).
#include <algorithm>
#include <climits>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "platform/compositor_spans.h"
#include "platform/internal.h"
#include "platform/kit.h"
#include "platform/paths.h"
#include "platform/runner.h"

namespace platform {

// Defined in picture_file.cpp.
bool PictureSizeAllowed(int64_t width, int64_t height);

namespace {

constexpr uint32_t kOpaqueBlack = 0xFF000000u;

// A picture and its runs. A run set that is not current is found again on its next use.
struct StoredImage {
  Image image;
  PictureRuns visible;
  uint32_t visibleKey = 0;  // the transparent colour the visible runs were found for
  bool visibleCurrent = false;
  PictureRuns ink;
  bool inkCurrent = false;
  // Visible and not black: what a keyed additive or subtractive draw changes. Most pictures are
  // never drawn so, and these are found on the first such draw.
  PictureRuns visibleInk;
  uint32_t visibleInkKey = 0;
  bool visibleInkCurrent = false;
};

struct ImageStore {
  // slots[handle - 1]; a deleted image leaves an empty slot behind.
  std::vector<std::unique_ptr<StoredImage>> slots;
};

ImageStore store;

// Copies the cell at (column, row) of a sheet into its own image.
Image CutCell(const Image& sheet, int column, int row, int cellWidth, int cellHeight) {
  Image cell;
  cell.width = cellWidth;
  cell.height = cellHeight;
  cell.pixels.resize(static_cast<size_t>(cellWidth) * cellHeight);
  for (int y = 0; y < cellHeight; ++y) {
    const uint32_t* src = sheet.pixels.data() +
                          (static_cast<size_t>(row) * cellHeight + y) * sheet.width +
                          static_cast<size_t>(column) * cellWidth;
    std::copy(src, src + cellWidth,
              cell.pixels.begin() + static_cast<std::ptrdiff_t>(y) * cellWidth);
  }
  return cell;
}

bool SheetLayoutValid(const Image& sheet, int count, int columns, int rows, int cellWidth,
                      int cellHeight) {
  if (columns <= 0 || rows <= 0 || cellWidth <= 0 || cellHeight <= 0) return false;
  if (int64_t{count} > int64_t{columns} * rows) return false;
  return int64_t{columns} * cellWidth <= sheet.width && int64_t{rows} * cellHeight <= sheet.height;
}

}  // namespace

namespace {

StoredImage* FindStored(int handle) {
  if (handle <= 0 || static_cast<size_t>(handle) > store.slots.size()) return nullptr;
  return store.slots[static_cast<size_t>(handle) - 1].get();
}

// Usable runs have one entry per row and one more; a picture whose pixels do not fill its size
// has none.
const PictureRuns* Usable(const StoredImage& stored, const PictureRuns& runs) {
  return runs.rowFirst.size() == static_cast<size_t>(stored.image.height) + 1 ? &runs : nullptr;
}

}  // namespace

int StoreImage(Image image) {
  if (store.slots.size() >= static_cast<size_t>(INT_MAX)) return -1;
  auto stored = std::make_unique<StoredImage>();
  stored->image = std::move(image);
  stored->visibleKey = CurrentSpanBlend().keyRgb;
  FindVisibleRuns(stored->image, stored->visibleKey, &stored->visible);
  stored->visibleCurrent = true;
  FindInkRuns(stored->image, &stored->ink);
  stored->inkCurrent = true;
  store.slots.push_back(std::move(stored));
  return static_cast<int>(store.slots.size());
}

Image* FindImage(int handle) {
  StoredImage* stored = FindStored(handle);
  return stored ? &stored->image : nullptr;
}

const PictureRuns* VisibleRunsOf(int handle, uint32_t keyRgb) {
  StoredImage* stored = FindStored(handle);
  if (!stored) return nullptr;
  if (!stored->visibleCurrent || stored->visibleKey != keyRgb) {
    stored->visibleKey = keyRgb;
    FindVisibleRuns(stored->image, keyRgb, &stored->visible);
    stored->visibleCurrent = true;
  }
  return Usable(*stored, stored->visible);
}

const PictureRuns* InkRunsOf(int handle) {
  StoredImage* stored = FindStored(handle);
  if (!stored) return nullptr;
  if (!stored->inkCurrent) {
    FindInkRuns(stored->image, &stored->ink);
    stored->inkCurrent = true;
  }
  return Usable(*stored, stored->ink);
}

const PictureRuns* VisibleInkRunsOf(int handle, uint32_t keyRgb) {
  StoredImage* stored = FindStored(handle);
  if (!stored) return nullptr;
  if (!stored->visibleInkCurrent || stored->visibleInkKey != keyRgb) {
    stored->visibleInkKey = keyRgb;
    FindVisibleInkRuns(stored->image, keyRgb, &stored->visibleInk);
    stored->visibleInkCurrent = true;
  }
  return Usable(*stored, stored->visibleInk);
}

void ForgetPictureRuns(int handle) {
  if (StoredImage* stored = FindStored(handle)) {
    stored->visibleCurrent = false;
    stored->inkCurrent = false;
    stored->visibleInkCurrent = false;
  }
}

void ReleaseAllImages() {
  SettleBackBuffer();
  for (std::unique_ptr<StoredImage>& slot : store.slots) slot.reset();
}

const uint32_t* ImagePixels(int image, int* width, int* height) {
  const Image* picture = FindImage(image);
  if (!picture) return nullptr;
  if (width) *width = picture->width;
  if (height) *height = picture->height;
  return picture->pixels.data();
}

}  // namespace platform

using platform::FindImage;
using platform::Image;

int LoadImage(const char* path, int) {
  if (!path) return -1;
  Image picture;
  if (!platform::DecodePictureFile(platform::ResolveGamePath(path), &picture)) return -1;
  return platform::StoreImage(std::move(picture));
}

int LoadSpriteSheet(const char* path, int count, int columns, int rows, int cellWidth,
                    int cellHeight, int* handles) {
  if (!handles) return -1;
  for (int i = 0; i < count; ++i) handles[i] = -1;
  if (!path || count <= 0) return -1;
  Image sheet;
  if (!platform::DecodePictureFile(platform::ResolveGamePath(path), &sheet)) return -1;
  if (!platform::SheetLayoutValid(sheet, count, columns, rows, cellWidth, cellHeight)) return -1;
  for (int i = 0; i < count; ++i) {
    handles[i] = platform::StoreImage(
        platform::CutCell(sheet, i % columns, i / columns, cellWidth, cellHeight));
  }
  return 0;
}

int CreateBlankImage(int width, int height) {
  if (!platform::PictureSizeAllowed(width, height)) return -1;
  Image picture;
  picture.width = width;
  picture.height = height;
  picture.pixels.assign(static_cast<size_t>(width) * height, platform::kOpaqueBlack);
  return platform::StoreImage(std::move(picture));
}

int DeleteImage(int image) {
  Image* picture = FindImage(image);
  if (!picture) return -1;
  platform::SettleBackBuffer();
  platform::store.slots[static_cast<size_t>(image) - 1].reset();
  return 0;
}

void DeleteAllImages() { platform::ReleaseAllImages(); }

int GetImageSize(int image, int* width, int* height) {
  const Image* picture = FindImage(image);
  if (!picture) return -1;
  if (width) *width = picture->width;
  if (height) *height = picture->height;
  return 0;
}
