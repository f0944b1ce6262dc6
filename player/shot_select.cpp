// The shot selection window.
#include "player/shot_select.h"

#include "items/hud.h"
#include "items/progress.h"
#include "platform/kit.h"
#include "player/player_state.h"
#include "player/shots.h"
#include "shell/assets.h"
#include "shell/input.h"
#include "shell/shell_state.h"

ShotSelectState shotSelect;

namespace {

constexpr int kCentreX = 296;
constexpr int kCentreY = 216;
constexpr int kTopY = 152;
constexpr int kBottomY = 280;
constexpr int kLeftX = 232;
constexpr int kRightX = 360;
constexpr int kSpacing = 64;
constexpr int kGlideStep = 10;
constexpr int kGlideFrames = 6;
constexpr int kIconOffset = 8;
constexpr int kFirstShotIcon = 17;
constexpr int kWindowX = 224;
constexpr int kWindowY = 144;
constexpr int kShadeAlpha = 64;
constexpr int kGlowStrength = 160;
constexpr int kFrameAlpha = 216;

struct CursorPoint {
  int x;
  int y;
};
// Cursor point for each index, in the header's order: 0 centre, 1 left, 2 right, 3 top, 4 bottom,
// each 64 pixels from the centre. Icons are drawn 8 pixels right of and below the same point.
constexpr CursorPoint kPoints[kShotKindCount] = {
    {kCentreX, kCentreY}, {kLeftX, kCentreY}, {kRightX, kCentreY},
    {kCentreX, kTopY},    {kCentreX, kBottomY}};

void DrawCrossGlow() {
  SetBlendMode(kBlendAlpha, kShadeAlpha);
  DrawRectangle(0, 0, kScreenW, kScreenH, RgbColor(0, 0, 0), 1);
  SetBlendMode(kBlendAdd, kGlowStrength);
  const uint32_t glow = RgbColor(255, 192, 64);
  DrawCircleShape(320, 240, 123, glow, 0);
  DrawCircleShape(320, 240, 110, glow, 0);
  DrawTriangleShape(320, 130, 225, 295, 415, 295, glow, 0);
  DrawTriangleShape(320, 350, 225, 185, 415, 185, glow, 0);
  SetBlendMode(kBlendOpaque, 0);
}

void DrawShotIcons() {
  for (int k = 0; k < kShotKindCount; ++k) {
    // Kind 0 is always shown; any other kind appears only once its level is above zero.
    if (k != 0 && progress.shotLevel[k] == 0) continue;
    DrawImage(kPoints[k].x + kIconOffset, kPoints[k].y + kIconOffset,
              pictures.stItemIcon[kFirstShotIcon + k], 1);
  }
}

void StartGlide(int targetX, int targetY, int stepX, int stepY, int index) {
  shotSelect.targetX = targetX;
  shotSelect.targetY = targetY;
  shotSelect.stepX = stepX;
  shotSelect.stepY = stepY;
  shotSelect.index = index;
}

// Step 2: a direction starts a glide; later rules of the four override earlier ones.
void StartMove(int v, int h) {
  ShotSelectState& s = shotSelect;
  const int x = s.cursorX;
  const int y = s.cursorY;
  bool moved = false;
  if (v == -1 && y != kTopY) {
    // Example: from the left point (232,216), Up aims at (296,152) with stepX (296-232)/6 = 10 and
    // stepY -10. The index is 3 because the start row is the centre row. From the top point, Down
    // aims back at the centre with index 0.
    StartGlide(kCentreX, y - kSpacing, (kCentreX - x) / kGlideFrames, -kGlideStep,
               y == kCentreY ? 3 : 0);
    moved = true;
  }
  if (v == 1 && y != kBottomY) {
    StartGlide(kCentreX, y + kSpacing, (kCentreX - x) / kGlideFrames, kGlideStep,
               y == kCentreY ? 4 : 0);
    moved = true;
  }
  if (h == -1 && x != kLeftX) {
    // From the top point (296,152), Left aims at (232,216) with steps -10 and (216-152)/6 = 10,
    // and index 1. A direction toward an edge the cursor already stands on starts nothing.
    StartGlide(x - kSpacing, kCentreY, -kGlideStep, (kCentreY - y) / kGlideFrames,
               x == kCentreX ? 1 : 0);
    moved = true;
  }
  if (h == 1 && x != kRightX) {
    StartGlide(x + kSpacing, kCentreY, kGlideStep, (kCentreY - y) / kGlideFrames,
               x == kCentreX ? 2 : 0);
    moved = true;
  }
  // A blocked direction plays no sound and leaves moving at 0.
  if (!moved) return;
  s.moving = 1;
  s.glideCounter = 0;
  PlaySoundEffect(se_select);
}

void Glide() {
  ShotSelectState& s = shotSelect;
  // Six integer steps can fall short of the target: 64/6 truncates to 10, so the cursor covers
  // only 60 of 64 pixels. The seventh call snaps to the target and only then clears moving, so no
  // choice can happen mid-glide.
  if (s.glideCounter < kGlideFrames) {
    s.cursorX += s.stepX;
    s.cursorY += s.stepY;
    s.glideCounter += 1;
    return;
  }
  s.cursorX = s.targetX;
  s.cursorY = s.targetY;
  s.moving = 0;
}

void ReadDirections(int* v, int* h) {
  const bool left = (padBits & kPadLeft) != 0;
  const bool right = (padBits & kPadRight) != 0;
  const bool up = (padBits & kPadUp) != 0;
  const bool down = (padBits & kPadDown) != 0;
  // Horizontal wins, because up and down are read only while neither left nor right is held. When
  // both of a pair are held, left beats right and up beats down.
  if (shotSelect.directionLock == 0) {
    if (!left && !right) {
      if (down) *v = 1;
      if (up) *v = -1;
    }
    if (right) *h = 1;
    if (left) *h = -1;
  }
  // Any held direction sets the lock, whether or not it moved the cursor, and this also runs
  // during a glide. A new move therefore needs a frame with all four released, and a press made
  // during a glide and still held afterwards is dropped.
  shotSelect.directionLock = (left || right || up || down) ? 1 : 0;
}

// Step 6: the closing press does nothing in play.
void CloseShotSelect() {
  RecreateScreenImage(&shell.sceneBackdrop);
  shell.currentScene = kScenePlay;
  player.shotSelectRequest = 0;
  playerLatches.shot = 1;
  playerLatches.jump = 1;
  playerLatches.shotChange = 1;
  playerLatches.magicSword = 1;
}

void Choose() {
  int kind = shotSelect.index;
  // An index outside 0-4, or a kind whose level is 0, falls back to kind 0. Re-choosing the
  // current shot skips the feedback and keeps the gatling phase and repeat count.
  if (kind < 0 || kind >= kShotKindCount || progress.shotLevel[kind] == 0) kind = 0;
  if (kind != player.currentShot) {
    player.currentShot = kind;
    ShowShotChange();
    player.gatlingPhase = 0;
    player.shotRepeat = 0;
  }
  CloseShotSelect();
}

}  // namespace

void OpenShotSelect() {
  DrawCrossGlow();                                        // 1. shade and glow
  SetBlendMode(kBlendAlpha, kFrameAlpha);                 // 2. the window
  DrawImage(kWindowX, kWindowY, pictures.stChangeWindow[1], 1);
  SetBlendMode(kBlendOpaque, 0);
  DrawImage(kWindowX, kWindowY, pictures.stChangeWindow[0], 1);
  DrawHud();                                              // 3. the HUD
  DrawShotIcons();                                        // 4. learned shots
  // The backdrop image is created only when none exists. The capture freezes this composed screen,
  // and each frame of the scene redraws it in place of play.
  if (shell.sceneBackdrop == -1) RecreateScreenImage(&shell.sceneBackdrop);
  CaptureScreen(0, 0, kScreenW, kScreenH, shell.sceneBackdrop);  // 5. keep it
  // Resetting to the defaults always opens the cursor on the centre with index 0, whichever shot
  // is current. The lock and the latch stop the held direction and the opening press from acting
  // at once.
  shotSelect = ShotSelectState{};
  shotSelect.directionLock = 1;
  playerLatches.shotChange = 1;
  shell.currentScene = kSceneShotSelect;
}

void SceneShotSelect() {
  int v = 0;
  int h = 0;
  ReadDirections(&v, &h);                                  // 1. one move per press
  if (shotSelect.moving == 1) {                            // 2. glide, or start one
    Glide();
  } else {
    StartMove(v, h);
  }
  DrawImage(0, 0, shell.sceneBackdrop, 0);                 // 3. picture and cursor
  DrawImage(shotSelect.cursorX, shotSelect.cursorY, pictures.stCursor2, 1);
  const bool confirm = actionFlags.decide == 1 || actionFlags.shotChange == 1;
  if (shotSelect.moving == 0 && confirm && playerLatches.shotChange == 0) {  // 4. choose
    Choose();
    return;
  }
  // Cancel is tested after a confirmation, so on a frame with both, the choice wins. Cancelling
  // keeps the current shot.
  if (actionFlags.cancel == 1) {
    CloseShotSelect();
    return;
  }
  // The latch clears on the first frame the shot-change button is up. Until then, neither decide
  // nor shot change can confirm.
  if (actionFlags.shotChange == 0) playerLatches.shotChange = 0;  // 5. a fresh press confirms
}

void ResetShotSelect() { shotSelect = ShotSelectState{}; }
