// The story runs without a test framework around them: the content's maps and scripts compiled
// into a game folder, a save written where a player would stand with what that player carries,
// and the real game run headless with a bot choosing each frame's input. The story tests' fixture
// and the fights benchmark share it.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "game/practice_start.h"
#include "platform/runner.h"

namespace story_test {

// What a player has gathered by some point of the story: levels, items and the story's flags.
using Levels = StoryLevels;

// Where the save stands: a map and the cell a [MOVE] line would name (the player's left edge
// 16 pixels left of the column, the top of the player on the row).
struct SavePlace {
  const char* map;
  int column;
  int row;
};

// Compiles content/'s maps and scripts into root/map and root/text as the pack's tools do, each
// map also as its alternative "[U]" map (a map with a boss is the same in both worlds, and every
// story run starts in the boss's map), and makes root/save. False with the reason on a source
// that does not compile.
bool CompileStoryContent(const std::filesystem::path& root, std::string* error);

// Headless, drawing only what is read, the game folder at root; EndStoryRuns undoes it.
void BeginStoryRuns(const std::filesystem::path& root);
void EndStoryRuns();

// Writes slot 1 of the world (the alternative world's slot 1 is its own file, and a best score
// is written so that the title offers that world) with the game's own SaveGame: a new game's
// state with these levels at the place, changed further by `prepare`, and config.ini with the
// shot change set to cycling, as a player sets it. False with the reason when the save does not
// read back.
bool WriteStorySave(const SavePlace& place, const Levels& levels, bool alt,
                    const std::function<void()>& prepare, std::string* error);

// Runs the game from start-up until the bot closes the window (or `readLimit` reads pass, when
// the window is closed for it). The bot is called at every input read, before the read takes its
// frame, and gives that frame's input. Returns the game's exit code; *reads gets the reads made.
int PlayStory(uint32_t seed, long readLimit,
              const std::function<platform::InputFrame(long read)>& bot, long* reads);

}  // namespace story_test
