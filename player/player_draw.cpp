// The player draw: the pose animation, the shooting-pose and invulnerability timers, the dash
// afterimages, the body on its sheet, the end of a swing and the field icon above the head.
#include <algorithm>
#include <span>

#include "platform/kit.h"
#include "player/damage.h"
#include "player/player.h"
#include "player/player_state.h"
#include "shell/assets.h"
#include "shell/input.h"
#include "world/world_state.h"

namespace {

constexpr int kTrailDrawn = 3;        // afterimages drawn behind the player
constexpr int kTrailAlphaStep = 64;
constexpr int kTrailAirSwingCell = 12;
constexpr int kTrailGroundOffset = 4;  // dash-sheet afterimage cells follow the dash cells
constexpr int kBlinkPeriod = 3;
constexpr int kShotSheetEarly = 3;     // shotPoseTimer below this or above the next: sheet a
constexpr int kShotSheetLate = 17;
constexpr int kSwordStandShift = 64;   // a left-facing swing reaches left of the body cell
constexpr int kSwordOtherShift = 32;
constexpr int kSwingLastStep = 7;
constexpr int kSwingLastTicks = 2;
constexpr int kIconGrowSteps = 8;
constexpr int kIconLeft = 16;
constexpr int kIconRight = 48;
constexpr int kIconSize = 32;
// Field event by the field-icon attribute 1-8.
constexpr int kFieldEvents[8] = {1, 5, 2, 3, 8, 6, 7, 9};

int Cell(std::span<const int> sheet, int cell) {
  return cell >= 0 && cell < static_cast<int>(sheet.size()) ? sheet[cell] : -1;
}

int CurrentPoseCell() {
  const int frame = player.poseFrame;
  return frame >= 0 && frame < kPoseSteps ? player.poseCells[frame] : 0;
}

void DrawCell(int x, int y, int image, bool mirrored) {
  if (mirrored) {
    DrawImageMirrored(x, y, image, 1);
  } else {
    DrawImage(x, y, image, 1);
  }
}

// Step 3: the older afterimages fade out more.
void DrawAfterimages() {
  if (dashTrail.counter <= 0) return;
  for (int i = std::min(dashTrail.counter, kTrailDrawn); i >= 1; --i) {
    const TrailEntry& entry = dashTrail.entries[i];
    if (entry.dashing == 0) continue;
    SetBlendMode(kBlendAlpha, 255 - kTrailAlphaStep * i);
    DrawCell(entry.x - camera.x, entry.y - camera.y, Cell(pictures.patPlayerDash, entry.cell),
             entry.facing <= 0);
  }
  SetBlendMode(kBlendOpaque, 0);
  for (int i = kDashTrailLength - 1; i >= 1; --i) dashTrail.entries[i] = dashTrail.entries[i - 1];
  int cell = CurrentPoseCell() + kTrailGroundOffset;
  if (player.airborne != 0) cell = player.swordState > 0 ? kTrailAirSwingCell : CurrentPoseCell() - 1;
  dashTrail.entries[0] = {player.posX, player.posY, cell, player.facing,
                          player.dashState > 0 ? 1 : 0};
}

std::span<const int> SwordSheet() {
  switch (player.swordState) {
    case 1: return pictures.patPlayerSword;
    case 2: return pictures.patPlayerSwordJump;
    default: return pictures.patPlayerSwordSquats;
  }
}

std::span<const int> BodySheet() {
  if (player.aimDir < 1 || player.aimDir > 3) return pictures.patPlayer;
  const bool early = player.shotPoseTimer < kShotSheetEarly || player.shotPoseTimer > kShotSheetLate;
  return pictures.patPlayerShot[(player.aimDir - 1) * 2 + (early ? 0 : 1)];
}

// Steps 4 and 5.
void DrawBody() {
  if (player.invulnTimer >= 1 && player.invulnTimer % kBlinkPeriod != 0) return;
  const int x = player.posX - camera.x;
  const int y = player.posY - camera.y;
  const bool mirrored = player.facing <= 0;
  const int cell = CurrentPoseCell();
  if (player.swordState > 0) {
    const int shift = player.swordState == 1 ? kSwordStandShift : kSwordOtherShift;
    DrawCell(mirrored ? x - shift : x, y, Cell(SwordSheet(), cell), mirrored);
  } else if (player.dashState == 1) {
    DrawCell(x, y, Cell(pictures.patPlayerDash, cell), mirrored);
  } else {
    DrawCell(x, y, Cell(BodySheet(), cell), mirrored);
  }
}

// Step 7: the swing ends during its last step.
void EndSwing() {
  if (player.swordState <= 0) return;
  if (player.poseFrame < kSwingLastStep || player.poseTick < kSwingLastTicks) return;
  if (player.swordState == 3) {
    SetPose(kPoseCrouchNoTransition);
  } else {
    player.poseId = kPoseNone;
  }
  player.swordState = 0;
}

// Step 8: the icon grows in above the head; Up on it asks for the field event.
void ShowFieldIcon() {
  if (PlayerQuery(kQueryFieldIcon) != 1) return;
  const int x = player.posX - camera.x;
  const int y = player.posY - camera.y;
  const int icon = Cell(pictures.stFieldIcon, fieldIcon.fieldIconType - 1);
  if (fieldIcon.growCounter < kIconGrowSteps) {
    DrawImageStretched(x + kIconLeft, y - 4 * fieldIcon.growCounter - 4, x + kIconRight, y, icon,
                       1);
    fieldIcon.growCounter += 1;
  } else {
    DrawImage(x + kIconLeft, y - kIconSize, icon, 1);
  }
  const bool up = (padBits & kPadUp) != 0;
  const bool sideways = (padBits & (kPadLeft | kPadRight)) != 0;
  if (up && !sideways) player.pendingEvent = kFieldEvents[fieldIcon.fieldIconType - 1];
}

}  // namespace

void DrawPlayer() {
  if (player.gameOver == 1) {
    DrawGameOver();
    return;
  }
  AdvancePose();                                       // 1. animation
  if (player.shotPoseTimer > 0) {                      // 2. timers
    player.shotPoseTimer -= 1;
    if (player.shotPoseTimer == 0) player.aimDir = 0;
  }
  if (player.invulnTimer > 0) player.invulnTimer -= 1;
  DrawAfterimages();                                   // 3. afterimages
  DrawBody();                                          // 4-5. body, blinking
  if (player.dashState > 0) {                          // 6. trail counter
    dashTrail.counter = std::min(dashTrail.counter + 1, kDashTrailLength);
  } else {
    dashTrail.counter = std::max(dashTrail.counter - 1, 0);
  }
  EndSwing();                                          // 7. end of a swing
  ShowFieldIcon();                                     // 8. field icon
}
