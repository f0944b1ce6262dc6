// The player's update, probes, poses and draw: running, jumping, dropping through one-way
// floors, dashing, starting the sword, changing and firing shots, magic recovery, coins,
// death and leaving the map.
#pragma once

// Movement tuning (pixels per frame).
constexpr double kRunAccel = 0.5;  // also the friction step
constexpr double kTopSpeed = 3.0;
constexpr double kTopSpeedSpeedUp = 3.75;
constexpr double kDashSpeed = 6.4;
constexpr double kJumpSpeed = -13.0;
constexpr double kJumpSpeedJumpUp = -15.0;
constexpr double kJumpCutSpeed = -0.8;
constexpr double kFallStartSpeed = 0.8;  // walking off a ledge or dropping through a floor
constexpr double kGravity = 0.8;
constexpr double kMaxFallSpeed = 12.0;

// Magic (points per frame unless noted).
constexpr double kDashDrain = 0.15;
constexpr double kDashMinMagic = 1.0;
constexpr int kSwordBaseCost = 13;

// Tile attributes the player reacts to.
constexpr int kAttrFirstFieldIcon = 1;
constexpr int kAttrLastFieldIcon = 8;
constexpr int kAttrOneWay = 10;
constexpr int kAttrSpikes = 12;
constexpr int kAttrCrumbling = 13;

constexpr int kCrumbleFrames = 50;

enum PlayerQueryKind : int {
  kQueryLeftWall = 0,
  kQueryRightWall = 1,
  kQueryCeiling = 2,
  kQueryGround = 3,
  kQueryMayDrop = 4,
  kQueryFieldIcon = 5,
};

enum PoseId : int {
  kPoseStand = 0,
  kPoseRun = 1,
  kPoseRise = 2,
  kPoseFall = 3,
  kPoseCrouch = 4,
  kPoseSwing = 5,
  kPoseJumpSwing = 6,
  kPoseCrouchSwing = 7,
  kPoseCrouchNoTransition = 8,
  kPoseDash = 9,
  kPoseNone = 99,
};

// Once per play frame, the first pass of the play frame.
void UpdatePlayer();
// Once per play frame after shots and enemies; the game-over screen while gameOver is 1.
void DrawPlayer();
// Applies a pose 0-9; the current pose (or a number outside 0-9) changes nothing.
void SetPose(int pose);
// The pose animation's step: one frame on, wrapping at the end of the step list.
void AdvancePose();
// The player-versus-tile probes; 0 for an unknown kind. The ground probe also sets passRow and
// runs the spikes and crumbling floors under the feet.
int PlayerQuery(int kind);
// The magic sword's cost at the current level.
int MagicSwordCost();
