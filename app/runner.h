// Runs the game as the command line asks: in a window or headless, with scripted input, a
// stop after N frames, and state and frame dumps.
#pragma once

#include "app/runner_options.h"

// Returns the process exit code.
int RunWithOptions(const RunnerOptions& options);

// IntegerScale=1 under [Config] in save/config.ini of the start directory.
bool ConfigAsksIntegerScale();
