// What runs each frame: the scene table and the loop that paces, reads the input, runs the
// current scene's frame function, the queued cross-fade and presents.
#pragma once

#include <array>

#include "shell/frame_pacing.h"

using SceneFrame = void (*)();

// Frame function per scene number; nullptr for a scene that has none, which runs nothing (the
// frame is still paced, cleared and presented), as does a number outside the table.
extern std::array<SceneFrame, kSceneCount> sceneTable;
// The table as the game has it, the play frame's field events, and Esc's return to the title installed in the shell.
void ResetSceneTable();
// One frame of the loop after the quit checks: wait, input, clear, scene, queued fade, present.
void RunSceneFrame();
// Runs frames until CheckQuit or quitRequested ends the loop.
void RunSceneLoop();
