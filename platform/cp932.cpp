// The table converter between code page 932 and UTF-8 (see cp932.h).
#include "platform/cp932.h"

#include <algorithm>

namespace platform {
namespace {

int LeadIndex(unsigned char byte) {
  if (byte >= 0x81 && byte <= 0x9F) return byte - 0x81;
  if (byte >= 0xE0 && byte <= 0xFC) return byte - 0xE0 + (0x9F - 0x81 + 1);
  return -1;
}

void AppendUtf8(std::string& out, uint32_t unit) {
  if (unit < 0x80) {
    out += static_cast<char>(unit);
  } else if (unit < 0x800) {
    out += static_cast<char>(0xC0 | (unit >> 6));
    out += static_cast<char>(0x80 | (unit & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (unit >> 12));
    out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (unit & 0x3F));
  }
}

// The code point of the well-formed UTF-8 sequence at the start of `text` and its length, or
// length 0 when none starts there. Overlong forms and surrogates are not well formed.
struct Decoded {
  uint32_t codePoint = 0;
  size_t length = 0;
};

Decoded DecodeUtf8(std::string_view text) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {lead, 1};
  size_t length = 0;
  uint32_t codePoint = 0;
  if (lead >= 0xC2 && lead <= 0xDF) length = 2, codePoint = lead & 0x1F;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3, codePoint = lead & 0x0F;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4, codePoint = lead & 0x07;
  else return {};
  if (text.size() < length) return {};
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return {};
    codePoint = (codePoint << 6) | (byte(i) & 0x3F);
  }
  const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (codePoint < smallest[length] || codePoint > 0x10FFFF) return {};
  if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return {};
  return {codePoint, length};
}

// Length of the UTF-8 sequence at the start of `text` judged by its lead and continuation bytes
// alone, 0 if it does not even have the shape of one.
size_t SequenceShapeLength(std::string_view text) {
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

// The code of a code point, 0 when it has none (U+0000 is handled by the caller).
uint16_t EncodeCodePoint(uint32_t codePoint) {
  if (codePoint > 0xFFFF) return 0;
  const auto* begin = kCp932Encode;
  const auto* end = kCp932Encode + kCp932EncodeCount;
  const auto* found = std::lower_bound(begin, end, codePoint,
      [](const uint16_t (&entry)[2], uint32_t unit) { return entry[0] < unit; });
  if (found == end || (*found)[0] != codePoint) return 0;
  return (*found)[1];
}

}  // namespace

std::string Cp932ToUtf8(std::string_view sjis, std::string_view replacement) {
  std::string out;
  out.reserve(sjis.size() * 3 / 2);
  for (size_t at = 0; at < sjis.size();) {
    const unsigned char first = static_cast<unsigned char>(sjis[at]);
    const int lead = LeadIndex(first);
    uint16_t unit = 0;
    size_t length = 1;
    if (lead < 0) {
      unit = kCp932Single[first];
      if (first == 0) {
        out += '\0';
        ++at;
        continue;
      }
    } else if (at + 1 < sjis.size()) {
      const unsigned char trail = static_cast<unsigned char>(sjis[at + 1]);
      if (trail >= 0x40) unit = kCp932Double[lead * kCp932Trails + (trail - 0x40)];
      length = 2;
    }
    if (unit == 0) {
      out += replacement;
      ++at;  // the next byte may begin a character of its own
      continue;
    }
    AppendUtf8(out, unit);
    at += length;
  }
  return out;
}

std::string Utf8ToCp932(std::string_view utf8, std::string_view replacement) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t at = 0; at < utf8.size();) {
    const Decoded decoded = DecodeUtf8(utf8.substr(at));
    const uint16_t code = decoded.length == 0 ? 0 : EncodeCodePoint(decoded.codePoint);
    if (decoded.length == 0 || (code == 0 && decoded.codePoint != 0)) {
      // iconv stops at the whole sequence; the platform skips it when its shape is complete.
      out += replacement;
      at += std::max<size_t>(1, SequenceShapeLength(utf8.substr(at)));
      continue;
    }
    at += decoded.length;
    if (code > 0xFF) {
      out += static_cast<char>(code >> 8);
      out += static_cast<char>(code & 0xFF);
    } else {
      out += static_cast<char>(code);
    }
  }
  return out;
}

}  // namespace platform
