// The pools of short-lived play objects, the free-slot search, the map-change clearing and the
// countdown of temporary blocks.
#include "player/pools.h"

#include <numbers>

#include "enemies/enemy.h"
#include "platform/kit.h"
#include "world/tile_map.h"

// Holds the single global Pools and the operations spawners and the map loader call on it.
// FindFreeSlot returns the lowest inactive index without reserving it, so the caller activates the
// record itself, as ActivateEffect does while raising liveEffects. Enemies instead count as free
// when their life is 0 or less. The clear functions set active to 0 across a pool and zero its
// counters, and UpdateTempBlocks counts blocks down and frees the expired ones.
Pools pools;

namespace {

template <typename Pool>
int FirstInactive(const Pool& pool) {
  for (int i = 0; i < static_cast<int>(pool.size()); ++i) {
    if (pool[i].active == 0) return i;
  }
  return -1;
}

int FirstFreeEnemy() {
  for (int i = 0; i < kEnemyPoolSize; ++i) {
    if (enemies[i].life <= 0) return i;
  }
  return -1;
}

template <typename Pool>
void Deactivate(Pool& pool) {
  for (auto& record : pool) record.active = 0;
}

}  // namespace

int FindFreeSlot(int kind) {
  switch (kind) {
    case kPoolShots: return FirstInactive(pools.shots);
    case kPoolBullets: return FirstInactive(pools.bullets);
    case kPoolEffects: return FirstInactive(pools.effects);
    case kPoolEnemies: return FirstFreeEnemy();
    case kPoolItems: return FirstInactive(pools.items);
    case kPoolBlocks: return FirstInactive(pools.blocks);
    default: return -1;
  }
}

int ActivateEffect(int slot, const EffectSpec& spec) {
  // A -1 from a full pool is rejected here with no record touched, so SpawnEffect can pass
  // FindFreeSlot's result straight in.
  if (slot < 0 || slot >= kEffectPoolSize) return -1;
  Effect& e = pools.effects[slot];
  e.active = 1;
  e.kind = spec.kind;
  e.frame = 0;
  e.frameCount = spec.frameCount;
  e.dir = spec.dir;
  e.angle = spec.angle;
  e.scale = spec.scale;
  e.x = spec.x;
  e.y = spec.y;
  pools.liveEffects += 1;
  return slot;
}

int SpawnEffect(const EffectSpec& spec) {
  return ActivateEffect(FindFreeSlot(kPoolEffects), spec);
}

double RandomAngle() { return RandomUpTo(360) * std::numbers::pi / 180.0; }

void ClearTransientPools() {
  Deactivate(pools.shots);
  Deactivate(pools.bullets);
  Deactivate(pools.effects);
  pools.liveShots = 0;
  pools.liveBullets = 0;
  pools.liveEffects = 0;
}

void ClearDroppedItems() {
  Deactivate(pools.items);
  pools.liveItems = 0;
}

void ClearTempBlocks() {
  Deactivate(pools.blocks);
  pools.liveBlocks = 0;
  pools.createdBlocks = 0;
}

void UpdateTempBlocks() {
  // While no block is live, this skips walking all 32 records.
  if (pools.liveBlocks <= 0) return;
  for (TempBlock& block : pools.blocks) {
    if (block.active == 0) continue;
    block.timer -= 1;
    if (block.timer > 0) continue;
    block.active = 0;
    SetTileId(block.column, block.row, 0);
    pools.liveBlocks -= 1;
    // Crumbled blocks leave createdBlocks alone, since only create-shot blocks are counted there.
    if (block.kind == kBlockCreated) pools.createdBlocks -= 1;
  }
}

void ResetPools() { pools = Pools{}; }
