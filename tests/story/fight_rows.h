// The boss rooms of the story and one fight in one of them: a save at the room's door, the game
// played from start-up by a boss bot of either style, and what came of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/story/boss_bot.h"
#include "tests/story/story_game.h"

namespace story_test {

struct BossRoom {
  const char* name;
  int bossIndex;
  SavePlace save;              // the save lectern (or door) before the room
  std::vector<WayPoint> way;   // from there into the room
  int wallColumn0, wallRow0, wallColumn1, wallRow1;  // the cells the win clears
  bool climbs = false;         // the bot climbs the room to the boss's height
};

// Bosses 0-13 in order, the room of boss k at [k].
const std::vector<BossRoom>& BossRooms();

// A fair fight is won within three minutes of play.
constexpr long kFairFightFrames = 10800;
// Reads allowed before the fight: the title, the way into the room, and after the win its
// sequence and message.
constexpr long kAroundTheFight = 3000;

struct FightOutcome {
  FightResult result;
  int bossLife = 0;        // the boss's life left when the run ended (0 once beaten)
  bool roomOpen = false;   // every cell of the room's wall cleared
  bool inTheRoomsMap = false;
  bool altWorld = false;   // the game ran in the alternative world
  int exitCode = 0;
  std::string error;       // the save could not be written
  // Beaten, and within the fair time.
  bool Won() const { return result.bossBeaten && result.fightReads <= kFairFightFrames; }
};

// One fight from a save at the room's door with these levels, in the game folder made current
// by BeginStoryRuns.
FightOutcome PlayFight(const BossRoom& room, const Levels& levels, bool alt, PlayStyle style,
                       uint32_t seed, long readLimit);

}  // namespace story_test
