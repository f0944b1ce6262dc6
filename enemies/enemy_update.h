// The enemy pass of the play frame: every live enemy near the view moves, animates, touches the
// player and is drawn; far spawned enemies are dropped.
#pragma once

// Margins around the 640 x 480 view inside which enemies are updated (pixels).
constexpr int kNearMarginX = 320;
constexpr int kNearMarginY = 240;

void UpdateEnemies();

// 1 when enemy i (its posX, posY) lies within the margins around the view.
int EnemyNearView(int i);

// The animation step: one frame on, wrapping at the end of the list.
void AnimateEnemy(int i);
