// Hurting the player, the recovery point, the death freeze with its star burst, and the
// game-over screen.
#include "player/damage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "enemies/enemy.h"
#include "items/hud.h"
#include "items/progress.h"
#include "platform/kit.h"
#include "player/player_state.h"
#include "player/pools.h"
#include "scenes/title.h"
#include "shell/assets.h"
#include "shell/cross_fade.h"
#include "shell/input.h"
#include "shell/shell_state.h"
#include "world/world_state.h"

// Shared by StartDeath, which resets the counter, reloads the picture and launches the stars, and
// DrawGameOver, which moves the stars and counts frames each time the player draw runs it.
GameOverState gameOverState;

namespace {

constexpr int kHurtSparkFrames = 16;
constexpr int kDeathFreezeMs = 800;
constexpr int kStarCells = 6;
constexpr int kStarTicksPerCell = 2;
constexpr int kStarSize = 32;
constexpr double kStarSpeedStep = 0.1;
constexpr double kStarMinSpeed = 0.2;
constexpr int kCounterWrap = 9999;
constexpr int kCounterAfterWrap = 200;
constexpr int kGameOverShowAfter = 100;
constexpr int kGameOverDecideAfter = 120;
constexpr int kGameOverX = 150;
constexpr int kGameOverY = 200;
constexpr int kRecoveryFade = 3;

// Every star starts at one screen point, 16 pixels right of and 32 below the player's map position
// with the camera taken off, and gets its own random sheet cell, direction and speed.
void LaunchStars() {
  const double originX = player.posX - camera.x + 16;
  const double originY = player.posY - camera.y + 32;
  for (DeathStar& star : gameOverState.stars) {
    star.x = originX;
    star.y = originY;
    star.cell = RandomUpTo(kStarCells - 1);
    star.tick = 0;
    const int dy = RandomUpTo(480) - 240;
    const int dx = RandomUpTo(640) - 320;
    // The direction comes from a random offset over a screen-sized range, not from a random angle.
    const double direction = std::atan2(static_cast<double>(dy), static_cast<double>(dx));
    // Speed is a random draw times 0.1, raised to at least 0.2: a draw of 1 gives 0.1 and becomes
    // 0.2, while a draw of 30 gives 3.0 pixels per frame.
    double speed = RandomUpTo(32) * kStarSpeedStep;
    if (speed <= kStarMinSpeed) speed = kStarMinSpeed;
    star.velX = speed * std::cos(direction);
    star.velY = speed * std::sin(direction);
    star.active = 1;
  }
}

// Draws the star where it is and only then moves it, so a new star is first drawn at the burst
// point.
void MoveStar(DeathStar& star) {
  const int cell = star.cell >= 0 && star.cell < kStarCells ? star.cell : 0;
  DrawImage(TruncPixel(star.x), TruncPixel(star.y), pictures.stStar[cell], 1);
  star.tick += 1;
  // Two frames per cell over six cells, so the animation loops every twelve frames.
  if (star.tick >= kStarTicksPerCell) {
    star.tick = 0;
    star.cell = (cell + 1) % kStarCells;
  }
  star.x += star.velX;
  star.y += star.velY;
  // The left and top limits allow for the 32-pixel star, so it stays active until it is fully off
  // those edges; an inactive star is never drawn again.
  if (star.x < -kStarSize || star.x > kScreenW || star.y < -kStarSize || star.y > kScreenH) {
    star.active = 0;
  }
}

void CaptureInto(int image) { CaptureScreen(0, 0, kScreenW, kScreenH, image); }

void FillWhite() { DrawRectangle(0, 0, kScreenW, kScreenH, RgbColor(255, 255, 255), 1); }

}  // namespace

int DamageAfterDefence(int power) {
  // Subtracting in 64 bits cannot overflow, and the clamp makes the least damage 1: power 10
  // against defence 15 gives -5, raised to 1, and power 20 against defence 5 gives 15.
  const int64_t amount = int64_t{power} - progress.defenseLevel;
  return static_cast<int>(std::clamp<int64_t>(amount, 1, INT32_MAX));
}

void HurtPlayer(int amount, int invulnFrames, int knockBack, int sparkX, int sparkY) {
  // The 64-bit subtraction and clamp keep a huge amount from wrapping; a negative result is raised
  // to 0 further down.
  const int64_t life = int64_t{progress.life} - amount;
  progress.life = static_cast<int>(std::clamp<int64_t>(life, INT32_MIN, INT32_MAX));
  hud.lifeTrailDelay = kTrailDelayFrames;
  player.invulnTimer = invulnFrames;
  PlaySoundEffect(se_hit01);
  // Knock-back sets velX against the facing: facing 1 gives -2.5.
  if (knockBack != 0) player.velX = player.facing * -kKnockBackSpeed;
  if (progress.life < 0) progress.life = 0;
  EffectSpec spark;
  spark.kind = kEffectPlayerHurt;
  spark.frameCount = kHurtSparkFrames;
  spark.x = sparkX;
  spark.y = sparkY;
  SpawnEffect(spark);
}

void RecoveryPoint() {
  PlaySoundEffect(se_recovery);
  enemyBarTimer = 0;
  // CrossFade leaves both of its images blank, so the way back needs a copy of its own.
  const int saved = CreateBlankImage(kScreenW, kScreenH);
  CaptureInto(saved);
  // First fade: from the current screen to plain white.
  CaptureInto(shell.screenSnapshot);
  FillWhite();
  CaptureInto(shell.fadeTarget);
  CrossFade(kRecoveryFade);
  // Life and magic are refilled while the screen is white.
  progress.life = progress.lifeMax;
  progress.magic = progress.magicMax;
  FillWhite();
  // Second fade: from white back to the saved picture.
  CaptureInto(shell.screenSnapshot);
  DrawImage(0, 0, saved, 0);
  CaptureInto(shell.fadeTarget);
  CrossFade(kRecoveryFade);
  DeleteImage(saved);
  // Clears the request that ShowFieldIcon sets, so the event is not left pending.
  player.pendingEvent = 0;
}

void StartDeath() {
  StopMusic();                                 // 1. the next map starts its music again
  music.currentMusicName.clear();
  // Holds for 800 ms on the last frame before the game-over state is set.
  WaitMilliseconds(kDeathFreezeMs);            // 2. the picture freezes
  progress.life = 0;                           // 3. dead
  player.swordState = 0;
  player.dashState = 0;
  player.gameOver = 1;
  gameOverState.counter = 0;
  // The handle from an earlier death is deleted before the load replaces it.
  DeleteImage(gameOverState.image);            // 4. the game-over picture
  gameOverState.image = LoadImage(GamePath("\\data\\st_gameover.png").c_str(), 0);
  LaunchStars();                               // 5. the star burst
}

void DrawGameOver() {
  for (DeathStar& star : gameOverState.stars) {
    if (star.active == 1) MoveStar(star);
  }
  gameOverState.counter += 1;
  // Wrapping to 200 keeps the counter past both thresholds, so the picture stays shown and Decide
  // stays accepted.
  if (gameOverState.counter > kCounterWrap) gameOverState.counter = kCounterAfterWrap;
  // The picture appears after 100 frames; Decide returns to the title only after 120.
  if (gameOverState.counter > kGameOverShowAfter) {
    DrawImage(kGameOverX, kGameOverY, gameOverState.image, 1);
  }
  if (gameOverState.counter > kGameOverDecideAfter && actionFlags.decide == 1) ReturnToTitle();
}

// Value-initialises everything: counter 0, image -1 and every star inactive; the loaded picture is
// not deleted here.
void ResetGameOverState() { gameOverState = GameOverState{}; }
