// RollDrop and UpdateDroppedItems.
#include "items/drops.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "enemies/enemy.h"
#include "items/progress.h"
#include "platform/kit.h"
#include "player/player_state.h"
#include "player/pools.h"
#include "shell/assets.h"
#include "shell/shell_state.h"
#include "world/world_state.h"

namespace {

constexpr int kItemSize = 32;  // pixels
constexpr int kItemHalf = kItemSize / 2;

// A table is its first kind and the kinds taken once the roll exceeds each threshold.
struct DropStep {
  int threshold;
  int kind;
};
struct DropTable {
  int firstKind;
  int stepCount;
  DropStep steps[6];
};

constexpr DropTable kDropTables[] = {
    {kDropCoin, 6, {{58, kDropSmallLife}, {68, kDropMagic}, {78, kDropFiveCoins},
                    {93, kDropLargeLife}, {98, kDropTwentyCoins}, {99, kDropKey}}},
    {kDropCoin, 6, {{30, kDropFiveCoins}, {70, kDropSmallLife}, {80, kDropMagic},
                    {90, kDropLargeLife}, {95, kDropTwentyCoins}, {98, kDropKey}}},
    {kDropFiveCoins, 5, {{50, kDropSmallLife}, {65, kDropMagic}, {80, kDropLargeLife},
                         {88, kDropTwentyCoins}, {96, kDropKey}}},
    {kDropLargeLife, 0, {}},
};
constexpr int kDropTableCount = static_cast<int>(sizeof kDropTables / sizeof kDropTables[0]);

// The pickup box against the player's 64-pixel cell; a crouching player reaches 16 lower.
constexpr int kReachLeft = 22;
constexpr int kReachRight = 42;
constexpr int kReachTop = 4;
constexpr int kReachBottom = 56;
constexpr int kCrouchReach = 16;

constexpr int kCoinValues[] = {1, 5, 20};  // kinds 0-2
constexpr int kSmallLifeGain = 16;
constexpr int kLargeLifeGain = 48;
constexpr double kMagicGain = 48.0;

bool Touches(const DroppedItem& item) {
  const int top = player.posY + kCrouchReach * player.crouching + kReachTop;
  return item.x < player.posX + kReachRight && player.posX + kReachLeft < item.x + kItemSize &&
         item.y < player.posY + kReachBottom && top < item.y + kItemSize;
}

void AddSaturating(int* value, int amount) {
  const int64_t sum = int64_t{*value} + amount;
  *value = static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

void Collect(const DroppedItem& item) {
  switch (item.kind) {
    case kDropCoin:
    case kDropFiveCoins:
    case kDropTwentyCoins: AddSaturating(&progress.pendingCoins, kCoinValues[item.kind]); break;
    case kDropSmallLife: AddSaturating(&progress.life, kSmallLifeGain); break;
    case kDropLargeLife: AddSaturating(&progress.life, kLargeLifeGain); break;
    case kDropMagic: progress.magic += kMagicGain; break;
    case kDropKey: AddSaturating(&progress.keys, 1); break;
    default: break;
  }
  if (item.kind >= kDropSmallLife && item.kind <= kDropKey) PlaySoundEffect(se_itemget02);
  progress.life = std::min(progress.life, progress.lifeMax);
  progress.magic = std::min(progress.magic, static_cast<double>(progress.magicMax));
  progress.keys = std::min(progress.keys, kKeyCeiling);
}

void DrawItem(DroppedItem& item) {
  const int cell = item.kind * kDropFrames + item.animFrame;
  if (cell >= 0 && cell < static_cast<int>(pictures.patItem.size())) {
    // In 64 bits: a corrupt pool record far outside the field still draws nowhere, not UB.
    const int64_t x = int64_t{item.x} - camera.x;
    const int64_t y = int64_t{item.y} - camera.y;
    constexpr int64_t kFar = 1 << 20;
    DrawImage(static_cast<int>(std::clamp(x, -kFar, kFar)),
              static_cast<int>(std::clamp(y, -kFar, kFar)), pictures.patItem[cell], 1);
  }
  item.animTick += 1;
  if (item.animTick > kDropFrameTicks) {
    item.animTick = 0;
    item.animFrame = item.animFrame >= kDropFrames - 1 ? 0 : item.animFrame + 1;
  }
}

// The item's top-left for an enemy's edge and size, kept where pixel sums cannot overflow.
int CentredOn(int edge, int size) {
  constexpr int64_t kLimit = 1 << 24;
  const int64_t at = int64_t{edge} + size / 2 - kItemHalf;
  return static_cast<int>(std::clamp(at, -kLimit, kLimit));
}

void Free(DroppedItem& item) {
  item.active = 0;
  pools.liveItems -= 1;
}

}  // namespace

int DropKindFor(int table, int c) {
  if (table < 0 || table >= kDropTableCount) return kDropCoin;
  const DropTable& t = kDropTables[table];
  int kind = t.firstKind;
  for (int i = 0; i < t.stepCount; ++i) {
    if (c > t.steps[i].threshold) kind = t.steps[i].kind;
  }
  return kind;
}

void RollDrop(const Enemy& enemy) {
  // 1. Never more than the pool holds.
  if (pools.liveItems > kItemPoolSize) return;
  // 2. The chance roll; the lucky star widens the roll, so rolls above 100 fail.
  const int r = RandomUpTo(progress.items[LuckyStar] == 1 ? kLuckyDropRollMax : kDropRollMax);
  if (r > enemy.dropChance) return;
  // 3. A free record centred on the enemy; the kind roll is drawn even without one.
  const int slot = FindFreeSlot(kPoolItems);
  // 4. The kind roll.
  const int c = RandomUpTo(kDropRollMax);
  if (slot < 0) return;
  DroppedItem& item = pools.items[slot];
  item = DroppedItem{};
  item.x = CentredOn(enemy.posX, enemy.width);
  item.y = CentredOn(enemy.posY, enemy.height);
  item.life = kDropLifetime;
  item.kind = DropKindFor(enemy.dropTable, c);
  item.active = 1;
  pools.liveItems += 1;
}

void UpdateDroppedItems() {
  const int live = pools.liveItems;
  int seen = 0;
  for (DroppedItem& item : pools.items) {
    if (seen >= live) break;
    if (item.active != 1) continue;
    ++seen;
    // 1. Collected, unless a screen fade is about to run.
    if (shell.pendingFade == 0 && Touches(item)) {
      Collect(item);
      Free(item);
      continue;
    }
    // 2. Drawn and animated.
    DrawItem(item);
    // 3. Aged; gone once its time is over.
    item.life -= 1;
    if (item.life < 0) Free(item);
  }
}
