// Reading picture files into 0xAARRGGBB pixels: PNG (libpng), JPEG (libjpeg) and uncompressed
// BMP (read here), told apart by their first bytes. Every file is untrusted: sizes are checked
// before anything is allocated, and the libraries' errors come back here by longjmp into small
// functions that own nothing with a destructor.
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

// jpeglib.h needs size_t and FILE declared before it, and jerror.h comes after it.
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on
#include <png.h>

#include "platform/internal.h"
#include "platform/paths.h"

namespace platform {

// The game's largest pictures are a few hundred pixels a side (sheets, 640 x 480 screens); these
// limits leave room for far larger art yet keep a lying header from costing more than 32 MiB.
constexpr int64_t kMaxPictureSide = 4096;
constexpr int64_t kMaxPicturePixels = int64_t{8} << 20;

// Shared with image_store.cpp: the one rule on picture sizes.
bool PictureSizeAllowed(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
         width * height <= kMaxPicturePixels;
}

namespace {

// A picture can hold at most 8M pixels; no honest file of one is larger than this.
constexpr size_t kMaxFileBytes = size_t{48} << 20;
// Deflate codes at most 258 bytes in two bits: no PNG is smaller than its rows over this.
constexpr uint64_t kMaxDeflateRatio = 1032;
constexpr uint32_t kOpaque = 0xFF000000u;

uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

bool AllocatePixels(int64_t width, int64_t height, Image* out) {
  if (!PictureSizeAllowed(width, height)) return false;
  out->width = static_cast<int>(width);
  out->height = static_cast<int>(height);
  out->pixels.assign(static_cast<size_t>(width * height), 0u);
  return true;
}

// ---- PNG ----------------------------------------------------------------------------------------

struct PngSource {
  const uint8_t* data;
  size_t size;
  size_t offset;
};

void ReadPngBytes(png_structp png, png_bytep out, size_t count) {
  PngSource* source = static_cast<PngSource*>(png_get_io_ptr(png));
  if (count > source->size - source->offset) png_error(png, "truncated");
  std::memcpy(out, source->data + source->offset, count);
  source->offset += count;
}

[[noreturn]] void PngFail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngQuiet(png_structp, png_const_charp) {}

// Converts the RGBA bytes libpng left in each pixel's place. Alpha 0 stays 0 (the pixel is then
// skipped like the transparent colour); any other alpha counts as opaque.
void PngBytesToPixels(Image* out) {
  for (uint32_t& pixel : out->pixels) {
    uint8_t bytes[4];
    std::memcpy(bytes, &pixel, 4);
    pixel = Argb(bytes[3] == 0 ? 0u : 0xFFu, bytes[0], bytes[1], bytes[2]);
  }
}

// No object with a destructor may live in this frame: a libpng error longjmps out of it.
bool ReadPngImage(png_structp png, png_infop info, size_t fileBytes, Image* out) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  const int64_t width = png_get_image_width(png, info);
  const int64_t height = png_get_image_height(png, info);
  if (!PictureSizeAllowed(width, height)) return false;
  // A small file that claims a large picture is refused before its pixels are allocated.
  const uint64_t storedBytes =
      uint64_t{png_get_rowbytes(png, info)} * static_cast<uint64_t>(height);
  if (storedBytes / kMaxDeflateRatio > fileBytes) return false;
  png_set_expand(png);  // palette and low-depth grey to 8 bits, tRNS to alpha
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);  // only where there is no alpha yet
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) return false;
  if (!AllocatePixels(width, height, out)) return false;
  for (int pass = 0; pass < passes; ++pass) {
    for (int64_t y = 0; y < height; ++y) {
      png_read_row(png, reinterpret_cast<png_bytep>(out->pixels.data() + y * width), nullptr);
    }
  }
  PngBytesToPixels(out);
  return true;
}

bool DecodePng(const uint8_t* data, size_t size, Image* out) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFail, PngQuiet);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  PngSource source{data, size, 0};
  png_set_read_fn(png, &source, ReadPngBytes);
  png_set_user_limits(png, kMaxPictureSide, kMaxPictureSide);
  const bool ok = ReadPngImage(png, info, size, out);
  png_destroy_read_struct(&png, &info, nullptr);
  return ok;
}

// ---- JPEG ---------------------------------------------------------------------------------------

struct JpegErrorTrap {
  jpeg_error_mgr manager;  // first, so that cinfo->err points at the whole trap
  std::jmp_buf jump;
  bool truncated;
};

[[noreturn]] void JpegFail(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<JpegErrorTrap*>(cinfo->err)->jump, 1);
}

// libjpeg only warns when the data ends early and fills the rest with grey; such a file is
// refused like any other truncated picture.
void JpegMessage(j_common_ptr cinfo, int level) {
  if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) {
    reinterpret_cast<JpegErrorTrap*>(cinfo->err)->truncated = true;
  }
}

void JpegQuiet(j_common_ptr) {}

// Spreads the RGB bytes libjpeg wrote at the start of a row over the row's pixels, from the end
// so that no byte is overwritten before it is read.
void JpegRowToPixels(uint32_t* row, int64_t width) {
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(row);
  for (int64_t x = width - 1; x >= 0; --x) {
    const uint8_t* rgb = bytes + x * 3;
    row[x] = Argb(0xFF, rgb[0], rgb[1], rgb[2]);
  }
}

// No object with a destructor may live in this frame: a libjpeg error longjmps out of it.
bool ReadJpegImage(jpeg_decompress_struct* cinfo, JpegErrorTrap* trap, const uint8_t* data,
                   size_t size, Image* out) {
  if (setjmp(trap->jump)) return false;
  jpeg_mem_src(cinfo, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(cinfo, TRUE) != JPEG_HEADER_OK) return false;
  if (!PictureSizeAllowed(cinfo->image_width, cinfo->image_height)) return false;
  cinfo->out_color_space = JCS_RGB;
  jpeg_start_decompress(cinfo);
  const int64_t width = cinfo->output_width;
  if (cinfo->output_components != 3) return false;
  if (!AllocatePixels(width, cinfo->output_height, out)) return false;
  while (cinfo->output_scanline < cinfo->output_height) {
    uint32_t* row = out->pixels.data() + int64_t{cinfo->output_scanline} * width;
    JSAMPROW samples = reinterpret_cast<JSAMPROW>(row);
    if (jpeg_read_scanlines(cinfo, &samples, 1) != 1) return false;
    JpegRowToPixels(row, width);
  }
  jpeg_finish_decompress(cinfo);
  return true;
}

bool DecodeJpeg(const uint8_t* data, size_t size, Image* out) {
  jpeg_decompress_struct cinfo;
  JpegErrorTrap trap;
  cinfo.err = jpeg_std_error(&trap.manager);
  trap.manager.error_exit = JpegFail;
  trap.manager.emit_message = JpegMessage;
  trap.manager.output_message = JpegQuiet;
  trap.truncated = false;
  jpeg_create_decompress(&cinfo);
  const bool ok = ReadJpegImage(&cinfo, &trap, data, size, out);
  jpeg_destroy_decompress(&cinfo);
  return ok && !trap.truncated;
}

// ---- BMP ----------------------------------------------------------------------------------------

constexpr size_t kBmpFileHeader = 14;
constexpr uint32_t kBmpCoreHeader = 12;  // OS/2 style: 16-bit sizes, 3-byte palette entries
constexpr uint32_t kBmpInfoHeader = 40;
constexpr uint32_t kBmpRgb = 0;
constexpr uint32_t kBmpBitFields = 3;

uint32_t Le16(const uint8_t* p) { return p[0] | (uint32_t{p[1]} << 8); }
uint32_t Le32(const uint8_t* p) {
  return p[0] | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

struct BmpLayout {
  int64_t width = 0;
  int64_t height = 0;
  bool topDown = false;
  int bits = 0;
  uint32_t compression = kBmpRgb;
  size_t pixelOffset = 0;
  size_t paletteOffset = 0;
  size_t paletteEntries = 0;
  size_t paletteEntryBytes = 4;
  size_t stride = 0;
};

bool ReadBmpHeader(const uint8_t* data, size_t size, BmpLayout* layout) {
  if (size < kBmpFileHeader + kBmpCoreHeader) return false;
  layout->pixelOffset = Le32(data + 10);
  const uint32_t infoSize = Le32(data + 14);
  if (infoSize > size - kBmpFileHeader) return false;
  uint32_t colours = 0;
  if (infoSize == kBmpCoreHeader) {
    layout->width = Le16(data + 18);
    layout->height = Le16(data + 20);
    layout->bits = static_cast<int>(Le16(data + 24));
    layout->paletteEntryBytes = 3;
  } else if (infoSize >= kBmpInfoHeader) {
    layout->width = static_cast<int32_t>(Le32(data + 18));
    layout->height = static_cast<int32_t>(Le32(data + 22));
    layout->bits = static_cast<int>(Le16(data + 28));
    layout->compression = Le32(data + 30);
    colours = Le32(data + 46);
  } else {
    return false;
  }
  layout->topDown = layout->height < 0;
  if (layout->topDown) layout->height = -layout->height;
  if (!PictureSizeAllowed(layout->width, layout->height)) return false;
  layout->paletteOffset = kBmpFileHeader + infoSize;
  if (layout->bits == 8) {
    layout->paletteEntries = colours == 0 ? 256 : colours;
    if (layout->paletteEntries > 256) return false;
  }
  layout->stride = static_cast<size_t>((layout->width * layout->bits + 31) / 32 * 4);
  return true;
}

// Only the usual byte order is accepted for 32-bit bit fields: red, green, blue masks of
// 0xFF0000, 0xFF00, 0xFF.
bool BmpMasksPlain(const uint8_t* data, size_t size) {
  const size_t masks = kBmpFileHeader + kBmpInfoHeader;
  if (size < masks + 12) return false;
  return Le32(data + masks) == 0x00FF0000u && Le32(data + masks + 4) == 0x0000FF00u &&
         Le32(data + masks + 8) == 0x000000FFu;
}

bool BmpFormatSupported(const uint8_t* data, size_t size, const BmpLayout& layout) {
  switch (layout.bits) {
    case 8:
    case 24: return layout.compression == kBmpRgb;
    case 32:
      return layout.compression == kBmpRgb ||
             (layout.compression == kBmpBitFields && BmpMasksPlain(data, size));
    default: return false;
  }
}

bool DecodeBmpRow(const uint8_t* row, const uint8_t* palette, const BmpLayout& layout,
                  uint32_t* out) {
  const size_t step = static_cast<size_t>(layout.bits / 8);
  for (int64_t x = 0; x < layout.width; ++x) {
    const uint8_t* p = row + x * step;
    if (layout.bits == 8) {
      if (p[0] >= layout.paletteEntries) return false;
      p = palette + p[0] * layout.paletteEntryBytes;
    }
    out[x] = Argb(0xFF, p[2], p[1], p[0]);  // stored blue, green, red
  }
  return true;
}

bool DecodeBmp(const uint8_t* data, size_t size, Image* out) {
  BmpLayout layout;
  if (!ReadBmpHeader(data, size, &layout)) return false;
  if (!BmpFormatSupported(data, size, layout)) return false;
  const size_t paletteBytes = layout.paletteEntries * layout.paletteEntryBytes;
  if (layout.paletteOffset > size || paletteBytes > size - layout.paletteOffset) return false;
  const size_t pixelBytes = layout.stride * static_cast<size_t>(layout.height);
  if (layout.pixelOffset > size || pixelBytes > size - layout.pixelOffset) return false;
  if (!AllocatePixels(layout.width, layout.height, out)) return false;
  for (int64_t y = 0; y < layout.height; ++y) {
    const int64_t stored = layout.topDown ? y : layout.height - 1 - y;
    const uint8_t* row = data + layout.pixelOffset + static_cast<size_t>(stored) * layout.stride;
    if (!DecodeBmpRow(row, data + layout.paletteOffset, layout,
                      out->pixels.data() + y * layout.width)) {
      return false;
    }
  }
  return true;
}

bool StartsWith(const std::string& bytes, const char* magic, size_t length) {
  return bytes.size() >= length && std::memcmp(bytes.data(), magic, length) == 0;
}

}  // namespace

bool DecodePictureBytes(const std::string& bytes, Image* out) {
  bool ok = false;
  *out = Image{};
  const uint8_t* data = reinterpret_cast<const uint8_t*>(bytes.data());
  if (StartsWith(bytes, "\x89PNG\r\n\x1a\n", 8)) {
    ok = DecodePng(data, bytes.size(), out);
  } else if (StartsWith(bytes, "\xFF\xD8\xFF", 3)) {
    ok = DecodeJpeg(data, bytes.size(), out);
  } else if (StartsWith(bytes, "BM", 2)) {
    ok = DecodeBmp(data, bytes.size(), out);
  }
  if (!ok) *out = Image{};
  return ok;
}

bool DecodePictureFile(const std::string& nativePath, Image* out) {
  std::string bytes;
  *out = Image{};
  return ReadWholeFile(nativePath, kMaxFileBytes, &bytes) && DecodePictureBytes(bytes, out);
}

}  // namespace platform
