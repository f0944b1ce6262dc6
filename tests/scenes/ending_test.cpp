// The end of the story: the score and its table of edge cases, the best score raised and
// written only on Decide, the ending pictures' Decide and automatic timing, the play time stopped
// before the fade to the score, and the seal ending's course.
#include <string>
#include <vector>

#include "game/scene_loop.h"
#include "items/progress.h"
#include "savegame/high_scores.h"
#include "savegame/new_game.h"
#include "scenes/ending.h"
#include "shell/frame_pacing.h"
#include "shell/input.h"
#include "tests/scenes/scene_fixture.h"

namespace scene_test {
namespace {

class EndingTest : public SceneTest {
 protected:
  // Runs the base set-up first, then puts progress back to a new game, so every test starts from
  // the same known score inputs.
  void SetUp() override {
    SceneTest::SetUp();
    NewGameProgress();
  }

  // The values a new game starts with (only those the score reads).
  static void NewGameProgress() {
    // Clears all progress with a value-initialised Progress before setting the few new-game
    // levels, so nothing from an earlier test or case survives.
    progress = Progress{};
    progress.shotLevel = {1, 0, 0, 0, 0};
    progress.magicSwordLevel = 0;
  }

  static void OpenBoxes(int count) {
    for (int i = 0; i < count; ++i) progress.boxOpened[i / kBoxesPerStage][i % kBoxesPerStage] = 1;
  }

  // Marks count consecutive items starting at HoverDash, so the score sees them as the upgrade
  // items held.
  static void HoldUpgradeItems(int count) {
    for (int k = 0; k < count; ++k) progress.items[HoverDash + k] = 1;
  }
};

// Each row gives the inputs and the expected lines, base and upgrade cost. The figures follow two
// per box left, e.g. 0 of 627 opened costs 1254, and two per whole minute played, e.g. 90 minutes
// cost 180. The longest row shows a base far below zero is kept as it is.
TEST_F(EndingTest, ScoreTableOfTheEdgeCases) {
  struct Case {
    const char* name;
    int playTimeMs;
    int opened;
    int altMode;
    int lifeMax;
    int upgradeItems;
    const char* timeLine;
    const char* boxLine;
    int scoreBase;
    int upgradeCost;
  };
  const Case cases[] = {
      {"new game, no time, no box", 0, 0, 0, 128, 0, "総プレイ時間　　 : 0時間0分0秒",
       "宝箱回収率 : 0 / 627", 8000 - 1254, -416},
      {"1 h 30 min 59 s costs 180", 5459999, 627, 0, 128, 0, "総プレイ時間　　 : 1時間30分59秒",
       "宝箱回収率 : 627 / 627", 8000 - 180, -416},
      {"every box opened", 59999, 627, 0, 128, 0, "総プレイ時間　　 : 0時間0分59秒",
       "宝箱回収率 : 627 / 627", 8000, -416},
      {"one box left costs 2", 0, 626, 0, 128, 0, "総プレイ時間　　 : 0時間0分0秒",
       "宝箱回収率 : 626 / 627", 7998, -416},
      {"the alternative mode counts 647", 0, 647, 1, 128, 0, "総プレイ時間　　 : 0時間0分0秒",
       "宝箱回収率 : 647 / 647", 8000, -416},
      {"one life-up adds 16", 0, 627, 0, 136, 0, "総プレイ時間　　 : 0時間0分0秒",
       "宝箱回収率 : 627 / 627", 8000, -400},
      {"a partial life-up adds nothing", 0, 627, 0, 143, 0, "総プレイ時間　　 : 0時間0分0秒",
       "宝箱回収率 : 627 / 627", 8000, -400},
      {"four upgrade items add nothing", 0, 627, 0, 128, 4, "総プレイ時間　　 : 0時間0分0秒",
       "宝箱回収率 : 627 / 627", 8000, -160},
      {"a fifth costs 64", 0, 627, 0, 128, 5, "総プレイ時間　　 : 0時間0分0秒",
       "宝箱回収率 : 627 / 627", 8000, -96},
      {"the longest game keeps its penalty", 2147483647, 627, 0, 128, 0,
       "総プレイ時間　　 : 596時間31分23秒", "宝箱回収率 : 627 / 627", 8000 - 2 * (596 * 60 + 31),
       -416},
  };
  // Every case resets progress and the box flags, because OpenBoxes and HoldUpgradeItems only add
  // to what is already there.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewGameProgress();
    progress.boxOpened = {};
    OpenBoxes(c.opened);
    HoldUpgradeItems(c.upgradeItems);
    progress.lifeMax = c.lifeMax;
    // The alternative mode changes the box count from 627 to 647, so its full row opens 647 boxes.
    title.altMode = c.altMode;
    saveState.playTimeMs = c.playTimeMs;
    // ComputeScoreBase fills both text lines and scoreBase. UpgradeCost and ScoreTotal are then
    // read from the same progress.
    ComputeScoreBase();
    EXPECT_EQ(ending.playTimeLine, c.timeLine);
    EXPECT_EQ(ending.boxRateLine, c.boxLine);
    EXPECT_EQ(ending.scoreBase, c.scoreBase);
    EXPECT_EQ(UpgradeCost(), c.upgradeCost);
    // The total subtracts the upgrade cost, so the new game's -416 raises it, e.g. 8000 + 416 =
    // 8416, and it is clamped at zero.
    EXPECT_EQ(ScoreTotal(), std::max(c.scoreBase - c.upgradeCost, 0));
  }
}

TEST_F(EndingTest, EveryLevelCostsItsShareAndTheTotalNeverGoesBelowZero) {
  progress.lifeMax = 432;
  progress.magicMax = 432;
  progress.magicRecoveryLevel = 5;
  progress.defenseLevel = 5;
  progress.shotLevel = {10, 10, 10, 10, 10};
  progress.magicSwordLevel = 10;
  HoldUpgradeItems(10);
  // 16*38 twice, 64*4 twice, 32*9 six times, 64*6.
  EXPECT_EQ(UpgradeCost(), 608 + 608 + 256 + 256 + 6 * 288 + 384);
  // 100 hours are 6000 minutes, a penalty of 12000. The base of -4000 falls below the upgrade
  // cost, which shows the clamp to zero.
  saveState.playTimeMs = 100 * 3600 * 1000;  // 100 hours
  ComputeScoreBase();
  EXPECT_LT(ending.scoreBase, UpgradeCost());
  EXPECT_EQ(ScoreTotal(), 0);
}

TEST_F(EndingTest, PlayTimeSaturatesInsteadOfWrapping) {
  saveState.playTimeMs = 2147483000;
  saveState.playTimeBase = GetTickCount() - 5000;
  // 2147483000 plus about 5000 ms of ticks passes the int limit. The fold must stop at 2147483647
  // rather than wrap negative.
  FoldPlayTime();
  EXPECT_EQ(saveState.playTimeMs, 2147483647);
  saveState.playTimeMs = -40000;  // only a tampered save can hold this
  saveState.playTimeBase = GetTickCount();
  // A negative stored time plus almost no elapsed ticks would stay negative. The fold clamps it to
  // zero.
  FoldPlayTime();
  EXPECT_EQ(saveState.playTimeMs, 0);
}

// DrawScoreScreen raises bestRating[0] only when the total is higher and never touches [1]. The
// file is deleted before each case, so the exists check proves nothing is written.
TEST_F(EndingTest, TheBestScoreRisesOnlyAboveItselfAndOnlyInMemory) {
  struct Case {
    int best;
    int total;
    int expected;
  };
  OpenBoxes(627);
  ComputeScoreBase();  // total 8416
  for (const Case c : {Case{9000, 8416, 9000}, Case{8416, 8416, 8416}, Case{-1, 8416, 8416},
                       Case{8000, 8416, 8416}}) {
    SCOPED_TRACE(c.best);
    std::filesystem::remove(dir_ / "save" / "SaveData99.sav");
    highScores.bestRating = {c.best, 77};
    DrawScoreScreen();
    EXPECT_EQ(ending.scoreTotal, c.total);
    EXPECT_EQ(highScores.bestRating[0], c.expected);
    EXPECT_EQ(highScores.bestRating[1], 77);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "save" / "SaveData99.sav"));
  }
}

// Each script starts on the score screen. Decide after the 40-frame wait writes the scores. Esc,
// even on the first frame, still ends on the title but leaves the file as it was.
TEST_F(EndingTest, OnlyDecideOnTheScoreScreenWritesTheBestScores) {
  const struct {
    const char* what;
    const char* script;  // from the score screen's first frame
    bool written;
  } cases[] = {
      {"Decide after 40 frames", "41 -\n1 B0\n", true},
      {"Esc", "41 -\n1 ESC\n", false},
      {"Esc on the first frame", "1 ESC\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    highScores.bestRating = {9000, 77};
    ASSERT_EQ(WriteHighScores(), 1);
    // The bytes before the run are kept, so the Esc cases can prove the file was not rewritten at
    // all.
    const std::string before = ReadFile("save/SaveData99.sav");
    NewGameProgress();
    OpenBoxes(627);
    ComputeScoreBase();  // total 8416
    highScores.bestRating = {-1, 77};  // the file is not read again until the next new game
    shell.currentScene = kSceneEnding;
    EndingPhase() = kScorePhase;
    EndingFrame() = 0;
    Script(c.script);
    // CheckQuit runs before each frame so Esc is handled as the script delivers it. Sixty frames
    // cover the 41-frame wait with room to spare.
    for (int frame = 0; frame < 60 && shell.currentScene == kSceneEnding; ++frame) {
      if (CheckQuit() == 1) break;
      RunSceneFrame();
    }
    ASSERT_EQ(shell.currentScene, kSceneTitle);
    EXPECT_EQ(highScores.bestRating[0], 8416);  // raised in memory either way
    highScores.bestRating = {-1, -1};
    ReadHighScores();
    EXPECT_EQ(highScores.bestRating[0], c.written ? 8416 : 9000);
    EXPECT_EQ(highScores.bestRating[1], 77);
    if (!c.written) {
      EXPECT_EQ(ReadFile("save/SaveData99.sav"), before);
    }
  }
}

// With altMode set, the total of 8416 goes to slot 1 and slot 0 keeps its 9999.
TEST_F(EndingTest, TheAlternativeModeRaisesItsOwnBest) {
  title.altMode = 1;
  OpenBoxes(647);
  ComputeScoreBase();
  highScores.bestRating = {9999, 100};
  DrawScoreScreen();
  EXPECT_EQ(highScores.bestRating[0], 9999);
  EXPECT_EQ(highScores.bestRating[1], 8416);
}

// One ending frame with Decide pressed or not.
void EndingFrameWith(bool decide) {
  // Decide is held for this single SceneEnding call and cleared afterwards, so no later frame sees
  // a stale press.
  actionFlags.decide = decide ? 1 : 0;
  SceneEnding();
  actionFlags.decide = 0;
}

TEST_F(EndingTest, PicturesTurnOnDecideAfterFortyFramesOrByThemselvesAfterThreeHundred) {
  shell.currentScene = kSceneEnding;
  // Pictures 0 and 1: Decide in frames 1-40 does nothing, on frame 41 it turns the picture.
  for (int phase = 0; phase < 2; ++phase) {
    for (int frame = 1; frame <= kEndingDecideAfter; ++frame) EndingFrameWith(true);
    EXPECT_EQ(EndingPhase(), phase);
    EndingFrameWith(true);
    EXPECT_EQ(EndingPhase(), phase + 1);
    EXPECT_EQ(EndingFrame(), 0);
    EXPECT_EQ(shell.pendingFade, 1);
    EXPECT_EQ(shell.skipFadeOnce, 1);
    // Tests call SceneEnding directly and never run the fade, so the request is cleared by hand
    // before the next picture.
    shell.pendingFade = 0;
  }
  // Pictures 2-6 ignore Decide and turn on their 301st frame.
  for (int phase = 2; phase <= 6; ++phase) {
    // Decide is held through all 300 frames to show that these pictures ignore it and turn only on
    // time.
    for (int frame = 1; frame <= kEndingAutoAfter; ++frame) EndingFrameWith(true);
    EXPECT_EQ(EndingPhase(), phase) << "frame 300 of picture " << phase;
    EndingFrameWith(false);
    EXPECT_EQ(EndingPhase(), phase + 1);
  }
  // The last picture waits for Decide however long it shows, then opens the score. The play time
  // stops before the half-second fade to the score picture: 59.5 s stay under a minute.
  saveState.playTimeMs = 59500;
  saveState.playTimeBase = GetTickCount();
  // 12000 frames show that the frame count stops at kEndingFrameCeiling while the last picture
  // keeps waiting.
  for (int frame = 0; frame < 12000; ++frame) EndingFrameWith(false);
  EXPECT_EQ(EndingFrame(), kEndingFrameCeiling);
  EXPECT_EQ(EndingPhase(), 7);
  // The base is taken before the Decide frame. The equality below proves the time was folded at
  // fadeStart, so the 500 ms fade is not counted and 59.5 s still reads as 59 seconds.
  const uint32_t base = saveState.playTimeBase;
  const uint32_t fadeStart = GetTickCount();
  EndingFrameWith(true);
  EXPECT_EQ(EndingPhase(), kScorePhase);
  EXPECT_GE(GetTickCount() - fadeStart, 500u);  // the fade took its time
  EXPECT_EQ(saveState.playTimeMs, 59500 + static_cast<int>(fadeStart - base));
  EXPECT_TRUE(ending.playTimeLine.ends_with(" 0時間0分59秒")) << ending.playTimeLine;
  // The score screen is left with Decide after 40 frames, for the title, writing the scores.
  highScores.bestRating = {100000, -1};
  for (int frame = 1; frame <= kEndingDecideAfter; ++frame) EndingFrameWith(true);
  EXPECT_EQ(shell.currentScene, kSceneEnding);
  EndingFrameWith(true);
  EXPECT_EQ(shell.currentScene, kSceneTitle);
  EXPECT_EQ(EndingPhase(), 0);
  EXPECT_EQ(EndingFrame(), 0);
  highScores.bestRating = {-1, -1};
  ReadHighScores();
  EXPECT_EQ(highScores.bestRating[0], 100000);
}

TEST_F(EndingTest, LeavingTheScoreWithDecideRewritesNothingNewWhenNothingChanged) {
  highScores.bestRating = {9000, 5000};
  ASSERT_EQ(WriteHighScores(), 1);
  const std::string before = ReadFile("save/SaveData99.sav");
  shell.currentScene = kSceneEnding;
  EndingPhase() = kScorePhase;
  // The new game's total is 8000 - 1254 + 416 = 7162, below the best of 9000, so the bytes on disk
  // must match exactly.
  ComputeScoreBase();  // total 8000 - 1254 + 416, below the best
  for (int frame = 0; frame <= kEndingDecideAfter; ++frame) EndingFrameWith(true);
  EXPECT_EQ(shell.currentScene, kSceneTitle);
  EXPECT_EQ(ReadFile("save/SaveData99.sav"), before);
}

TEST_F(EndingTest, MissingPicturesShowBlackAndTheScenesStillRun) {
  shell.currentScene = kSceneSealEnding;
  int frames = 0;
  // With no pictures loaded, the seal ending still runs its eight phases and the hold, then hands
  // over to the ending on the next call. The 2000-call cap stops the loop if it never ends.
  while (shell.currentScene == kSceneSealEnding && frames < 2000) {
    SceneSealEnding();
    ++frames;
  }
  EXPECT_EQ(frames, 8 * kSealPhaseFrames + kSealHoldFrames + 1);
  EXPECT_EQ(shell.currentScene, kSceneEnding);
  EXPECT_EQ(ScreenAt(320, 240), 0u);
  for (int frame = 0; frame <= kEndingDecideAfter; ++frame) EndingFrameWith(true);
  EXPECT_EQ(EndingPhase(), 1);
  EXPECT_EQ(ScreenAt(320, 240), 0u);
}

TEST_F(EndingTest, TheSealEndingFliesAndSealsEachTreasureWithItsSounds) {
  WriteSound("se_seal01.wav");
  WriteSound("se_seal02.wav");
  LoadSharedAssets();
  shell.currentScene = kSceneSealEnding;
  std::vector<std::pair<int, int>> soundFrames;  // (phase, frame) of each seal sound
  size_t played = platform::PlayedSounds().size();
  while (shell.currentScene == kSceneSealEnding) {
    // The phase is read before the call, because the frame that plays a sound may also move the
    // phase on.
    const int phase = EndingPhase();
    SceneSealEnding();
    if (platform::PlayedSounds().size() != played) {
      played = platform::PlayedSounds().size();
      soundFrames.emplace_back(phase, EndingFrame());
    }
  }
  // One seal sound plays on frame 30 of each of the eight phases, four of each file. The hand-over
  // requests a fade and resets the phase to 0 for the pictures.
  const std::vector<std::pair<int, int>> expected = {{0, 30}, {1, 30}, {2, 30}, {3, 30},
                                                     {4, 30}, {5, 30}, {6, 30}, {7, 30}};
  EXPECT_EQ(soundFrames, expected);
  EXPECT_EQ(CountPlayed("se_seal01.wav"), 4);
  EXPECT_EQ(CountPlayed("se_seal02.wav"), 4);
  EXPECT_EQ(shell.pendingFade, 1);
  EXPECT_EQ(shell.skipFadeOnce, 1);
  EXPECT_EQ(EndingPhase(), 0);
}

}  // namespace
}  // namespace scene_test
