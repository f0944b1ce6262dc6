// The SDL side of the kit: the window that shows the back buffer, its events, the keyboard and
// the first game controller, and the real clock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/runner.h"

namespace platform {

struct SdlWindowSetup {
  std::string utf8Title;
  bool windowed = true;
  bool allowGpu = true;
  int scale = 1;
  bool integerScale = false;
  std::string startDirectory;  // native; a gamecontrollerdb.txt there is loaded
};

bool SdlOpenWindow(const SdlWindowSetup& setup);
void SdlCloseWindow();
void SdlPresent(const uint32_t* pixels);  // 640 x 480, letterboxed into the window
bool SdlPumpEvents();                      // true once the window has been closed
int SdlPadBits();                          // held now, plus what was tapped since the last call
bool SdlEscapeDown();                      // held now, or tapped since the last call
bool SdlEscapeSeen();                      // the same, without forgetting the tap
bool SdlTakeScreenshotRequest();           // F12 since the last call
int SdlControllerMappingsAdded();
WindowPresentCounts SdlPresentCounts();
bool SdlReadWindowPicture(std::vector<uint32_t>* pixels, int* width, int* height);
bool SdlFullScreen();
void SdlToggleFullScreen();
bool SdlQueueKeyEvent(const std::string& keyName, bool down, bool altHeld);
int64_t SdlMilliseconds();  // since the window opened; never wraps
void SdlSleepUntil(int64_t deadline);

}  // namespace platform
