// What the fuzz targets share: a private start directory in memory-backed storage where a target
// puts the file it feeds to a loader, and the kit set up headless.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runner.h"

namespace fuzz {

// Made once per process: the headless kit with this folder as its start directory and the
// game's startDirectory read from it. The folders save, map, data, sound and text exist.
const std::string& StartFolder();
// Replaces <StartFolder>/<relative> ('/' separated) with the bytes.
void PutFile(const std::string& relative, std::string_view bytes);
inline std::string_view Bytes(const uint8_t* data, size_t size) {
  return std::string_view(reinterpret_cast<const char*>(data), size);
}
// Input that presses every button on every other frame, `pairs` times: the windows a loader can
// open wait for Decide, and this closes each of them.
std::vector<platform::InputLine> PressingInput(long pairs);
// Starts the kit on a start folder holding map/Fuzz_1-1.map, a flat floor at rows 45-46 for the
// player to stand on while a field event reads its file; false when the kit does not start.
bool StartOnFlatMap();
// A game path under the start folder ("\\text\\[MSG] ...") as the '/' path PutFile takes (the
// names the targets build are ASCII).
std::string RelativeName(std::string_view gamePath);
// A finding that is not a crash: prints what broke and aborts, so that libFuzzer keeps the input.
[[noreturn]] void Fail(const char* what);

}  // namespace fuzz
