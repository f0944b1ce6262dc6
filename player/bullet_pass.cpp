// The enemy-bullet pass: bullets against the field's bounds, walls and the player; splitting
// bullets; the exploding bullet; and UpdateShots, which runs the weapon passes in order.
#include <cmath>
#include <numbers>

#include "enemies/boss.h"
#include "items/progress.h"
#include "platform/kit.h"
#include "player/damage.h"
#include "player/magic_sword.h"
#include "player/player_state.h"
#include "player/pools.h"
#include "player/shots.h"
#include "shell/assets.h"
#include "shell/shell_state.h"
#include "world/tile_map.h"
#include "world/world_state.h"

namespace {

// Offset from a bullet's stored top-left to the point that is tested against walls and the player
// and that the picture is rotated about.
constexpr int kHalfCell = 12;
constexpr int kFieldMinX = -16;  // bullets end silently outside these bounds (top-left)
constexpr int kFieldMaxX = 2416;
constexpr int kFieldMinY = -16;
constexpr int kFieldMaxY = 1488;
constexpr int kAnimTicks = 4;
constexpr int kAnimFrames = 3;
constexpr int kStopFrames = 8;
constexpr int kSheetColumns = 12;
// Colour groups and rows with a behaviour of their own.
constexpr int kGhostColourA = 3;   // colours 3 and 9 pass through walls
constexpr int kGhostColourB = 9;
constexpr int kExplodingColour = 0;
constexpr int kExplodingShape = 5;
constexpr int kSplittingColour = 3;
constexpr int kSplittingShape = 4;
// Applies to colour-3, shape-4 bullets only; the five it makes are colour 9, so they never split
// again and, being ghosts, pass through walls.
constexpr int kSplitBelowLife = 120;
constexpr int kSplitCount = 5;
constexpr double kSplitStep = 0.39269909262657166;  // pi / 8 in single precision
constexpr double kSplitSpeed = 6.0;
constexpr int kSplitColour = 9;
constexpr int kSplitPower = 16;
constexpr int kBulletLife = 255;
constexpr int kSplitEffectFrames = 16;
// The player's hurt box (offsets from posX, posY).
constexpr int kHurtLeft = 20;
constexpr int kHurtRight = 44;
constexpr int kHurtTop = 8;
constexpr int kCrouchDrop = 18;
constexpr int kHurtBottomBullet = 56;
constexpr int kHurtBottomBlast = 54;
constexpr int kExplosionReach = 95;
constexpr int kExplosionFrames = 16;
constexpr double kExplosionScale = 2.5;

bool InPlayerHurtBox(int x, int y) {
  return x >= player.posX + kHurtLeft && x <= player.posX + kHurtRight &&
         y >= player.posY + kCrouchDrop * player.crouching + kHurtTop &&
         y <= player.posY + kHurtBottomBullet;
}

// Five bullets fanned towards the player from where this one was.
void SplitBullet(const EnemyBullet& b) {
  const int px = TruncPixel(b.x);
  const int py = TruncPixel(b.y);
  // The aim is the player's position plus 32 on each axis; subtracting pi/4 and stepping pi/8 five
  // times fans the bullets from -45 to +45 degrees around it.
  double angle = std::atan2(static_cast<double>(player.posY - py + 32),
                            static_cast<double>(player.posX - px + 32)) -
                 std::numbers::pi / 4;
  for (int k = 0; k < kSplitCount; ++k) {
    const int slot = FindFreeSlot(kPoolBullets);
    // When the pool fills, the remaining bullets are lost and the return also skips the change
    // effect and the sound.
    if (slot < 0) return;
    EnemyBullet& n = pools.bullets[slot];
    n = EnemyBullet{};
    n.x = px;
    n.y = py;
    n.velX = kSplitSpeed * std::cos(angle);
    n.velY = kSplitSpeed * std::sin(angle);
    n.angle = angle;
    n.colour = kSplitColour;
    n.shape = kSplittingShape;
    n.power = kSplitPower;
    n.life = kBulletLife;
    n.active = 1;
    // The live count must match the active flags, since BulletPass stops after visiting that many
    // active slots.
    pools.liveBullets += 1;
    angle += kSplitStep;
  }
  const int effect = FindFreeSlot(kPoolEffects);
  if (effect >= 0) {
    EffectSpec spec{kEffectBulletChange, kSplitEffectFrames, 1, 0.0, 1.0, 0.0, 0.0};
    spec.angle = RandomAngle();
    spec.x = px + kHalfCell;
    spec.y = py + kHalfCell;
    ActivateEffect(effect, spec);
  }
  PlaySoundEffect(se_enemy_shot01);
}

// The bullet step: true when the bullet ends this frame.
bool BulletStep(const EnemyBullet& b) {
  if (shell.pendingFade != 0) return false;                           // 1. frozen under a fade
  const int tx = TruncPixel(b.x);
  const int ty = TruncPixel(b.y);
  if (tx < kFieldMinX || tx > kFieldMaxX || ty < kFieldMinY || ty > kFieldMaxY) return true;  // 2.
  const int px = tx + kHalfCell;
  const int py = ty + kHalfCell;
  const bool ghost = b.colour == kGhostColourA || b.colour == kGhostColourB;
  // Ghost bullets read as code 0, so the wall test below never ends them.
  const int w = ghost ? 0 : TileAttrAt(px, py);                       // 3. wall code
  // The player is tested before the wall, so a bullet that reaches the player inside a wall still
  // hurts.
  if (player.invulnTimer < 1 && InPlayerHurtBox(px, py)) {            // 4. the player
    HurtPlayer(DamageAfterDefence(b.power), kBulletInvulnFrames, 1, tx - 8, ty - 8);
    return true;
  }
  // Only codes above 10 stop a bullet; lower codes let it fly on.
  if (w > 10) {                                                       // 5. a wall
    SpawnEffect({kEffectShotStop, kStopFrames, 1, 0.0, 1.0, double(tx), double(ty)});
    // Only a colour-0, shape-5 bullet explodes, and only on a wall, never on the player.
    if (b.colour == kExplodingColour && b.shape == kExplodingShape) {
      BulletExplosion(px, py, b.power);
    }
    return true;
  }
  // A splitting bullet splits once its life falls below 120, if neither the player nor a wall
  // ended it first.
  if (b.colour == kSplittingColour && b.shape == kSplittingShape &&   // 6. splitting
      b.life < kSplitBelowLife) {
    SplitBullet(b);
    return true;
  }
  return false;
}

void DrawBullet(const EnemyBullet& b) {
  // The sheet is 12 columns per shape row: colour 3, shape 4, frame 2 gives 3 + 48 + 2 = 53;
  // indexes outside the sheet draw nothing.
  const int index = b.colour + kSheetColumns * b.shape + b.animFrame;
  if (index < 0 || index >= static_cast<int>(pictures.patBullet02.size())) return;
  DrawImageRotated(TruncPixel(b.x) - camera.x + kHalfCell, TruncPixel(b.y) - camera.y + kHalfCell,
                   1.0, b.angle, pictures.patBullet02[index], 1, 0);
}

void MoveBullet(EnemyBullet& b) {
  // Position takes the old velocity before acceleration is added, so acceleration first shows one
  // frame later.
  b.x += b.velX;
  b.y += b.velY;
  b.velX += b.accelX;
  b.velY += b.accelY;
  b.life -= 1;
  b.animTick += 1;
  // The tick runs 1 to 5 and resets, so the frame advances every fifth call through 0, 1, 2.
  if (b.animTick > kAnimTicks) {
    b.animTick = 0;
    b.animFrame = (b.animFrame + 1) % kAnimFrames;
  }
}

}  // namespace

void BulletPass() {
  // Read once; bullets split this pass raise pools.liveBullets but not this bound.
  const int live = pools.liveBullets;
  int visited = 0;
  for (EnemyBullet& b : pools.bullets) {
    if (visited >= live) break;
    if (b.active == 0) continue;
    ++visited;
    // An expired bullet ends before any test, so it can neither hurt nor split.
    if (b.life <= 0 || BulletStep(b)) {
      b.active = 0;
      pools.liveBullets -= 1;
      continue;
    }
    // Drawing comes before the move, so the picture shows where the bullet was tested this frame.
    DrawBullet(b);
    MoveBullet(b);
  }
}

void BulletExplosion(int a, int b, int power) {
  const int effect = FindFreeSlot(kPoolEffects);
  if (effect >= 0) {
    EffectSpec spec{kEffectBlast, kExplosionFrames, 1, 0.0, kExplosionScale, double(a), double(b)};
    spec.angle = RandomAngle();
    ActivateEffect(effect, spec);
  }
  // Same crouch-lowered top as InPlayerHurtBox, but the blast box reaches down to 54 rather than
  // 56.
  const int top = player.posY + kCrouchDrop * player.crouching + kHurtTop;
  const bool overlaps = a - kExplosionReach <= player.posX + kHurtRight &&
                        a + kExplosionReach >= player.posX + kHurtLeft &&
                        b - kExplosionReach <= player.posY + kHurtBottomBlast &&
                        b + kExplosionReach >= top;
  // Unlike a direct hit, the explosion also needs the player alive.
  if (progress.life > 0 && player.invulnTimer <= 0 && overlaps) {
    HurtPlayer(DamageAfterDefence(power), kBulletInvulnFrames, 1, player.posX + 8,
               player.posY + 8);
  }
  PlaySoundEffect(se_blast);
}

// Order matters: player shots and the sword act before enemy bullets move and hurt, and boss
// defeat runs last on what they left.
void UpdateShots() {
  ShotPass();
  SwordHitTest();
  BulletPass();
  RunBossDefeat();
}
