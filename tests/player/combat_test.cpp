// Weapons against enemies and enemy bullets against the player: shot hits by guard, the magic
// sword's window, cutting and reflecting bullets, bullets through walls, splitting and the
// exploding bullet, the blast explosion.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "enemies/enemy.h"
#include "items/drops.h"
#include "items/hud.h"
#include "items/progress.h"
#include "platform/kit.h"
#include "player/damage.h"
#include "player/magic_sword.h"
#include "player/player.h"
#include "player/player_state.h"
#include "player/pools.h"
#include "player/shots.h"
#include "tests/player/player_fixture.h"
#include "world/world_state.h"

namespace {

using player_test::Input;
using player_test::PlayerTest;
using player_test::kFloorId;

// Row 45 puts a standing player's top at 45 * 32 - 64 = 1376, which is kStandY, so these two
// constants must change together.
constexpr int kFloorRow = 45;
constexpr int kStandX = 320;
constexpr int kStandY = 1376;

// Every test here starts on a flat floor at row 45 with the player standing at x 320 and 100
// magic, enough for any weapon on the first frame.
class CombatTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    LoadTestMap(BaseMap(kFloorRow));
    StandOnRow(kStandX, kFloorRow);
    // Tests that need magic to run out lower it themselves, as the gatling case does.
    progress.magic = 100.0;
  }
  // A 64 x 64 enemy with a box 8 ... 56 x 8 ... 60, 100 life, no resistances.
  Enemy& PutEnemy(int slot, int x, int y, int guard = 0) {
    // Both the integer and the exact position are set to the same values, so code that reads
    // either form sees one place.
    Enemy e;
    e.posX = x;
    e.posY = y;
    e.exactX = x;
    e.exactY = y;
    e.width = 64;
    e.height = 64;
    e.hitLeft = 8;
    e.hitRight = 56;
    e.hitTop = 8;
    e.hitBottom = 60;
    e.life = e.lifeMax = 100;
    e.guard = guard;
    // Every weapon kind starts at full damage, and tests lower single entries such as resist[0] or
    // resist[kShotBlast].
    e.resist.fill(1.0);
    enemies[slot] = e;
    // enemyCount grows by one on each call whatever the slot, so each call within a test should
    // use a fresh slot.
    enemyCount += 1;
    // A reference into the global table is returned so that callers can change guard, life or
    // resistances after placing.
    return enemies[slot];
  }
  // A bullet starts with life 255 and is counted in liveBullets, so pass code that frees it can be
  // checked through that count.
  EnemyBullet& PutBullet(int slot, double x, double y, int colour, int shape, int power) {
    EnemyBullet b;
    b.x = x;
    b.y = y;
    b.colour = colour;
    b.shape = shape;
    b.power = power;
    b.life = 255;
    b.active = 1;
    pools.bullets[slot] = b;
    pools.liveBullets += 1;
    return pools.bullets[slot];
  }
  int EffectsOfKind(int kind) {
    int count = 0;
    // Only active effects are counted, so freed entries of the same kind do not inflate the
    // result.
    for (const Effect& e : pools.effects) count += (e.active == 1 && e.kind == kind) ? 1 : 0;
    return count;
  }
};

// One level-1 gatling shot of power 18 is fired at an enemy 160 pixels ahead; 100 - 18 = 82 with
// full resistance, while resistance 0 or guard 1 leaves life at 100 and plays the no-damage sound.
TEST_F(CombatTest, AShotHitsTheFirstEnemyByItsGuard) {
  const struct {
    int guard;
    double resist;
    int life;          // after one level-1 gatling shot (power 18)
    bool shotStopped;
    const char* sound;
  } cases[] = {
      {0, 1.0, 82, true, "se_hit02.wav"},
      {0, 0.7, 88, true, "se_hit02.wav"},  // trunc(0.7 * 18) = 12
      {0, 0.0, 100, true, "se_nodamage.wav"},
      {1, 1.0, 100, true, "se_nodamage.wav"},
      {2, 1.0, 100, false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "guard " << c.guard << " resist " << c.resist);
    // Pools and enemies are cleared for each case so that shots, effects and enemies of earlier
    // cases cannot be counted again.
    ResetPools();
    ResetEnemies();
    Enemy& e = PutEnemy(0, 480, kStandY);
    e.guard = c.guard;
    e.resist[0] = c.resist;
    // With the cooldown and gatling phase at zero, the shot leaves on the frame that holds the
    // button.
    player.shotCooldown = 0;
    player.gatlingPhase = 0;
    PlayFrame();
    // Sounds played so far are recorded first, so the check below counts only the sound of this
    // shot.
    const int hits = c.sound != nullptr ? SoundCount(c.sound) : 0;
    progress.magic = 3.0;  // one shot of the burst; the second finds too little magic
    PlayFrame(Input{.shot = 1});
    // Ten more frames give the shot time to cross the 160 pixels to the enemy and resolve the hit.
    PlayFrames(10);
    EXPECT_EQ(enemies[0].life, c.life);
    if (c.sound != nullptr) {
      EXPECT_EQ(SoundCount(c.sound), hits + 1);
    }
    // Guards 0 and 1 stop the shot even when it deals no damage; only guard 2 lets it fly on.
    if (c.shotStopped) {
      EXPECT_EQ(pools.liveShots, 0);
    } else {
      EXPECT_GT(pools.liveShots, 0);
    }
    // Only damaging cases set a hit stun of 2, show the enemy bar at the new life and spawn an
    // enemy-hit effect.
    if (c.life < 100) {
      EXPECT_EQ(enemies[0].hitStun, 2);
      EXPECT_EQ(enemyBarLife, c.life);
      EXPECT_GT(enemyBarTimer, 0);
      EXPECT_GE(EffectsOfKind(kEffectEnemyHit), 1);
    }
  }
}

TEST_F(CombatTest, TheSwordHitsAnEnemyInItsBoxOnThreeFramesOfTheSwing) {
  progress.magicSwordLevel = 2;  // cost 13, damage 26 a frame
  PutEnemy(0, kStandX + 40, kStandY);
  PutEnemy(1, kStandX - 200, kStandY);  // behind the player: untouched
  PlayFrame(Input{.magicSword = 1});
  // The swing takes 13 at once and the same frame regains 0.09, so magic reads 87.09 after one
  // frame.
  EXPECT_NEAR(progress.magic, 100.0 - 13 + 0.09, 1e-9);
  PlayFrames(25);
  // Three hit frames at 26 each leave 100 - 78 = 22; one sword-hit sound is played on each of
  // those frames.
  EXPECT_EQ(enemies[0].life, 100 - 3 * 26);
  EXPECT_EQ(enemies[0].hitStun > 0 || enemies[0].life < 100, true);
  EXPECT_EQ(enemies[1].life, 100);
  EXPECT_EQ(SoundCount("se_sword_hit.wav"), 3);
}

// The boxes mirror about the player's centre x 320 + 32 = 352: step 1 facing right spans 338 ...
// 426, and 352 - 74 = 278 and 352 + 14 = 366 give the box facing left.
TEST_F(CombatTest, TheSwordBoxDependsOnTheSwingAndFacing) {
  const struct {
    int swordState;
    int facing;
    HitBox box;
  } cases[] = {
      {1, 1, {338, 426, 1376, 1432}}, {1, -1, {278, 366, 1376, 1432}},
      {2, 1, {338, 396, 1376, 1440}}, {2, -1, {308, 366, 1376, 1440}},
      {3, 1, {338, 416, 1382, 1440}}, {3, -1, {288, 366, 1382, 1440}},
  };
  for (const auto& c : cases) {
    // Only the swing step and facing are set here; the position is the fixture's stand at (320,
    // 1376).
    player.swordState = c.swordState;
    player.facing = c.facing;
    const HitBox box = SwordBox();
    EXPECT_EQ(box.left, c.box.left) << c.swordState << " " << c.facing;
    EXPECT_EQ(box.right, c.box.right);
    EXPECT_EQ(box.top, c.box.top);
    EXPECT_EQ(box.bottom, c.box.bottom);
  }
}

// With guard 1 nothing is lost, yet each of the three hit-window frames plays the no-damage sound,
// and a sword-hit spark is still shown.
TEST_F(CombatTest, AnImmuneEnemyStillShowsTheSparkAndPlaysTheNoDamageSound) {
  progress.magicSwordLevel = 1;
  PutEnemy(0, kStandX + 40, kStandY, 1);
  PlayFrame(Input{.magicSword = 1});
  PlayFrames(8);  // three frames on step 0, then the hit window of steps 1-3
  EXPECT_EQ(enemies[0].life, 100);
  EXPECT_EQ(SoundCount("se_nodamage.wav"), 3);
  EXPECT_GE(EffectsOfKind(kEffectSwordHit), 1);
}

TEST_F(CombatTest, TheSwordCutsBulletsByColourAndLevel) {
  const struct {
    int level;
    int cutUpTo;  // highest colour cut
  } cases[] = {{1, 0}, {2, 0}, {3, 3}, {4, 3}, {5, 6}, {6, 6}, {7, 9}, {9, 9}};
  // Levels 1-2 cut only colour 0, levels 3-4 cut colours up to 3, levels 5-6 up to 6, and from 7
  // on every colour up to 9; only colours 0, 3, 6 and 9 are tried.
  for (const auto& c : cases) {
    progress.magicSwordLevel = c.level;
    for (int colour = 0; colour <= 9; colour += 3) {
      EXPECT_EQ(SwordCutsColour(colour), colour <= c.cutUpTo ? 1 : 0)
          << "level " << c.level << " colour " << colour;
    }
  }

  // In play at level 1: only the colour-0 bullet is cut; with ReflectSword it comes back.
  progress.magicSwordLevel = 1;
  progress.items[ReflectSword] = 1;
  // Both bullets sit at the same spot ahead of the player, so only their colours differ: at level
  // 1, colour 0 is cut and colour 3 is not.
  PutBullet(0, kStandX + 60, kStandY + 20, 0, 0, 7);
  PutBullet(1, kStandX + 60, kStandY + 20, 3, 0, 7);
  player.invulnTimer = 100;
  // The swing is set by hand at pose frame 1, inside the hit window, so SwordHitTest can be called
  // without playing frames.
  player.swordState = 1;
  player.poseId = kPoseSwing;
  player.poseFrame = 1;
  SwordHitTest();
  EXPECT_EQ(pools.bullets[0].active, 0);
  EXPECT_EQ(pools.bullets[1].active, 1);
  EXPECT_EQ(pools.liveBullets, 1);
  // With ReflectSword the cut bullet comes back as one player shot with power 35, sprite base 30
  // and life 64.
  ASSERT_EQ(pools.liveShots, 1);
  const PlayerShot& shot = pools.shots[0];
  EXPECT_EQ(shot.power, 35);
  EXPECT_EQ(shot.spriteBase, 30);
  EXPECT_EQ(shot.life, 64);
  // Both y terms are kStandY + 32 and the x terms differ by 40, so the expected angle is atan2(0,
  // 40) = 0, straight to the right.
  EXPECT_DOUBLE_EQ(shot.angle, std::atan2(kStandY + 32.0 - (kStandY + 32), kStandX + 72.0 - (kStandX + 32)));
  EXPECT_EQ(SoundCount("se_nodamage.wav"), 1);
  // Outside the hit window nothing is cut.
  player.poseFrame = 4;
  SwordHitTest();
  EXPECT_EQ(pools.bullets[1].active, 1);
}

// Life falls by power minus defence, but by at least one: 128 - 9 = 119, both 3 - 5 and 5 - 5 cost
// 1, and 200 - 1 stops at 0.
TEST_F(CombatTest, ABulletHurtsForItsPowerLessTheDefenceButAtLeastOne) {
  const struct {
    int power;
    int defence;
    int life;
  } cases[] = {{10, 1, 119}, {3, 5, 127}, {5, 5, 127}, {200, 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.power << " - " << c.defence);
    ResetPools();
    progress.life = 128;
    progress.defenseLevel = c.defence;
    player.invulnTimer = 0;
    player.velX = 0.0;
    player.facing = 1;
    // The bullet is placed inside the player's body, so one BulletPass hurts at once.
    PutBullet(0, kStandX + 20, kStandY + 20, 0, 0, c.power);
    BulletPass();
    EXPECT_EQ(progress.life, c.life);
    EXPECT_EQ(player.invulnTimer, 40);
    // Facing right, the hit pushes the player left at 2.5.
    EXPECT_DOUBLE_EQ(player.velX, -2.5);
    EXPECT_EQ(hud.lifeTrailDelay, 40);
    EXPECT_EQ(pools.liveBullets, 0);
    EXPECT_EQ(pools.effects[0].kind, kEffectPlayerHurt);
    // The hurt effect appears 8 pixels left of the bullet's x, at 332.
    EXPECT_DOUBLE_EQ(pools.effects[0].x, kStandX + 20 - 8);
  }
}

// The first bullet costs 11 - 1 = 10 of 128; the second, though overlapping too, stays active and
// does no harm in the same pass.
TEST_F(CombatTest, OfTwoBulletsInOneFrameOnlyTheFirstHurts) {
  PutBullet(0, kStandX + 20, kStandY + 20, 0, 0, 11);
  PutBullet(1, kStandX + 22, kStandY + 22, 0, 0, 11);
  BulletPass();
  EXPECT_EQ(progress.life, 118);
  EXPECT_EQ(pools.bullets[1].active, 1);
}

TEST_F(CombatTest, BulletsOfColoursThreeAndNinePassWalls) {
  // A single solid block fills cell (5, 30), and all four bullets sit 4 pixels inside it.
  LoadTestMap(BaseMap(kFloorRow).Fill(5, 30, 5, 30, kFloorId));
  const int colours[4] = {0, 3, 6, 9};
  for (int i = 0; i < 4; ++i) PutBullet(i, 5 * 32 + 4, 30 * 32 + 4, colours[i], 0, 5);
  BulletPass();
  EXPECT_EQ(pools.bullets[0].active, 0);
  EXPECT_EQ(pools.bullets[1].active, 1);
  EXPECT_EQ(pools.bullets[2].active, 0);
  EXPECT_EQ(pools.bullets[3].active, 1);
  // Colours 0 and 6 are freed on the wall with one shot-stop effect each; colours 3 and 9 fly on.
  EXPECT_EQ(EffectsOfKind(kEffectShotStop), 2);
}

TEST_F(CombatTest, AColourZeroShapeFiveBulletExplodesOnWallsWithA95PixelReach) {
  LoadTestMap(BaseMap(kFloorRow).Fill(14, 43, 14, 43, kFloorId));
  // The wall point is at (14 * 32 + 16, 43 * 32 + 16) = (464, 1392); the hurt box starts at
  // posX + 20: reachable from posX + 20 <= 464 + 95.
  const struct {
    int playerX;
    bool hurt;
  } cases[] = {{539, true}, {540, false}};
  for (const auto& c : cases) {
    ResetPools();
    StandOnRow(c.playerX, kFloorRow);
    progress.life = 128;
    player.invulnTimer = 0;
    PutBullet(0, 14 * 32 + 4, 43 * 32 + 4, 0, 5, 20);
    BulletPass();
    // A hurt costs 20 - 1 = 19, leaving 109; the blast effect and its sound come whether or not
    // the player is reached, so two blasts give two sounds.
    EXPECT_EQ(progress.life, c.hurt ? 109 : 128) << c.playerX;
    EXPECT_EQ(EffectsOfKind(kEffectBlast), 1);
  }
  EXPECT_EQ(SoundCount("se_blast.wav"), 2);
}

TEST_F(CombatTest, ASplittingBulletFansFiveBulletsTowardsThePlayer) {
  // With life set to 119, a colour-3, shape-4 bullet splits in this one pass.
  EnemyBullet& b = PutBullet(0, 100, 1000, 3, 4, 9);
  b.life = 119;
  BulletPass();
  EXPECT_EQ(pools.bullets[0].active, 0);  // freed after its step made the new ones
  ASSERT_EQ(pools.liveBullets, 5);
  // The fan starts at the aim angle from the bullet to the player's centre minus pi / 4 and steps
  // by about pi / 8, so the five bullets lie at -pi/4, -pi/8, 0, pi/8 and pi/4 around the aim.
  const double base = std::atan2(kStandY - 1000 + 32.0, kStandX - 100 + 32.0) - std::acos(-1.0) / 4;
  for (int i = 0; i < 5; ++i) {
    // The new bullets take slots 1 to 5, after the splitting bullet's own slot 0.
    const EnemyBullet& n = pools.bullets[i + 1];
    EXPECT_NEAR(n.angle, base + i * 0.39269909262657166, 1e-12);
    EXPECT_EQ(n.colour, 9);
    EXPECT_EQ(n.power, 16);
    EXPECT_EQ(n.life, 255);
    EXPECT_DOUBLE_EQ(n.x, 100.0);
  }
  EXPECT_EQ(SoundCount("se_enemy_shot01.wav"), 1);
  EXPECT_EQ(EffectsOfKind(kEffectBulletChange), 1);
}

TEST_F(CombatTest, TheBlastExplosionHitsEveryEnemyInItsSquare) {
  // Reach 70 around x 600 covers 530 ... 670: enemy 0's box 508 ... 556 overlaps it, and enemy 1
  // at 708 lies outside.
  progress.shotLevel[kShotBlast] = 1;  // reach 70, damage 21
  PutEnemy(0, 500, 1300);          // unmirrored box 508 ... 556: overlaps 600 - 70
  PutEnemy(1, 700, 1300);          // 708 > 670: out of reach
  Enemy& immune = PutEnemy(2, 560, 1300);
  immune.resist[kShotBlast] = 0.0;
  BlastExplosion(600, 1330);
  // Enemy 0 loses 21 and gets a stun of 6; the immune enemy keeps 100, plays the no-damage sound
  // and shows the one sword-hit spark.
  EXPECT_EQ(enemies[0].life, 79);
  EXPECT_EQ(enemies[0].hitStun, 6);
  EXPECT_EQ(enemies[1].life, 100);
  EXPECT_EQ(enemies[2].life, 100);
  EXPECT_EQ(SoundCount("se_hit02.wav"), 1);
  EXPECT_EQ(SoundCount("se_nodamage.wav"), 1);
  EXPECT_EQ(SoundCount("se_blast.wav"), 1);
  EXPECT_EQ(EffectsOfKind(kEffectBlast), 1);
  EXPECT_EQ(EffectsOfKind(kEffectSwordHit), 1);
}

TEST_F(CombatTest, AKilledEnemyIsHandedToKillEnemy) {
  // At life 10, one gatling shot of power 18 kills; the enemy count drops to 0, no enemy bar is
  // shown and one se_bom01.wav is played.
  Enemy& e = PutEnemy(0, 480, kStandY);
  e.life = 10;
  PlayFrame(Input{.shot = 1});
  PlayFrames(10);
  EXPECT_LE(enemies[0].life, 0);
  EXPECT_EQ(enemyCount, 0);
  EXPECT_EQ(enemyBarTimer, 0);  // the killing blow shows no bar
  EXPECT_EQ(SoundCount("se_bom01.wav"), 1);
}

// A blast that kills draws its numbers as the blast's own order has it: the cloud's angle, the
// spark's angle and two spread draws, then the kill's explosion (angle, scale) and drop rolls.
TEST_F(CombatTest, AKillingBlastDrawsItsSparkBeforeTheKill) {
  progress.shotLevel[kShotBlast] = 1;
  Enemy& e = PutEnemy(0, 500, 1300);
  e.life = 5;
  e.dropChance = 100;
  // The copy keeps the enemy as it was before the blast, so RollDrop below rolls the same drop
  // that the real kill will.
  const Enemy dying = e;
  // The expected records, from the same seed in the expected order.
  SeedRandom(4242);
  const int cloudAngle = RandomUpTo(360);
  const int sparkAngle = RandomUpTo(360);
  const int spread1 = RandomUpTo(3);
  const int spread2 = RandomUpTo(3);
  const int blastAngle = RandomUpTo(360);
  const int blastScale = RandomUpTo(6);
  RollDrop(dying);
  ASSERT_EQ(pools.liveItems, 1);
  const DroppedItem drop = pools.items[0];
  // The rehearsed drop is removed so that the blast's own drop lands in slot 0.
  ClearDroppedItems();
  // Reseeding replays the same random sequence, so each draw in the blast must come in the order
  // of the rehearsal above.
  SeedRandom(4242);
  BlastExplosion(600, 1330);
  const auto radians = [](int degrees) { return degrees * std::numbers::pi / 180.0; };
  ASSERT_EQ(pools.effects[0].kind, kEffectBlast);
  EXPECT_DOUBLE_EQ(pools.effects[0].angle, radians(cloudAngle));
  ASSERT_EQ(pools.effects[1].kind, kEffectSwordHit);
  EXPECT_DOUBLE_EQ(pools.effects[1].angle, radians(sparkAngle));
  // The spark's scale is 1.4 shifted by 0.1 for each unit of difference between the two spread
  // draws.
  EXPECT_DOUBLE_EQ(pools.effects[1].scale, 1.4 + 0.1 * (spread1 - spread2));
  ASSERT_EQ(pools.effects[2].kind, kEffectExplosion);
  EXPECT_DOUBLE_EQ(pools.effects[2].angle, radians(blastAngle));
  EXPECT_DOUBLE_EQ(pools.effects[2].scale, blastScale * 0.1 + 1 + 0.3);
  ASSERT_EQ(pools.liveItems, 1);
  EXPECT_EQ(pools.items[0].kind, drop.kind);
  EXPECT_EQ(pools.items[0].x, drop.x);
  EXPECT_EQ(pools.items[0].y, drop.y);
}

}  // namespace
