// The game menu: opening on Status and its latch, the entry navigation and glide, the
// descriptions, the map code, and the four consumables with their refusals.
#include <string>
#include <vector>

#include "items/progress.h"
#include "platform/kit.h"
#include "platform/runner.h"
#include "player/player_state.h"
#include "savegame/new_game.h"
#include "savegame/save_file.h"
#include "scenes/game_menu.h"
#include "scenes/home.h"
#include "scenes/windows.h"
#include "shell/input.h"
#include "tests/scenes/field_fixture.h"
#include "world/map_file.h"

namespace scene_test {

// Each case is a starting entry, the pad bits held and the entry expected back from
// GameMenuNeighbour, which needs no fixture. The cases show the layout: entries 4 to 13 are the
// status rows in five columns of two (4 and 5, 6 and 7, up to 12 and 13), and 0 to 3 and 14 to 27
// are the item rows. For example, 7 is the lower row of the second column, so Down from it is
// expected to land on item 14.
TEST(GameMenuNavigation, EveryRuleOfTheEntryGrid) {
  const struct {
    int from;
    int pad;
    int to;
  } cases[] = {
      // Status rows: up and down inside a column, sideways by columns.
      {4, kPadUp, 4}, {5, kPadUp, 4}, {4, kPadDown, 5}, {4, kPadLeft, 4}, {4, kPadRight, 6},
      {13, kPadLeft, 11}, {12, kPadRight, 12}, {13, kPadRight, 13},
      // Down from the status rows into the item rows.
      {5, kPadDown, 0}, {7, kPadDown, 14}, {9, kPadDown, 16}, {11, kPadDown, 18}, {13, kPadDown, 24},
      // Up from the top item row: the status column at or left of the cursor.
      {0, kPadUp, 5}, {1, kPadUp, 5}, {14, kPadUp, 7}, {15, kPadUp, 9}, {16, kPadUp, 9},
      {17, kPadUp, 11}, {18, kPadUp, 11}, {24, kPadUp, 13}, {25, kPadUp, 13},
      // Between the item rows: 2 apart at the edges, 5 apart among the upgrades.
      {2, kPadUp, 0}, {19, kPadUp, 14}, {23, kPadUp, 18}, {27, kPadUp, 25},
      {0, kPadDown, 2}, {14, kPadDown, 19}, {25, kPadDown, 27}, {19, kPadDown, 19},
      // Sideways along the item rows, across the gaps, stopping at the ends.
      {0, kPadLeft, 0}, {0, kPadRight, 1}, {1, kPadRight, 14}, {14, kPadLeft, 1},
      {3, kPadRight, 19}, {18, kPadRight, 24}, {24, kPadLeft, 18}, {23, kPadRight, 26},
      {26, kPadLeft, 23}, {25, kPadRight, 25}, {27, kPadRight, 27},
      // Down wins over Up, Right over Left, sideways over up or down.
      {4, kPadUp | kPadDown, 5}, {6, kPadLeft | kPadRight, 8}, {5, kPadDown | kPadRight, 7},
      {14, kPadUp | kPadLeft, 1},
  };
  // The trace puts the starting entry and the pad bits into any failure.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.from << " pad " << c.pad);
    EXPECT_EQ(GameMenuNeighbour(c.from, c.pad), c.to);
  }
}

// The code is counted in characters, not bytes: "地下1-1" gives "1-1" and "ab地上" gives "b地上". A name
// of three characters or fewer comes back whole, and the empty name gives the empty code.
TEST(GameMenuMapCode, LastThreeCharacters) {
  const struct {
    const char* name;
    const char* code;
  } cases[] = {{"Practice_1-1", "1-1"}, {"A1", "A1"}, {"", ""}, {"1-1", "1-1"},
               {"地下1-1", "1-1"}, {"ab地上", "b地上"}, {"表ソ", "表ソ"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MapCode(c.name), c.code);
  }
}

// Every case starts on the field map with no icon and with the Status key on button 6, so a
// script's "B6" is the press that opens the menu.
class GameMenuTest : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    EnterField(0);
    keyConfig.status = 6;
  }

  // "1 -" is one frame with nothing pressed.
  static void Frame(const std::string& script = "1 -") { FrameWith(script); }
  static void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  // The ASSERT returns only from this helper, so a caller keeps running even when the menu did not
  // open.
  static void OpenMenu() {
    Frame("1 B6");
    ASSERT_EQ(shell.currentScene, kSceneGameMenu);
    Frame();
  }
  // Cursor and target get the same point, so the entry is chosen with no glide under way and no
  // navigation sound.
  static void PutCursorOn(int entry) {
    const GameMenuEntryPos pos = GameMenuEntryPosition(entry);
    gameMenu.entry = entry;
    gameMenu.cursorX = gameMenu.targetX = pos.x;
    gameMenu.cursorY = gameMenu.targetY = pos.y;
  }
  // Decide, Yes to the question, then any message closed.
  static void UseYes() { Frame("1 B0\n60 -\n1 U\n12 -\n1 B0\n60 -\n1 B0\n"); }
};

// The menu opens on entry 4 at (48, 120). Cancel pressed while Status is still held returns to
// play and sets the jump latch.
TEST_F(GameMenuTest, StatusOpensOnLifeAndCancelReturnsWithTheLatch) {
  Frame("1 B6");
  EXPECT_EQ(shell.currentScene, kSceneGameMenu);
  EXPECT_EQ(gameMenu.entry, 4);
  EXPECT_EQ(gameMenu.cursorX, 48);
  EXPECT_EQ(gameMenu.cursorY, 120);
  // Cancel while Status is still held: play resumes and stays.
  Frame("1 B6+B1");
  EXPECT_EQ(shell.currentScene, kScenePlay);
  EXPECT_EQ(playerLatches.jump, 1);
  // While Status stays held, play never reopens the menu; it waits for a frame with the key up.
  for (int i = 0; i < 5; ++i) Frame("1 B6");
  EXPECT_EQ(shell.currentScene, kScenePlay);
  Frame();
  // After that release frame, the press opens the menu again, and opened counts both openings.
  Frame("1 B6");
  EXPECT_EQ(shell.currentScene, kSceneGameMenu);
  EXPECT_EQ(gameMenu.opened, 2);
}

// The Status press opens no menu while the game is over.
TEST_F(GameMenuTest, NotOpenedOnGameOver) {
  player.gameOver = 1;
  Frame("1 B6");
  EXPECT_NE(shell.currentScene, kSceneGameMenu);
}

// Down from 4 goes to 5, and eight idle frames let that glide end. Down again goes from 5 to item
// 0, from y 168 to y 248.
TEST_F(GameMenuTest, TheCursorGlidesEightFramesThenSnaps) {
  OpenMenu();
  Frame("1 D");  // 5
  Frames(8);
  Frame("1 D");  // 5 -> 0: (48, 168) -> (48, 248)
  EXPECT_EQ(gameMenu.entry, 0);
  // The step is the distance split over eight frames: (248 - 168) / 8 = 10.
  EXPECT_EQ(gameMenu.stepY, 10);
  Frame("1 -");
  // Right pressed mid-glide is dropped, as the unchanged entry 0 shows once the glide ends.
  Frame("1 R");  // ignored while gliding
  std::vector<int> ys = {gameMenu.cursorY};
  for (int i = 0; i < 6; ++i) {
    Frame();
    ys.push_back(gameMenu.cursorY);
  }
  // By the frame of the Right press the cursor is at 188. Six more frames of 10 each reach 248,
  // where the glide stops.
  EXPECT_EQ(ys, (std::vector<int>{188, 198, 208, 218, 228, 238, 248}));
  EXPECT_EQ(gameMenu.moving, 0);
  EXPECT_EQ(gameMenu.entry, 0);
  Frame("1 R");  // 0 -> 1
  Frames(8);
  EXPECT_EQ(gameMenu.cursorX, 96);
  EXPECT_EQ(gameMenu.entry, 1);
  // The select sound is expected for each of the two Downs and the Right, so at least three plays.
  EXPECT_GE(CountPlayed("se_select.wav"), 3);
}

// The shot entries follow shotLevel in order: 8 shows shotLevel[0] at LV1, 9 is blank at level 0,
// and 10 shows LV2. An item entry has a title only while its item is owned.
TEST_F(GameMenuTest, DescriptionsOnlyForWhatIsOwnedOrLearned) {
  progress.magicRecoveryLevel = 3;
  progress.shotLevel = {1, 0, 2, 0, 0};
  progress.magicSwordLevel = 0;
  progress.items[HoverDash] = 1;
  const struct {
    int entry;
    const char* title;
  } cases[] = {
      {0, ""},  {4, "ライフポイント"}, {6, "マジックポイント回復力 (LV3)"},
      {8, "ガトリングショット (LV1)"}, {9, ""}, {10, "ウェイブショット (LV2)"}, {13, ""},
      {14, "ホバーダッシュ [強化アイテム]"}, {15, ""}, {24, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    EXPECT_EQ(GameMenuDescriptionTitle(c.entry), c.title);
  }
  // Entry 8 keeps its title at level 0, unlike entry 9 above.
  progress.shotLevel[0] = 0;  // the first shot's entry is shown even when not learned
  EXPECT_EQ(GameMenuDescriptionTitle(8), "ガトリングショット (LV0)");
  progress.items[LifePotion] = 1;
  EXPECT_EQ(GameMenuDescriptionTitle(0), "ライフポーション [消費アイテム]");
}

// Decide on the potion asks the question, and a second Decide takes the answer it starts on, which
// is No. Nothing is used, life stays at 10, and the menu stays open.
TEST_F(GameMenuTest, TheQuestionStartsOnNo) {
  progress.items[LifePotion] = 1;
  progress.life = 10;
  OpenMenu();
  PutCursorOn(0);
  Frame("1 B0\n60 -\n1 B0\n");
  EXPECT_EQ(questionView.question, "ライフポーションを使用しますか？");
  EXPECT_EQ(questionView.answer, 0);
  EXPECT_EQ(progress.items[LifePotion], 1);
  EXPECT_EQ(progress.life, 10);
  EXPECT_EQ(shell.currentScene, kSceneGameMenu);
  // Cancel answers No and leaves the menu open.
  Frames(2);
  Frame("1 B0\n60 -\n1 B1\n");
  EXPECT_EQ(questionView.answer, 0);
  EXPECT_EQ(shell.currentScene, kSceneGameMenu);
}

// The last two cases fit a save crystal that adds 64 life, held to 128: 50 becomes 114, and 100
// becomes 128. A refusal keeps the item and leaves life as it was.
TEST_F(GameMenuTest, ConsumablesAndTheirRefusals) {
  const struct {
    const char* what;
    int entry;
    int life;
    double magic;
    const char* area;
    int noSave;
    const char* message;  // "" none
    int kept;             // the item afterwards
    int lifeAfter;
  } cases[] = {
      {"potion at full life", 0, 128, 128.0, "", 0, "ライフポイントは減っていません。", 1, 128},
      {"potion", 0, 20, 128.0, "", 0, "", 0, 128},
      {"magic potion at full", 1, 128, 128.0, "", 0, "マジックポイントは減っていません。", 1, 128},
      {"magic potion", 1, 128, 3.5, "", 0, "", 0, 128},
      {"return crystal on the surface", 2, 50, 128.0, "地上", 0, "すでに地上にいます。", 1, 50},
      {"save crystal on a no-save map", 3, 50, 128.0, "", 1,
       "この場所ではセーブできないようです。", 1, 50},
      {"save crystal", 3, 50, 128.0, "", 0, "セーブ完了しました。", 0, 114},
      {"save crystal near full", 3, 100, 128.0, "", 0, "セーブ完了しました。", 0, 128},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from reset records on the same written files, so nothing used or saved in
    // one case reaches the next.
    ResetGame();
    EnterField(0);
    // The Status key is set again after the reset, as SetUp sets it.
    keyConfig.status = 6;
    progress.items[c.entry] = 1;
    progress.life = c.life;
    progress.magic = c.magic;
    areaState.displayName = c.area;
    mapRecord.mapFlags[kMapFlagNoSaveCrystal] = c.noSave;
    // An empty lastMessage then means the case showed no message at all.
    windowState.lastMessage.clear();
    OpenMenu();
    PutCursorOn(c.entry);
    UseYes();
    EXPECT_EQ(windowState.lastMessage, c.message);
    EXPECT_EQ(progress.items[c.entry], c.kept);
    EXPECT_EQ(progress.life, c.lifeAfter);
    EXPECT_EQ(shell.currentScene, kSceneGameMenu);
    // Magic is checked only where the magic potion was used, and must be back at 128 from 3.5.
    if (c.entry == 1 && c.kept == 0) {
      EXPECT_EQ(progress.magic, 128.0);
    }
  }
}

// Slot 1, read back, holds the life already raised by the crystal and the field map it was used
// on.
TEST_F(GameMenuTest, TheSaveCrystalWritesTheSlotWithItSpent) {
  progress.items[SaveCrystal] = 1;
  progress.life = 50;
  OpenMenu();
  PutCursorOn(3);
  UseYes();
  SaveContents saved;
  ASSERT_EQ(ReadSaveFile(1, &saved), SaveFileStatus::kOk);
  EXPECT_EQ(saved.life, 114);
  EXPECT_EQ(saved.mapName, kFieldMap);
}

// With no slot to write, the crystal stays in hand and life is not raised.
TEST_F(GameMenuTest, AFailedSaveGivesTheCrystalBack) {
  saveState.saveSlot = -1;  // a debug start has no slot to write
  progress.items[SaveCrystal] = 1;
  progress.life = 50;
  OpenMenu();
  PutCursorOn(3);
  UseYes();
  EXPECT_EQ(windowState.lastMessage, "セーブに失敗しました。");
  EXPECT_EQ(progress.items[SaveCrystal], 1);
  EXPECT_EQ(progress.life, 50);
}

// Using the crystal spends it and returns to play. The home map is then loaded within 40 frames,
// and the loop stops at the first frame it is current.
TEST_F(GameMenuTest, TheReturnCrystalTakesThePlayerToTheGround) {
  progress.items[ReturnCrystal] = 1;
  OpenMenu();
  PutCursorOn(2);
  UseYes();
  EXPECT_EQ(progress.items[ReturnCrystal], 0);
  EXPECT_EQ(shell.currentScene, kScenePlay);
  for (int i = 0; i < 40 && mapNames.currentMapName != "Home_1-1"; ++i) Frame();
  EXPECT_EQ(mapNames.currentMapName, "Home_1-1");
  EXPECT_EQ(shell.currentScene, kScenePlay);
}

}  // namespace scene_test
