// Items that defeated enemies drop: the roll with its four tables, and the pass that draws,
// ages and collects them. The DroppedItem records and their pool live with the other pools.
#pragma once

struct Enemy;

constexpr int kDropLifetime = 1200;    // frames on the ground (20 s)
constexpr int kDropRollMax = 100;      // RandomUpTo bound of the drop roll
constexpr int kLuckyDropRollMax = 108; // with LuckyStar: rolls above 100 never drop
constexpr int kDropFrames = 6;         // animation frames per kind (one sheet row each)
constexpr int kDropFrameTicks = 5;     // a frame lasts while its tick is not above this

enum DropKind : int {
  kDropCoin = 0,
  kDropFiveCoins = 1,
  kDropTwentyCoins = 2,
  kDropSmallLife = 3,
  kDropLargeLife = 4,
  kDropMagic = 5,
  kDropKey = 6,
  kDropKindCount = 7,
};

// The kind of drop table `table` (0-3) for the roll c (0-100). A table outside 0-3 (only a
// hand-made enemy could name one) drops a coin.
int DropKindFor(int table, int c);
// For every defeated enemy: the chance roll and, when it drops, the kind roll. The two draws are
// made whenever the chance roll succeeds, even when the pool has no free slot.
void RollDrop(const Enemy& enemy);
// Once per play frame before the shot pass: collect, draw, animate and age every item.
void UpdateDroppedItems();
