// The player's part of the state dump: records under the game's names, live pool records with
// their slots only.
#include <gtest/gtest.h>

#include <string>

#include "app/json_writer.h"
#include "items/hud.h"
#include "items/progress.h"
#include "player/player_state.h"
#include "player/pools.h"
#include "tests/player/player_fixture.h"

// Defined with the player code. It writes its records into the object that is already open, so
// callers must wrap it in BeginObject and EndObject, as Dump does.
void DumpPlayerState(JsonWriter& json);

namespace {

using player_test::PlayerTest;

std::string Dump() {
  JsonWriter json;
  json.BeginObject();
  DumpPlayerState(json);
  json.EndObject();
  return json.Text();
}

// Only slot 3 of the shots and slot 7 of the effects are active. The counts in the dump ("shots":
// 1, "effects": 1) follow the live counters set here, and an empty enemy bullet pool still appears
// as an empty array.
TEST_F(PlayerTest, TheStateDumpHoldsThePlayerProgressPoolsAndHud) {
  player.posX = 160;
  player.exactX = 160.5;
  progress.magic = 101.25;
  progress.coins = 42;
  pools.shots[3] = PlayerShot{};
  pools.shots[3].active = 1;
  pools.shots[3].x = 12.5;
  pools.shots[3].spriteBase = 18;
  pools.liveShots = 1;
  pools.effects[7].active = 1;
  pools.effects[7].kind = kEffectBlast;
  pools.liveEffects = 1;
  hud.lifeTrail = 99;
  const std::string text = Dump();
  for (const char* expected :
       {"\"player\": {\"posX\": 160, \"posY\": 0, \"exactX\": 160.5", "\"magic\": 101.25",
        "\"coins\": 42", "\"shots\": 1, \"bullets\": 0, \"effects\": 1",
        "\"PlayerShot\": [{\"slot\": 3, \"x\": 12.5", "\"kind\": 3", "\"EnemyBullet\": []",
        "\"Effect\": [{\"slot\": 7", "\"hud\": {\"lifeTrail\": 99"}) {
    // Each fragment is searched as a substring. Key order and spacing only matter inside a
    // fragment, and any other fields may come between fragments.
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\nin " << text;
  }
}

}  // namespace
