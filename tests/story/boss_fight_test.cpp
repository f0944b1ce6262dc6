// Every boss can be beaten: from a save at its door, with what a player carries at that point of
// the story, the real game (start-up, the title's continue, play) is played by the boss bot until
// the boss's flag is set, the defeat sequence and its message are over and the room is open.
// One row per boss; an area that brings a boss room adds its row.
#include <gtest/gtest.h>

#include <array>
#include <iostream>
#include <string>
#include <vector>

#include "enemies/boss.h"
#include "enemies/enemy.h"
#include "items/progress.h"
#include "platform/runner.h"
#include "scenes/scripts.h"
#include "tests/story/boss_bot.h"
#include "tests/story/fight_rows.h"
#include "tests/story/story_fixture.h"
#include "tests/story/story_levels.h"
#include "world/tile_map.h"
#include "world/world_state.h"

namespace story_test {
namespace {

// Into any of the four labyrinths behind the hall of four doors, which a player may take in any
// order: the slime boss's levels, the magic sword behind it (Slime_1-2) and whatever はじまりの迷宮
// gives on the way to the hall (its generated maps; the gallery box of the hall and the red slime's
// room are left out). Life-ups 6 and magic-ups 6 (+48 each); magic recovery, defence, gatling and
// storm one level each; the speed-up. Nothing from the labyrinth itself and no shop goods: a
// player has at least this, so a win with it is a win for every player who gets there.
constexpr Levels AtTheHall(int labyrinth) {
  Levels levels{184, 184, 3, 3, {3, 2, 1, 0, 0}, 1,
                Items({LifePotion, MagicPotion, ReturnCrystal, SaveCrystal, HoverDash, SpeedUp}),
                3, 40, Beaten({0}), {1, 0, 0, 0, 0}};
  levels.areaVisited[labyrinth] = 1;
  return levels;
}
constexpr Levels kAtTheWitch = AtTheHall(3);

// 蒼岩の迷宮's generated maps, which all lie before its boss room: life-ups 4, magic-ups 4,
// gatling, wave, blast. The recovery and defence are 漆黒の迷窟's shop goods (880 coins each),
// paid for by the coins of はじまりの迷宮 and 蒼岩の迷宮 (about 2600 after the keys).
constexpr Levels kAtTheTurtle = WithBoxes(AtTheHall(1), 4, 4, 1, 1, {1, 0, 1, 1, 0}, 0);
// Nothing from 漆黒の迷窟 itself: the butterfly falls to the levels of the hall alone.
constexpr Levels kAtTheButterfly = AtTheHall(2);
// The optional areas follow one another from the hall: 石の回廊R, 幻想空間R, 地中神殿R,
// 深淵の大地R. Each adds the upgrade boxes of its generated maps to the one before; the treasure
// rooms behind the bosses are left out.
constexpr Levels kAtTheWisp = StoneBoxes(AtTheHall(0));
constexpr Levels kAtTheMushroomWitch = FantasyBoxes(kAtTheWisp);
// The cat-bat takes more than the boxes give: the player also steps into 漆黒の迷窟 for its
// shop's defence and recovery (880 coins each), paid for by the coins of はじまりの迷宮 and the
// three optional areas (about 3900 after the keys).
constexpr Levels kAtTheCatBat = WithBoxes(TempleBoxes(kAtTheMushroomWitch), 0, 0, 1, 1, {0, 0, 0, 0, 0}, 0);
// The dragon, the last and hardest of the optional areas, with 9999 life to take by gatling and
// sword alone. The optional areas' boxes on the levels of the hall, even with the rooms behind
// their bosses and the shops of the surface, were not enough for the bot (tried with gatling 6,
// the sword 4, life 272): it takes the player who came back to the optional areas after the four
// labyrinths,
// their generated maps' boxes in the order they are entered, and the rooms behind the wisp, the
// mushroom witch and the cat-bat. Gatling 10, the sword 10, life 376, magic 392.
constexpr Levels kAtTheDragonHead =
    WithTreasureRooms(EarthBoxes(TempleBoxes(FantasyBoxes(StoneBoxes(kAfterTheLabyrinths)))));

// The shadow, for a player who leaves 忘却の遺跡 to the last of the four labyrinths: the levels
// after the labyrinths less what of the ruins a player may not have by the shadow. Out: the
// ruins' hand-made maps' boxes (life-ups and magic-ups of Ruins_1-4 and Ruins_5-1, the wave of
// Ruins_1-4, the sword of Ruins_1-5, the create of Ruins_5-5), the magic-up and blast shot of the
// ruins' shop, the fire ruby behind the fire guardian and the shadow's own flag. Counted: the
// hall's levels, every box and once-only good of the other three labyrinths and the upgrade boxes
// of the ruins' generated maps. Life 272, magic 272, recovery and defence 4, gatling 7, storm 7,
// wave 6, blast 5, create 5, the sword 5.
constexpr Levels AtTheShadow() {
  Levels levels = WithBoxes(kAfterTheLabyrinths, -2, -3, 0, 0, {0, 0, -1, -1, -1}, -1);
  levels.items[FireRuby] = 0;
  levels.bossDefeated[4] = 0;
  return levels;
}
constexpr Levels kAtTheShadow = AtTheShadow();

struct BossRow {
  int bossIndex;
  const Levels* levels;
  uint32_t seed;
  long readLimit;              // the whole run, title and message included
};

void PrintTo(const BossRow& row, std::ostream* out) { *out << BossRooms()[row.bossIndex].name; }

const BossRow kBosses[] = {
    {0, &kAtTheSlimeBoss, 1, 9000},
    {1, &kAtTheTurtle, 1, 16000},
    {2, &kAtTheButterfly, 2, 16000},
    {3, &kAtTheWitch, 13, 16000},
    {4, &kAtTheShadow, 4, 20000},
    {5, &kAtTheWisp, 5, 16000},
    {6, &kAtTheMushroomWitch, 6, 16000},
    {7, &kAtTheCatBat, 7, 16000},
    // The last and hardest optional area, with 9999 life to take by gatling and sword alone.
    {8, &kAtTheDragonHead, 8, 16000},
    {9, &kEndGame, 9, 9000},
    {10, &kAtTheSeal, 10, 16000},
    {11, &kAtTheSeal, 11, 16000},
    {12, &kAtTheSeal, 12, 16000},
    {13, &kAtTheSeal, 13, 16000},
};

class BossFight : public StoryRun, public ::testing::WithParamInterface<BossRow> {};

TEST_P(BossFight, FromASaveAtItsDoorTheBotBeatsItAndTheRoomOpens) {
  const BossRow& row = GetParam();
  const BossRoom& room = BossRooms()[row.bossIndex];
  const FightOutcome outcome =
      PlayFight(room, *row.levels, false, PlayStyle::kBot, row.seed, row.readLimit);
  ASSERT_EQ(outcome.error, "");
  EXPECT_EQ(outcome.exitCode, 0);
  const FightResult& result = outcome.result;
  ASSERT_FALSE(result.gameOver) << "the player fell; the boss had " << outcome.bossLife
                                << " life left";
  ASSERT_TRUE(result.bossBeaten) << "not beaten in " << row.readLimit << " frames; "
                                 << outcome.bossLife << " life left, the player "
                                 << progress.life;
  EXPECT_EQ(progress.bossDefeated[row.bossIndex], 1);
  EXPECT_EQ(bossDefeat.bossDefeatTimer, 0);
  EXPECT_TRUE(outcome.inTheRoomsMap) << platform::SjisToUtf8(mapNames.currentMapName);
  EXPECT_TRUE(outcome.roomOpen) << "the wall still stands";
  const std::string message =
      std::string("\\text\\[BOSS] ") + (row.bossIndex < 10 ? "0" : "") +
      std::to_string(row.bossIndex) + ".txt";
  EXPECT_EQ(platform::SjisToUtf8(scriptView.file), message);
  std::cout << "[ fight    ] " << room.name << ": " << result.fightReads << " frames, life "
            << result.lifeLeft << "/" << row.levels->lifeMax << ", " << result.jumps
            << " jumps, " << result.swordSwings << " swings\n";
}

INSTANTIATE_TEST_SUITE_P(Bosses, BossFight, ::testing::ValuesIn(kBosses),
                         [](const ::testing::TestParamInfo<BossRow>& param) {
                           return std::string(BossRooms()[param.param.bossIndex].name);
                         });

}  // namespace
}  // namespace story_test
