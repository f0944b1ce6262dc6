// The area table, area entry with its banner, and the stage numbering of map names.
#include "world/areas.h"

#include "items/progress.h"
#include "platform/kit.h"
#include "scenes/title.h"
#include "shell/language.h"
#include "shell/shell_state.h"
#include "world/world_state.h"

// Each row follows AreaInfo's field order: prefix, display name, first stage, maps per row, spawn
// interval, random-spawn cap, visited flag, boss revival. Only "Home_" has revivesBosses set to 1,
// and rows with visitedFlag -1 mark nothing on entry.
const AreaInfo kAreaTable[kAreaCount] = {
    {"Home_", "地上", 0, 1, 999, 0, 0, 1},
    {"Practice_", "チュートリアルダンジョン", 2, 2, 100, 2, -1, 0},
    {"Slime_", "スライムダンジョンR", 6, 3, 320, 2, -1, 0},
    {"Main_", "はじまりの迷宮", 12, 5, 150, 2, -1, 0},
    {"Blue_", "蒼岩の迷宮", 37, 2, 120, 3, 1, 0},
    {"Dark_", "漆黒の迷窟", 55, 5, 140, 3, 2, 0},
    {"Tower_", "幻視の塔", 80, 3, 110, 3, 3, 0},
    {"Ruins_", "忘却の遺跡", 104, 5, 100, 4, 4, 0},
    {"Seal_", "封印の間", 129, 6, 100, 3, -1, 0},
    {"Stone_", "石の回廊R", 135, 4, 90, 4, -1, 0},
    {"Fantasy_", "幻想空間R", 151, 3, 120, 3, -1, 0},
    {"Temple_", "地中神殿R", 160, 4, 90, 4, -1, 0},
    {"Earth_", "深淵の大地R", 176, 3, 85, 4, -1, 0},
    {"Demo_", "デモマップ", 192, 8, 40, 8, -1, 0},
};

namespace {

// In the order of kAreaTable.
constexpr const char* kAreaEnglishNames[kAreaCount] = {
    "The Surface",         "Tutorial Dungeon",   "Slime Dungeon R",
    "First Labyrinth",     "Blue Rock Labyrinth", "Pitch-Black Caverns",
    "Tower of Visions",    "Forgotten Ruins",    "Hall of Seals",
    "Stone Corridor R",    "Dreamscape R",       "Underground Temple R",
    "Abyssal Land R",      "Demo Map",
};

// The code is the column digit, a separator and the row digit. The separator at index 1 is never
// read or checked.
constexpr int kMapCodeLength = 3;  // "X-Y"
// Entering a reviving area resets bosses from this index up to kBossCount. Bosses 0-4 keep their
// defeat.
constexpr int kFirstRevivedBoss = 5;
// Frames taken off the spawn interval in the alternative mode.
constexpr int kAltModeIntervalCut = 10;

// A map column or row: one digit 1-9, else 0 (outside the numbering).
int MapDigit(char c) { return (c >= '1' && c <= '9') ? c - '0' : 0; }

// The visited flag is written before the revival, and the two are independent, so one row may do
// both.
void ApplyEntryEffect(const AreaInfo& info) {
  if (info.visitedFlag >= 0) progress.areaVisited[info.visitedFlag] = 1;
  if (info.revivesBosses == 1) {
    for (int k = kFirstRevivedBoss; k < kBossCount; ++k) progress.bossDefeated[k] = 0;
  }
}

// The previous banner is deleted before the new one loads. "Main_" loses its underscore and loads
// "MapName_Main.png". Width and clock change only when GetImageSize returns 0, so otherwise the
// old width stays.
void LoadAreaBanner(const TextBuffer& prefix) {
  DeleteImage(areaBanner.handle);
  TextBuffer stem = prefix;
  if (!stem.empty() && stem.back() == '_') stem.pop_back();
  areaBanner.handle = LoadImage(ShownGamePath("\\data\\MapName_" + stem + ".png").c_str(), 0);
  int width = 0;
  int height = 0;
  if (GetImageSize(areaBanner.handle, &width, &height) == 0) {
    areaBanner.width = width;
    areaBanner.clock = 0;
  }
}

}  // namespace

// A linear search by exact display-name match. A name not in the table comes back unchanged even
// when English is shown.
TextBuffer ShownAreaName(const TextBuffer& displayName) {
  if (!ShowingEnglish()) return displayName;
  for (int i = 0; i < kAreaCount; ++i) {
    if (displayName == kAreaTable[i].displayName) return kAreaEnglishNames[i];
  }
  return displayName;
}

const AreaInfo* FindArea(std::string_view prefix) {
  for (const AreaInfo& info : kAreaTable) {
    if (prefix == info.prefix) return &info;
  }
  return nullptr;
}

TextBuffer AreaPrefixOf(const TextBuffer& mapName) {
  // A name of exactly three characters yields an empty prefix, which FindArea does not match.
  if (mapName.size() < static_cast<std::size_t>(kMapCodeLength)) return TextBuffer();
  return mapName.substr(0, mapName.size() - kMapCodeLength);
}

TextBuffer MapCodeOf(const TextBuffer& mapName) {
  if (mapName.size() < static_cast<std::size_t>(kMapCodeLength)) return TextBuffer();
  return mapName.substr(mapName.size() - kMapCodeLength);
}

// The alt-mode tuning applies to whatever the state holds. A known prefix reloads the table values
// first, but an unknown one subtracts again from the previous area's already cut interval.
void EnterArea(const TextBuffer& prefix) {
  areaState.areaPrefix = prefix;
  areaState.displayName.clear();
  if (const AreaInfo* info = FindArea(prefix)) {
    areaState.displayName = info->displayName;
    areaState.firstStage = info->firstStage;
    areaState.mapsPerRow = info->mapsPerRow;
    areaState.spawnInterval = info->spawnInterval;
    areaState.maxRandomSpawns = info->maxRandomSpawns;
    ApplyEntryEffect(*info);
  }
  if (title.altMode == 1) {
    areaState.spawnInterval -= kAltModeIntervalCut;
    areaState.maxRandomSpawns += 1;
  }
  LoadAreaBanner(prefix);
}

int StageIndexOf(const TextBuffer& mapName) {
  const TextBuffer code = MapCodeOf(mapName);
  if (code.empty()) return kUnnumberedStage;
  const AreaInfo* info = FindArea(AreaPrefixOf(mapName));
  const int x = MapDigit(code[0]);
  const int y = MapDigit(code[2]);
  if (info == nullptr || x == 0 || y == 0) return kUnnumberedStage;
  // "Main_3-2" gives x = 3 and y = 2 with 5 maps per row and first stage 12: 3 + 5 + 12 - 1 = 19.
  const int stage = x + (y - 1) * info->mapsPerRow + info->firstStage - 1;
  if (stage < 0 || stage >= kStageCount) return kUnnumberedStage;
  return stage;
}

void UpdateStageIndex() {
  const TextBuffer code = MapCodeOf(mapNames.currentMapName);
  // mapX and mapY come from ParseDecimal of the single characters, not from MapDigit, so they are
  // set even when StageIndexOf returns kUnnumberedStage.
  areaState.mapX = code.empty() ? 0 : ParseDecimal(code.substr(0, 1));
  areaState.mapY = code.empty() ? 0 : ParseDecimal(code.substr(2, 1));
  areaState.stageIndex = StageIndexOf(mapNames.currentMapName);
}
