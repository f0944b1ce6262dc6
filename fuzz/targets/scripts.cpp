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

bool StartKit() {
  fuzz::StartFolder();
  fuzz::PutFile("map/Fuzz_1-1.map", MapBuilder().Fill(0, 45, 75, 46, 5).Attr(5, 11).Bytes());
  return PlatformInit() == 0;
}

// The game path of a script as the native file under the start folder (the names are ASCII).
std::string NativeName(const TextBuffer& gamePath) {
  std::string name(gamePath.c_str());
  for (char& c : name) {
    if (c == '\\') c = '/';
  }
  return name.substr(1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = StartKit();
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
  fuzz::PutFile(NativeName(MessageFileName()), fuzz::Bytes(data, size));
  ShowScriptFile(kScriptMessageFile, 0);
  fuzz::PutFile(NativeName(MoveFileName()), fuzz::Bytes(data, size));
  RunMoveScript(0);
  return 0;
}
