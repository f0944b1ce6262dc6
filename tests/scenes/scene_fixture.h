// Test scaffolding shared by the scene, save-game and treasure tests: a headless kit on a fresh
// start directory, every game record reset, writers for the files a test needs (pictures,
// sounds, maps, raw bytes), scripted input, a count of presented frames and golden frames.
// Header-only so that each test program can take it without sharing a source folder.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/reset_all_state.h"
#include "tests/support/test_support.h"
#include "enemies/enemy.h"
#include "items/hud.h"
#include "items/progress.h"
#include "items/treasure_box.h"
#include "platform/kit.h"
#include "platform/runner.h"
#include "player/player_state.h"
#include "player/pools.h"
#include "savegame/high_scores.h"
#include "savegame/new_game.h"
#include "scenes/title.h"
#include "scenes/windows.h"
#include "shell/assets.h"
#include "shell/shell_state.h"
#include "world/map_file.h"
#include "world/world_state.h"

namespace scene_test {

using testsupport::WavBytes;

// The names of the sounds played since the kit started, in order.
inline std::vector<std::string> PlayedSoundNames() {
  std::vector<std::string> names;
  for (const platform::PlayedSound& sound : platform::PlayedSounds()) names.push_back(sound.file);
  return names;
}

inline int CountPlayed(const std::string& file) {
  int count = 0;
  for (const platform::PlayedSound& sound : platform::PlayedSounds()) count += sound.file == file;
  return count;
}

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testsupport::MakeTempDir("scene_test");
    ASSERT_FALSE(dir_.empty());
    platform::UseHeadlessBackend(true);
    platform::SetStartDirectory(dir_.string());
    platform::SetScriptedInput({});
    ASSERT_EQ(PlatformInit(), 0);
    presents_ = 0;
    platform::SetPresentHook([this](long, const uint32_t*) { ++presents_; });
    GuardAgainstHangs();
    ResetAllState();
    ReadStartDirectory();
    SetTransparentColor(0, 255, 0);
    SetTextSize(18);
    RecreateScreenImage(&shell.screenSnapshot);
    RecreateScreenImage(&shell.fadeTarget);
    RecreateScreenImage(&shell.windowBackdrop);
    RecreateScreenImage(&shell.sceneBackdrop);
  }

  void TearDown() override {
    platform::SetPresentHook(nullptr);
    platform::SetInputReadHook(nullptr);
    platform::SetScriptedInput({});
    PlatformEnd();
    ResetAllState();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // dir/relative; relative uses '/' and may hold Shift-JIS bytes.
  void WriteFile(const std::string& relative, const std::string& bytes) {
    const std::filesystem::path target = dir_ / platform::SjisToUtf8(relative);
    std::filesystem::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::string ReadFile(const std::string& relative) const {
    std::ifstream in(dir_ / platform::SjisToUtf8(relative), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // A PNG whose pixel (x, y) is colour(x, y) as 0xRRGGBB.
  void WritePng(const std::string& relative, int width, int height,
                const std::function<uint32_t(int, int)>& colour) {
    const std::filesystem::path target = dir_ / platform::SjisToUtf8(relative);
    std::filesystem::create_directories(target.parent_path());
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) pixels[y * width + x] = 0xFF000000u | colour(x, y);
    }
    ASSERT_TRUE(platform::WritePngFile(target.string(), pixels.data(), width, height));
  }
  void WriteSolidPng(const std::string& relative, int width, int height, uint32_t colour) {
    WritePng(relative, width, height, [colour](int, int) { return colour; });
  }
  // A window picture: the frame cell a red border with a transparent inside, the body blue.
  void WriteWindowPicture(const std::string& file, int width, int height) {
    WritePng("data/" + file, width, height * 2, [width, height](int x, int y) -> uint32_t {
      if (y >= height) return 0x2040C0;
      const bool border = x < 4 || x >= width - 4 || y < 4 || y >= height - 4;
      return border ? 0xE02020 : 0x00FF00;
    });
  }
  void WriteSound(const std::string& file, int milliseconds = 50) {
    WriteFile("sound/" + file, WavBytes(milliseconds));
  }
  // The menu sounds, the window pictures and the cursor, loaded as start-up loads them.
  void WriteDialogAssets() {
    for (const char* sound : {"se_ok.wav", "se_select.wav", "se_windowopen.wav",
                              "se_windowclose.wav", "se_cansel.wav"}) {
      WriteSound(sound);
    }
    for (int kind = 0; kind < kWindowKindCount; ++kind) {
      WriteWindowPicture(kWindowKinds[kind].file, kWindowKinds[kind].width,
                         kWindowKinds[kind].height);
    }
    WritePng("data/st_cursor1.png", 16, 16,
             [](int x, int y) -> uint32_t { return x + y < 16 ? 0xFFD000 : 0x00FF00; });
    LoadSharedAssets();
  }
  void SaveMap(const std::string& name, const MapBuilder& map) {
    ASSERT_EQ(map.Save(GamePath(TextBuffer("\\map\\") + name + ".map")), 1);
  }

  // Input from script text ("3 B0\n1 ESC").
  static void Script(const std::string& text) {
    std::vector<platform::InputLine> lines;
    std::string error;
    ASSERT_TRUE(platform::ParseInputScript(text, &lines, &error)) << error;
    platform::SetScriptedInput(std::move(lines));
  }

  static uint32_t ScreenAt(int x, int y) {
    return platform::BackBufferPixels()[y * kScreenW + x] & 0xFFFFFF;
  }
  static uint32_t ShownAt(int x, int y) {
    return platform::LastPresentedFrame()[y * kScreenW + x] & 0xFFFFFF;
  }

  static void ExpectMatchesGolden(const std::string& name, const uint32_t* frame) {
    testsupport::ExpectFrameMatchesGolden("scenes", name, frame);
  }

  // A loop that waits for a press the script never gives would run for ever: past the limit
  // the game window is closed, which ends every loop of the game, and the test fails.
  // The kit counts reads for the whole process, so the limit counts from now.
  static void GuardAgainstHangs(long limit = kHangGuardReads) {
    const long base = platform::InputReadCount();
    platform::SetInputReadHook([limit, base](long readNumber) {
      if (readNumber - base != limit) return;
      ADD_FAILURE() << "the game was still waiting for input after " << limit << " reads";
      platform::InputLine close;
      close.count = 1000000;
      close.frame.close = true;
      platform::SetScriptedInput({close});
    });
  }
  static constexpr long kHangGuardReads = 20000;

  long presents() const { return presents_; }
  void ResetPresents() { presents_ = 0; }

  std::filesystem::path dir_;

 private:
  long presents_ = 0;
};

}  // namespace scene_test
