// The player record: position, speeds, pose and the timers of shooting, dashing and damage,
// with the four edge latches of the held actions kept beside it.
#pragma once

#include <array>

constexpr int kPoseSteps = 16;
constexpr int kNoPassRow = 99;

struct PlayerState {
  int posX = 0;                 // pixels, top-left of the 64 x 64 cell; exactX truncated
  int posY = 0;
  double exactX = 0.0;          // pixels; all movement works on these
  double exactY = 0.0;
  double velY = 0.0;            // pixels per frame, positive downward
  double velX = 0.0;            // pixels per frame
  int facing = 1;               // +1 right, -1 left
  int crouching = 0;
  int swordState = 0;           // 0 none, 1 standing, 2 jumping, 3 crouching swing
  int dashState = 0;            // 0 none, 1 dashing, 2 jumped out of a dash
  int passRow = kNoPassRow;     // tile row of a one-way floor being passed
  int aimDir = 0;               // 0 none, 1 level, 2 up, 3 down
  int shotPoseTimer = 0;        // frames
  int gatlingPhase = 0;
  int airborne = 0;
  int invulnTimer = 0;          // frames
  int pendingEvent = 0;         // field event requested on an icon tile, 0 none
  int shotCooldown = 0;         // frames
  int shotRepeat = 0;
  int ridingPlatform = -1;      // platform index, -1 none
  int gameOver = 0;
  int shotSelectRequest = 0;
  int poseId = -1;              // 0-9; -1 / 99 force the next pose to apply
  int poseTick = 0;             // frames
  int poseFrame = 0;
  std::array<int, kPoseSteps> poseCells{};
  std::array<int, kPoseSteps> poseDurations{};  // frames; 0 ends the list
  int poseLoopsFromOne = 0;
  int currentShot = 0;          // 0-4; not saved
  int carriedJump = 0;
};

// 1 while the current hold of that action has already been handled.
struct PlayerLatches {
  int jump = 0;
  int shot = 0;
  int shotChange = 0;
  int magicSword = 0;
  int status = 0;  // set when the game menu closes; cleared when Status is let go
};

constexpr int kDashTrailLength = 4;

// One afterimage of the dash trail: where the player was and which dash-sheet cell it showed.
struct TrailEntry {
  int x = 0;  // map pixels
  int y = 0;
  int cell = 0;
  int facing = 1;
  int dashing = 0;  // only entries stored while dashing are drawn
};

struct DashTrail {
  int counter = 0;  // 0-4: rises while dashing, falls afterwards
  std::array<TrailEntry, kDashTrailLength> entries{};  // entry 0 newest
};

// The icon shown above the head on a field-icon tile.
struct FieldIconState {
  int fieldIconType = 0;  // tile attribute 1-8 under the player, 0 none
  int growCounter = 0;    // frames, 0-8: the icon grows in before it is drawn unscaled
};

extern PlayerState player;
extern PlayerLatches playerLatches;
extern DashTrail dashTrail;
extern FieldIconState fieldIcon;

// Every record of this file back to its start value.
void ResetPlayerState();
