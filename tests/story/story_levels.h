// What a player carries at the points of the story where the story runs start: the levels, the
// items and the story's flags, each set worked out from the boxes and shops on the way there.
#pragma once

#include <array>
#include <initializer_list>

#include "items/progress.h"
#include "tests/story/story_fixture.h"

namespace story_test {

constexpr std::array<int, 18> Items(std::initializer_list<int> slots) {
  std::array<int, 18> items{};
  for (const int slot : slots) items[slot] = 1;
  return items;
}

constexpr std::array<int, 16> Beaten(std::initializer_list<int> bosses) {
  std::array<int, 16> beaten{};
  for (const int boss : bosses) beaten[boss] = 1;
  return beaten;
}

// At the slime boss: every box of the tutorial and of the slime dungeon before the boss opened.
// Life-ups (Practice_1-1, Slime_1-1) 144; magic-up (Slime_3-1) 136; magic recovery
// (Practice_1-2, Slime_3-1) 3; defence-up (Slime_3-2) 2; gatling twice (Practice_2-1) 3, wave
// (Slime_2-1) 1; no storm shot and no sword yet (the sword's box stands behind the boss). Items:
// the two potions, the hover dash. The surface shop's life-up is left out: a player need not
// afford it.
constexpr Levels kAtTheSlimeBoss{144, 136, 3, 2, {3, 0, 1, 0, 0}, 0,
                                 Items({LifePotion, MagicPotion, HoverDash}),
                                 3, 40, Beaten({}), {1, 0, 0, 0, 0}};

// The end of the game for a thorough player: every maximum the world lets a player reach (life
// and magic 432, recovery and defence 5, every shot and the sword 10, the ten upgrade items),
// the four treasures held and the story bosses beaten. The red slime of はじまりの迷宮 is
// optional and has 9999 life: it is the fight for the end of the game.
constexpr Levels kEndGame{432, 432, 5, 5, {10, 10, 10, 10, 10}, 10,
                          Items({LifePotion, MagicPotion, ReturnCrystal, SaveCrystal, HoverDash,
                                 SpeedUp, JumpUp, ReflectSword, BreakPower, EternalCandle,
                                 HolyCross, DrainRing, LuckyStar, GoldCard, FireRuby,
                                 AquaSapphire, WindEmerald, EarthDiamond}),
                          20, 2000, Beaten({0, 1, 2, 3, 4}), {1, 1, 1, 1, 1}};

// A set with more boxes opened (or goods bought) on the way: life-ups, magic-ups, recovery and
// defence levels, the five shots' levels and the sword's.
constexpr Levels WithBoxes(Levels levels, int lifeUps, int magicUps, int recovery, int defence,
                           std::array<int, 5> shots, int sword) {
  levels.lifeMax += 8 * lifeUps;
  levels.magicMax += 8 * magicUps;
  levels.magicRecoveryLevel += recovery;
  levels.defenseLevel += defence;
  for (int k = 0; k < 5; ++k) levels.shotLevel[k] += shots[k];
  levels.magicSwordLevel += sword;
  return levels;
}

// The upgrade boxes of the optional areas' generated maps, which all lie before their bosses:
// 石の回廊R life-ups 3, magic-ups 3, every shot and the sword; 幻想空間R life-ups 2, magic-ups 2,
// blast, create, the sword; 地中神殿R life-ups 3, magic-ups 3, recovery, defence, every shot and
// the sword; 深淵の大地R a magic-up, every shot and the sword.
constexpr Levels StoneBoxes(Levels levels) { return WithBoxes(levels, 3, 3, 0, 0, {1, 1, 1, 1, 1}, 1); }
constexpr Levels FantasyBoxes(Levels levels) { return WithBoxes(levels, 2, 2, 0, 0, {0, 0, 0, 1, 1}, 1); }
constexpr Levels TempleBoxes(Levels levels) { return WithBoxes(levels, 3, 3, 1, 1, {1, 1, 1, 1, 1}, 1); }
constexpr Levels EarthBoxes(Levels levels) { return WithBoxes(levels, 0, 1, 0, 0, {1, 1, 1, 1, 1}, 1); }

// The rooms behind the wisp, the mushroom witch and the cat-bat: a life-up and a magic-up each,
// the drain ring, the lucky star, the gold card.
constexpr Levels WithTreasureRooms(Levels levels) {
  levels = WithBoxes(levels, 3, 3, 0, 0, {0, 0, 0, 0, 0}, 0);
  levels.items[DrainRing] = 1;
  levels.items[LuckyStar] = 1;
  levels.items[GoldCard] = 1;
  return levels;
}

// After the four labyrinths: a thorough player, every box of them opened, with the four
// treasures and bosses 0-4 beaten. From the levels at the hall of four doors (life and magic
// 184, recovery and defence 3, gatling 3, storm 2, wave 1, the sword 1):
//   the labyrinths' generated maps: 蒼岩の迷宮 life-ups 4, magic-ups 4, gatling, wave, blast;
//     漆黒の迷窟 a magic-up, gatling, storm, blast, create twice, the sword, the eternal candle;
//     幻視の塔 a magic-up, gatling, storm, wave twice, blast, create, the sword, the jump-up, the
//     reflect sword; 忘却の遺跡 a magic-up, storm, blast twice, create twice, the sword, gatling,
//     break power, the holy cross;
//   their hand-made maps (the boss rooms, the treasure rooms, the ways to them): life-ups 7
//     (Blue_1-3, Blue_2-9, Dark_1-2, Dark_1-5, Tower_3-1, Ruins_1-4, Ruins_5-1), magic-ups 5
//     (Blue_1-4, Dark_1-1, Tower_3-1, Ruins_1-4, Ruins_5-1), the sword twice (Blue_1-5,
//     Ruins_1-5), storm (Blue_2-1), wave twice (Dark_1-2, Ruins_1-4), create (Ruins_5-5).
// Boxes give life 184 + 8 x 11 = 272, magic 184 + 8 x 12 = 280, gatling 7, storm 6, wave 6,
// blast 5, create 6, the sword 6, and about 12000 coins more than the keys cost: the player
// buys every good sold once on the way (5210 coins), the surface's life-up, magic-up and storm
// shot, the defence and recovery of 漆黒の迷窟, the life-up and wave shot of 幻視の塔,
// the magic-up and blast shot of 忘却の遺跡. Life 288, magic 296, recovery and defence 4, storm
// 7, wave 7, blast 6. (Counted before the fair fights moved a few upgrades between hand-made
// maps and boxes of the plans: the lists above name some boxes that now hold other things; the
// levels are the ones these rows were tuned with, and a thorough player still reaches them.)
constexpr Levels kAfterTheLabyrinths{288, 296, 4, 4, {7, 7, 7, 6, 6}, 6,
                                     Items({LifePotion, MagicPotion, ReturnCrystal, SaveCrystal,
                                            HoverDash, SpeedUp, JumpUp, ReflectSword, BreakPower,
                                            EternalCandle, HolyCross, FireRuby, AquaSapphire,
                                            WindEmerald, EarthDiamond}),
                                     10, 500, Beaten({0, 1, 2, 3, 4}), {1, 1, 1, 1, 1}};

// Before the seal's rooms, the last part of the story: the thorough player has been through
// the optional areas too (their generated maps in the order they are entered, the rooms behind
// their bosses, and 深淵の大地R's rooms behind the dragon: Earth_1-4 and the vault Earth_1-6, a
// life-up and a magic-up each), bosses 5-8 beaten. On the labyrinths' levels alone, even with
// every good a shop sells once, the bot falls to the turtle's second form: recovery and defence
// stop at 5, and the boxes that are left lie in the optional areas. Life 392, magic 408 (the world's maxima less
// the seal's own boxes and はじまりの迷宮's two rooms left out at the hall), recovery and
// defence 5, every shot and the sword 10, the ten upgrade items.
constexpr Levels BeforeTheSeal() {
  Levels levels =
      WithBoxes(WithTreasureRooms(EarthBoxes(TempleBoxes(FantasyBoxes(StoneBoxes(kAfterTheLabyrinths))))), 2, 2,
                0, 0, {0, 0, 0, 0, 0}, 0);
  for (const int boss : {5, 6, 7, 8}) levels.bossDefeated[boss] = 1;
  return levels;
}
constexpr Levels kAtTheSeal = BeforeTheSeal();

}  // namespace story_test
