// The fixture of the story runs: the maps and scripts compiled from content/ into a fresh game
// folder, a save written where a player would stand with what that player would carry, and the
// real game (start-up, title, continue, play) run headless with a bot choosing each frame's
// input from the game state.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/runner.h"

namespace story_test {

// What a player has gathered by some point of the story: levels, items and the story's flags.
struct Levels {
  int lifeMax = 128;
  int magicMax = 128;
  int magicRecoveryLevel = 1;
  int defenseLevel = 1;
  std::array<int, 5> shotLevel = {1, 0, 0, 0, 0};  // gatling, storm, wave, blast, create
  int magicSwordLevel = 0;
  std::array<int, 18> items{};  // indexed by ItemSlot
  int keys = 5;
  int coins = 0;
  std::array<int, 16> bossDefeated{};
  std::array<int, 5> areaVisited{};  // 0 home reached, 1-4 the labyrinths entered
};

// Where the save stands: a map and the cell a [MOVE] line would name (the player's left edge
// 16 pixels left of the column, the top of the player on the row).
struct SavePlace {
  const char* map;
  int column;
  int row;
};

class StoryRun : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes slot 1 with the game's own SaveGame: a new game's state with these levels at the
  // place, changed further by `prepare` (the flags of the story so far), and config.ini with
  // the shot change set to cycling, as a player sets it in the configuration window.
  void WriteSave(const SavePlace& place, const Levels& levels,
                 const std::function<void()>& prepare = {});
  // Runs the game from start-up until the bot closes the window (or `readLimit` reads pass,
  // when the window is closed for it). The bot is called at every input read, before the read
  // takes its frame, and gives that frame's input. Returns the reads made.
  long Play(uint32_t seed, long readLimit,
            const std::function<platform::InputFrame(long read)>& bot);

  std::filesystem::path root_;
};

}  // namespace story_test
