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
  const char* name;
  int bossIndex;
  SavePlace save;              // the save lectern (or door) before the room
  std::vector<WayPoint> way;   // from there into the room
  const Levels* levels;
  int wallColumn0, wallRow0, wallColumn1, wallRow1;  // the cells the win clears
  uint32_t seed;
  long readLimit;              // the whole run, title and message included
  bool climbs = false;         // the bot climbs the room to the boss's height
};

void PrintTo(const BossRow& row, std::ostream* out) { *out << row.name; }

const BossRow kBosses[] = {
    {"SlimeBoss", 0, {"Slime_1-2", 66, 13}, {{41, 39}}, &kAtTheSlimeBoss, 21, 36, 21, 40, 1, 9000},
    // Down through the trapdoor into the turtle's room.
    {"Turtle", 1, {"Blue_1-4", 61, 0}, {{61, 32}}, &kAtTheTurtle, 68, 34, 71, 34, 1, 16000},
    // On the lid ledge by the door: the butterfly comes to the player.
    {"Butterfly", 2, {"Dark_1-1", 9, 43}, {}, &kAtTheButterfly, 64, 29, 64, 32, 2, 16000},
    // In by the corridor from the lectern's room, down into the hall.
    {"Witch", 3, {"Tower_3-1", 2, 13}, {{14, 44}}, &kAtTheWitch, 56, 38, 56, 42, 13, 16000},
    // Up the dais and the walkways of the hall to wherever the shadow rests.
    {"Shadow", 4, {"Ruins_5-1", 2, 13}, {{14, 43}}, &kAtTheShadow, 57, 41, 57, 44, 4, 20000, true},
    {"Wisp", 5, {"Stone_4-4", 9, 28}, {{24, 27}}, &kAtTheWisp, 59, 24, 59, 28, 5, 16000},
    {"MushroomWitch", 6, {"Fantasy_3-3", 20, 30}, {{14, 30}}, &kAtTheMushroomWitch, 34, 21, 34, 25, 6,
     16000},
    {"CatBat", 7, {"Temple_4-4", 9, 42}, {{21, 30}}, &kAtTheCatBat, 49, 20, 49, 23, 7, 16000},
    // The last and hardest optional area, with 9999 life to take by gatling and sword alone.
    {"DragonHead", 8, {"Earth_1-4", 50, 41}, {{53, 41}}, &kAtTheDragonHead, 68, 40, 68, 45, 8,
     16000},
    {"RedSlime", 9, {"Main_4-1", 66, 13}, {{41, 39}}, &kEndGame, 21, 36, 21, 40, 9, 9000},
    {"TurtleSecondForm", 10, {"Seal_2-1", 9, 32}, {{17, 32}}, &kAtTheSeal, 68, 34, 71, 34, 10, 16000},
    {"ButterflySecondForm", 11, {"Seal_3-1", 7, 43}, {{14, 43}}, &kAtTheSeal, 64, 29, 64, 32, 11, 16000},
    {"WitchSecondForm", 12, {"Seal_4-1", 6, 43}, {{13, 44}}, &kAtTheSeal, 56, 38, 56, 42, 12, 16000},
    {"ShadowSecondForm", 13, {"Seal_5-1", 6, 43}, {{13, 43}}, &kAtTheSeal, 57, 41, 57, 44, 13, 16000},
};

class BossFight : public StoryRun, public ::testing::WithParamInterface<BossRow> {};

const Enemy* LiveBoss(int bossIndex) {
  for (const Enemy& e : enemies) {
    if (e.life > 0 && e.bossIndex == bossIndex) return &e;
  }
  return nullptr;
}

TEST_P(BossFight, FromASaveAtItsDoorTheBotBeatsItAndTheRoomOpens) {
  const BossRow& row = GetParam();
  WriteSave(row.save, *row.levels);
  BossBot bot(row.bossIndex, row.way, row.climbs);
  Play(row.seed, row.readLimit, [&](long) { return bot.Next(); });
  const FightResult& result = bot.result();
  const Enemy* boss = LiveBoss(row.bossIndex);
  ASSERT_FALSE(result.gameOver) << "the player fell; the boss had "
                                << (boss ? boss->life : 0) << " life left";
  ASSERT_TRUE(result.bossBeaten) << "not beaten in " << row.readLimit << " frames; "
                                 << (boss ? boss->life : 0) << " life left, the player "
                                 << progress.life;
  EXPECT_EQ(progress.bossDefeated[row.bossIndex], 1);
  EXPECT_EQ(bossDefeat.bossDefeatTimer, 0);
  EXPECT_EQ(platform::SjisToUtf8(mapNames.currentMapName), row.save.map);
  for (int c = row.wallColumn0; c <= row.wallColumn1; ++c) {
    for (int r = row.wallRow0; r <= row.wallRow1; ++r) {
      EXPECT_EQ(TileIdAt(c, r), 0) << "the wall still stands at (" << c << ", " << r << ")";
    }
  }
  const std::string message =
      std::string("\\text\\[BOSS] ") + (row.bossIndex < 10 ? "0" : "") +
      std::to_string(row.bossIndex) + ".txt";
  EXPECT_EQ(platform::SjisToUtf8(scriptView.file), message);
  std::cout << "[ fight    ] " << row.name << ": " << result.fightReads << " frames, life "
            << result.lifeLeft << "/" << row.levels->lifeMax << ", " << result.jumps
            << " jumps, " << result.swordSwings << " swings\n";
}

INSTANTIATE_TEST_SUITE_P(Bosses, BossFight, ::testing::ValuesIn(kBosses),
                         [](const ::testing::TestParamInfo<BossRow>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace story_test
