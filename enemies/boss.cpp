// The boss defeat hand-off and the defeat sequence.
#include "enemies/boss.h"

#include "enemies/enemy.h"
#include "items/hud.h"
#include "items/progress.h"
#include "platform/kit.h"
#include "player/damage.h"
#include "player/player_state.h"
#include "player/pools.h"
#include "scenes/scripts.h"
#include "shell/assets.h"
#include "shell/cross_fade.h"
#include "shell/shell_state.h"
#include "world/map_objects.h"
#include "world/world_state.h"

BossDefeat bossDefeat;

namespace {

constexpr int kExplosionFrames = 24;
constexpr int kScaleSteps = 6;
constexpr double kScaleStep = 0.1;
constexpr double kScaleBase = 5.5;
constexpr int kSpreadX = 360;  // explosions land within this many pixels of the player
constexpr int kSpreadY = 240;
constexpr int kFlashFade = 1;         // CrossFade type of the flash to white
constexpr int kFlashBackFade = 2;     // pendingFade: type 1 again, back into play

void CaptureInto(int image) { CaptureScreen(0, 0, kScreenW, kScreenH, image); }

void SpawnDefeatExplosion() {
  const int slot = FindFreeSlot(kPoolEffects);
  if (slot < 0) return;  // a full pool loses the explosion, never the timing
  EffectSpec spec;
  spec.kind = kEffectExplosion;
  spec.frameCount = kExplosionFrames;
  spec.dir = 1;
  // The draws in this order; each is its own statement, as the operands of one sum are not
  // evaluated in a fixed order.
  spec.angle = RandomAngle();
  spec.scale = RandomUpTo(kScaleSteps) * kScaleStep + kScaleBase;
  int x = player.posX - RandomUpTo(kSpreadX);
  x += RandomUpTo(kSpreadX);
  int y = player.posY - RandomUpTo(kSpreadY);
  y += RandomUpTo(kSpreadY);
  spec.x = x;
  spec.y = y;
  ActivateEffect(slot, spec);
}

// The flash that opens the room, then the boss's message.
void RunFinale() {
  enemyBarTimer = 0;
  CaptureInto(shell.screenSnapshot);
  ClearScreen();
  DrawRectangle(0, 0, kScreenW, kScreenH, RgbColor(255, 255, 255), 1);
  ApplyBossClear(bossDefeat.bossDefeatIndex);
  DrawHud();
  CaptureInto(shell.fadeTarget);
  CrossFade(kFlashFade);
  CaptureInto(shell.screenSnapshot);
  shell.pendingFade = kFlashBackFade;
  shell.skipFadeOnce = 1;
  ShowScriptFile(kScriptBossFile, bossDefeat.bossDefeatIndex);
  // The game-over counter and the ending's two counters are zero after a defeat.
  gameOverState.counter = 0;
  shell.sceneScratch.frame = 0;
  shell.sceneScratch.subState = 0;
}

}  // namespace

void StartBossDefeat(int k) {
  if (k < 0 || k >= kBossCount) return;
  progress.bossDefeated[k] = 1;
  bossDefeat.bossDefeatIndex = k;
  bossDefeat.bossDefeatTimer = kBossDefeatFrames;
  for (EnemyBullet& bullet : pools.bullets) bullet.active = 0;
  pools.liveBullets = 0;
  ClearEnemyPool();
  spawnTimer = 0;
  mapRecord.randomSpawnAllowed.fill(0);
  enemyBarTimer = 0;
}

void RunBossDefeat() {
  if (bossDefeat.bossDefeatTimer <= 0) return;
  if (bossDefeat.bossDefeatTimer % kBossExplosionEvery == 0) {
    SpawnDefeatExplosion();
    PlaySoundEffect(se_bom01);
  }
  bossDefeat.bossDefeatTimer -= 1;
  if (bossDefeat.bossDefeatTimer > 0) return;
  // A player who died meanwhile keeps the game-over screen: no flash and no message over it.
  // The boss stays beaten, and its room opens on the next load of the map.
  if (player.gameOver == 0) RunFinale();
  bossDefeat.bossDefeatIndex = 0;
  bossDefeat.bossDefeatTimer = 0;
}

void EndBossDefeat() {
  bossDefeat.bossDefeatIndex = 0;
  bossDefeat.bossDefeatTimer = 0;
}

void ResetBossDefeat() { bossDefeat = BossDefeat{}; }
