// A typical player's levels at each boss, worked out from the content: the boxes on the way there
// in story order, half of the boxes a player may pass by, what the coins left after the keys buy
// in the shops of the areas visited, and nothing of an area not yet visited. The fight rows and
// the fights benchmark use these, and the benchmark prints them.
#pragma once

#include <filesystem>
#include <string>

#include "tests/story/story_fixture.h"

namespace story_test {

constexpr int kFightBosses = 14;  // bosses 0-13: the story's and the optional areas'

// The levels at boss `boss`'s door in the normal world or the alternative one, from the content
// folder `content` (content/ of the source tree). An unreadable source counts as empty.
Levels TypicalLevels(int boss, bool alt, const std::filesystem::path& content);

// The levels in a line: "life 184 magic 176 rec 2 def 2 shots 3/2/1/0/0 sword 1 ..." .
std::string DescribeLevels(const Levels& levels);

}  // namespace story_test
