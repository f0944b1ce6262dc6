// What the page may ask the running game in a browser (the tests ask it between two frames,
// while the game waits for the next one). Only the browser build has it.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <string>

#include "app/state_dump.h"

extern "C" {

// The state dump of the headless runner, for the game as it is being played.
EMSCRIPTEN_KEEPALIVE const char* WebStateDump() {
  static std::string dump;
  dump = BuildStateDump();
  return dump.c_str();
}

}  // extern "C"
#endif
