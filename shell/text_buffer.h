// The game's text value and the few operations on it that are shared everywhere: the decimal
// parse and format of INI values, script lines and file names, and the Shift-JIS lead-byte test.
#pragma once

#include <string>
#include <string_view>

// Shift-JIS bytes, zero-terminated by std::string itself; lengths count bytes, so a Japanese
// character counts 2.
using TextBuffer = std::string;

// Optional leading blanks and sign, then digits up to the first non-digit; no digits gives 0.
// A value beyond the int range saturates at INT_MIN / INT_MAX instead of overflowing.
int ParseDecimal(std::string_view text);
TextBuffer FormatDecimal(int value);

// Shift-JIS lead bytes: 0x81-0x9F and 0xE0-0xFC. The byte after one belongs to the same
// character and may be anything from 0x40 up, including '\' (0x5C).
constexpr bool IsSjisLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}
