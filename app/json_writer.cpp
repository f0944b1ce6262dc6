// JSON text for the state dumps. Doubles use the shortest round-trip form so that a dump says
// exactly what the game holds.
#include "app/json_writer.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/runner.h"

void JsonWriter::BeforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (!needComma_.empty()) {
    if (needComma_.back()) out_ += ", ";
    needComma_.back() = true;
  }
}

void JsonWriter::BeginObject() {
  BeforeValue();
  out_ += '{';
  needComma_.push_back(false);
}

void JsonWriter::EndObject() {
  needComma_.pop_back();
  out_ += '}';
}

void JsonWriter::BeginArray() {
  BeforeValue();
  out_ += '[';
  needComma_.push_back(false);
}

void JsonWriter::EndArray() {
  needComma_.pop_back();
  out_ += ']';
}

void JsonWriter::Key(std::string_view utf8Key) {
  String(utf8Key);
  out_ += ": ";
  afterKey_ = true;
}

void JsonWriter::Bool(bool value) {
  BeforeValue();
  out_ += value ? "true" : "false";
}

void JsonWriter::Int(long long value) {
  BeforeValue();
  out_ += std::to_string(value);
}

void JsonWriter::Double(double value) {
  BeforeValue();
  if (!std::isfinite(value)) {
    out_ += "null";  // JSON has no infinities; the game should never hold one
    return;
  }
  char text[64];
#ifdef __EMSCRIPTEN__
  // The browser build's C++ library prints no floating point with to_chars: the shortest %g
  // that reads back exactly is the same number (the text may differ in form, never in value).
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(text, sizeof text, "%.*g", precision, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  std::string number(text);
#else
  const auto result = std::to_chars(text, text + sizeof text, value);
  std::string number(text, result.ptr);
#endif
  if (number.find_first_of(".e") == std::string::npos) number += ".0";
  out_ += number;
}

void JsonWriter::String(std::string_view utf8) {
  BeforeValue();
  out_ += '"';
  for (const char c : utf8) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out_ += '\\';
      out_ += c;
    } else if (u < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
      out_ += escaped;
    } else {
      out_ += c;
    }
  }
  out_ += '"';
}

void JsonWriter::SjisString(std::string_view sjis) { String(platform::SjisToUtf8(sjis)); }
