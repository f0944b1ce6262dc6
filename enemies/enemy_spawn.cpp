// Enemy sets into templates, templates into pool slots, and the random spawner that keeps the
// field busy at the edges of the view.
#include "enemies/enemy_spawn.h"

#include "enemies/enemy.h"
#include "enemies/enemy_catalogue.h"
#include "items/progress.h"
#include "platform/kit.h"
#include "player/player_state.h"
#include "player/pools.h"
#include "world/tile_map.h"
#include "world/world_state.h"

namespace {

constexpr int kWallAttr = 10;        // attributes above this stop an enemy's sides and head
constexpr int kFloorAttr = 9;        // above this carries its feet (one-way floors included)
constexpr int kViewColumnsPast = 639;  // a right-side spawn starts just past the view
constexpr int kViewRows = 15;        // tile rows of the 480-pixel view
constexpr int kForceRightBelow = 64;   // camera x at or below: only the right side is free
constexpr int kForceLeftFrom = 1728;   // camera x at or above: only the left side is free
constexpr int kFallbackSideChance = 100;
constexpr int kFallbackSideLeftMax = 50;

void ResetSetTemplate(Enemy& t) {
  t = Enemy{};
  t.reloadDelay = kTemplateReloadDelay;
  t.dropChance = kTemplateDropChance;
  t.scale = 1;
  t.bossIndex = -1;
  t.resist.fill(1.0);
}

void PostProcessTemplate(Enemy& t) {
  t.fireDelay = t.reloadDelay;
  if (t.scale != 1) {
    t.width *= t.scale;
    t.height *= t.scale;
    t.hitLeft *= t.scale;
    t.hitRight *= t.scale;
    t.hitTop *= t.scale;
    t.hitBottom *= t.scale;
  }
  if (t.contactDamage == 0) t.contactDamage = t.bulletDamage;
  if (t.bulletDamage == 0) t.bulletDamage = t.contactDamage;
  t.lifeMax = t.life;
}

int TileHit(int x, int y, int above) { return TileAttrAt(x, y) > above ? 1 : 0; }

// Points every 32 pixels from `from` while short of `to`, plus `to` itself, along one edge.
int ProbeVertical(int x, int top, int bottom, int above) {
  for (int k = 0; 32 * k < bottom - top; ++k) {
    if (TileHit(x, top + 32 * k, above)) return 1;
  }
  return TileHit(x, bottom, above);
}

int ProbeHorizontal(int y, int left, int right, int above) {
  for (int k = 0; 32 * k < right - left; ++k) {
    if (TileHit(left + 32 * k, y, above)) return 1;
  }
  return TileHit(right, y, above);
}

void CopyTemplate(const Enemy& t, Enemy& e) {
  e.width = t.width;
  e.height = t.height;
  e.hitLeft = t.hitLeft;
  e.hitTop = t.hitTop;
  e.hitRight = t.hitRight;
  e.hitBottom = t.hitBottom;
  e.scale = t.scale;
  e.muzzleX = t.muzzleX;
  e.muzzleY = t.muzzleY;
  e.kindSlot = t.kindSlot;
  e.animCells = t.animCells;
  e.animDurations = t.animDurations;
  e.pattern = t.pattern;
  e.aimMode = t.aimMode;
  e.volleyCount = t.volleyCount;
  e.burstCount = t.burstCount;
  e.spreadDivisor = t.spreadDivisor;
  e.burstShot = t.burstShot;
  e.fireDelay = t.fireDelay;
  e.fireTimer = t.fireTimer;
  e.reloadDelay = t.reloadDelay;
  e.dropChance = t.dropChance;
  e.dropTable = t.dropTable;
  e.bulletSpeed = t.bulletSpeed;
  e.bulletShape = t.bulletShape;
  e.bulletKind = t.bulletKind;
  e.life = t.life;
  e.lifeMax = t.lifeMax;
  e.contactDamage = t.contactDamage;
  e.bulletDamage = t.bulletDamage;
  e.moveSpeed = t.moveSpeed;
  e.verticalSpeed = t.verticalSpeed;
  e.flying = t.flying;
  e.ghost = t.ghost;
  e.superArmour = t.superArmour;
  e.bossIndex = t.bossIndex;
  e.guard = t.guard;
  e.resist = t.resist;
  e.drawAlpha = t.drawAlpha;
}

void ResetRuntimeFields(Enemy& e) {
  e.patternTimer = 0;
  e.patternTimer2 = 0;
  e.velX = 0.0;
  e.dashVelY = 0.0;
  e.spot = -1;
  e.hitStun = 0;
  e.fallSpeed = 0.0;
  e.animTick = 0;
  e.animFrame = 0;
  e.airborne = 1;
  e.facing = e.posX > player.posX ? -1 : 1;
}

// Step 3 of the random spawner: the first allowed slot from a random start, wrapping 8 -> 0.
int PickRandomTemplate() {
  const int start = RandomUpTo(kRandomSpawnKinds - 1);
  for (int n = 0; n < kRandomSpawnKinds; ++n) {
    const int slot = (start + n) % kRandomSpawnKinds;
    if (mapRecord.randomSpawnAllowed[slot] != 0) return slot;
  }
  return -1;
}

// Step 4: just past the right or the left edge of the view.
int RandomSpawnX(int cameraLeft, int width) {
  bool right = false;
  if (player.velX > 0.0) right = true;
  else if (player.velX < 0.0) right = false;
  else right = RandomUpTo(kFallbackSideChance) > kFallbackSideLeftMax;
  if (cameraLeft <= kForceRightBelow) right = true;
  else if (cameraLeft >= kForceLeftFrom) right = false;
  return right ? cameraLeft + kViewColumnsPast : cameraLeft - width + 1;
}

// Step 5: an empty row on the screen, searched upward with a wrap; false when there is none.
bool FindEmptyRow(const Enemy& t, int column, int rows, int* row) {
  const int tries = kViewRows - rows;
  if (tries <= 0) return false;
  for (int n = 0; n < tries; ++n) {
    if (IsAreaEmpty(column, *row, rows, t.width / kTilePixels)) return true;
    *row -= 1;
    if (*row < 0) *row = tries;
  }
  return false;
}

// Step 6: a walker is let down to the first ground below, or to the bottom of the screen.
int LetDown(const Enemy& t, int column, int rows, int row, int cameraRow) {
  int k = row + 1;
  bool found = false;
  do {
    if (IsAreaEmpty(column, k, rows, t.width / kTilePixels)) k += 1;
    else found = true;
  } while (!found && k <= cameraRow - rows + kViewRows);
  return k - 1;
}

}  // namespace

void LoadEnemySet() {
  ClearEnemyPool();
  for (int slot = 0; slot < kEnemySetSlots; ++slot) {
    for (int& handle : enemySheets[slot]) {
      DeleteImage(handle);
      handle = -1;
    }
    ResetSetTemplate(enemyTemplates[slot]);
  }
  const auto list = EnemySetList(enemySet);
  for (int slot = 0; slot < static_cast<int>(list.size()); ++slot) {
    SetupEnemyTemplate(list[slot].kind, list[slot].variant, slot);
  }
  for (int slot = 0; slot < kEnemySetSlots; ++slot) PostProcessTemplate(enemyTemplates[slot]);
}

void ChangeEnemySet(int number) {
  if (number == enemySet) return;
  enemySet = number;
  LoadEnemySet();
}

void SpawnPlacedEnemies() {
  const int count = mapRecord.placedEnemyCount;
  if (count < 0 || count > kEnemyPoolSize) return;
  for (int i = 0; i < count; ++i) {
    const PlacedEnemy& placed = mapRecord.placedEnemies[i];
    Enemy& e = enemies[i];
    e.posX = placed.column * kTilePixels;
    e.posY = placed.row * kTilePixels;
    e.exactX = e.posX;
    e.exactY = e.posY;
    SpawnEnemy(i, placed.templateSlot);
  }
  // The list's count, even where a slot stayed free (a beaten boss, an unused template).
  enemyCount = count;
}

void SpawnEnemy(int i, int k) {
  if (i < 0 || i >= kEnemyPoolSize) return;
  Enemy& e = enemies[i];
  if (k < 0 || k >= kEnemyTemplateCount) {
    e.life = 0;
    return;
  }
  CopyTemplate(enemyTemplates[k], e);
  ResetRuntimeFields(e);
  if (e.bossIndex >= 0 && e.bossIndex < kBossCount && progress.bossDefeated[e.bossIndex] == 1) {
    e.life = 0;  // a beaten boss is never placed again
  }
  if (ProbeEnemyTiles(kProbeBottom, i) == 1) {
    // Feet inside the ground: step up to just above the tile edge. The exact position stays.
    e.posY = e.posY - e.posY % kTilePixels - 1;
  }
}

int ProbeEnemyTiles(int side, int i) {
  if (i < 0 || i >= kEnemyPoolSize) return 0;
  const Enemy& e = enemies[i];
  if (e.ghost != 0) return 0;
  const int x = TruncPixel(e.exactX);
  const int y = TruncPixel(e.exactY);
  switch (side) {
    case kProbeLeft: return ProbeVertical(x + e.hitLeft, y + e.hitTop, y + e.hitBottom, kWallAttr);
    case kProbeRight:
      return ProbeVertical(x + e.hitRight, y + e.hitTop, y + e.hitBottom, kWallAttr);
    case kProbeTop: return ProbeHorizontal(y + e.hitTop, x + e.hitLeft, x + e.hitRight, kWallAttr);
    case kProbeBottom:
      return ProbeHorizontal(y + e.hitBottom, x + e.hitLeft, x + e.hitRight, kFloorAttr);
    default: return 0;
  }
}

int IsAreaEmpty(int column, int row, int rows, int columns) {
  for (int c = column; c <= column + columns; ++c) {
    for (int r = row; r < row + rows; ++r) {
      if (TileIdAt(c, r) != 0) return 0;
    }
  }
  return 1;
}

void SpawnRandomEnemy(int cameraLeft) {
  if (enemyCount >= kEnemyPoolSize || spawnedCount >= areaState.maxRandomSpawns) return;
  spawnTimer += 1;
  const int interval = areaState.spawnInterval;
  if (spawnTimer < interval + RandomUpTo(3 * interval)) return;
  const int slot = PickRandomTemplate();
  spawnTimer = 0;
  if (slot < 0) return;
  const Enemy& t = enemyTemplates[slot];
  const int x = RandomSpawnX(cameraLeft, t.width);
  const int rows = t.height / kTilePixels;
  const int cameraRow = camera.y / kTilePixels;
  int row = RandomUpTo(kViewRows - rows) + cameraRow;
  const int column = x / kTilePixels;
  if (t.ghost == 0 && !FindEmptyRow(t, column, rows, &row)) return;
  if (t.flying == 0) row = LetDown(t, column, rows, row, cameraRow);
  const int i = FindFreeSlot(kPoolEnemies);
  if (i < 0) return;
  Enemy& e = enemies[i];
  e.posX = x;
  e.posY = row * kTilePixels;
  e.exactX = e.posX;
  e.exactY = e.posY;
  SpawnEnemy(i, slot);
  // A slot the set leaves empty (or a beaten boss) stays free; counting it would leave the
  // counters above the live enemies for the rest of the visit and choke the spawner.
  if (e.life <= 0) return;
  e.despawnOffscreen = 1;
  spawnedCount += 1;
  enemyCount += 1;
}
