// --verify: a replay played headless from the start it names, with its seed, settings and saves,
// and its checkpoints and end compared with the game's state as it goes.
#pragma once

#include "app/runner_options.h"

// Prints one JSON object on standard output. Returns 0 when every checkpoint and the end hold, 1
// at the first that differs, 2 when the replay cannot be used (said in one line on stderr).
int RunVerify(const RunnerOptions& options);
