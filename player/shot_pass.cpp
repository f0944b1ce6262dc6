// The shot pass: each live shot is stepped against the view, walls, blocks and enemies, then
// drawn and moved; and the blast explosion of a blast shot that ends.
#include <cmath>

#include "enemies/enemy.h"
#include "enemies/enemy_attack.h"
#include "items/progress.h"
#include "platform/kit.h"
#include "player/player_state.h"
#include "player/pools.h"
#include "player/shots.h"
#include "player/weapon_hits.h"
#include "shell/assets.h"
#include "shell/shell_state.h"
#include "world/tile_map.h"
#include "world/world_state.h"

namespace {

constexpr int kHalfCell = 12;       // the shot's point is the middle of its 24 x 24 cell
constexpr int kViewMargin = 64;     // shots end this far outside the view
constexpr int kWaveTimerReset = 16;
constexpr int kAnimTicks = 4;       // a shot's animation frame lasts this many ticks + 1
constexpr int kAnimFrames = 3;
constexpr int kStopFrames = 8;
constexpr int kHitFrames = 12;
constexpr int kBreakFrames = 16;
constexpr int kBlockCreateFrames = 16;
constexpr double kBlockCreateScale = 2.0;
constexpr int kCreateBase = 90;     // frames a created block stays, plus 3 per level
constexpr double kCreateMinMagic = 16.0;
constexpr int kMasterLevel = 8;
// The created block may not be made this close around the player (exclusive edges).
constexpr int kCreateGuardLeft = -16;
constexpr int kCreateGuardRight = 80;
constexpr int kCreateGuardTop = 12;
constexpr int kCreateGuardBottom = 76;

// What the step found, for the impact effect.
struct ShotImpact {
  bool brokeWall = false;
  bool damagedEnemy = false;
};

bool Owns(ItemSlot slot) { return progress.items[slot] == 1; }

bool IsWave(const PlayerShot& s) { return s.spriteBase == kWaveSpriteBase; }

bool OutsideView(int px, int py) {
  const int sx = px - camera.x;
  const int sy = py - camera.y;
  return sx < -kViewMargin || sx > kScreenW + kViewMargin || sy < -kViewMargin ||
         sy > kScreenH + kViewMargin;
}

// Step 4: gatling and storm shots break attribute-11 walls with BreakPower.
bool BreakWall(const PlayerShot& s, int px, int py) {
  const bool breaker = s.spriteBase == kShotSpriteRow * kShotGatling ||
                       s.spriteBase == kShotSpriteRow * kShotStorm;
  if (TileAttrAt(px, py) != kBreakableAttr || !Owns(BreakPower) || !breaker) return false;
  SetTileId(px / kTilePixels, py / kTilePixels, 0);
  PlaySoundEffect(se_blockbreak);
  return true;
}

bool InsideCreateGuard(int px, int py) {
  return px > player.posX + kCreateGuardLeft && px < player.posX + kCreateGuardRight &&
         py > player.posY + kCreateGuardTop && py < player.posY + kCreateGuardBottom;
}

// Step 5: a create shot hitting a wall leaves a block in the cell it came from.
void CreateBlock(const PlayerShot& s, int px, int py) {
  if (s.spriteBase != kShotSpriteRow * kShotCreate || TileAttrAt(px, py) <= 10) return;
  if (progress.magic <= kCreateMinMagic || InsideCreateGuard(px, py)) return;
  const int slot = FindFreeSlot(kPoolBlocks);
  const int level = ShotLevelOf(kShotCreate);
  const int limit = level >= kMasterLevel ? 2 : 1;
  if (slot < 0 || pools.createdBlocks >= limit) return;
  const int column = TruncPixel(s.x + kHalfCell - s.velX) / kTilePixels;
  const int row = TruncPixel(s.y + kHalfCell - s.velY) / kTilePixels;
  if (TileIdAt(column, row) != 0) return;
  SetTileId(column, row, kTileBlock);
  pools.blocks[slot] = {column, row, 3 * level + kCreateBase, kBlockCreated, 1};
  progress.magic -= kCreateMinMagic;
  pools.liveBlocks += 1;
  pools.createdBlocks += 1;
  PlaySoundEffect(se_blockcreate);
  const int effect = FindFreeSlot(kPoolEffects);
  if (effect < 0) return;
  EffectSpec spec{kEffectBlockCreate, kBlockCreateFrames, 1, 0.0, kBlockCreateScale, 0.0, 0.0};
  spec.angle = RandomAngle();
  spec.x = column * kTilePixels + kTilePixels / 2;
  spec.y = row * kTilePixels + kTilePixels / 2;
  ActivateEffect(effect, spec);
}

// Step 6: the first live enemy whose box holds the point takes the hit. Returns 1 when the
// shot ends there.
bool HitEnemies(const PlayerShot& s, int px, int py, ShotImpact* impact) {
  const int live = enemyCount;
  int visited = 0;
  for (int i = 0; i < kEnemyPoolSize && visited < live; ++i) {
    if (enemies[i].life <= 0) continue;
    ++visited;
    if (!BoxContains(EnemyHitBox(enemies[i]), px, py)) continue;
    switch (HitEnemy(i, s.spriteBase / kShotSpriteRow, s.power, s.stun)) {
      case EnemyHitResult::kBlocked:
        PlaySoundEffect(se_nodamage);
        return true;
      case EnemyHitResult::kDamaged:
        PlaySoundEffect(se_hit02);
        impact->damagedEnemy = true;
        return true;
      case EnemyHitResult::kPassed:
        return false;
    }
  }
  return false;
}

// Step 8.
void SpawnImpact(const PlayerShot& s, const ShotImpact& impact) {
  const int tx = TruncPixel(s.x);
  const int ty = TruncPixel(s.y);
  const int slot = FindFreeSlot(kPoolEffects);
  if (slot < 0) return;
  EffectSpec spec;
  if (impact.brokeWall) {
    spec = {kEffectBlockBreak, kBreakFrames, 1, 0.0, 1.0, 0.0, 0.0};
    spec.angle = RandomAngle();
  } else if (impact.damagedEnemy) {
    spec = {kEffectEnemyHit, kHitFrames, 1, 0.0, 1.0, 0.0, 0.0};
    spec.angle = RandomAngle();
    spec.scale = 0.8 + 0.1 * RandomUpTo(6);
  } else {
    ActivateEffect(slot, {kEffectShotStop, kStopFrames, 1, 0.0, 1.0, double(tx), double(ty)});
    return;
  }
  spec.x = tx + RandomUpTo(8) + 8;
  spec.y = ty + RandomUpTo(8) + 8;
  ActivateEffect(slot, spec);
}

// The shot step: true when the shot ends this frame.
bool ShotStep(const PlayerShot& s) {
  if (shell.pendingFade != 0) return false;                 // 1. frozen under a fade
  const int px = TruncPixel(s.x) + kHalfCell;
  const int py = TruncPixel(s.y) + kHalfCell;
  if (OutsideView(px, py)) return true;                     // 2. gone, silently
  const int w = IsWave(s) ? 0 : TileAttrAt(px, py);         // 3. wave shots ignore walls
  ShotImpact impact;
  impact.brokeWall = BreakWall(s, px, py);                  // 4. BreakPower
  CreateBlock(s, px, py);                                   // 5. the create shot's block
  const bool stopped = HitEnemies(s, px, py, &impact);      // 6. enemies
  if (!stopped && w <= 10 && !impact.brokeWall) return false;  // 7. flies on
  SpawnImpact(s, impact);                                   // 8. impact effect
  if (s.spriteBase == kShotSpriteRow * kShotBlast) BlastExplosion(px, py);  // 9.
  return true;
}

void DrawShot(const PlayerShot& s) {
  const int cellIndex = s.spriteBase + s.spriteVariant + s.animFrame;
  if (cellIndex < 0 || cellIndex >= static_cast<int>(pictures.patBullet01.size())) return;
  const int cell = pictures.patBullet01[cellIndex];
  const int sx = TruncPixel(s.x) - camera.x;
  const int sy = TruncPixel(s.y) - camera.y;
  if (s.angle != 0.0) {
    DrawImageRotated(sx + kHalfCell, sy + kHalfCell, 1.0, s.angle, cell, 1, 0);
  } else if (s.velX > 0) {
    DrawImage(sx, sy, cell, 1);
  } else {
    DrawImageMirrored(sx, sy, cell, 1);
  }
}

void MoveShot(PlayerShot& s) {
  s.x += s.velX;
  s.y += s.velY;
  if (IsWave(s)) {
    s.x += s.accelX;
    s.y += s.accelY;
    s.waveTimer -= 1;
    if (s.waveTimer <= 0) {
      s.waveTimer = kWaveTimerReset;
      s.accelX = -s.accelX;
      s.accelY = -s.accelY;
    }
  } else {
    s.velX += s.accelX;
    s.velY += s.accelY;
  }
  s.life -= 1;
  s.animTick += 1;
  if (s.animTick > kAnimTicks) {
    s.animTick = 0;
    s.animFrame = (s.animFrame + 1) % kAnimFrames;
  }
}

}  // namespace

void ShotPass() {
  const int live = pools.liveShots;
  int visited = 0;
  for (PlayerShot& s : pools.shots) {
    if (visited >= live) break;
    if (s.active == 0) continue;
    ++visited;
    if (s.life <= 0 || ShotStep(s)) {
      s.active = 0;
      pools.liveShots -= 1;
      continue;
    }
    DrawShot(s);
    MoveShot(s);
  }
}
