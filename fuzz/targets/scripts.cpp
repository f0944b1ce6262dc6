// Text scripts as the field events read them: the bytes as a [MSG] file shown in the script
// window, then as a [MOVE] file (map name, column, row) that the move follows when its map loads.
#include <cstdint>
#include <string>
#include <vector>

#include "app/reset_all_state.h"
#include "fuzz_support.h"
#include "platform/kit.h"
#include "platform/runner.h"
#include "player/player_state.h"
#include "savegame/new_game.h"
#include "scenes/scripts.h"
#include "shell/shell_state.h"
#include "world/map_file.h"
#include "world/world_state.h"

namespace {

// The windows wait for Decide: every other frame presses every button.
constexpr long kPressPairs = 2000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = fuzz::StartOnFlatMap();
  static const std::vector<platform::InputLine> input = fuzz::PressingInput(kPressPairs);
  if (!started) fuzz::Fail("the kit did not start");
  ResetAllState();
  ReadStartDirectory();
  NewGame();
  platform::SetScriptedInput(input);
  mapNames.currentMapName = "Fuzz_1-1";
  player.posX = 5 * 32;
  player.posY = 43 * 32;
  shell.currentScene = kScenePlay;
  fuzz::PutFile(fuzz::RelativeName(MessageFileName().c_str()), fuzz::Bytes(data, size));
  ShowScriptFile(kScriptMessageFile, 0);
  fuzz::PutFile(fuzz::RelativeName(MoveFileName().c_str()), fuzz::Bytes(data, size));
  RunMoveScript(0);
  return 0;
}
