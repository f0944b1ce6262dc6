// Areas: stage numbering of map names (and the names outside it), the effects of entering an
// area, the alternative mode's spawn tuning and the name banner.
#include "world/areas.h"

#include <gtest/gtest.h>

#include "items/progress.h"
#include "platform/kit.h"
#include "scenes/title.h"
#include "tests/world/world_fixture.h"
#include "world/world_state.h"

namespace {

using world_test::WorldTest;

// Each numbered row fits first stage + (x - 1) + (y - 1) × maps per row of its area. The Main rows
// use 12 and 5, so Main_3-2 is 12 + 2 + 5 = 19 and Main_5-5 is 12 + 4 + 20 = 36.
TEST(StageIndex, MapNamesNumberIntoTheProgressTables) {
  struct Case {
    const char* name;
    int stage;
  } cases[] = {
      {"Home_1-1", 0},
      {"Practice_1-1", 2},
      {"Practice_2-2", 5},
      {"Slime_3-2", 11},
      {"Main_1-1", 12},
      {"Main_2-1", 13},
      {"Main_3-2", 19},
      {"Main_5-5", 36},
      {"Blue_2-9", 54},
      {"Dark_1-1", 55},
      {"Tower_3-8", 103},
      {"Ruins_5-5", 128},
      {"Seal_6-1", 134},
      {"Stone_4-4", 150},
      {"Fantasy_3-3", 159},
      {"Temple_4-4", 175},
      {"Earth_1-6", 191},
      {"Demo_8-1", 199},
      // Outside the numbering: the stage every such name shares.
      {"Demo_1-2", kUnnumberedStage},   // would be 200
      {"Earth_9-9", kUnnumberedStage},  // would be 208
      {"Main_10-1", kUnnumberedStage},
      {"Main_1-10", kUnnumberedStage},
      {"Main_0-1", kUnnumberedStage},
      {"Main_1-0", kUnnumberedStage},
      {"Main_a-b", kUnnumberedStage},
      {"Unknown_1-1", kUnnumberedStage},
      {"main_1-1", kUnnumberedStage},  // prefixes compare case-sensitively
      {"1-1", kUnnumberedStage},
      {"ab", kUnnumberedStage},
      {"", kUnnumberedStage},
  };
  for (const auto& c : cases) EXPECT_EQ(StageIndexOf(c.name), c.stage) << c.name;
}

class AreaTest : public WorldTest {};

// With every boss marked defeated, entering Home keeps bosses 0 to 4 and clears the rest. Home
// also gets no random spawns.
TEST_F(AreaTest, EnteringHomeRevivesTheLaterBossesOnly) {
  progress.bossDefeated.fill(1);
  EnterArea("Home_");
  for (int k = 0; k < kBossCount; ++k) EXPECT_EQ(progress.bossDefeated[k], k < 5 ? 1 : 0) << k;
  EXPECT_EQ(progress.areaVisited[0], 1);
  EXPECT_EQ(areaState.displayName, "地上");
  EXPECT_EQ(areaState.spawnInterval, 999);
  EXPECT_EQ(areaState.maxRandomSpawns, 0);
}

// Each elemental prefix sets only its own flag, 1 to 4, so the flags are cleared before each case.
// The prefixes below set no flag and revive no boss.
TEST_F(AreaTest, ElementalLabyrinthsMarkTheirVisits) {
  const struct {
    const char* prefix;
    int flag;
  } cases[] = {{"Blue_", 1}, {"Dark_", 2}, {"Tower_", 3}, {"Ruins_", 4}};
  for (const auto& c : cases) {
    progress.areaVisited.fill(0);
    EnterArea(c.prefix);
    for (int i = 0; i < kAreaFlagCount; ++i)
      EXPECT_EQ(progress.areaVisited[i], i == c.flag ? 1 : 0) << c.prefix << " " << i;
  }
  progress.areaVisited.fill(0);
  progress.bossDefeated.fill(1);
  // Home_ is left out of this list because entering it clears the later bosses.
  for (const char* prefix : {"Practice_", "Slime_", "Main_", "Seal_", "Stone_", "Fantasy_",
                             "Temple_", "Earth_", "Demo_"}) {
    EnterArea(prefix);
  }
  EXPECT_EQ(progress.areaVisited, decltype(progress.areaVisited){});
  for (int k = 0; k < kBossCount; ++k) EXPECT_EQ(progress.bossDefeated[k], 1) << k;
}

// The alternative mode lowers the spawn interval by 10 and raises the spawn cap by 1, so Home's
// 999 and 0 become 989 and 1.
TEST_F(AreaTest, AlternativeModeSpawnsFasterAndMore) {
  title.altMode = 1;
  EnterArea("Home_");
  EXPECT_EQ(areaState.spawnInterval, 989);
  EXPECT_EQ(areaState.maxRandomSpawns, 1);
  EnterArea("Demo_");
  EXPECT_EQ(areaState.spawnInterval, 30);
  EXPECT_EQ(areaState.maxRandomSpawns, 9);
}

// An unknown prefix keeps the numbering and spawn values of the area before it. Ruins starts at
// stage 104 with 5 maps a row (Ruins_5-5 is 104 + 4 + 20 = 128).
TEST_F(AreaTest, UnknownPrefixKeepsTheNumberingAndEmptiesTheName) {
  EnterArea("Ruins_");
  EnterArea("Nowhere_");
  EXPECT_EQ(areaState.displayName, "");
  EXPECT_EQ(areaState.areaPrefix, "Nowhere_");
  EXPECT_EQ(areaState.firstStage, 104);
  EXPECT_EQ(areaState.mapsPerRow, 5);
  EXPECT_EQ(areaState.spawnInterval, 100);
  EXPECT_EQ(areaState.maxRandomSpawns, 4);
  // In alternative mode the inherited 100 and 4 are adjusted again, to 90 and 5.
  title.altMode = 1;
  EnterArea("Nowhere2_");
  EXPECT_EQ(areaState.spawnInterval, 90) << "lowered once more";
  EXPECT_EQ(areaState.maxRandomSpawns, 5);
}

TEST_F(AreaTest, LoadsEnterAnAreaOnlyWhenThePrefixChanges) {
  // Banner pictures exist only for Practice and Main, so loading Home leaves the banner clock at
  // -1.
  WriteSolidPng("data/MapName_Practice.png", 200, 30, 0xFFFFFF);
  WriteSolidPng("data/MapName_Main.png", 120, 30, 0xFFFFFF);
  for (const char* name : {"Home_1-1", "Practice_1-1", "Practice_2-1", "Main_1-1", "Main_2-1"}) {
    SaveMap(name, MapBuilder());
  }
  ASSERT_EQ(Load("Home_1-1"), 1);
  EXPECT_EQ(areaBanner.clock, -1) << "no banner picture for the surface";
  ASSERT_EQ(Load("Practice_1-1"), 1);
  EXPECT_EQ(areaState.displayName, "チュートリアルダンジョン");
  EXPECT_EQ(areaBanner.width, 200);
  EXPECT_EQ(areaBanner.clock, 0);
  // A clock that is not 0 shows whether the next load restarts the banner.
  areaBanner.clock = 50;
  ASSERT_EQ(Load("Practice_2-1"), 1);
  EXPECT_EQ(areaBanner.clock, 50) << "same area: no new banner";
  EXPECT_EQ(areaState.stageIndex, 3);
  ASSERT_EQ(Load("Main_1-1"), 1);
  EXPECT_EQ(areaState.stageIndex, 12);
  EXPECT_EQ(areaBanner.width, 120);
  progress.areaVisited.fill(0);
  ASSERT_EQ(Load("Main_2-1"), 1);
  EXPECT_EQ(areaState.stageIndex, 13);
  // The map's x and y come from the 2 and the 1 of Main_2-1.
  EXPECT_EQ(areaState.mapX, 2);
  EXPECT_EQ(areaState.mapY, 1);
  // A reset area prefix (new game, opening) makes the next load enter again.
  areaState.areaPrefix.clear();
  // Setting the clock to -1 makes the 0 that follows prove that the area was entered again.
  areaBanner.clock = -1;
  ASSERT_EQ(Load("Main_2-1"), 1);
  EXPECT_EQ(areaBanner.clock, 0);
}

// With no banner picture for Home, entering it sets no handle and leaves a running clock as it
// was.
TEST_F(AreaTest, AMissingBannerLeavesTheClockAlone) {
  areaBanner.clock = 77;
  EnterArea("Home_");
  EXPECT_EQ(areaBanner.clock, 77);
  EXPECT_EQ(areaBanner.handle, -1);
}

}  // namespace
