// Test scaffolding for the enemies tests.
#include "tests/enemies/enemy_fixture.h"
#include "app/reset_all_state.h"
#include "tests/support/test_support.h"

#include <unistd.h>

#include <fstream>
#include <vector>

#include "enemies/enemy_catalogue.h"
#include "enemies/enemy_spawn.h"
#include "items/progress.h"
#include "platform/kit.h"
#include "platform/runner.h"
#include "player/player_state.h"
#include "player/pools.h"
#include "savegame/new_game.h"
#include "scenes/title.h"
#include "shell/assets.h"
#include "shell/shell_state.h"
#include "world/tile_map.h"
#include "world/world_state.h"

namespace enemy_test {
namespace {

using testsupport::WavBytes;

// Writes the bytes exactly as given, in binary, creating any missing parent directories first.
void WriteBytes(const std::filesystem::path& target, const std::string& bytes) {
  std::filesystem::create_directories(target.parent_path());
  std::ofstream out(target, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

// The temp directory is made the start directory, and the sound files are written into it before
// PlatformInit and ReadStartDirectory run. The records are then reset before the shared assets and
// the needle traps are set up, and SeedRandom(1) makes each test's random draws repeatable.
void EnemyTest::SetUp() {
  dir_ = testsupport::MakeTempDir("enemy_test");
  ASSERT_FALSE(dir_.empty());
  platform::UseHeadlessBackend(true);
  platform::SetStartDirectory(dir_.string());
  platform::SetScriptedInput({});
  // Each sound effect file is a short WAV made by WavBytes(5).
  for (const char* file : kSoundEffectFiles) WriteBytes(dir_ / "sound" / file, WavBytes(5));
  ASSERT_EQ(PlatformInit(), 0);
  ResetAllState();
  ReadStartDirectory();
  SetTransparentColor(0, 255, 0);
  SetBlendMode(kBlendOpaque, 0);
  LoadSharedAssets();
  SetupNeedleTraps();
  SeedRandom(1);
  // The player far away in the middle of the field unless a test moves it.
  PutPlayer(1200, 700);
}

// Shuts the kit down before the reset and then deletes the temp directory; an error from the
// removal goes into the error code instead of being thrown.
void EnemyTest::TearDown() {
  PlatformEnd();
  ResetAllState();
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

MapBuilder EnemyTest::BaseMap() {
  MapBuilder map;
  map.Attr(kWallId, kSolidAttr).Attr(kOneWayId, 10).Attr(kDecorId, 3);
  return map;
}

// Copies the builder's tiles, attributes and random-spawn flags straight into the world records,
// so no map file is read.
void EnemyTest::UseGrid(const MapBuilder& map) {
  tileMap = map.Data().tiles;
  tileAttrTable = map.Data().attrs;
  mapRecord.randomSpawnAllowed = map.Data().randomSpawnAllowed;
}

// Starts from a default Enemy, so every field not set here keeps its default, including the attack
// counts. It returns a reference into enemyTemplates so that a test can adjust the template before
// calling Place.
Enemy& EnemyTest::PlainTemplate(int k, int pattern) {
  Enemy t;
  t.width = 32;
  t.height = 32;
  t.hitLeft = 1;
  t.hitTop = 1;
  t.hitRight = 31;
  t.hitBottom = 31;
  t.life = 100;
  t.lifeMax = 100;
  t.contactDamage = 10;
  t.bulletDamage = 10;
  t.reloadDelay = 100;
  t.fireDelay = 100;
  t.pattern = pattern;
  t.moveSpeed = 1.0;
  t.flying = 1;
  t.resist.fill(1.0);
  t.kindSlot = k;
  t.animCells[0] = 0;
  t.animDurations[0] = 5;
  enemyTemplates[k] = t;
  return enemyTemplates[k];
}

// The integer and exact positions are written before SpawnEnemy. Only enemyCount is raised here;
// spawnedCount is left as it is.
Enemy& EnemyTest::Place(int i, int k, int x, int y) {
  Enemy& e = enemies[i];
  e.posX = x;
  e.posY = y;
  e.exactX = x;
  e.exactY = y;
  SpawnEnemy(i, k);
  enemyCount += 1;
  return e;
}

void EnemyTest::PutPlayer(int x, int y) {
  player.posX = x;
  player.posY = y;
  player.exactX = x;
  player.exactY = y;
}

// Counts every sound played since the kit started whose file name matches exactly.
int EnemyTest::SoundCount(const std::string& file) const {
  int count = 0;
  for (const platform::PlayedSound& sound : platform::PlayedSounds()) count += sound.file == file;
  return count;
}

// The colour function supplies the RGB for each pixel, and alpha is forced to opaque. For example,
// 0x3050A0 is stored as 0xFF3050A0.
void EnemyTest::WritePng(const std::string& relative, int width, int height,
                         const std::function<uint32_t(int, int)>& colour) {
  const std::filesystem::path target = dir_ / platform::SjisToUtf8(relative);
  std::filesystem::create_directories(target.parent_path());
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels[y * width + x] = 0xFF000000u | colour(x, y);
  }
  ASSERT_TRUE(platform::WritePngFile(target.string(), pixels.data(), width, height));
}

// Reads the back buffer row by row using the screen width and drops the alpha byte.
uint32_t EnemyTest::Pixel(int x, int y) {
  return platform::BackBufferPixels()[y * platform::kScreenWidth + x] & 0xFFFFFF;
}

}  // namespace enemy_test
