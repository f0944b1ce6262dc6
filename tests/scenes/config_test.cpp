// The configuration window over the title: opening and closing, the rows' edits (screen mode,
// volume steps, the shot-change method, buttons), "設定保存" writing config.ini, and a whole
// run from start-up in which the new Jump button jumps.
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/kit.h"
#include "platform/runner.h"
#include "player/player_state.h"
#include "game/game_main.h"
#include "game/scene_loop.h"
#include "savegame/new_game.h"
#include "scenes/config.h"
#include "scenes/title.h"
#include "scenes/windows.h"
#include "shell/input.h"
#include "shell/settings.h"
#include "shell/shell_state.h"
#include "tests/scenes/scene_fixture.h"

namespace scene_test {

constexpr int kDecide = kPadButton0;  // button 0 with the default keys
constexpr int kCancel = kPadButton0 << 1;

TEST(ConfigVolume, StepsUpAndDown) {
  std::vector<int> up = {0};
  while (up.back() < 100) up.push_back(VolumeStepUp(up.back()));
  std::vector<int> expectedUp = {0, 1, 2, 3, 4, 5};
  for (int v = 10; v <= 95; v += 5) expectedUp.push_back(v);
  for (int v = 96; v <= 100; ++v) expectedUp.push_back(v);
  EXPECT_EQ(up, expectedUp);
  EXPECT_EQ(VolumeStepUp(100), 100);

  std::vector<int> down = {100};
  while (down.back() > 0) down.push_back(VolumeStepDown(down.back()));
  std::vector<int> expectedDown = {100, 99, 98, 97, 96, 95};
  for (int v = 90; v >= 5; v -= 5) expectedDown.push_back(v);
  for (int v = 4; v >= 0; --v) expectedDown.push_back(v);
  EXPECT_EQ(down, expectedDown);
  EXPECT_EQ(VolumeStepDown(0), 0);
}

class ConfigTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    WriteDialogAssets();
    WriteWindowPicture("st_config_window.png", 480, 320);
    WriteSound("BGM_Title.mp3", 200);
    ReturnToTitle();
    Frame();
  }

  static void Frame(int bits = 0) {
    platform::InputLine line;
    line.count = 1;
    line.frame.padBits = bits;
    platform::SetScriptedInput({line});
    RunSceneFrame();
  }
  static void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  // Decide on "設定", then the 16 opening frames.
  static void OpenConfig() {
    PlaceCursor(mainCursor, kTitleMenuCursor, 3);
    Frame(kDecide);
    ASSERT_EQ(saveState.saveSlot, kTitleConfig);
    Frames(16);
    ASSERT_EQ(title.slotMenuState, kSlotMenuChoosing);
  }
  static void Down(int rows) {
    for (int i = 0; i < rows; ++i) {
      Frame(kPadDown);
      Frames(8);
    }
    ASSERT_EQ(innerCursor.moving, 0);
  }
  static void Up(int rows) {
    for (int i = 0; i < rows; ++i) {
      Frame(kPadUp);
      Frames(8);
    }
    ASSERT_EQ(innerCursor.moving, 0);
  }
  static void Press(int bits) {
    Frame(bits);
    Frame();
  }
};

TEST_F(ConfigTest, OpensOnTheFirstRowAndUpWrapsToSave) {
  OpenConfig();
  EXPECT_EQ(innerCursor.row, 0);
  EXPECT_EQ(innerCursor.y, 100);
  Frame(kPadUp);
  EXPECT_EQ(innerCursor.row, kConfigSaveRow);
  std::vector<int> ys;
  for (int i = 0; i < 8; ++i) {
    Frame();
    ys.push_back(innerCursor.y);
  }
  EXPECT_EQ(ys, (std::vector<int>{137, 174, 211, 248, 285, 322, 359, 364}));
}

TEST_F(ConfigTest, RowsChangeTheirSettings) {
  settings.windowed = 1;
  settings.musicVolume = 80;
  settings.shotChangeMethod = 0;
  OpenConfig();
  const int oks = CountPlayed("se_ok.wav");
  Press(kDecide);
  EXPECT_EQ(settings.windowed, 0);
  Press(kDecide);
  EXPECT_EQ(settings.windowed, 1);
  Down(1);
  Press(kDecide);
  EXPECT_EQ(settings.musicVolume, 85);
  Press(kCancel);
  Press(kCancel);
  EXPECT_EQ(settings.musicVolume, 75);
  Down(1);
  std::vector<int> methods;
  for (int i = 0; i < 3; ++i) {
    Press(kDecide);
    methods.push_back(settings.shotChangeMethod);
  }
  EXPECT_EQ(methods, (std::vector<int>{1, 2, 0}));
  EXPECT_EQ(CountPlayed("se_ok.wav") - oks, 8);
  EXPECT_EQ(saveState.saveSlot, kTitleConfig);  // no way out but "設定保存"
}

TEST_F(ConfigTest, AButtonRowTakesTheHighestHeldButtonEvenDecides) {
  OpenConfig();
  keyConfig.decide = 7;
  Down(5);  // "ジャンプ"
  const int oks = CountPlayed("se_ok.wav");
  Press(kPadButton0 << 7);
  EXPECT_EQ(keyConfig.jump, 7);
  EXPECT_EQ(keyConfig.decide, 7);
  EXPECT_EQ(CountPlayed("se_ok.wav") - oks, 1);
  Press((kPadButton0 << 2) | (kPadButton0 << 5));
  EXPECT_EQ(keyConfig.jump, 5);
  Press(kPadButton0 << 5);  // the same button again: nothing changes, no sound
  EXPECT_EQ(CountPlayed("se_ok.wav") - oks, 2);
}

TEST_F(ConfigTest, UpAndDownAreReadWithDecideOnEveryRowEvenAsSaveCloses) {
  const struct {
    int row;
    int bits;
    int nextRow;
  } cases[] = {
      {0, kDecide | kPadDown, 1},
      {2, kDecide | kPadUp, 1},
      {kConfigSaveRow, kDecide | kPadUp, kConfigSaveRow - 1},
      {kConfigSaveRow, kDecide | kPadDown, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    OpenConfig();
    Down(c.row);
    Frame(c.bits);
    EXPECT_EQ(innerCursor.row, c.nextRow);
    EXPECT_EQ(innerCursor.moving, 1);
    const bool saved = c.row == kConfigSaveRow;
    EXPECT_EQ(title.slotMenuState, saved ? kSlotMenuClosing : kSlotMenuChoosing);
    if (!saved) {
      Frames(8);
      Down(kConfigSaveRow - innerCursor.row);
      Frame(kDecide);
    }
    Frames(16);
    ASSERT_EQ(saveState.saveSlot, kTitleMenu);
  }
  // Opened again, the window starts on its first row, still.
  OpenConfig();
  EXPECT_EQ(innerCursor.row, 0);
  EXPECT_EQ(innerCursor.y, 100);
  EXPECT_EQ(innerCursor.moving, 0);
}

TEST_F(ConfigTest, SaveWritesEveryKeyAndClosesBackToTheMenu) {
  OpenConfig();
  settings.windowed = 0;
  settings.musicVolume = 35;
  settings.shotChangeMethod = 2;
  settings.no3D = 1;
  const KeyConfig written{9, 8, 7, 6, 5, 4, 3, 2, 1};
  keyConfig = written;
  Down(12);
  const int closes = CountPlayed("se_windowclose.wav");
  Frame(kPadButton0 << 9);  // Decide is button 9 now
  EXPECT_EQ(CountPlayed("se_windowclose.wav") - closes, 1);
  EXPECT_EQ(title.slotMenuState, kSlotMenuClosing);
  Frames(16);
  EXPECT_EQ(saveState.saveSlot, kTitleMenu);
  EXPECT_EQ(mainCursor.row, 3);
  EXPECT_EQ(windowState.windowFrame, -1);

  keyConfig = KeyConfig{};
  settings = Settings{};
  ReadConfigFile();
  EXPECT_EQ(settings.windowed, 0);
  EXPECT_EQ(settings.musicVolume, 35);
  EXPECT_EQ(settings.shotChangeMethod, 2);
  EXPECT_EQ(settings.no3D, 1);
  for (int i = 0; i < kActionCount; ++i) {
    EXPECT_EQ(keyConfig.*kKeyConfigFields[i], written.*kKeyConfigFields[i]) << kActionNames[i];
  }
  // The title menu works again.
  Frame(kPadDown);
  Frames(8);
  EXPECT_EQ(mainCursor.row, 4);
}

// The settings stay in use for this run; the player is told that the next start will not have them.
TEST_F(ConfigTest, ASaveThatCannotBeWrittenSaysSoAndKeepsTheButtons) {
  std::filesystem::create_directories(dir_ / "save" / "config.ini");  // cannot be replaced
  OpenConfig();
  const KeyConfig before = keyConfig;
  settings.musicVolume = 35;
  Down(12);
  platform::InputLine press;
  press.count = 1;
  press.frame.padBits = kDecide;
  platform::InputLine wait;
  wait.count = 60;
  platform::SetScriptedInput({press, wait, press, wait});
  RunSceneFrame();  // the save row, then its message until Decide
  EXPECT_EQ(windowState.lastMessage, "設定を保存できませんでした。");
  EXPECT_EQ(title.slotMenuState, kSlotMenuClosing);
  EXPECT_EQ(settings.musicVolume, 35);
  for (int i = 0; i < kActionCount; ++i) {
    EXPECT_EQ(keyConfig.*kKeyConfigFields[i], before.*kKeyConfigFields[i]) << kActionNames[i];
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "save" / "config.ini"));
}

// ---- the key column ------------------------------------------------------------------------------

class ConfigKeysTest : public ConfigTest {
 protected:
  static std::string Keys(int button) {
    int keys[kMaxKeysPerButton] = {};
    const int count = GetButtonKeys(button, keys, kMaxKeysPerButton);
    std::string names;
    for (int i = 0; i < count; ++i) names += std::string(i > 0 ? "," : "") + KeyName(keys[i]);
    return names;
  }
  // A key tapped before the next frame, as a window would deliver it.
  static void Tap(const char* key) {
    ASSERT_TRUE(platform::QueueKeyEvent(key, true, false));
    ASSERT_TRUE(platform::QueueKeyEvent(key, false, false));
  }
  // One scene frame that opens the message box: it runs until Decide closes the box.
  static void FrameThroughMessage(int bits = 0) {
    platform::InputLine none;
    none.count = 20;
    platform::InputLine decide;
    decide.count = 1;
    decide.frame.padBits = kDecide;
    platform::InputLine first;
    first.count = 1;
    first.frame.padBits = bits;
    platform::SetScriptedInput({first, none, decide, none, none});
    RunSceneFrame();
  }
  // Right to the key column of the cursor's row, then Decide: the window waits for a key.
  static void AskForKey() {
    Press(kPadRight);
    ASSERT_EQ(configKeys.keyColumn, 1);
    Press(kDecide);
    ASSERT_EQ(configKeys.waitingForKey, 1);
  }
};

TEST_F(ConfigKeysTest, RightDecideAndAKeyGiveTheRowsButtonThatKey) {
  OpenConfig();
  Down(6);  // "ショット", button 1
  const int oks = CountPlayed("se_ok.wav");
  AskForKey();
  Frames(5);
  EXPECT_EQ(configKeys.waitingForKey, 1) << "no key yet";
  EXPECT_EQ(keyConfig.shot, 1) << "Decide assigned no button in the key column";
  Tap("Left Shift");
  Frame();
  EXPECT_EQ(configKeys.waitingForKey, 0);
  EXPECT_EQ(Keys(1), "Left Shift");
  EXPECT_EQ(CountPlayed("se_ok.wav") - oks, 1);
  // A key already on another button moves: Space leaves button 8.
  AskForKey();
  Tap("Space");
  Frame();
  EXPECT_EQ(Keys(1), "Space");
  EXPECT_EQ(Keys(8), "");
  EXPECT_EQ(settings.keysEdited, (1 << 1) | (1 << 8));
  // Left while waiting gives up; Up leaves the key column.
  AskForKey();
  Press(kPadLeft);
  EXPECT_EQ(configKeys.waitingForKey, 0);
  Tap("K");
  Frame();
  EXPECT_EQ(Keys(1), "Space");
  Press(kPadRight);
  Frame(kPadUp);
  Frames(8);
  EXPECT_EQ(configKeys.keyColumn, 0);
  EXPECT_EQ(innerCursor.row, 5);
  // Right on the rows of the game's own settings does nothing.
  Up(4);
  Press(kPadRight);
  EXPECT_EQ(configKeys.keyColumn, 0);
  Press(kDecide);
  EXPECT_EQ(settings.musicVolume, 85);

  // Saved: only the changed buttons get [Keyboard] lines, and they read back.
  Down(kConfigSaveRow - 1);
  Press(kDecide);
  Frames(16);
  const TextBuffer path = GamePath("\\save\\config.ini");
  char raw[64] = {};
  GetPrivateProfileStringA("Keyboard", "Button1", "?", raw, sizeof raw, path.c_str());
  EXPECT_STREQ(raw, "Space");
  GetPrivateProfileStringA("Keyboard", "Button8", "?", raw, sizeof raw, path.c_str());
  EXPECT_STREQ(raw, "");
  GetPrivateProfileStringA("Keyboard", "Button0", "?", raw, sizeof raw, path.c_str());
  EXPECT_STREQ(raw, "?");
  ResetButtonKeys();
  ReadConfigFile();
  EXPECT_EQ(Keys(1), "Space");
  EXPECT_EQ(Keys(8), "");
}

// Decide and Cancel always keep a key: taking the only key of their button, or moving them to a
// button without one, is refused with a message, and nothing changes.
TEST_F(ConfigKeysTest, DecideAndCancelAreNeverLeftWithoutAKey) {
  OpenConfig();
  Down(7);  // "ショットチェンジ", button 2
  AskForKey();
  Tap("X");  // the only key of button 1, Cancel's
  FrameThroughMessage();
  EXPECT_EQ(windowState.lastMessage, kKeyNeededMessage.ja);
  EXPECT_EQ(Keys(1), "X");
  EXPECT_EQ(Keys(2), "C");
  EXPECT_EQ(settings.keysEdited, 0);
  EXPECT_NE(windowState.windowFrame, -1) << "the window has its picture back";
  EXPECT_EQ(title.slotMenuState, kSlotMenuChoosing);

  SetButtonKeys(7, nullptr, 0);
  windowState.lastMessage.clear();
  Up(4);  // "決定"
  FrameThroughMessage(kPadButton0 << 7);
  EXPECT_EQ(windowState.lastMessage, kKeyNeededMessage.ja);
  EXPECT_EQ(keyConfig.decide, 0);
  Down(2);  // "ジャンプ" may go there
  Press(kPadButton0 << 7);
  EXPECT_EQ(keyConfig.jump, 7);
}

// From start-up: 設定, the volume twice up and Jump on button 7, 設定保存, a new game, and in play
// button 7 jumps while button 0 (Jump's old button) no longer does.
class ConfigRunTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    WriteDialogAssets();
    WriteWindowPicture("st_config_window.png", 480, 320);
    WriteSound("se_jump01.wav");
    MapBuilder map;
    map.Fill(0, 45, 75, 46, 5).Attr(5, 11);
    SaveMap("Practice_1-1", map);
    for (const char* sound : {"BGM_Title.mp3", "BGM_Main.mp3"}) WriteSound(sound, 3000);
  }

  // Lines of the script; the read each line starts on is kept under its name.
  void Add(int count, const std::string& tokens, const std::string& name = "") {
    if (!name.empty()) starts_[name] = next_;
    script_ += std::to_string(count) + " " + tokens + "\n";
    next_ += count;
  }
  void Move(const char* direction, int times) {
    for (int i = 0; i < times; ++i) {
      Add(1, direction);
      Add(12, "-");
    }
  }

  std::string script_;
  long next_ = 1;
  std::map<std::string, long> starts_;
};

TEST_F(ConfigRunTest, TheNewJumpButtonJumpsInANewGame) {
  Add(140, "-");
  Move("D", 3);
  Add(1, "B0");  // 設定
  Add(20, "-");
  Move("D", 1);
  Add(1, "B0");
  Add(3, "-");
  Add(1, "B0");
  Add(3, "-");
  Move("D", 4);  // ジャンプ
  Add(1, "B7");
  Add(3, "-");
  Move("D", 7);  // 設定保存
  Add(1, "B0");
  Add(30, "-", "saved");
  Move("U", 3);  // slot 1
  Add(1, "B0");
  Add(20, "-");
  Add(1, "D");
  Add(12, "-");
  Add(1, "B0");
  Add(100, "-");
  for (int page = 0; page < 3; ++page) {
    Add(1, "B0");
    Add(100, "-");
  }
  Add(60, "-", "play");
  Add(10, "B0", "oldJump");
  Add(40, "-");
  Add(10, "B7", "newJump");
  Add(40, "-", "end");
  Add(1, "B6", "status");  // the game menu opens from a game started at the title
  Add(20, "-");
  Add(1, "B1");
  Add(20, "-");
  Add(1, "ESC");
  Add(100, "-");
  Add(1, "ESC");

  Script(script_);
  const long base = platform::InputReadCount();
  std::map<long, std::pair<int, int>> sceneAndAirborne;
  int volumeWhenSaved = -1;
  int jumpWhenSaved = -1;
  platform::SetInputReadHook([&](long absolute) {
    const long read = absolute - base;
    sceneAndAirborne[read] = {shell.currentScene, player.airborne};
    if (read == starts_["saved"] + 20) {
      volumeWhenSaved = settings.musicVolume;
      jumpWhenSaved = keyConfig.jump;
    }
    if (read == kHangGuardReads) {
      platform::InputLine close;
      close.count = 1000000;
      close.frame.close = true;
      platform::SetScriptedInput({close});
    }
  });
  ASSERT_EQ(RunGame(), 0);
  platform::SetInputReadHook(nullptr);

  EXPECT_EQ(volumeWhenSaved, 90);
  EXPECT_EQ(jumpWhenSaved, 7);
  EXPECT_NE(ReadFile("save/config.ini").find("=7"), std::string::npos);
  auto airborneBetween = [&](long from, long to) {
    for (long r = from; r < to; ++r) {
      if (sceneAndAirborne[r].second == 1) return true;
    }
    return false;
  };
  ASSERT_EQ(sceneAndAirborne[starts_["play"] + 30].first, kScenePlay);
  EXPECT_FALSE(airborneBetween(starts_["play"] + 30, starts_["newJump"]));
  EXPECT_TRUE(airborneBetween(starts_["newJump"] + 1, starts_["end"]));
  EXPECT_EQ(sceneAndAirborne[starts_["status"] + 5].first, kSceneGameMenu);
}

}  // namespace scene_test
