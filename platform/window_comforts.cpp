// What the window offers beyond the game's own kit: its opening size and scaling, full screen,
// screenshots of the presented frame, controller mappings, and key events for tests. Headless
// there is no window, and these do nothing, except that key events press their buttons.
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "platform/internal.h"
#include "platform/keyboard.h"
#include "platform/kit.h"
#include "platform/runner.h"
#include "platform/sdl_window.h"

namespace platform {
namespace {

WindowOptions windowOptions;

}  // namespace

void SetWindowOptions(const WindowOptions& options) { windowOptions = options; }
const WindowOptions& CurrentWindowOptions() { return windowOptions; }

bool WindowFullScreen() { return !HeadlessMode() && SdlFullScreen(); }

int ControllerMappingsAdded() { return HeadlessMode() ? 0 : SdlControllerMappingsAdded(); }

WindowPresentCounts PresentCounts() {
  return HeadlessMode() ? WindowPresentCounts{} : SdlPresentCounts();
}

bool ReadWindowPicture(std::vector<uint32_t>* pixels, int* width, int* height) {
  return !HeadlessMode() && SdlReadWindowPicture(pixels, width, height);
}

bool QueueKeyEvent(const std::string& keyName, bool down, bool altHeld) {
  if (HeadlessMode()) return QueueHeadlessKeyEvent(keyName, down);
  return SdlQueueKeyEvent(keyName, down, altHeld);
}

std::string StartFolderNative() {
  char directory[4096];
  if (GetCurrentDirectoryA(sizeof directory, directory) == 0) return ".";
  return NativePath(directory);
}

std::string ScreenshotFolder() {
  const std::string& mine = PlayerDataFolder();
  return (mine.empty() ? StartFolderNative() : mine) + "/screenshots";
}

// Play goes on either way: a screenshot is never worth stopping the game for.
bool TakeScreenshot() {
  std::string pathOrError;
  const bool saved =
      SaveScreenshot(ScreenshotFolder(), LastPresentedFrame(), std::time(nullptr), &pathOrError);
  if (saved) {
    std::fprintf(stderr, "screenshot saved: %s\n", pathOrError.c_str());
  } else {
    std::fprintf(stderr, "screenshot failed: %s\n", pathOrError.c_str());
  }
  return saved;
}

}  // namespace platform
