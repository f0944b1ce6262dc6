// Picture files: PNG in its colour types and depths, uncompressed BMP, JPEG, the PNG writer,
// sprite sheets, and the clean refusal of missing, corrupt, truncated and oversized files.
// Fixtures are written byte by byte here, so each shows exactly the feature it tests.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/internal.h"
#include "platform/kit.h"
#include "platform/runner.h"
#include "tests/platform/test_files.h"

namespace {

using Bytes = std::vector<uint8_t>;

// ---- PNG bytes ----------------------------------------------------------------------------------

uint32_t Crc32(const Bytes& data, size_t from) {
  // Reflected CRC-32 from byte `from` to the end. 0u - (crc & 1u) is all ones when the low bit is
  // set and zero otherwise, so the polynomial is XORed in without a branch.
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = from; i < data.size(); ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Most significant byte first, as PNG stores its lengths and sizes.
void PutBe32(Bytes* out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<uint8_t>(value >> shift));
}

// PNG chunk layout: length, four-byte type, data, then the CRC. The CRC covers the type and data
// but not the length, which is why the type is joined to the data before it is checksummed.
void PutChunk(Bytes* png, const char* type, const Bytes& data) {
  PutBe32(png, static_cast<uint32_t>(data.size()));
  Bytes typed(type, type + 4);
  typed.insert(typed.end(), data.begin(), data.end());
  png->insert(png->end(), typed.begin(), typed.end());
  PutBe32(png, Crc32(typed, 0));
}

// A zlib stream of stored (uncompressed) deflate blocks.
Bytes ZlibStored(const Bytes& raw) {
  // 0x78 0x01 is a zlib header that passes the multiple-of-31 check. Each stored block starts with
  // a byte that is 1 only on the last block, then LEN and its ones' complement NLEN, both
  // little-endian, then at most 65535 raw bytes. The do-while emits one empty final block even for
  // empty input.
  Bytes out = {0x78, 0x01};
  size_t at = 0;
  do {
    const size_t length = std::min<size_t>(raw.size() - at, 65535);
    const bool last = at + length == raw.size();
    out.push_back(last ? 1 : 0);
    out.push_back(length & 0xFF);
    out.push_back(length >> 8);
    out.push_back(~length & 0xFF);
    out.push_back((~length >> 8) & 0xFF);
    out.insert(out.end(), raw.begin() + at, raw.begin() + at + length);
    at += length;
  } while (at < raw.size());
  // Adler-32 of the uncompressed bytes, with a starting at 1 and b at 0, both taken mod 65521. It
  // is appended big-endian as b << 16 | a.
  uint32_t a = 1, b = 0;
  for (uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  PutBe32(&out, (b << 16) | a);
  return out;
}

struct ExtraChunk {
  const char* type;
  Bytes data;
};

// Writes the signature and an IHDR with compression and filter method 0. Callers add IDAT and
// IEND, or leave them out to build a truncated file.
Bytes PngHeader(uint32_t width, uint32_t height, int depth, int colourType, int interlace) {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes ihdr;
  PutBe32(&ihdr, width);
  PutBe32(&ihdr, height);
  ihdr.insert(ihdr.end(), {static_cast<uint8_t>(depth), static_cast<uint8_t>(colourType), 0, 0,
                           static_cast<uint8_t>(interlace)});
  PutChunk(&png, "IHDR", ihdr);
  return png;
}

Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// An IDAT chunk of zeros: pixel data too short for any picture of a claimed size.
Bytes Idat(size_t bytes) {
  // The zeros go into the chunk as they are, not inside a zlib stream.
  Bytes chunk;
  PutChunk(&chunk, "IDAT", Bytes(bytes, 0));
  return chunk;
}

// rows: the packed bytes of each row, without the filter byte.
Bytes PngFile(int width, int height, int depth, int colourType, const std::vector<Bytes>& rows,
              const std::vector<ExtraChunk>& extra = {}) {
  // Extra chunks such as PLTE and tRNS go between IHDR and IDAT. Each row gets a leading filter
  // byte of 0, so the stored bytes are the pixels themselves.
  Bytes png = PngHeader(width, height, depth, colourType, 0);
  for (const ExtraChunk& chunk : extra) PutChunk(&png, chunk.type, chunk.data);
  Bytes raw;
  for (const Bytes& row : rows) {
    raw.push_back(0);
    raw.insert(raw.end(), row.begin(), row.end());
  }
  PutChunk(&png, "IDAT", ZlibStored(raw));
  PutChunk(&png, "IEND", {});
  return png;
}

// An 8-bit RGB picture stored in the seven Adam7 passes.
Bytes InterlacedRgbPng(int width, int height, const std::vector<uint32_t>& pixels) {
  struct Pass {
    int x0, y0, dx, dy;
  };
  // Adam7 passes as first column, first row, column step and row step. A 9 x 5 picture has pixels
  // in all seven passes.
  const Pass passes[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                         {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  Bytes raw;
  for (const Pass& pass : passes) {
    if (pass.x0 >= width || pass.y0 >= height) continue;  // an empty pass has no rows at all
    for (int y = pass.y0; y < height; y += pass.dy) {
      // Every row of every pass carries its own filter byte, like rows of separate small pictures.
      raw.push_back(0);
      for (int x = pass.x0; x < width; x += pass.dx) {
        const uint32_t p = pixels[y * width + x];
        // Pixels are 0xRRGGBB and are stored as R, G, B bytes. Colour type 2 with interlace 1 is
        // declared below.
        raw.insert(raw.end(), {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                               static_cast<uint8_t>(p)});
      }
    }
  }
  Bytes png = PngHeader(width, height, 8, 2, 1);
  PutChunk(&png, "IDAT", ZlibStored(raw));
  PutChunk(&png, "IEND", {});
  return png;
}

// ---- BMP bytes ----------------------------------------------------------------------------------

void PutLe(Bytes* out, uint32_t value, int bytes) {
  // Least significant byte first, taking only the low `bytes` bytes.
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<uint8_t>(value >> (8 * i)));
}

struct BmpSpec {
  int32_t width = 0;
  int32_t height = 0;  // negative: rows stored top-down
  int bits = 24;
  // 0 is plain uncompressed pixels, 1 is RLE with 8 bits and 3 is bit fields, as the tests below
  // use them.
  uint32_t compression = 0;
  // 40 is the common info header; 12 is the older core header with 16-bit sizes.
  uint32_t infoSize = 40;
  Bytes palette;              // stored entries, 4 bytes each (3 with the 12-byte header)
  uint32_t paletteCount = 0;  // the header's colour count
  Bytes masks;                // bit-field masks after a 40-byte header
  std::vector<Bytes> rows;    // stored order, unpadded
};

Bytes BmpFile(const BmpSpec& spec) {
  Bytes pixels;
  for (const Bytes& row : spec.rows) {
    pixels.insert(pixels.end(), row.begin(), row.end());
    while (pixels.size() % 4 != 0) pixels.push_back(0);
  }
  // The pixel offset is the 14-byte file header, then the info header, the masks and the palette,
  // written in that order below.
  const uint32_t offset = 14 + spec.infoSize + static_cast<uint32_t>(spec.masks.size()) +
                          static_cast<uint32_t>(spec.palette.size());
  Bytes bmp = {'B', 'M'};
  PutLe(&bmp, offset + static_cast<uint32_t>(pixels.size()), 4);
  PutLe(&bmp, 0, 4);
  PutLe(&bmp, offset, 4);
  PutLe(&bmp, spec.infoSize, 4);
  // The core header holds only width, height, planes and bit count, each two bytes, and has no
  // compression or colour-count fields.
  if (spec.infoSize == 12) {
    PutLe(&bmp, spec.width, 2);
    PutLe(&bmp, spec.height, 2);
    PutLe(&bmp, 1, 2);
    PutLe(&bmp, spec.bits, 2);
  } else {
    PutLe(&bmp, static_cast<uint32_t>(spec.width), 4);
    PutLe(&bmp, static_cast<uint32_t>(spec.height), 4);
    PutLe(&bmp, 1, 2);
    PutLe(&bmp, spec.bits, 2);
    PutLe(&bmp, spec.compression, 4);
    PutLe(&bmp, static_cast<uint32_t>(pixels.size()), 4);
    PutLe(&bmp, 2835, 4);
    PutLe(&bmp, 2835, 4);
    PutLe(&bmp, spec.paletteCount, 4);
    PutLe(&bmp, 0, 4);
    // The fields above fill exactly 14 + 40 bytes. A larger infoSize is padded with zeros so the
    // masks start where the header says.
    bmp.resize(14 + spec.infoSize, 0);
  }
  bmp.insert(bmp.end(), spec.masks.begin(), spec.masks.end());
  bmp.insert(bmp.end(), spec.palette.begin(), spec.palette.end());
  bmp.insert(bmp.end(), pixels.begin(), pixels.end());
  return bmp;
}

// ---- JPEG bytes ---------------------------------------------------------------------------------

// 16 x 8 baseline JPEG at quality 100, 4:4:4: left 8 x 8 block (200, 40, 40), right block
// (30, 90, 220).
const Bytes kJpegTwoBlocks = {
    0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x43, 0x00, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01,
    0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01,
    0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01,
    0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01,
    0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0xFF, 0xDB, 0x00, 0x43, 0x01, 0x01, 0x01, 0x01, 0x01,
    0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01,
    0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01,
    0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01,
    0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0xFF, 0xC0, 0x00, 0x11,
    0x08, 0x00, 0x08, 0x00, 0x10, 0x03, 0x01, 0x11, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01, 0xFF,
    0xC4, 0x00, 0x15, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x04, 0x09, 0xFF, 0xC4, 0x00, 0x14, 0x10, 0x01, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xC4, 0x00, 0x15,
    0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x0A, 0x08, 0xFF, 0xC4, 0x00, 0x14, 0x11, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xDA, 0x00, 0x0C, 0x03, 0x01, 0x00,
    0x02, 0x11, 0x03, 0x11, 0x00, 0x3F, 0x00, 0x97, 0xE8, 0x9C, 0xA0, 0x07, 0x33, 0x00, 0x37, 0x7F,
    0xFF, 0xD9};

// 16 x 8 greyscale JPEG: left block 40, right block 200.
const Bytes kJpegGrey = {
    0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x43, 0x00, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01,
    0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01,
    0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01,
    0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01,
    0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0xFF, 0xC0, 0x00, 0x0B, 0x08, 0x00, 0x08, 0x00, 0x10,
    0x01, 0x01, 0x11, 0x00, 0xFF, 0xC4, 0x00, 0x15, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0A, 0x0B, 0xFF, 0xC4, 0x00, 0x14, 0x10,
    0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00, 0x27, 0xEA, 0x80, 0x3F, 0xFF,
    0xD9};

Bytes Prefix(const Bytes& bytes, size_t length) {
  // `length` must not exceed bytes.size().
  return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
}

// ---- fixture ------------------------------------------------------------------------------------

class PictureFile : public testing::Test {
 protected:
  void SetUp() override { folder_ = testfiles::FreshFolder("pictures"); }
  void TearDown() override {
    // Frees the images loaded by this test before its folder is deleted.
    DeleteAllImages();
    std::filesystem::remove_all(folder_);
  }

  // The game path of a file in the test folder: the folder, then "\name".
  std::string GamePath(const std::string& name) const { return folder_.string() + "\\" + name; }
  // Writes through the native folder path but returns the backslash game path that LoadImage
  // takes.
  std::string Write(const std::string& name, const Bytes& bytes) const {
    testfiles::WriteBytes(folder_ / name, bytes);
    return GamePath(name);
  }
  std::string WritePng(const std::string& name, int width, int height,
                       const std::vector<uint32_t>& pixels) const {
    // EXPECT rather than ASSERT, because a helper that returns a value cannot use ASSERT; the path
    // is returned even if writing failed.
    EXPECT_TRUE(platform::WritePngFile((folder_ / name).string(), pixels.data(), width, height));
    return GamePath(name);
  }

  // Copies width x height pixels, or returns an empty vector when the handle has no pixels, so it
  // compares cleanly with EXPECT_EQ.
  static std::vector<uint32_t> Pixels(int handle) {
    int width = 0, height = 0;
    const uint32_t* pixels = platform::ImagePixels(handle, &width, &height);
    if (!pixels) return {};
    return std::vector<uint32_t>(pixels, pixels + static_cast<size_t>(width) * height);
  }

  std::filesystem::path folder_;
};

struct PictureCase {
  const char* name;
  Bytes file;
  int width, height;
  std::vector<uint32_t> expected;  // 0xAARRGGBB
};

void ExpectLoads(const std::string& path, const PictureCase& c) {
  const int handle = LoadImage(path.c_str(), 0);
  // An ASSERT failing here only leaves this helper; the calling loop goes on with its next case.
  ASSERT_NE(handle, -1);
  int width = 0, height = 0;
  ASSERT_EQ(GetImageSize(handle, &width, &height), 0);
  EXPECT_EQ(width, c.width);
  EXPECT_EQ(height, c.height);
  const uint32_t* pixels = platform::ImagePixels(handle, nullptr, nullptr);
  // Only as many pixels as `expected` holds are checked, so a case may list fewer than width x
  // height.
  for (size_t i = 0; i < c.expected.size(); ++i) {
    EXPECT_EQ(pixels[i], c.expected[i]) << "pixel " << i << std::hex << " got " << pixels[i];
  }
}

// ---- PNG ----------------------------------------------------------------------------------------

TEST_F(PictureFile, PngColourTypesAndDepthsLoadAsOpaqueOrClearPixels) {
  // Palette entries are RGB triples: entry 0 is red and entry 1 is blue.
  const ExtraChunk redBluePalette = {"PLTE", {0xFF, 0, 0, 0, 0, 0xFF}};
  // Worked cases: grey 1-bit 0xA0 is bits 1 0 1, giving white, black, white. Palette 4-bit 0x10
  // 0x10 holds the indices 1 0 1, giving blue, red, blue. One tRNS byte of 0 clears palette entry
  // 0, so indices 1, 0 give opaque blue and clear red. RGB tRNS 0,1,0,2,0,3 names the 16-bit
  // colour 1,2,3, so only the first pixel turns clear. Any nonzero alpha, such as 128, loads as
  // 0xFF.
  const PictureCase cases[] = {
      {"grey 8-bit", PngFile(2, 1, 8, 0, {{0x00, 0x80}}), 2, 1, {0xFF000000, 0xFF808080}},
      {"grey 1-bit", PngFile(3, 1, 1, 0, {{0xA0}}), 3, 1, {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}},
      {"palette with a clear entry",
       PngFile(2, 1, 8, 3, {{1, 0}}, {redBluePalette, {"tRNS", {0x00}}}), 2, 1,
       {0xFF0000FF, 0x00FF0000}},
      {"palette 4-bit", PngFile(3, 1, 4, 3, {{0x10, 0x10}}, {redBluePalette}), 3, 1,
       {0xFF0000FF, 0xFFFF0000, 0xFF0000FF}},
      {"RGBA: alpha 0 is clear, any other alpha opaque",
       PngFile(2, 1, 8, 6, {{10, 20, 30, 0, 10, 20, 30, 128}}), 2, 1, {0x000A141E, 0xFF0A141E}},
      {"RGB 16-bit keeps the high bytes",
       PngFile(1, 1, 16, 2, {{0x12, 0x34, 0xAB, 0xCD, 0xFF, 0xFF}}), 1, 1, {0xFF12ABFF}},
      {"grey and alpha", PngFile(2, 1, 8, 4, {{0x40, 0, 0x40, 255}}), 2, 1,
       {0x00404040, 0xFF404040}},
      {"RGB with a transparent colour",
       PngFile(2, 1, 8, 2, {{1, 2, 3, 4, 5, 6}}, {{"tRNS", {0, 1, 0, 2, 0, 3}}}), 2, 1,
       {0x00010203, 0xFF040506}},
      {"rows top to bottom", PngFile(1, 2, 8, 2, {{1, 2, 3}, {4, 5, 6}}), 1, 2,
       {0xFF010203, 0xFF040506}},
  };
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case overwrites the same case.png before it is loaded.
    ExpectLoads(Write("case.png", c.file), c);
  }
}

TEST_F(PictureFile, InterlacedPngLoadsEveryPass) {
  std::vector<uint32_t> pixels;
  // The largest value, 44 * 0x010305 = 0x2C84DC, still fits in 24 bits, so each pixel is a plain
  // RGB value with no alpha byte.
  for (int i = 0; i < 9 * 5; ++i) pixels.push_back(static_cast<uint32_t>(i * 0x010305));
  PictureCase c{"interlaced", InterlacedRgbPng(9, 5, pixels), 9, 5, {}};
  for (uint32_t p : pixels) c.expected.push_back(0xFF000000u | p);
  ExpectLoads(Write("interlaced.png", c.file), c);
}

TEST_F(PictureFile, WrittenPngLoadsBackExactlyAndItsBytesAreRepeatable) {
  std::vector<uint32_t> pixels;
  for (int i = 0; i < 7 * 3; ++i) {
    // Every pixel carries alpha 0xAA. The expected values below are opaque with the same RGB,
    // matching the RGB-only file checked further down.
    pixels.push_back(static_cast<uint32_t>(i * 0x0B0A09) | 0xAA000000u);
  }
  const std::string path = WritePng("written.png", 7, 3, pixels);
  PictureCase c{"written", {}, 7, 3, {}};
  for (uint32_t p : pixels) c.expected.push_back(0xFF000000u | (p & 0xFFFFFF));
  ExpectLoads(path, c);

  ASSERT_TRUE(platform::WritePngFile((folder_ / "again.png").string(), pixels.data(), 7, 3));
  std::ifstream first(folder_ / "written.png", std::ios::binary);
  std::ifstream second(folder_ / "again.png", std::ios::binary);
  const Bytes a{std::istreambuf_iterator<char>(first), {}};
  const Bytes b{std::istreambuf_iterator<char>(second), {}};
  // Writing the same pixels twice must give the same bytes.
  EXPECT_EQ(a, b);
  ASSERT_GT(a.size(), 26u);
  // Signature 8 + IHDR length 4 + type 4 + width 4 + height 4 = 24, so a[24] is the bit depth and
  // a[25] the colour type.
  EXPECT_EQ(a[24], 8) << "8 bits per channel";
  EXPECT_EQ(a[25], 2) << "RGB without alpha";

  // The writer refuses a folder that does not exist, null pixels and a zero width.
  EXPECT_FALSE(platform::WritePngFile((folder_ / "no" / "such.png").string(), pixels.data(), 7, 3));
  EXPECT_FALSE(platform::WritePngFile((folder_ / "null.png").string(), nullptr, 7, 3));
  EXPECT_FALSE(platform::WritePngFile((folder_ / "empty.png").string(), pixels.data(), 0, 3));
}

// ---- BMP and JPEG -------------------------------------------------------------------------------

TEST_F(PictureFile, UncompressedBmpLoadsInEveryLayout) {
  BmpSpec bottomUp24;
  bottomUp24.width = 3;
  // The first stored row is the bottom of the picture, and each pixel is stored B, G, R. So the
  // picture's top-left pixel comes from stored bytes 10, 11, 12 and reads 0xFF0C0B0A.
  bottomUp24.height = 2;  // rows stored bottom first, each padded from 9 to 12 bytes
  bottomUp24.rows = {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {10, 11, 12, 13, 14, 15, 16, 17, 18}};
  BmpSpec topDown32;
  topDown32.width = 2;
  topDown32.height = -2;
  topDown32.bits = 32;
  // The fourth byte of each 32-bit pixel is 0, yet the pixels load as opaque.
  topDown32.rows = {{1, 2, 3, 0, 4, 5, 6, 0}, {7, 8, 9, 0, 10, 11, 12, 0}};
  BmpSpec bitFields32 = topDown32;
  bitFields32.compression = 3;
  // Three little-endian masks: 0x00FF0000 for red, 0x0000FF00 for green and 0x000000FF for blue.
  // This is the same layout as plain 32-bit, so the expected pixels are unchanged.
  bitFields32.masks = {0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0};
  BmpSpec palette8;
  palette8.width = 3;
  palette8.height = 1;
  palette8.bits = 8;
  palette8.paletteCount = 2;
  // Palette entries are B, G, R, reserved: entry 0 is 0x102030 and entry 1 is 0xAABBCC.
  palette8.palette = {0x30, 0x20, 0x10, 0, 0xCC, 0xBB, 0xAA, 0};
  palette8.rows = {{1, 0, 1}};
  BmpSpec core24;
  core24.infoSize = 12;
  core24.width = 2;
  core24.height = 1;
  core24.rows = {{1, 2, 3, 4, 5, 6}};

  const PictureCase cases[] = {
      {"24-bit bottom-up with padded rows", BmpFile(bottomUp24), 3, 2,
       {0xFF0C0B0A, 0xFF0F0E0D, 0xFF121110, 0xFF030201, 0xFF060504, 0xFF090807}},
      {"32-bit top-down", BmpFile(topDown32), 2, 2,
       {0xFF030201, 0xFF060504, 0xFF090807, 0xFF0C0B0A}},
      {"32-bit with plain bit fields", BmpFile(bitFields32), 2, 2,
       {0xFF030201, 0xFF060504, 0xFF090807, 0xFF0C0B0A}},
      {"8-bit palette", BmpFile(palette8), 3, 1, {0xFFAABBCC, 0xFF102030, 0xFFAABBCC}},
      {"OS/2 core header", BmpFile(core24), 2, 1, {0xFF030201, 0xFF060504}},
  };
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectLoads(Write("case.bmp", c.file), c);
  }
}

TEST_F(PictureFile, JpegLoadsInColourAndGrey) {
  struct Probe {
    int x, y;
    int r, g, b;
  };
  // Probes sit inside each 8 x 8 block, because JPEG only keeps colours to within a few steps;
  // EXPECT_NEAR allows 3.
  const std::pair<const Bytes*, std::vector<Probe>> cases[] = {
      {&kJpegTwoBlocks, {{0, 0, 200, 40, 40}, {7, 7, 200, 40, 40}, {8, 0, 30, 90, 220}}},
      {&kJpegGrey, {{0, 0, 40, 40, 40}, {15, 7, 200, 200, 200}}},
  };
  for (const auto& [file, probes] : cases) {
    // Named .png on purpose: the format is told by the content.
    const int handle = LoadImage(Write("photo.png", *file).c_str(), 0);
    ASSERT_NE(handle, -1);
    int width = 0, height = 0;
    const uint32_t* pixels = platform::ImagePixels(handle, &width, &height);
    ASSERT_EQ(width, 16);
    ASSERT_EQ(height, 8);
    for (const Probe& p : probes) {
      const uint32_t pixel = pixels[p.y * width + p.x];
      EXPECT_EQ(pixel >> 24, 0xFFu);
      EXPECT_NEAR(static_cast<int>((pixel >> 16) & 0xFF), p.r, 3) << p.x << ", " << p.y;
      EXPECT_NEAR(static_cast<int>((pixel >> 8) & 0xFF), p.g, 3) << p.x << ", " << p.y;
      EXPECT_NEAR(static_cast<int>(pixel & 0xFF), p.b, 3) << p.x << ", " << p.y;
    }
  }
}

// ---- refusals -----------------------------------------------------------------------------------

TEST_F(PictureFile, BadFilesAreRefusedWithoutHarm) {
  // 4 x 4 RGB, so each row is 12 bytes.
  const Bytes goodPng = PngFile(4, 4, 8, 2, std::vector<Bytes>(4, Bytes(12, 0x55)));
  Bytes badCrc = goodPng;
  // 8 signature + 4 length + 4 type + 13 data = 29: the first byte of that CRC.
  badCrc[29] ^= 0xFF;  // inside the IHDR CRC
  BmpSpec bmp24;
  bmp24.width = 4;
  bmp24.height = 2;
  bmp24.rows = {Bytes(12, 1), Bytes(12, 2)};
  BmpSpec wide = bmp24;
  wide.width = 20000;
  BmpSpec tallest = bmp24;
  // The most negative int as a height: a top-down picture whose row count cannot be negated within
  // an int.
  tallest.height = INT_MIN;
  BmpSpec sixteenBit = bmp24;
  sixteenBit.bits = 16;
  BmpSpec rle = bmp24;
  rle.bits = 8;
  rle.compression = 1;
  BmpSpec badIndex;
  badIndex.width = 2;
  badIndex.height = 1;
  badIndex.bits = 8;
  badIndex.paletteCount = 1;
  badIndex.palette = {1, 2, 3, 0};
  badIndex.rows = {{0, 1}};

  // "Cut after the header" keeps 33 = 8 + 25 bytes, exactly the signature and the IHDR chunk. The
  // 4096 x 2048 1-bit grey picture needs 512 + 1 bytes per row, 1,050,624 bytes in all, from 100
  // bytes of IDAT.
  const std::pair<const char*, Bytes> cases[] = {
      {"empty file", {}},
      {"unknown format", {'G', 'I', 'F', '8', '9', 'a', 0, 0}},
      {"PNG signature then garbage", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 1, 2, 3}},
      {"PNG cut inside the pixel data", Prefix(goodPng, goodPng.size() - 30)},
      {"PNG cut after the header", Prefix(goodPng, 33)},
      {"PNG with a broken header CRC", badCrc},
      {"PNG wider than 16384", PngFile(20000, 1, 8, 0, {Bytes(20000, 0)})},
      {"PNG of more than 8M pixels", PngHeader(4096, 4096, 8, 0, 0)},
      {"PNG wider than 4096", PngFile(4097, 1, 8, 0, {Bytes(4097, 0)})},
      {"tiny PNG that claims 8192 x 8192", Concat(PngHeader(8192, 8192, 8, 6, 0), Idat(100))},
      // Within the limits, but no deflate stream packs a megabyte of rows into 100 bytes.
      {"tiny PNG that claims 4096 x 2048", Concat(PngHeader(4096, 2048, 1, 0, 0), Idat(100))},
      {"BMP wider than 16384", BmpFile(wide)},
      {"BMP as tall as an int allows", BmpFile(tallest)},
      {"BMP of 16 bits", BmpFile(sixteenBit)},
      {"BMP with RLE", BmpFile(rle)},
      {"BMP with pixel data cut short", Prefix(BmpFile(bmp24), BmpFile(bmp24).size() - 1)},
      {"BMP header only", Prefix(BmpFile(bmp24), 20)},
      {"BMP index past its palette", BmpFile(badIndex)},
      {"JPEG cut inside the scan", Prefix(kJpegTwoBlocks, kJpegTwoBlocks.size() - 12)},
      {"JPEG cut inside the tables", Prefix(kJpegTwoBlocks, 100)},
      {"JPEG marker then garbage", {0xFF, 0xD8, 0xFF, 0x00, 0x13, 0x37, 0x00, 0x00}},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    // Every case is named bad.png whatever its format, since the format is told by the content.
    const std::string path = Write("bad.png", bytes);
    EXPECT_EQ(LoadImage(path.c_str(), 0), -1);
    platform::Image image;
    // The image is given a width first, to show that a refusal resets it to empty rather than
    // leaving a partial result.
    image.width = 5;
    EXPECT_FALSE(platform::DecodePictureFile((folder_ / "bad.png").string(), &image));
    EXPECT_EQ(image.width, 0) << "a refused picture leaves an empty image";
    EXPECT_TRUE(image.pixels.empty());
  }
  // A missing file, a folder and a null path are refused like bad content.
  EXPECT_EQ(LoadImage(GamePath("missing.png").c_str(), 0), -1);
  EXPECT_EQ(LoadImage(folder_.string().c_str(), 0), -1) << "a folder is not a picture";
  EXPECT_EQ(LoadImage(nullptr, 0), -1);
}

// ---- sprite sheets ------------------------------------------------------------------------------

constexpr int kCell = 4;

// A 3 x 2 sheet of 4 x 4 cells plus a spare border; cell n is filled with colour n + 1, so the
// cells in reading order are 1 2 3 / 4 5 6.
std::vector<uint32_t> SheetPixels(int width, int height) {
  // Outside the 3 x 2 cells the sheet is 0x777777. Inside, each pixel is row * 3 + column + 1 of
  // its cell; for example pixel (5, 1) is in row 0, column 1 and holds 2.
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0x777777);
  for (int y = 0; y < 2 * kCell; ++y) {
    for (int x = 0; x < 3 * kCell; ++x) {
      pixels[y * width + x] = static_cast<uint32_t>((y / kCell) * 3 + (x / kCell) + 1);
    }
  }
  return pixels;
}

TEST_F(PictureFile, SheetIsCutRowByRowKeepingTheFirstCells) {
  // A 13 x 9 sheet has a one-pixel border beyond the 12 x 8 of cells, which must not stop the cut.
  const std::string path = WritePng("sheet.png", 13, 9, SheetPixels(13, 9));
  int handles[6] = {0, 0, 0, 0, 0, 77};
  // Five of the six cells are asked for, taken row by row, so cells 1 to 5 are loaded and the last
  // handle slot stays at 77.
  ASSERT_EQ(LoadSpriteSheet(path.c_str(), 5, 3, 2, kCell, kCell, handles), 0);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE("cell " + std::to_string(i));
    ASSERT_NE(handles[i], -1);
    for (int j = 0; j < i; ++j) EXPECT_NE(handles[i], handles[j]);
    int width = 0, height = 0;
    ASSERT_EQ(GetImageSize(handles[i], &width, &height), 0);
    EXPECT_EQ(width, kCell);
    EXPECT_EQ(height, kCell);
    // The cell values carry no alpha, yet they load as opaque.
    const std::vector<uint32_t> expected(kCell * kCell, 0xFF000000u | static_cast<uint32_t>(i + 1));
    EXPECT_EQ(Pixels(handles[i]), expected);
  }
  EXPECT_EQ(handles[5], 77) << "only `count` handles are written";
}

struct SheetFailure {
  const char* name;
  int count, columns, rows, cellWidth, cellHeight;
};

TEST_F(PictureFile, SheetFailuresSetEveryHandleToMinusOne) {
  // 12 x 8 holds exactly 3 x 2 cells of 4 x 4, so each failure below is caused by its own
  // arguments alone.
  const std::string path = WritePng("sheet.png", 12, 8, SheetPixels(12, 8));
  // Worked limits: 4 columns of 4 need 16 > 12 pixels, 3 rows of 4 need 12 > 8, and a count of 7
  // exceeds the 3 x 2 = 6 cells.
  const SheetFailure failures[] = {
      {"too narrow for the columns", 4, 4, 1, kCell, kCell},
      {"too short for the rows", 3, 3, 3, kCell, kCell},
      {"cells larger than the picture", 1, 1, 1, 13, 1},
      {"count beyond columns x rows", 7, 3, 2, kCell, kCell},
      {"zero cell width", 2, 3, 2, 0, kCell},
      {"negative cell height", 2, 3, 2, kCell, -4},
      {"zero columns", 2, 0, 2, kCell, kCell},
      {"negative rows", 2, 3, -2, kCell, kCell},
      {"overflowing sizes", 2, INT_MAX, INT_MAX, INT_MAX, INT_MAX},
  };
  for (const SheetFailure& f : failures) {
    SCOPED_TRACE(f.name);
    // Each slot starts at 5, so the check below shows that every slot up to count was written with
    // -1.
    int handles[8] = {5, 5, 5, 5, 5, 5, 5, 5};
    EXPECT_EQ(LoadSpriteSheet(path.c_str(), f.count, f.columns, f.rows, f.cellWidth,
                              f.cellHeight, handles),
              -1);
    for (int i = 0; i < f.count; ++i) EXPECT_EQ(handles[i], -1) << "handle " << i;
  }
  const Bytes sheetPng = PngFile(12, 8, 8, 0, std::vector<Bytes>(8, Bytes(12, 9)));
  // The first 60 bytes of a valid sheet: the header reads, but the pixels do not.
  const std::string corrupt = Write("corrupt.png", Prefix(sheetPng, 60));
  for (const std::string& bad : {GamePath("missing.png"), corrupt}) {
    int handles[3] = {5, 5, 5};
    EXPECT_EQ(LoadSpriteSheet(bad.c_str(), 3, 3, 1, kCell, kCell, handles), -1);
    for (int h : handles) EXPECT_EQ(h, -1);
  }
  int untouched = 5;
  // A count of zero still fails, but it writes no handle.
  EXPECT_EQ(LoadSpriteSheet(path.c_str(), 0, 3, 2, kCell, kCell, &untouched), -1);
  EXPECT_EQ(untouched, 5) << "a count of zero has no handles to set";
  // A null handle array is refused, not written through.
  EXPECT_EQ(LoadSpriteSheet(path.c_str(), 1, 1, 1, kCell, kCell, nullptr), -1);
}

TEST_F(PictureFile, DrawImageFileDrawsOnceWithoutKeepingAHandle) {
  ClearScreen();
  SetBlendMode(kBlendOpaque, 255);
  // Written as RGB, 0x00FF00 loads as opaque green. Drawn with 1 as the last argument, it leaves
  // the cleared screen at 0.
  const std::string path = WritePng("once.png", 2, 1, {0x00FF00, 0x123456});
  const int before = CreateBlankImage(1, 1);
  DrawImageFile(10, 10, path.c_str(), 1);
  // A missing file and a null path draw nothing, so row 11 stays cleared.
  DrawImageFile(10, 11, GamePath("missing.png").c_str(), 0);
  DrawImageFile(10, 11, nullptr, 0);
  const uint32_t* screen = platform::BackBufferPixels();
  EXPECT_EQ(screen[10 * platform::kScreenWidth + 10], 0u) << "green is the transparent colour";
  EXPECT_EQ(screen[10 * platform::kScreenWidth + 11], 0x123456u);
  EXPECT_EQ(screen[11 * platform::kScreenWidth + 10], 0u);
  // The next blank image gets the very next handle, so DrawImageFile used up no handle of its own.
  EXPECT_EQ(CreateBlankImage(1, 1), before + 1);
  ClearScreen();
}

}  // namespace
