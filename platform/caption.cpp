// The window caption: the content pack names the game it presents in data\caption.txt (one
// line of Shift-JIS text, like every text of the pack); without that file, or with an empty or
// unreadable one, the caption the game sets stays.
#include <string>

#include "platform/kit.h"
#include "platform/paths.h"
#include "platform/runner.h"

namespace platform {
namespace {

constexpr int kCaptionMaxBytes = 255;
constexpr int kDirectoryMax = 4096;

std::string preferredCaptionFile;

std::string TrimmedLine(std::string line) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!line.empty() && blank(line.back())) line.pop_back();
  size_t start = 0;
  while (start < line.size() && blank(line[start])) ++start;
  return line.substr(start);
}

// A caption cut at the buffer's end may end in half a double-byte character.
std::string WholeCharacters(const std::string& text) {
  size_t at = 0;
  while (at < text.size()) {
    const size_t length = SjisCharLength(text, at);
    if (length == 1 && IsSjisLeadByte(static_cast<unsigned char>(text[at]))) break;
    at += length;
  }
  return text.substr(0, at);
}

bool HasControlCharacters(const std::string& text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  }
  return false;
}

// "" when the file is missing, empty or unreadable.
std::string CaptionIn(const std::string& path) {
  const int file = OpenTextFile(path.c_str(), 0);
  if (file == 0) return {};
  char line[kCaptionMaxBytes + 1] = {};
  const int length = ReadFileLine(line, sizeof line, file);
  CloseFile(file);
  if (length <= 0) return {};
  const std::string caption = TrimmedLine(WholeCharacters(line));
  if (caption.empty() || HasControlCharacters(caption)) return {};
  return caption;
}

}  // namespace

std::string PackCaption(const std::string& builtInSjis) {
  char directory[kDirectoryMax];
  if (GetCurrentDirectoryA(kDirectoryMax, directory) == 0) return builtInSjis;
  if (!preferredCaptionFile.empty()) {
    const std::string caption = CaptionIn(std::string(directory) + preferredCaptionFile);
    if (!caption.empty()) return caption;
  }
  const std::string caption = CaptionIn(std::string(directory) + "\\data\\caption.txt");
  return caption.empty() ? builtInSjis : caption;
}

}  // namespace platform

void SetPreferredCaptionFile(const char* relative) {
  platform::preferredCaptionFile = relative != nullptr ? relative : "";
}
