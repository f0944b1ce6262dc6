// Shift-JIS (code page 932) <-> UTF-8 by table, the same conversion as glibc's iconv, for the
// browser build, whose C library has no code page 932. Bad input is replaced, as with iconv.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

constexpr int kCp932Leads = 60;    // 0x81-0x9F and 0xE0-0xFC
constexpr int kCp932Trails = 192;  // 0x40-0xFF
extern const uint16_t kCp932Single[256];
extern const uint16_t kCp932Double[kCp932Leads * kCp932Trails];
extern const uint16_t kCp932Encode[][2];
extern const size_t kCp932EncodeCount;

// Each byte or pair that maps to nothing (or a lead byte cut off at the end) becomes one
// `replacement` and the conversion goes on with the next byte.
std::string Cp932ToUtf8(std::string_view sjis, std::string_view replacement);
// Each code point without a code, and each byte that starts no well-formed UTF-8 sequence,
// becomes one `replacement`; a malformed sequence is skipped as a whole where its length is known.
std::string Utf8ToCp932(std::string_view utf8, std::string_view replacement);

}  // namespace platform
