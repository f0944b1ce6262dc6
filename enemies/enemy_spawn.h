// Filling the templates from an enemy set, spawning pool slots from them (the map's own
// enemies, the random spawner), and the tile probes every enemy moves by.
#pragma once

// Probe sides of ProbeEnemyTiles.
enum EnemyProbeSide : int {
  kProbeLeft = 0,
  kProbeRight = 1,
  kProbeTop = 2,
  kProbeBottom = 3,
};

// Template post-processing defaults.
constexpr int kTemplateReloadDelay = 100;  // frames
constexpr int kTemplateDropChance = 60;    // percent

// Empties the pool, frees the sheets of slots 0-10, resets those templates and fills them from
// the list of enemySet (1-12; any other number fills nothing), then post-processes them.
void LoadEnemySet();

// Map loading, step 6: a set number that differs from enemySet becomes enemySet and is loaded.
void ChangeEnemySet(int number);
// Map loading, step 10: the map's placed enemies into pool slots 0, 1, 2 ... in list order;
// enemyCount = the list's count.
void SpawnPlacedEnemies();

// Pool slot i (its position already set by the caller) from template k. A slot or template
// outside the pool and the table leaves the slot free.
void SpawnEnemy(int i, int k);

// 1 when the side of enemy i's hit box touches solid tiles (the bottom also counts one-way
// floors); always 0 for a ghost or a slot outside the pool.
int ProbeEnemyTiles(int side, int i);

// 1 when every cell of columns column ... column + columns and rows row ... row + rows - 1
// holds tile id 0.
int IsAreaEmpty(int column, int row, int rows, int columns);

// Once per play frame before the enemy pass; cameraLeft is the view's left edge.
void SpawnRandomEnemy(int cameraLeft);
