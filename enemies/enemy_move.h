// One frame of an enemy's movement: its pattern (0-24), then the shared handling of walls,
// gravity, ceilings and floors, the attack timer, and removal once it has left the map.
#pragma once

constexpr int kEnemyPatternCount = 25;

void MoveEnemy(int i);

// 1 when a wall contact reverses the pattern's facing (and a flyer's vertical speed).
int PatternTurnsAtWalls(int pattern);

// Fixed teleport spots (map pixels) of patterns 11 and 23.
struct EnemySpot {
  int x;
  int y;
};
constexpr int kWitchSpotCount = 8;         // pattern 11
constexpr int kWitch2SpotCount = 13;       // pattern 23
extern const EnemySpot kWitchSpots[kWitchSpotCount];
extern const EnemySpot kWitch2Spots[kWitch2SpotCount];
