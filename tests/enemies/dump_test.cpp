// The enemies' part of the state dump.
#include <gtest/gtest.h>

#include <string>

#include "app/json_writer.h"
#include "enemies/enemy.h"
#include "tests/enemies/enemy_fixture.h"

// Declared here because no included header declares it. It writes its keys into the JSON object
// that the caller has opened.
void DumpEnemiesState(JsonWriter& json);

namespace {

using enemy_test::EnemyTest;

class DumpTest : public EnemyTest {};

// Template 2 with pattern 5 is placed in slots 4 and 9, and slot 9 is then emptied by setting its
// life to 0. Place counts both slots, so enemyCount stays 2 while only slot 4 is listed.
TEST_F(DumpTest, OnlyLiveEnemiesAreListedWithTheSpawnerCounters) {
  PlainTemplate(2, 5);
  Place(4, 2, 320, 1376).patternTimer = 17;
  Place(9, 2, 64, 32).life = 0;
  spawnTimer = 33;
  JsonWriter json;
  // The dump writes key and value pairs, so it needs an enclosing object to be valid JSON.
  json.BeginObject();
  DumpEnemiesState(json);
  json.EndObject();
  const std::string& text = json.Text();
  // Matched as a substring, so the live entry must begin with slot, kindSlot, pattern, posX and
  // posY in this order and with exactly this spacing.
  EXPECT_NE(text.find("\"enemies\": [{\"slot\": 4, \"kindSlot\": 2, \"pattern\": 5, "
                      "\"posX\": 320, \"posY\": 1376"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\"patternTimer\": 17"), std::string::npos);
  EXPECT_EQ(text.find("\"slot\": 9"), std::string::npos) << "a free slot is not listed";
  // spawnedCount stays 0 because Place does not change it, and enemySet is 0 because no set has
  // been loaded since the reset.
  EXPECT_NE(text.find("\"spawner\": {\"enemyCount\": 2, \"spawnedCount\": 0, "
                      "\"spawnTimer\": 33, \"enemySet\": 0}"),
            std::string::npos)
      << text;
}

}  // namespace
