// Hurting the player, the recovery point, death and the game-over screen.
#include <gtest/gtest.h>

#include <cmath>

#include "enemies/enemy.h"
#include "items/hud.h"
#include "items/progress.h"
#include "platform/kit.h"
#include "platform/runner.h"
#include "player/damage.h"
#include "player/player.h"
#include "player/player_state.h"
#include "player/pools.h"
#include "shell/assets.h"
#include "shell/shell_state.h"
#include "tests/player/player_fixture.h"
#include "world/world_state.h"

namespace {

using player_test::Input;
using player_test::PlayerTest;

// Each test starts with the player standing on a floor at row 45, at x 320.
class DamageTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    LoadTestMap(BaseMap(45));
    StandOnRow(320, 45);
  }
};

// HurtPlayer takes amount, invulnerability, knock-back flag and the effect's x and y; the amount
// is taken whole, with no defence, so 128 - 12 = 116 and 128 - 9 = 119.
TEST_F(DamageTest, HurtPlayerAppliesTheCommonRule) {
  const struct {
    int amount;
    int invuln;
    int knockBack;
    int facing;
    int life;
    double velX;
  } cases[] = {
      {12, 48, 0, 1, 116, 0.0},    // spikes
      {9, 40, 1, 1, 119, -2.5},    // a bullet: knocked away from the facing
      {9, 64, 1, -1, 119, 2.5},    // a body, facing left
      {500, 40, 1, 1, 0, -2.5},    // never below 0
  };
  // Only knock-back 1 changes velX, pushing 2.5 away from the facing: -2.5 facing right, 2.5
  // facing left.
  for (const auto& c : cases) {
    ResetPools();
    progress.life = 128;
    player.velX = 0.0;
    player.facing = c.facing;
    hud.lifeTrailDelay = 0;
    HurtPlayer(c.amount, c.invuln, c.knockBack, 100, 200);
    EXPECT_EQ(progress.life, c.life);
    EXPECT_EQ(player.invulnTimer, c.invuln);
    EXPECT_DOUBLE_EQ(player.velX, c.velX);
    EXPECT_EQ(hud.lifeTrailDelay, 40);
    EXPECT_EQ(pools.effects[0].kind, kEffectPlayerHurt);
    EXPECT_EQ(pools.effects[0].frameCount, 16);
    EXPECT_DOUBLE_EQ(pools.effects[0].x, 100.0);
    EXPECT_DOUBLE_EQ(pools.effects[0].y, 200.0);
  }
  // Each of the four cases plays one se_hit01.wav.
  EXPECT_EQ(SoundCount("se_hit01.wav"), 4);
}

TEST_F(DamageTest, AHitForLessThanTheDefenceStillCostsOne) {
  progress.defenseLevel = 6;
  // With defence 6, 30 costs 24, and 2, 6 and 7 all cost 1, since 7 - 6 is already 1.
  EXPECT_EQ(DamageAfterDefence(2), 1);
  EXPECT_EQ(DamageAfterDefence(6), 1);
  EXPECT_EQ(DamageAfterDefence(7), 1);
  EXPECT_EQ(DamageAfterDefence(30), 24);
  progress.defenseLevel = -5;  // a debug start may set anything
  // With defence -5, the largest int comes back as itself and does not wrap to a negative number.
  EXPECT_EQ(DamageAfterDefence(2147483647), 2147483647);
}

TEST_F(DamageTest, InvulnerabilityCountsDownInTheDrawAndTheBodyBlinks) {
  HurtPlayer(5, 40, 1, 0, 0);
  int drawnFrames = 0;
  for (int frame = 1; frame <= 40; ++frame) {
    PlayFrame();
    // After each frame, a body frame is counted when the timer is a positive multiple of 3; from
    // 39 down to 3 that is 13 frames.
    if (player.invulnTimer >= 1 && player.invulnTimer % 3 == 0) ++drawnFrames;
  }
  EXPECT_EQ(player.invulnTimer, 0);
  EXPECT_EQ(drawnFrames, 13);  // 39, 36, ..., 3
}

TEST_F(DamageTest, RecoveryPointFillsLifeAndMagicBehindAWhiteFlash) {
  progress.life = 20;
  progress.magic = 3.5;
  progress.lifeMax = 144;
  enemyBarTimer = 100;
  player.pendingEvent = 2;
  // The input-read counter measures how many frames the fades take, since each faded frame reads
  // input once.
  const long reads = platform::InputReadCount();
  RecoveryPoint();
  EXPECT_EQ(progress.life, 144);
  EXPECT_DOUBLE_EQ(progress.magic, 128.0);
  EXPECT_EQ(player.pendingEvent, 0);
  EXPECT_EQ(enemyBarTimer, 0);
  EXPECT_EQ(SoundCount("se_recovery.wav"), 1);
  // Two fades of 8 + 1 frames each give 2 * 9 = 18 reads.
  EXPECT_EQ(platform::InputReadCount() - reads, 2 * 9);  // two 8 + 1 frame fades
}

TEST_F(DamageTest, DeathFreezesThenBurstsStarsFromThePlayer) {
  music.currentMusicName = "BGM_Dungeon.mp3";
  camera = Camera{100, 1000};
  progress.life = 0;
  // The draws for the first star are made ahead in the same order, then the seed is set again for
  // the real death.
  SeedRandom(99);
  const int cell = RandomUpTo(5);
  const int dy = RandomUpTo(480) - 240;
  const int dx = RandomUpTo(640) - 320;
  double speed = RandomUpTo(32) * 0.1;
  // The speed draw is scaled by 0.1 and raised to at least 0.2, so a draw of 0, 1 or 2 all give
  // 0.2.
  if (speed <= 0.2) speed = 0.2;
  SeedRandom(99);
  const int before = GetMilliseconds();
  UpdatePlayer();
  // The death freezes for at least 800 milliseconds before the stars appear.
  EXPECT_GE(GetMilliseconds() - before, 800);
  EXPECT_EQ(player.gameOver, 1);
  EXPECT_EQ(music.currentMusicName, "");
  const DeathStar& star = gameOverState.stars[0];
  // Stars start in screen space at the player's middle: 320 - 100 + 16 = 236 and 1376 - 1000 + 32
  // = 408.
  EXPECT_DOUBLE_EQ(star.x, 320 - 100 + 16);
  EXPECT_DOUBLE_EQ(star.y, 1376 - 1000 + 32);
  EXPECT_EQ(star.cell, cell);
  const double direction = std::atan2(static_cast<double>(dy), static_cast<double>(dx));
  EXPECT_DOUBLE_EQ(star.velX, speed * std::cos(direction));
  EXPECT_DOUBLE_EQ(star.velY, speed * std::sin(direction));
  for (const DeathStar& s : gameOverState.stars) EXPECT_EQ(s.active, 1);
}

TEST_F(DamageTest, TheGameOverScreenIgnoresDecideForItsFirst120Frames) {
  progress.life = 0;
  UpdatePlayer();
  ASSERT_EQ(player.gameOver, 1);
  shell.currentScene = kScenePlay;
  // Decide is held through the first 120 draws, and the scene stays in play while the counter
  // climbs to 120.
  for (int frame = 1; frame <= 120; ++frame) {
    Hold(Input{.decide = 1});
    DrawPlayer();
  }
  EXPECT_EQ(gameOverState.counter, 120);
  EXPECT_EQ(shell.currentScene, kScenePlay);
  // The 121st draw with decide held switches the scene to the title.
  Hold(Input{.decide = 1});
  DrawPlayer();
  EXPECT_EQ(shell.currentScene, kSceneTitle);
}

TEST_F(DamageTest, TheGameOverCounterWrapsBackTo200) {
  player.gameOver = 1;
  // From 9999, one draw sets the counter to 200.
  gameOverState.counter = 9999;
  DrawPlayer();
  EXPECT_EQ(gameOverState.counter, 200);
}

}  // namespace
