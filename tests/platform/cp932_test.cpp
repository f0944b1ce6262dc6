// The browser build converts code page 932 by table (its C library has none): the table's
// converter must give what iconv gives natively, for every code and for broken input alike.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/cp932.h"
#include "platform/runner.h"

namespace {

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

std::string Hex(std::string_view bytes) {
  std::string out;
  char part[4];
  for (const char c : bytes) {
    std::snprintf(part, sizeof part, "%02X ", static_cast<unsigned char>(c));
    out += part;
  }
  return out;
}

std::string Utf8Of(uint32_t codePoint) {
  std::string out;
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (codePoint >> 18));
    out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
  return out;
}

// Every byte, and every lead byte with every second byte, alone and followed by text (a refused
// pair must resume at its second byte exactly as iconv's caller does).
TEST(Cp932Table, DecodesEveryCodeAsIconvDoes) {
  int differences = 0;
  for (int first = 0; first < 256; ++first) {
    for (int second = -1; second < 256; ++second) {
      std::string bytes(1, static_cast<char>(first));
      if (second >= 0) bytes += static_cast<char>(second);
      for (const std::string& text : {bytes, bytes + "A", "x" + bytes}) {
        const std::string expected = platform::SjisToUtf8(text);
        const std::string got = platform::Cp932ToUtf8(text, kReplacementUtf8);
        if (got != expected && ++differences <= 10) {
          ADD_FAILURE() << "bytes " << Hex(text) << ": table " << Hex(got) << ", iconv " << Hex(expected);
        }
      }
    }
  }
  EXPECT_EQ(differences, 0);
}

TEST(Cp932Table, EncodesEveryCodePointAsIconvDoes) {
  int differences = 0;
  for (uint32_t codePoint = 0; codePoint < 0x10000 + 0x100; ++codePoint) {
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF) continue;
    const std::string text = "a" + Utf8Of(codePoint) + "b";
    const std::string expected = platform::Utf8ToSjis(text);
    const std::string got = platform::Utf8ToCp932(text, "?");
    if (got != expected && ++differences <= 10) {
      ADD_FAILURE() << "U+" << std::hex << codePoint << ": table " << Hex(got) << ", iconv " << Hex(expected);
    }
  }
  EXPECT_EQ(differences, 0);
}

TEST(Cp932Table, RefusesBrokenUtf8AsIconvDoes) {
  const std::string_view cases[] = {
      "\x80",                  // a continuation byte alone
      "\xC0\x80",              // overlong NUL
      "\xE0\x80\xAF",          // overlong '/'
      "\xED\xA0\x80",          // a surrogate
      "\xE3\x81",              // cut off at the end
      "\xE3\x81z",             // cut off by a letter
      "\xF4\x90\x80\x80",      // past U+10FFFF
      "\xF5\x80\x80\x80",      // no such lead
      "\xFF\xFE",
      "\xE3\x81\x82\xE3",      // あ, then a lone lead
  };
  for (const std::string_view text : cases) {
    EXPECT_EQ(Hex(platform::Utf8ToCp932(text, "?")), Hex(platform::Utf8ToSjis(text))) << Hex(text);
  }
}

}  // namespace
