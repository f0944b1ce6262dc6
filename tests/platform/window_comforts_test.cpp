// The window's comforts that need no display: where the frame lands in a window of any size,
// screenshot names and their refusal to overwrite, latched quick taps, the pack's caption, the
// rows a present uploads, and the SDL event path (taps, Alt+Enter, F11, F12, Esc, unchanged
// frames, the real clock's waits) on SDL's dummy video driver.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/kit.h"
#include "platform/runner.h"
#include "platform/shown_frame.h"
#include "tests/platform/test_files.h"

namespace {

namespace fs = std::filesystem;
using platform::ScreenRect;

constexpr int kButton0 = 0x10;
constexpr int kButton9 = 0x10 << 9;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<fs::path> FilesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// ---- the frame in the window ------------------------------------------------------------------

TEST(ShownFrame, UploadsTheBandOfChangedRowsAndNothingForTheSameFrame) {
  constexpr int kW = 8, kH = 6;
  platform::ShownFrame shown(kW, kH);
  std::vector<uint32_t> frame(kW * kH, 0xFF102030u);
  EXPECT_EQ(shown.Show(frame.data()), (platform::RowBand{0, kH})) << "the first frame is whole";
  EXPECT_EQ(shown.Show(frame.data()), (platform::RowBand{0, 0}));

  struct Case {
    const char* what;
    std::vector<int> pixels;  // changed, as row * kW + column
    platform::RowBand band;
  };
  const Case cases[] = {
      {"the top-left pixel", {0}, {0, 1}},
      {"the bottom-right pixel", {kW * kH - 1}, {kH - 1, 1}},
      {"the last pixel of a row", {2 * kW + kW - 1}, {2, 1}},
      {"two rows apart: the rows between go too", {1 * kW + 3, 4 * kW}, {1, 4}},
      {"the first and last rows", {2, (kH - 1) * kW + 5}, {0, kH}},
  };
  uint32_t ink = 1;
  for (const Case& c : cases) {
    for (const int at : c.pixels) frame[static_cast<size_t>(at)] = ink++;
    EXPECT_EQ(shown.Show(frame.data()), c.band) << c.what;
    EXPECT_EQ(shown.Show(frame.data()), (platform::RowBand{0, 0})) << c.what << ", shown again";
  }
  // A copy taken after a change must be the frame as a whole, not only its last band.
  std::vector<uint32_t> other = frame;
  EXPECT_EQ(shown.Show(other.data()), (platform::RowBand{0, 0}));
  shown.Forget();
  EXPECT_EQ(shown.Show(frame.data()), (platform::RowBand{0, kH})) << "after Forget";
}

TEST(FitFrame, KeepsFourThirdsCentredForEveryWindow) {
  struct Case {
    int w, h;
    bool integer;
    ScreenRect expected;
  };
  const Case cases[] = {
      {640, 480, false, {0, 0, 640, 480}},
      {640, 480, true, {0, 0, 640, 480}},
      {1280, 960, true, {0, 0, 1280, 960}},
      {1920, 1080, false, {240, 0, 1440, 1080}},   // bars left and right
      {1920, 1080, true, {320, 60, 1280, 960}},    // x2, bars all round
      {1000, 1000, false, {0, 125, 1000, 750}},    // bars above and below
      {800, 600, false, {0, 0, 800, 600}},
      {800, 600, true, {80, 60, 640, 480}},
      {1279, 959, true, {319, 239, 640, 480}},     // one pixel short of x2 stays x1
      {2560, 1440, true, {320, 0, 1920, 1440}},    // the height decides: x3
      {641, 481, false, {0, 0, 641, 480}},         // odd sizes round down, never past the edge
      {320, 240, true, {0, 0, 320, 240}},          // smaller than x1 shrinks rather than crops
      {0, 480, false, {}},
      {640, -1, true, {}},
  };
  for (const Case& c : cases) {
    const ScreenRect got = platform::FitFrame(c.w, c.h, c.integer);
    EXPECT_EQ(got, c.expected) << c.w << " x " << c.h << (c.integer ? " integer" : "") << ": got "
                               << got.x << "," << got.y << " " << got.w << " x " << got.h;
    EXPECT_LE(got.x + got.w, std::max(c.w, 0));
    EXPECT_LE(got.y + got.h, std::max(c.h, 0));
  }
}

TEST(FitFrame, WindowScaleShrinksToTheDesktop) {
  EXPECT_EQ(platform::WindowScaleThatFits(3, 1920, 1050), 2);
  EXPECT_EQ(platform::WindowScaleThatFits(2, 1920, 1050), 2);
  EXPECT_EQ(platform::WindowScaleThatFits(4, 3840, 2160), 4);
  EXPECT_EQ(platform::WindowScaleThatFits(8, 600, 400), 1) << "never below 1";
}

// ---- screenshots --------------------------------------------------------------------------------

std::vector<uint32_t> TestFrame() {
  std::vector<uint32_t> frame(platform::kScreenWidth * platform::kScreenHeight);
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint32_t>(i * 2654435761u);
  return frame;
}

std::time_t SomeLocalTime() {
  std::tm local{};
  local.tm_year = 2026 - 1900;
  local.tm_mon = 0;
  local.tm_mday = 2;
  local.tm_hour = 3;
  local.tm_min = 4;
  local.tm_sec = 5;
  local.tm_isdst = -1;
  return std::mktime(&local);
}

TEST(Screenshot, NamesSortByDateAndTimeAndNumberRepeats) {
  std::tm local{};
  local.tm_year = 2026 - 1900;
  local.tm_mon = 11;
  local.tm_mday = 31;
  local.tm_hour = 23;
  local.tm_min = 59;
  local.tm_sec = 7;
  EXPECT_EQ(platform::ScreenshotName(local, 1), "2026-12-31_23-59-07.png");
  EXPECT_EQ(platform::ScreenshotName(local, 2), "2026-12-31_23-59-07_2.png");
  EXPECT_EQ(platform::ScreenshotName(local, 12), "2026-12-31_23-59-07_12.png");
}

TEST(Screenshot, WritesTheFrameAndNeverReplacesAFile) {
  const fs::path root = testfiles::FreshFolder("shots");
  const fs::path folder = root / "screenshots";  // made on the first screenshot
  const std::vector<uint32_t> frame = TestFrame();
  const fs::path reference = root / "reference.png";
  ASSERT_TRUE(platform::WritePngFile(reference.string(), frame.data(), 640, 480));

  std::string first, second;
  ASSERT_TRUE(platform::SaveScreenshot(folder.string(), frame.data(), SomeLocalTime(), &first))
      << first;
  EXPECT_EQ(fs::path(first).filename(), "2026-01-02_03-04-05.png");
  EXPECT_EQ(ReadAll(first), ReadAll(reference));

  // The same second again, and a file of the player's under the third name.
  std::ofstream(folder / "2026-01-02_03-04-05_3.png") << "mine";
  const std::vector<uint32_t> black(640 * 480, 0);
  ASSERT_TRUE(platform::SaveScreenshot(folder.string(), black.data(), SomeLocalTime(), &second));
  EXPECT_EQ(fs::path(second).filename(), "2026-01-02_03-04-05_2.png");
  std::string third;
  ASSERT_TRUE(platform::SaveScreenshot(folder.string(), black.data(), SomeLocalTime(), &third));
  EXPECT_EQ(fs::path(third).filename(), "2026-01-02_03-04-05_4.png");

  EXPECT_EQ(ReadAll(first), ReadAll(reference)) << "the first screenshot was replaced";
  EXPECT_EQ(ReadAll(folder / "2026-01-02_03-04-05_3.png"), "mine");
  EXPECT_EQ(FilesIn(folder).size(), 4u) << "no temporary file is left behind";
}

TEST(Screenshot, AFailedWriteSaysWhyAndLeavesNothing) {
  const fs::path root = testfiles::FreshFolder("fail");
  std::ofstream(root / "screenshots") << "a file where the folder should be";
  const std::vector<uint32_t> frame = TestFrame();
  std::string message;
  EXPECT_FALSE(platform::SaveScreenshot((root / "screenshots").string(), frame.data(),
                                        SomeLocalTime(), &message));
  EXPECT_NE(message.find("screenshots"), std::string::npos) << message;

  if (geteuid() != 0) {  // root writes into read-only folders anyway
    fs::create_directories(root / "locked");
    chmod((root / "locked").c_str(), 0555);
    EXPECT_FALSE(platform::SaveScreenshot((root / "locked").string(), frame.data(),
                                          SomeLocalTime(), &message));
    EXPECT_TRUE(FilesIn(root / "locked").empty());
    chmod((root / "locked").c_str(), 0755);
  }
}

// ---- headless: queued events and the pack's caption -------------------------------------------

class HeadlessComforts : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = testfiles::FreshFolder("root");
    platform::SetStartDirectory(folder_.string());
    platform::UseHeadlessBackend(true);
    ASSERT_EQ(PlatformInit(), 0);
  }
  void TearDown() override {
    platform::SetScriptedInput({});
    PlatformEnd();
    platform::SetStartDirectory("");
  }
  fs::path folder_;
};

TEST_F(HeadlessComforts, ATapBetweenTwoReadsCountsAsHeldForTheNextReadOnly) {
  std::vector<platform::InputLine> script;
  std::string error;
  ASSERT_TRUE(platform::ParseInputScript("10 R\n", &script, &error)) << error;
  platform::SetScriptedInput(script);

  EXPECT_EQ(ReadPadState(kPadKeyAndPad1), 0x4);
  platform::QueueButtonEvent(kButton0, true);
  platform::QueueButtonEvent(kButton0, false);
  EXPECT_EQ(ReadPadState(kPadKeyAndPad1), 0x4 | kButton0) << "the tap was lost";
  EXPECT_EQ(ReadPadState(kPadKeyAndPad1), 0x4) << "a tap counts for one read only";

  // Held across reads: exactly as long as it is down, and a tap while held changes nothing.
  platform::QueueButtonEvent(kButton9, true);
  EXPECT_EQ(ReadPadState(kPadKeyAndPad1), 0x4 | kButton9);
  EXPECT_EQ(ReadPadState(kPadKeyAndPad1), 0x4 | kButton9);
  platform::QueueButtonEvent(kButton9, false);
  EXPECT_EQ(ReadPadState(kPadKeyAndPad1), 0x4);

  // Two taps of different buttons between the same two reads both count.
  platform::QueueButtonEvent(kButton0, true);
  platform::QueueButtonEvent(kButton0, false);
  platform::QueueButtonEvent(0x8, true);
  platform::QueueButtonEvent(0x8, false);
  EXPECT_EQ(ReadPadState(kPadKeyAndPad1), 0x4 | 0x8 | kButton0);
  EXPECT_EQ(ReadPadState(kPadKeyAndPad1), 0x4);
}

TEST_F(HeadlessComforts, CaptionComesFromThePackOrStaysBuiltIn) {
  const std::string builtIn = "組み込みの題";
  EXPECT_EQ(platform::PackCaption(builtIn), builtIn) << "no file";

  fs::create_directories(folder_ / "data");
  struct Case {
    std::string file;
    std::string expected;
  };
  const Case cases[] = {
      {"四宝の迷宮\r\n二行目\r\n", "四宝の迷宮"},
      {"  Labyrinth  \n", "Labyrinth"},
      {"", builtIn},
      {"   \n", builtIn},
      {"\n四宝の迷宮\n", builtIn},  // only the first line names the game
      {std::string("ab\x01" "cd"), builtIn},
      // Longer than 255 bytes: cut there, never inside a double-byte character.
      {std::string(254, 'a') + "あい", std::string(254, 'a')},
      {std::string(253, 'a') + "あい", std::string(253, 'a') + "あ"},
  };
  for (const Case& c : cases) {
    std::ofstream(folder_ / "data" / "caption.txt", std::ios::binary) << c.file;
    EXPECT_EQ(platform::PackCaption(builtIn), c.expected) << c.file;
  }
  // A folder under the name is no caption.
  fs::remove(folder_ / "data" / "caption.txt");
  fs::create_directories(folder_ / "data" / "caption.txt");
  EXPECT_EQ(platform::PackCaption(builtIn), builtIn);
}

TEST_F(HeadlessComforts, TakeScreenshotWritesThePresentedFrameBesideSave) {
  DrawRectangle(10, 20, 300, 200, RgbColor(200, 40, 90), 1);
  FlipScreen();
  ClearScreen();  // the back buffer is not what was presented
  ASSERT_TRUE(platform::TakeScreenshot());
  const std::vector<fs::path> shots = FilesIn(folder_ / "screenshots");
  ASSERT_EQ(shots.size(), 1u);
  const fs::path dumped = folder_ / "dump.png";
  ASSERT_TRUE(platform::WritePngFile(dumped.string(), platform::LastPresentedFrame(), 640, 480));
  EXPECT_EQ(ReadAll(shots[0]), ReadAll(dumped)) << "not the frame --dump-frame writes";
}

// F12 with no folder to write into: the shot fails, whatever stands at that place stays as it was.
TEST_F(HeadlessComforts, TakeScreenshotWhereTheFolderIsAFileOrADanglingLinkFails) {
  FlipScreen();
  const fs::path place = folder_ / "screenshots";
  std::ofstream(place) << "a file where the folder should be";
  EXPECT_FALSE(platform::TakeScreenshot());
  EXPECT_EQ(ReadAll(place), "a file where the folder should be");
  fs::remove(place);
  fs::create_symlink(folder_ / "gone", place);
  EXPECT_FALSE(platform::TakeScreenshot());
  EXPECT_TRUE(fs::is_symlink(place));
  EXPECT_FALSE(fs::exists(folder_ / "gone")) << "nothing is made at the link's target";
}

// ---- the SDL event path, on SDL's dummy video driver ------------------------------------------

class DummyWindow : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    folder_ = testfiles::FreshFolder("window");
    platform::SetStartDirectory(folder_.string());
    platform::UseHeadlessBackend(false);
    ChangeWindowMode(1);
    if (PlatformInit() != 0) GTEST_SKIP() << "SDL's dummy video driver is not available";
  }
  void TearDown() override {
    PlatformEnd();
    ResetButtonKeys();
    platform::UseHeadlessBackend(true);
    platform::SetStartDirectory("");
  }
  static void Tap(const char* key, bool alt = false) {
    ASSERT_TRUE(platform::QueueKeyEvent(key, true, alt)) << key;
    ASSERT_TRUE(platform::QueueKeyEvent(key, false, alt)) << key;
  }
  fs::path folder_;
};

TEST_F(DummyWindow, KeyTapsBetweenReadsAreSeenOnce) {
  EXPECT_EQ(ReadPadState(kPadKeyAndPad1), 0);
  struct Case {
    const char* key;
    int bits;
  };
  const Case cases[] = {{"Z", kButton0}, {"Return", kButton9}, {"Space", 0x10 << 8},
                        {"Up", 0x8},     {"Left", 0x2},        {"P", 0}};
  for (const Case& c : cases) {
    Tap(c.key);
    EXPECT_EQ(ReadPadState(kPadKeyAndPad1), c.bits) << c.key;
    EXPECT_EQ(ReadPadState(kPadKeyAndPad1), 0) << c.key << " stayed down";
  }
}

// The keys of config.ini reach the buttons through the window's own events, and the prompt of
// the configuration window sees the key itself.
TEST_F(DummyWindow, RemappedKeysPressTheirButtons) {
  const int keys[] = {KeyFromName("K"), KeyFromName("Left Shift")};
  SetButtonKeys(0, keys, 2);
  const int enter = KeyFromName("Return");
  SetButtonKeys(3, &enter, 1);
  TakePressedKey();
  struct Case {
    const char* key;
    int bits;
  };
  const Case cases[] = {{"K", kButton0},      {"Left Shift", kButton0}, {"Z", 0},
                        {"Return", (0x10 << 3) | kButton9}};
  for (const Case& c : cases) {
    Tap(c.key);
    EXPECT_EQ(ReadPadState(kPadKeyAndPad1), c.bits) << c.key;
    EXPECT_EQ(TakePressedKey(), KeyFromName(c.key)) << c.key;
  }
  Tap("Return", true);  // Alt+Enter stays the full-screen key, whatever button Enter is on
  EXPECT_EQ(ReadPadState(kPadKeyAndPad1), 0);
  EXPECT_EQ(TakePressedKey(), kNoKey);
  Tap("F12");
  EXPECT_EQ(TakePressedKey(), kNoKey) << "F12 is no button's key";
  ResetButtonKeys();
}

TEST_F(DummyWindow, AltEnterAndF11ToggleFullScreenAndAltEnterIsNoButton) {
  EXPECT_FALSE(platform::WindowFullScreen());
  Tap("Return", true);
  EXPECT_EQ(ReadPadState(kPadKeyAndPad1), 0) << "Alt+Enter reached the game as button 9";
  EXPECT_TRUE(platform::WindowFullScreen());
  Tap("F11");
  EXPECT_EQ(ReadPadState(kPadKeyAndPad1), 0);
  EXPECT_FALSE(platform::WindowFullScreen());

  // Enter pressed with Alt stays no button until let go, even if Alt is let go first.
  ASSERT_TRUE(platform::QueueKeyEvent("Return", true, true));
  EXPECT_EQ(ReadPadState(kPadKeyAndPad1), 0);
  ASSERT_TRUE(platform::QueueKeyEvent("Return", true, false));  // key repeat without Alt
  EXPECT_EQ(ReadPadState(kPadKeyAndPad1), 0);
  ASSERT_TRUE(platform::QueueKeyEvent("Return", false, false));
  EXPECT_EQ(ReadPadState(kPadKeyAndPad1), 0);
  Tap("Return");
  EXPECT_EQ(ReadPadState(kPadKeyAndPad1), kButton9) << "plain Enter is button 9 again";
}

TEST_F(DummyWindow, AFrameTheSameAsTheOneShownIsNotUploadedOrPresented) {
  const auto present = [](int x, int y, uint32_t colour) {
    ClearScreen();
    DrawRectangle(x, y, x + 40, y + 20, colour, 1);
    FlipScreen();
    return platform::PresentCounts();
  };
  // After every present, the window (as big as the frame) shows exactly the frame presented.
  const auto windowShowsTheFrame = [](const char* when) {
    std::vector<uint32_t> window;
    int width = 0, height = 0;
    ASSERT_TRUE(platform::ReadWindowPicture(&window, &width, &height)) << when;
    ASSERT_EQ(width, 640) << when;
    ASSERT_EQ(height, 480) << when;
    const uint32_t* frame = platform::LastPresentedFrame();
    for (size_t i = 0; i < window.size(); ++i) {
      ASSERT_EQ(window[i] & 0xFFFFFFu, frame[i] & 0xFFFFFFu)
          << when << ": pixel " << i % 640 << ", " << i / 640;
    }
  };
  const platform::WindowPresentCounts first = present(100, 50, RgbColor(255, 0, 0));
  EXPECT_GE(first.presented, 1);
  EXPECT_EQ(first.skipped, 0);
  windowShowsTheFrame("the first frame");

  // The same picture drawn again into the other buffer: nothing goes to the window.
  platform::WindowPresentCounts now = present(100, 50, RgbColor(255, 0, 0));
  EXPECT_EQ(now.presented, first.presented);
  EXPECT_EQ(now.rowsUploaded, first.rowsUploaded);
  EXPECT_EQ(now.skipped, 1);

  // Moved down by 10: rows 50 to 79 change (the old rectangle's and the new one's).
  now = present(100, 60, RgbColor(255, 0, 0));
  EXPECT_EQ(now.presented, first.presented + 1);
  EXPECT_EQ(now.rowsUploaded - first.rowsUploaded, 30);
  windowShowsTheFrame("moved");
  // Another colour in the same place: its 20 rows.
  const long rowsBefore = now.rowsUploaded;
  now = present(100, 60, RgbColor(0, 0, 255));
  EXPECT_EQ(now.rowsUploaded - rowsBefore, 20);
  windowShowsTheFrame("recoloured");
  EXPECT_EQ(platform::LastPresentedFrame()[61 * 640 + 101] & 0xFFFFFFu, RgbColor(0, 0, 255));

  // The window changing size drops its picture: the same frame is presented again, not uploaded.
  const platform::WindowPresentCounts beforeToggle = now;
  Tap("F11");
  EXPECT_EQ(ProcessWindowMessages(), 0);
  now = present(100, 60, RgbColor(0, 0, 255));
  EXPECT_EQ(now.presented, beforeToggle.presented + 1);
  EXPECT_EQ(now.rowsUploaded, beforeToggle.rowsUploaded);
  if (!platform::WindowFullScreen()) windowShowsTheFrame("after full screen");
  now = present(100, 60, RgbColor(0, 0, 255));
  EXPECT_EQ(now.skipped, beforeToggle.skipped + 1);
}

TEST_F(DummyWindow, TheRealClockNeverWakesBeforeTheDeadline) {
  for (const int ahead : {0, 1, 5, 16, 17}) {
    const int deadline = GetMilliseconds() + ahead;
    WaitUntilMilliseconds(deadline);
    EXPECT_GE(GetMilliseconds() - deadline, 0) << ahead << " ms ahead";
  }
}

TEST_F(DummyWindow, F12SavesAScreenshotAndEscTapIsSeenOnce) {
  DrawRectangle(0, 0, 320, 240, RgbColor(255, 255, 0), 1);
  FlipScreen();
  Tap("F12");
  EXPECT_EQ(ProcessWindowMessages(), 0);
  const std::vector<fs::path> shots = FilesIn(folder_ / "screenshots");
  ASSERT_EQ(shots.size(), 1u);
  const fs::path dumped = folder_ / "dump.png";
  ASSERT_TRUE(platform::WritePngFile(dumped.string(), platform::LastPresentedFrame(), 640, 480));
  EXPECT_EQ(ReadAll(shots[0]), ReadAll(dumped));

  Tap("Escape");
  ReadPadState(kPadKeyAndPad1);
  EXPECT_EQ(IsKeyDown(kKeyEscape), 1) << "the Esc tap was lost";
  EXPECT_EQ(IsKeyDown(kKeyEscape), 0);
}

}  // namespace

namespace {

// A pad SDL cannot know: its mapping comes only from the file.
constexpr const char* kMappingLine =
    "03000000de2800001234000001000000,Made-up Test Pad,a:b0,b:b1,x:b2,y:b3,"
    "dpup:h0.1,dpdown:h0.4,dpleft:h0.8,dpright:h0.2,platform:Linux,\n";

class ControllerMappings : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    folder_ = testfiles::FreshFolder("pads");
    platform::SetStartDirectory(folder_.string());
    platform::UseHeadlessBackend(false);
  }
  void TearDown() override {
    PlatformEnd();
    ResetButtonKeys();
    platform::UseHeadlessBackend(true);
    platform::SetStartDirectory("");
  }
  int MappingsAfterOpening() {
    if (PlatformInit() != 0) return -1;
    const int added = platform::ControllerMappingsAdded();
    PlatformEnd();
    return added;
  }
  fs::path folder_;
};

TEST_F(ControllerMappings, AFileInTheStartDirectoryIsLoadedAndABadOneIsHarmless) {
  const int without = MappingsAfterOpening();
  if (without < 0) GTEST_SKIP() << "SDL's dummy video driver is not available";
  EXPECT_EQ(without, 0);
  std::ofstream(folder_ / "gamecontrollerdb.txt") << "# comment\n" << kMappingLine;
  EXPECT_EQ(MappingsAfterOpening(), 1);
  std::ofstream(folder_ / "gamecontrollerdb.txt") << "not a mapping\n\x01\x02,,,\n";
  EXPECT_EQ(MappingsAfterOpening(), 0);
}

// SDL's list grows with the square of its mappings and the file has no size of its own: what is
// read is bounded by bytes and by this platform's lines, whatever the file holds.
TEST_F(ControllerMappings, AHugeDatabaseIsReadOnlyUpToItsBounds) {
  if (MappingsAfterOpening() < 0) GTEST_SKIP() << "SDL's dummy video driver is not available";
  const fs::path file = folder_ / "gamecontrollerdb.txt";
  {
    std::ofstream out(file);
    char guid[40];
    for (int i = 0; i < 50000; ++i) {
      std::snprintf(guid, sizeof guid, "03000000%08x1234000001000000", i);
      out << guid << ",Pad " << i << ",a:b0,b:b1,platform:Linux,\n";
    }
  }
  EXPECT_EQ(MappingsAfterOpening(), platform::kMaxControllerMappings);
  // A gigabyte that is all one line: only its start is read, and that start is no mapping.
  fs::resize_file(file, 0);
  fs::resize_file(file, size_t{1} << 30);
  EXPECT_EQ(MappingsAfterOpening(), 0);
}

TEST(ControllerMappingChoice, OnlyThisPlatformsLinesCountAndACutLineIsDropped) {
  const std::string linux1 = "0300a,One,a:b0,platform:Linux,";
  const std::string linux2 = "0300b,Two,a:b0,platform:linux,";  // SDL compares without case
  const std::string windows = "0300c,Three,a:b0,platform:Windows,";
  const std::string text = "# platform:Linux, in a comment\n" + linux1 + "\r\n" + windows +
                           "\n\n" + linux2 + "\nno platform field,a:b0\n" +
                           "0300d,Cut,platform:Linux";  // no line end, no comma after the name
  struct Case {
    const char* name;
    bool whole;
    int room;
    std::string text;
    int kept, skipped;
  };
  const Case cases[] = {
      {"all of a whole file", true, 10, linux1 + "\n" + linux2 + "\n", 2, 0},
      {"room for one", true, 1, linux1 + "\n", 1, 1},
      {"no room left by an earlier file", true, 0, "", 0, 2},
  };
  for (const Case& c : cases) {
    const platform::ControllerMappingLines chosen =
        platform::SelectControllerMappings(text, c.whole, "Linux", c.room);
    EXPECT_EQ(chosen.text, c.text) << c.name;
    EXPECT_EQ(chosen.kept, c.kept) << c.name;
    EXPECT_EQ(chosen.skipped, c.skipped) << c.name;
  }
  // The start of a larger file: its last line may be cut anywhere, and is never used.
  const std::string start = linux1 + "\n0300e,Cut,platform:Linux,a:b";
  EXPECT_EQ(platform::SelectControllerMappings(start, false, "Linux", 10).kept, 1);
  EXPECT_EQ(platform::SelectControllerMappings(start, true, "Linux", 10).kept, 2);
}

}  // namespace
