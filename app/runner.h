// Runs the game as the command line asks: in a window or headless, with scripted input, a
// stop after N frames, and state and frame dumps.
#pragma once

#include "app/runner_options.h"

// Returns the process exit code.
int RunWithOptions(const RunnerOptions& options);

// IntegerScale=1 under [Config] in save/config.ini of the start directory.
bool ConfigAsksIntegerScale();
// --integer-scale, remembered as IntegerScale=1 in save/config.ini without changing anything
// else the file says. A file that does not exist yet is first written with every setting in use
// (the built-in ones), since an existing file reads each missing key as that key's own default
// and would move the buttons. Needs the start directory read. False when it could not be written.
bool RememberIntegerScale();
