// The scene loop: one frame per 16 ms, the frame function of the current scene, the queued
// cross-fade, and the Esc / window-close rule that every loop (nested ones too) obeys.
#pragma once

#include <array>

#include "shell/shell_state.h"

constexpr int kFrameMs = 16;

using SceneFrame = void (*)();

// Frame function per scene number; nullptr for a scene that has none yet, which runs nothing
// (the frame is still paced, cleared and presented), as does a number outside the table.
extern std::array<SceneFrame, kSceneCount> sceneTable;
void ResetSceneTable();

// Esc held: back to the title from any other scene, quit at the title. Then pumps the window
// messages; returns 1 (and sets quitRequested) when the window was closed or the kit failed.
int CheckQuit();
// Returns once the kit clock is 16 ms past the end of the previous WaitFrame.
void WaitFrame();
// One frame of the loop after the quit checks: wait, input, clear, scene, queued fade, present.
void RunSceneFrame();
// Runs frames until CheckQuit or quitRequested ends the loop.
void RunSceneLoop();
// For the inner loops of windows and menus: true once the game is quitting or Esc has sent it
// back to the title, at which point the inner loop must return at once.
bool NestedLoopMustEnd();
