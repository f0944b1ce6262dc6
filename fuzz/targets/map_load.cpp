// Maps as the game loads them: the file into the world records, its pictures, music, enemies
// and objects, then a few play frames on it.
#include <cstdint>
#include <vector>

#include "app/reset_all_state.h"
#include "fuzz_support.h"
#include "platform/kit.h"
#include "platform/runner.h"
#include "savegame/new_game.h"
#include "shell/shell_state.h"
#include "world/map_load.h"
#include "world/play_frame.h"
#include "world/world_state.h"

namespace {

constexpr int kPlayFrames = 4;
// Windows that a map can open (a treasure box at the start) wait for Decide: every other frame
// presses every button, for longer than any window stays open.
constexpr long kPressPairs = 5000;

bool StartKit() {
  fuzz::StartFolder();
  return PlatformInit() == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = StartKit();
  if (!started) fuzz::Fail("the kit did not start");
  static const std::vector<platform::InputLine> input = fuzz::PressingInput(kPressPairs);
  ResetAllState();
  ReadStartDirectory();
  platform::SetScriptedInput(input);
  NewGame();
  fuzz::PutFile("map/Fuzz_1-1.map", fuzz::Bytes(data, size));
  mapNames.currentMapName = "Fuzz_1-1";
  LoadMap();
  shell.currentScene = kScenePlay;
  for (int frame = 0; frame < kPlayFrames; ++frame) ScenePlay();
  return 0;
}
