// Shift-JIS (code page 932) <-> UTF-8 at the platform's edge: file names, font text, the
// window caption and the state dump. Bad input is replaced, never trusted.
#ifndef __EMSCRIPTEN__
#include <iconv.h>
#endif

#include <cerrno>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/cp932.h"
#include "platform/paths.h"
#include "platform/runner.h"

namespace platform {
namespace {

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";  // U+FFFD
constexpr std::string_view kUnmappableSjis = "?";
#ifndef __EMSCRIPTEN__
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// Opened once per direction and thread: iconv_open loads a conversion module every time it is
// called, and one converter must not be used by two threads at once (the content tools convert
// from several threads).
struct Converter {
  iconv_t handle;
  Converter(const char* to, const char* from) : handle(iconv_open(to, from)) {}
  ~Converter() {
    if (handle != kNoConverter) iconv_close(handle);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
};

iconv_t SjisToUtf8Converter() {
  thread_local const Converter converter("UTF-8", "CP932");
  return converter.handle;
}

iconv_t Utf8ToSjisConverter() {
  thread_local const Converter converter("CP932", "UTF-8");
  return converter.handle;
}

// Length of the well-formed UTF-8 sequence at the start of `text`, 0 if it is not one.
size_t Utf8SequenceLength(std::string_view text) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  size_t length = 0;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
  else return 0;
  if (text.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
  }
  return length;
}

// What a conversion skips after a byte it could not convert.
size_t SkipAfterBadSjis(std::string_view) { return 1; }
size_t SkipAfterBadUtf8(std::string_view rest) {
  const size_t length = Utf8SequenceLength(rest);
  return length == 0 ? 1 : length;
}

// Without a converter only ASCII is known for certain; everything else is replaced.
std::string ConvertAsciiOnly(std::string_view in, std::string_view replacement) {
  std::string out;
  for (const char c : in) {
    if (static_cast<unsigned char>(c) < 0x80) out += c;
    else out += replacement;
  }
  return out;
}

// Converts as much as iconv can; every sequence it refuses (invalid, unmappable or cut off at
// the end) becomes one `replacement`, and the conversion goes on after it.
std::string Convert(iconv_t converter, std::string_view in, std::string_view replacement,
                    size_t (*skipAfterBad)(std::string_view)) {
  if (converter == kNoConverter) return ConvertAsciiOnly(in, replacement);
  std::string out;
  out.reserve(in.size() * 3 / 2);
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  char* source = const_cast<char*>(in.data());  // iconv never writes through it
  size_t sourceLeft = in.size();
  char chunk[512];
  while (sourceLeft > 0) {
    char* target = chunk;
    size_t targetLeft = sizeof(chunk);
    const size_t result = iconv(converter, &source, &sourceLeft, &target, &targetLeft);
    const int error = errno;
    out.append(chunk, static_cast<size_t>(target - chunk));
    if (result != static_cast<size_t>(-1) || error == E2BIG) continue;
    out += replacement;
    const size_t skip = skipAfterBad(std::string_view(source, sourceLeft));
    source += skip;
    sourceLeft -= skip;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
  }
  return out;
}

#endif  // __EMSCRIPTEN__

}  // namespace

bool IsSjisLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

size_t SjisCharLength(std::string_view text, size_t at) {
  if (at >= text.size()) return 0;
  const bool pair = IsSjisLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size();
  return pair ? 2 : 1;
}

// The browser's C library converts no code page 932: the table does it as glibc's iconv would.
#ifdef __EMSCRIPTEN__
std::string SjisToUtf8(std::string_view sjis) { return Cp932ToUtf8(sjis, kReplacementUtf8); }
std::string Utf8ToSjis(std::string_view utf8) { return Utf8ToCp932(utf8, kUnmappableSjis); }
#else
std::string SjisToUtf8(std::string_view sjis) {
  return Convert(SjisToUtf8Converter(), sjis, kReplacementUtf8, SkipAfterBadSjis);
}

std::string Utf8ToSjis(std::string_view utf8) {
  return Convert(Utf8ToSjisConverter(), utf8, kUnmappableSjis, SkipAfterBadUtf8);
}
#endif

}  // namespace platform
