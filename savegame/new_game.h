// The save slot and play-time clock of the running game, and NewGame, which puts the game back
// to the start of a new game.
#pragma once

#include <cstdint>

struct SaveState {
  int saveSlot = 0;           // 1-3 once chosen on the title; 0 before; -1 after a debug start
  int playTimeMs = 0;         // ms played up to playTimeBase
  uint32_t playTimeBase = 0;  // tick count the current stretch is measured from; unsigned so
                              // that the difference wraps with the counter
};

extern SaveState saveState;

// Leaves saveSlot alone: a continue whose file fails its check resets the game but must still
// save into the slot the player chose.
void NewGame();
// Adds the running stretch to playTimeMs and starts the next one from now. The total stops at
// INT_MAX ms (24 days) instead of wrapping, so a very long game keeps its time penalty; a stored
// negative time counts as 0.
void FoldPlayTime();
void ResetSaveState();
