// The blast explosion: every enemy near the point, and breakable walls with BreakPower.
#include "enemies/enemy.h"
#include "enemies/enemy_attack.h"
#include "items/progress.h"
#include "platform/kit.h"
#include "player/pools.h"
#include "player/shots.h"
#include "player/weapon_hits.h"
#include "shell/assets.h"
#include "world/tile_map.h"

namespace {

// Level 8 and up is the master blast; SpawnBlastCloud tests level > 7, the same bound for whole
// levels, so the bigger cloud and the longer reach start together.
constexpr int kMasterLevel = 8;
constexpr int kReach = 70;         // half the side of the square the blast covers
constexpr int kMasterReach = 95;
constexpr double kScale = 2.0;
constexpr double kMasterScale = 2.5;
constexpr int kBlastFrames = 16;
constexpr int kBreakFrames = 16;
constexpr int kBlastStun = 6;

void SpawnBlastCloud(int a, int b, int level) {
  const int slot = FindFreeSlot(kPoolEffects);
  if (slot < 0) return;
  EffectSpec spec{kEffectBlast, kBlastFrames, 1, 0.0, 0.0, double(a), double(b)};
  spec.angle = RandomAngle();
  spec.scale = level > 7 ? kMasterScale : kScale;
  ActivateEffect(slot, spec);
}

// Step 2; reports what happened for the sounds of step 3.
void BlastEnemies(const HitBox& square, int level, bool* damaged, bool* immune) {
  // The count of living enemies is read once, before any kill in this loop, and the scan stops
  // once that many have been seen rather than walking the whole pool.
  const int live = enemyCount;
  int visited = 0;
  for (int i = 0; i < kEnemyPoolSize && visited < live; ++i) {
    if (enemies[i].life <= 0) continue;
    ++visited;
    if (!BoxesOverlap(EnemyUnmirroredBox(enemies[i]), square)) continue;
    // Damage grows with the shot level: level 4 deals 3 * 4 + 18 = 30.
    const EnemyHitResult outcome = DamageEnemy(i, kWeaponBlast, 3 * level + 18, kBlastStun);
    // Immune and damaged are reported apart, so one blast can play both sounds.
    if (outcome == EnemyHitResult::kBlocked) *immune = true;
    if (outcome != EnemyHitResult::kDamaged) continue;
    *damaged = true;
    const Enemy& e = enemies[i];
    // The spark draws before the kill's explosion and drop roll.
    SpawnHitSpark(e.posX + e.width / 2, e.posY + e.height / 2);
    // Only an enemy this blast actually damaged is killed here, and only once its life has reached
    // zero.
    if (e.life <= 0) KillEnemy(i);
  }
}

// Step 4: the square is tested on a 32-pixel lattice from its top-left corner.
void BreakWalls(int a, int b, int reach) {
  bool broke = false;
  // With reach 70 the offsets tested are -70, -38, -6, 26 and 58 on each axis, so five by five
  // points.
  for (int y = b - reach; y < b + reach; y += kTilePixels) {
    for (int x = a - reach; x < a + reach; x += kTilePixels) {
      if (TileAttrAt(x, y) != kBreakableAttr) continue;
      const int column = x / kTilePixels;
      const int row = y / kTilePixels;
      // The tile is cleared even when no effect slot is free below.
      SetTileId(column, row, 0);
      broke = true;
      const int slot = FindFreeSlot(kPoolEffects);
      // A full effect pool only loses the debris picture; the wall still breaks and still counts
      // for the sound.
      if (slot < 0) continue;
      EffectSpec spec{kEffectBlockBreak, kBreakFrames, 1, 0.0, 1.0, 0.0, 0.0};
      spec.angle = RandomAngle();
      spec.x = column * kTilePixels + kTilePixels / 2;
      spec.y = row * kTilePixels + kTilePixels / 2;
      ActivateEffect(slot, spec);
    }
  }
  // One break sound per blast, however many tiles fell.
  if (broke) PlaySoundEffect(se_blockbreak);
}

}  // namespace

void BlastExplosion(int a, int b) {
  const int level = ShotLevelOf(kShotBlast);
  const int reach = level >= kMasterLevel ? kMasterReach : kReach;
  SpawnBlastCloud(a, b, level);
  bool damaged = false;
  bool immune = false;
  // The square is 2 * reach wide, centred on the blast: 140 pixels, or 190 at master level.
  BlastEnemies({a - reach, a + reach, b - reach, b + reach}, level, &damaged, &immune);
  if (damaged) PlaySoundEffect(se_hit02);
  if (immune) PlaySoundEffect(se_nodamage);
  // Walls break only when the BreakPower item count is exactly 1.
  if (progress.items[BreakPower] == 1) BreakWalls(a, b, reach);
  PlaySoundEffect(se_blast);
}
