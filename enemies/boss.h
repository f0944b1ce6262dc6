// Bosses: the hand-off when one is killed and the defeat sequence that follows it (explosions
// around the player, the white flash that opens the boss's room, the boss's message).
#pragma once

constexpr int kBossDefeatFrames = 256;  // frames of explosions before the finale
constexpr int kBossExplosionEvery = 6;  // frames between two explosions

struct BossDefeat {
  int bossDefeatIndex = 0;  // the boss whose sequence runs
  int bossDefeatTimer = 0;  // frames left; 0 = no sequence
};

extern BossDefeat bossDefeat;

// KillEnemy's last step for a boss k (0-15): k counts as beaten at once, the sequence starts,
// and the room is emptied of bullets and enemies (no drops) for the rest of this visit.
void StartBossDefeat(int k);
// The last step of UpdateShots: one frame of the defeat sequence, if one runs.
void RunBossDefeat();
// Ends a running sequence without its finale (a map change, the title). The boss stays beaten.
void EndBossDefeat();
void ResetBossDefeat();
