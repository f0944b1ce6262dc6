// The runners' timer: when the in-game time runs, and the splits file's rows at a boss's defeat
// and at the score screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/reset_all_state.h"
#include "app/run_timer.h"
#include "items/progress.h"
#include "platform/runner.h"
#include "scenes/ending.h"
#include "shell/shell_state.h"
#include "world/world_state.h"

namespace {

namespace fs = std::filesystem;

TEST(RunTimer, CountsFromTheStartOfAGameAndSplitsAtBossesAndTheEnding) {
  ResetAllState();
  platform::UseHeadlessBackend(true);  // the virtual clock, which only waits move
  const fs::path splits = fs::path(testing::TempDir()) / "run_timer_splits.csv";
  fs::remove(splits);
  ResetRunTimer(splits.string());
  progress.bossDefeated[2] = 1;  // beaten before the run: no split
  auto frames = [](int scene, int count) {
    shell.currentScene = scene;
    for (int i = 0; i < count; ++i) TickRunTimer();
  };
  frames(kSceneTitle, 30);
  EXPECT_EQ(RunTimerFrames(), 0) << "the title does not count";
  frames(kSceneOpening, 10);
  frames(kScenePlay, 50);
  mapNames.currentMapName = "Slime_1-2";
  progress.bossDefeated[0] = 1;
  frames(kScenePlay, 1);
  frames(kSceneGameMenu, 20);  // no scene pauses it
  EXPECT_EQ(RunTimerFrames(), 81);
  shell.currentScene = kSceneEnding;
  EndingPhase() = kScorePhase;
  TickRunTimer();
  frames(kSceneEnding, 100);
  EXPECT_EQ(RunTimerFrames(), 82) << "the score screen stops it";
  EXPECT_TRUE(RunTimerEndingReached());

  std::ifstream in(splits);
  std::stringstream text;
  text << in.rdbuf();
  // 61 frames of 16 ms, and 82; nothing waits here, so the virtual clock shows no real time.
  EXPECT_EQ(text.str(),
            "igt,real,boss,map\n"
            "0:00:00.97,0:00:00.00,0,Slime_1-2\n"
            "0:00:01.31,0:00:00.00,ending,Slime_1-2\n");

  frames(kSceneTitle, 5);
  frames(kScenePlay, 3);
  EXPECT_EQ(RunTimerFrames(), 3) << "a game started again from the title is a new run";
  ResetAllState();
}

}  // namespace
