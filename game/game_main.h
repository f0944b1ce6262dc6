// The program's run: start-up, the scene loop and shutdown.
#pragma once

// Returns the exit code: 0 after a normal end, -1 when the kit could not start or the start
// directory is unusable (a message on stderr says so).
int RunGame();
// Reads the settings, or keeps the built-in defaults when there is no config.ini.
void LoadSettingsAtStart();
// When debug.ini exists and is switched on: reads it, converts the start position from cells
// to pixels, fills life and magic and loads the map it names. Returns 1 when play starts from it.
// A map that cannot be loaded refuses the start (said on stderr): the game is new again and
// starts at the title.
int StartFromDebugFile();
