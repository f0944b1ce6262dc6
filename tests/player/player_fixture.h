// Test scaffolding for the player and weapons: a headless kit on a fresh start directory with
// every sound effect present, every game record reset, small maps built in a few lines, and
// one play frame's worth of the player's passes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "world/map_file.h"

namespace player_test {

// Tile ids of the test maps and their attributes.
constexpr int kBlockId = 1;      // what crumbled floors and created blocks become
constexpr int kFloorId = 4;      // solid
constexpr int kOneWayId = 5;     // attribute 10
constexpr int kSpikesId = 6;     // attribute 12
constexpr int kCrumbleId = 7;    // attribute 13
constexpr int kBreakableId = 8;  // attribute 11
constexpr int kIconId = 9;       // field icon attribute 3 (recovery point)
constexpr int kSolidAttr = 15;

// Held input for one frame: actions by name, directions as pad bits.
struct Input {
  int pad = 0;
  int jump = 0;
  int shot = 0;
  int shotChange = 0;
  int magicSword = 0;
  int dash = 0;
  int holdDown = 0;
  int decide = 0;
  int cancel = 0;
};


class PlayerTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A map with the test attributes and a solid floor on row `floorRow` (none when < 0).
  MapBuilder BaseMap(int floorRow = 45);
  // Saves the map as "Test_1-1" and loads it.
  void LoadTestMap(const MapBuilder& map, const std::string& name = "Test_1-1");
  // Puts the player's top-left at (x, y), exact and integer, standing (airborne 0).
  void Place(int x, int y);
  // The player standing on row `floorRow` with its left edge at x.
  void StandOnRow(int x, int floorRow);

  // Sets the input of this frame (actionFlags and padBits).
  void Hold(const Input& input);
  // One play frame of the player's passes, in the play frame's order.
  void PlayFrame(const Input& input = {});
  void PlayFrames(int count, const Input& input = {});

  // How many times the sound file (e.g. "se_jump01.wav") has been played since SetUp.
  int SoundCount(const std::string& file) const;
  void WriteFile(const std::string& relative, const std::string& bytes);
  void WritePng(const std::string& relative, int width, int height,
                const std::function<uint32_t(int, int)>& colour);
  // Every shared sheet the player, weapons and HUD draw, each cell its own colour.
  void WriteSheets();
  // Compares the back buffer with tests/player/golden/name.png (UPDATE_GOLDEN=1 rewrites it).
  void ExpectMatchesGolden(const std::string& name);

  std::filesystem::path dir_;
};

}  // namespace player_test
