// Writing the pack's files (PNG through the kit's writer, BMP and WAV by hand, JPEG through
// libjpeg) and drawing text with the game's font.
#include "tools/make_content/pack.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <jpeglib.h>

#include "platform/kit.h"
#include "platform/runner.h"

namespace content {
namespace {

// Colours are 0xAARRGGBB: ORing in 0xFF000000 makes a pixel opaque, and BmpBytes takes blue from
// the low byte. This is opaque pure green, the engine's transparent colour.
constexpr Colour kKeyGreen = 0xFF00FF00u;
// Green channel 0xFE instead of 0xFF, so it cannot be mistaken for the key.
constexpr Colour kNotQuiteGreen = 0xFF00FE00u;
constexpr int kJpegQuality = 92;

// The match is case-sensitive: for "a.png" it compares the last 4 characters from index 1, but
// "a.PNG" matches nothing, so SavePicture reports a failure.
bool EndsWith(const std::string& s, const char* tail) {
  const size_t n = std::strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// Opaque pixels of exactly the key colour would vanish in the engine; transparent pixels
// become the key (or black for pictures drawn without it).
std::vector<uint32_t> Flatten(const Canvas& picture, Key key) {
  std::vector<uint32_t> out(picture.pixels().size());
  for (size_t i = 0; i < out.size(); ++i) {
    const Colour c = picture.pixels()[i];
    // Only alpha exactly 0 counts as transparent. Any other alpha keeps its colour and is forced
    // opaque, with no blending against the key.
    if (AlphaOf(c) == 0) {
      out[i] = key == Key::kGreen ? kKeyGreen : 0xFF000000u;
    } else {
      // For example, a half-transparent 0x8000FF00 becomes 0xFF00FF00 after the OR, equals the
      // key, and is written as 0xFF00FE00.
      out[i] = (c | 0xFF000000u) == kKeyGreen ? kNotQuiteGreen : (c | 0xFF000000u);
    }
  }
  return out;
}

// Little-endian: the low byte first. PutLe32 writes the low 16 bits, then the high 16 bits.
void PutLe16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
void PutLe32(std::vector<uint8_t>& b, uint32_t v) {
  PutLe16(b, v & 0xFFFF);
  PutLe16(b, v >> 16);
}

std::vector<uint8_t> BmpBytes(const std::vector<uint32_t>& pixels, int width, int height) {
  // Each row of 3-byte pixels is padded to a multiple of 4 bytes. At width 5 that is 15 bytes, and
  // (15 + 3) / 4 * 4 = 16.
  const uint32_t stride = (static_cast<uint32_t>(width) * 3 + 3) / 4 * 4;
  const uint32_t imageBytes = stride * static_cast<uint32_t>(height);
  std::vector<uint8_t> b;
  // 54 bytes = a 14-byte file header plus a 40-byte info header, so the pixel data starts at
  // offset 54.
  b.reserve(54 + imageBytes);
  b.push_back('B');
  b.push_back('M');
  // The total file size, followed by a reserved zero, the offset to the pixels and the size of the
  // info header.
  PutLe32(b, 54 + imageBytes);
  PutLe32(b, 0);
  PutLe32(b, 54);
  PutLe32(b, 40);
  PutLe32(b, static_cast<uint32_t>(width));
  PutLe32(b, static_cast<uint32_t>(height));  // positive: rows bottom-up
  // One plane and 24 bits per pixel, so no palette is needed and both colour counts are zero.
  PutLe16(b, 1);
  PutLe16(b, 24);
  PutLe32(b, 0);  // uncompressed
  PutLe32(b, imageBytes);
  PutLe32(b, 2835);  // 72 dpi
  PutLe32(b, 2835);
  PutLe32(b, 0);
  PutLe32(b, 0);
  // The bottom row is written first, matching the positive height.
  for (int y = height - 1; y >= 0; --y) {
    const size_t rowStart = b.size();
    for (int x = 0; x < width; ++x) {
      const uint32_t c = pixels[static_cast<size_t>(y) * width + x];
      // Bytes go in blue, green, red order, and the alpha byte is dropped.
      b.push_back(c & 0xFF);
      b.push_back((c >> 8) & 0xFF);
      b.push_back((c >> 16) & 0xFF);
    }
    while (b.size() - rowStart < stride) b.push_back(0);
  }
  return b;
}

// The manager must be the first member: libjpeg holds a pointer to it in info->err, and JpegFail
// casts that pointer back to the whole struct to reach the jump buffer.
struct JpegFailure {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

// Replaces libjpeg's default error_exit, which ends the process, with a jump back to the setjmp in
// CompressJpeg.
[[noreturn]] void JpegFail(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->jump, 1);
}

// No object with a destructor may live in this frame: a libjpeg error longjmps out of it.
bool CompressJpeg(jpeg_compress_struct* info, std::FILE* file, const uint8_t* rgb, int width,
                  int height) {
  JpegFailure* failure = reinterpret_cast<JpegFailure*>(info->err);
  // setjmp returns 0 when first called and nonzero after JpegFail jumps back. After a jump the
  // function returns false, and WriteJpeg still destroys the compressor.
  if (setjmp(failure->jump)) return false;
  // Created after setjmp so that errors raised during creation also land here.
  jpeg_create_compress(info);
  jpeg_stdio_dest(info, file);
  info->image_width = static_cast<JDIMENSION>(width);
  info->image_height = static_cast<JDIMENSION>(height);
  info->input_components = 3;
  info->in_color_space = JCS_RGB;
  jpeg_set_defaults(info);
  // TRUE limits the quantisation tables to baseline-compatible values.
  jpeg_set_quality(info, kJpegQuality, TRUE);
  // Full-resolution colour keeps the edges of the painted shapes clean.
  info->comp_info[0].h_samp_factor = 1;
  info->comp_info[0].v_samp_factor = 1;
  jpeg_start_compress(info, TRUE);
  // Each jpeg_write_scanlines call consumes one row and advances next_scanline.
  while (info->next_scanline < info->image_height) {
    // libjpeg's row type is non-const. Each row is width * 3 bytes of R, G, B.
    JSAMPROW row = const_cast<JSAMPROW>(rgb + static_cast<size_t>(info->next_scanline) * width * 3);
    jpeg_write_scanlines(info, &row, 1);
  }
  jpeg_finish_compress(info);
  return true;
}

bool WriteJpeg(const std::string& path, const std::vector<uint32_t>& pixels, int width,
               int height) {
  // Repacks 0xAARRGGBB into R, G, B bytes, dropping alpha.
  std::vector<uint8_t> rgb(pixels.size() * 3);
  for (size_t i = 0; i < pixels.size(); ++i) {
    rgb[i * 3] = (pixels[i] >> 16) & 0xFF;
    rgb[i * 3 + 1] = (pixels[i] >> 8) & 0xFF;
    rgb[i * 3 + 2] = pixels[i] & 0xFF;
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  jpeg_compress_struct info{};
  JpegFailure failure{};
  info.err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = JpegFail;
  // info and failure live in this frame, which outlives the longjmp inside CompressJpeg.
  const bool ok = CompressJpeg(&info, file, rgb.data(), width, height);
  jpeg_destroy_compress(&info);
  // fclose comes first in the && so the file is closed even when compression failed. A failed
  // close also makes the write fail.
  return std::fclose(file) == 0 && ok;
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  // An existing file is replaced. If the open fails, the stream is already failed, write does
  // nothing, and the result is false.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

// The kit is not thread-safe: its text drawing and even its Shift-JIS conversions (one shared
// iconv handle) are only ever entered under this lock.
std::mutex kitLock;

std::string Utf8Name(const std::string& sjis) {
  std::lock_guard<std::mutex> hold(kitLock);
  return platform::SjisToUtf8(sjis);
}

}  // namespace

void Pack::SavePicture(const std::string& name, const Canvas& picture, Key key) {
  // The Shift-JIS name becomes a UTF-8 native path before it is joined, so it can contain
  // subfolders.
  const std::string path = runDir_ + "/data/" + Utf8Name(name);
  // Creates any subfolders named in `name`.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  const std::vector<uint32_t> pixels = Flatten(picture, key);
  bool ok = false;
  // Any other extension leaves ok false, writes nothing, and is reported as a failure.
  if (EndsWith(name, ".png")) {
    ok = platform::WritePngFile(path, pixels.data(), picture.width(), picture.height());
  } else if (EndsWith(name, ".bmp")) {
    ok = WriteBytes(path, BmpBytes(pixels, picture.width(), picture.height()));
  } else if (EndsWith(name, ".jpg")) {
    ok = WriteJpeg(path, pixels, picture.width(), picture.height());
  }
  if (!ok) {
    // Failures are collected rather than thrown, so other jobs keep running. A failed file is not
    // added to written().
    Fail("cannot write " + path);
    return;
  }
  Record(path);
}

void Pack::SaveWave(const std::string& name, const std::vector<int16_t>& samples, int rate) {
  // 2 bytes per sample; the total must fit in 32 bits.
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> b;
  b.reserve(44 + dataBytes);
  for (char c : std::string("RIFF")) b.push_back(static_cast<uint8_t>(c));
  // The RIFF size counts everything after its own 8 bytes: the 44-byte header minus 8 gives 36,
  // plus the data.
  PutLe32(b, 36 + dataBytes);
  for (char c : std::string("WAVEfmt ")) b.push_back(static_cast<uint8_t>(c));
  PutLe32(b, 16);
  PutLe16(b, 1);  // PCM
  PutLe16(b, 1);  // mono
  PutLe32(b, static_cast<uint32_t>(rate));
  // Byte rate = rate × 1 channel × 2 bytes; the block align is 2 and there are 16 bits per sample.
  PutLe32(b, static_cast<uint32_t>(rate) * 2);
  PutLe16(b, 2);
  PutLe16(b, 16);
  for (char c : std::string("data")) b.push_back(static_cast<uint8_t>(c));
  PutLe32(b, dataBytes);
  // The uint16_t cast keeps the two's-complement bits, so -1 is written as FF FF.
  for (int16_t s : samples) PutLe16(b, static_cast<uint16_t>(s));
  SaveSoundBytes(name, b);
}

void Pack::SaveSoundBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
  const std::string path = runDir_ + "/sound/" + Utf8Name(name);
  // Only sound/ itself is created, so a subfolder in `name` must already exist.
  std::filesystem::create_directories(runDir_ + "/sound");
  if (!WriteBytes(path, bytes)) {
    Fail("cannot write " + path);
    return;
  }
  Record(path);
}

std::string Pack::ReadSource(const std::string& relative) {
  const std::string path = contentDir_ + "/" + relative;
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    Fail("cannot read the source " + path);
    // The empty text gives ReadTable no rows, so callers simply see an empty table.
    return {};
  }
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

void Pack::Fail(const std::string& message) {
  // Fail, Record and the accessors share lock_ because jobs run on several threads. The accessors
  // return copies, so callers can read them without the lock.
  std::lock_guard<std::mutex> hold(lock_);
  failures_.push_back(message);
}

std::vector<std::string> Pack::failures() const {
  std::lock_guard<std::mutex> hold(lock_);
  return failures_;
}

std::vector<std::string> Pack::written() const {
  std::lock_guard<std::mutex> hold(lock_);
  return written_;
}

void Pack::Record(const std::string& nativePath) {
  std::lock_guard<std::mutex> hold(lock_);
  written_.push_back(nativePath);
}

std::vector<std::vector<std::string>> ReadTable(Pack& pack, const std::string& relative) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream text(pack.ReadSource(relative));
  std::string line;
  while (std::getline(text, line)) {
    std::istringstream words(line);
    std::vector<std::string> row;
    std::string word;
    while (words >> word) row.push_back(word);
    // Words come from whitespace splitting and are never empty. Only the first word is tested for
    // '#', so "a # b" keeps "#" and "b" as words.
    if (!row.empty() && row[0][0] != '#') rows.push_back(row);
  }
  return rows;
}

std::vector<Area> ReadAreas(Pack& pack) {
  std::vector<Area> areas;
  for (const auto& row : ReadTable(pack, "areas.txt")) {
    if (row.size() != 4) {
      // The message names only the first word of the bad line.
      pack.Fail("areas.txt: a line needs a prefix, a name, a theme and music: " + row[0]);
      continue;
    }
    areas.push_back({row[0], Sjis(row[1]), row[2], row[3]});
  }
  return areas;
}

// ---- text ------------------------------------------------------------------------------------

std::string Sjis(const std::string& utf8) {
  std::lock_guard<std::mutex> hold(kitLock);
  return platform::Utf8ToSjis(utf8);
}

TextInk RenderText(const std::string& sjis, int size) {
  std::lock_guard<std::mutex> hold(kitLock);
  constexpr uint32_t kWhite = 0xFFFFFFu;
  // The font, size, blend and target are set on every call because the kit's drawing state is
  // shared with other callers.
  SetFontName("ＭＳ ゴシック");
  SetTextSize(size);
  SetTextThickness(1);
  // Opaque blending keeps glyph pixels exactly white, which the scan below matches exactly, so any
  // partly blended edge pixels are not counted as ink.
  SetBlendMode(kBlendOpaque, 0);
  SetDrawTargetBack();
  ClearScreen();
  const int margin = 2;
  DrawTextString(margin, margin, sjis.c_str(), kWhite, 0);
  const uint32_t* pixels = platform::BackBufferPixels();
  TextInk out;
  const int measured = MeasureTextWidth(sjis.c_str(), static_cast<int>(sjis.size()));
  // The search box allows margins plus 2 pixels of slack, and 1.5 × size in height. For size 16
  // the height is 16 + 8 + 4 = 28, clamped to the screen.
  out.width = std::min(platform::kScreenWidth, measured + margin * 2 + 2);
  out.height = std::min(platform::kScreenHeight, size + size / 2 + margin * 2);
  out.ink.assign(static_cast<size_t>(out.width) * out.height, 0);
  // Without a back buffer the result is a blank, untrimmed box of the estimated size.
  if (pixels == nullptr) return out;
  // The bounds start inverted, so if no white pixel is found, right (0) stays below left (width).
  int right = 0, bottom = 0, left = out.width, top = out.height;
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      if ((pixels[y * platform::kScreenWidth + x] & 0xFFFFFFu) == kWhite) {
        out.ink[y * out.width + x] = 1;
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
      }
    }
  }
  // Clears the back buffer so the text does not remain there.
  ClearScreen();
  // No ink: the blank full box is returned.
  if (right < left) return out;
  // Trim to the ink so callers can place text by its visible box.
  TextInk trimmed;
  // For example, ink from column 2 to column 9 gives a width of 8.
  trimmed.width = right - left + 1;
  trimmed.height = bottom - top + 1;
  trimmed.ink.resize(static_cast<size_t>(trimmed.width) * trimmed.height);
  for (int y = 0; y < trimmed.height; ++y) {
    for (int x = 0; x < trimmed.width; ++x) {
      trimmed.ink[y * trimmed.width + x] = out.ink[(y + top) * out.width + x + left];
    }
  }
  return trimmed;
}

void DrawInk(Canvas& canvas, const TextInk& text, int x, int y, Colour fill, Colour outline,
             int shadow) {
  // The shadow is the glyphs shifted diagonally by `shadow` pixels in the outline colour; negative
  // values shift up-left. It is drawn first so the outline and fill cover it.
  if (shadow != 0) {
    for (int ty = 0; ty < text.height; ++ty) {
      for (int tx = 0; tx < text.width; ++tx) {
        if (text.Has(tx, ty)) canvas.Set(x + tx + shadow, y + ty + shadow, outline);
      }
    }
  }
  if (AlphaOf(outline) != 0) {
    // The loop runs one pixel past the ink box on every side, where Has returns false. Each empty
    // pixel that touches ink, diagonals included, gets a one-pixel outline.
    for (int ty = -1; ty <= text.height; ++ty) {
      for (int tx = -1; tx <= text.width; ++tx) {
        if (text.Has(tx, ty)) continue;
        bool near = false;
        for (int dy = -1; dy <= 1 && !near; ++dy) {
          for (int dx = -1; dx <= 1 && !near; ++dx) near = text.Has(tx + dx, ty + dy);
        }
        if (near) canvas.Set(x + tx, y + ty, outline);
      }
    }
  }
  // The fill is drawn last so it covers the outline and shadow wherever they overlap the glyphs.
  for (int ty = 0; ty < text.height; ++ty) {
    for (int tx = 0; tx < text.width; ++tx) {
      if (text.Has(tx, ty)) canvas.Set(x + tx, y + ty, fill);
    }
  }
}

}  // namespace content
