// The enemy boxes the player's weapons test.
#include "player/weapon_hits.h"

#include "enemies/enemy.h"

HitBox EnemyHitBox(const Enemy& e) {
  // Facing left measures the offsets from the right edge. Example: posX 100, width 32, hitLeft 4,
  // hitRight 12 gives 104-112 facing right and 120-128 facing left.
  if (e.facing > 0) return {e.posX + e.hitLeft, e.posX + e.hitRight, e.posY + e.hitTop, e.posY + e.hitBottom};
  return {e.posX + e.width - e.hitRight, e.posX + e.width - e.hitLeft, e.posY + e.hitTop,
          e.posY + e.hitBottom};
}

HitBox EnemyUnmirroredBox(const Enemy& e) {
  return {e.posX + e.hitLeft, e.posX + e.hitRight, e.posY + e.hitTop, e.posY + e.hitBottom};
}

bool BoxContains(const HitBox& box, int x, int y) {
  return x >= box.left && x <= box.right && y >= box.top && y <= box.bottom;
}

bool BoxesOverlap(const HitBox& a, const HitBox& b) {
  // Boxes that share only an edge count as overlapping.
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}
