// Writing 0xXXRRGGBB pixels as an 8-bit RGB PNG (frame dumps, test fixtures). The settings are
// fixed and no time or text chunk is written, so the same pixels always give the same bytes.
#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

#include <png.h>

#include "platform/runner.h"

namespace platform {

// Defined in picture_file.cpp.
bool PictureSizeAllowed(int64_t width, int64_t height);

namespace {

constexpr int kCompressionLevel = 6;

[[noreturn]] void PngWriteFail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWriteQuiet(png_structp, png_const_charp) {}

// No object with a destructor may live in this frame: a libpng error longjmps out of it.
bool WritePngRows(png_structp png, png_infop info, std::FILE* file, const uint32_t* pixels,
                  int width, int height, png_bytep row) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, kCompressionLevel);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    const uint32_t* src = pixels + static_cast<size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      row[x * 3] = static_cast<png_byte>(src[x] >> 16);
      row[x * 3 + 1] = static_cast<png_byte>(src[x] >> 8);
      row[x * 3 + 2] = static_cast<png_byte>(src[x]);
    }
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

bool WritePngFile(const std::string& nativePath, const uint32_t* pixels, int width, int height) {
  if (!pixels || !PictureSizeAllowed(width, height)) return false;
  std::FILE* file = std::fopen(nativePath.c_str(), "wb");
  if (!file) return false;
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngWriteFail, PngWriteQuiet);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  if (png && info) {
    std::vector<png_byte> row(static_cast<size_t>(width) * 3);
    ok = WritePngRows(png, info, file, pixels, width, height, row.data());
  }
  if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
  ok = std::fclose(file) == 0 && ok;
  if (!ok) std::remove(nativePath.c_str());
  return ok;
}

}  // namespace platform
