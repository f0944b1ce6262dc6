// NewGame: the reset that runs at start-up, before every start or continue from the title, and
// when a save file fails its check.
#include "savegame/new_game.h"

#include <algorithm>
#include <climits>

#include "enemies/enemy.h"
#include "items/hud.h"
#include "items/progress.h"
#include "platform/kit.h"
#include "player/player.h"
#include "player/player_state.h"
#include "player/pools.h"
#include "savegame/high_scores.h"
#include "shell/assets.h"
#include "shell/input.h"
#include "shell/settings.h"
#include "shell/shell_state.h"
#include "world/world_state.h"

SaveState saveState;

namespace {

// Only the fields a new game names: the position comes from the save or start point, and
// velY, swordState and shotSelectRequest are left as they were.
void ResetPlayerForNewGame() {
  player.ridingPlatform = -1;
  player.currentShot = 0;
  player.velX = 0.0;
  player.facing = 1;
  player.passRow = kNoPassRow;
  player.crouching = 0;
  player.airborne = 0;
  player.dashState = 0;
  player.aimDir = 0;
  player.shotPoseTimer = 0;
  player.gatlingPhase = 0;
  player.invulnTimer = 0;
  player.pendingEvent = 0;
  player.shotCooldown = 0;
  player.shotRepeat = 0;
  player.gameOver = 0;
  player.carriedJump = 0;
  player.poseId = -1;
  player.poseTick = 0;
  player.poseFrame = 0;
  player.poseCells.fill(0);
  player.poseDurations.fill(0);
  player.poseLoopsFromOne = 0;
  playerLatches = PlayerLatches{};
}

}  // namespace

// The steps run in the game's order: world, progress and HUD, player, enemy timers, best
// scores, flag tables (part of Progress), quit and demo flags, play time, pools.
void NewGame() {
  ResetWorldForNewGame();          // grid, attributes, names, area, background, banner clock
  ForgetEnemySet();                // the first map loads its enemy set
  music.currentMusicName.clear();  // the first map always starts its music
  progress = Progress{};           // values, items and every flag table
  ResetHud();                      // lifeTrail = 128, lifeTrailDelay = 0
  ResetPlayerForNewGame();
  SetPose(0);
  ClearPressLatches();
  ResetEnemyTimers();              // spawnTimer, enemyBarTimer
  ReadHighScores();
  shell.quitRequested = 0;
  settings.demoPlay = 0;
  saveState.playTimeBase = GetTickCount();
  saveState.playTimeMs = 0;
  ClearTransientPools();           // shots, bullets, effects
  ClearDroppedItems();
  ClearTempBlocks();
}

void FoldPlayTime() {
  const uint32_t now = GetTickCount();
  // The stretch wraps with the tick counter; the total is held within 0 ... INT_MAX ms.
  const int64_t total = int64_t{saveState.playTimeMs} + int64_t{now - saveState.playTimeBase};
  saveState.playTimeMs = static_cast<int>(std::clamp<int64_t>(total, 0, INT_MAX));
  saveState.playTimeBase = now;
}

void ResetSaveState() { saveState = SaveState{}; }
