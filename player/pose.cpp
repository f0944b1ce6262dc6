// The player's poses: each a list of sheet cells with their durations, the one-off crouch
// transition in front of the pose that follows a crouch, and the animation step.
#include <algorithm>
#include <initializer_list>

#include "player/player.h"
#include "player/player_state.h"

namespace {

struct Step {
  int cell;
  int frames;
};

constexpr int kPoseCount = 10;
constexpr Step kCrouchTransition = {15, 3};

constexpr std::initializer_list<Step> kStandSteps = {{0, 9}, {1, 9}, {2, 9}, {1, 6}};
constexpr std::initializer_list<Step> kRunSteps = {{3, 6}, {4, 6}, {5, 6}, {6, 6}, {7, 6}, {8, 6}};
// The last step of a rise or fall holds until the next pose.
constexpr std::initializer_list<Step> kRiseSteps = {{9, 3}, {10, 3}, {11, 999}};
constexpr std::initializer_list<Step> kFallSteps = {{12, 4}, {13, 4}, {14, 999}};
constexpr std::initializer_list<Step> kCrouchSteps = {{15, 3}, {16, 9}, {17, 9}, {18, 9}, {17, 6}};
constexpr std::initializer_list<Step> kSwingSteps = {{0, 3}, {1, 1}, {2, 1}, {3, 1},
                                                     {4, 1}, {5, 6}, {6, 4}, {7, 3}};
constexpr std::initializer_list<Step> kDashSteps = {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {2, 3}};

void FillSteps(std::initializer_list<Step> steps, int from) {
  int i = from;
  for (const Step& step : steps) {
    if (i >= kPoseSteps) break;
    player.poseCells[i] = step.cell;
    player.poseDurations[i] = step.frames;
    ++i;
  }
}

// Everything after step `from` - 1 is cleared, so the list ends where the new steps end.
void ClearStepsFrom(int from) {
  std::fill(player.poseCells.begin() + from, player.poseCells.end(), 0);
  std::fill(player.poseDurations.begin() + from, player.poseDurations.end(), 0);
}

void ApplySwing(int swordState) {
  ClearStepsFrom(0);
  FillSteps(kSwingSteps, 0);
  player.swordState = swordState;
}

void ApplyCrouch() {
  ClearStepsFrom(0);
  FillSteps(kCrouchSteps, 0);
  player.crouching = 1;
  player.poseLoopsFromOne = 1;
}

}  // namespace

void SetPose(int pose) {
  if (pose == player.poseId || pose < 0 || pose >= kPoseCount) return;
  int k = 0;
  if (player.poseId == kPoseCrouch) {
    // Standing up from a crouch shows one crouch cell first, never repeated by the loop.
    player.poseCells[0] = kCrouchTransition.cell;
    player.poseDurations[0] = kCrouchTransition.frames;
    player.poseLoopsFromOne = 1;
    k = 1;
  } else {
    player.poseLoopsFromOne = 0;
  }
  player.poseId = pose;
  player.poseTick = 0;
  player.poseFrame = 0;
  player.crouching = 0;
  player.swordState = 0;
  ClearStepsFrom(k);
  switch (pose) {
    case kPoseStand: FillSteps(kStandSteps, k); break;
    case kPoseRun: FillSteps(kRunSteps, k); break;
    case kPoseRise: FillSteps(kRiseSteps, k); break;
    case kPoseFall: FillSteps(kFallSteps, k); break;
    case kPoseCrouch: ApplyCrouch(); break;
    case kPoseSwing: ApplySwing(1); break;
    case kPoseJumpSwing: ApplySwing(2); break;
    case kPoseCrouchSwing: ApplySwing(3); break;
    case kPoseCrouchNoTransition:
      ApplyCrouch();
      player.poseFrame = 1;
      player.poseId = kPoseCrouch;
      break;
    case kPoseDash:
      ClearStepsFrom(0);
      FillSteps(kDashSteps, 0);
      player.poseLoopsFromOne = 1;
      player.dashState = 1;
      break;
  }
}

void AdvancePose() {
  if (player.poseFrame < 0 || player.poseFrame >= kPoseSteps) player.poseFrame = 0;
  player.poseTick += 1;
  if (player.poseTick < player.poseDurations[player.poseFrame]) return;
  player.poseTick = 0;
  player.poseFrame += 1;
  if (player.poseFrame >= kPoseSteps || player.poseDurations[player.poseFrame] == 0) {
    player.poseFrame = player.poseLoopsFromOne == 1 ? 1 : 0;
  }
}
