// How enemies hurt the player (volleys of bullets, summons, body contact) and the enemy's side
// of being hit by the player's weapons, down to KillEnemy.
#pragma once

// Aim modes.
enum EnemyAim : int {
  kAimAhead = 0,
  kAimAtPlayer = 1,
  kAimNearPlayer = 2,
  kAimAnywhere = 3,
  kAimSummon = 4,
};

constexpr int kSummonTemplateSlot = 8;
constexpr int kEnemyBarFrames = 250;

// The attack timer, run at the end of every movement step of enemy i.
void EnemyFire(int i);

// 1 when enemy i's mirrored hit box overlaps the player's hurt box and the player can be hurt.
int EnemyTouchesPlayer(int i);
// The enemy pass's contact step: hurts the player on a touch.
void CheckEnemyContact(int i);

// What a weapon hit did to an enemy.
enum class EnemyHitResult {
  kBlocked,  // guard 1 or immune to the class: the weapon reacts as blocked
  kPassed,   // guard 2 (or another guard): untouched, the weapon flies on
  kDamaged,  // life taken (KillEnemy already run when it reached 0)
};

// The enemy side of a hit of weapon class weaponClass (WeaponClass), power and stun frames.
// Plays no sound: the weapon's own pass does.
EnemyHitResult HitEnemy(int i, int weaponClass, int power, int stun);
// The same without the kill: for the blast, whose spark draws its random numbers between the
// damage and KillEnemy. The caller kills the enemy when its life is 0 or less.
EnemyHitResult DamageEnemy(int i, int weaponClass, int power, int stun);

// Enemy i has reached 0 life: explosion, counters, sound, the drop, the drain ring's magic, and
// for a boss the start of its defeat sequence.
void KillEnemy(int i);
