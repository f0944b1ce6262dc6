// The frame clock and the Esc / window-close rule that every loop obeys, the scene loop and the
// blocking windows' own small loops alike.
#pragma once

#include "shell/shell_state.h"

constexpr int kFrameMs = 16;

// What Esc outside the title does: the game installs its return to the title at start-up (the
// shell cannot call the title scene itself). Without one, Esc only makes the title current,
// which still ends every nested loop.
using ReturnToTitleHandler = void (*)();
void SetReturnToTitleHandler(ReturnToTitleHandler handler);

// Esc held: back to the title from any other scene, quit at the title. Then pumps the window
// messages; returns 1 (and sets quitRequested) when the window was closed or the kit failed.
int CheckQuit();
// Returns once the kit clock is 16 ms past the end of the previous WaitFrame.
void WaitFrame();
// For the inner loops of windows and menus: true once the game is quitting or Esc has sent it
// back to the title, at which point the inner loop must return at once.
bool NestedLoopMustEnd();
