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

// Before the seal's rooms: a thorough player after the four labyrinths, short of the maxima
// (the sword at 7, eight of the ten upgrade items), with the four treasures and bosses 0-4
// beaten. The labyrinths are being built: when their boxes are all in, derive this set from them.
constexpr Levels kAtTheSeal{400, 360, 5, 4, {10, 8, 9, 6, 3}, 7,
                            Items({LifePotion, HoverDash, SpeedUp, JumpUp, ReflectSword,
                                   BreakPower, EternalCandle, HolyCross, DrainRing, FireRuby,
                                   AquaSapphire, WindEmerald, EarthDiamond}),
                            10, 500, Beaten({0, 1, 2, 3, 4}), {1, 1, 1, 1, 1}};

}  // namespace story_test
