// Test scaffolding for the items tests.
#include "tests/items/items_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <sstream>
#include <vector>

#include "enemies/enemy.h"
#include "items/hud.h"
#include "items/progress.h"
#include "platform/kit.h"
#include "platform/runner.h"
#include "player/player_state.h"
#include "player/pools.h"
#include "savegame/new_game.h"
#include "scenes/title.h"
#include "shell/assets.h"
#include "shell/shell_state.h"
#include "world/world_state.h"

namespace items_test {
namespace {

std::filesystem::path MakeTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "items_test_XXXXXX").string();
  char* made = mkdtemp(pattern.data());
  return made != nullptr ? std::filesystem::path(made) : std::filesystem::path();
}

void ResetAllState() {
  ResetShellState();
  ResetProgress();
  ResetPlayerState();
  ResetSaveState();
  ResetTitleState();
  ResetWorldState();
  ResetEnemies();
  ResetPools();
  ResetHud();
}

void WriteSheet(const std::filesystem::path& dir, const std::string& name, int cellW, int cellH,
                int columns, int rows, int salt) {
  const int width = cellW * columns;
  const int height = cellH * rows;
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int cx = x % cellW;
      const int cy = y % cellH;
      uint32_t colour = CellColour((y / cellH) * columns + x / cellW, salt);
      if (cx < 2 && cy < 2) colour = 0x00FF00;
      if (cx == cellW - 1) colour = 0x101010;
      pixels[y * width + x] = 0xFF000000u | colour;
    }
  }
  const std::filesystem::path target = dir / "data" / name;
  std::filesystem::create_directories(target.parent_path());
  ASSERT_TRUE(platform::WritePngFile(target.string(), pixels.data(), width, height));
}

}  // namespace

uint32_t CellColour(int cell, int salt) {
  const uint32_t r = (cell * 37 + salt * 71) % 256;
  const uint32_t g = (cell * 91 + 50 + salt * 13) % 200;
  const uint32_t b = (cell * 53 + 90 + salt * 29) % 256;
  return (r << 16) | (g << 8) | b;
}

void ItemsTest::SetUp() {
  dir_ = MakeTempDir();
  ASSERT_FALSE(dir_.empty());
  platform::UseHeadlessBackend(true);
  platform::SetStartDirectory(dir_.string());
  platform::SetScriptedInput({});
  ASSERT_EQ(PlatformInit(), 0);
  ResetAllState();
  ReadStartDirectory();
  SetTransparentColor(0, 255, 0);
  SetBlendMode(kBlendOpaque, 0);
}

void ItemsTest::TearDown() {
  PlatformEnd();
  ResetAllState();
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

void ItemsTest::WriteHudSheets() {
  WriteSheet(dir_, "st_bullet.png", 32, 32, 5, 1, 1);
  WriteSheet(dir_, "st_life_bar.png", 8, 18, 6, 1, 2);
  WriteSheet(dir_, "st_magic_bar.png", 8, 14, 7, 1, 3);
  WriteSheet(dir_, "st_enemy_bar.png", 8, 16, 6, 1, 4);
  WriteSheet(dir_, "st_item.png", 24, 24, 2, 1, 5);
  WriteSheet(dir_, "st_font.png", 12, 18, 11, 1, 6);
  LoadSharedAssets();
}

uint32_t ItemsTest::ScreenAt(int x, int y) const {
  return platform::BackBufferPixels()[y * 640 + x] & 0xFFFFFF;
}

void ItemsTest::ExpectMatchesGolden(const std::string& name) {
  const std::filesystem::path golden =
      std::filesystem::path(ENGINE_SOURCE_DIR) / "tests" / "player" / "golden" / (name + ".png");
  const uint32_t* frame = platform::BackBufferPixels();
  const char* update = std::getenv("UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    std::vector<uint32_t> pixels(frame, frame + 640 * 480);
    for (uint32_t& pixel : pixels) pixel |= 0xFF000000u;
    std::filesystem::create_directories(golden.parent_path());
    ASSERT_TRUE(platform::WritePngFile(golden.string(), pixels.data(), 640, 480));
    return;
  }
  ASSERT_TRUE(std::filesystem::exists(golden))
      << golden << " is missing; run the test with UPDATE_GOLDEN=1 to write it";
  std::filesystem::copy_file(golden, dir_ / "golden.png",
                             std::filesystem::copy_options::overwrite_existing);
  const int image = LoadImage(GamePath("\\golden.png").c_str(), 0);
  int width = 0;
  int height = 0;
  const uint32_t* expected = platform::ImagePixels(image, &width, &height);
  ASSERT_NE(expected, nullptr) << golden;
  ASSERT_EQ(width, 640);
  ASSERT_EQ(height, 480);
  int differing = 0;
  int first = -1;
  for (int i = 0; i < 640 * 480; ++i) {
    if ((expected[i] & 0xFFFFFF) == (frame[i] & 0xFFFFFF)) continue;
    if (first < 0) first = i;
    ++differing;
  }
  const uint32_t want = first >= 0 ? expected[first] & 0xFFFFFF : 0;
  DeleteImage(image);
  if (first >= 0) {
    std::ostringstream message;
    message << name << ": " << differing << " pixels differ; the first at (" << first % 640 << ", "
            << first / 640 << "): expected 0x" << std::hex << want << ", drawn 0x"
            << (frame[first] & 0xFFFFFF);
    ADD_FAILURE() << message.str();
  }
}

}  // namespace items_test
