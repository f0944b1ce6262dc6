// Screenshots: the presented 640 x 480 frame as a PNG named by the local date and time. A name
// already taken gets a number; an existing file is never replaced, and a half-written picture
// never appears under a screenshot's name.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/runner.h"

namespace platform {
namespace {

// Far more than a player can take in one second; past it something else is wrong.
constexpr int kMaxAttempts = 1000;

// A private name beside the final one, so that the final link stays inside one file system.
std::string WriteTemporaryPng(const std::string& folder, const uint32_t* pixels,
                              std::string* error) {
  std::string temporary = folder + "/.screenshot.tmpXXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) {
    *error = std::strerror(errno);
    return {};
  }
  close(fd);
  if (!WritePngFile(temporary, pixels, kScreenWidth, kScreenHeight)) {
    *error = "the picture could not be written";
    unlink(temporary.c_str());
    return {};
  }
  chmod(temporary.c_str(), 0644);
  return temporary;
}

}  // namespace

std::string ScreenshotName(const std::tm& local, int attempt) {
  char name[64];
  std::snprintf(name, sizeof name, "%04d-%02d-%02d_%02d-%02d-%02d", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  std::string result = name;
  if (attempt > 1) result += "_" + std::to_string(attempt);
  return result + ".png";
}

bool SaveScreenshot(const std::string& folder, const uint32_t* pixels, std::time_t when,
                    std::string* pathOrError) {
  std::error_code fsError;
  std::filesystem::create_directories(folder, fsError);
  if (fsError) {
    *pathOrError = "cannot create " + folder + ": " + fsError.message();
    return false;
  }
  std::string error;
  const std::string temporary = WriteTemporaryPng(folder, pixels, &error);
  if (temporary.empty()) {
    *pathOrError = "cannot write in " + folder + ": " + error;
    return false;
  }
  std::tm local{};
  localtime_r(&when, &local);
  for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
    const std::string path = folder + "/" + ScreenshotName(local, attempt);
    // O_EXCL claims a name only if nobody has it: two screenshots in one second, or a file
    // the player put there, are never replaced. The finished picture then takes the claim.
    const int claim = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (claim < 0 && errno == EEXIST) continue;
    if (claim < 0 || close(claim) != 0 || std::rename(temporary.c_str(), path.c_str()) != 0) {
      *pathOrError = "cannot write " + path + ": " + std::strerror(errno);
      if (claim >= 0) unlink(path.c_str());
      unlink(temporary.c_str());
      return false;
    }
    *pathOrError = path;
    return true;
  }
  unlink(temporary.c_str());
  *pathOrError = "no free screenshot name in " + folder;
  return false;
}

}  // namespace platform
