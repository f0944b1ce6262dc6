// The player update on small maps: jumping, the jump cut, one-way floors, the dash, spikes,
// crumbling floors, steering, magic, coins, shot changes, the sword start, demo play and the
// map edges.
#include <gtest/gtest.h>

#include <algorithm>

#include "items/hud.h"
#include "items/progress.h"
#include "platform/kit.h"
#include "player/player.h"
#include "player/player_state.h"
#include "player/pools.h"
#include "shell/input.h"
#include "shell/settings.h"
#include "tests/player/player_fixture.h"
#include "world/tile_map.h"
#include "world/world_state.h"

namespace {

using player_test::Input;
using player_test::PlayerTest;
using player_test::kCrumbleId;
using player_test::kFloorId;
using player_test::kIconId;
using player_test::kOneWayId;
using player_test::kSpikesId;

constexpr int kFloorRow = 45;
constexpr int kStandY = kFloorRow * 32 - 64;  // 1376

class PlayerUpdateTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    LoadTestMap(BaseMap(kFloorRow));
    StandOnRow(320, kFloorRow);
  }
  // Runs frames with the input and returns the highest point (smallest exactY) reached.
  double HighestPoint(int frames, const Input& input) {
    double top = player.exactY;
    for (int i = 0; i < frames; ++i) {
      PlayFrame(input);
      top = std::min(top, player.exactY);
    }
    return top;
  }
};

TEST_F(PlayerUpdateTest, JumpHeightDependsOnJumpUp) {
  const struct {
    int jumpUp;
    double rise;  // sum of the upward speeds: 17 frames from -13, 19 from -15, 0.8 apart
  } cases[] = {{0, 112.2}, {1, 148.2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.jumpUp);
    StandOnRow(320, kFloorRow);
    progress.items[JumpUp] = c.jumpUp;
    const int jumps = SoundCount("se_jump01.wav");
    const double top = HighestPoint(60, Input{.jump = 1});
    EXPECT_NEAR(kStandY - top, c.rise, 1e-9);
    EXPECT_EQ(player.airborne, 0);  // landed again, holding Jump does not jump again
    EXPECT_EQ(player.posY, kStandY);
    EXPECT_EQ(SoundCount("se_jump01.wav"), jumps + 1);
    PlayFrame();  // release, so that the next case presses anew
  }
}

TEST_F(PlayerUpdateTest, ReleasingJumpCutsTheRiseUnlessAMapChangeGaveIt) {
  PlayFrame(Input{.jump = 1});
  EXPECT_DOUBLE_EQ(player.exactY, kStandY - 13.0);
  PlayFrame();  // released: -0.8 this frame, then gravity takes over
  EXPECT_NEAR(player.exactY, kStandY - 13.8, 1e-9);
  EXPECT_NEAR(HighestPoint(30, {}), kStandY - 13.8, 1e-9);

  // Entering a map from below: the upward speed is kept without holding Jump.
  StandOnRow(320, kFloorRow);
  player.airborne = 1;
  player.velY = -13.0;
  player.carriedJump = 1;
  EXPECT_NEAR(kStandY - HighestPoint(40, {}), 112.2, 1e-9);
  EXPECT_EQ(player.carriedJump, 0);  // cleared on landing
}

TEST_F(PlayerUpdateTest, DownAndJumpDropsThroughOneWayFloorsOnly) {
  const struct {
    int floorId;
    bool dropsThrough;
  } cases[] = {{kOneWayId, true}, {kFloorId, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.floorId);
    LoadTestMap(BaseMap(kFloorRow).Fill(0, 30, 75, 30, c.floorId));
    StandOnRow(320, 30);
    PlayFrames(5);
    ASSERT_EQ(player.posY, 30 * 32 - 64);  // it carries the player
    const int jumps = SoundCount("se_jump01.wav");
    PlayFrame(Input{.pad = kPadDown, .jump = 1});
    if (c.dropsThrough) {
      EXPECT_DOUBLE_EQ(player.velY, 0.8 + 0.8);
      EXPECT_EQ(SoundCount("se_jump01.wav"), jumps);
      PlayFrames(30);
      EXPECT_GT(player.posY, 30 * 32);  // below the floor it stood on
    } else {
      EXPECT_EQ(SoundCount("se_jump01.wav"), jumps + 1);
      EXPECT_LT(player.posY, 30 * 32 - 64);
    }
  }
}

TEST_F(PlayerUpdateTest, JumpingUpThroughAOneWayFloorLandsOnIt) {
  LoadTestMap(BaseMap(kFloorRow).Fill(0, 42, 75, 42, kOneWayId));
  StandOnRow(320, kFloorRow);
  PlayFrames(60, Input{.jump = 1});
  EXPECT_EQ(player.airborne, 0);
  EXPECT_EQ(player.posY, 42 * 32 - 64);
  EXPECT_EQ(player.passRow, kNoPassRow);
}

TEST_F(PlayerUpdateTest, TheDashStartsOnlyOnTheGroundAndDrainsMagic) {
  progress.items[HoverDash] = 1;
  progress.magic = 50.0;
  PlayFrame(Input{.dash = 1});
  EXPECT_EQ(player.dashState, 1);
  EXPECT_DOUBLE_EQ(player.velX, 6.4);
  EXPECT_EQ(player.poseId, kPoseDash);
  EXPECT_NEAR(progress.magic, 50.0 - 0.15, 1e-12);
  PlayFrames(9, Input{.dash = 1});
  EXPECT_NEAR(progress.magic, 50.0 - 10 * 0.15, 1e-9);
  EXPECT_NEAR(player.exactX, 320 + 10 * 6.4, 1e-9);

  // A jump out of the dash keeps the dash speed as its top speed while Dash stays held.
  PlayFrame(Input{.pad = kPadRight, .jump = 1, .dash = 1});
  EXPECT_EQ(player.dashState, 2);
  PlayFrames(5, Input{.pad = kPadRight, .jump = 1, .dash = 1});
  EXPECT_DOUBLE_EQ(player.velX, 6.4);
  EXPECT_NEAR(progress.magic, 50.0 - 16 * 0.15, 1e-9);

  // Pressing Dash in the air starts nothing.
  PlayFrames(60);
  StandOnRow(320, kFloorRow);
  player.airborne = 1;
  player.velY = -5.0;
  PlayFrame(Input{.dash = 1});
  EXPECT_EQ(player.dashState, 0);

  // Below 1 magic the dash stops and magic is emptied.
  StandOnRow(320, kFloorRow);
  progress.magic = 0.99;
  PlayFrame(Input{.dash = 1});
  EXPECT_EQ(player.dashState, 0);
  EXPECT_NEAR(progress.magic, 0.09, 1e-12);  // emptied, then this frame's recovery
}

TEST_F(PlayerUpdateTest, RunningOffALedgeEndsTheDash) {
  LoadTestMap(BaseMap(-1).Fill(0, kFloorRow, 12, kFloorRow, kFloorId));
  StandOnRow(320, kFloorRow);
  progress.items[HoverDash] = 1;
  PlayFrames(20, Input{.dash = 1});
  EXPECT_EQ(player.airborne, 1);
  EXPECT_EQ(player.dashState, 0);
}

TEST_F(PlayerUpdateTest, SpikesHurtUnderBothFeetOrOneFootWithNothingUnderTheOther) {
  // Feet probe x + 18 and x + 44: columns 10 and 11 for x = 320.
  const struct {
    int left;
    int right;
    int dash;
    bool hurts;
  } cases[] = {
      {kSpikesId, kSpikesId, 0, true},  {kSpikesId, 0, 0, true},
      {0, kSpikesId, 0, true},          {kSpikesId, kFloorId, 0, false},
      {kOneWayId, kSpikesId, 0, false}, {kSpikesId, kSpikesId, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.left << " " << c.right << " dash " << c.dash);
    MapBuilder map = BaseMap(-1);
    map.Tile(10, kFloorRow, c.left).Tile(11, kFloorRow, c.right);
    LoadTestMap(map);
    StandOnRow(320, kFloorRow);
    progress.life = 128;
    player.invulnTimer = 0;
    progress.items[HoverDash] = c.dash;
    const int hits = SoundCount("se_hit01.wav");
    PlayFrame(Input{.dash = c.dash});
    EXPECT_EQ(progress.life, c.hurts ? 116 : 128);
    EXPECT_EQ(SoundCount("se_hit01.wav"), hits + (c.hurts ? 1 : 0));
    if (c.hurts) {
      EXPECT_EQ(player.invulnTimer, 47);  // 48, less this frame's draw
      EXPECT_EQ(hud.lifeTrailDelay, 39);  // 40, less this frame's HUD
      EXPECT_DOUBLE_EQ(player.velX, 0.0);  // spikes do not knock back
    }
  }
}

TEST_F(PlayerUpdateTest, ACrumblingFloorIsGoneFiftyFramesAfterItWasSteppedOn) {
  LoadTestMap(BaseMap(kFloorRow).Fill(10, 40, 11, 40, kCrumbleId));
  StandOnRow(320, 40);
  PlayFrame();
  EXPECT_EQ(TileIdAt(10, 40), player_test::kBlockId);
  EXPECT_EQ(TileIdAt(11, 40), player_test::kBlockId);
  EXPECT_EQ(pools.liveBlocks, 2);
  EXPECT_EQ(pools.createdBlocks, 0);
  EXPECT_EQ(SoundCount("se_blockchange.wav"), 2);
  EXPECT_EQ(pools.effects[0].kind, kEffectBlockCreate);
  EXPECT_DOUBLE_EQ(pools.effects[0].x, 10 * 32 + 16);
  PlayFrames(48);
  EXPECT_EQ(TileIdAt(10, 40), player_test::kBlockId);
  EXPECT_EQ(player.posY, 40 * 32 - 64);
  PlayFrame();  // the 50th frame since the step
  EXPECT_EQ(TileIdAt(10, 40), 0);
  EXPECT_EQ(pools.liveBlocks, 0);
  PlayFrames(30);
  EXPECT_EQ(player.posY, kStandY);  // fell to the floor below
}

TEST_F(PlayerUpdateTest, SteeringTopSpeedFrictionAndWalls) {
  PlayFrames(10, Input{.pad = kPadRight});
  EXPECT_DOUBLE_EQ(player.velX, 3.0);
  EXPECT_EQ(player.poseId, kPoseRun);
  progress.items[SpeedUp] = 1;
  PlayFrames(10, Input{.pad = kPadRight});
  EXPECT_DOUBLE_EQ(player.velX, 3.75);
  PlayFrames(3);
  EXPECT_DOUBLE_EQ(player.velX, 2.25);  // slides 0.5 per frame
  PlayFrames(10);
  EXPECT_DOUBLE_EQ(player.velX, 0.0);
  EXPECT_EQ(player.poseId, kPoseStand);

  // A wall on column 20 holds the player where x mod 32 is 16, its probe on the wall's edge.
  LoadTestMap(BaseMap(kFloorRow).Fill(20, 40, 20, 44, kFloorId));
  StandOnRow(560, kFloorRow);
  PlayFrames(40, Input{.pad = kPadRight});
  EXPECT_EQ(player.posX, 20 * 32 - 48);
  // And from the other side, a wall on column 5.
  LoadTestMap(BaseMap(kFloorRow).Fill(5, 40, 5, 44, kFloorId));
  StandOnRow(260, kFloorRow);
  PlayFrames(80, Input{.pad = kPadLeft});
  EXPECT_EQ(player.posX, 6 * 32 - 16);
}

TEST_F(PlayerUpdateTest, CrouchingNeedsDownWhileStandingStill) {
  PlayFrame(Input{.pad = kPadDown});
  EXPECT_EQ(player.poseId, kPoseCrouch);
  EXPECT_EQ(player.crouching, 1);
  PlayFrame(Input{.pad = kPadDown | kPadRight});
  EXPECT_EQ(player.poseId, kPoseRun);
  EXPECT_EQ(player.crouching, 0);
}

TEST_F(PlayerUpdateTest, MagicRecoversByLevelAndSlowlyOnCursedMaps) {
  const struct {
    int level;
    int cursed;
    double perFrame;
  } cases[] = {{1, 0, 0.09}, {5, 0, 0.17}, {1, 1, 0.02}, {5, 1, 0.06}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " cursed " << c.cursed);
    progress.magicRecoveryLevel = c.level;
    mapRecord.mapFlags[kMapFlagSlowMagic] = c.cursed;
    progress.magic = 10.0;
    PlayFrames(10);
    EXPECT_NEAR(progress.magic, 10.0 + 10 * c.perFrame, 1e-9);
  }
  progress.magic = 127.95;
  PlayFrame();
  EXPECT_DOUBLE_EQ(progress.magic, 128.0);
}

TEST_F(PlayerUpdateTest, WonCoinsCountInOnePerFrameUpTo9999) {
  progress.coins = 9997;
  progress.pendingCoins = 4;
  PlayFrame();
  EXPECT_EQ(progress.coins, 9998);
  EXPECT_EQ(progress.pendingCoins, 3);
  PlayFrames(5);
  EXPECT_EQ(progress.coins, 9999);
  EXPECT_EQ(progress.pendingCoins, 0);
  EXPECT_EQ(SoundCount("se_itemget01.wav"), 4);
}

TEST_F(PlayerUpdateTest, ShotChangeByEachMethod) {
  progress.shotLevel = {1, 0, 3, 2, 0};
  // Cycling: forward to the next learned kind, backward with HoldDown.
  settings.shotChangeMethod = 1;
  const struct {
    Input input;
    int expected;
  } cycle[] = {{{.shotChange = 1}, 2}, {{.shotChange = 1}, 3}, {{.shotChange = 1}, 0},
               {{.shotChange = 1, .holdDown = 1}, 3}};
  for (const auto& c : cycle) {
    PlayFrame(c.input);
    EXPECT_EQ(player.currentShot, c.expected);
    PlayFrame(c.input);  // still held: no second change
    EXPECT_EQ(player.currentShot, c.expected);
    PlayFrame();
  }
  EXPECT_EQ(SoundCount("se_change.wav"), 4);

  // Direct: the direction picks the kind, an unlearned one falls back to gatling.
  settings.shotChangeMethod = 2;
  const struct {
    int pad;
    int expected;
  } direct[] = {{kPadRight, 2}, {kPadUp, 3}, {kPadLeft, 0}, {kPadDown, 0}, {0, 0}};
  for (const auto& c : direct) {
    player.currentShot = 3;
    PlayFrame(Input{.pad = c.pad, .shotChange = 1});
    EXPECT_EQ(player.currentShot, c.expected) << "pad " << c.pad;
    PlayFrame();
  }

  // Selection window: only the request.
  settings.shotChangeMethod = 0;
  player.currentShot = 0;
  player.gatlingPhase = 1;
  player.shotRepeat = 1;
  PlayFrame(Input{.shotChange = 1});
  EXPECT_EQ(player.shotSelectRequest, 1);
  EXPECT_EQ(player.currentShot, 0);
  EXPECT_EQ(player.gatlingPhase, 0);
}

TEST_F(PlayerUpdateTest, TheSwordNeedsMoreMagicThanItsCostAndCastsOncePerPress) {
  progress.magicSwordLevel = 4;  // cost 4 / 3 + 13 = 14
  progress.magic = 14.0;
  PlayFrame(Input{.magicSword = 1});
  EXPECT_EQ(player.swordState, 0);
  PlayFrame();
  progress.magic = 14.5;
  PlayFrame(Input{.magicSword = 1});
  EXPECT_EQ(player.swordState, 1);
  EXPECT_EQ(player.poseId, kPoseSwing);
  EXPECT_NEAR(progress.magic, 0.5 + 0.09, 1e-12);
  EXPECT_EQ(SoundCount("se_sword.wav"), 1);
  progress.magic = 100.0;
  PlayFrames(30, Input{.magicSword = 1});
  EXPECT_EQ(SoundCount("se_sword.wav"), 1);
  EXPECT_EQ(player.swordState, 0);  // the swing has ended
}

TEST_F(PlayerUpdateTest, AGroundSwingLocksJumpDashAndSteeringButTheSlideGoesOn) {
  progress.magicSwordLevel = 1;
  progress.items[HoverDash] = 1;
  player.velX = 3.0;
  PlayFrame(Input{.magicSword = 1});
  ASSERT_EQ(player.swordState, 1);
  PlayFrame(Input{.pad = kPadLeft, .jump = 1, .dash = 1});
  EXPECT_EQ(player.airborne, 0);
  EXPECT_EQ(player.dashState, 0);
  EXPECT_EQ(player.facing, 1);
  EXPECT_DOUBLE_EQ(player.velX, 2.0);  // friction only
}

TEST_F(PlayerUpdateTest, UpOnAFieldIconRequestsItsEvent) {
  // The icon probe is at (x + 32, y + 16): column 11, row 43 for the standing player.
  LoadTestMap(BaseMap(kFloorRow).Tile(11, 43, kIconId));
  StandOnRow(320, kFloorRow);
  PlayFrame();
  EXPECT_EQ(fieldIcon.fieldIconType, 3);
  EXPECT_EQ(SoundCount("se_fieldicon.wav"), 1);
  EXPECT_EQ(player.pendingEvent, 0);
  PlayFrame(Input{.pad = kPadUp | kPadLeft | kPadRight});  // sideways cancels; no step taken
  EXPECT_EQ(player.pendingEvent, 0);
  PlayFrame(Input{.pad = kPadUp});
  EXPECT_EQ(player.pendingEvent, 2);  // attribute 3: the recovery point
  EXPECT_EQ(SoundCount("se_fieldicon.wav"), 1);
}

TEST_F(PlayerUpdateTest, LifeAtExactlyZeroEndsTheGameAtTheEndOfTheUpdate) {
  progress.life = 1;
  PlayFrame();
  EXPECT_EQ(player.gameOver, 0);
  progress.life = 0;
  const int before = GetMilliseconds();
  UpdatePlayer();
  EXPECT_EQ(player.gameOver, 1);
  EXPECT_GE(GetMilliseconds() - before, 800);  // the picture freezes first
  const double x = player.exactX;
  PlayFrame(Input{.pad = kPadRight, .jump = 1});
  EXPECT_EQ(player.exactX, x);  // the update does nothing any more
}

TEST_F(PlayerUpdateTest, DemoPlayDrawsItsInputInAFixedOrder) {
  settings.demoPlay = 1;
  progress.life = 100;
  SeedRandom(12345);
  const int jumpDraw = RandomUpTo(200);
  const int shotDraw = RandomUpTo(20);
  const int swordDraw = RandomUpTo(1000);
  const int changeDraw = RandomUpTo(1000);
  const int afterwards = RandomUpTo(1 << 20);
  SeedRandom(12345);
  UpdatePlayer();
  EXPECT_DOUBLE_EQ(player.velX, 0.5);
  EXPECT_EQ(player.facing, 1);
  EXPECT_EQ(progress.life, 101);
  EXPECT_EQ(player.airborne, jumpDraw < 10 ? 1 : 0);
  EXPECT_EQ(pools.liveShots > 0, shotDraw > 17);
  if (swordDraw >= 12 && changeDraw >= 12) {
    EXPECT_EQ(RandomUpTo(1 << 20), afterwards);
  }
}

TEST_F(PlayerUpdateTest, WalkingOffTheRightEdgeLoadsTheNeighbourMap) {
  LoadTestMap(BaseMap(kFloorRow), "Test_2-1");
  LoadTestMap(BaseMap(kFloorRow), "Test_1-1");
  StandOnRow(2398, kFloorRow);
  PlayFrames(3, Input{.pad = kPadRight});
  EXPECT_EQ(mapNames.currentMapName, "Test_2-1");
  EXPECT_EQ(player.posX, -16);
}

}  // namespace
