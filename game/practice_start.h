// Practice starts: play begins on a chosen map and cell with a new game's records, or at a boss's
// door with the levels a typical player has there. No save slot is chosen, so nothing of a
// practice run is ever written over a player's save.
#pragma once

#include <array>
#include <string>

#include "shell/text_buffer.h"

// What a player has gathered by some point of the story: levels, items and the story's flags.
struct StoryLevels {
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
  bool operator==(const StoryLevels&) const = default;
};

// The save lectern (or door) before a boss's room, as a cell a [MOVE] line would name.
struct BossDoor {
  const char* name;
  const char* map;
  int column;
  int row;
};
constexpr int kPracticeBossCount = 14;  // bosses 0-13: the story's and the optional areas'
const BossDoor& BossDoorOf(int boss);
// The typical player's levels at boss `boss`'s door in the normal world, as the fair-fight rows
// play it (the story tests check that this table is what the content gives).
const StoryLevels& TypicalLevelsAt(int boss);
// Puts `levels` into Progress: maxima, levels, items, keys, coins, bosses beaten, areas visited
// (life and magic themselves are left to the caller).
void ApplyLevels(const StoryLevels& levels);

struct PracticeStart {
  bool active = false;
  TextBuffer mapName;  // Shift-JIS
  int posX = 0;        // pixels
  int posY = 0;
  int boss = -1;       // the levels of this boss's door; -1: a new game's
};
extern PracticeStart practiceStart;

// Chooses the start, checking it first: false with a one-line reason when the map does not exist
// or cannot be loaded, the cell lies outside the map, or there is no such boss. Needs the start
// directory read.
bool ChoosePracticeAtCell(const TextBuffer& mapName, long column, long row, std::string* error);
bool ChoosePracticeAtBoss(long boss, std::string* error);
// At start-up, after NewGame: puts the player there (with the levels), loads the map and goes to
// play. Returns 1 when play starts from it.
int StartPractice();
