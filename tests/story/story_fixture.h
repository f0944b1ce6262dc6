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
#include "tests/story/story_game.h"

namespace story_test {

class StoryRun : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes slot 1 (of the alternative world with `alt`) with the game's own SaveGame: a new
  // game's state with these levels at the place, changed further by `prepare` (the flags of the
  // story so far), and config.ini with the shot change set to cycling, as a player sets it in
  // the configuration window.
  void WriteSave(const SavePlace& place, const Levels& levels,
                 const std::function<void()>& prepare = {}, bool alt = false);
  // Runs the game from start-up until the bot closes the window (or `readLimit` reads pass,
  // when the window is closed for it). The bot is called at every input read, before the read
  // takes its frame, and gives that frame's input. Returns the reads made.
  long Play(uint32_t seed, long readLimit,
            const std::function<platform::InputFrame(long read)>& bot);

  std::filesystem::path root_;
};

}  // namespace story_test
