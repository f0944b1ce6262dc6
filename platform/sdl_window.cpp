// The SDL window: shows the finished 640 x 480 frame letterboxed at 4:3 (nearest-neighbour,
// optionally whole-number scales only), toggles full screen on Alt+Enter and F11, asks for
// screenshots on F12, reads the keyboard and the first game controller (hot-plugged) with
// quick taps latched, and keeps the real clock.
#include "platform/sdl_window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <dlfcn.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/input_latch.h"
#include "platform/internal.h"
#include "platform/keyboard.h"
#include "platform/kit.h"
#include "platform/paths.h"
#include "platform/runner.h"
#include "platform/shown_frame.h"

namespace platform {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kStickDeadZone = 12000;   // of 32767: ignores a resting stick's drift
constexpr int kTriggerThreshold = 16000;
// The last stretch before a frame deadline is spun, not slept. The game's clock counts whole
// milliseconds from the window's opening and its deadlines fall on them, so a wake-up a little
// after one reads the same as one exactly on it: the spin only has to cover how early a sleep
// may end, not how late. With the timer slack at its least, a sleep ends a few tens of
// microseconds after its time; a longer spin would cost a few percent of a core for nothing.
constexpr std::chrono::microseconds kSpin{100};
constexpr unsigned long kTimerSlackNs = 1000;
using Clock = std::chrono::steady_clock;

struct Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  SDL_GameController* controller = nullptr;
  bool closed = false;
  bool integerScale = false;
  int scale = 1;
  // The windowed place to come back to from full screen; unknown when the game started full.
  bool windowedPlaceKnown = false;
  SDL_Rect windowedPlace{};
  // Enter that toggled full screen together with Alt is no button until it is let go.
  bool enterSwallowed = false;
  bool screenshotRequested = false;
  int mappingsAdded = 0;  // from gamecontrollerdb.txt files
  Clock::time_point start = Clock::now();
  // What the window shows, so that an unchanged frame costs no upload and no present.
  ShownFrame shown{kWidth, kHeight};
  bool repaint = true;  // the window's picture is gone (exposed, resized): present even so
  // SDL's software renderer draws straight into the window's own pixels, which keep the last
  // frame between presents; other renderers' back buffers do not.
  bool keepsPicture = false;
  WindowPresentCounts counts;
};
Window sdl;

// Where the buttons' keys are on this keyboard: a key is named by what it types, so its place
// follows the layout. Worked out again when the keys or the layout change.
struct ButtonScancodes {
  std::array<std::array<SDL_Scancode, kMaxKeysPerButton>, 10> codes{};
  std::array<int, 10> counts{};
  long generation = -1;
  bool layoutChanged = true;
};
ButtonScancodes placed;

void PlaceButtonKeys() {
  if (!placed.layoutChanged && placed.generation == ButtonKeysGeneration()) return;
  for (int n = 0; n < 10; ++n) {
    const int* keys = nullptr;
    const int count = ButtonKeyList(n, &keys);
    placed.counts[n] = 0;
    for (int i = 0; i < count; ++i) {
      const SDL_Scancode code = SDL_GetScancodeFromKey(keys[i]);
      if (code != SDL_SCANCODE_UNKNOWN) placed.codes[n][placed.counts[n]++] = code;
    }
  }
  placed.generation = ButtonKeysGeneration();
  placed.layoutChanged = false;
}

constexpr SDL_Scancode kDirectionKeys[4] = {SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT,
                                            SDL_SCANCODE_RIGHT, SDL_SCANCODE_UP};
constexpr SDL_GameControllerButton kButtonPad[8] = {
    SDL_CONTROLLER_BUTTON_A,          SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,          SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_BACK,       SDL_CONTROLLER_BUTTON_START};
constexpr SDL_GameControllerButton kDirectionPad[4] = {
    SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT,
    SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_UP};

int KeyBit(SDL_Scancode key) {
  for (int n = 0; n < 4; ++n) {
    if (kDirectionKeys[n] == key) return 1 << n;
  }
  PlaceButtonKeys();
  int bits = 0;
  for (int n = 0; n < 10; ++n) {
    for (int i = 0; i < placed.counts[n]; ++i) {
      if (placed.codes[n][i] == key) bits |= 0x10 << n;
    }
  }
  return bits;
}

int PadButtonBit(int button) {
  for (int n = 0; n < 4; ++n) {
    if (kDirectionPad[n] == button) return 1 << n;
  }
  for (int n = 0; n < 8; ++n) {
    if (kButtonPad[n] == button) return 0x10 << n;
  }
  return 0;
}

// ---- controllers ------------------------------------------------------------------------------

// Mappings for pads SDL does not know, from a gamecontrollerdb.txt beside the program or in the
// start directory (the second may refine the first). Both together get kMaxControllerMappings of
// this platform's lines, so that start-up stays quick whatever the files hold.
void LoadControllerMappings(const std::string& startDirectory) {
  std::string folders[2];
  if (char* base = SDL_GetBasePath()) {
    folders[0] = base;
    SDL_free(base);
  }
  if (!startDirectory.empty()) folders[1] = startDirectory + "/";
  if (folders[0] == folders[1]) folders[1].clear();
  int room = kMaxControllerMappings;
  for (const std::string& folder : folders) {
    if (folder.empty()) continue;
    const std::string path = folder + "gamecontrollerdb.txt";
    std::string text;
    bool whole = true;
    if (!IsRegularFile(path) || !ReadFileStart(path, kMaxControllerDbBytes, &text, &whole)) {
      continue;
    }
    const ControllerMappingLines lines =
        SelectControllerMappings(text, whole, SDL_GetPlatform(), room);
    if (!whole) {
      std::fprintf(stderr, "%s: only its first %zu MiB are read\n", path.c_str(),
                   kMaxControllerDbBytes >> 20);
    }
    if (lines.skipped > 0) {
      std::fprintf(stderr, "%s: %d mappings skipped (at most %d are read)\n", path.c_str(),
                   lines.skipped, kMaxControllerMappings);
    }
    room -= lines.kept;
    if (lines.kept == 0) continue;
    SDL_RWops* source = SDL_RWFromConstMem(lines.text.data(), static_cast<int>(lines.text.size()));
    const int added = source ? SDL_GameControllerAddMappingsFromRW(source, 1) : -1;
    if (added < 0) {
      std::fprintf(stderr, "cannot read the controller mappings %s: %s\n", path.c_str(),
                   SDL_GetError());
    } else {
      sdl.mappingsAdded += added;
    }
  }
}

void OpenFirstController() {
  if (sdl.controller) return;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_IsGameController(i)) {
      sdl.controller = SDL_GameControllerOpen(i);
      if (sdl.controller) return;
    }
  }
}

bool IsOurController(SDL_JoystickID id) {
  return sdl.controller &&
         SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(sdl.controller)) == id;
}

void HandleControllerRemoved(SDL_JoystickID id) {
  if (!IsOurController(id)) return;
  SDL_GameControllerClose(sdl.controller);
  sdl.controller = nullptr;
  OpenFirstController();
}

// ---- renderer -----------------------------------------------------------------------------------

bool NameIsSoftwareGl(const char* name) {
  return name && (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") ||
                  std::strstr(name, "Software Rasterizer"));
}

// OpenGL drawn by the processor (Mesa's llvmpipe on a machine without a GPU) costs several
// times more than presenting the frame with a plain copy.
bool IsEmulatedGpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) {
    return false;
  }
  using GetString = const unsigned char* (*)(unsigned);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return false;
  constexpr unsigned kGlRenderer = 0x1F01;
  return NameIsSoftwareGl(reinterpret_cast<const char*>(getString(kGlRenderer)));
}

bool AnyGpuDeviceNode() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    if (access(entry.path().c_str(), R_OK | W_OK) == 0) return true;
  }
  return access("/dev/nvidiactl", R_OK | W_OK) == 0;
}

// An X server without DRI (Xvfb, most VNC and remote servers) renders OpenGL in software.
// libX11 is already mapped by SDL's X11 driver (RTLD_NOLOAD: nothing new is loaded to ask).
bool X11ServerLacksDri(SDL_Window* window) {
#ifndef SDL_VIDEO_DRIVER_X11
  return false;  // an SDL without X11 (the browser's) has no X server to ask
#else
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!x11) return false;
  using QueryExtension = int (*)(void*, const char*, int*, int*, int*);
  const auto query = reinterpret_cast<QueryExtension>(dlsym(x11, "XQueryExtension"));
  int opcode = 0, event = 0, error = 0;
  void* display = info.info.x11.display;
  const bool lacks = query && !query(display, "DRI3", &opcode, &event, &error) &&
                     !query(display, "DRI2", &opcode, &event, &error);
  dlclose(x11);
  return lacks;
#endif
}

// Decided before any OpenGL library is loaded: mapping Mesa only to learn that it would draw
// in software costs tens of megabytes of memory that the software present never needs.
bool GpuWorthTrying(bool allowGpu) {
  if (!allowGpu) return false;
  const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  if (forced && *forced && std::strcmp(forced, "0") != 0) return false;
  const char* gallium = std::getenv("GALLIUM_DRIVER");
  if (gallium && NameIsSoftwareGl(gallium)) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool desktop = driver && (std::strcmp(driver, "x11") == 0 ||
                                  std::strcmp(driver, "wayland") == 0 ||
                                  std::strcmp(driver, "kmsdrm") == 0);
  if (!desktop) return true;  // elsewhere SDL knows best
  return AnyGpuDeviceNode() && !X11ServerLacksDri(sdl.window);
}

bool CreateRenderer(bool allowGpu) {
  if (GpuWorthTrying(allowGpu)) {
    sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_ACCELERATED);
  }
  if (sdl.renderer && IsEmulatedGpu(sdl.renderer)) {
    SDL_DestroyRenderer(sdl.renderer);
    sdl.renderer = nullptr;
  }
  if (!sdl.renderer) {
    // The window surface must not be presented through OpenGL behind our back either.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!sdl.renderer) return false;
  SDL_RendererInfo info;
  sdl.keepsPicture = SDL_GetRendererInfo(sdl.renderer, &info) == 0 &&
                     (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  sdl.texture = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_RGB888,
                                  SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
  if (!sdl.texture) return false;
  SDL_SetTextureScaleMode(sdl.texture, SDL_ScaleModeNearest);  // crisp pixels at any size
  return true;
}

// ---- window size and full screen ----------------------------------------------------------------

int OpeningScale(int wanted) {
  if (wanted <= 1) return 1;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  const int scale = WindowScaleThatFits(wanted, usable.w, usable.h);
  if (scale < wanted) {
    std::fprintf(stderr, "the desktop has no room for scale %d; the window opens at scale %d\n",
                 wanted, scale);
  }
  return scale;
}

void EnterFullScreen() {
  SDL_GetWindowPosition(sdl.window, &sdl.windowedPlace.x, &sdl.windowedPlace.y);
  SDL_GetWindowSize(sdl.window, &sdl.windowedPlace.w, &sdl.windowedPlace.h);
  sdl.windowedPlaceKnown = true;
  SDL_SetWindowFullscreen(sdl.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void LeaveFullScreen() {
  SDL_SetWindowFullscreen(sdl.window, 0);
  if (sdl.windowedPlaceKnown) {
    SDL_SetWindowSize(sdl.window, sdl.windowedPlace.w, sdl.windowedPlace.h);
    SDL_SetWindowPosition(sdl.window, sdl.windowedPlace.x, sdl.windowedPlace.y);
  } else {
    SDL_SetWindowSize(sdl.window, kWidth * sdl.scale, kHeight * sdl.scale);
    SDL_SetWindowPosition(sdl.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
}

// ---- events -------------------------------------------------------------------------------------

void HandleKeyDown(const SDL_KeyboardEvent& key) {
  const SDL_Scancode code = key.keysym.scancode;
  const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
  if (code == SDL_SCANCODE_RETURN && (alt || sdl.enterSwallowed)) {
    sdl.enterSwallowed = true;
    if (!key.repeat) SdlToggleFullScreen();
    return;
  }
  if (key.repeat) return;
  if (code == SDL_SCANCODE_F11) {
    SdlToggleFullScreen();
  } else if (code == SDL_SCANCODE_F12) {
    sdl.screenshotRequested = true;
  } else if (code == SDL_SCANCODE_ESCAPE) {
    NoteEscapePressed();
  } else {
    NoteButtonsPressed(KeyBit(code));
    NotePressedKey(key.keysym.sym);
  }
}

void HandleAxis(const SDL_ControllerAxisEvent& axis) {
  if (!IsOurController(axis.which) || axis.value <= kTriggerThreshold) return;
  if (axis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) NoteButtonsPressed(0x10 << 8);
  if (axis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) NoteButtonsPressed(0x10 << 9);
}

void HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_WINDOWEVENT:
      // Shown, exposed, resized, moved between screens: the desktop may have dropped the picture.
      sdl.repaint = true;
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      sdl.shown.Forget();  // the texture's pixels may be gone with the device
      sdl.repaint = true;
      break;
    case SDL_QUIT:
      sdl.closed = true;
      break;
    case SDL_KEYDOWN:
      HandleKeyDown(event.key);
      break;
    case SDL_KEYMAPCHANGED:
      placed.layoutChanged = true;
      break;
    case SDL_KEYUP:
      if (event.key.keysym.scancode == SDL_SCANCODE_RETURN) sdl.enterSwallowed = false;
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      if (IsOurController(event.cbutton.which)) NoteButtonsPressed(PadButtonBit(event.cbutton.button));
      break;
    case SDL_CONTROLLERAXISMOTION:
      HandleAxis(event.caxis);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      OpenFirstController();
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      HandleControllerRemoved(event.cdevice.which);
      break;
    default:
      break;
  }
}

int PadBitsFromKeyboard() {
  const Uint8* keys = SDL_GetKeyboardState(nullptr);
  int bits = 0;
  for (int n = 0; n < 4; ++n) {
    if (keys[kDirectionKeys[n]]) bits |= 1 << n;
  }
  PlaceButtonKeys();
  for (int n = 0; n < 10; ++n) {
    for (int i = 0; i < placed.counts[n]; ++i) {
      const SDL_Scancode code = placed.codes[n][i];
      // Enter that went down with Alt is the full-screen key until it is let go.
      if (keys[code] && !(sdl.enterSwallowed && code == SDL_SCANCODE_RETURN)) bits |= 0x10 << n;
    }
  }
  return bits;
}

int PadBitsFromController() {
  SDL_GameController* pad = sdl.controller;
  if (!pad) return 0;
  int bits = 0;
  const int x = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
  const int y = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
  for (int n = 0; n < 4; ++n) {
    if (SDL_GameControllerGetButton(pad, kDirectionPad[n])) bits |= 1 << n;
  }
  if (y > kStickDeadZone) bits |= 0x1;
  if (x < -kStickDeadZone) bits |= 0x2;
  if (x > kStickDeadZone) bits |= 0x4;
  if (y < -kStickDeadZone) bits |= 0x8;
  for (int n = 0; n < 8; ++n) {
    if (SDL_GameControllerGetButton(pad, kButtonPad[n])) bits |= 0x10 << n;
  }
  if (SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > kTriggerThreshold)
    bits |= 0x10 << 8;
  if (SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > kTriggerThreshold)
    bits |= 0x10 << 9;
  return bits;
}

// The pack's icon (data/icon.png) for the window; without one the desktop's default stays.
void SetPackIcon(const std::string& startDirectory) {
  Image icon;
  if (startDirectory.empty() || !DecodePictureFile(startDirectory + "/data/icon.png", &icon)) return;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      icon.pixels.data(), icon.width, icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGB888);
  if (surface == nullptr) return;
  SDL_SetWindowIcon(sdl.window, surface);
  SDL_FreeSurface(surface);
}

// The black bars around the frame, where the window is not 4:3 (or not a whole-number scale):
// the frame covers the rest, so clearing all of the window first would only write it twice.
void FillBars(int outputWidth, int outputHeight, const SDL_Rect& frame) {
  SDL_Rect bars[4];
  int count = 0;
  const int below = frame.y + frame.h, right = frame.x + frame.w;
  if (frame.y > 0) bars[count++] = SDL_Rect{0, 0, outputWidth, frame.y};
  if (below < outputHeight) bars[count++] = SDL_Rect{0, below, outputWidth, outputHeight - below};
  if (frame.x > 0) bars[count++] = SDL_Rect{0, frame.y, frame.x, frame.h};
  if (right < outputWidth) bars[count++] = SDL_Rect{right, frame.y, outputWidth - right, frame.h};
  if (count > 0) SDL_RenderFillRects(sdl.renderer, bars, count);
}

}  // namespace

bool SdlOpenWindow(const SdlWindowSetup& setup) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");  // crisp pixels when scaled
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "SDL could not start: %s\n", SDL_GetError());
    return false;
  }
  LoadControllerMappings(setup.startDirectory);
  sdl.integerScale = setup.integerScale;
  sdl.scale = OpeningScale(setup.scale);
  const Uint32 flags = SDL_WINDOW_RESIZABLE | (setup.windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  sdl.window = SDL_CreateWindow(setup.utf8Title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, kWidth * sdl.scale, kHeight * sdl.scale,
                                flags);
  if (!sdl.window || !CreateRenderer(setup.allowGpu)) {
    std::fprintf(stderr, "SDL could not open the window: %s\n", SDL_GetError());
    SdlCloseWindow();
    return false;
  }
  // Smaller than one game frame the picture would only shrink into a blur.
  SDL_SetWindowMinimumSize(sdl.window, kWidth / 2, kHeight / 2);
  SetPackIcon(setup.startDirectory);
  sdl.closed = false;
  sdl.start = Clock::now();
#ifdef __linux__
  // Sleeps end this close to their time (the default slack lets them run 50 us late, more on a
  // busy machine), which is what lets the frame wait sleep instead of spin.
  prctl(PR_SET_TIMERSLACK, kTimerSlackNs, 0, 0, 0);
#endif
  ClearInputLatch();
  placed.layoutChanged = true;
  OpenFirstController();
  return true;
}

void SdlCloseWindow() {
  if (sdl.controller) SDL_GameControllerClose(sdl.controller);
  if (sdl.texture) SDL_DestroyTexture(sdl.texture);
  if (sdl.renderer) SDL_DestroyRenderer(sdl.renderer);
  if (sdl.window) SDL_DestroyWindow(sdl.window);
  sdl = Window{};
  ClearInputLatch();
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
}

void SdlPresent(const uint32_t* pixels) {
  if (!sdl.renderer) return;
  const RowBand band = sdl.shown.Show(pixels);
  if (band.count == 0 && !sdl.repaint) {
    ++sdl.counts.skipped;
    return;
  }
  if (band.count > 0) {
    const SDL_Rect rows{0, band.first, kWidth, band.count};
    SDL_UpdateTexture(sdl.texture, &rows, pixels + static_cast<size_t>(band.first) * kWidth,
                      kWidth * 4);
    sdl.counts.rowsUploaded += band.count;
  }
  ++sdl.counts.presented;
  int outputWidth = 0, outputHeight = 0;
  SDL_GetRendererOutputSize(sdl.renderer, &outputWidth, &outputHeight);
  const ScreenRect fit = FitFrame(outputWidth, outputHeight, sdl.integerScale);
  const SDL_Rect target{fit.x, fit.y, fit.w, fit.h};
  if (!sdl.repaint && sdl.keepsPicture && fit.w == kWidth && fit.h == kHeight) {
    // Unscaled into a window that still holds the last frame: only the changed rows.
    const SDL_Rect rows{0, band.first, kWidth, band.count};
    const SDL_Rect to{fit.x, fit.y + band.first, kWidth, band.count};
    SDL_RenderCopy(sdl.renderer, sdl.texture, &rows, &to);
  } else {
    SDL_SetRenderDrawColor(sdl.renderer, 0, 0, 0, 255);
    FillBars(outputWidth, outputHeight, target);
    SDL_RenderCopy(sdl.renderer, sdl.texture, nullptr, &target);
  }
  sdl.repaint = false;
  SDL_RenderPresent(sdl.renderer);
}

bool SdlPumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
  return sdl.closed;
}

int SdlPadBits() { return PadBitsFromKeyboard() | PadBitsFromController() | TakeTappedButtons(); }

bool SdlEscapeSeen() {
  return SDL_GetKeyboardState(nullptr)[SDL_SCANCODE_ESCAPE] != 0 || EscapeTapped();
}

bool SdlEscapeDown() {
  const bool tapped = TakeEscapeTapped();
  return SDL_GetKeyboardState(nullptr)[SDL_SCANCODE_ESCAPE] != 0 || tapped;
}

bool SdlTakeScreenshotRequest() {
  const bool requested = sdl.screenshotRequested;
  sdl.screenshotRequested = false;
  return requested;
}

int SdlControllerMappingsAdded() { return sdl.mappingsAdded; }

WindowPresentCounts SdlPresentCounts() { return sdl.counts; }

bool SdlReadWindowPicture(std::vector<uint32_t>* pixels, int* width, int* height) {
  if (!sdl.renderer || SDL_GetRendererOutputSize(sdl.renderer, width, height) != 0) return false;
  pixels->assign(static_cast<size_t>(*width) * static_cast<size_t>(*height), 0);
  return SDL_RenderReadPixels(sdl.renderer, nullptr, SDL_PIXELFORMAT_RGB888, pixels->data(),
                              *width * 4) == 0;
}

bool SdlFullScreen() {
  return sdl.window && (SDL_GetWindowFlags(sdl.window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlToggleFullScreen() {
  if (!sdl.window) return;
  if (SdlFullScreen()) {
    LeaveFullScreen();
  } else {
    EnterFullScreen();
  }
}

bool SdlQueueKeyEvent(const std::string& keyName, bool down, bool altHeld) {
  if (!sdl.window) return false;
  const SDL_Scancode code = SDL_GetScancodeFromName(keyName.c_str());
  if (code == SDL_SCANCODE_UNKNOWN) return false;
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.windowID = SDL_GetWindowID(sdl.window);
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = code;
  event.key.keysym.sym = SDL_GetKeyFromScancode(code);
  event.key.keysym.mod = altHeld ? KMOD_LALT : KMOD_NONE;
  return SDL_PushEvent(&event) == 1;
}

int64_t SdlMilliseconds() {
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sdl.start);
  return elapsed.count();
}

void SdlSleepUntil(int64_t deadline) {
#ifdef __EMSCRIPTEN__
  // A page must hand the browser its turn: the game's own loops stay as they are and yield here
  // (Asyncify unwinds and rewinds the stack), at least once per frame.
  const int64_t left = deadline - std::chrono::duration_cast<std::chrono::milliseconds>(
                                      Clock::now() - sdl.start).count();
  emscripten_sleep(static_cast<unsigned>(std::max<int64_t>(0, left)));
  return;
#endif
  const Clock::time_point target = sdl.start + std::chrono::milliseconds(deadline);
  if (target - Clock::now() > kSpin) std::this_thread::sleep_until(target - kSpin);
  while (Clock::now() < target) {
  }
}

bool KeyNamesMatchSdl(std::string* why) {
  int count = 0;
  const KeyNameEntry* table = KeyNameTable(&count);
  for (int i = 0; i < count; ++i) {
    const KeyNameEntry& entry = table[i];
    const SDL_Keycode fromName = SDL_GetKeyFromName(entry.name);
    const std::string name = SDL_GetKeyName(entry.key);
    if (fromName != entry.key || name != entry.name) {
      *why = std::string("\"") + entry.name + "\": SDL reads it as key " + std::to_string(fromName) +
             " and names key " + std::to_string(entry.key) + " \"" + name + "\"";
      return false;
    }
  }
  return true;
}

}  // namespace platform
