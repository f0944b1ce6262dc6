// The practice starts at the boss doors use the fair fights' places and levels: the game's table
// is what the story's rows and the content give.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "game/practice_start.h"
#include "tests/story/fight_rows.h"
#include "tests/story/typical_levels.h"

namespace story_test {
namespace {

// Prints the levels as a brace initializer in field order (life and magic maxima, recovery,
// defence, shot levels, sword, items, keys, coins, beaten bosses, visited areas) with a trailing
// comma, so a failing check shows a row ready to paste into the table.
std::string AsInitializer(const Levels& l) {
  std::ostringstream out;
  auto list = [&out](const auto& values) {
    out << "{";
    // No separator before the first value, so three values print as {a, b, c}.
    for (size_t i = 0; i < values.size(); ++i) out << (i ? ", " : "") << values[i];
    out << "}";
  };
  out << "{" << l.lifeMax << ", " << l.magicMax << ", " << l.magicRecoveryLevel << ", "
      << l.defenseLevel << ", ";
  list(l.shotLevel);
  out << ", " << l.magicSwordLevel << ", ";
  list(l.items);
  out << ", " << l.keys << ", " << l.coins << ", ";
  list(l.bossDefeated);
  out << ", ";
  list(l.areaVisited);
  out << "},";
  return out.str();
}

TEST(PracticeStarts, BossDoorsAndLevelsAreTheFairFightsOnes) {
  const std::filesystem::path content = std::filesystem::path(ENGINE_SOURCE_DIR) / "content";
  // The rooms table must hold one room per practice boss before it is indexed by boss below.
  ASSERT_EQ(BossRooms().size(), static_cast<size_t>(kPracticeBossCount));
  for (int boss = 0; boss < kPracticeBossCount; ++boss) {
    const BossRoom& room = BossRooms()[boss];
    const BossDoor& door = BossDoorOf(boss);
    EXPECT_STREQ(door.map, room.save.map) << room.name;
    EXPECT_EQ(door.column, room.save.column) << room.name;
    EXPECT_EQ(door.row, room.save.row) << room.name;
    // Recomputed from the content sources for the normal world (alt false).
    const Levels typical = TypicalLevels(boss, false, content);
    // On a mismatch the message carries the row the content now gives.
    EXPECT_TRUE(TypicalLevelsAt(boss) == typical)
        << room.name << ": the content now gives\n    " << AsInitializer(typical);
  }
}

}  // namespace
}  // namespace story_test
