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
// Life-up (Practice_1-1) 136; magic-up (Slime_3-1) 136; magic recovery (Practice_1-2) 2;
// defence-up (Slime_3-2) 2; gatling (Practice_2-1) 2, storm (Practice_2-1) 1, wave (Slime_2-1)
// 1; no sword yet (its box stands behind the boss). Items: the two potions, the return and save
// crystals, the hover dash. The surface shop's life-up is left out: a player need not afford it.
constexpr Levels kAtTheSlimeBoss{136, 136, 2, 2, {2, 1, 1, 0, 0}, 0,
                                 Items({LifePotion, MagicPotion, ReturnCrystal, SaveCrystal,
                                        HoverDash}),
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

// Before the seal's rooms: a thorough player after the four labyrinths, every box of them
// opened, with the four treasures and bosses 0-4 beaten. From the levels at the hall of four
// doors (life and magic 184, recovery and defence 3, gatling 3, storm 2, wave 1, the sword 1):
//   the labyrinths' generated maps: 蒼岩の迷宮 life-ups 4, magic-ups 4, gatling, wave, blast,
//     defence, recovery; 漆黒の迷窟 life-ups 5, magic-ups 5, gatling, storm, create, defence,
//     recovery, the eternal candle; 幻視の塔 life-ups 5, magic-ups 5, recovery, defence, gatling,
//     wave twice, the sword, the jump-up, the reflect sword; 忘却の遺跡 life-ups 5, magic-ups 5,
//     recovery, defence, storm, blast twice, create, the sword, gatling, break power, the holy
//     cross;
//   their hand-made maps (the boss rooms, the treasure rooms, the ways to them): life-ups 7
//     (Blue_1-3, Blue_2-9, Dark_1-2, Dark_1-5, Tower_3-1, Ruins_1-4, Ruins_5-1), magic-ups 5
//     (Blue_1-4, Dark_1-1, Tower_3-1, Ruins_1-4, Ruins_5-1), the sword (Blue_1-5), storm
//     (Blue_2-1), wave twice (Dark_1-2, Ruins_1-4), defence twice (Tower_1-1, Ruins_1-5),
//     recovery (Ruins_5-5).
// Life 184 + 8 x 26 = 392, magic 184 + 8 x 24 = 376, recovery 3 + 5 = 8 and defence 3 + 6 = 9
// (past the 5 the score screen counts as the top: levels have no cap), gatling 7, storm 5, wave
// 6, blast 3, create 2, the sword 4. No shop goods: the labyrinths' coins (about 7300) are left
// in the purse.
constexpr Levels kAtTheSeal{392, 376, 8, 9, {7, 5, 6, 3, 2}, 4,
                            Items({LifePotion, MagicPotion, ReturnCrystal, SaveCrystal,
                                   HoverDash, SpeedUp, JumpUp, ReflectSword, BreakPower,
                                   EternalCandle, HolyCross, FireRuby, AquaSapphire,
                                   WindEmerald, EarthDiamond}),
                            10, 500, Beaten({0, 1, 2, 3, 4}), {1, 1, 1, 1, 1}};

}  // namespace story_test
