// The content's maps and scripts compiled for a test's start folder. Only for test programs that
// compile the map tool's text form in (tools/mapc/map_text.cpp and script_text.cpp).
#pragma once

#include <filesystem>

namespace testsupport {

// Compiles content/'s maps and scripts into root/map and root/text (the English scripts into
// root/text/en) as the pack's tools do, and
// makes root/save; pictures and sounds are left out (they do not change what the game does). A
// source that does not compile adds a failure naming it.
void CompileMapsAndScripts(const std::filesystem::path& root);

}  // namespace testsupport
