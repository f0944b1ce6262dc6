// The player's and weapons' part of the state dump: the player record, Progress, the pool
// counters with the live shots, bullets, effects, dropped items and temporary blocks, and the
// HUD trail with the enemy bar.
#include "app/json_writer.h"
#include "enemies/enemy.h"
#include "items/hud.h"
#include "items/progress.h"
#include "player/damage.h"
#include "player/player_state.h"
#include "player/pools.h"
#include "player/shot_select.h"

namespace {

// Writes any iterable whose elements convert to int as a JSON array of numbers, so std::array and
// plain arrays both fit.
template <typename Array>
void IntArray(JsonWriter& json, const char* key, const Array& values) {
  json.Key(key);
  json.BeginArray();
  for (const int value : values) json.Int(value);
  json.EndArray();
}

// The player object holds the PlayerState fields and, after them, several small records kept in
// other globals (latches, dash trail, field icon, game over, shot select), all closed by the
// EndObject at the end.
void DumpPlayerRecord(JsonWriter& json) {
  const PlayerState& p = player;
  json.Key("player");
  json.BeginObject();
  json.Field("posX", p.posX);
  json.Field("posY", p.posY);
  json.FieldDouble("exactX", p.exactX);
  json.FieldDouble("exactY", p.exactY);
  json.FieldDouble("velX", p.velX);
  json.FieldDouble("velY", p.velY);
  json.Field("facing", p.facing);
  json.Field("crouching", p.crouching);
  json.Field("swordState", p.swordState);
  json.Field("dashState", p.dashState);
  json.Field("passRow", p.passRow);
  json.Field("aimDir", p.aimDir);
  json.Field("shotPoseTimer", p.shotPoseTimer);
  json.Field("gatlingPhase", p.gatlingPhase);
  json.Field("airborne", p.airborne);
  json.Field("invulnTimer", p.invulnTimer);
  json.Field("pendingEvent", p.pendingEvent);
  json.Field("shotCooldown", p.shotCooldown);
  json.Field("shotRepeat", p.shotRepeat);
  json.Field("ridingPlatform", p.ridingPlatform);
  json.Field("gameOver", p.gameOver);
  json.Field("shotSelectRequest", p.shotSelectRequest);
  json.Field("poseId", p.poseId);
  json.Field("poseTick", p.poseTick);
  json.Field("poseFrame", p.poseFrame);
  // Both pose tables are written whole, every entry, whichever pose is running.
  IntArray(json, "poseCells", p.poseCells);
  IntArray(json, "poseDurations", p.poseDurations);
  json.Field("poseLoopsFromOne", p.poseLoopsFromOne);
  json.Field("currentShot", p.currentShot);
  json.Field("carriedJump", p.carriedJump);
  json.Key("latches");
  json.BeginObject();
  json.Field("jump", playerLatches.jump);
  json.Field("shot", playerLatches.shot);
  json.Field("shotChange", playerLatches.shotChange);
  json.Field("magicSword", playerLatches.magicSword);
  json.EndObject();
  // trailCounter, fieldIconType, fieldIconGrow and gameOverCounter come from their own records,
  // not from PlayerState.
  json.Field("trailCounter", dashTrail.counter);
  json.Field("fieldIconType", fieldIcon.fieldIconType);
  json.Field("fieldIconGrow", fieldIcon.growCounter);
  json.Field("gameOverCounter", gameOverState.counter);
  json.Key("shotSelect");
  json.BeginObject();
  json.Field("cursorX", shotSelect.cursorX);
  json.Field("cursorY", shotSelect.cursorY);
  json.Field("index", shotSelect.index);
  json.Field("moving", shotSelect.moving);
  json.EndObject();
  json.EndObject();
}

// magic is the only fractional value here and is written as a double; shotLevel and items are
// written as complete arrays.
void DumpProgress(JsonWriter& json) {
  const Progress& p = progress;
  json.Key("progress");
  json.BeginObject();
  json.Field("life", p.life);
  json.Field("lifeMax", p.lifeMax);
  json.FieldDouble("magic", p.magic);
  json.Field("magicMax", p.magicMax);
  json.Field("magicRecoveryLevel", p.magicRecoveryLevel);
  json.Field("defenseLevel", p.defenseLevel);
  IntArray(json, "shotLevel", p.shotLevel);
  json.Field("magicSwordLevel", p.magicSwordLevel);
  json.Field("coins", p.coins);
  json.Field("pendingCoins", p.pendingCoins);
  json.Field("keys", p.keys);
  IntArray(json, "items", p.items);
  json.EndObject();
}

void DumpShots(JsonWriter& json) {
  json.Key("PlayerShot");
  json.BeginArray();
  for (int i = 0; i < kShotPoolSize; ++i) {
    const PlayerShot& s = pools.shots[i];
    // Only slots with a nonzero active flag are listed, each with its pool index as slot; the
    // other pools below follow the same rule.
    if (s.active == 0) continue;
    json.BeginObject();
    json.Field("slot", i);
    json.FieldDouble("x", s.x);
    json.FieldDouble("y", s.y);
    json.FieldDouble("velX", s.velX);
    json.FieldDouble("velY", s.velY);
    // kind is derived by integer division: a spriteBase of 12 and one of 17 both give kind 2,
    // since each kind spans six sprites.
    json.Field("kind", s.spriteBase / 6);
    json.Field("life", s.life);
    json.Field("power", s.power);
    json.EndObject();
  }
  json.EndArray();
}

void DumpBullets(JsonWriter& json) {
  json.Key("EnemyBullet");
  json.BeginArray();
  for (int i = 0; i < kBulletPoolSize; ++i) {
    const EnemyBullet& b = pools.bullets[i];
    if (b.active == 0) continue;
    json.BeginObject();
    json.Field("slot", i);
    json.FieldDouble("x", b.x);
    json.FieldDouble("y", b.y);
    json.FieldDouble("velX", b.velX);
    json.FieldDouble("velY", b.velY);
    json.Field("colour", b.colour);
    json.Field("shape", b.shape);
    json.Field("life", b.life);
    json.Field("power", b.power);
    json.EndObject();
  }
  json.EndArray();
}

void DumpEffects(JsonWriter& json) {
  json.Key("Effect");
  json.BeginArray();
  for (int i = 0; i < kEffectPoolSize; ++i) {
    const Effect& e = pools.effects[i];
    if (e.active == 0) continue;
    json.BeginObject();
    json.Field("slot", i);
    json.FieldDouble("x", e.x);
    json.FieldDouble("y", e.y);
    json.Field("kind", e.kind);
    json.Field("frame", e.frame);
    json.Field("frameCount", e.frameCount);
    json.EndObject();
  }
  json.EndArray();
}

void DumpItemsAndBlocks(JsonWriter& json) {
  json.Key("DroppedItem");
  json.BeginArray();
  for (int i = 0; i < kItemPoolSize; ++i) {
    // Any nonzero active counts here, while the drops section lists only items whose active is
    // exactly 1, so an item with active 2 appears here but not there.
    const DroppedItem& item = pools.items[i];
    if (item.active == 0) continue;
    json.BeginObject();
    json.Field("slot", i);
    json.Field("x", item.x);
    json.Field("y", item.y);
    json.Field("kind", item.kind);
    json.Field("life", item.life);
    json.EndObject();
  }
  json.EndArray();
  json.Key("TempBlock");
  json.BeginArray();
  for (int i = 0; i < kBlockPoolSize; ++i) {
    const TempBlock& block = pools.blocks[i];
    if (block.active == 0) continue;
    json.BeginObject();
    json.Field("slot", i);
    json.Field("column", block.column);
    json.Field("row", block.row);
    json.Field("timer", block.timer);
    json.Field("kind", block.kind);
    json.EndObject();
  }
  json.EndArray();
}

// The live counts are the pools' own counters written as stored, not recounted from the arrays
// below, so comparing them with the array lengths checks the counters.
void DumpPools(JsonWriter& json) {
  json.Key("pools");
  json.BeginObject();
  json.Field("shots", pools.liveShots);
  json.Field("bullets", pools.liveBullets);
  json.Field("effects", pools.liveEffects);
  // enemyCount and spawnedCount repeat the spawner values from the enemies section.
  json.Field("enemyCount", enemyCount);
  json.Field("spawnedCount", spawnedCount);
  json.Field("items", pools.liveItems);
  json.Field("blocks", pools.liveBlocks);
  json.Field("createdBlocks", pools.createdBlocks);
  DumpShots(json);
  DumpBullets(json);
  DumpEffects(json);
  DumpItemsAndBlocks(json);
  json.EndObject();
}

void DumpHud(JsonWriter& json) {
  json.Key("hud");
  json.BeginObject();
  json.Field("lifeTrail", hud.lifeTrail);
  json.Field("lifeTrailDelay", hud.lifeTrailDelay);
  json.Field("enemyBarLife", enemyBarLife);
  json.Field("enemyBarLifeMax", enemyBarLifeMax);
  json.Field("enemyBarTimer", enemyBarTimer);
  json.EndObject();
}

}  // namespace

// player, progress, pools and hud are written in this order, after the shop and before the enemies
// in the full dump.
void DumpPlayerState(JsonWriter& json) {
  DumpPlayerRecord(json);
  DumpProgress(json);
  DumpPools(json);
  DumpHud(json);
}
