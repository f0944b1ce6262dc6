// Areas: the fixed table of map-name prefixes with their display names, stage numbering and
// random-spawn tuning; entering an area; and the stage index that addresses the progress tables.
#pragma once

#include <string_view>

#include "shell/text_buffer.h"

struct AreaInfo {
  const char* prefix;       // ends with "_"
  const char* displayName;  // Shift-JIS
  int firstStage;
  int mapsPerRow;
  int spawnInterval;  // frames
  int maxRandomSpawns;
  int visitedFlag;    // areaVisited entry set on entry, -1 none
  int revivesBosses;  // 1: entering revives bosses 5-15
};

constexpr int kAreaCount = 14;
extern const AreaInfo kAreaTable[kAreaCount];

// The area's name in the shown language: the English name of a known display name when English
// is shown, else the display name itself. The display name stays Japanese for the game's logic.
TextBuffer ShownAreaName(const TextBuffer& displayName);

// The row whose prefix equals prefix exactly, or nullptr.
const AreaInfo* FindArea(std::string_view prefix);

// The map name without its last three characters ("Main_" of "Main_3-2"); "" for a shorter name.
TextBuffer AreaPrefixOf(const TextBuffer& mapName);
// The last three characters ("3-2"); "" for a shorter name.
TextBuffer MapCodeOf(const TextBuffer& mapName);

// Remembers the prefix, sets the display name, numbering and spawn tuning from the table with
// the area's entry effect (an unknown prefix keeps the previous numbering and tuning and leaves
// the display name empty), adjusts the tuning in the alternative mode and loads the name banner.
void EnterArea(const TextBuffer& prefix);

// The stage of a map name: X + (Y - 1) * maps per row + first stage - 1. A name outside the
// numbering (shorter than three characters, X or Y not a single digit 1-9, a prefix not in the
// table, or a result outside 0-199) gets kUnnumberedStage, so it can never index past the
// progress tables.
int StageIndexOf(const TextBuffer& mapName);
// Sets stageIndex, mapX and mapY from the current map name.
void UpdateStageIndex();
