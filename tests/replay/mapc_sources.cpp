// The map tool's text form, compiled into this test program too, so that the replays play the
// maps and scripts built from content/ by the same code that builds the pack.
#include "tools/mapc/map_text.cpp"     // NOLINT(bugprone-suspicious-include)
#include "tools/mapc/script_text.cpp"  // NOLINT(bugprone-suspicious-include)
