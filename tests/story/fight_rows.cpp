// The boss rooms' table and the fight played in one of them.
#include "tests/story/fight_rows.h"

#include "enemies/enemy.h"
#include "items/progress.h"
#include "platform/kit.h"
#include "scenes/title.h"
#include "world/tile_map.h"
#include "world/world_state.h"

namespace story_test {

const std::vector<BossRoom>& BossRooms() {
  static const std::vector<BossRoom> rooms = {
      {"SlimeBoss", 0, {"Slime_1-2", 66, 13}, {{41, 39}}, 21, 36, 21, 40},
      // Down through the trapdoor into the turtle's room.
      {"Turtle", 1, {"Blue_1-4", 61, 0}, {{61, 32}}, 68, 34, 71, 34},
      // On the lid ledge by the door: the butterfly comes to the player.
      {"Butterfly", 2, {"Dark_1-1", 9, 43}, {}, 64, 29, 64, 32},
      // In by the corridor from the lectern's room, down into the hall.
      {"Witch", 3, {"Tower_3-1", 2, 13}, {{14, 44}}, 56, 38, 56, 42},
      // Up the dais and the walkways of the hall to wherever the shadow rests.
      {"Shadow", 4, {"Ruins_5-1", 2, 13}, {{14, 43}}, 57, 41, 57, 44, true},
      {"Wisp", 5, {"Stone_4-4", 9, 28}, {{24, 27}}, 59, 24, 59, 28},
      {"MushroomWitch", 6, {"Fantasy_3-3", 20, 30}, {{14, 30}}, 34, 21, 34, 25},
      {"CatBat", 7, {"Temple_4-4", 9, 42}, {{21, 30}}, 49, 20, 49, 23},
      {"DragonHead", 8, {"Earth_1-4", 50, 41}, {{53, 41}}, 68, 40, 68, 45},
      {"RedSlime", 9, {"Main_4-1", 66, 13}, {{41, 39}}, 21, 36, 21, 40},
      {"TurtleSecondForm", 10, {"Seal_2-1", 9, 32}, {{17, 32}}, 68, 34, 71, 34},
      {"ButterflySecondForm", 11, {"Seal_3-1", 7, 43}, {{14, 43}}, 64, 29, 64, 32},
      {"WitchSecondForm", 12, {"Seal_4-1", 6, 43}, {{13, 44}}, 56, 38, 56, 42},
      {"ShadowSecondForm", 13, {"Seal_5-1", 6, 43}, {{13, 43}}, 57, 41, 57, 44},
  };
  return rooms;
}

FightOutcome PlayFight(const BossRoom& room, const Levels& levels, bool alt, PlayStyle style,
                       uint32_t seed, long readLimit) {
  FightOutcome outcome;
  if (!WriteStorySave(room.save, levels, alt, {}, &outcome.error)) return outcome;
  BossBot bot(room.bossIndex, room.way, room.climbs, style, seed, alt);
  long reads = 0;
  outcome.exitCode = PlayStory(seed, readLimit, [&](long) { return bot.Next(); }, &reads);
  outcome.result = bot.result();
  for (const Enemy& e : enemies) {
    if (e.life > 0 && e.bossIndex == room.bossIndex) outcome.bossLife = e.life;
  }
  outcome.altWorld = title.altMode == 1;
  outcome.inTheRoomsMap = platform::SjisToUtf8(mapNames.currentMapName) == room.save.map;
  outcome.roomOpen = outcome.inTheRoomsMap;
  for (int c = room.wallColumn0; c <= room.wallColumn1; ++c) {
    for (int r = room.wallRow0; r <= room.wallRow1; ++r) {
      if (TileIdAt(c, r) != 0) outcome.roomOpen = false;
    }
  }
  return outcome;
}

}  // namespace story_test
