// The runners' timer: the in-game time (frames counted from the start of a game, paused in no
// scene, stopped when the score screen opens), the real time beside it, a splits file that gains a
// row at every boss's defeat and at the ending, and the corner that shows both. It only reads the
// game's records; nothing of it feeds back into play.
#pragma once

#include <cstdint>
#include <string>

// Forgets any run. splitsPath: the file rows are added to ("" for none, as when verifying).
void ResetRunTimer(const std::string& splitsPathNative);
// At every input read, before the frame that made it goes on.
void TickRunTimer();
long RunTimerFrames();         // in-game frames so far
bool RunTimerEndingReached();  // the score screen has opened
// Writes "IGT h:mm:ss.cc" and "RTA h:mm:ss.cc" into the bottom right corner of a 640 x 480 frame.
void DrawRunTimer(uint32_t* pixels);
// Timer=1 under [Config] in save/config.ini. Needs the start directory read.
bool ConfigAsksTimer();
