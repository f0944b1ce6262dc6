// INI files (settings, debug start): reading one key, and writing one key in place so that
// every other byte of the file (comments, spacing, line ends, Shift-JIS text) stays as it was.
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kit.h"
#include "platform/paths.h"

namespace platform {
namespace {

// Settings files are a few hundred bytes; anything far larger is not read into memory (every
// key reads as its default), and is not rewritten either, so that it cannot be lost.
constexpr size_t kMaxIniBytes = 1024 * 1024;
// Files that do not exist yet get the line ends of the system the settings come from.
constexpr std::string_view kNewFileLineEnd = "\r\n";
constexpr std::string_view kBlanks = " \t\r\v\f";

struct Line {
  size_t begin = 0;  // offset of the line in the file
  std::string_view body;  // without the line end
  std::string_view end;   // "\n", "\r\n" or empty for a last line without one
};

enum class LineKind { kOther, kSection, kKey };

struct ParsedLine {
  LineKind kind = LineKind::kOther;
  std::string_view name;
  std::string_view value;
  size_t valueOffset = 0;  // where the value starts in the line's body
};

// Where a section and key stand in a file; -1 for not found.
struct KeyPlace {
  int section = -1;
  int key = -1;
  int lastKey = -1;
};

std::string_view TrimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  for (size_t begin = 0; begin < text.size();) {
    const size_t feed = text.find('\n', begin);
    const size_t stop = feed == std::string_view::npos ? text.size() : feed;
    const bool crlf = stop > begin && feed != std::string_view::npos && text[stop - 1] == '\r';
    const size_t bodyEnd = crlf ? stop - 1 : stop;
    const size_t next = feed == std::string_view::npos ? text.size() : feed + 1;
    lines.push_back({begin, text.substr(begin, bodyEnd - begin),
                     text.substr(bodyEnd, next - bodyEnd)});
    begin = next;
  }
  return lines;
}

// The last ']' that is not the trail byte of a double-byte character.
size_t FindClosingBracket(std::string_view text) {
  size_t found = std::string_view::npos;
  for (size_t at = 0; at < text.size(); at += SjisCharLength(text, at)) {
    if (text[at] == ']') found = at;
  }
  return found;
}

ParsedLine ParseLine(std::string_view body) {
  ParsedLine parsed;
  const std::string_view text = TrimBlanks(body);
  if (text.empty() || text[0] == ';') return parsed;
  if (text[0] == '[') {
    const size_t close = FindClosingBracket(text);
    if (close == std::string_view::npos) return parsed;
    parsed.kind = LineKind::kSection;
    parsed.name = TrimBlanks(text.substr(1, close - 1));
    return parsed;
  }
  // '=' is below the trail-byte range, so it is never part of a double-byte character.
  const size_t equals = body.find('=');
  if (equals == std::string_view::npos) return parsed;
  parsed.kind = LineKind::kKey;
  parsed.name = TrimBlanks(body.substr(0, equals));
  const size_t valueStart = body.find_first_not_of(kBlanks, equals + 1);
  parsed.valueOffset = valueStart == std::string_view::npos ? body.size() : valueStart;
  parsed.value = TrimBlanks(body.substr(equals + 1));
  return parsed;
}

char FoldAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Byte-wise, with ASCII letters folded; the trail byte of a double-byte character is never
// folded ("ア" and "ヂ" differ only by a trail byte 'A' / 'a').
bool NamesEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t at = 0; at < a.size();) {
    const size_t length = SjisCharLength(a, at);
    if (length == 2) {
      if (a.substr(at, 2) != b.substr(at, 2)) return false;
    } else if (FoldAscii(a[at]) != FoldAscii(b[at])) {
      return false;
    }
    at += length;
  }
  return true;
}

// The first section of that name and, inside it, the first key of that name; keys before the
// first section belong to none.
KeyPlace FindKey(const std::vector<Line>& lines, std::string_view section, std::string_view key) {
  KeyPlace place;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    const ParsedLine parsed = ParseLine(lines[i].body);
    if (parsed.kind == LineKind::kSection) {
      if (place.section >= 0) break;
      if (NamesEqual(parsed.name, section)) place.section = i;
    } else if (parsed.kind == LineKind::kKey && place.section >= 0) {
      place.lastKey = i;
      if (place.key < 0 && NamesEqual(parsed.name, key)) place.key = i;
    }
  }
  return place;
}

std::string_view Unquoted(std::string_view value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// Copies what fits in size - 1 bytes without splitting a double-byte character.
int CopyCut(std::string_view text, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  const size_t room = static_cast<size_t>(size) - 1;
  size_t length = 0;
  while (length < text.size()) {
    const size_t next = length + SjisCharLength(text, length);
    if (next > room) break;
    length = next;
  }
  if (length > 0) std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
  return static_cast<int>(length);
}

std::string_view FileLineEnd(const std::vector<Line>& lines) {
  for (const Line& line : lines) {
    if (!line.end.empty()) return line.end;
  }
  return kNewFileLineEnd;
}

// Only a file that is not there may be created; one that exists but cannot be read is kept.
bool IsMissing(const std::string& nativePath) {
  struct stat info;
  return stat(nativePath.c_str(), &info) != 0 && errno == ENOENT;
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != text.npos; }

// The file with `key=value` set in `section`; nothing else changes.
std::string WithKeySet(std::string_view text, std::string_view section, std::string_view key,
                       std::string_view value) {
  const std::vector<Line> lines = SplitLines(text);
  const std::string_view lineEnd = FileLineEnd(lines);
  const KeyPlace place = FindKey(lines, section, key);
  std::string out;
  if (place.key >= 0) {
    const Line& line = lines[place.key];
    const size_t valueOffset = ParseLine(line.body).valueOffset;
    out.append(text.substr(0, line.begin + valueOffset));
    out.append(value);
    out.append(text.substr(line.begin + line.body.size()));
    return out;
  }
  const std::string keyLine = std::string(key) + "=" + std::string(value);
  if (place.section >= 0) {
    const Line& after = lines[place.lastKey >= 0 ? place.lastKey : place.section];
    const size_t insertAt = after.begin + after.body.size() + after.end.size();
    out.append(text.substr(0, insertAt));
    if (after.end.empty()) out.append(lineEnd);
    out.append(keyLine).append(lineEnd);
    out.append(text.substr(insertAt));
    return out;
  }
  out.append(text);
  if (!lines.empty() && lines.back().end.empty()) out.append(lineEnd);
  out.append("[").append(section).append("]").append(lineEnd);
  out.append(keyLine).append(lineEnd);
  return out;
}

// The file's sections and keys, parsed once. The settings load asks for every key in turn;
// reading and splitting the whole file for each of them made a large file cost minutes.
struct ParsedIni {
  struct Entry {
    LineKind kind;
    std::string_view name;
    std::string_view value;  // unquoted
  };
  std::string text;
  std::vector<Entry> entries;  // sections and keys only, in file order
};

// What tells one state of a file from another without reading it. A change that keeps all of
// these (same size, rewritten in place within one clock tick) could go unseen, so the copy is
// also dropped at every frame and by every write through the kit.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = -1;
  int64_t modifiedNs = 0;
  int64_t changedNs = 0;
  bool operator==(const FileIdentity&) const = default;
};

struct IniCache {
  std::string nativePath;
  FileIdentity identity;
  ParsedIni parsed;
  bool valid = false;
  long fileReads = 0;
};

IniCache iniCache;

bool IdentityOf(const std::string& nativePath, FileIdentity* out) {
  struct stat info;
  if (stat(nativePath.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  out->device = info.st_dev;
  out->inode = info.st_ino;
  out->size = info.st_size;
  out->modifiedNs = int64_t{info.st_mtim.tv_sec} * 1000000000 + info.st_mtim.tv_nsec;
  out->changedNs = int64_t{info.st_ctim.tv_sec} * 1000000000 + info.st_ctim.tv_nsec;
  return true;
}

void Parse(ParsedIni* ini) {
  ini->entries.clear();
  for (const Line& line : SplitLines(ini->text)) {
    const ParsedLine parsed = ParseLine(line.body);
    if (parsed.kind != LineKind::kOther) {
      ini->entries.push_back({parsed.kind, parsed.name, Unquoted(parsed.value)});
    }
  }
}

// The parsed file, or nullptr when it cannot be read (missing, not a regular file, too large).
const ParsedIni* CachedIni(const std::string& nativePath) {
  FileIdentity identity;
  if (!IdentityOf(nativePath, &identity)) return nullptr;
  if (iniCache.valid && iniCache.nativePath == nativePath && iniCache.identity == identity) {
    return &iniCache.parsed;
  }
  iniCache.valid = false;
  ++iniCache.fileReads;
  if (!ReadWholeFile(nativePath, kMaxIniBytes, &iniCache.parsed.text)) return nullptr;
  Parse(&iniCache.parsed);
  iniCache.nativePath = nativePath;
  iniCache.identity = identity;
  iniCache.valid = true;
  return &iniCache.parsed;
}

// The first section of that name and, inside it, the first key of that name; keys before the
// first section belong to none.
const ParsedIni::Entry* FindEntry(const ParsedIni& ini, std::string_view section,
                                  std::string_view key) {
  bool inSection = false;
  for (const ParsedIni::Entry& entry : ini.entries) {
    if (entry.kind == LineKind::kSection) {
      if (inSection) return nullptr;
      inSection = NamesEqual(entry.name, section);
    } else if (inSection && NamesEqual(entry.name, key)) {
      return &entry;
    }
  }
  return nullptr;
}

}  // namespace

void ForgetIniFiles() { iniCache.valid = false; }
long IniFileReads() { return iniCache.fileReads; }

}  // namespace platform

int GetPrivateProfileStringA(const char* section, const char* key, const char* defaultText,
                             char* buffer, int size, const char* path) {
  using namespace platform;
  const std::string_view fallback = defaultText != nullptr ? defaultText : "";
  if (section == nullptr || key == nullptr || path == nullptr) {
    return CopyCut(fallback, buffer, size);
  }
  const ParsedIni* ini = CachedIni(ResolveGamePath(path));
  const ParsedIni::Entry* entry =
      ini != nullptr ? FindEntry(*ini, TrimBlanks(section), TrimBlanks(key)) : nullptr;
  return CopyCut(entry != nullptr ? entry->value : fallback, buffer, size);
}

namespace platform {
namespace {

bool IsWritableName(std::string_view section, std::string_view key) {
  return !HasLineBreak(section) && !HasLineBreak(key) && key.find('=') == std::string_view::npos;
}

// The lines of a file too large to be read whole, from its start, as many as the reader takes.
bool ReadLinesThatFit(const std::string& nativePath, std::string* text) {
  bool whole = false;
  if (!ReadFileStart(nativePath, kMaxIniBytes, text, &whole)) return false;
  if (whole) return true;
  const size_t lastFeed = text->rfind('\n');
  text->resize(lastFeed == std::string::npos ? 0 : lastFeed + 1);  // the cut line goes too
  return true;
}

// Drops whole lines from the end of text, at least `bytes` of them.
void DropLastLines(std::string* text, size_t bytes) {
  if (bytes >= text->size()) {
    text->clear();
    return;
  }
  const size_t keep = text->size() - bytes;
  const size_t feed = text->rfind('\n', keep == 0 ? 0 : keep - 1);
  text->resize(feed == std::string::npos ? 0 : feed + 1);
}

std::string WithKeysSet(std::string_view text, std::string_view section,
                        const std::vector<std::pair<std::string_view, std::string_view>>& keys) {
  std::string out(text);
  for (const auto& [key, value] : keys) out = WithKeySet(out, section, key, value);
  return out;
}

}  // namespace
}  // namespace platform

// Deleting (a null key or value) is not supported: it returns 0 and writes nothing. Names and
// values with line breaks are refused too, since they would add lines to the file. A file that
// cannot be read whole, or would grow past what the reader accepts, is left as it is.
int WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                               const char* path) {
  using namespace platform;
  if (section == nullptr || key == nullptr || value == nullptr || path == nullptr) return 0;
  const std::string_view sectionName = TrimBlanks(section);
  const std::string_view keyName = TrimBlanks(key);
  if (!IsWritableName(sectionName, keyName) || HasLineBreak(value)) return 0;
  const std::string target = ResolveGameWritePath(path);
  ForgetIniFiles();
  std::string text;
  if (!ReadWholeFile(target, kMaxIniBytes, &text) && !IsMissing(target)) return 0;
  const std::string updated = WithKeySet(text, sectionName, keyName, value);
  if (updated.size() > kMaxIniBytes) return 0;
  return ReplaceFile(target, updated.data(), updated.size()) ? 1 : 0;
}

int WritePrivateProfileKeys(const char* section, const char* const* keys,
                            const char* const* values, int count, const char* path) {
  using namespace platform;
  if (section == nullptr || keys == nullptr || values == nullptr || count < 0 || path == nullptr) {
    return 0;
  }
  const std::string_view sectionName = TrimBlanks(section);
  std::vector<std::pair<std::string_view, std::string_view>> pairs;
  for (int i = 0; i < count; ++i) {
    if (keys[i] == nullptr || values[i] == nullptr) return 0;
    const std::string_view keyName = TrimBlanks(keys[i]);
    if (!IsWritableName(sectionName, keyName) || HasLineBreak(values[i])) return 0;
    pairs.emplace_back(keyName, values[i]);
  }
  const std::string target = ResolveGameWritePath(path);
  ForgetIniFiles();
  std::string text;
  if (!ReadWholeFile(target, kMaxIniBytes, &text) && !IsMissing(target) &&
      !(IsRegularFile(target) && ReadLinesThatFit(target, &text))) {
    return 0;
  }
  // A file the reader would refuse loses every setting in it, so what does not fit is dropped
  // from the end, a line at a time; the keys written here always stay.
  std::string updated = WithKeysSet(text, sectionName, pairs);
  while (updated.size() > kMaxIniBytes) {
    DropLastLines(&text, updated.size() - kMaxIniBytes);
    updated = WithKeysSet(text, sectionName, pairs);
  }
  return ReplaceFile(target, updated.data(), updated.size()) ? 1 : 0;
}
