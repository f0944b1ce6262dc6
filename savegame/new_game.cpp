// NewGame: the reset that runs at start-up, before every start or continue from the title, and
// when a save file fails its check.
#include "savegame/new_game.h"

#include "enemies/enemy.h"
#include "items/progress.h"
#include "platform/kit.h"
#include "player/player_state.h"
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

// Resets still to join here as their subsystems land, each in its place in this order:
//  - with the world (first): enemySet = 0;
//  - HUD, with the progress: lifeTrail = 128, lifeTrailDelay = 0;
//  - player pose: SetPose(0) after the pose fields are cleared;
//  - spawnTimer = 0, enemyBarTimer = 0;
//  - ReadHighScores();
//  - (last) free every player shot, enemy bullet, effect, dropped item and temporary block,
//    their counts 0.
void NewGame() {
  ResetWorldForNewGame();          // grid, attributes, names, area, background, banner clock
  ForgetEnemySet();                // the first map loads its enemy set
  music.currentMusicName.clear();  // the first map always starts its music
  progress = Progress{};           // values, items and every flag table
  ResetPlayerForNewGame();
  ClearPressLatches();
  ResetEnemyTimers();              // spawnTimer, enemyBarTimer
  shell.quitRequested = 0;
  settings.demoPlay = 0;
  saveState.playTimeBase = GetTickCount();
  saveState.playTimeMs = 0;
}

void ResetSaveState() { saveState = SaveState{}; }
