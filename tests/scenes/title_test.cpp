// The title: ReturnToTitle with its slot rows, the title frame's menu, best score and mode
// switch, the slot window, StartGame for a continue and a new game, and the opening's pages
// down to the tutorial map.
#include <string>
#include <vector>

#include "items/hud.h"
#include "items/progress.h"
#include "platform/kit.h"
#include "platform/runner.h"
#include "player/player_state.h"
#include "savegame/high_scores.h"
#include "savegame/new_game.h"
#include "savegame/save_file.h"
#include "scenes/opening.h"
#include "scenes/title.h"
#include "scenes/windows.h"
#include "shell/input.h"
#include "game/scene_loop.h"
#include "shell/shell_state.h"
#include "tests/scenes/scene_fixture.h"
#include "world/map_file.h"
#include "world/world_state.h"

namespace scene_test {

// Pictures of one colour each, so a presented frame tells which picture it shows.
constexpr uint32_t kSkyColour = 0x102030;
constexpr uint32_t kAltSkyColour = 0x302010;
constexpr uint32_t kLogoColour = 0x405060;
constexpr uint32_t kOpeningColours[3][2] = {
    {0x600000, 0x900000}, {0x006000, 0x009000}, {0x000060, 0x000090}};

constexpr int kDecide = kPadButton0;  // button 0 with the default keys
constexpr int kCancel = kPadButton0 << 1;
constexpr int kShotChange = kPadButton0 << 2;

class TitleTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    WriteDialogAssets();
    WriteSolidPng("data/bg_sky.png", 640, 480, kSkyColour);
    WriteSolidPng("data/bg_sky2.png", 640, 480, kAltSkyColour);
    // The foreground is see-through but for a band at the bottom, as a cloud layer.
    WritePng("data/bg_title01.png", 640, 480,
             [](int x, int y) -> uint32_t { return y > 440 && x % 64 < 32 ? 0xA0A0A0 : 0x00FF00; });
    WriteSolidPng("data/bg_title02.png", 100, 40, kLogoColour);
    WriteSolidPng("data/bg_title04.png", 100, 40, 0x605040);
    WritePng("data/st_title_window01.png", 288, 176, [](int x, int y) -> uint32_t {
      return x < 3 || y < 3 || x > 284 || y > 172 ? 0xC0C0C0 : 0x00FF00;
    });
    WriteSolidPng("data/st_title_window02.png", 288, 176, 0x203040);
    for (int page = 0; page < 3; ++page) {
      for (int half = 0; half < 2; ++half) {
        WriteSolidPng("data/bg_opening" + std::to_string(page + 1) + "-" +
                          std::to_string(half + 1) + ".png",
                      640, 480, kOpeningColours[page][half]);
      }
    }
    WriteSound("BGM_Title.mp3", 200);
  }

  // One frame of the scene loop with this input; reads of nested fades get nothing.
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
  // The title as start-up leaves it, its fade-in done.
  void EnterTitle() {
    ReturnToTitle();
    Frame();
  }
  void SaveSlotWith(int slot, int lifeMax, const std::string& map, int x, int y) {
    progress.lifeMax = lifeMax;
    progress.life = lifeMax / 2;
    mapNames.currentMapName = map;
    player.posX = x;
    player.posY = y;
    ASSERT_EQ(SaveGame(slot), 1);
    NewGame();
  }
  void WriteTutorialMap(const std::string& name) {
    MapBuilder map;
    map.Fill(0, 45, 75, 46, 5).Attr(5, 11);
    SaveMap(name, map);
  }
  // From the menu: Decide on the slot row, wait for the window, pick the row, close.
  void ChooseSlot(int slotRow, int choiceRow) {
    for (int i = 0; i < slotRow; ++i) {
      Frame(kPadDown);
      Frames(8);
    }
    Frame(kDecide);
    Frames(16);  // the window grows
    ASSERT_EQ(title.slotMenuState, kSlotMenuChoosing);
    for (int i = 0; i < choiceRow; ++i) {
      Frame(kPadDown);
      Frames(8);
    }
    Frame(kDecide);
    Frames(16);  // the window shrinks; the last frame starts the game
  }
};

namespace {

TEST_F(TitleTest, ReturnToTitleBuildsEachSlotRowByLoadingIt) {
  WriteTutorialMap("Main_1-1");
  SaveSlotWith(1, 200, "Gone_1-1", 64, 64);  // a good file whose map is not there
  SaveSlotWith(2, 160, "Main_1-1", 64, 64);
  WriteFile("save/SaveData03.sav", "damaged");
  title.altMode = 0;
  shell.currentScene = kSceneHome;
  PlaceCursor(mainCursor, kTitleMenuCursor, 3);
  innerCursor.decided = 1;
  ReturnToTitle();
  EXPECT_EQ(title.slotLine[0], "データ1 [NO DATA]");
  EXPECT_EQ(title.slotLine[1], "データ2 [LIFE:160]");
  EXPECT_EQ(title.slotLine[2], "データ3 [NO DATA]");
  EXPECT_EQ(mainCursor.y, 308);
  EXPECT_EQ(mainCursor.row, 0);
  EXPECT_EQ(innerCursor.decided, 0);
  EXPECT_EQ(shell.currentScene, kSceneTitle);
  EXPECT_EQ(saveState.saveSlot, kTitleMenu);
  // The alternative mode reads its own three files.
  title.altMode = 1;
  ReturnToTitle();
  EXPECT_EQ(title.slotLine[1], "データ2 [NO DATA]");
}

// The line reads 最高管理人評価点 : 1234点, drawn only while the mode's score exists.
TEST_F(TitleTest, BestScoreLineOfTheCurrentMode) {
  ReturnToTitle();
  auto drawTitle = [](int normal, int alt) {
    highScores.bestRating = {normal, alt};
    title.cloudScroll = 0;
    title.skyScroll = 0;
    ClearScreen();
    SceneTitle();
    return std::vector<uint32_t>(platform::BackBufferPixels(),
                                 platform::BackBufferPixels() + kScreenW * kScreenH);
  };
  const std::vector<uint32_t> withScore = drawTitle(1234, -1);
  const std::vector<uint32_t> without = drawTitle(-1, -1);
  EXPECT_NE(withScore, without);
  DrawText(4, 458, "最高管理人評価点 : 1234点", 0);
  const std::vector<uint32_t> drawnByHand(platform::BackBufferPixels(),
                                          platform::BackBufferPixels() + kScreenW * kScreenH);
  EXPECT_EQ(withScore, drawnByHand);
  title.altMode = 1;
  EXPECT_EQ(drawTitle(1234, -1), without);
}

TEST_F(TitleTest, DownFromQuitWrapsToSlotOneInEightFrames) {
  EnterTitle();
  PlaceCursor(mainCursor, kTitleMenuCursor, 4);
  Frame(kPadDown);
  EXPECT_EQ(mainCursor.y, 420);
  for (int frame = 1; frame <= 7; ++frame) {
    Frame();
    EXPECT_EQ(mainCursor.y, 420 - 16 * frame) << frame;
    EXPECT_EQ(mainCursor.moving, 1) << frame;
  }
  Frame();
  EXPECT_EQ(mainCursor.y, 308);
  EXPECT_EQ(mainCursor.moving, 0);
  EXPECT_EQ(mainCursor.row, 0);
  // And back up.
  Frame(kPadUp);
  Frames(8);
  EXPECT_EQ(mainCursor.row, 4);
  EXPECT_EQ(mainCursor.y, 420);
  EXPECT_EQ(CountPlayed("se_select.wav"), 2);
}

TEST_F(TitleTest, DecideOnQuitEndsTheGameAfterThatFrameSilently) {
  EnterTitle();
  PlaceCursor(mainCursor, kTitleMenuCursor, 4);
  const size_t sounds = platform::PlayedSounds().size();
  const long reads = platform::InputReadCount();
  Script("1 B0\n");
  RunSceneLoop();
  EXPECT_EQ(platform::InputReadCount() - reads, 1);
  EXPECT_EQ(shell.quitRequested, 1);
  EXPECT_EQ(saveState.saveSlot, kTitleQuitting);
  EXPECT_EQ(platform::PlayedSounds().size(), sounds);
  EXPECT_EQ(windowState.openKind, -1);
}

TEST_F(TitleTest, ModeSwitchNeedsANormalBestScore) {
  EnterTitle();
  Frame(kPadLeft | kShotChange);
  EXPECT_EQ(title.altMode, 0);
  highScores.bestRating = {-1, 700};
  Frame(kPadLeft | kShotChange);
  EXPECT_EQ(title.altMode, 0);
  // ReturnToTitle reads nothing new: the score lives in memory until the next NewGame.
  highScores.bestRating = {500, -1};
  Frame(kPadLeft | kShotChange | kDecide);  // the Decide of the same frame is dropped
  EXPECT_EQ(title.altMode, 1);
  EXPECT_EQ(saveState.saveSlot, kTitleMenu);
  Frame();
  EXPECT_EQ(ShownAt(5, 5), kAltSkyColour);
  EXPECT_EQ(title.slotMenuState, kSlotMenuOpening);
  Frame(kPadLeft | kShotChange);
  EXPECT_EQ(title.altMode, 0);
  Frame();
  EXPECT_EQ(ShownAt(5, 5), kSkyColour);
}

// Cancel closes the slot window with no choice, even on "続きから始める".
TEST_F(TitleTest, CancelInTheSlotWindowChoosesNothing) {
  EnterTitle();
  Frame(kDecide);
  EXPECT_EQ(saveState.saveSlot, 1);
  const size_t sounds = platform::PlayedSounds().size();
  Frame();
  EXPECT_EQ(PlayedSoundNames().size(), sounds + 2);  // se_ok and se_windowopen on the first
  EXPECT_EQ(PlayedSoundNames()[sounds], "se_ok.wav");
  EXPECT_EQ(PlayedSoundNames()[sounds + 1], "se_windowopen.wav");
  Frames(15);
  ASSERT_EQ(title.slotMenuState, kSlotMenuChoosing);
  EXPECT_EQ(innerCursor.y, 210);
  Frame();
  ExpectMatchesGolden("title_slot_window", platform::LastPresentedFrame());
  Frame(kCancel);
  EXPECT_EQ(title.slotMenuState, kSlotMenuClosing);
  Frames(15);
  EXPECT_EQ(saveState.saveSlot, 1);
  Frame();
  EXPECT_EQ(saveState.saveSlot, kTitleMenu);
  EXPECT_EQ(title.slotMenuChoice, kChoiceNone);
  EXPECT_EQ(shell.currentScene, kSceneTitle);
  EXPECT_EQ(windowState.openKind, -1);
}

TEST_F(TitleTest, ContinueLoadsTheSavedMapIntoPlay) {
  WriteTutorialMap("Test_1-1");
  SaveSlotWith(2, 176, "Test_1-1", 200, 1300);
  EnterTitle();
  pools.bullets[5].active = 1;
  pools.liveBullets = 1;
  ChooseSlot(1, 0);
  EXPECT_EQ(shell.currentScene, kScenePlay);
  EXPECT_EQ(saveState.saveSlot, 2);
  EXPECT_EQ(mapNames.currentMapName, "Test_1-1");
  EXPECT_EQ(mapRecord.loadStatus, MapFileStatus::kOk);
  EXPECT_EQ(player.posX, 200);
  EXPECT_EQ(player.exactY, 1300.0);
  EXPECT_EQ(progress.lifeMax, 176);
  EXPECT_EQ(pools.liveBullets, 0);
  EXPECT_EQ(shell.pendingFade, 2);  // held back one frame: play fades in after drawing once
  EXPECT_EQ(playerLatches.shot, 1);
  EXPECT_EQ(title.pictures.sky, -1);  // the title's pictures are gone
}

// A save naming a map that cannot be loaded would drop the player into an empty field, falling
// for ever: the slot is refused like a damaged one, and its file is kept as it is.
TEST_F(TitleTest, ContinueOnASlotWhoseMapCannotLoadStartsTheOpeningAndKeepsTheFile) {
  WriteTutorialMap("Test_1-1");
  SaveSlotWith(2, 176, "Test_1-1", 200, 1300);
  std::filesystem::remove(dir_ / "map" / "Test_1-1.map");
  const std::string saved = ReadFile("save/SaveData02.sav");
  EnterTitle();
  EXPECT_EQ(title.slotLine[1], "データ2 [NO DATA]");
  ChooseSlot(1, 0);
  EXPECT_EQ(shell.currentScene, kSceneOpening);
  EXPECT_EQ(saveState.saveSlot, 2);
  EXPECT_EQ(progress.lifeMax, 128) << "a new game, not the save";
  EXPECT_EQ(ReadFile("save/SaveData02.sav"), saved);
}

// "続きから始める" on an empty slot starts a new game in that slot, through the opening.
TEST_F(TitleTest, ContinueOnAnEmptySlotStartsTheOpening) {
  EnterTitle();
  ChooseSlot(2, 0);
  EXPECT_EQ(shell.currentScene, kSceneOpening);
  EXPECT_EQ(saveState.saveSlot, 3);
  EXPECT_EQ(title.openingPage, 0);
  EXPECT_EQ(ShownAt(320, 240), kOpeningColours[0][0]);  // the first picture has faded in
}

// A new game: three pages of two pictures, then the tutorial map at (96, 1376) with full
// life and magic.
TEST_F(TitleTest, NewGameRunsTheOpeningIntoTheTutorialMap) {
  WriteTutorialMap("Practice_1-1");
  SaveSlotWith(1, 200, "Main_1-1", 64, 64);  // a new game ignores the slot's save
  EnterTitle();
  ChooseSlot(0, 1);
  ASSERT_EQ(shell.currentScene, kSceneOpening);
  EXPECT_EQ(saveState.saveSlot, 1);
  for (int page = 0; page < 3; ++page) {
    Frame();  // the second picture fades over the first
    EXPECT_EQ(ShownAt(320, 240), kOpeningColours[page][1]) << page;
    Frames(3);
    if (page == 2) {
      progress.life = 3;
      progress.magic = 1.0;
    }
    Frame(kDecide);
  }
  EXPECT_EQ(shell.currentScene, kScenePlay);
  EXPECT_EQ(mapNames.currentMapName, "Practice_1-1");
  EXPECT_EQ(mapRecord.loadStatus, MapFileStatus::kOk);
  EXPECT_EQ(player.posX, 96);
  EXPECT_EQ(player.posY, 1376);
  EXPECT_EQ(player.exactX, 96.0);
  EXPECT_EQ(player.exactY, 1376.0);
  EXPECT_EQ(progress.lifeMax, 128);
  EXPECT_EQ(progress.life, 128);
  EXPECT_EQ(progress.magic, 128.0);
  EXPECT_EQ(hud.lifeTrail, 128);
  EXPECT_EQ(playerLatches.jump, 1);
  EXPECT_EQ(areaState.areaPrefix, "Practice_");
  EXPECT_EQ(shell.pendingFade, 1);
}

TEST_F(TitleTest, EscInTheOpeningReturnsToTheTitle) {
  EnterTitle();
  ChooseSlot(0, 1);
  ASSERT_EQ(shell.currentScene, kSceneOpening);
  Frame();  // the first page's second picture fades in
  Script("1 ESC\n");
  RunSceneFrame();
  ASSERT_EQ(CheckQuit(), 0);
  EXPECT_EQ(shell.currentScene, kSceneTitle);
  EXPECT_EQ(title.openingPicture, -1);
  EXPECT_EQ(saveState.saveSlot, kTitleMenu);
}

}  // namespace
}  // namespace scene_test
