// Test scaffolding for the items tests.
#include "tests/items/items_fixture.h"
#include "app/reset_all_state.h"
#include "tests/support/test_support.h"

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

// Each cell is filled with CellColour of its index. A 2 x 2 green corner is keyed out by the
// transparent colour set in SetUp, and the last column is 0x101010, so pixel checks can tell cells
// and their bounds apart.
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
      // 0x00FF00 matches the transparent colour set in ItemsTest::SetUp.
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

// The green channel is taken mod 200, so it never reaches 0xFF and no cell colour can equal the
// 0x00FF00 transparent key. The salt separates sheets with the same cell index.
uint32_t CellColour(int cell, int salt) {
  const uint32_t r = (cell * 37 + salt * 71) % 256;
  const uint32_t g = (cell * 91 + 50 + salt * 13) % 200;
  const uint32_t b = (cell * 53 + 90 + salt * 29) % 256;
  return (r << 16) | (g << 8) | b;
}

void ItemsTest::SetUp() {
  dir_ = testsupport::MakeTempDir("items_test");
  ASSERT_FALSE(dir_.empty());
  platform::UseHeadlessBackend(true);
  platform::SetStartDirectory(dir_.string());
  platform::SetScriptedInput({});
  // The platform must be initialised before state reset and asset paths. It runs headless, from
  // the temporary directory, with no scripted input.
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
  // The font has 11 cells of 12 x 18: ten digits, then cell 10 as the slash that DrawNumber places
  // between value and maximum.
  WriteSheet(dir_, "st_font.png", 12, 18, 11, 1, 6);
  LoadSharedAssets();
}

uint32_t ItemsTest::ScreenAt(int x, int y) const {
  // Rows are 640 pixels apart in the back buffer. The alpha byte is masked off, so results compare
  // with plain 0xRRGGBB values.
  return platform::BackBufferPixels()[y * 640 + x] & 0xFFFFFF;
}

void ItemsTest::ExpectMatchesGolden(const std::string& name) {
  testsupport::ExpectFrameMatchesGolden("player", name, platform::BackBufferPixels());
}

}  // namespace items_test
