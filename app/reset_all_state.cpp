// One place that knows every subsystem's reset, in the order of the game's layers.
#include "app/reset_all_state.h"

#include "enemies/enemy.h"
#include "game/practice_start.h"
#include "game/scene_loop.h"
#include "items/hud.h"
#include "items/progress.h"
#include "items/treasure_box.h"
#include "player/damage.h"
#include "player/player_state.h"
#include "player/pools.h"
#include "player/shot_select.h"
#include "savegame/high_scores.h"
#include "savegame/new_game.h"
#include "scenes/config.h"
#include "scenes/ending.h"
#include "scenes/game_menu.h"
#include "scenes/home.h"
#include "scenes/scripts.h"
#include "scenes/shop.h"
#include "scenes/title.h"
#include "scenes/windows.h"
#include "shell/shell_state.h"
#include "world/world_state.h"

// Each call assigns its own subsystem's start values and takes no arguments. The shell's settings,
// input and assets come first, then the scene table, world, items, player, enemies, saves and the
// single scenes' records.
void ResetAllState() {
  ResetShellState();  // settings, input, assets
  ResetSceneTable();
  ResetWorldState();
  ResetProgress();
  ResetHud();
  ResetTreasureBoxState();
  ResetPlayerState();
  ResetShotSelect();
  ResetGameOverState();
  ResetPools();
  ResetEnemies();
  ResetSaveState();
  ResetHighScores();
  ResetTitleState();
  ResetConfigKeyState();
  ResetWindowState();
  ResetScriptState();
  ResetHomeState();
  ResetEndingState();
  ResetShopState();
  ResetGameMenuState();
  // The practice start has no reset call of its own here. Assigning a default-made PracticeStart
  // clears any start that was chosen before.
  practiceStart = PracticeStart{};
}
