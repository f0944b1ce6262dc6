// The map tool's text form, compiled into this test program as well, so that its parser and
// writer are tested directly and the content check reads the map sources with the same code
// that builds the pack.
#include "tools/mapc/alt_world.cpp"    // NOLINT(bugprone-suspicious-include)
#include "tools/mapc/map_render.cpp"   // NOLINT(bugprone-suspicious-include)
#include "tools/mapc/map_shape.cpp"    // NOLINT(bugprone-suspicious-include)
#include "tools/mapc/map_text.cpp"     // NOLINT(bugprone-suspicious-include)
#include "tools/mapc/script_text.cpp"  // NOLINT(bugprone-suspicious-include)
#include "tools/mapc/world_gen.cpp"    // NOLINT(bugprone-suspicious-include)
#include "tools/mapc/sketch_walk.cpp"  // NOLINT(bugprone-suspicious-include)
#include "tools/mapc/world_rooms.cpp"  // NOLINT(bugprone-suspicious-include)
