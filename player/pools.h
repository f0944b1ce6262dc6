// The fixed pools of short-lived play objects (player shots, enemy bullets, effects, dropped
// items, temporary blocks; the enemy pool lives with the enemies), their live counters, the
// free-slot search every spawner uses, and the effect pass.
#pragma once

#include <array>

enum PoolKind : int {
  kPoolShots = 0,
  kPoolBullets = 1,
  kPoolEffects = 2,
  kPoolEnemies = 3,
  kPoolItems = 4,
  kPoolBlocks = 5,
};

constexpr int kShotPoolSize = 1000;
constexpr int kBulletPoolSize = 1000;
constexpr int kEffectPoolSize = 256;
constexpr int kItemPoolSize = 64;
constexpr int kBlockPoolSize = 32;

// A double position truncated toward zero for drawing and hit tests. Values beyond any screen
// or field are held at +-2^24 and NaN reads as 0, so the conversion is always defined.
inline int TruncPixel(double value) {
  constexpr double kLimit = 16777216.0;
  if (!(value == value)) return 0;
  if (value > kLimit) return static_cast<int>(kLimit);
  if (value < -kLimit) return -static_cast<int>(kLimit);
  return static_cast<int>(value);
}

struct PlayerShot {
  double x = 0.0;  // top-left of the 24 x 24 cell, map pixels; the shot's point is (x+12, y+12)
  double y = 0.0;
  double velX = 0.0;  // pixels per frame
  double velY = 0.0;
  double accelX = 0.0;  // added to the velocity; wave shots add it to the position (drift)
  double accelY = 0.0;
  int life = 0;         // frames left
  int power = 0;        // damage before the enemy's resistance
  int spriteBase = 0;   // 0, 6, 12, 18, 24 by kind; 30 / 36 reflected; / 6 = weapon class
  int spriteVariant = 0;  // 0, or 3 for the stronger look
  double angle = 0.0;   // radians, for drawing
  int stun = 0;         // hitStun frames given to an enemy it damages
  int animFrame = 0;
  int animTick = 0;     // frames
  int waveTimer = 0;    // frames until a wave shot's drift reverses
  int active = 0;
};

struct EnemyBullet {
  double x = 0.0;  // top-left of the 24 x 24 cell; the bullet's point is (x+12, y+12)
  double y = 0.0;
  double velX = 0.0;
  double velY = 0.0;
  double accelX = 0.0;
  double accelY = 0.0;
  int life = 0;      // frames left
  int power = 0;     // attack value
  int colour = 0;    // 0, 3, 6, 9: first column of the colour group in the bullet sheet
  int shape = 0;     // 0-5: row of the bullet sheet
  double angle = 0.0;
  int animFrame = 0;
  int animTick = 0;
  int active = 0;
};

struct Effect {
  double x = 0.0;  // map pixels (top-left of plain draws, centre of rotated ones); kinds 0-4:
  double y = 0.0;  // x is an offset from the player's posX
  int kind = 0;    // 0-14
  int frame = 0;
  int frameCount = 0;
  int dir = 0;     // kinds 0-4: > 0 drawn normally, otherwise mirrored
  double angle = 0.0;  // radians
  double scale = 0.0;
  int active = 0;
};

struct DroppedItem {
  int x = 0;  // top-left of the 32 x 32 item, map pixels
  int y = 0;
  int kind = 0;  // 0 coin, 1 five coins, 2 twenty coins, 3 small life, 4 large life, 5 magic, 6 key
  int animTick = 0;   // frames
  int animFrame = 0;  // 0-5
  int life = 0;       // frames left on the ground
  int active = 0;
};

enum TempBlockKind : int { kBlockCreated = 0, kBlockCrumbled = 1 };

struct TempBlock {
  int column = 0;
  int row = 0;
  int timer = 0;  // frames left
  int kind = 0;   // TempBlockKind
  int active = 0;
};

struct Pools {
  std::array<PlayerShot, kShotPoolSize> shots{};
  std::array<EnemyBullet, kBulletPoolSize> bullets{};
  std::array<Effect, kEffectPoolSize> effects{};
  std::array<DroppedItem, kItemPoolSize> items{};
  std::array<TempBlock, kBlockPoolSize> blocks{};
  // Live counters: each equals the number of active records of its pool.
  int liveShots = 0;
  int liveBullets = 0;
  int liveEffects = 0;
  int liveItems = 0;
  int liveBlocks = 0;
  int createdBlocks = 0;  // blocks made by the create shot (a subset of liveBlocks)
};

extern Pools pools;

// Lowest index whose record is free in the pool of that kind; -1 when all are in use or the kind
// is not 0-5. Reserves nothing: the caller activates the record.
int FindFreeSlot(int kind);

// The effect kinds and their frame counts as spawned.
enum EffectKind : int {
  kEffectShotFlash = 0,  // 0-4: muzzle flash of shot kind k
  kEffectShotChange = 5,
  kEffectSwordHit = 6,
  kEffectShotStop = 7,
  kEffectPlayerHurt = 8,
  kEffectEnemyHit = 9,
  kEffectExplosion = 10,
  kEffectBlast = 11,
  kEffectBlockBreak = 12,
  kEffectBlockCreate = 13,
  kEffectBulletChange = 14,
  kEffectKindCount = 15,
};

// The fields a spawner chooses for an effect.
struct EffectSpec {
  int kind = 0;
  int frameCount = 0;
  int dir = 1;
  double angle = 0.0;
  double scale = 1.0;
  double x = 0.0;
  double y = 0.0;
};

// Spawns one effect; returns its slot or -1 when the pool is full.
int SpawnEffect(const EffectSpec& spec);
// For effects whose fields take random draws: the spawner finds the slot first
// (FindFreeSlot(kPoolEffects)), draws nothing when it is -1, and otherwise makes its draws in
// the order angle, scale, position and hands the record over here. Returns slot.
int ActivateEffect(int slot, const EffectSpec& spec);
// RandomUpTo(360) degrees, in radians.
double RandomAngle();
// The spark of a sword or blast hit (kind 6, 8 frames) centred on a point, at a random angle and
// a scale of 1.4 +- 0.3; draws nothing when the pool is full.
void SpawnHitSpark(int centreX, int centreY);

// The effect pass: draws every live effect once and retires those that have shown every frame.
void DrawEffects();

// At a map change: frees every shot, bullet and effect; their counters 0.
void ClearTransientPools();
// The map loader's part: dropped items and temporary blocks with their counters.
void ClearDroppedItems();
void ClearTempBlocks();
// The play frame's countdown of temporary blocks; an expired block empties its grid cell.
void UpdateTempBlocks();

// Every pool empty (new game and tests).
void ResetPools();
