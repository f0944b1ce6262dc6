// The game in a real window on a virtual X server (Xvfb): keys typed through the title into play
// and back, the window's picture taken, and the window closed as a desktop closes it. The game
// must exit 0. Skipped, with the reason, where Xvfb, xdotool, libX11 or the content pack (run/,
// made by ./test and ./play) is missing.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

// Last: Xlib defines macros (None, Status, Bool) that other headers must not see.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace {

namespace fs = std::filesystem;

// <chrono> cannot be included in sources compiled for Shift-JIS: plain POSIX time instead.
constexpr long kStepTimeoutMs = 60000;  // a sanitized build on a busy machine
constexpr int kStateEvery = 10;         // reads between state dumps

long NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000L + now.tv_nsec / 1000000L;
}
void SleepMs(long ms) { usleep(static_cast<useconds_t>(ms * 1000)); }

// The few Xlib calls the test needs, looked up at run time so that the test programs do not
// link X11 (the kit's window code talks to X only through SDL).
struct Xlib {
  void* library = nullptr;
  Display* (*OpenDisplay)(const char*) = nullptr;
  int (*CloseDisplay)(Display*) = nullptr;
  Atom (*InternAtom)(Display*, const char*, Bool) = nullptr;
  Status (*SendEvent)(Display*, Window, Bool, long, XEvent*) = nullptr;
  int (*Sync)(Display*, Bool) = nullptr;
  XImage* (*GetImage)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long,
                      int) = nullptr;
  Status (*GetWindowAttributes)(Display*, Window, XWindowAttributes*) = nullptr;
  int (*SetInputFocus)(Display*, Window, int, Time) = nullptr;
  KeyCode (*KeysymToKeycode)(Display*, KeySym) = nullptr;
  // XTest: key events as a keyboard makes them, at exact moments.
  void* testLibrary = nullptr;
  int (*FakeKeyEvent)(Display*, unsigned, Bool, unsigned long) = nullptr;

  bool Load() {
    library = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    testLibrary = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr || testLibrary == nullptr) return false;
    return Get(library, &OpenDisplay, "XOpenDisplay") &&
           Get(library, &CloseDisplay, "XCloseDisplay") &&
           Get(library, &InternAtom, "XInternAtom") && Get(library, &SendEvent, "XSendEvent") &&
           Get(library, &Sync, "XSync") && Get(library, &GetImage, "XGetImage") &&
           Get(library, &GetWindowAttributes, "XGetWindowAttributes") &&
           Get(library, &SetInputFocus, "XSetInputFocus") &&
           Get(library, &KeysymToKeycode, "XKeysymToKeycode") &&
           Get(testLibrary, &FakeKeyEvent, "XTestFakeKeyEvent");
  }
  template <typename F>
  static bool Get(void* from, F* function, const char* name) {
    *function = reinterpret_cast<F>(dlsym(from, name));
    return *function != nullptr;
  }
};

bool OnPath(const char* program) {
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

std::string Output(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "";
  std::string out;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
  pclose(pipe);
  return out;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
            const fs::path& folder, const fs::path& log) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  for (const std::string& entry : env) putenv(const_cast<char*>(entry.c_str()));
  if (chdir(folder.c_str()) != 0) _exit(126);
  const FILE* out = std::freopen(log.c_str(), "w", stdout);
  const FILE* err = std::freopen(log.c_str(), "a", stderr);
  if (out == nullptr || err == nullptr) _exit(126);
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  _exit(127);
}

// The exit status of a child, or -1 when it does not end in time (it is then killed).
int WaitForExit(pid_t pid, long timeoutMs) {
  const long deadline = NowMs() + timeoutMs;
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (NowMs() >= deadline) break;
    SleepMs(50);
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -1;
}

class WindowTest : public testing::Test {
 protected:
  void SetUp() override {
    const fs::path content = fs::path(ENGINE_SOURCE_DIR) / "run";
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    if (!x_.Load()) GTEST_SKIP() << "libX11 or libXtst cannot be loaded";
    if (!fs::exists(content / "map" / "Practice_1-1.map")) {
      GTEST_SKIP() << "no content pack in " << content << " (./test or ./play makes it)";
    }
    dir_ = fs::path(testing::TempDir()) / "window_test";
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "states");
    // A copy, so that the game's saves and settings stay out of the player's run folder.
    fs::copy(content, dir_ / "root", fs::copy_options::recursive);
    fs::remove_all(dir_ / "root" / "save");
    fs::create_directories(dir_ / "root" / "save");
    fs::remove(dir_ / "root" / "debug.ini");
    StartServer();
  }
  void TearDown() override {
    if (game_ > 0) WaitForExit(game_, 0);
    if (display_ != nullptr) x_.CloseDisplay(display_);
    if (server_ > 0) {
      kill(server_, SIGTERM);
      WaitForExit(server_, 10000);
    }
  }

  // Xvfb picks a free display and writes its number to a pipe.
  void StartServer() {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    server_ = fork();
    ASSERT_GE(server_, 0);
    if (server_ == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24", "-nolisten",
             "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    displayName_ = ":" + number;
    display_ = x_.OpenDisplay(displayName_.c_str());
    ASSERT_NE(display_, nullptr);
  }

  // Bounded: `search --sync` waits for ever for a window that never appears (a game that died at
  // start-up), and the test should then fail with the game's log, not hang until ctest kills it.
  std::string Xdotool(const std::string& args) const {
    return Output("DISPLAY=" + displayName_ + " timeout " + std::to_string(kStepTimeoutMs / 1000) +
                  " xdotool " + args + " 2>/dev/null");
  }
  void Key(KeySym key, long heldMs) {
    const unsigned code = x_.KeysymToKeycode(display_, key);
    x_.FakeKeyEvent(display_, code, True, CurrentTime);
    x_.Sync(display_, False);
    SleepMs(heldMs);
    x_.FakeKeyEvent(display_, code, False, CurrentTime);
    x_.Sync(display_, False);
  }
  void Press(KeySym key) {
    Key(key, 100);
    SleepMs(200);
  }

  // The newest state the game dumped ("" before the first).
  std::string LatestState() const {
    fs::path newest;
    for (const auto& entry : fs::directory_iterator(dir_ / "states")) {
      if (newest.empty() || entry.path().filename() > newest.filename()) newest = entry.path();
    }
    return newest.empty() ? std::string() : ReadAll(newest);
  }
  // Waits until the newest dumped state contains every one of the texts.
  bool WaitForState(const std::vector<std::string>& texts,
                    const std::function<void()>& meanwhile = {}) {
    const long deadline = NowMs() + kStepTimeoutMs;
    while (NowMs() < deadline) {
      const std::string state = LatestState();
      bool all = !state.empty();
      for (const std::string& text : texts) all = all && state.find(text) != std::string::npos;
      if (all) return true;
      if (meanwhile) meanwhile();
      SleepMs(200);
    }
    return false;
  }

  // The window's picture: how many distinct colours of a coarse grid it shows.
  int DistinctColours(Window window) {
    XWindowAttributes attributes{};
    if (x_.GetWindowAttributes(display_, window, &attributes) == 0) return 0;
    XImage* image = x_.GetImage(display_, window, 0, 0, attributes.width, attributes.height,
                                AllPlanes, ZPixmap);
    if (image == nullptr) return 0;
    std::vector<unsigned long> colours;
    for (int y = 0; y < attributes.height; y += 16) {
      for (int x = 0; x < attributes.width; x += 16) {
        const unsigned long pixel = image->f.get_pixel(image, x, y);
        if (std::find(colours.begin(), colours.end(), pixel) == colours.end()) {
          colours.push_back(pixel);
        }
      }
    }
    image->f.destroy_image(image);
    return static_cast<int>(colours.size());
  }

  // Waits until the window shows a picture, not one flat colour (a fade may still be running).
  bool WaitForPicture(Window window) {
    const long deadline = NowMs() + kStepTimeoutMs;
    while (NowMs() < deadline) {
      if (DistinctColours(window) > 4) return true;
      SleepMs(200);
    }
    return false;
  }

  // What a desktop sends when the close button is clicked.
  void CloseWindow(Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = x_.InternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(x_.InternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    x_.SendEvent(display_, window, False, NoEventMask, &event);
    x_.Sync(display_, False);
  }

  Xlib x_;
  Display* display_ = nullptr;
  std::string displayName_;
  pid_t server_ = -1;
  pid_t game_ = -1;
  fs::path dir_;
};

TEST_F(WindowTest, KeysTakeTheGameFromTheTitleIntoPlayAndBackAndClosingEndsIt) {
  const std::vector<std::string> env = {"DISPLAY=" + displayName_, "SDL_VIDEODRIVER=x11",
                                        "SDL_AUDIODRIVER=dummy"};
  game_ = Spawn({std::string(ENGINE_BINARY_DIR) + "/engine", "--dump-state-every",
                 std::to_string(kStateEvery), (dir_ / "states").string(), "--dump-state",
                 (dir_ / "final.json").string()},
                env, dir_ / "root", dir_ / "game.log");
  ASSERT_GT(game_, 0);
  const std::string found =
      Xdotool("search --sync --onlyvisible --pid " + std::to_string(game_) + " | head -1");
  const Window window = std::strtoul(found.c_str(), nullptr, 10);
  ASSERT_NE(window, 0u) << "no window appeared; log:\n" << ReadAll(dir_ / "game.log");
  x_.SetInputFocus(display_, window, RevertToParent, CurrentTime);
  x_.Sync(display_, False);

  // The title is up once its slot rows are built.
  ASSERT_TRUE(WaitForState({"\"scene\": 0", "NO DATA"})) << LatestState();
  EXPECT_TRUE(WaitForPicture(window)) << "the title is drawn into the window";
  // Decide (Z, button 0 in the built-in key set) again and again: slot 1, "続きから始める" on
  // the empty slot, the three pages of the opening, and the tutorial map.
  ASSERT_TRUE(WaitForState({"\"scene\": 1", "Practice_1-1"}, [this] { Press(XK_z); }))
      << LatestState() << "\nlog:\n" << ReadAll(dir_ / "game.log");
  EXPECT_TRUE(WaitForPicture(window)) << "play is drawn into the window";

  // Esc in play returns to the title; Esc still held on the title's first frame would quit, so
  // it is held for less than a frame, again until a frame has seen it.
  ASSERT_TRUE(WaitForState({"\"scene\": 0"}, [this] {
    Key(XK_Escape, 8);
    SleepMs(400);
  })) << LatestState();
  ASSERT_EQ(waitpid(game_, nullptr, WNOHANG), 0) << "the game has ended by itself";

  CloseWindow(window);
  const int exitCode = WaitForExit(game_, kStepTimeoutMs);
  game_ = -1;
  EXPECT_EQ(exitCode, 0) << ReadAll(dir_ / "game.log");
  EXPECT_NE(ReadAll(dir_ / "final.json").find("\"scene\": 0"), std::string::npos);
}

}  // namespace
