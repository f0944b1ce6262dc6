// A small JSON writer for the state dumps: objects, arrays, integers, exact doubles, strings.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class JsonWriter {
 public:
  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  void Key(std::string_view utf8Key);
  void Int(long long value);
  void Bool(bool value);
  void Double(double value);  // shortest text that reads back as the same double
  void String(std::string_view utf8);
  void SjisString(std::string_view sjis);  // converted to UTF-8 first

  // Shorthands for "key": value.
  void Field(std::string_view key, long long value) { Key(key); Int(value); }
  void FieldBool(std::string_view key, bool value) { Key(key); Bool(value); }
  void FieldDouble(std::string_view key, double value) { Key(key); Double(value); }
  void FieldString(std::string_view key, std::string_view utf8) { Key(key); String(utf8); }

  const std::string& Text() const { return out_; }

 private:
  void BeforeValue();
  std::string out_;
  std::vector<bool> needComma_;
  bool afterKey_ = false;
};
