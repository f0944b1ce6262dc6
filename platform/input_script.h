// Input recording for replay: every frame the game read, written as an input script.
#pragma once

#include "platform/runner.h"

namespace platform {

void RecordInputFrame(const InputFrame& frame);

}  // namespace platform
