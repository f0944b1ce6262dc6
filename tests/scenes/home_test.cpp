// The home: entering heals, the menu glides and wraps, its questions, saving to the slot, the
// tutorial move, back to the title, leaving; the save point's question and failed saves.
#include <string>
#include <vector>

#include "items/progress.h"
#include "platform/kit.h"
#include "platform/runner.h"
#include "player/player_state.h"
#include "savegame/new_game.h"
#include "savegame/save_file.h"
#include "scenes/home.h"
#include "scenes/windows.h"
#include "shell/input.h"
#include "tests/scenes/field_fixture.h"

namespace scene_test {

// The tutorial map is written so the tutorial row has a map to load. Life and magic are set low
// before the home is entered, so its healing can be checked.
class HomeTest : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    WriteMap("Practice_1-1", 0);
    EnterField(0);
    progress.life = 3;
    progress.magic = 1.0;
    EnterHome();
    Frame();  // drawn once; the fade in follows
  }

  static void Frame(const std::string& script = "1 -") { FrameWith(script); }
  static void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  // White (text) pixels in the band of the help lines.
  static bool HelpShown() {
    for (int y = 381; y < 450; ++y) {
      for (int x = 32; x < 600; ++x) {
        if (ShownAt(x, y) == 0xFFFFFF) return true;
      }
    }
    return false;
  }
  // Decide on the cursor's row, then Yes to its question.
  static void DecideYes() { Frame("1 B0\n60 -\n1 U\n12 -\n1 B0\n60 -\n1 B0\n"); }
};

// The menu starts on its first row, Save, at y 162, with the home music playing.
TEST_F(HomeTest, EnteringHealsAndShowsTheMenuOnSave) {
  EXPECT_EQ(shell.currentScene, kSceneHome);
  EXPECT_EQ(progress.life, progress.lifeMax);
  EXPECT_EQ(progress.magic, progress.magicMax);
  EXPECT_EQ(menuPanel.menuName[0], "セーブする");
  EXPECT_EQ(menuPanel.menuName[3], "家を出る");
  EXPECT_EQ(mainCursor.y, 162);
  EXPECT_EQ(platform::SoundFileName(music.musicHandle), "BGM_Home.mp3");
}

// Up from row 0 wraps to row 3. The press frame already moves 15 to 177, then each frame adds 15
// until 162 + 8 × 15 = 282. The eighth frame after the press repeats 282 and the glide is over.
TEST_F(HomeTest, UpFromSaveWrapsToLeaveIn8FramesOf15) {
  Frame("1 U");
  EXPECT_EQ(mainCursor.row, 3);
  EXPECT_EQ(mainCursor.y, 177);  // the glide's first frame is the press; a wrap runs backwards
  std::vector<int> ys;
  for (int i = 0; i < 8; ++i) {
    Frame();
    ys.push_back(mainCursor.y);
  }
  EXPECT_EQ(ys, (std::vector<int>{192, 207, 222, 237, 252, 267, 282, 282}));
  EXPECT_EQ(mainCursor.moving, 0);
}

// Cancel is taken even mid-glide. Play resumes where the home was entered, with the jump latch set
// and fade 2 pending.
TEST_F(HomeTest, CancelWhileGlidingLeavesAtOnce) {
  Frame("1 D");
  ASSERT_EQ(mainCursor.moving, 1);
  Frame("1 B1");
  EXPECT_EQ(shell.currentScene, kScenePlay);
  EXPECT_EQ(player.posX, kStandX);  // where home was entered
  EXPECT_EQ(mapNames.currentMapName, kFieldMap);
  EXPECT_EQ(playerLatches.jump, 1);
  EXPECT_EQ(shell.pendingFade, 2);
}

// Both No and Cancel are tried on the tutorial row (row 1). Each asks once more, records answer 0
// and stays on row 1. The Up and nine frames afterwards bring the cursor back to row 0 for the
// next answer.
TEST_F(HomeTest, NoOrCancelToAQuestionKeepsTheMenuOnItsRow) {
  for (const char* answer : {"1 B0", "1 B1"}) {
    SCOPED_TRACE(answer);
    Frame("1 D");
    Frames(9);
    ASSERT_EQ(mainCursor.row, 1);
    const int asked = questionView.asked;
    Frame(std::string("1 B0\n60 -\n") + answer + "\n");
    EXPECT_EQ(questionView.asked, asked + 1);
    EXPECT_EQ(questionView.question, "操作説明ダンジョンに入りますか？");
    EXPECT_EQ(questionView.answer, 0);
    EXPECT_EQ(shell.currentScene, kSceneHome);
    EXPECT_EQ(mainCursor.row, 1);
    Frame("1 U");
    Frames(9);
  }
}

// Save is the row the menu starts on, so DecideYes saves at once. The file keeps the full life
// given on entering and the position the home was entered from.
TEST_F(HomeTest, SaveWritesTheSlotWithFullLife) {
  DecideYes();
  EXPECT_EQ(windowState.lastMessage, "セーブ完了しました。");
  EXPECT_EQ(shell.currentScene, kSceneHome);  // the menu stays open
  SaveContents saved;
  ASSERT_EQ(ReadSaveFile(1, &saved), SaveFileStatus::kOk);
  EXPECT_EQ(saved.life, progress.lifeMax);
  EXPECT_EQ(saved.mapName, kFieldMap);
  EXPECT_EQ(saved.posX, kStandX);
}

// A good file is written first. coins is then changed, so any new write would change the bytes,
// yet the file must match the old one for slot -1 and for slot 0.
TEST_F(HomeTest, AFailedSaveSaysSoAndKeepsTheOldFile) {
  SaveGame(1);
  const std::string before = ReadFile("save/SaveData01.sav");
  ASSERT_FALSE(before.empty());
  const struct {
    const char* what;
    int slot;
  } cases[] = {{"debug start", -1}, {"no slot chosen", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    saveState.saveSlot = c.slot;
    progress.coins = 77;
    DecideYes();
    EXPECT_EQ(windowState.lastMessage, "セーブに失敗しました。");
    EXPECT_EQ(ReadFile("save/SaveData01.sav"), before);
    EXPECT_EQ(shell.currentScene, kSceneHome);
  }
}

// A plain file stands where the save folder goes, so the write fails and the file is left as it
// was.
TEST_F(HomeTest, ASaveThatCannotBeWrittenSaysSo) {
  std::filesystem::remove_all(dir_ / "save");
  WriteFile("save", "not a folder");  // nothing can be written under it
  DecideYes();
  EXPECT_EQ(windowState.lastMessage, "セーブに失敗しました。");
  EXPECT_EQ(ReadFile("save"), "not a folder");
  EXPECT_EQ(shell.currentScene, kSceneHome);
}

// The tutorial places the player at (80, 1376), with the warp sound played once.
TEST_F(HomeTest, TheTutorialStartsLeftOfANewGamesSpot) {
  Frame("1 D");
  Frames(9);
  DecideYes();
  EXPECT_EQ(shell.currentScene, kScenePlay);
  EXPECT_TRUE(AtDestination("Practice_1-1", 80, 1376));
  EXPECT_EQ(player.exactX, 80.0);
  EXPECT_EQ(CountPlayed("se_warp.wav"), 1);
}

// With the tutorial map deleted, the load fails and the player stays at home on the field map.
TEST_F(HomeTest, ATutorialThatCannotLoadKeepsThePlayerAtHome) {
  std::filesystem::remove(dir_ / "map" / "Practice_1-1.map");
  Frame("1 D");
  Frames(9);
  DecideYes();
  EXPECT_EQ(shell.currentScene, kSceneHome);
  EXPECT_EQ(mapNames.currentMapName, kFieldMap);
  EXPECT_EQ(player.posX, kStandX);
}

// Two Ups from row 0 go to row 3, then row 2, the title row. Taking it leaves no save file behind.
TEST_F(HomeTest, BackToTheTitleSavesNothing) {
  Frame("1 U");
  Frames(8);
  Frame("1 U");
  Frames(9);
  ASSERT_EQ(mainCursor.row, 2);
  DecideYes();
  EXPECT_EQ(shell.currentScene, kSceneTitle);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "save" / "SaveData01.sav"));
}

// Esc pressed together with Decide inside the question goes to the title, leaves the answer at -1
// and writes nothing.
TEST_F(HomeTest, EscInsideAQuestionGoesToTheTitleWithoutSaving) {
  Frame("1 B0\n30 -\n1 U\n12 -\n1 ESC+B0\n");
  EXPECT_EQ(shell.currentScene, kSceneTitle);
  EXPECT_EQ(questionView.answer, -1);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "save" / "SaveData01.sav"));
}

// The help lines show on the Save row but not on the Leave row, where one Decide returns to play
// with no question.
TEST_F(HomeTest, LeaveRowShowsNoHelpAndLeaves) {
  Frame();
  EXPECT_TRUE(HelpShown());
  Frame("1 U");
  Frames(9);
  ASSERT_EQ(mainCursor.row, 3);
  EXPECT_FALSE(HelpShown());
  Frame("1 B0");
  EXPECT_EQ(shell.currentScene, kScenePlay);
}

}  // namespace scene_test
