// Input recording for replay: every frame the game read, written as an input script.
#pragma once

#include "platform/runner.h"

namespace platform {

void RecordInputFrame(const InputFrame& frame);
// The next input line of the scripted file, comments given to the hook on the way. False at
// its end (or when no file is being read).
bool NextScriptFileLine(InputLine* out);
bool ScriptedInputFromFile();

}  // namespace platform
