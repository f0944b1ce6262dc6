// The shot selection window (scene 7): the five shots on a cross over the frozen play picture
// and a gliding cursor that picks one.
#pragma once

struct ShotSelectState {
  int cursorX = 296;  // screen pixels
  int cursorY = 216;
  int index = 0;      // 0 gatling (centre), 1 storm (left), 2 wave (right), 3 blast (top), 4 create
  int targetX = 296;
  int targetY = 216;
  int stepX = 0;      // pixels per frame of the glide
  int stepY = 0;
  int moving = 0;
  int glideCounter = 0;   // frames, 0-6
  int directionLock = 0;  // 1 while a direction is still held from the previous move
};

extern ShotSelectState shotSelect;

// Composes the window over the play picture into sceneBackdrop and switches to scene 7 at once.
void OpenShotSelect();
// Scene 7's frame function.
void SceneShotSelect();
void ResetShotSelect();
