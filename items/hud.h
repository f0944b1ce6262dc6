// The play HUD: the selected shot, the life and magic bars with the delayed red trail of recent
// damage, the life bar of the enemy hit last, keys and coins, and the digit drawer the game
// menu shares.
#pragma once

constexpr int kTrailDelayFrames = 40;  // the trail waits this long after a hit before shrinking

struct HudState {
  int lifeTrail = 128;     // points: right end of the recent-damage segment of the life bar
  int lifeTrailDelay = 0;  // frames before lifeTrail starts to shrink
};

extern HudState hud;

enum HudNumber : int {
  kNumberKeys = 0,
  kNumberCoins = 1,
  kNumberLife = 2,
  kNumberLifeMax = 3,
  kNumberMagic = 4,
  kNumberMagicMax = 5,
};

// Once per play frame after the player, and by menus that redraw the play picture.
void DrawHud();
// One of the six numbers in the HUD font at its fixed place; anything else draws nothing.
void DrawNumber(int which);

void ResetHud();
