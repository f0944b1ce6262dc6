// An installed game: its content pack beside the program, and the player's own files (saves,
// screenshots) in the user's data folder when the pack's folder is not theirs to write.
#include <unistd.h>

#include <SDL.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/runner.h"

#ifndef ENGINE_APP_NAME
#define ENGINE_APP_NAME "four-treasures"
#endif
#ifndef ENGINE_PACK_FROM_PROGRAM
#define ENGINE_PACK_FROM_PROGRAM "../share/" ENGINE_APP_NAME
#endif

namespace platform {
namespace {

std::string playerDataFolder;  // native, no trailing '/'; empty: the start directory

bool IsDirectory(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

bool FolderHoldsPack(const std::string& nativePath) {
  if (nativePath.empty()) return false;
  const std::filesystem::path folder(nativePath);
  return IsDirectory(folder / "data") && IsDirectory(folder / "map");
}

std::string InstalledPackFolder() {
  char* base = SDL_GetBasePath();  // the program's folder, "<prefix>/bin/"
  if (base == nullptr) return "";
  const std::filesystem::path program(base);
  SDL_free(base);
  std::error_code error;
  const std::filesystem::path pack = std::filesystem::weakly_canonical(
      program / ENGINE_PACK_FROM_PROGRAM, error);
  if (error || !FolderHoldsPack(pack.string())) return "";
  return pack.string();
}

std::string PlayerDataFolderFor(const std::string& startDirectory, bool startIsInstalledPack) {
  if (!startIsInstalledPack && access(startDirectory.c_str(), W_OK) == 0) return "";
  // An empty organisation leaves the path at <data home>/<app>/.
  char* pref = SDL_GetPrefPath("", ENGINE_APP_NAME);
  if (pref == nullptr) return "";
  std::string folder = WithoutTrailingSlash(pref);
  SDL_free(pref);
  return folder;
}

void SetPlayerDataFolder(const std::string& nativePath) {
  playerDataFolder = WithoutTrailingSlash(nativePath);
}

const std::string& PlayerDataFolder() { return playerDataFolder; }

}  // namespace platform
