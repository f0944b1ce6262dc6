// The end of the story played through: from a save on the seal's gallery, the title's continue,
// a few steps to the door at (72, 9) and Up, the seal animation, the ending pictures and the
// score screen, then back to the title with the best score kept. The score screen's figures
// are checked against the ones worked out here from what the save holds.
#include <gtest/gtest.h>

#include <string>

#include "items/progress.h"
#include "platform/runner.h"
#include "player/player_state.h"
#include "savegame/high_scores.h"
#include "savegame/new_game.h"
#include "scenes/ending.h"
#include "shell/shell_state.h"
#include "tests/story/boss_bot.h"
#include "tests/story/story_fixture.h"
#include "tests/story/story_levels.h"

namespace story_test {
namespace {

constexpr int kPressEvery = 30;
constexpr int kDoorColumn = 72;
// 1 hour 30 minutes 59 seconds played before the save.
constexpr int kPlayedMs = ((1 * 60 + 30) * 60 + 59) * 1000;
constexpr int kOpenedBoxes = 600;

// The upgrade items a save holds: the ten from the hover dash to the gold card.
int UpgradeItemsOf(const Levels& l) {
  int held = 0;
  for (int slot = HoverDash; slot <= GoldCard; ++slot) held += l.items[slot];
  return held;
}

// The upgrade cost as the score screen charges it, from the levels alone.
int UpgradeCostOf(const Levels& l, int upgradeItems) {
  int cost = 16 * ((l.lifeMax - 128) / 8) + 16 * ((l.magicMax - 128) / 8) +
             64 * (l.magicRecoveryLevel - 1) + 64 * (l.defenseLevel - 1) +
             32 * (l.magicSwordLevel - 1) + 64 * (upgradeItems - 4);
  for (const int level : l.shotLevel) cost += 32 * (level - 1);
  return cost;
}

class EndingRun : public StoryRun {};

TEST_F(EndingRun, FromTheSealsGalleryThroughTheEndingToTheScoreAndTheTitle) {
  Levels atTheEnd = kAtTheSeal;
  for (const int boss : {10, 11, 12, 13}) atTheEnd.bossDefeated[boss] = 1;
  WriteSave({"Seal_1-1", 69, 9}, atTheEnd, [] {
    // 600 boxes opened over the world, 16 to a stage from stage 2 on.
    for (int n = 0; n < kOpenedBoxes; ++n) progress.boxOpened[2 + n / 16][n % 16] = 1;
    saveState.playTimeMs = kPlayedMs;
  });

  bool sawSeal = false;
  bool sawScore = false;
  bool backAtTitle = false;
  EndingState score;
  int playTimeAtScore = 0;
  int bestAtScore = 0;
  long tick = 0;
  Play(5, 6000, [&](long) {
    ++tick;
    platform::InputFrame frame;
    const int scene = shell.currentScene;
    if (scene == kSceneSealEnding) sawSeal = true;
    if (scene == kSceneEnding && EndingPhase() == kScorePhase && !sawScore &&
        EndingFrame() > kEndingDecideAfter) {
      sawScore = true;
      score = ending;
      playTimeAtScore = saveState.playTimeMs;
      bestAtScore = highScores.bestRating[0];
    }
    if (sawScore && scene == kSceneTitle) backAtTitle = true;
    if (backAtTitle) {
      frame.close = true;
    } else if (scene == kScenePlay) {
      // To the door and Up on it.
      const int centre = player.posX + 32;
      const int door = kDoorColumn * 32 + 16;
      if (std::abs(centre - door) > 4) {
        frame.padBits = centre < door ? kPadRight : kPadLeft;
      } else {
        frame.padBits = tick % 2 == 0 ? kPadUp : 0;
      }
    } else if (scene != kSceneSealEnding) {
      // The title's continue, the pictures turned by Decide, the score screen left.
      frame.padBits = tick % kPressEvery == 0 ? kDecideOrJump : 0;
    }
    return frame;
  });

  ASSERT_TRUE(sawSeal) << "the ending never started";
  ASSERT_TRUE(sawScore) << "the score screen never showed";
  EXPECT_TRUE(backAtTitle);

  // The play time: the saved 1:30:59 and the minutes of this run (a few, at 16 ms a frame).
  ASSERT_GE(playTimeAtScore, kPlayedMs);
  ASSERT_LT(playTimeAtScore, kPlayedMs + 6000 * 16 + 60000);
  const int seconds = playTimeAtScore / 1000;
  const int hours = seconds / 3600;
  const int minutes = seconds / 60 % 60;
  // Both sides in Shift-JIS, as the game draws them.
  EXPECT_EQ(score.playTimeLine,
            "総プレイ時間　　 : " + std::to_string(hours) + "時間" + std::to_string(minutes) +
                "分" + std::to_string(seconds % 60) + "秒");
  EXPECT_EQ(score.boxRateLine, "宝箱回収率 : 600 / 627");

  // 8000, less 2 a minute, less 2 for each of the 27 boxes left; then less the upgrades.
  const int base = 8000 - 2 * (60 * hours + minutes) - 2 * (627 - kOpenedBoxes);
  EXPECT_EQ(score.scoreBase, base);
  const int total = base - UpgradeCostOf(atTheEnd, UpgradeItemsOf(atTheEnd));
  EXPECT_EQ(score.scoreTotal, total);
  EXPECT_EQ(bestAtScore, total) << "a first score becomes the best";
  // Leaving the score screen wrote it; the title reads it back.
  HighScores shown = highScores;
  ReadHighScores();
  EXPECT_EQ(highScores.bestRating[0], total);
  EXPECT_EQ(shown.bestRating[0], total);
}

}  // namespace
}  // namespace story_test
