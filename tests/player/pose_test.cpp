// The poses: their step tables, the crouch transition with poseLoopsFromOne, the end of a
// swing; and golden frames of the player draw.
#include <gtest/gtest.h>

#include <vector>

#include "items/progress.h"
#include "platform/kit.h"
#include "player/player.h"
#include "player/player_state.h"
#include "shell/input.h"
#include "tests/player/player_fixture.h"
#include "world/world_state.h"

namespace {

using player_test::Input;
using player_test::PlayerTest;

class PoseTest : public PlayerTest {};

// The cell shown in each of the next `frames` draws: the first is the cell SetPose left.
std::vector<int> CellsOver(int frames) {
  std::vector<int> cells;
  for (int i = 0; i < frames; ++i) {
    cells.push_back(player.poseCells[player.poseFrame]);
    AdvancePose();
  }
  return cells;
}

std::vector<int> Repeat(std::initializer_list<std::pair<int, int>> steps) {
  std::vector<int> cells;
  for (const auto& [cell, frames] : steps) cells.insert(cells.end(), frames, cell);
  return cells;
}

TEST_F(PoseTest, EachPoseRunsItsStepsAndLoopsOrHolds) {
  const struct {
    int pose;
    int frames;
    std::vector<int> cells;
  } cases[] = {
      {kPoseStand, 33 + 9, Repeat({{0, 9}, {1, 9}, {2, 9}, {1, 6}, {0, 9}})},
      {kPoseRun, 36 + 6, Repeat({{3, 6}, {4, 6}, {5, 6}, {6, 6}, {7, 6}, {8, 6}, {3, 6}})},
      {kPoseRise, 20, Repeat({{9, 3}, {10, 3}, {11, 14}})},
      {kPoseFall, 20, Repeat({{12, 4}, {13, 4}, {14, 12}})},
      // The crouch loops from its second step.
      {kPoseCrouch, 36 + 9, Repeat({{15, 3}, {16, 9}, {17, 9}, {18, 9}, {17, 6}, {16, 9}})},
      {kPoseDash, 15 + 6, Repeat({{0, 3}, {1, 3}, {2, 3}, {3, 3}, {2, 3}, {1, 3}, {2, 3}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pose);
    player.poseId = kPoseNone;
    SetPose(c.pose);
    EXPECT_EQ(CellsOver(c.frames), c.cells);
  }
}

TEST_F(PoseTest, LeavingACrouchShowsOneTransitionStepThatTheLoopSkips) {
  SetPose(kPoseCrouch);
  EXPECT_EQ(player.crouching, 1);
  SetPose(kPoseStand);
  EXPECT_EQ(player.crouching, 0);
  EXPECT_EQ(player.poseLoopsFromOne, 1);
  EXPECT_EQ(CellsOver(3 + 33 + 9), Repeat({{15, 3}, {0, 9}, {1, 9}, {2, 9}, {1, 6}, {0, 9}}));
  // From any other pose there is no transition.
  SetPose(kPoseRun);
  EXPECT_EQ(player.poseLoopsFromOne, 0);
  EXPECT_EQ(player.poseCells[0], 3);
  // Applying the current pose again changes nothing.
  AdvancePose();
  SetPose(kPoseRun);
  EXPECT_EQ(player.poseTick, 1);
}

TEST_F(PoseTest, SwingPosesSetTheirSwordStateAndPoseEightCrouchesWithoutTransition) {
  const int states[3] = {1, 2, 3};
  for (int i = 0; i < 3; ++i) {
    player.poseId = kPoseNone;
    SetPose(kPoseSwing + i);
    EXPECT_EQ(player.swordState, states[i]);
    EXPECT_EQ(CellsOver(11), Repeat({{0, 3}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 4}}));
  }
  SetPose(kPoseCrouchNoTransition);
  EXPECT_EQ(player.poseId, kPoseCrouch);
  EXPECT_EQ(player.poseFrame, 1);
  EXPECT_EQ(player.swordState, 0);
  EXPECT_EQ(player.crouching, 1);
}

TEST_F(PoseTest, ASwingEndsDuringItsLastStepAndACrouchingSwingReturnsToTheCrouch) {
  LoadTestMap(BaseMap(45));
  StandOnRow(320, 45);
  progress.magicSwordLevel = 1;
  PlayFrame(Input{.magicSword = 1});
  int frames = 1;
  while (player.swordState != 0 && frames < 40) {
    PlayFrame();
    ++frames;
  }
  // 3 + 1 + 1 + 1 + 1 + 6 + 4 frames of steps 0-6, then two ticks into step 7.
  EXPECT_EQ(frames, 19);
  EXPECT_EQ(player.poseId, kPoseNone);
  PlayFrame();
  EXPECT_EQ(player.poseId, kPoseStand);  // chosen anew by the next update

  PlayFrame(Input{.pad = kPadDown, .magicSword = 1});
  EXPECT_EQ(player.poseId, kPoseCrouchSwing);
  PlayFrames(18, Input{.pad = kPadDown});
  EXPECT_EQ(player.swordState, 0);
  EXPECT_EQ(player.poseId, kPoseCrouch);
  EXPECT_NE(player.poseCells[player.poseFrame], 15);  // no second transition
}

}  // namespace

namespace {

class PlayerDrawTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    WriteSheets();
    // An icon tile under the probe of the player drawn at (480, 320).
    LoadTestMap(BaseMap(-1).Tile((480 + 32) / 32, (320 + 16) / 32, player_test::kIconId));
    camera = Camera{};
    ClearScreen();
  }
  // Draws the player once at (x, y) in the given pose and facing.
  void DrawAt(int x, int y, int pose, int facing) {
    player.posX = x;
    player.posY = y;
    player.exactX = x;
    player.exactY = y;
    player.facing = facing;
    player.poseId = kPoseNone;
    SetPose(pose);
    DrawPlayer();
  }
};

TEST_F(PlayerDrawTest, GoldenPoses) {
  DrawAt(0, 0, kPoseStand, 1);
  DrawAt(64, 0, kPoseRun, -1);
  DrawAt(128, 0, kPoseCrouch, 1);
  DrawAt(192, 0, kPoseRise, -1);
  DrawAt(256, 0, kPoseFall, 1);
  // Shooting poses: sheet a early and late in the pose, sheet b in between.
  player.aimDir = 1;
  player.shotPoseTimer = 20;
  DrawAt(0, 80, kPoseStand, 1);
  player.aimDir = 2;
  player.shotPoseTimer = 10;
  DrawAt(64, 80, kPoseStand, -1);
  player.aimDir = 3;
  player.shotPoseTimer = 3;
  DrawAt(128, 80, kPoseCrouch, 1);
  player.aimDir = 0;
  player.shotPoseTimer = 0;
  // Swings: facing left, the sword sheets reach 64 (standing) or 32 pixels further left.
  DrawAt(128, 160, kPoseSwing, -1);
  DrawAt(256, 160, kPoseJumpSwing, -1);
  DrawAt(352, 160, kPoseCrouchSwing, 1);
  player.swordState = 0;
  // A dash with three afterimages behind it.
  dashTrail.counter = 3;
  for (int i = 0; i < 4; ++i) dashTrail.entries[i] = {40 + 20 * (3 - i), 260, 4 + i, 1, 1};
  DrawAt(120, 260, kPoseDash, 1);
  player.dashState = 0;
  dashTrail = DashTrail{};
  // Blinking: drawn when the timer, after its countdown, is a multiple of 3.
  player.invulnTimer = 4;
  DrawAt(256, 260, kPoseStand, 1);
  player.invulnTimer = 3;
  DrawAt(320, 260, kPoseStand, 1);
  player.invulnTimer = 0;
  // The field icon grows for 8 frames above the head.
  fieldIcon = FieldIconState{};
  DrawAt(480, 320, kPoseStand, 1);
  for (int i = 0; i < 4; ++i) DrawPlayer();
  ExpectMatchesGolden("player_poses");
}

}  // namespace
