// Test scaffolding for the items: a headless kit on a fresh start directory, every record
// reset, the HUD sheets written with one colour per cell, and golden-frame comparison.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace items_test {

// The colour a test sheet gives its cell (never the transparent green).
uint32_t CellColour(int cell, int salt);

class ItemsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Every HUD sheet; cell n of the sheet with salt s is CellColour(n, s) but for a transparent
  // top-left corner and a dark right edge.
  void WriteHudSheets();
  // The back buffer pixel as 0xRRGGBB.
  uint32_t ScreenAt(int x, int y) const;
  void ExpectMatchesGolden(const std::string& name);

  std::filesystem::path dir_;
};

}  // namespace items_test
