// The enemy record, the pool of 128 live enemies, the 16 template records they are spawned
// from, and the spawner's counters.
#pragma once

#include <array>

constexpr int kEnemyPoolSize = 128;
constexpr int kEnemyTemplateCount = 16;
constexpr int kEnemySetSlots = 11;          // template slots 0-10 belong to the enemy set
constexpr int kNeedleTrapFirstSlot = 11;    // slots 11-15 hold the needle traps
constexpr int kEnemyAnimSteps = 16;
constexpr int kEnemySheetCells = 16;
constexpr int kWeaponClassCount = 8;

// Damage classes that index `Enemy::resist`.
enum WeaponClass : int {
  kWeaponGatling = 0,
  kWeaponStorm = 1,
  kWeaponWave = 2,
  kWeaponBlast = 3,
  kWeaponCreate = 4,
  kWeaponReflectedA = 5,
  kWeaponReflectedB = 6,
  kWeaponMagicSword = 7,
};

// One enemy, or one template. A slot is free exactly when life <= 0.
struct Enemy {
  int posX = 0;                 // pixels, top-left of the drawn cell; exactX truncated
  int posY = 0;
  int width = 0;                // drawn cell size, already multiplied by scale
  int height = 0;
  double exactX = 0.0;
  double exactY = 0.0;
  double fallSpeed = 0.0;       // walkers: pixels per frame, positive downward
  int facing = 1;               // +1 right, -1 left
  int hitStun = 0;              // frames
  int airborne = 0;
  int hitLeft = 0;              // hit box offsets from the cell's top-left while facing right
  int hitTop = 0;
  int hitRight = 0;
  int hitBottom = 0;
  int despawnOffscreen = 0;
  int scale = 1;
  int muzzleX = 0;              // unscaled cell pixels; 0 = default origin
  int muzzleY = 0;
  int patternTimer = 0;
  int patternTimer2 = 0;
  double velX = 0.0;
  double dashVelY = 0.0;
  int spot = -1;                // fixed teleport spot, -1 none
  int kindSlot = 0;             // template slot; above 10 a needle trap
  int animTick = 0;
  int animFrame = 0;
  std::array<int, kEnemyAnimSteps> animCells{};
  std::array<int, kEnemyAnimSteps> animDurations{};  // frames; 0 ends the list
  int pattern = 0;              // movement pattern 0-24
  int aimMode = 0;              // 0-4
  int volleyCount = 0;
  int burstCount = 0;           // 0 = never attacks
  int spreadDivisor = 0;        // fan step is pi / spreadDivisor
  int burstShot = 0;
  int fireDelay = 0;            // frames
  int fireTimer = 0;            // frames
  int reloadDelay = 0;          // frames
  int dropChance = 0;           // percent
  int dropTable = 0;            // 0-3
  double bulletSpeed = 0.0;     // pixels per frame
  int bulletShape = 0;          // 0-3, 4 = random per volley
  int bulletKind = 0;           // 0-8
  int life = 0;
  int lifeMax = 0;
  int contactDamage = 0;
  int bulletDamage = 0;
  double moveSpeed = 0.0;
  double verticalSpeed = 0.0;
  int flying = 0;
  int ghost = 0;
  int superArmour = 0;
  int bossIndex = -1;           // 0-15 for bosses, -1 otherwise
  int guard = 0;                // 0 takes damage, 1 blocks, 2 lets hits pass through
  std::array<double, kWeaponClassCount> resist{};  // damage factor per WeaponClass; 0 = immune
  int drawAlpha = 0;            // 0 opaque, 1-255 alpha
};

extern std::array<Enemy, kEnemyPoolSize> enemies;
extern std::array<Enemy, kEnemyTemplateCount> enemyTemplates;
extern int enemyCount;      // live enemies
extern int spawnedCount;    // live enemies carrying despawnOffscreen
extern int spawnTimer;      // frames counted by the random spawner
extern int enemySet;        // enemy set of the loaded map, 0 before any map

// The enemy life bar the HUD shows: the enemy damaged last owns it.
extern int enemyBarLife;
extern int enemyBarLifeMax;
extern int enemyBarTimer;   // frames left; 0 hides the bar

// Sprite cells of each set slot 0-10; -1 where nothing is loaded.
extern std::array<std::array<int, kEnemySheetCells>, kEnemySetSlots> enemySheets;

// Frees nothing; puts the pool, the templates (needle traps included), the counters, the
// enemy bar and the boss defeat sequence back to their start values.
void ResetEnemies();

// Empties the pool: every life and despawnOffscreen 0, both counters 0.
void ClearEnemyPool();

// The two enemy steps of a new game: no enemy set is loaded (the first map loads its own), and
// the spawner's timer and the enemy bar start over, and a running boss defeat sequence ends.
// A map load starts the two timers over too, but leaves a defeat sequence running.
void ForgetEnemySet();
void ResetEnemyTimers();
