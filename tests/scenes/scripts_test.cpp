// Text scripts and map moves: the file names from the player's tile, the script window's
// centring, lines cut on character boundaries, the key tokens of signs, every field event from a small map, the locked
// door, moves that cannot happen, the return to the ground and the ending entrance.
#include <algorithm>
#include <string>
#include <vector>

#include "game/scene_loop.h"
#include "items/progress.h"
#include "platform/kit.h"
#include "platform/runner.h"
#include "player/player_state.h"
#include "savegame/new_game.h"
#include "savegame/save_file.h"
#include "scenes/home.h"
#include "scenes/scripts.h"
#include "scenes/windows.h"
#include "shell/assets.h"
#include "shell/input.h"
#include "shell/shell_state.h"
#include "tests/scenes/field_fixture.h"
#include "world/map_load.h"
#include "world/play_frame.h"
#include "world/world_state.h"

namespace scene_test {

TEST_F(FieldTest, FileNamesComeFromThePlayersTileWithTwoDigits) {
  const struct {
    int posX, posY;
    const char* map;
    const char* message;
  } cases[] = {
      {128, 1360, "Practice_1-1", "\\text\\[MSG] Practice_1-1_05-43.txt"},
      {352, 1360, "Practice_1-1", "\\text\\[MSG] Practice_1-1_12-43.txt"},
      {159, 1375, "Practice_1-1", "\\text\\[MSG] Practice_1-1_05-43.txt"},  // same tile
      {-100, -50, "Home_1-1", "\\text\\[MSG] Home_1-1_00-00.txt"},  // left of and above the field
      {-40, -20, "Home_1-1", "\\text\\[MSG] Home_1-1_00-00.txt"},
  };
  for (const auto& c : cases) {
    mapNames.currentMapName = c.map;
    player.posX = c.posX;
    player.posY = c.posY;
    EXPECT_EQ(MessageFileName(), c.message) << c.posX << ", " << c.posY;
    TextBuffer move = c.message;
    move.replace(move.find("[MSG]"), 5, "[MOVE]");
    EXPECT_EQ(MoveFileName(), move);
  }
  EXPECT_EQ(TwoDigitNumber(7), "07");
  EXPECT_EQ(TwoDigitNumber(123), "123");
  EXPECT_EQ(BossFileName(3), "\\text\\[BOSS] 03.txt");
  EXPECT_EQ(BossFileName(12), "\\text\\[BOSS] 12.txt");
}

// The frame presented at the given present number while the window waits for Decide.
std::vector<uint32_t> FrameWhileShowing(int bossNumber, long presentNumber) {
  std::vector<uint32_t> captured;
  long presents = 0;
  platform::SetPresentHook([&](long, const uint32_t* pixels) {
    if (++presents == presentNumber) captured.assign(pixels, pixels + kScreenW * kScreenH);
  });
  std::vector<platform::InputLine> lines;
  std::string error;
  platform::ParseInputScript("30 -\n1 B0", &lines, &error);
  platform::SetScriptedInput(std::move(lines));
  ShowScriptFile(kScriptBossFile, bossNumber);
  platform::SetPresentHook(nullptr);
  return captured;
}

// The rows of the frame that hold white (text) pixels, grouped into runs: one run per line.
std::vector<int> WhiteRunStarts(const std::vector<uint32_t>& frame) {
  std::vector<int> starts;
  bool inRun = false;
  for (int y = 0; y < kScreenH && !frame.empty(); ++y) {
    bool white = false;
    for (int x = 0; x < kScreenW && !white; ++x) {
      white = (frame[y * kScreenW + x] & 0xFFFFFF) == 0xFFFFFF;
    }
    if (white && !inRun) starts.push_back(y);
    inRun = white;
  }
  return starts;
}

TEST_F(FieldTest, LinesAreCentredOnTheWindowAndASixthLineOnlyCounts) {
  int firstOffset = -1000;
  for (const int n : {1, 2, 5, 6}) {
    SCOPED_TRACE(n);
    std::string text;
    for (int j = 0; j < n; ++j) text += "HH\r\n";
    WriteText("[BOSS] 01.txt", text);
    // Present 20: the window has opened (16) and waits.
    const std::vector<int> runs = WhiteRunStarts(FrameWhileShowing(1, 20));
    ASSERT_EQ(runs.size(), static_cast<size_t>(std::min(n, 5)));
    for (int j = 0; j < static_cast<int>(runs.size()); ++j) {
      const int y = 244 - 14 * n + 28 * j;
      if (firstOffset == -1000) firstOffset = runs[j] - y;
      EXPECT_EQ(runs[j] - y, firstOffset) << "line " << j;
    }
  }
}

TEST_F(FieldTest, AnEmptyLineKeepsItsRow) {
  WriteText("[BOSS] 02.txt", "HH\n\nHH\n");
  const std::vector<int> runs = WhiteRunStarts(FrameWhileShowing(2, 20));
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[1] - runs[0], 56);
}

TEST_F(FieldTest, ScriptFilesOfAnyShapeReadSafely) {
  const std::string a254(254, 'a');
  const struct {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"empty", "", {}},
      {"no final line end", "one\r\ntwo", {"one", "two"}},
      {"lone carriage returns", "one\rtwo\r", {"one", "two"}},
      // The 255th byte would be the first half of ソ (0x83 0x5C): the character is dropped whole.
      {"cut before a character", a254 + "\x83\x5C" + "tail\nnext\n", {a254, "next"}},
      {"10 000 bytes", std::string(10000, 'b') + "\nnext", {std::string(255, 'b'), "next"}},
      {"binary", std::string("ab\0cd\xFF\xFE\n\x81", 9), {"ab", ""}},
      {"seven lines", "1\n2\n3\n4\n5\n6\n7\n", {"1", "2", "3", "4", "5", "6"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteText("[BOSS] 04.txt", c.bytes);
    Script("20 -\n1 B0");
    ShowScriptFile(kScriptBossFile, 4);
    ASSERT_EQ(scriptView.lineCount, static_cast<int>(c.lines.size()));
    for (size_t j = 0; j < c.lines.size(); ++j) EXPECT_EQ(scriptView.lines[j], c.lines[j]) << j;
  }
}

// Tokens name the first key of the button their action is on, as shown; a token is replaced
// whole or, where the line has no room left for its key, left off whole.
TEST_F(FieldTest, SignTokensNameTheKeysAndAreNeverCutInHalf) {
  const std::string a245(245, 'a');
  const std::string a250(250, 'a');
  const int keypadEnter = KeyFromName("Keypad Enter");
  const struct {
    const char* what;
    std::string bytes;
    std::string shown;
    const int* jumpKey;  // button 0's key for the case; nullptr: none at all
  } cases[] = {
      {"every action", "{Decide}{Cancel}{Jump}{Shot}{ShotChange}{MagicSword}{Dash}{HoldDown}{Status}",
       "ZXZXCASDQ", nullptr},
      {"not tokens", "{Nope} {jump} {Jump {} }{", "{Nope} {jump} {Jump {} }{", nullptr},
      // 0x83 0x7B is ボ: its second byte is '{', which starts no token.
      {"a brace inside a character", "\x83{Jump}", "\x83{Jump}", nullptr},
      {"a key on the remapped button", "{Jump} keys", "Keypad Enter keys", &keypadEnter},
      {"a button without a key", "{Decide}", "1ボタン", &kNoKey},
      {"a cut line loses the token whole", a250 + "{Jump}", a250, nullptr},
      {"a key that does not fit is left off", a245 + "{Jump}!", a245, &keypadEnter},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetButtonKeys();
    if (c.jumpKey != nullptr) SetButtonKeys(0, c.jumpKey, *c.jumpKey == kNoKey ? 0 : 1);
    WriteText("[BOSS] 04.txt", c.bytes + "\n");
    Script("20 -\n1 B0");
    ShowScriptFile(kScriptBossFile, 4);
    ASSERT_EQ(scriptView.lineCount, 1);
    EXPECT_EQ(scriptView.lines[0], c.shown);
  }
  ResetButtonKeys();
}

TEST_F(FieldTest, AMissingFileShowsNothingAndPlaysNothing) {
  const size_t sounds = PlayedSoundNames().size();
  ShowScriptFile(kScriptBossFile, 9);
  EXPECT_EQ(scriptView.shown, 0);
  EXPECT_EQ(PlayedSoundNames().size(), sounds);
  EXPECT_EQ(presents(), 0);
}

TEST_F(FieldTest, TheWindowClosesOnANewPressAndLatchesTheButtons) {
  WriteText("[BOSS] 05.txt", "HH\n");
  // Decide pressed in play and still held while the window opens: only a new press closes it.
  Script("70 B0\n5 -\n1 B0\n5 -");
  const long base = platform::InputReadCount();
  ReadInput();
  ReadInput();
  ShowScriptFile(kScriptBossFile, 5);
  EXPECT_EQ(platform::InputReadCount() - base, 70 + 5 + 1 + 16);  // the press, then closing
  EXPECT_EQ(playerLatches.jump, 1);
  EXPECT_EQ(playerLatches.shot, 1);
  EXPECT_EQ(playerLatches.shotChange, 1);
  EXPECT_EQ(playerLatches.magicSword, 1);
  EXPECT_EQ(CountPlayed("se_windowclose.wav"), 1);
}

// Attribute -> event -> what the player sees. Each case stands on its icon and presses Up.
TEST_F(FieldTest, EveryFieldIconDoesWhatItSays) {
  // The question waits for its answer, so the Up may come late but never during the opening.
  const std::string yes = "80 -\n1 U\n12 -\n1 B0\n";
  const std::string close = "20 -\n1 B0\n";
  const struct {
    int attribute;
    std::string afterUp;  // input for the windows the event opens
    int scene;
    const char* map;
    int x, y;
  } cases[] = {
      {1, close, kScenePlay, kFieldMap, kStandX, kStandY},              // sign
      {2, "", kScenePlay, kFieldMap, kStandX, kStandY},                 // shop: not yet
      {3, "", kScenePlay, kFieldMap, kStandX, kStandY},                 // recovery
      {4, yes, kScenePlay, "Home_1-1", 1264, 1312},                     // the ground, asked
      {5, yes + "40 -\n1 B0\n", kScenePlay, kFieldMap, kStandX, kStandY},  // save point
      {6, "", kScenePlay, "Dest_1-1", 10 * 32 - 16, 20 * 32},           // door
      {7, "", kSceneHome, kFieldMap, kStandX, kStandY},                 // home
      {8, "", kScenePlay, "Dest_1-1", 10 * 32 - 16, 20 * 32},           // locked door, a key
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attribute);
    ResetGame();
    std::filesystem::remove(dir_ / "save" / "SaveData01.sav");
    EnterField(c.attribute);
    WriteText("[MSG] Field_1-1_11-43.txt", "HH\n");
    WriteText("[MOVE] Field_1-1_11-43.txt", "Dest_1-1\n10\n20\n");
    progress.life = 10;
    progress.keys = 1;
    FrameWith("1 U\n" + c.afterUp);
    EXPECT_EQ(player.pendingEvent, 0);
    EXPECT_EQ(shell.currentScene, c.scene);
    EXPECT_TRUE(AtDestination(c.map, c.x, c.y))
        << mapNames.currentMapName << " " << player.posX << ", " << player.posY;
    const bool healed = c.attribute == 3 || c.attribute == 5 || c.attribute == 7;
    EXPECT_EQ(progress.life, healed ? progress.lifeMax : 10);
    EXPECT_EQ(scriptView.shown, c.attribute == 1 ? 1 : 0);
    EXPECT_EQ(progress.keys, c.attribute == 8 ? 0 : 1);
    EXPECT_EQ(std::filesystem::exists(dir_ / "save" / "SaveData01.sav"), c.attribute == 5);
    if (c.attribute == 5) {
      SaveContents saved;
      ASSERT_EQ(ReadSaveFile(1, &saved), SaveFileStatus::kOk);
      EXPECT_EQ(saved.life, progress.lifeMax);  // healed before the save
      EXPECT_EQ(questionView.question, "現在のデータをセーブしますか？");
    }
  }
}

TEST_F(FieldTest, TheLockedDoorSpendsAKeyOnlyOnARealMove) {
  const struct {
    int keys;
    const char* moveFile;  // nullptr: no file
    int keysAfter;
    bool moved;
    bool lockedMessage;
  } cases[] = {
      {0, "Dest_1-1\n10\n20\n", 0, false, true},
      {2, "Dest_1-1\n10\n20\n", 1, true, false},
      {2, nullptr, 2, false, false},
      {2, "..\\save\\x\n10\n20\n", 2, false, false},  // would leave the map folder
      {2, "Nowhere_1-1\n10\n20\n", 2, false, false},  // no such map
      {2, "Dest_1-1\n", 1, true, false},               // column and row read as 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.moveFile == nullptr ? "no file" : c.moveFile);
    ResetGame();
    EnterField(8);
    std::filesystem::remove(dir_ / platform::SjisToUtf8("text/[MOVE] Field_1-1_11-43.txt"));
    if (c.moveFile != nullptr) WriteText("[MOVE] Field_1-1_11-43.txt", c.moveFile);
    progress.keys = c.keys;
    const int warps = CountPlayed("se_warp.wav");
    FrameWith("1 U\n20 -\n1 B0\n");
    EXPECT_EQ(progress.keys, c.keysAfter);
    EXPECT_EQ(mapNames.currentMapName, c.moved ? "Dest_1-1" : kFieldMap);
    if (!c.moved) {
      EXPECT_TRUE(AtDestination(kFieldMap, kStandX, kStandY));
    }
    EXPECT_EQ(CountPlayed("se_warp.wav") - warps, c.keys > 0 ? 1 : 0);
    EXPECT_EQ(scriptView.shown, c.lockedMessage ? 1 : 0);
    if (c.lockedMessage) {
      EXPECT_EQ(scriptView.lines[0], "扉には鍵がかかっています。");
    }
    EXPECT_EQ(player.pendingEvent, 0);
  }
}

TEST_F(FieldTest, HoldingUpOnALockedDoorSpendsOneKeyForItsOneMove) {
  EnterField(8);
  WriteText("[MOVE] Field_1-1_11-43.txt", "Dest_1-1\n30\n44\n");  // lands on a plain floor
  progress.keys = 3;
  Script("90 U");
  for (int i = 0; i < 60; ++i) RunSceneFrame();
  EXPECT_EQ(progress.keys, 2);
  EXPECT_EQ(mapNames.currentMapName, "Dest_1-1");
}

TEST_F(FieldTest, AMoveThatCannotHappenChangesNothingAndAMoveToTheSameMapReloadsIt) {
  EnterField(6);
  WriteText("[MOVE] Field_1-1_11-43.txt", "Missing_1-1\n10\n20\n");
  EXPECT_EQ(RunMoveScript(0), 0);
  EXPECT_TRUE(AtDestination(kFieldMap, kStandX, kStandY));
  EXPECT_EQ(shell.pendingFade, 0);
  EXPECT_EQ(CountPlayed("se_warp.wav"), 1);

  WriteText("[MOVE] Field_1-1_11-43.txt", "Field_1-1\n2\n3\n");
  mapObjects.boxes[0].closed = 5;  // anything the load rebuilds
  EXPECT_EQ(RunMoveScript(0), 1);
  EXPECT_TRUE(AtDestination(kFieldMap, 2 * 32 - 16, 3 * 32));
  EXPECT_EQ(mapObjects.boxes[0].closed, 0);
  EXPECT_EQ(shell.pendingFade, 2);
  EXPECT_EQ(shell.skipFadeOnce, 1);
}

TEST_F(FieldTest, DestinationsOffTheFieldAreKeptAndOnlyOverflowIsHeldOff) {
  constexpr int kFar = 65536 * 32;  // the bound of a destination cell, in pixels
  const struct {
    const char* file;
    int x, y;
  } cases[] = {
      {"Dest_1-1\n76\n47\n", 76 * 32 - 16, 47 * 32},  // one past the last column and row
      {"Dest_1-1\n  -5\n+46xyz\n", -5 * 32 - 16, 46 * 32},
      {"Dest_1-1\n99999999999\n-99999999999\n", kFar - 16, -kFar},
      {"Dest_1-1\n-2147483648\n2147483647\n", -kFar - 16, kFar},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    EnterField(6);
    WriteText("[MOVE] Field_1-1_11-43.txt", c.file);
    ASSERT_EQ(RunMoveScript(0), 1);
    EXPECT_TRUE(AtDestination("Dest_1-1", c.x, c.y)) << player.posX << ", " << player.posY;
    EXPECT_EQ(player.exactX, c.x);
    EXPECT_EQ(player.exactY, c.y);
  }
}

TEST_F(FieldTest, ADestinationPastTheRightEdgeChangesMapOnTheNextFrame) {
  WriteMap("Dest_2-1", 0);
  EnterField(6);
  WriteText("[MOVE] Field_1-1_11-43.txt", "Dest_1-1\n76\n40\n");
  ASSERT_EQ(RunMoveScript(0), 1);
  ASSERT_EQ(player.posX, 2416);
  for (int i = 0; i < 3 && mapNames.currentMapName == "Dest_1-1"; ++i) FrameWith("1 -");
  EXPECT_EQ(mapNames.currentMapName, "Dest_2-1");
  EXPECT_EQ(player.posX, -16);  // wrapped onto the left edge of the next map
}

TEST_F(FieldTest, TheGroundIsAlwaysTheSameSpotAtHome) {
  EnterField(0);
  player.velY = 3.5;
  player.facing = -1;
  player.ridingPlatform = 2;
  AskReturnToGround(1);
  EXPECT_TRUE(AtDestination("Home_1-1", 1264, 1312));
  EXPECT_EQ(player.exactX, 1264.0);
  EXPECT_EQ(player.ridingPlatform, -1);
  EXPECT_EQ(player.velY, 3.5);  // the fall speed and facing carry over
  EXPECT_EQ(player.facing, -1);
  EXPECT_EQ(shell.pendingFade, 2);
  EXPECT_EQ(shell.skipFadeOnce, 1);
}

TEST_F(FieldTest, TheEndingEntranceWinsOverEverything) {
  const struct {
    const char* map;
    int column, row;
    bool ends;
  } cases[] = {
      {"Seal_1-1", 72, 9, true},
      {"Seal_1-1", 71, 9, false},
      {"Seal_2-1", 72, 9, false},
      {"Home_1-1", 72, 9, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.map) + " " + std::to_string(c.column));
    ResetGame();
    WriteMap(c.map, 0);
    mapNames.currentMapName = c.map;
    ASSERT_EQ(LoadMap(), 1);
    shell.currentScene = kScenePlay;
    player.posX = c.column * 32 - 32;
    player.posY = c.row * 32 - 16;
    RunMoveScript(1);
    EXPECT_EQ(shell.currentScene, c.ends ? kSceneSealEnding : kScenePlay);
    if (c.ends) {
      EXPECT_EQ(platform::SoundFileName(music.musicHandle), "BGM_Ending.mp3");
      EXPECT_EQ(shell.pendingFade, 1);
      EXPECT_EQ(shell.skipFadeOnce, 1);
      EXPECT_EQ(mapNames.currentMapName, c.map);
    } else {
      EXPECT_EQ(mapNames.currentMapName, "Home_1-1");
    }
  }
}

}  // namespace scene_test
