// Files the game reads through handles (maps, scripts, shop lists), whole binary files (saves,
// best scores) and the replacing write that keeps a save whole when writing it fails.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/kit.h"
#include "platform/paths.h"

namespace platform {
namespace {

constexpr int kMaxOpenFiles = 32;
// A replacing write's temporary: the target's name, this suffix, then mkstemp's six letters.
constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr size_t kTemporaryUniqueChars = 6;
constexpr mode_t kNewFileMode = 0644;

std::array<FILE*, kMaxOpenFiles> openFiles{};  // handle = index + 1

FILE* StreamOf(int handle) {
  if (handle < 1 || handle > kMaxOpenFiles) return nullptr;
  return openFiles[handle - 1];
}

// Only a regular file is a file to the game. The check is made on the opened descriptor, and the
// open itself does not wait: opening a FIFO for reading would block until a writer comes, and a
// device may never answer. A directory opens on Linux but yields nothing.
FILE* OpenRegularFile(const std::string& nativePath) {
  const int fd = open(nativePath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info;
  const int flags = fcntl(fd, F_GETFL);
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || flags < 0 ||
      fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    close(fd);
    return nullptr;
  }
  FILE* stream = fdopen(fd, "rb");
  if (stream == nullptr) close(fd);
  return stream;
}

// Consumes the LF of a CR LF; a lone CR ends its line by itself.
void SkipLineFeedAfterCarriageReturn(FILE* stream) {
  const int next = std::getc(stream);
  if (next != '\n' && next != EOF) std::ungetc(next, stream);
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

bool EnsureParentFolder(const std::filesystem::path& target) {
  const std::filesystem::path parent = target.parent_path();
  if (parent.empty()) return true;
  std::error_code error;
  if (std::filesystem::is_directory(parent, error)) return true;
  return mkdir(parent.c_str(), 0755) == 0;
}

mode_t ModeForReplacement(const std::string& nativePath) {
  struct stat info;
  if (stat(nativePath.c_str(), &info) == 0) return info.st_mode & 07777;
  return kNewFileMode;
}

// Makes the rename itself survive a crash; failing here loses nothing, so it is not an error.
void SyncFolderOf(const std::filesystem::path& target) {
  const std::filesystem::path parent = target.parent_path();
  const int fd = open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

bool ReadWholeFile(const std::string& nativePath, size_t maxBytes, std::string* out) {
  FILE* stream = OpenRegularFile(nativePath);
  if (stream == nullptr) return false;
  out->clear();
  char chunk[65536];
  bool fits = true;
  size_t got = 0;
  while (fits && (got = std::fread(chunk, 1, sizeof(chunk), stream)) > 0) {
    fits = out->size() + got <= maxBytes;
    if (fits) out->append(chunk, got);
  }
  const bool readError = std::ferror(stream) != 0;
  std::fclose(stream);
  return fits && !readError;
}

bool IsTemporaryFileName(std::string_view name) {
  const size_t tail = kTemporarySuffix.size() + kTemporaryUniqueChars;
  if (name.size() <= tail) return false;
  const std::string_view suffix = name.substr(name.size() - tail);
  if (suffix.substr(0, kTemporarySuffix.size()) != kTemporarySuffix) return false;
  return std::all_of(suffix.begin() + kTemporarySuffix.size(), suffix.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  });
}

bool ReadFileStart(const std::string& nativePath, size_t maxBytes, std::string* out, bool* whole) {
  FILE* stream = OpenRegularFile(nativePath);
  if (stream == nullptr) return false;
  out->assign(maxBytes, '\0');
  const size_t got = std::fread(out->data(), 1, maxBytes, stream);
  out->resize(got);
  *whole = got < maxBytes || std::getc(stream) == EOF;
  const bool readError = std::ferror(stream) != 0;
  std::fclose(stream);
  return !readError;
}

bool ReplaceFile(const std::string& nativePath, const void* data, size_t size) {
  ForgetIniFiles();
  const std::filesystem::path target(nativePath);
  if (!EnsureParentFolder(target)) return false;
  std::string temporary = nativePath + std::string(kTemporarySuffix) + "XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return false;
  const bool written = fchmod(fd, ModeForReplacement(nativePath)) == 0 &&
                       WriteAll(fd, static_cast<const char*>(data), size) && fsync(fd) == 0;
  const bool closed = close(fd) == 0;
  if (!written || !closed || std::rename(temporary.c_str(), nativePath.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  SyncFolderOf(target);
  return true;
}

}  // namespace platform

int OpenTextFile(const char* path, int mode) {
  using platform::openFiles;
  const auto freeSlot = std::find(openFiles.begin(), openFiles.end(), nullptr);
  if (path == nullptr || freeSlot == openFiles.end()) return 0;
  FILE* stream = platform::OpenRegularFile(platform::ResolveGamePath(path));
  if (stream == nullptr) return 0;
  *freeSlot = stream;
  return static_cast<int>(freeSlot - openFiles.begin()) + 1;
}

int ReadFileBytes(void* buffer, int count, int file) {
  FILE* stream = platform::StreamOf(file);
  if (stream == nullptr || buffer == nullptr || count < 0) return -1;
  return static_cast<int>(std::fread(buffer, 1, static_cast<size_t>(count), stream));
}

int ReadFileLine(char* buffer, int size, int file) {
  FILE* stream = platform::StreamOf(file);
  if (stream == nullptr || buffer == nullptr || size < 1) return -1;
  buffer[0] = '\0';
  const int first = std::getc(stream);
  if (first == EOF) return -1;
  std::ungetc(first, stream);
  int length = 0;
  for (;;) {
    const int c = std::getc(stream);
    if (c == EOF || c == '\n') break;
    if (c == '\r') {
      platform::SkipLineFeedAfterCarriageReturn(stream);
      break;
    }
    // Full: the rest of the line is left for the next call. A line end right after the last
    // byte that fits is still taken above, so a line of exactly size - 1 bytes reads in one.
    if (length == size - 1) {
      std::ungetc(c, stream);
      break;
    }
    buffer[length++] = static_cast<char>(c);
  }
  buffer[length] = '\0';
  return length;
}

// Looks one byte ahead, so that the final line end does not promise another line.
int IsEndOfFile(int file) {
  FILE* stream = platform::StreamOf(file);
  if (stream == nullptr) return -1;
  const int next = std::getc(stream);
  if (next == EOF) return 1;
  std::ungetc(next, stream);
  return 0;
}

int CloseFile(int file) {
  FILE* stream = platform::StreamOf(file);
  if (stream == nullptr) return -1;
  std::fclose(stream);
  platform::openFiles[file - 1] = nullptr;
  return 0;
}

int WriteBinaryFile(const char* path, const void* data, int size) {
  if (path == nullptr || size < 0 || (data == nullptr && size > 0)) return 0;
  const std::string target = platform::ResolveGameWritePath(path);
  return platform::ReplaceFile(target, data, static_cast<size_t>(size)) ? 1 : 0;
}

int ReadBinaryFile(const char* path, void* buffer, int size) {
  if (path == nullptr || size < 0 || (buffer == nullptr && size > 0)) return -1;
  FILE* stream = platform::OpenRegularFile(platform::ResolveGamePath(path));
  if (stream == nullptr) return -1;
  const size_t got = std::fread(buffer, 1, static_cast<size_t>(size), stream);
  std::fclose(stream);
  return static_cast<int>(got);
}

int RemoveStaleTemporaryFiles(const char* folderPath) {
  if (folderPath == nullptr) return 0;
  const std::string folder = platform::ResolveGameWritePath(folderPath, false);
  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  int removed = 0;
  for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    const std::filesystem::directory_entry& entry = *entries;
    std::error_code typeError;
    // symlink_status: a link is never followed, so nothing outside the folder is touched.
    if (!std::filesystem::is_regular_file(entry.symlink_status(typeError))) continue;
    if (!platform::IsTemporaryFileName(entry.path().filename().string())) continue;
    if (unlink(entry.path().c_str()) == 0) ++removed;
  }
  return removed;
}
