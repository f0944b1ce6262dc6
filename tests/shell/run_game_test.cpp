// The whole run headless: start-up with its logo fades, the title or a debug start, the loop,
// and the exit code.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "items/progress.h"
#include "platform/kit.h"
#include "savegame/new_game.h"
#include "shell/assets.h"
#include "game/scene_loop.h"
#include "shell/settings.h"
#include "game/game_main.h"
#include "shell/shell_state.h"
#include "tests/shell/shell_fixture.h"
#include "world/world_state.h"

namespace shell_test {
namespace {

constexpr uint32_t kLogoColour = 0x3060C0;

struct FirstFrame {
  int calls = 0;
  long presentsAtFirstCall = -1;
};
FirstFrame firstFrame;
long presentsSoFar = 0;

// Stands in for a scene's frame function: remembers when it first ran and ends the game.
void QuitAfterOneFrame() {
  if (firstFrame.calls++ == 0) firstFrame.presentsAtFirstCall = presentsSoFar;
  shell.quitRequested = 1;
}

class RunGameTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    firstFrame = FirstFrame{};
    presentsSoFar = 0;
    shown_.clear();
    platform::SetPresentHook([this](long, const uint32_t* pixels) {
      ++presentsSoFar;
      shown_.push_back(pixels[0] & 0xFFFFFF);
    });
    WriteSolidPng(dir_, "data/circle_logo.png", kScreenW, kScreenH, kLogoColour);
    WriteFileBytes(dir_, "sound/BGM_Title.mp3", WavBytes(300));
    sceneTable[kSceneTitle] = &QuitAfterOneFrame;
    sceneTable[kScenePlay] = &QuitAfterOneFrame;
  }
  std::vector<uint32_t> shown_;
};

constexpr long kLogoFades = 33 + 33;

TEST_F(RunGameTest, StartsThroughTheLogoIntoTheTitle) {
  ASSERT_EQ(RunGame(), 0);
  // Logo in, logo out; the title's fade from whatever was shown; the title frame, its fade-in.
  ASSERT_EQ(shown_.size(), static_cast<size_t>(kLogoFades + 33 + 1 + 33));
  EXPECT_EQ(shown_[32], kLogoColour);  // the logo has faded in
  EXPECT_EQ(shown_[65], 0u);           // and out again
  EXPECT_EQ(firstFrame.calls, 1);
  EXPECT_EQ(firstFrame.presentsAtFirstCall, kLogoFades + 33);
  EXPECT_EQ(shell.currentScene, kSceneTitle);
  EXPECT_EQ(saveState.saveSlot, 0);
  ASSERT_FALSE(platform::PlayedSounds().empty());
  EXPECT_EQ(platform::PlayedSounds().back().file, "BGM_Title.mp3");
}

TEST_F(RunGameTest, DebugStartSkipsTheTitleAndFadesIntoPlay) {
  ASSERT_EQ(MapBuilder().Save(GamePath("\\map\\Practice_1-1.map")), 1);
  WriteFileBytes(dir_, "debug.ini",
                 "[DebugUse]\r\ndebug.iniを使用するか=1\r\n[MapData]\r\n"
                 "マップファイル=Practice_1-1\r\nX座標=3\r\nY座標=4\r\n"
                 "[PlayerData]\r\nライフポイント=64\r\n");
  ASSERT_EQ(RunGame(), 0);
  // The play frame follows the logo directly and is faded into with type 1 (17 frames).
  EXPECT_EQ(firstFrame.presentsAtFirstCall, kLogoFades);
  EXPECT_EQ(shown_.size(), static_cast<size_t>(kLogoFades + 17 + 1));
  EXPECT_EQ(shell.currentScene, kScenePlay);
  EXPECT_EQ(saveState.saveSlot, -1);
  EXPECT_EQ(mapNames.currentMapName, "Practice_1-1");
  EXPECT_EQ(progress.life, 64);
  EXPECT_TRUE(platform::PlayedSounds().empty());  // no title music
}

TEST_F(RunGameTest, DebugStartOnAMapThatCannotLoadStartsAtTheTitle) {
  WriteFileBytes(dir_, "debug.ini",
                 "[DebugUse]\r\ndebug.iniを使用するか=1\r\n[MapData]\r\n"
                 "マップファイル=Practice_1-1\r\n");
  ASSERT_EQ(RunGame(), 0);
  EXPECT_EQ(firstFrame.presentsAtFirstCall, kLogoFades + 33);
  EXPECT_EQ(shell.currentScene, kSceneTitle);
  EXPECT_EQ(saveState.saveSlot, 0);
}

TEST_F(RunGameTest, EscHeldFromTheStartQuitsAtTheTitle) {
  ScriptText("100000 ESC\n");
  ASSERT_EQ(RunGame(), 0);
  EXPECT_EQ(firstFrame.calls, 0);  // the first check at the title ends the loop
  EXPECT_EQ(shell.quitRequested, 1);
  EXPECT_EQ(shown_.size(), static_cast<size_t>(kLogoFades + 33));
}

// Without any content the game still starts and ends cleanly: every handle is just -1.
TEST_F(RunGameTest, RunsWithAnEmptyDirectory) {
  std::filesystem::remove_all(dir_ / "data");
  std::filesystem::remove_all(dir_ / "sound");
  ASSERT_EQ(RunGame(), 0);
  EXPECT_EQ(firstFrame.calls, 1);
  EXPECT_EQ(music.musicHandle, -1);
}

// A start directory the game cannot hold must stop it before anything is read or written: with
// an empty one every path would begin at the filesystem root.
TEST_F(RunGameTest, StartDirectoryThatDoesNotFitIsRefusedWithAMessage) {
  for (const size_t length : {259u, 260u, 400u}) {
    SCOPED_TRACE(length);
    std::filesystem::path deep = dir_;
    while (deep.string().size() + 1 < length) {
      const size_t room = length - deep.string().size() - 1;
      deep /= std::string(std::min<size_t>(room, 200), 'd');
    }
    ASSERT_EQ(deep.string().size(), length);
    std::filesystem::create_directories(deep / "save");
    WriteFileBytes(deep, "save/SaveData01.sav.tmpAbCdEf", "left by a kill");
    platform::SetStartDirectory(deep.string());
    firstFrame = FirstFrame{};
    shown_.clear();
    testing::internal::CaptureStderr();
    const int exitCode = RunGame();
    const std::string message = testing::internal::GetCapturedStderr();
    const bool fits = length < 260;
    EXPECT_EQ(exitCode, fits ? 0 : -1);
    EXPECT_EQ(firstFrame.calls, fits ? 1 : 0);
    EXPECT_EQ(shown_.empty(), !fits) << "nothing is shown before the refusal";
    EXPECT_EQ(message.find("shorter path") != std::string::npos, !fits) << message;
    // The start-up clean-up ran only where the game started.
    EXPECT_EQ(std::filesystem::exists(deep / "save/SaveData01.sav.tmpAbCdEf"), !fits);
    PlatformEnd();
  }
}

}  // namespace
}  // namespace shell_test
