// The magic sword's hit test.
#include "player/magic_sword.h"

#include <cmath>

#include "enemies/enemy.h"
#include "enemies/enemy_attack.h"
#include "items/progress.h"
#include "platform/kit.h"
#include "player/player_state.h"
#include "player/pools.h"
#include "player/shots.h"
#include "shell/assets.h"

namespace {

constexpr int kFirstHitStep = 1;  // the swing hurts during pose steps 1-3 only
constexpr int kLastHitStep = 3;
constexpr int kSwordStun = 6;
constexpr int kCutEffectFrames = 8;
constexpr int kHalfCell = 12;
constexpr double kReflectSpeed = 8.0;
constexpr int kReflectPowerFactor = 5;
constexpr int kReflectLife = 64;
constexpr int kReflectStun = 4;
constexpr int kCrouchAimDrop = 14;

// Boxes by swing (standing, jumping, crouching): x facing right, x facing left, y; offsets from
// posX and posY.
struct SwordReach {
  int rightLeft, rightRight, leftLeft, leftRight, top, bottom;
};
// A standing swing facing right covers posX+18 to posX+106 and posY to posY+56; facing left, it
// covers posX-42 to posX+46.
constexpr SwordReach kReach[3] = {
    {18, 106, -42, 46, 0, 56},
    {18, 76, -12, 46, 0, 64},
    {18, 96, -32, 46, 6, 64},
};

// 3 per sword level plus 20, so level 4 gives 32.
int SwordPower() { return 3 * SwordLevel() + 20; }

void StrikeEnemies(const HitBox& sword) {
  bool damaged = false;
  bool immune = false;
  const int live = enemyCount;
  int visited = 0;
  // Live enemies are counted as they are found, so the scan stops after the last of the enemyCount
  // live ones.
  for (int i = 0; i < kEnemyPoolSize && visited < live; ++i) {
    if (enemies[i].life <= 0) continue;
    ++visited;
    if (!BoxesOverlap(EnemyHitBox(enemies[i]), sword)) continue;
    const EnemyHitResult outcome = HitEnemy(i, kSwordWeaponClass, SwordPower(), kSwordStun);
    if (outcome == EnemyHitResult::kDamaged) damaged = true;
    if (outcome == EnemyHitResult::kBlocked) immune = true;
    const Enemy& e = enemies[i];
    // A spark appears on every overlapping enemy, whatever HitEnemy returned.
    SpawnHitSpark(e.posX + e.width / 2, e.posY + e.height / 2);
  }
  // Each sound plays at most once per call, however many enemies were struck.
  if (damaged) PlaySoundEffect(se_sword_hit);
  if (immune) PlaySoundEffect(se_nodamage);
}

// Reflected bullets keep their colour as the shot's look and weapon class (5 or 6).
void ReflectBullet(const EnemyBullet& b) {
  const int slot = FindFreeSlot(kPoolShots);
  if (slot < 0) return;
  const int o = player.swordState == 3 ? kCrouchAimDrop : 0;
  PlayerShot& s = pools.shots[slot];
  s = PlayerShot{};
  s.x = b.x;
  s.y = b.y;
  // The angle runs from the player's centre (32 down, plus 14 during a crouching swing) to the
  // bullet's centre, so the shot flies away from the player.
  s.angle = std::atan2(b.y + kHalfCell - (player.posY + o + 32),
                       b.x + kHalfCell - (player.posX + 32));
  s.velX = kReflectSpeed * std::cos(s.angle);
  s.velY = kReflectSpeed * std::sin(s.angle);
  // Five times the bullet's power: a 4-point bullet returns as a 20-point shot.
  s.power = b.power * kReflectPowerFactor;
  s.life = kReflectLife;
  s.stun = kReflectStun;
  s.animFrame = RandomUpTo(2);
  s.spriteBase = (b.colour == 3 || b.colour == 9) ? 36 : 30;
  s.spriteVariant = (b.colour == 6 || b.colour == 9) ? 3 : 0;
  s.active = 1;
  pools.liveShots += 1;
}

void CutBullets(const HitBox& sword) {
  bool cut = false;
  const int live = pools.liveBullets;
  int visited = 0;
  for (EnemyBullet& b : pools.bullets) {
    if (visited >= live) break;
    if (b.active == 0) continue;
    ++visited;
    const int tx = TruncPixel(b.x);
    const int ty = TruncPixel(b.y);
    // The bullet's centre is 12 pixels into its cell. A bullet outside the box, or of a colour the
    // sword can't cut, is left alone.
    if (!BoxContains(sword, tx + kHalfCell, ty + kHalfCell) || SwordCutsColour(b.colour) == 0) {
      continue;
    }
    b.active = 0;
    pools.liveBullets -= 1;
    SpawnEffect({kEffectShotStop, kCutEffectFrames, 1, 0.0, 1.0, double(tx), double(ty)});
    // The reflected shot reads the bullet that was just deactivated; its position, power and
    // colour are still there.
    if (progress.items[ReflectSword] == 1) ReflectBullet(b);
    cut = true;
  }
  if (cut) PlaySoundEffect(se_nodamage);
}

}  // namespace

HitBox SwordBox() {
  // A swordState outside 1-3 falls back to the standing box.
  const int state = player.swordState >= 1 && player.swordState <= 3 ? player.swordState : 1;
  const SwordReach& r = kReach[state - 1];
  const bool right = player.facing > 0;
  return {player.posX + (right ? r.rightLeft : r.leftLeft),
          player.posX + (right ? r.rightRight : r.leftRight), player.posY + r.top,
          player.posY + r.bottom};
}

int SwordCutsColour(int colour) {
  // With integer division, level 0 cuts nothing, levels 1-2 cut colour 0, levels 3-4 add colour 3,
  // levels 5-6 add colour 6, and level 7 or more cuts all four.
  return colour / 3 < (SwordLevel() + 1) / 2 ? 1 : 0;
}

void SwordHitTest() {
  if (player.swordState <= 0) return;
  if (player.poseFrame < kFirstHitStep || player.poseFrame > kLastHitStep) return;
  const HitBox sword = SwordBox();
  // Enemies are struck before bullets are cut, and both use the same box.
  StrikeEnemies(sword);
  CutBullets(sword);
}
