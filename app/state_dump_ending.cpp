// The bosses' and the ending's part of the state dump: the beaten bosses and the defeat
// sequence, the ending's phase and frame and what the score screen shows.
#include "app/json_writer.h"
#include "enemies/boss.h"
#include "items/progress.h"
#include "savegame/high_scores.h"
#include "scenes/ending.h"

namespace {

void DumpBoss(JsonWriter& json) {
  json.Key("boss");
  json.BeginObject();
  json.Key("bossDefeated");
  json.BeginArray();
  for (const int flag : progress.bossDefeated) json.Int(flag);
  json.EndArray();
  json.Field("bossDefeatIndex", bossDefeat.bossDefeatIndex);
  json.Field("bossDefeatTimer", bossDefeat.bossDefeatTimer);
  json.EndObject();
}

void DumpEnding(JsonWriter& json) {
  json.Key("ending");
  json.BeginObject();
  json.Field("endingPhase", EndingPhase());
  json.Field("endingFrame", EndingFrame());
  json.Field("scoreBase", ending.scoreBase);
  json.Field("scoreTotal", ending.scoreTotal);
  json.Key("playTimeLine");
  json.SjisString(ending.playTimeLine);
  json.Key("boxRateLine");
  json.SjisString(ending.boxRateLine);
  json.Key("bestRating");
  json.BeginArray();
  for (const int rating : highScores.bestRating) json.Int(rating);
  json.EndArray();
  json.EndObject();
}

}  // namespace

void DumpBossAndEndingState(JsonWriter& json) {
  DumpBoss(json);
  DumpEnding(json);
}
