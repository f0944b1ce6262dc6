// Game paths ("<start directory>\data\x.png", Shift-JIS) to native paths (UTF-8, '/'), and
// the start directory the game reads with GetCurrentDirectoryA.
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/kit.h"
#include "platform/paths.h"
#include "platform/runner.h"

namespace platform {
namespace {

std::string startDirectory;  // native, absolute, no trailing '/'; empty: the process's own

std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string NativeStartDirectory() {
  if (!startDirectory.empty()) return startDirectory;
  std::error_code error;
  const std::filesystem::path current = std::filesystem::current_path(error);
  return error ? std::string(".") : WithoutTrailingSlashes(current.string());
}

// The start directory as the game holds it. Cached: the game builds a path for every file.
const std::string& SjisStartDirectory(const std::string& native) {
  static std::string cachedNative;
  static std::string cachedSjis;
  if (native != cachedNative || cachedSjis.empty()) {
    cachedNative = native;
    cachedSjis = Utf8ToSjis(native);
  }
  return cachedSjis;
}

// '\' becomes '/' except as the trail byte of a double-byte character (ソ, 表, 能 ...).
std::string ConvertSeparators(std::string_view sjis) {
  std::string out;
  out.reserve(sjis.size());
  for (size_t at = 0; at < sjis.size();) {
    const size_t length = SjisCharLength(sjis, at);
    if (length == 1 && sjis[at] == '\\') out += '/';
    else out.append(sjis.substr(at, length));
    at += length;
  }
  return out;
}

// Splits off the start directory, which is taken verbatim from the native one: its Shift-JIS
// form may have lost characters that code page 932 lacks.
std::string_view SplitStartDirectory(std::string_view sjisPath, std::string* nativePrefix) {
  const std::string native = NativeStartDirectory();
  const std::string& sjis = SjisStartDirectory(native);
  const bool startsWith = sjisPath.size() >= sjis.size() && sjisPath.substr(0, sjis.size()) == sjis;
  const bool atBoundary = startsWith && (sjisPath.size() == sjis.size() ||
                                         sjisPath[sjis.size()] == '\\' ||
                                         sjisPath[sjis.size()] == '/');
  if (atBoundary) {
    *nativePrefix = native;
    return sjisPath.substr(sjis.size());
  }
  nativePrefix->clear();
  return sjisPath;
}

// The player's own files: the save folder (saves, config.ini, best scores) moves with the
// player's data folder; the pack's files stay in the start directory.
bool IsPlayerDataPath(std::string_view rest) {
  constexpr std::string_view kSave = "save";
  if (rest.empty() || (rest[0] != '\\' && rest[0] != '/')) return false;
  rest.remove_prefix(1);
  if (rest.substr(0, kSave.size()) != kSave) return false;
  rest.remove_prefix(kSave.size());
  return rest.empty() || rest[0] == '\\' || rest[0] == '/';
}

// The native folder a game path under the start directory resolves from.
void RedirectPlayerData(std::string_view rest, std::string* nativePrefix) {
  if (!nativePrefix->empty() && !PlayerDataFolder().empty() && IsPlayerDataPath(rest)) {
    *nativePrefix = PlayerDataFolder();
  }
}

bool Exists(const std::string& nativePath) {
  struct stat info;
  return stat(nativePath.c_str(), &info) == 0;
}

// The UTF-8 name when it exists, else the raw name when that exists, else the UTF-8 name.
std::string ExistingOrUtf8(const std::string& utf8, const std::string& raw) {
  if (Exists(utf8)) return utf8;
  if (raw != utf8 && Exists(raw)) return raw;
  return utf8;
}

// A player's file that only the start directory holds: the saves made there before the game
// kept the player's files elsewhere (or before the start folder stopped being writable).
std::string StartDirectoryCopy(std::string_view sjisPath) {
  std::string native;
  const std::string_view rest = SplitStartDirectory(sjisPath, &native);
  if (native.empty() || PlayerDataFolder().empty() || !IsPlayerDataPath(rest)) return "";
  const std::string raw = native + ConvertSeparators(rest);
  const std::string utf8 = native + SjisToUtf8(ConvertSeparators(rest));
  if (Exists(utf8)) return utf8;
  return Exists(raw) ? raw : "";
}

constexpr size_t kMaxAdoptedFileBytes = size_t{16} << 20;  // far above any save or settings file
std::string adoptedFor;  // the start and player folders whose saves were last adopted

// Before the first write into the player's save folder, the start directory's saves that it does
// not hold yet are copied into it: once the player's folder holds files of its own, the start
// folder's would otherwise stay behind, unread after a move of the pack or a change of folder.
void AdoptStartSaves() {
  const std::string& mine = PlayerDataFolder();
  const std::string start = NativeStartDirectory();
  if (mine.empty() || adoptedFor == start + '\n' + mine) return;
  adoptedFor = start + '\n' + mine;
  std::error_code error;
  std::filesystem::directory_iterator entries(start + "/save", error);
  for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    const std::filesystem::path& from = entries->path();
    const std::string to = mine + "/save/" + from.filename().string();
    std::error_code typeError;
    if (!std::filesystem::is_regular_file(entries->symlink_status(typeError))) continue;
    if (IsTemporaryFileName(from.filename().string()) || Exists(to)) continue;
    std::string bytes;
    if (ReadWholeFile(from.string(), kMaxAdoptedFileBytes, &bytes)) {
      ReplaceFile(to, bytes.data(), bytes.size());
    }
  }
}

}  // namespace

void SetStartDirectory(const std::string& nativePath) {
  if (nativePath.empty()) {
    startDirectory.clear();
    return;
  }
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(nativePath, error);
  startDirectory = WithoutTrailingSlashes(error ? nativePath : absolute.string());
}

std::string NativePath(std::string_view sjisPath) {
  std::string native;
  const std::string_view rest = SplitStartDirectory(sjisPath, &native);
  RedirectPlayerData(rest, &native);
  return native + SjisToUtf8(ConvertSeparators(rest));
}

std::string RawNativePath(std::string_view sjisPath) {
  std::string native;
  const std::string_view rest = SplitStartDirectory(sjisPath, &native);
  RedirectPlayerData(rest, &native);
  return native + ConvertSeparators(rest);
}

std::string ResolveGamePath(std::string_view sjisPath) {
  const std::string path = ExistingOrUtf8(NativePath(sjisPath), RawNativePath(sjisPath));
  if (Exists(path)) return path;
  const std::string older = StartDirectoryCopy(sjisPath);
  return older.empty() ? path : older;
}

std::string ResolveGameWritePath(std::string_view sjisPath, bool adoptStartSaves) {
  if (adoptStartSaves) AdoptStartSaves();
  return ExistingOrUtf8(NativePath(sjisPath), RawNativePath(sjisPath));
}

bool IsRegularFile(const std::string& nativePath) {
  struct stat info;
  return stat(nativePath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace platform

// The start directory in Shift-JIS with its zero; 0 (and an empty buffer) when it does not fit.
int GetCurrentDirectoryA(int size, char* buffer) {
  if (buffer == nullptr || size <= 0) return 0;
  const std::string& sjis = platform::SjisStartDirectory(platform::NativeStartDirectory());
  buffer[0] = '\0';
  if (sjis.size() >= static_cast<size_t>(size)) return 0;
  std::memcpy(buffer, sjis.data(), sjis.size() + 1);
  return static_cast<int>(sjis.size());
}
