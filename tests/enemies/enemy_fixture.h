// Test scaffolding for the enemies: a headless kit on a fresh start directory with every sound
// effect present, every game record reset, tiny tile grids built with the map builder, and
// enemies placed straight into the pool.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "enemies/enemy.h"
#include "world/map_file.h"

namespace enemy_test {

// Tile ids of the test grids and their attributes.
constexpr int kWallId = 4;    // solid, attribute 15
constexpr int kOneWayId = 5;  // attribute 10
constexpr int kDecorId = 6;   // attribute 3: not solid, but a non-empty tile id
constexpr int kSolidAttr = 15;


class EnemyTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A builder with the test attributes and nothing placed.
  static MapBuilder BaseMap();
  // Puts the builder's grid and attributes in place (no file, no map load).
  static void UseGrid(const MapBuilder& map);

  // A plain template in slot k: a 32 x 32 flyer with hit box 1, 1, 31, 31, 100 life, speed 1,
  // never attacking, of the given pattern.
  static Enemy& PlainTemplate(int k, int pattern);
  // Pool slot i at (x, y) spawned from template k, counted in enemyCount.
  static Enemy& Place(int i, int k, int x, int y);
  // The player's top-left at (x, y), exact and integer.
  static void PutPlayer(int x, int y);

  int SoundCount(const std::string& file) const;
  void WritePng(const std::string& relative, int width, int height,
                const std::function<uint32_t(int, int)>& colour);
  // The back buffer's pixel as 0xRRGGBB.
  static uint32_t Pixel(int x, int y);

  std::filesystem::path dir_;
};

}  // namespace enemy_test
