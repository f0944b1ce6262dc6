// The SDL side of the kit: the window that shows the back buffer, its events, the keyboard and
// the first game controller, and the real clock.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

bool SdlOpenWindow(const std::string& utf8Title, bool windowed, bool allowGpu);
void SdlCloseWindow();
void SdlPresent(const uint32_t* pixels);  // 640 x 480, letterboxed into the window
bool SdlPumpEvents();                      // true once the window has been closed
int SdlPadBits();
bool SdlEscapeDown();
int SdlMilliseconds();
void SdlSleepUntil(int deadline);

}  // namespace platform
