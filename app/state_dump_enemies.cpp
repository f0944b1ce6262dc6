// The enemies' part of the state dump: every live enemy with its position, life, facing and
// timers, and the random spawner's counters.
#include "app/json_writer.h"
#include "enemies/enemy.h"

namespace {

// slot is the enemy's pool index, so an enemy keeps its number from dump to dump while it lives;
// exactX and exactY are the fractional positions written beside the integer posX and posY.
void DumpEnemy(JsonWriter& json, int slot, const Enemy& e) {
  json.BeginObject();
  json.Field("slot", slot);
  json.Field("kindSlot", e.kindSlot);
  json.Field("pattern", e.pattern);
  json.Field("posX", e.posX);
  json.Field("posY", e.posY);
  json.FieldDouble("exactX", e.exactX);
  json.FieldDouble("exactY", e.exactY);
  json.Field("life", e.life);
  json.Field("lifeMax", e.lifeMax);
  json.Field("facing", e.facing);
  json.Field("airborne", e.airborne);
  json.Field("hitStun", e.hitStun);
  json.Field("patternTimer", e.patternTimer);
  json.Field("patternTimer2", e.patternTimer2);
  json.Field("fireTimer", e.fireTimer);
  json.Field("fireDelay", e.fireDelay);
  json.Field("burstShot", e.burstShot);
  json.Field("animFrame", e.animFrame);
  json.Field("animTick", e.animTick);
  json.Field("despawnOffscreen", e.despawnOffscreen);
  json.Field("bossIndex", e.bossIndex);
  json.EndObject();
}

}  // namespace

void DumpEnemiesState(JsonWriter& json) {
  json.Key("enemies");
  json.BeginArray();
  for (int i = 0; i < kEnemyPoolSize; ++i) {
    // Only slots with life above zero are listed: an enemy at zero or negative life is left out,
    // and the slot numbers of the listed ones show the gaps.
    if (enemies[i].life > 0) DumpEnemy(json, i, enemies[i]);
  }
  json.EndArray();
  json.Key("spawner");
  json.BeginObject();
  // These counters are also written under pools in the player section, from the same globals.
  json.Field("enemyCount", enemyCount);
  json.Field("spawnedCount", spawnedCount);
  json.Field("spawnTimer", spawnTimer);
  json.Field("enemySet", enemySet);
  json.EndObject();
}
