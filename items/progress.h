// Everything the player has earned: life and magic, levels, coins and keys, the eighteen item
// slots and the persistent flag tables of the world. The default values are a new game's.
#pragma once

#include <array>

constexpr int kShotKindCount = 5;
constexpr int kItemSlotCount = 18;
constexpr int kStageCount = 200;
constexpr int kBoxesPerStage = 16;
constexpr int kGatesPerStage = 4;
constexpr int kShopArticleCount = 32;
constexpr int kBossCount = 16;
constexpr int kAreaFlagCount = 32;
constexpr int kCoinCeiling = 9999;
constexpr int kKeyCeiling = 99;

// Indexes of Progress::items.
enum ItemSlot : int {
  LifePotion = 0,
  MagicPotion = 1,
  ReturnCrystal = 2,
  SaveCrystal = 3,
  HoverDash = 4,
  SpeedUp = 5,
  JumpUp = 6,
  ReflectSword = 7,
  BreakPower = 8,
  EternalCandle = 9,
  HolyCross = 10,
  DrainRing = 11,
  LuckyStar = 12,
  GoldCard = 13,
  FireRuby = 14,
  AquaSapphire = 15,
  WindEmerald = 16,
  EarthDiamond = 17,
};

struct ItemInfo {
  const char* name;      // as the game shows it
  const char* category;  // the game menu's tag
};
extern const ItemInfo kItemCatalogue[kItemSlotCount];

struct Progress {
  int life = 128;               // points; the player dies at 0
  int lifeMax = 128;
  double magic = 128.0;         // points; paid by shots, the sword and the dash
  int magicMax = 128;
  int magicRecoveryLevel = 1;
  int defenseLevel = 1;
  // Gatling, storm, wave, blast, create; 0 = not learned.
  std::array<int, kShotKindCount> shotLevel = {1, 0, 0, 0, 0};
  int magicSwordLevel = 0;      // 0 = not learned
  int coins = 0;                // 0 ... 9999
  int pendingCoins = 0;         // won but not yet counted in (one per play frame); not saved
  int keys = 5;                 // 0 ... 99
  std::array<int, kItemSlotCount> items{};  // indexed by ItemSlot, 0/1
  // Persistent world flags (0/1), indexed by the map's stage number.
  std::array<std::array<int, kBoxesPerStage>, kStageCount> boxOpened{};
  std::array<std::array<int, kGatesPerStage>, kStageCount> gateOpened{};
  std::array<int, kShopArticleCount> shopSoldOut{};
  std::array<int, kBossCount> bossDefeated{};
  std::array<int, kAreaFlagCount> areaVisited{};  // only entries 0-4 are ever set
};

extern Progress progress;

// The new-game values of every field, flag tables included.
void ResetProgress();

// Every writer keeps the ranges: life 0 ... lifeMax, magic 0 ... magicMax, coins 0 ... 9999,
// keys 0 ... 99. The gains add (a negative amount takes away) and clamp; the sums are done
// wide enough that no amount can overflow.
void GainLife(int amount);
void GainMagic(double amount);
void GainCoins(int amount);
void GainKeys(int amount);
// Brings all four values back into their ranges after a direct write.
void ClampProgress();
