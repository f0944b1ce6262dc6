// The image handles: loading pictures and sprite sheets, blank images, deleting, sizes. Handles
// count up from 1 and are never reused during a run, so a stale handle finds nothing instead of
// a newer picture.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "platform/internal.h"
#include "platform/kit.h"
#include "platform/paths.h"
#include "platform/runner.h"

namespace platform {

// Defined in picture_file.cpp.
bool PictureSizeAllowed(int64_t width, int64_t height);

namespace {

constexpr uint32_t kOpaqueBlack = 0xFF000000u;

struct ImageStore {
  // slots[handle - 1]; a deleted image leaves an empty slot behind.
  std::vector<std::unique_ptr<Image>> slots;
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

int StoreImage(Image image) {
  if (store.slots.size() >= static_cast<size_t>(INT_MAX)) return -1;
  store.slots.push_back(std::make_unique<Image>(std::move(image)));
  return static_cast<int>(store.slots.size());
}

Image* FindImage(int handle) {
  if (handle <= 0 || static_cast<size_t>(handle) > store.slots.size()) return nullptr;
  return store.slots[static_cast<size_t>(handle) - 1].get();
}

void ReleaseAllImages() {
  for (std::unique_ptr<Image>& slot : store.slots) slot.reset();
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
