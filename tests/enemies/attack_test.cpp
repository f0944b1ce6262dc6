// Attacks and damage: volleys (muzzles, aims, fans, bullet kinds, bursts, a full pool), summons,
// the enemy side of weapon hits, and KillEnemy.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "enemies/enemy.h"
#include "enemies/enemy_attack.h"
#include "enemies/enemy_move.h"
#include "enemies/enemy_spawn.h"
#include "items/progress.h"
#include "platform/kit.h"
#include "player/player_state.h"
#include "player/pools.h"
#include "tests/enemies/enemy_fixture.h"

namespace {

using enemy_test::EnemyTest;

// Shared by every test below: it builds a single firing enemy and reads back the live bullets.
// Placing always uses enemy index 0 and template slot 0, so each new Shooter call overwrites the
// previous one.
class AttackTest : public EnemyTest {
 protected:
  // A still shooter (pattern 15) at (1000, 500) that fires on the next frame.
  Enemy& Shooter(int volley, int spread, int aim) {
    // Slot 0 of the template set is filled in before Place, so the enemy placed from it starts
    // with these values. Tests that need a different burst, facing or muzzle change the returned
    // enemy afterwards.
    Enemy& t = PlainTemplate(0, 15);
    t.burstCount = 1;
    t.volleyCount = volley;
    t.spreadDivisor = spread;
    t.aimMode = aim;
    t.bulletSpeed = 2.0;
    t.bulletDamage = 13;
    // With fireDelay 1, the first EnemyFire call fires. fireTimer counts up toward fireDelay and
    // is reset to 0 by a volley: a blocked volley leaves it at 1, while a completed one returns it
    // to 0.
    t.reloadDelay = 1;
    t.fireDelay = 1;
    Enemy& e = Place(0, 0, 1000, 500);
    e.facing = 1;
    return e;
  }
  // Bullets are copied in pool order, so index 0 is the lowest active slot. On an emptied pool
  // this matches the order the volley handed them out.
  static std::vector<EnemyBullet> Bullets() {
    std::vector<EnemyBullet> live;
    for (const EnemyBullet& b : pools.bullets) {
      if (b.active == 1) live.push_back(b);
    }
    return live;
  }
};

TEST_F(AttackTest, ThreeBulletsFanOutCentredOnTheAim) {
  Shooter(3, 64, kAimAhead);
  EnemyFire(0);
  const auto bullets = Bullets();
  ASSERT_EQ(bullets.size(), 3u);
  EXPECT_EQ(pools.liveBullets, 3);
  const double step = static_cast<double>(static_cast<float>(std::numbers::pi) / 64.0f);
  EXPECT_NE(step, std::numbers::pi / 64) << "the single-precision step";
  EXPECT_DOUBLE_EQ(bullets[0].angle, -step);
  EXPECT_EQ(bullets[1].angle, 0.0);
  EXPECT_DOUBLE_EQ(bullets[2].angle, step);
  for (const EnemyBullet& b : bullets) {
    // Each bullet's velocity is the unit vector of its own angle times bulletSpeed. At angle 0
    // with speed 2.0 that gives (2.0, 0.0).
    EXPECT_DOUBLE_EQ(b.velX, std::cos(b.angle) * 2.0);
    EXPECT_DOUBLE_EQ(b.velY, std::sin(b.angle) * 2.0);
    EXPECT_EQ(b.power, 13);
    EXPECT_EQ(b.life, 255);
    EXPECT_EQ(b.accelX, 0.0);
  }
  // A three-bullet volley plays the shot sound once, not once per bullet.
  EXPECT_EQ(SoundCount("se_enemy_shot01.wav"), 1) << "one sound per volley";
}

TEST_F(AttackTest, TwoBulletsStartAtTheAim) {
  Enemy& e = Shooter(2, 8, kAimAhead);
  e.facing = -1;
  EnemyFire(0);
  const auto bullets = Bullets();
  ASSERT_EQ(bullets.size(), 2u);
  // With an even count the fan is not centred. The first bullet sits exactly on the aim (pi when
  // facing left) and the second is one step of pi/8 further. The tolerance covers the
  // single-precision step.
  EXPECT_EQ(bullets[0].angle, std::numbers::pi);
  EXPECT_GT(bullets[1].angle, bullets[0].angle) << "one step further clockwise";
  EXPECT_NEAR(bullets[1].angle - bullets[0].angle, std::numbers::pi / 8, 1e-6);
}

TEST_F(AttackTest, SingleBulletsIgnoreTheSpread) {
  for (int volley : {0, 1}) {
    // The bullet pool is reset each round so Bullets sees only this volley. Volley counts 0 and 1
    // both yield one bullet along the aim, even with spread 0.
    pools = Pools{};
    Shooter(volley, 0, kAimAhead);
    EnemyFire(0);
    ASSERT_EQ(Bullets().size(), 1u);
    EXPECT_EQ(Bullets()[0].angle, 0.0);
  }
}

TEST_F(AttackTest, BurstsFireEightFramesApartThenReload) {
  Enemy& t = PlainTemplate(0, 15);
  t.burstCount = 3;
  t.reloadDelay = 130;
  t.fireDelay = 130;
  t.bulletSpeed = 1.0;
  Place(0, 0, 1000, 500);
  std::vector<int> volleys;
  // burstCount 3, fireDelay 130 and the 8-frame in-burst gap give this trace. Frames 130, 138 and
  // 146 form the first burst. The reload of 130 then gives 146 + 130 = 276, followed by 284 and
  // 292.
  for (int frame = 1; frame <= 300; ++frame) {
    const int before = pools.liveBullets;
    EnemyFire(0);
    // EnemyFire alone never retires bullets, so a rise in liveBullets marks exactly the frames
    // that fired.
    if (pools.liveBullets > before) volleys.push_back(frame);
  }
  EXPECT_EQ(volleys, (std::vector<int>{130, 138, 146, 276, 284, 292}));
}

TEST_F(AttackTest, AFullBulletPoolCutsTheVolleyAndRetriesNextFrame) {
  Enemy& e = Shooter(3, 64, kAimAhead);
  e.burstCount = 2;
  e.reloadDelay = 50;
  // Every slot except 7 is busy, with liveBullets kept consistent at one below the pool size.
  for (EnemyBullet& b : pools.bullets) b.active = 1;
  pools.bullets[7].active = 0;
  pools.liveBullets = kBulletPoolSize - 1;
  // The volley fills slot 7 with its first bullet, then finds no room. It leaves the timers,
  // burstShot and the sound untouched, so the same volley is retried on the next frame.
  EnemyFire(0);
  EXPECT_EQ(pools.bullets[7].active, 1) << "the first bullet of the volley went out";
  EXPECT_EQ(e.fireTimer, 1) << "timers untouched";
  EXPECT_EQ(e.fireDelay, 1);
  EXPECT_EQ(e.burstShot, 0);
  EXPECT_EQ(SoundCount("se_enemy_shot01.wav"), 0);
  pools = Pools{};
  // After the pool is emptied the retry fires all three bullets. It then moves to the second shot
  // of the burst: fireDelay becomes the 8-frame gap and burstShot becomes 1. reloadDelay 50 only
  // applies once the burst ends.
  EnemyFire(0);
  EXPECT_EQ(Bullets().size(), 3u) << "a whole new volley";
  EXPECT_EQ(e.fireTimer, 0);
  EXPECT_EQ(e.fireDelay, 8);
  EXPECT_EQ(e.burstShot, 1);
}

TEST_F(AttackTest, EnemiesThatNeverAttackKeepTheirTimers) {
  Enemy& e = Shooter(1, 0, kAimAhead);
  e.burstCount = 0;
  // With burstCount 0 the timer does not even advance: after ten calls it is still 0 and nothing
  // was fired.
  for (int n = 0; n < 10; ++n) EnemyFire(0);
  EXPECT_EQ(e.fireTimer, 0);
  EXPECT_EQ(pools.liveBullets, 0);
}

// From these cases the bullet cell sits at enemy x + width/2 + facing*muzzleX*scale, minus 24 when
// facing left, and at enemy y + muzzleY*scale - 12. A (0, 0) muzzle falls back to the hit box: x
// is hitRight - 2*scale facing right, or hitLeft + 2*scale - 24 facing left, and y is mid hit box
// - 12. For example, scale 3 facing left gives -36 + 96 - 24 = 36.
struct MuzzleCase {
  const char* what;
  int muzzleX, muzzleY, scale, facing;
  int expectedX, expectedY;  // offset of the bullet cell from the enemy's top-left
};

// A 64 x 96 cell (hit box 14, 36, 50, 95), scaled like the template would be.
const MuzzleCase kMuzzleCases[] = {
    {"muzzle, facing right", 5, 14, 1, 1, 5 + 32, 14 - 12},
    {"muzzle, facing left", 5, 14, 1, -1, -5 + 32 - 24, 14 - 12},
    {"muzzle, scale 3, left", 12, 40, 3, -1, -36 + 96 - 24, 120 - 12},
    {"default, facing right", 0, 0, 1, 1, 50 - 2, 36 + (95 - 36) / 2 - 12},
    {"default, facing left", 0, 0, 1, -1, 14 + 2 - 24, 36 + (95 - 36) / 2 - 12},
    {"default, scale 2, right", 0, 0, 2, 1, 100 - 4, 72 + (190 - 72) / 2 - 12},
};

TEST_F(AttackTest, BulletsLeaveFromTheMuzzle) {
  for (const MuzzleCase& c : kMuzzleCases) {
    SCOPED_TRACE(c.what);
    pools = Pools{};
    // Both pools are cleared so each case starts from an empty enemy slot and an empty bullet
    // pool.
    ClearEnemyPool();
    Enemy& e = Shooter(1, 0, kAimAhead);
    e.muzzleX = c.muzzleX;
    e.muzzleY = c.muzzleY;
    e.scale = c.scale;
    e.width = 64 * c.scale;
    e.height = 96 * c.scale;
    e.hitLeft = 14 * c.scale;
    e.hitTop = 36 * c.scale;
    e.hitRight = 50 * c.scale;
    e.hitBottom = 95 * c.scale;
    e.facing = c.facing;
    EnemyFire(0);
    ASSERT_EQ(Bullets().size(), 1u);
    EXPECT_EQ(Bullets()[0].x, 1000.0 + c.expectedX);
    EXPECT_EQ(Bullets()[0].y, 500.0 + c.expectedY);
  }
}

TEST_F(AttackTest, AimingAtThePlayerGoesFromTheMuzzleToItsCentre) {
  Shooter(1, 0, kAimAtPlayer);
  PutPlayer(700, 300);
  EnemyFire(0);
  // Default muzzle facing right: (29, 4).
  EXPECT_DOUBLE_EQ(Bullets()[0].angle, std::atan2(300 - 500 - 4 + 32, 700 - 1000 - 29 + 32));
}

TEST_F(AttackTest, RandomAimsDrawTheirNumbersInOrder) {
  for (int aim : {kAimNearPlayer, kAimAnywhere}) {
    SCOPED_TRACE(aim);
    for (uint32_t seed = 1; seed <= 5; ++seed) {
      pools = Pools{};
      ClearEnemyPool();
      Enemy& e = Shooter(1, 0, aim);
      e.bulletShape = 4;  // a random row, drawn after the aim
      PutPlayer(700, 300);
      // Each case replays the generator. The near-player aim draws y then x, and offsets them by
      // -48 around the player relative to the muzzle. The anywhere aim draws y then x and uses
      // them alone as the direction. The row for bulletShape 4 is drawn after either aim, so
      // swapping the draw order would fail these checks.
      SeedRandom(seed);
      double expected = 0.0;
      if (aim == kAimNearPlayer) {
        const int ry = RandomUpTo(160);
        const int rx = RandomUpTo(160);
        expected = std::atan2(ry + 300 - 500 - 4 - 48, rx + 700 - 1000 - 29 - 48);
      } else {
        const int ry = RandomUpTo(480) - 240;
        const int rx = RandomUpTo(640) - 320;
        expected = std::atan2(ry, rx);
      }
      const int row = RandomUpTo(3);
      // Reseeding makes EnemyFire see the same numbers the replay above just consumed.
      SeedRandom(seed);
      EnemyFire(0);
      ASSERT_EQ(Bullets().size(), 1u);
      EXPECT_EQ(Bullets()[0].angle, expected);
      EXPECT_EQ(Bullets()[0].shape, row);
    }
  }
}

// From the cases: kinds 0 to 3 pick colours 0, 3, 6 and 9 and keep bulletShape as the row. Kinds 4
// to 6 force row 4 and kinds 7 and 8 force row 5, whatever bulletShape says. Only kind 8 adds a
// downward accelY of 0.1.
struct KindCase {
  int bulletKind, bulletShape;
  int colour, shape;
  double accelY;
};

const KindCase kKindCases[] = {
    {0, 2, 0, 2, 0.0}, {1, 0, 3, 0, 0.0}, {2, 3, 6, 3, 0.0}, {3, 1, 9, 1, 0.0},
    {4, 0, 3, 4, 0.0}, {5, 2, 0, 4, 0.0}, {6, 0, 6, 4, 0.0}, {7, 3, 3, 5, 0.0},
    {8, 0, 0, 5, 0.1},
};

TEST_F(AttackTest, BulletKindsChooseColourAndRow) {
  for (const KindCase& c : kKindCases) {
    SCOPED_TRACE(c.bulletKind);
    pools = Pools{};
    ClearEnemyPool();
    Enemy& e = Shooter(1, 0, kAimAhead);
    e.bulletKind = c.bulletKind;
    e.bulletShape = c.bulletShape;
    EnemyFire(0);
    ASSERT_EQ(Bullets().size(), 1u);
    EXPECT_EQ(Bullets()[0].colour, c.colour);
    EXPECT_EQ(Bullets()[0].shape, c.shape);
    EXPECT_EQ(Bullets()[0].accelY, c.accelY);
  }
}

// All five bullets of the volley share the one row drawn by a single RandomUpTo(3).
TEST_F(AttackTest, ARandomRowIsDrawnOncePerVolley) {
  Enemy& e = Shooter(5, 6, kAimAhead);
  e.bulletShape = 4;
  for (uint32_t seed = 1; seed <= 8; ++seed) {
    pools = Pools{};
    SeedRandom(seed);
    const int row = RandomUpTo(3);
    SeedRandom(seed);
    EnemyFire(0);
    for (const EnemyBullet& b : Bullets()) EXPECT_EQ(b.shape, row);
  }
}

class SummonTest : public AttackTest {
 protected:
  void SetUp() override {
    AttackTest::SetUp();
    // The summoner is placed 60 pixels below the player.
    ChangeEnemySet(11);  // slot 7 the invisible summoner, slot 8 the shower
    PutPlayer(1000, 900);
    summoner_ = &Place(0, 7, 1000, 960);
  }
  Enemy* summoner_ = nullptr;
};

TEST_F(SummonTest, ShowersFallFromAboveThePlayer) {
  // The first 23 calls only count the timer up. The summon happens on call 24.
  for (int frame = 1; frame < 24; ++frame) EnemyFire(0);
  EXPECT_EQ(enemyCount, 1);
  SeedRandom(3);
  // The summon draws the horizontal offset first, then the speed. The shower appears at player x -
  // 288 + dx, and its fall speed is speed*0.1 + 2.0; a speed draw of 10 gives 3.0. spawnedCount
  // rises and the summoner reloads without a sound or any bullets.
  const int dx = RandomUpTo(640);
  const int speed = RandomUpTo(60);
  SeedRandom(3);
  EnemyFire(0);
  ASSERT_EQ(enemyCount, 2);
  EXPECT_EQ(spawnedCount, 1);
  const Enemy& shower = enemies[1];
  EXPECT_EQ(shower.kindSlot, 8);
  EXPECT_EQ(shower.posX, 1000 - 288 + dx);
  EXPECT_EQ(shower.posY, 896);
  EXPECT_EQ(shower.exactY, 896.0);
  EXPECT_EQ(shower.verticalSpeed, speed * 0.1 + 2.0);
  EXPECT_EQ(shower.despawnOffscreen, 1);
  EXPECT_EQ(summoner_->fireTimer, 0);
  EXPECT_EQ(summoner_->fireDelay, 24) << "summons repeat every reload";
  EXPECT_EQ(SoundCount("se_enemy_shot01.wav"), 0);
  EXPECT_EQ(pools.liveBullets, 0);
}

TEST_F(SummonTest, AFullPoolCancelsTheSummon) {
  // Positive life in every slot leaves no free slot for the shower.
  for (Enemy& e : enemies) e.life = 5;
  summoner_->fireTimer = 23;
  SeedRandom(3);
  const int next = RandomUpTo(1000);
  SeedRandom(3);
  EnemyFire(0);
  EXPECT_EQ(enemyCount, 1);
  EXPECT_EQ(summoner_->fireTimer, 0);
  // The cancelled summon still resets the timer, but it takes no random numbers, so the sequence
  // is unchanged.
  EXPECT_EQ(RandomUpTo(1000), next) << "no draw was made";
}

class HitTest : public AttackTest {};

// The resist factor scales the power and the product is truncated: 4 * 0.7 = 2.8 removes 2. Guard
// 1 blocks everything. Guard 2 passes a hit unless its class has factor 0. Unknown guards and
// out-of-range classes pass without touching life, stun or the bar.
struct HitCase {
  const char* what;
  int guard;
  int weaponClass;
  double factor;  // of that class
  int power;
  EnemyHitResult result;
  int lifeAfter;
};

const HitCase kHitCases[] = {
    {"plain hit", 0, 0, 1.0, 30, EnemyHitResult::kDamaged, 70},
    {"2.8 removes 2", 0, 2, 0.7, 4, EnemyHitResult::kDamaged, 98},
    {"immune class", 0, 3, 0.0, 30, EnemyHitResult::kBlocked, 100},
    {"guard 1 blocks", 1, 0, 1.0, 30, EnemyHitResult::kBlocked, 100},
    {"guard 2 lets it pass", 2, 7, 1.0, 30, EnemyHitResult::kPassed, 100},
    {"guard 2 but immune is blocked", 2, 1, 0.0, 30, EnemyHitResult::kBlocked, 100},
    {"an unknown guard lets it pass", 3, 0, 1.0, 30, EnemyHitResult::kPassed, 100},
    {"a class outside the table does nothing", 0, 8, 1.0, 30, EnemyHitResult::kPassed, 100},
};

TEST_F(HitTest, GuardAndResistanceDecideWhatAHitDoes) {
  for (const HitCase& c : kHitCases) {
    SCOPED_TRACE(c.what);
    ClearEnemyPool();
    Enemy& e = Place(0, PlainTemplate(0, 15).kindSlot, 1000, 500);
    e.guard = c.guard;
    // A class beyond the table has no resist entry, so none is written.
    if (c.weaponClass < kWeaponClassCount) e.resist[c.weaponClass] = c.factor;
    // The bar timer is cleared so each case shows whether this hit set it to 250.
    enemyBarTimer = 0;
    const EnemyHitResult result = HitEnemy(0, c.weaponClass, c.power, 6);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(e.life, c.lifeAfter);
    const bool damaged = c.result == EnemyHitResult::kDamaged;
    EXPECT_EQ(e.hitStun, damaged ? 6 : 0);
    EXPECT_EQ(enemyBarTimer, damaged ? 250 : 0);
    if (damaged) {
      EXPECT_EQ(enemyBarLife, c.lifeAfter);
      EXPECT_EQ(enemyBarLifeMax, 100);
    }
  }
}

TEST_F(HitTest, AMonolithIsHurtByItsOwnColourOnly) {
  ChangeEnemySet(9);  // slots 3, 4, 5: the red, green and blue monoliths
  for (int slot = 3; slot <= 5; ++slot) {
    SCOPED_TRACE(slot);
    // Slots 3, 4 and 5 are hurt only by weapon classes 0, 1 and 2 respectively.
    const int ownClass = slot - 3;
    for (int weaponClass = 0; weaponClass < kWeaponClassCount; ++weaponClass) {
      ClearEnemyPool();
      Enemy& e = Place(0, slot, 1000, 500);
      const EnemyHitResult result = HitEnemy(0, weaponClass, 10, 2);
      EXPECT_EQ(result, weaponClass == ownClass ? EnemyHitResult::kDamaged
                                                : EnemyHitResult::kBlocked)
          << "class " << weaponClass;
      EXPECT_EQ(e.life, e.lifeMax - (weaponClass == ownClass ? 10 : 0));
    }
  }
}

TEST_F(HitTest, TheKillingBlowHidesTheBarAndEndsTheEnemy) {
  Enemy& e = Place(0, PlainTemplate(0, 15).kindSlot, 1000, 500);
  // Starting from life 100, the first hit leaves 40 and the second leaves -20. The killing blow
  // zeroes the bar timer and goes through KillEnemy, which removes the enemy and plays the
  // explosion sound.
  EXPECT_EQ(HitEnemy(0, 0, 60, 3), EnemyHitResult::kDamaged);
  EXPECT_EQ(enemyBarTimer, 250);
  EXPECT_EQ(HitEnemy(0, 0, 60, 3), EnemyHitResult::kDamaged);
  EXPECT_EQ(e.life, -20);
  EXPECT_EQ(enemyBarTimer, 0);
  EXPECT_EQ(enemyCount, 0);
  EXPECT_EQ(SoundCount("se_bom01.wav"), 1);
}

class KillTest : public AttackTest {};

TEST_F(KillTest, TheExplosionGrowsWithTheEnemy) {
  struct Case {
    int size;
    double low, high;
  };
  const Case cases[] = {{64, 1.3, 1.9}, {256, 5.3, 5.9}, {32, 0.3, 0.9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    for (uint32_t seed = 1; seed <= 10; ++seed) {
      pools = Pools{};
      ClearEnemyPool();
      Enemy& t = PlainTemplate(0, 15);
      t.width = t.height = c.size;
      Enemy& e = Place(0, 0, 1000, 500);
      e.life = 0;
      SeedRandom(seed);
      // The explosion draws its angle in whole degrees first, then its scale. The scale is a tenth
      // of a draw plus the integer size/48 plus 0.3: size 64 gives 1 + 0.3 plus the draw, size 256
      // gives 5.3 plus it, and size 32 gives 0.3 plus it.
      const double angle = RandomUpTo(360) * std::numbers::pi / 180.0;
      const double scale = RandomUpTo(6) * 0.1 + c.size / 48 + 0.3;
      SeedRandom(seed);
      KillEnemy(0);
      ASSERT_EQ(pools.liveEffects, 1);
      const Effect& fx = pools.effects[0];
      EXPECT_EQ(fx.kind, kEffectExplosion);
      EXPECT_EQ(fx.frameCount, 24);
      EXPECT_EQ(fx.dir, 1);
      EXPECT_EQ(fx.angle, angle);
      EXPECT_EQ(fx.scale, scale);
      EXPECT_GE(fx.scale, c.low - 1e-9);
      EXPECT_LE(fx.scale, c.high + 1e-9);
      // The explosion is centred on the enemy, at its position plus half its size.
      EXPECT_EQ(fx.x, 1000.0 + c.size / 2);
      EXPECT_EQ(fx.y, 500.0 + c.size / 2);
    }
  }
}

TEST_F(KillTest, ADeathCountsDownPlaysItsSoundAndFeedsTheDrainRing) {
  PlainTemplate(0, 15);
  Enemy& a = Place(0, 0, 1000, 500);
  Enemy& b = Place(1, 0, 1100, 500);
  // Only b counts as summoned, so killing a leaves spawnedCount alone while killing b lowers it.
  b.despawnOffscreen = 1;
  spawnedCount = 1;
  progress.items[DrainRing] = 1;
  progress.magic = 100.0;
  progress.magicMax = 102;
  a.life = 0;
  KillEnemy(0);
  EXPECT_EQ(enemyCount, 1);
  EXPECT_EQ(spawnedCount, 1);
  // The ring's gain is cut off at magicMax, so 100 rises no further than 102.
  EXPECT_EQ(progress.magic, 102.0) << "capped at the maximum";
  b.life = -3;
  KillEnemy(1);
  EXPECT_EQ(enemyCount, 0);
  EXPECT_EQ(spawnedCount, 0);
  EXPECT_EQ(SoundCount("se_bom01.wav"), 2);
  progress.items[DrainRing] = 0;
  progress.magic = 10.0;
  Place(2, 0, 900, 500).life = 0;
  KillEnemy(2);
  EXPECT_EQ(progress.magic, 10.0);
}

TEST_F(KillTest, AFullEffectPoolDropsTheExplosionAndItsDraws) {
  PlainTemplate(0, 15);
  Enemy& e = Place(0, 0, 1000, 500);
  e.life = 0;
  e.dropChance = -1;  // the drop's chance roll is its only draw
  // With every effect slot busy, the explosion and its angle and scale draws are skipped entirely.
  // The death still removes the enemy and plays the sound.
  for (Effect& fx : pools.effects) fx.active = 1;
  SeedRandom(4);
  // This replays the one drop-chance draw KillEnemy is expected to make, so the next number it
  // returns can be compared.
  RandomUpTo(100);
  const int next = RandomUpTo(1000);
  SeedRandom(4);
  KillEnemy(0);
  EXPECT_EQ(RandomUpTo(1000), next) << "no explosion draws, only the drop roll";
  EXPECT_EQ(enemyCount, 0);
  EXPECT_EQ(SoundCount("se_bom01.wav"), 1);
}

}  // namespace
