// Enemy volleys and summons, body contact, weapon hits on enemies and their deaths.
#include "enemies/enemy_attack.h"

#include <algorithm>
#include <cmath>

#include "enemies/boss.h"
#include "enemies/enemy.h"
#include "enemies/enemy_spawn.h"
#include "items/drops.h"
#include "items/progress.h"
#include "platform/kit.h"
#include "player/damage.h"
#include "player/player_state.h"
#include "player/pools.h"
#include "shell/assets.h"

namespace {

// Bullets are 24 x 24 cells placed by their top-left corner.
constexpr int kBulletHalf = 12;
constexpr int kBulletCell = 24;
// kAimAtPlayer aims at the player's posX/posY plus this on both axes, measured from the bullet's
// top-left at the muzzle.
constexpr int kPlayerHalf = 32;
constexpr int kNearRange = 160;
// kAimNearPlayer's target is the player's position plus RandomUpTo(kNearRange) minus this, drawn
// separately per axis, so the scatter starts 48 pixels up and left of the player.
constexpr int kNearOffset = 48;
constexpr int kAnywhereY = 480;
constexpr int kAnywhereX = 640;
constexpr int kRandomRow = 4;
constexpr int kBurstGap = 8;  // frames between the volleys of one burst
constexpr int kBulletLife = 255;
// Given only to bullet kind 8 as accelY; every other kind gets 0.
constexpr double kFallingBulletAccel = 0.1;
// The fan step uses the single-precision pi, as the volleys always have.
constexpr float kPiSingle = 3.14159265358979f;

// Summons fall in from above the player's floor.
constexpr int kSummonSpreadLeft = 288;
constexpr int kSummonSpread = 640;
constexpr int kSummonY = 896;
constexpr int kSummonSpeedSteps = 60;
constexpr double kSummonSpeedStep = 0.1;
constexpr double kSummonBaseSpeed = 2.0;

// Player hurt box for bodies.
constexpr int kHurtLeft = 20;
constexpr int kHurtRight = 44;
constexpr int kHurtTop = 8;
constexpr int kHurtBottom = 54;
constexpr int kCrouchDrop = 18;
constexpr int kHurtSparkOffset = 8;

// Explosion at death.
constexpr int kExplosionFrames = 24;
constexpr int kExplosionScaleSteps = 6;
constexpr double kExplosionScaleStep = 0.1;
constexpr int kExplosionSizeUnit = 48;
constexpr double kExplosionScaleBase = 0.3;
constexpr double kDrainRingMagic = 4.0;

struct BulletLook {
  int colour;
  int shape;  // -1: the volley's row
  double accelY;
};

// Kinds 0-3 take colour 0, 3, 6 or 9 and the volley's row as shape; kinds 4-8 fix both, e.g. kind
// 6 is colour 6 and shape 4.
BulletLook LookOf(int bulletKind) {
  switch (bulletKind) {
    case 0: case 1: case 2: case 3: return {3 * bulletKind, -1, 0.0};
    case 4: return {3, 4, 0.0};  // splits in flight
    case 5: return {0, 4, 0.0};
    case 6: return {6, 4, 0.0};
    case 7: return {3, 5, 0.0};
    case 8: return {0, 5, kFallingBulletAccel};
    default: return {0, -1, 0.0};  // an unknown kind looks like kind 0
  }
}

struct Muzzle {
  int x;
  int y;
};

// The offset from the enemy's posX/posY, already the bullet's top-left. With muzzleX 10, scale 2
// and width 64: facing right, x = 20 + 32 = 52; facing left, x = -20 + 32 - 24 = -12, so the
// bullet's right edge sits at 12, the mirror of 52.
Muzzle MuzzleOf(const Enemy& e) {
  Muzzle m;
  if (e.muzzleX != 0) m.x = e.scale * e.facing * e.muzzleX + e.width / 2;
  else if (e.facing == 1) m.x = e.hitRight - 2 * e.scale;
  else m.x = e.hitLeft + 2 * e.scale;
  if (e.facing == -1) m.x -= kBulletCell;
  // A set muzzleY is scaled and raised half a bullet, so the bullet's centre lies on it; otherwise
  // the bullet is centred on the hit box's middle height.
  if (e.muzzleY != 0) m.y = e.scale * e.muzzleY - kBulletHalf;
  else m.y = e.hitTop + (e.hitBottom - e.hitTop) / 2 - kBulletHalf;
  return m;
}

double AimAngle(const Enemy& e, const Muzzle& m) {
  switch (e.aimMode) {
    case kAimAhead: return std::atan2(0.0, static_cast<double>(e.facing));
    case kAimAtPlayer:
      return std::atan2(player.posY - e.posY - m.y + kPlayerHalf,
                        player.posX - e.posX - m.x + kPlayerHalf);
    case kAimNearPlayer: {
      // The y draw comes before the x draw, each in its own statement, which keeps the order of
      // random draws fixed.
      const int ry = RandomUpTo(kNearRange);
      const int rx = RandomUpTo(kNearRange);
      return std::atan2(ry + player.posY - e.posY - m.y - kNearOffset,
                        rx + player.posX - e.posX - m.x - kNearOffset);
    }
    case kAimAnywhere: {
      // Only the angle is used, so this random point never changes the bullet's speed.
      const int ry = RandomUpTo(kAnywhereY) - kAnywhereY / 2;
      const int rx = RandomUpTo(kAnywhereX) - kAnywhereX / 2;
      return std::atan2(ry, rx);
    }
    default: return 0.0;
  }
}

void Summon() {
  const int s = FindFreeSlot(kPoolEnemies);
  if (s < 0) return;
  Enemy& summoned = enemies[s];
  // exactX/exactY copy the position because posX is exactX truncated; both are set before
  // SpawnEnemy gets the slot.
  summoned.posX = player.posX - kSummonSpreadLeft + RandomUpTo(kSummonSpread);
  summoned.posY = kSummonY;
  summoned.exactX = summoned.posX;
  summoned.exactY = summoned.posY;
  SpawnEnemy(s, kSummonTemplateSlot);
  // Drawn and assigned after SpawnEnemy, so this speed is the one that stays; the draw happens
  // even when template slot 8 is empty.
  summoned.verticalSpeed = RandomUpTo(kSummonSpeedSteps) * kSummonSpeedStep + kSummonBaseSpeed;
  if (summoned.life <= 0) return;  // an empty slot 8 summons nothing, and nothing is counted
  summoned.despawnOffscreen = 1;
  enemyCount += 1;
  spawnedCount += 1;
}

// Returns false when the bullet pool ran out before the volley was complete.
bool FireVolley(const Enemy& e, const Muzzle& m, double aim) {
  int n = e.volleyCount;
  float step = 0.0f;
  double angle = aim;
  // Fan: bullets one step apart, starting (n - 1) / 2 steps below aim in integer division. With n
  // 3 and spreadDivisor 8 they fly at aim - pi/8, aim and aim + pi/8; with n 4 they span aim -
  // step to aim + 2 step. A spreadDivisor of 0 stacks all of them on aim.
  if (n >= 2) {
    if (e.spreadDivisor != 0) step = kPiSingle / static_cast<float>(e.spreadDivisor);
    angle = aim - ((n - 1) / 2) * step;
  } else {
    n = 1;
  }
  // Drawn once per volley, even for kinds whose look fixes the shape, so all bullets of a volley
  // share the row.
  const int row = e.bulletShape == kRandomRow ? RandomUpTo(3) : e.bulletShape;
  const BulletLook look = LookOf(e.bulletKind);
  for (int k = 0; k < n; ++k) {
    const int b = FindFreeSlot(kPoolBullets);
    // Bullets already placed stay active and counted; only the rest of the volley is lost.
    if (b < 0) return false;
    EnemyBullet& bullet = pools.bullets[b];
    bullet = EnemyBullet{};
    bullet.active = 1;
    bullet.velX = std::cos(angle) * e.bulletSpeed;
    bullet.velY = std::sin(angle) * e.bulletSpeed;
    bullet.accelX = 0.0;
    bullet.accelY = look.accelY;
    bullet.angle = angle;
    bullet.colour = look.colour;
    bullet.shape = look.shape < 0 ? row : look.shape;
    bullet.x = e.posX + m.x;
    bullet.y = e.posY + m.y;
    bullet.power = e.bulletDamage;
    bullet.life = kBulletLife;
    pools.liveBullets += 1;
    angle += step;
  }
  return true;
}

}  // namespace

void EnemyFire(int i) {
  if (i < 0 || i >= kEnemyPoolSize) return;
  Enemy& e = enemies[i];
  if (e.burstCount == 0) return;
  e.fireTimer += 1;
  // fireDelay is rewritten after each volley, so the template's value only times the first one.
  if (e.fireTimer < e.fireDelay) return;
  const Muzzle m = MuzzleOf(e);
  // Worked out even for summons (kAimSummon falls to the default case and draws nothing); a retry
  // after a full pool draws fresh random numbers.
  const double aim = AimAngle(e, m);
  if (e.aimMode == kAimSummon) {
    // Summons repeat every fireDelay frames and make no sound.
    e.fireTimer = 0;
    Summon();
    return;
  }
  // A full bullet pool leaves the timers alone: a whole new volley is tried next frame.
  if (!FireVolley(e, m, aim)) return;
  // burstCount 3 fires volleys kBurstGap frames apart at burstShot 0 and 1; the third, at
  // burstShot 2, switches to reloadDelay and restarts the count. burstCount 1 always reloads.
  if (e.burstCount > 1 && e.burstShot < e.burstCount - 1) {
    e.fireDelay = kBurstGap;
    e.burstShot += 1;
  } else {
    e.fireDelay = e.reloadDelay;
    e.burstShot = 0;
  }
  PlaySoundEffect(se_enemy_shot01);
  e.fireTimer = 0;
}

int EnemyTouchesPlayer(int i) {
  if (i < 0 || i >= kEnemyPoolSize) return 0;
  const Enemy& e = enemies[i];
  int left = e.posX + e.hitLeft;
  int right = e.posX + e.hitRight;
  // Facing left mirrors the box inside the cell: width 64, hitLeft 10 and hitRight 40 span 10-40
  // facing right and 24-54 facing left.
  if (e.facing <= 0) {
    left = e.posX + e.width - e.hitRight;
    right = e.posX + e.width - e.hitLeft;
  }
  const int top = e.posY + e.hitTop;
  const int bottom = e.posY + e.hitBottom;
  // Strict comparisons, so boxes that only share an edge do not touch; crouching lowers the hurt
  // box's top by kCrouchDrop times player.crouching.
  const bool overlap = left < player.posX + kHurtRight && player.posX + kHurtLeft < right &&
                       top < player.posY + kHurtBottom &&
                       player.posY + kHurtTop + kCrouchDrop * player.crouching < bottom;
  return overlap && player.invulnTimer <= 0 ? 1 : 0;
}

void CheckEnemyContact(int i) {
  if (EnemyTouchesPlayer(i) == 0) return;
  HurtPlayer(DamageAfterDefence(enemies[i].contactDamage), kBodyInvulnFrames, 1,
             player.posX + kHurtSparkOffset, player.posY + kHurtSparkOffset);
}

EnemyHitResult HitEnemy(int i, int weaponClass, int power, int stun) {
  const EnemyHitResult outcome = DamageEnemy(i, weaponClass, power, stun);
  // Only a hit that took life can kill, and only once life reached 0 or below.
  if (outcome == EnemyHitResult::kDamaged && enemies[i].life <= 0) KillEnemy(i);
  return outcome;
}

EnemyHitResult DamageEnemy(int i, int weaponClass, int power, int stun) {
  if (i < 0 || i >= kEnemyPoolSize) return EnemyHitResult::kPassed;
  if (weaponClass < 0 || weaponClass >= kWeaponClassCount) return EnemyHitResult::kPassed;
  Enemy& e = enemies[i];
  if (e.life <= 0) return EnemyHitResult::kPassed;  // a free slot takes no hits
  const double factor = e.resist[weaponClass];
  // Blocking is checked before guard 2, so a guard-2 enemy immune to the class reports kBlocked.
  if (e.guard == 1 || factor == 0.0) return EnemyHitResult::kBlocked;
  if (e.guard != 0) return EnemyHitResult::kPassed;
  e.life -= TruncPixel(factor * power);
  e.hitStun = stun;
  // The bar follows this enemy and shows its life even below 0.
  enemyBarLife = e.life;
  enemyBarLifeMax = e.lifeMax;
  enemyBarTimer = kEnemyBarFrames;
  return EnemyHitResult::kDamaged;
}

void KillEnemy(int i) {
  if (i < 0 || i >= kEnemyPoolSize) return;
  const Enemy& e = enemies[i];
  enemyBarTimer = 0;
  const int slot = FindFreeSlot(kPoolEffects);
  // A full effect pool skips only the explosion; the counters, sound and drop still follow.
  if (slot >= 0) {
    EffectSpec spec;
    spec.kind = kEffectExplosion;
    spec.frameCount = kExplosionFrames;
    spec.dir = 1;
    spec.angle = RandomAngle();
    // The size term is integer division: a 96 x 96 enemy adds 96 / 48 = 2, a 40 x 40 one adds 0.
    spec.scale = RandomUpTo(kExplosionScaleSteps) * kExplosionScaleStep +
                 (e.width + e.height) / 2 / kExplosionSizeUnit + kExplosionScaleBase;
    spec.x = e.posX + e.width / 2;
    spec.y = e.posY + e.height / 2;
    ActivateEffect(slot, spec);
  }
  enemyCount -= 1;
  if (e.despawnOffscreen == 1) spawnedCount -= 1;
  PlaySoundEffect(se_bom01);
  RollDrop(e);
  // The drain ring gives 4 magic per kill, capped at magicMax.
  if (progress.items[DrainRing] == 1) {
    progress.magic = std::min(progress.magic + kDrainRingMagic, static_cast<double>(progress.magicMax));
  }
  // Kept last: StartBossDefeat empties the pool and zeroes enemyCount and spawnedCount, so the
  // decrements and RollDrop, which is given e, must run before it.
  if (e.bossIndex >= 0) StartBossDefeat(e.bossIndex);
}
