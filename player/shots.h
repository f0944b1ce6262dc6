// The player's five magic shots and the enemies' bullets: firing, the per-frame shot and
// bullet passes with their walls, blocks and hits, and the two explosions.
#pragma once

enum ShotKind : int {
  kShotGatling = 0,
  kShotStorm = 1,
  kShotWave = 2,
  kShotBlast = 3,
  kShotCreate = 4,
};

constexpr int kShotSpriteRow = 6;  // cells per row of the shot sheet: spriteBase = 6 * kind
constexpr int kWaveSpriteBase = kShotSpriteRow * kShotWave;
constexpr int kCreateBlockCost = 16;  // magic points per created block
constexpr int kBreakableAttr = 11;

// Levels as the weapon formulas use them. A debug start may write any level; beyond this one the
// formulas would overflow, and no game reaches it.
constexpr int kLevelCeiling = 1 << 20;
// shotLevel[kind] within 0 ... kLevelCeiling (0 for a kind outside 0-4).
int ShotLevelOf(int kind);
// magicSwordLevel within 0 ... kLevelCeiling.
int SwordLevel();

// Fires shot kind 0-4 at its level, or leaves the request standing while the cooldown runs.
void FireShot(int kind);
// The magic cost of one shot (one burst step for the gatling) of that kind and level.
double ShotCost(int kind, int level);
// The shot-change feedback: the effect over the HUD's shot icon and its sound.
void ShowShotChange();

// Once per play frame: the shot pass, the magic sword's hit test, the bullet pass, and one frame
// of a running boss defeat sequence.
void UpdateShots();
void ShotPass();
void BulletPass();
// A blast shot ending at (a, b): damages every enemy near it and breaks walls with BreakPower.
void BlastExplosion(int a, int b);
// An exploding enemy bullet at (a, b) with attack value power.
void BulletExplosion(int a, int b, int power);
