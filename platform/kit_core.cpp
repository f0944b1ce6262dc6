// The kit's lifetime, frame presentation, clock, randomness and input, dispatched to the SDL
// window or to the headless runner (virtual clock, scripted input).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/input_latch.h"
#include "platform/input_script.h"
#include "platform/internal.h"
#include "platform/kit.h"
#include "platform/paths.h"
#include "platform/runner.h"
#include "platform/sdl_window.h"

namespace platform {
namespace {

struct KitSettings {
  std::string windowTitle;  // Shift-JIS, as the game set it
  int windowed = 1;
  int hardware3D = 1;
};

struct KitState {
  bool headless = false;
  bool initialised = false;
  bool windowClosed = false;  // sticky: once closed, the game must end
  int64_t virtualClockMs = 0;  // headless only; 64 bits so that no wait can wrap it
  long readCount = 0;         // completed ReadPadState calls
  long presentCount = 0;
  InputFrame lastRead;        // what the latest read saw (Esc, close)
  std::vector<InputLine> script;
  size_t scriptLine = 0;
  long scriptUsedOfLine = 0;
  std::function<void(long)> readHook;
  std::function<void(long, const uint32_t*)> presentHook;
  std::function<void(uint32_t*)> overlay;
  std::vector<uint32_t> overlaid;  // the window's frame with the overlay on it
  std::mt19937 random{0};
};

KitSettings settings;
KitState kit;

InputFrame NextScriptedFrame() {
  while (kit.scriptLine < kit.script.size() &&
         kit.scriptUsedOfLine >= kit.script[kit.scriptLine].count) {
    ++kit.scriptLine;
    kit.scriptUsedOfLine = 0;
  }
  // A file's lines are taken one at a time into the one-line script.
  while (kit.scriptLine >= kit.script.size() && ScriptedInputFromFile()) {
    InputLine line;
    if (!NextScriptFileLine(&line)) {
      if (ScriptedInputFailed()) return InputFrame{0, false, true};
      break;
    }
    if (line.count == 0) continue;
    kit.script.assign(1, line);
    kit.scriptLine = 0;
    kit.scriptUsedOfLine = 0;
  }
  if (kit.scriptLine >= kit.script.size()) return InputFrame{};
  ++kit.scriptUsedOfLine;
  return kit.script[kit.scriptLine].frame;
}

}  // namespace

bool HeadlessMode() { return kit.headless; }

int64_t ClockMs() { return kit.headless ? kit.virtualClockMs : SdlMilliseconds(); }

void KeepWindowAlive() {
  if (!kit.headless && kit.initialised && SdlPumpEvents()) kit.windowClosed = true;
  if (!kit.headless && kit.initialised && SdlTakeScreenshotRequest()) TakeScreenshot();
}

void UseHeadlessBackend(bool headless) { kit.headless = headless; }
bool IsHeadless() { return kit.headless; }

void SetScriptedInput(std::vector<InputLine> lines) {
  CloseScriptedInputFile();
  kit.script = std::move(lines);
  kit.scriptLine = 0;
  kit.scriptUsedOfLine = 0;
}

void SetInputReadHook(std::function<void(long)> hook) { kit.readHook = std::move(hook); }
long InputReadCount() { return kit.readCount; }
void SetPresentHook(std::function<void(long, const uint32_t*)> hook) {
  kit.presentHook = std::move(hook);
}
const uint32_t* LastPresentedFrame() { return PresentedPixels(); }
void SetPresentOverlay(std::function<void(uint32_t* pixels)> overlay) {
  kit.overlay = std::move(overlay);
}

}  // namespace platform

using platform::kit;
using platform::settings;

void SetWindowTitle(const char* text) { settings.windowTitle = text ? text : ""; }
void SetWindowIcon(int) {}  // the window shows the pack's own icon, set when it opens
void SetLogOutput(int) {}   // the kit never writes a log file
void SetScreenMode(int, int, int, int) {}  // the back buffer is always 640 x 480, 32-bit
void ChangeWindowMode(int windowed) { settings.windowed = windowed; }
void SetUseHardware3D(int use) { settings.hardware3D = use; }
void SetArchiveKey(const char*) {}  // every game file is a plain file

void ReportProblem(const char* text) {
  if (text == nullptr) return;
  std::fprintf(stderr, "%s\n", platform::SjisToUtf8(text).c_str());
}

int PlatformInit() {
  if (kit.initialised) return 0;
  if (!kit.headless) {
    platform::SdlWindowSetup setup;
    setup.utf8Title = platform::SjisToUtf8(platform::PackCaption(settings.windowTitle));
    setup.windowed = settings.windowed == 1;
    setup.allowGpu = settings.hardware3D == 1;
    setup.scale = platform::CurrentWindowOptions().scale;
    setup.integerScale = platform::CurrentWindowOptions().integerScale;
    setup.startDirectory = platform::StartFolderNative();
    if (!platform::SdlOpenWindow(setup)) return -1;
  }
  platform::ClearInputLatch();
  kit.initialised = true;
  kit.windowClosed = false;
  kit.lastRead = {};
  platform::ForgetPresentedFrame();
  platform::SoundStartup(!kit.headless);
  ClearScreen();
  return 0;
}

int PlatformEnd() {
  if (!kit.initialised) return 0;
  // The last frames are made while their pictures and fonts are still there.
  platform::SettleRecordedDraws();
  platform::FlushInputRecording();
  platform::SoundShutdown();
  platform::TextShutdown();
  DeleteAllImages();
  if (!kit.headless) platform::SdlCloseWindow();
  kit.initialised = false;
  return 0;
}

void FlipScreen() {
  platform::MarkBackBufferPresented();
  if (!kit.headless && kit.initialised) {
    if (kit.overlay) {
      // Drawn on a copy: the back buffer, which the game captures for its fades, stays its own.
      const uint32_t* frame = platform::PresentedPixels();
      kit.overlaid.assign(frame, frame + platform::kScreenWidth * platform::kScreenHeight);
      kit.overlay(kit.overlaid.data());
      platform::SdlPresent(kit.overlaid.data());
    } else {
      platform::SdlPresent(platform::PresentedPixels());
    }
  }
  ++kit.presentCount;
  if (kit.presentHook) kit.presentHook(kit.presentCount, platform::PresentedPixels());
}

int ProcessWindowMessages() {
  if (!kit.headless) platform::KeepWindowAlive();
  return kit.windowClosed ? 1 : 0;
}

// ---- clock --------------------------------------------------------------------------------------

namespace platform {

// The game's deadlines are ints read from its wrapping counter; the kit's clock is not. A deadline
// means the moment nearest to now whose low 32 bits it is, so a game running for more than 24.8
// days still waits for its frames instead of running unpaced.
int64_t UnwrapDeadline(int64_t nowMs, int deadline) {
  const int32_t ahead = static_cast<int32_t>(static_cast<uint32_t>(deadline) - static_cast<uint32_t>(nowMs));
  return nowMs + ahead;
}

}  // namespace platform

// The game's counter is an int; C++20 converts modulo 2^32, so even a clock past 2^31 ms is
// defined behaviour (the game's own differences of two readings still work across it).
int GetMilliseconds() { return static_cast<int>(platform::ClockMs()); }

uint32_t GetTickCount() { return static_cast<uint32_t>(GetMilliseconds()); }

void WaitUntilMilliseconds(int deadline) {
  const int64_t target = platform::UnwrapDeadline(platform::ClockMs(), deadline);
  if (kit.headless) {
    kit.virtualClockMs = std::max(kit.virtualClockMs, target);
    return;
  }
  platform::SdlSleepUntil(target);
}

void WaitMilliseconds(int ms) {
  if (ms <= 0) return;
  if (kit.headless) {
    kit.virtualClockMs += ms;
    return;
  }
  const int64_t deadline = platform::ClockMs() + ms;
  // Short slices, so that the window answers the desktop while the game waits. A closed window
  // ends the wait: the game sees the close at its next check and should not sit out the rest.
  for (int64_t now = platform::ClockMs(); now < deadline && !kit.windowClosed;
       now = platform::ClockMs()) {
    platform::KeepWindowAlive();
    platform::SdlSleepUntil(std::min<int64_t>(deadline, now + 10));
  }
}

// ---- randomness ---------------------------------------------------------------------------------

void SeedRandom(uint32_t seed) { kit.random.seed(seed); }

int RandomUpTo(int n) {
  if (n <= 0) return 0;
  // Rejection sampling on the raw 32-bit output, so that the draw is uniform and the same with
  // every standard library (std::uniform_int_distribution is not specified bit for bit).
  const uint64_t range = static_cast<uint64_t>(n) + 1;
  const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % range);
  uint64_t r = kit.random();
  while (r >= limit) r = kit.random();
  return static_cast<int>(r % range);
}

// ---- input --------------------------------------------------------------------------------------

int ReadPadState(int) {
  const long readNumber = kit.readCount + 1;
  platform::ForgetIniFiles();  // a settings file may change between frames
  if (kit.readHook) kit.readHook(readNumber);
  platform::InputFrame frame;
  if (kit.headless) {
    frame = platform::NextScriptedFrame();
    frame.padBits |= platform::QueuedHeldButtons() | platform::TakeTappedButtons();
    // Like a real close, a scripted one stays seen until the game next pumps its messages.
    if (frame.close) kit.windowClosed = true;
  } else {
    platform::KeepWindowAlive();
    frame.padBits = platform::SdlPadBits();
    frame.escape = platform::SdlEscapeSeen();
    frame.close = kit.windowClosed;
  }
  kit.lastRead = frame;
  kit.readCount = readNumber;
  platform::RecordInputFrame(frame);
  return frame.padBits;
}

int IsKeyDown(int key) {
  if (key != kKeyEscape) return 0;
  if (kit.headless) return kit.lastRead.escape ? 1 : 0;
  // An Esc tapped between two looks still counts, once.
  return platform::SdlEscapeDown() ? 1 : 0;
}
