// The enemy boxes the player's weapons test. The enemy side of a hit is the enemies' HitEnemy.
#pragma once

struct Enemy;

// Map-pixel box, edges inclusive.
struct HitBox {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
};

// The box shots and the sword test: mirrored when the enemy faces left.
HitBox EnemyHitBox(const Enemy& enemy);
// The box the blast explosion tests: as stored, whatever the facing.
HitBox EnemyUnmirroredBox(const Enemy& enemy);
bool BoxContains(const HitBox& box, int x, int y);
bool BoxesOverlap(const HitBox& a, const HitBox& b);
