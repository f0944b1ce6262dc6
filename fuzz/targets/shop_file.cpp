// Shop files as the shop reads them: the bytes as the [SHOP] file at the player's tile, the shop
// opened on them and drawn, then every row bought twice (the second time finds it sold out or
// the coins spent). Driving the cursor frame by frame would cost hundreds of drawn frames per
// input for no code that this does not reach.
#include <cstdint>
#include <string>
#include <vector>

#include "app/reset_all_state.h"
#include "fuzz_support.h"
#include "game/scene_loop.h"
#include "items/progress.h"
#include "platform/kit.h"
#include "platform/runner.h"
#include "player/player_state.h"
#include "savegame/new_game.h"
#include "scenes/shop.h"
#include "shell/shell_state.h"
#include "world/map_file.h"
#include "world/world_state.h"

namespace {

constexpr int kShopFrames = 3;  // drawn with the rows as read; the buying is called directly

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = fuzz::StartOnFlatMap();
  if (!started) fuzz::Fail("the kit did not start");
  ResetAllState();
  ReadStartDirectory();
  NewGame();
  platform::SetScriptedInput({});
  mapNames.currentMapName = "Fuzz_1-1";
  player.posX = 5 * 32;
  player.posY = 43 * 32;
  progress.coins = 9999;
  shell.currentScene = kScenePlay;
  fuzz::PutFile(fuzz::RelativeName(ShopFileName().c_str()), fuzz::Bytes(data, size));
  OpenShop();
  for (int frame = 0; frame < kShopFrames && shell.currentScene == kSceneShop; ++frame) {
    RunSceneFrame();
  }
  if (shell.currentScene == kSceneShop) {
    for (int round = 0; round < 2; ++round) {
      for (int row = 0; row < kShopRows; ++row) {
        bool bought = false;
        const int before = progress.coins;
        BuyShopArticle(row, &bought);
        if (!bought && progress.coins != before) fuzz::Fail("a refused purchase took coins");
      }
    }
  }
  if (progress.coins < 0) fuzz::Fail("buying left the coins below zero");
  return 0;
}
