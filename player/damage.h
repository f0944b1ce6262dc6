// Being hurt, the short invulnerability after a hit, the recovery point, the death sequence and
// the game-over screen that replaces the player while the rest of play keeps running.
#pragma once

#include <array>

// Invulnerability after a hit, by source (frames).
constexpr int kSpikeInvulnFrames = 48;
constexpr int kBulletInvulnFrames = 40;
constexpr int kBodyInvulnFrames = 64;
constexpr int kSpikeDamage = 12;  // points; spikes ignore the defence level
constexpr double kKnockBackSpeed = 2.5;  // pixels per frame, always away from where the player faces

// The common effect of any damage to the player. Callers check invulnTimer < 1 first and pass
// the final amount (after the defence level). The hurt spark (effect kind 8) is placed at
// (sparkX, sparkY): posX + 8, posY + 8 for bodies and explosions, the bullet's position - 8 for
// bullets, posX, posY + 32 for spikes.
void HurtPlayer(int amount, int invulnFrames, int knockBack, int sparkX, int sparkY);
// Damage after the defence level: never below 1.
int DamageAfterDefence(int power);

// Field event 2 (and 8 before its save question): full life and magic with a white flash.
void RecoveryPoint();
// The player update's last step when life has run out: the freeze, then the star burst.
void StartDeath();
// Drawn by the player draw instead of the player while gameOver is 1.
void DrawGameOver();

constexpr int kDeathStarCount = 320;

struct DeathStar {
  double x = 0.0;  // screen pixels
  double y = 0.0;
  double velX = 0.0;  // pixels per frame
  double velY = 0.0;
  int cell = 0;  // 0-5 of the star sheet
  int tick = 0;  // frames on the current cell
  int active = 0;
};

struct GameOverState {
  int counter = 0;  // frames since death; wraps from 9999 back to 200
  int image = -1;   // "\data\st_gameover.png"
  std::array<DeathStar, kDeathStarCount> stars{};
};

extern GameOverState gameOverState;

void ResetGameOverState();
