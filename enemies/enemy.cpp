// The enemy pool, the template table, the spawner's counters and the enemy life bar.
#include "enemies/enemy.h"

#include "enemies/boss.h"

std::array<Enemy, kEnemyPoolSize> enemies{};
std::array<Enemy, kEnemyTemplateCount> enemyTemplates{};
int enemyCount = 0;
int spawnedCount = 0;
int spawnTimer = 0;
int enemySet = 0;
int enemyBarLife = 0;
int enemyBarLifeMax = 0;
int enemyBarTimer = 0;
// Every cell starts at -1, meaning nothing loaded; ResetEnemies fills the same value back, so the
// two must agree.
std::array<std::array<int, kEnemySheetCells>, kEnemySetSlots> enemySheets = [] {
  std::array<std::array<int, kEnemySheetCells>, kEnemySetSlots> sheets{};
  for (auto& slot : sheets) slot.fill(-1);
  return sheets;
}();

// Only life and despawnOffscreen are cleared; the other fields keep the last enemy's values, which
// is enough because a slot counts as free by life <= 0 alone.
void ClearEnemyPool() {
  for (Enemy& e : enemies) {
    e.life = 0;
    e.despawnOffscreen = 0;
  }
  enemyCount = 0;
  spawnedCount = 0;
}

void ResetEnemies() {
  enemies.fill(Enemy{});
  enemyTemplates.fill(Enemy{});
  enemyCount = 0;
  spawnedCount = 0;
  spawnTimer = 0;
  enemySet = 0;
  enemyBarLife = 0;
  enemyBarLifeMax = 0;
  enemyBarTimer = 0;
  for (auto& slot : enemySheets) slot.fill(-1);
  // The defeat sequence lives in its own record, so the reset must reach it here as well.
  ResetBossDefeat();
}

void ForgetEnemySet() { enemySet = 0; }

void ResetEnemyTimers() {
  spawnTimer = 0;
  enemyBarTimer = 0;
  EndBossDefeat();
}
