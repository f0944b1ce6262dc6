// UpdateEnemies: the per-frame pass over the pool, with the freezing of far enemies, hit stun,
// animation, contact and drawing.
#include "enemies/enemy_update.h"

#include "enemies/enemy.h"
#include "enemies/enemy_attack.h"
#include "enemies/enemy_move.h"
#include "platform/kit.h"
#include "shell/assets.h"
#include "shell/shell_state.h"
#include "world/world_state.h"

namespace {

// The view size the near test measures against; the header's margins of 320 and 240 extend it on
// each side.
constexpr int kViewWidth = 640;
constexpr int kViewHeight = 480;
// The strength of the additive second draw that flashes a stunned enemy.
constexpr int kFlashStrength = 255;
// The shadow bosses' two loops: idle 1-4, moving 7-10.
constexpr int kTwoLoopBossA = 4;
// These two boss indices run two loops instead of one. When the idle loop ends, it restarts at
// frame 1. Any other loop ending restarts at frame 7.
constexpr int kTwoLoopBossB = 13;
constexpr int kIdleLoopEnd = 5;
constexpr int kIdleLoopStart = 1;
constexpr int kMoveLoopStart = 7;

// Out-of-range frames read as 0. AnimateEnemy takes 0 as the end of the list, so a frame past
// kEnemyAnimSteps wraps instead of reading outside the array.
int DurationAt(const Enemy& e, int frame) {
  if (frame < 0 || frame >= kEnemyAnimSteps) return 0;
  return e.animDurations[frame];
}

// Gives -1 when the kind slot, the frame or the sheet cell is out of range; otherwise gives the
// image of that cell in the slot's sheet.
int SheetCell(const Enemy& e) {
  if (e.kindSlot < 0 || e.kindSlot >= kEnemySetSlots) return -1;
  if (e.animFrame < 0 || e.animFrame >= kEnemyAnimSteps) return -1;
  const int cell = e.animCells[e.animFrame];
  if (cell < 0 || cell >= kEnemySheetCells) return -1;
  return enemySheets[e.kindSlot][cell];
}

void DrawCell(const Enemy& e, int image, int sx, int sy) {
  // A facing below 1 draws the picture mirrored.
  const int mirrored = e.facing < 1 ? 1 : 0;
  if (e.scale == 1) {
    if (mirrored) DrawImageMirrored(sx, sy, image, 1);
    else DrawImage(sx, sy, image, 1);
    return;
  }
  // A scaled enemy is drawn about the centre of its box, at angle 0.
  DrawImageRotated(sx + e.width / 2, sy + e.height / 2, e.scale, 0.0, image, 1, mirrored);
}

void DrawEnemy(const Enemy& e, int sx, int sy, bool flash) {
  // Needle-trap slots always draw the one fixed picture and skip animation, alpha and flash.
  if (e.kindSlot >= kNeedleTrapFirstSlot) {
    DrawImage(sx, sy, pictures.enemyNeedleTrap, 1);
    return;
  }
  const int image = SheetCell(e);
  // The blend mode goes back to opaque after the draw, so later draws are not faded.
  if (e.drawAlpha > 0) SetBlendMode(kBlendAlpha, e.drawAlpha);
  DrawCell(e, image, sx, sy);
  if (e.drawAlpha > 0) SetBlendMode(kBlendOpaque, 0);
  if (!flash) return;
  SetBlendMode(kBlendAdd, kFlashStrength);
  DrawCell(e, image, sx, sy);
  SetBlendMode(kBlendOpaque, 0);
}

// Frees the slot by setting life to 0 and lowers both counters.
void Despawn(Enemy& e) {
  e.life = 0;
  enemyCount -= 1;
  spawnedCount -= 1;
}

void UpdateOne(int i) {
  Enemy& e = enemies[i];
  // A far enemy does nothing this frame unless it has a boss index of 0 or more. A far spawned
  // enemy with despawnOffscreen 1 is removed here.
  if (EnemyNearView(i) == 0 && e.bossIndex < 0) {
    if (e.despawnOffscreen == 1) Despawn(e);
    return;
  }
  bool flash = false;
  // Without super armour, stun replaces movement and animation. With superArmour 1, the enemy
  // moves and animates, and the block below still counts its stun down and flashes it.
  if (e.hitStun > 0 && e.superArmour == 0) {
    e.hitStun -= 1;
    flash = true;
  } else {
    MoveEnemy(i);
    AnimateEnemy(i);
  }
  if (e.hitStun > 0 && e.superArmour == 1) {
    e.hitStun -= 1;
    flash = true;
  }
  // No contact with the player while a fade is pending.
  if (shell.pendingFade == 0) CheckEnemyContact(i);
  DrawEnemy(e, e.posX - camera.x, e.posY - camera.y, flash);
}

}  // namespace

int EnemyNearView(int i) {
  if (i < 0 || i >= kEnemyPoolSize) return 0;
  const Enemy& e = enemies[i];
  const int sx = e.posX - camera.x;
  const int sy = e.posY - camera.y;
  // The box and the widened view must overlap. For example, a screen x of 900 is below 640 + 320 =
  // 960, so the enemy is near.
  return sx < kViewWidth + kNearMarginX && sx + e.width > -kNearMarginX &&
                 sy < kViewHeight + kNearMarginY && sy + e.height > -kNearMarginY
             ? 1
             : 0;
}

void AnimateEnemy(int i) {
  if (i < 0 || i >= kEnemyPoolSize) return;
  Enemy& e = enemies[i];
  // A frame advances only when the tick goes past its duration, so a duration of 3 shows for 4
  // passes.
  e.animTick += 1;
  if (e.animTick <= DurationAt(e, e.animFrame)) return;
  e.animTick = 0;
  e.animFrame += 1;
  // A duration of 0 marks the end of the list.
  if (DurationAt(e, e.animFrame) != 0) return;
  if (e.bossIndex == kTwoLoopBossA || e.bossIndex == kTwoLoopBossB) {
    e.animFrame = e.animFrame == kIdleLoopEnd ? kIdleLoopStart : kMoveLoopStart;
  } else {
    e.animFrame = 0;
  }
}

void UpdateEnemies() {
  // Enemies spawned during the pass (summons) may be visited; the bound is the count at the start.
  const int countAtStart = enemyCount;
  int visited = 0;
  for (int i = 0; i < kEnemyPoolSize; ++i) {
    if (enemies[i].life <= 0) continue;
    visited += 1;
    UpdateOne(i);
    if (visited > countAtStart) break;
  }
}
