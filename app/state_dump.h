// The game state as one JSON document, for the headless runner's dumps and for tests. Each
// subsystem's record appears under its own key as that subsystem is built.
#pragma once

#include <string>

std::string BuildStateDump();
