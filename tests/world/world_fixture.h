// Test scaffolding for the world: a headless kit on a fresh temporary start directory, every
// game record reset, and writers for the maps, pictures and sounds a test needs.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/test_support.h"
#include "world/map_file.h"

namespace world_test {


using testsupport::WavBytes;

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Every record back to its start value, keeping the start directory and its files.
  void ResetGame();
  // dir/relative, relative with '/' separators (Shift-JIS bytes are converted).
  void WriteFile(const std::string& relative, const std::string& bytes);
  // A PNG whose pixel (x, y) is colour(x, y) as 0xRRGGBB, fully opaque.
  void WritePng(const std::string& relative, int width, int height,
                const std::function<uint32_t(int, int)>& colour);
  void WriteSolidPng(const std::string& relative, int width, int height, uint32_t colour);
  // The map file of that name in the normal map folder.
  void SaveMap(const std::string& name, const MapBuilder& map);
  // currentMapName = name, then LoadMap; returns its result.
  int Load(const std::string& name);

  std::filesystem::path dir_;
};

}  // namespace world_test
