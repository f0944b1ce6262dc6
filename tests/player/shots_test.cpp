// Firing and the shot pass: costs and bursts, the cooldown, fans, wave shots, blasts, created
// blocks and broken walls.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numbers>

#include "items/progress.h"
#include "platform/kit.h"
#include "player/player.h"
#include "player/player_state.h"
#include "player/pools.h"
#include "player/shots.h"
#include "shell/input.h"
#include "tests/player/player_fixture.h"
#include "world/tile_map.h"
#include "world/world_state.h"

namespace {

using player_test::Input;
using player_test::PlayerTest;
using player_test::kBreakableId;
using player_test::kFloorId;

constexpr int kFloorRow = 45;
constexpr double kRecovery = 0.09;  // magic per frame at recovery level 1

class ShotsTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    LoadTestMap(BaseMap(kFloorRow));
    StandOnRow(320, kFloorRow);
    progress.magic = 60.0;
  }
  int ShotSounds(int kind) {
    static const char* const kFiles[5] = {"se_shot01.wav", "se_shot02.wav", "se_shot03.wav",
                                          "se_shot04.wav", "se_shot05.wav"};
    return SoundCount(kFiles[kind]);
  }
  int EffectsOfKind(int kind) {
    int count = 0;
    for (const Effect& e : pools.effects) count += (e.active == 1 && e.kind == kind) ? 1 : 0;
    return count;
  }
  // Fires one press of `kind` and lets `frames` frames pass, recording when shot sounds came.
  std::vector<int> PressAndRecord(int kind, int frames) {
    player.currentShot = kind;
    std::vector<int> fired;
    for (int frame = 1; frame <= frames; ++frame) {
      const int before = ShotSounds(kind);
      PlayFrame(Input{.shot = frame == 1 ? 1 : 0});
      if (ShotSounds(kind) > before) fired.push_back(frame);
    }
    return fired;
  }
};

TEST_F(ShotsTest, GatlingBurstsAndCostsAtLevelsOneAndEight) {
  const struct {
    int level;
    std::vector<int> frames;  // frames that fire
    double costEach;
    std::vector<int> powers;
    std::vector<int> variants;
  } cases[] = {
      {1, {1, 4}, 2.05, {18, 16}, {0, 0}},
      {8, {1, 4, 7}, (1.9 + 1.2) * 0.7, {39, 30, 28}, {3, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    ResetPools();
    progress.shotLevel[kShotGatling] = c.level;
    progress.magic = 60.0;
    player.gatlingPhase = 0;
    player.shotCooldown = 0;
    EXPECT_EQ(PressAndRecord(kShotGatling, 12), c.frames);
    const double shots = static_cast<double>(c.frames.size());
    EXPECT_NEAR(progress.magic, 60.0 - shots * c.costEach + 12 * kRecovery, 1e-9);
    for (size_t i = 0; i < c.powers.size(); ++i) {
      EXPECT_EQ(pools.shots[i].power, c.powers[i]) << i;
      EXPECT_EQ(pools.shots[i].spriteVariant, c.variants[i]) << i;
      EXPECT_EQ(pools.shots[i].stun, 2);
      EXPECT_EQ(pools.shots[i].spriteBase, 0);
    }
    EXPECT_DOUBLE_EQ(pools.shots[0].velX, 10.0);
    EXPECT_DOUBLE_EQ(pools.shots[1].velX, 9.0);
    EXPECT_EQ(player.gatlingPhase, 0);
    EXPECT_EQ(player.shotRepeat, 0);
  }
}

TEST_F(ShotsTest, APressDuringTheCooldownFiresWhenItEnds) {
  progress.shotLevel[kShotStorm] = 1;
  player.currentShot = kShotStorm;
  std::vector<int> fired;
  for (int frame = 1; frame <= 14; ++frame) {
    const int before = ShotSounds(kShotStorm);
    // Pressed on frame 1, released, pressed again on frame 5 and held.
    PlayFrame(Input{.shot = (frame == 1 || frame >= 5) ? 1 : 0});
    if (ShotSounds(kShotStorm) > before) fired.push_back(frame);
  }
  EXPECT_EQ(fired, (std::vector<int>{1, 10}));
}

TEST_F(ShotsTest, WithoutEnoughMagicThePressIsSpent) {
  progress.magic = 2.0;  // a level-1 gatling shot costs 2.05
  PlayFrame(Input{.shot = 1});
  EXPECT_EQ(pools.liveShots, 0);
  EXPECT_EQ(player.shotRepeat, 0);
  EXPECT_EQ(ShotSounds(kShotGatling), 0);
  EXPECT_EQ(pools.liveEffects, 0);  // no flash either
  progress.magic = 50.0;
  PlayFrame(Input{.shot = 1});  // still the same press
  EXPECT_EQ(pools.liveShots, 0);
}

TEST_F(ShotsTest, StormFansInSinglePrecisionSteps) {
  const double step30 = static_cast<float>(std::numbers::pi / 6);
  const double step60 = static_cast<float>(std::numbers::pi / 3);
  const struct {
    int level;
    std::vector<double> angles;
  } cases[] = {{1, {-step30, 0.0, step30}}, {8, {-step60, -step30, 0.0, step30, step60}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    ResetPools();
    progress.shotLevel[kShotStorm] = c.level;
    player.shotCooldown = 0;
    FireShot(kShotStorm);
    ASSERT_EQ(pools.liveShots, static_cast<int>(c.angles.size()));
    for (size_t i = 0; i < c.angles.size(); ++i) {
      EXPECT_DOUBLE_EQ(pools.shots[i].angle, c.angles[i]);
      EXPECT_DOUBLE_EQ(pools.shots[i].velX, 8 * std::cos(c.angles[i]));
      EXPECT_EQ(pools.shots[i].power, 2 * c.level + 20);
    }
    EXPECT_EQ(player.shotCooldown, 9);
  }
}

TEST_F(ShotsTest, OriginAndAimFollowFacingCrouchAndDirections) {
  const struct {
    int facing;
    int pose;
    int pad;
    int holdDown;
    double x;
    double y;
    double angle;
    int aimDir;
  } cases[] = {
      {1, kPoseStand, 0, 0, 320 + 56, 1376 + 7, 0.0, 1},
      {-1, kPoseStand, 0, 0, 320 - 16, 1376 + 7, std::numbers::pi, 1},
      {1, kPoseStand, kPadUp, 0, 320 + 48, 1376 - 11, std::atan2(-1.0, 1.0), 2},
      {1, kPoseRun, 0, 0, 320 + 61, 1376 + 9, 0.0, 1},
      {-1, kPoseCrouch, 0, 0, 320 - 17, 1376 + 21, std::numbers::pi, 1},
      // Down aims down only standing; HoldDown aims down whatever the pose.
      {1, kPoseCrouch, kPadDown, 0, 320 + 57, 1376 + 21, 0.0, 1},
      {1, kPoseCrouch, 0, 1, 320 + 44, 1376 + 48, std::atan2(1.0, 1.0), 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "facing " << c.facing << " pose " << c.pose << " pad "
                                    << c.pad);
    ResetPools();
    player.facing = c.facing;
    player.poseId = kPoseNone;
    SetPose(c.pose);
    player.shotCooldown = 0;
    player.shotPoseTimer = 0;
    Hold(Input{.pad = c.pad, .holdDown = c.holdDown});
    FireShot(kShotBlast);
    EXPECT_DOUBLE_EQ(pools.shots[0].x, c.x);
    EXPECT_DOUBLE_EQ(pools.shots[0].y, c.y);
    EXPECT_DOUBLE_EQ(pools.shots[0].angle, c.angle);
    EXPECT_EQ(player.aimDir, c.aimDir);
    EXPECT_EQ(player.shotPoseTimer, 20);
    // The muzzle flash follows the player: x is relative to posX.
    EXPECT_DOUBLE_EQ(pools.effects[0].x, c.x - 320 - (c.facing > 0 ? 10 : 6));
    EXPECT_DOUBLE_EQ(pools.effects[0].angle, c.angle);
    EXPECT_EQ(pools.effects[0].kind, kShotBlast);
  }
}

TEST_F(ShotsTest, WaveShotsDriftApartAndPassWallsWhereGatlingShotsStop) {
  LoadTestMap(BaseMap(kFloorRow).Fill(14, 40, 14, 44, kFloorId));
  StandOnRow(320, kFloorRow);
  progress.shotLevel[kShotWave] = 1;
  player.currentShot = kShotWave;
  PlayFrame(Input{.shot = 1});
  ASSERT_EQ(pools.liveShots, 2);
  EXPECT_DOUBLE_EQ(pools.shots[0].accelY, -8.0);
  EXPECT_DOUBLE_EQ(pools.shots[1].accelY, 8.0);
  const double startY = 1376 + 7;  // the shot's origin
  PlayFrames(7);  // 8 moves: the drift reverses after the eighth
  EXPECT_DOUBLE_EQ(pools.shots[0].y, startY - 64.0);
  EXPECT_DOUBLE_EQ(pools.shots[0].accelY, 8.0);
  PlayFrames(12);
  EXPECT_EQ(pools.liveShots, 2);
  EXPECT_GT(pools.shots[0].x, 15 * 32);  // beyond the wall on column 14

  ResetPools();
  player.currentShot = kShotGatling;
  player.shotCooldown = 0;
  PlayFrame();
  PlayFrames(14, Input{.shot = 1});
  EXPECT_EQ(pools.liveShots, 0);
  EXPECT_GE(EffectsOfKind(kEffectShotStop) + SoundCount("se_blast.wav"), 1);
}

TEST_F(ShotsTest, MasterWaveAddsTwoStraightShotsOnOneLine) {
  progress.shotLevel[kShotWave] = 8;
  Hold(Input{.pad = kPadUp});
  FireShot(kShotWave);
  ASSERT_EQ(pools.liveShots, 4);
  // Aiming up: drift (4 * facing * h, i) for the pairs, none for the straight ones.
  EXPECT_DOUBLE_EQ(pools.shots[0].accelX, -4.0);
  EXPECT_DOUBLE_EQ(pools.shots[0].accelY, -4.0);
  EXPECT_DOUBLE_EQ(pools.shots[1].accelX, 0.0);
  EXPECT_EQ(pools.shots[1].power, 28);
  EXPECT_EQ(pools.shots[1].waveTimer, 0);
  EXPECT_DOUBLE_EQ(pools.shots[2].accelX, 4.0);
  EXPECT_EQ(pools.shots[2].power, 34);
  EXPECT_EQ(pools.shots[3].spriteBase, 12);
}

TEST_F(ShotsTest, ABlastExplodesWhereItLandsButNotOffScreen) {
  progress.shotLevel[kShotBlast] = 1;
  player.currentShot = kShotBlast;
  PlayFrame(Input{.shot = 1});
  PlayFrames(40);
  EXPECT_EQ(SoundCount("se_blast.wav"), 1);
  EXPECT_EQ(pools.liveShots, 0);

  // From a ledge high above the field's floor the blast falls out of the view.
  LoadTestMap(BaseMap(-1).Fill(8, 10, 12, 10, kFloorId));
  StandOnRow(320, 10);
  ResetPools();
  player.shotCooldown = 0;
  PlayFrame();
  PlayFrame(Input{.shot = 1});
  bool sawBlast = false;
  for (int frame = 0; frame < 140; ++frame) {
    PlayFrame();
    sawBlast = sawBlast || EffectsOfKind(kEffectBlast) > 0;
  }
  EXPECT_EQ(pools.liveShots, 0);
  EXPECT_FALSE(sawBlast);
  EXPECT_EQ(SoundCount("se_blast.wav"), 1);
}

TEST_F(ShotsTest, CreateBlocksAreRefusedBesideThePlayerAndLimitedToOne) {
  progress.shotLevel[kShotCreate] = 1;
  player.currentShot = kShotCreate;
  // A wall right in front (column 12): the shot's point enters it inside the guard area.
  LoadTestMap(BaseMap(kFloorRow).Fill(12, 40, 12, 44, kFloorId).Fill(16, 40, 16, 44, kFloorId));
  StandOnRow(320, kFloorRow);
  PlayFrame(Input{.shot = 1});
  PlayFrames(20);
  EXPECT_EQ(pools.createdBlocks, 0);
  EXPECT_EQ(SoundCount("se_blockcreate.wav"), 0);

  // Further away (column 16, the player beyond column 12 now): a block in the cell before it.
  StandOnRow(416, kFloorRow);
  progress.magic = 60.0;
  PlayFrame(Input{.shot = 1});
  int made = 0;  // frames since the block appeared, its own frame included
  for (int frame = 0; frame < 20; ++frame) {
    PlayFrame();
    if (pools.createdBlocks > 0) ++made;
  }
  EXPECT_EQ(pools.createdBlocks, 1);
  EXPECT_EQ(TileIdAt(15, 43), player_test::kBlockId);
  // 3 * level + 90, counted down from the frame after (the blocks count before the shots).
  EXPECT_EQ(pools.blocks[0].timer, 93 - (made - 1));
  EXPECT_NEAR(progress.magic, 60.0 - 5.05 - 16.0 + 21 * kRecovery, 1e-9);

  // A second block waits until the first has gone.
  SetTileId(15, 43, 0);
  PlayFrame(Input{.shot = 1});
  PlayFrames(20);
  EXPECT_EQ(pools.createdBlocks, 1);
  EXPECT_EQ(TileIdAt(15, 43), 0);

  // From level 8, two at a time.
  progress.shotLevel[kShotCreate] = 8;
  PlayFrame(Input{.shot = 1});
  PlayFrames(20);
  EXPECT_EQ(pools.createdBlocks, 2);
}

TEST_F(ShotsTest, BreakPowerLetsGatlingShotsBreakWalls) {
  LoadTestMap(BaseMap(kFloorRow).Fill(16, 40, 16, 44, kBreakableId));
  StandOnRow(320, kFloorRow);
  PlayFrame(Input{.shot = 1});
  PlayFrames(20);
  EXPECT_EQ(TileIdAt(16, 43), kBreakableId);
  progress.items[BreakPower] = 1;
  PlayFrame(Input{.shot = 1});
  PlayFrames(20);
  EXPECT_EQ(TileIdAt(16, 43), 0);
  EXPECT_EQ(SoundCount("se_blockbreak.wav"), 1);
}

}  // namespace

namespace {

TEST_F(ShotsTest, AbsurdLevelsFromADebugStartStayDefined) {
  progress.shotLevel = {INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX};
  progress.magicSwordLevel = INT_MAX;
  progress.magicMax = INT_MAX;
  for (int kind = 0; kind < 5; ++kind) {
    progress.magic = 1e12;
    player.shotCooldown = 0;
    FireShot(kind);
    EXPECT_GT(pools.liveShots, 0) << kind;
  }
  PlayFrames(5, Input{.magicSword = 1});
  EXPECT_GT(pools.shots[0].power, 0);
}

}  // namespace
