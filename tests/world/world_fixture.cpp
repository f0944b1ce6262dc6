// Test scaffolding for the world tests.
#include "tests/world/world_fixture.h"
#include "app/reset_all_state.h"
#include "tests/support/test_support.h"

#include <unistd.h>

#include <fstream>
#include <vector>

#include "enemies/enemy.h"
#include "items/progress.h"
#include "platform/kit.h"
#include "platform/runner.h"
#include "player/player_state.h"
#include "player/pools.h"
#include "savegame/new_game.h"
#include "scenes/title.h"
#include "shell/shell_state.h"
#include "world/map_load.h"
#include "world/world_state.h"

namespace world_test {
namespace {

}  // namespace

// Each test gets its own temporary start directory. The headless backend and start directory are
// set before PlatformInit, and scripted input is empty, so the test runs with no window and no
// input.
void WorldTest::SetUp() {
  dir_ = testsupport::MakeTempDir("world_test");
  ASSERT_FALSE(dir_.empty());
  platform::UseHeadlessBackend(true);
  platform::SetStartDirectory(dir_.string());
  platform::SetScriptedInput({});
  ASSERT_EQ(PlatformInit(), 0);
  ResetGame();
}

// ReadStartDirectory runs after ResetAllState so game paths still resolve to the test's directory.
// The transparent colour matches the green the test pictures use.
void WorldTest::ResetGame() {
  ResetAllState();
  ReadStartDirectory();
  SetTransparentColor(0, 255, 0);
  SetBlendMode(kBlendOpaque, 0);
}

// The platform is shut down before the records are reset. remove_all takes an error code, so a
// leftover file does not throw during teardown.
void WorldTest::TearDown() {
  PlatformEnd();
  ResetAllState();
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

void WorldTest::WriteFile(const std::string& relative, const std::string& bytes) {
  // Paths may hold Shift-JIS bytes, so they are converted to UTF-8 before being joined to the test
  // directory.
  const std::filesystem::path target = dir_ / platform::SjisToUtf8(relative);
  std::filesystem::create_directories(target.parent_path());
  std::ofstream out(target, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void WorldTest::WritePng(const std::string& relative, int width, int height,
                         const std::function<uint32_t(int, int)>& colour) {
  const std::filesystem::path target = dir_ / platform::SjisToUtf8(relative);
  std::filesystem::create_directories(target.parent_path());
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    // Pixels are stored row by row with the alpha byte forced to 0xFF, so colour gives only the
    // RGB part.
    for (int x = 0; x < width; ++x) pixels[y * width + x] = 0xFF000000u | colour(x, y);
  }
  ASSERT_TRUE(platform::WritePngFile(target.string(), pixels.data(), width, height));
}

void WorldTest::WriteSolidPng(const std::string& relative, int width, int height, uint32_t colour) {
  WritePng(relative, width, height, [colour](int, int) { return colour; });
}

void WorldTest::SaveMap(const std::string& name, const MapBuilder& map) {
  // Maps go to map/<name>.map under the start directory, where Load expects them.
  WriteFile("map/" + name + ".map", map.Bytes());
}

int WorldTest::Load(const std::string& name) {
  mapNames.currentMapName = name;
  return LoadMap();
}

}  // namespace world_test
