// The SDL window: shows the finished 640 x 480 frame letterboxed at 4:3, reads the keyboard
// and the first game controller (hot-plugged), and keeps the real clock.
#include "platform/sdl_window.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace platform {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kStickDeadZone = 12000;   // of 32767: ignores a resting stick's drift
constexpr int kTriggerThreshold = 16000;
// The last stretch before a frame deadline is spun, not slept: a sleep may overshoot by a
// fraction of a millisecond, a spin this short costs a few percent of one core.
constexpr std::chrono::microseconds kSpin{500};
using Clock = std::chrono::steady_clock;

struct Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  SDL_GameController* controller = nullptr;
  bool closed = false;
  Clock::time_point start = Clock::now();
};
Window sdl;

// Buttons 0-9 on the keyboard. Esc is never a button: it is the kit's key 1.
constexpr SDL_Scancode kButtonKeys[10] = {
    SDL_SCANCODE_Z, SDL_SCANCODE_X, SDL_SCANCODE_C,     SDL_SCANCODE_A, SDL_SCANCODE_S,
    SDL_SCANCODE_D, SDL_SCANCODE_Q, SDL_SCANCODE_W,     SDL_SCANCODE_SPACE,
    SDL_SCANCODE_RETURN};
constexpr SDL_GameControllerButton kButtonPad[8] = {
    SDL_CONTROLLER_BUTTON_A,          SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,          SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_BACK,       SDL_CONTROLLER_BUTTON_START};

void OpenFirstController() {
  if (sdl.controller) return;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_IsGameController(i)) {
      sdl.controller = SDL_GameControllerOpen(i);
      if (sdl.controller) return;
    }
  }
}

void HandleControllerRemoved(SDL_JoystickID id) {
  if (!sdl.controller) return;
  SDL_Joystick* joystick = SDL_GameControllerGetJoystick(sdl.controller);
  if (SDL_JoystickInstanceID(joystick) != id) return;
  SDL_GameControllerClose(sdl.controller);
  sdl.controller = nullptr;
  OpenFirstController();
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
  const char* name = reinterpret_cast<const char*>(getString(kGlRenderer));
  return name && (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") ||
                  std::strstr(name, "Software Rasterizer"));
}

bool CreateRenderer(bool allowGpu) {
  if (allowGpu) sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_ACCELERATED);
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
  SDL_RenderSetLogicalSize(sdl.renderer, kWidth, kHeight);  // keeps 4:3 with black bars
  sdl.texture = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_RGB888,
                                  SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
  return sdl.texture != nullptr;
}

int PadBitsFromController() {
  SDL_GameController* pad = sdl.controller;
  if (!pad) return 0;
  int bits = 0;
  const int x = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
  const int y = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
  if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN) || y > kStickDeadZone)
    bits |= 0x1;
  if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT) || x < -kStickDeadZone)
    bits |= 0x2;
  if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) || x > kStickDeadZone)
    bits |= 0x4;
  if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP) || y < -kStickDeadZone)
    bits |= 0x8;
  for (int n = 0; n < 8; ++n) {
    if (SDL_GameControllerGetButton(pad, kButtonPad[n])) bits |= 0x10 << n;
  }
  if (SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > kTriggerThreshold)
    bits |= 0x10 << 8;
  if (SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > kTriggerThreshold)
    bits |= 0x10 << 9;
  return bits;
}

}  // namespace

bool SdlOpenWindow(const std::string& utf8Title, bool windowed, bool allowGpu) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");  // crisp pixels when scaled
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "SDL could not start: %s\n", SDL_GetError());
    return false;
  }
  const Uint32 flags = SDL_WINDOW_RESIZABLE | (windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  sdl.window = SDL_CreateWindow(utf8Title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, kWidth, kHeight, flags);
  if (!sdl.window || !CreateRenderer(allowGpu)) {
    std::fprintf(stderr, "SDL could not open the window: %s\n", SDL_GetError());
    SdlCloseWindow();
    return false;
  }
  sdl.closed = false;
  sdl.start = Clock::now();
  OpenFirstController();
  return true;
}

void SdlCloseWindow() {
  if (sdl.controller) SDL_GameControllerClose(sdl.controller);
  if (sdl.texture) SDL_DestroyTexture(sdl.texture);
  if (sdl.renderer) SDL_DestroyRenderer(sdl.renderer);
  if (sdl.window) SDL_DestroyWindow(sdl.window);
  sdl = Window{};
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
}

void SdlPresent(const uint32_t* pixels) {
  if (!sdl.renderer) return;
  SDL_UpdateTexture(sdl.texture, nullptr, pixels, kWidth * 4);
  SDL_SetRenderDrawColor(sdl.renderer, 0, 0, 0, 255);
  SDL_RenderClear(sdl.renderer);
  SDL_RenderCopy(sdl.renderer, sdl.texture, nullptr, nullptr);
  SDL_RenderPresent(sdl.renderer);
}

bool SdlPumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        sdl.closed = true;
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
  return sdl.closed;
}

int SdlPadBits() {
  const Uint8* keys = SDL_GetKeyboardState(nullptr);
  int bits = 0;
  if (keys[SDL_SCANCODE_DOWN]) bits |= 0x1;
  if (keys[SDL_SCANCODE_LEFT]) bits |= 0x2;
  if (keys[SDL_SCANCODE_RIGHT]) bits |= 0x4;
  if (keys[SDL_SCANCODE_UP]) bits |= 0x8;
  for (int n = 0; n < 10; ++n) {
    if (keys[kButtonKeys[n]]) bits |= 0x10 << n;
  }
  return bits | PadBitsFromController();
}

bool SdlEscapeDown() {
  const Uint8* keys = SDL_GetKeyboardState(nullptr);
  return keys[SDL_SCANCODE_ESCAPE] != 0;
}

int SdlMilliseconds() {
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sdl.start);
  return static_cast<int>(elapsed.count());
}

void SdlSleepUntil(int deadline) {
  const Clock::time_point target = sdl.start + std::chrono::milliseconds(deadline);
  if (target - Clock::now() > kSpin) std::this_thread::sleep_until(target - kSpin);
  while (Clock::now() < target) {
  }
}

}  // namespace platform
