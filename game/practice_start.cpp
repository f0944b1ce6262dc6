// Practice starts at a cell or a boss's door, and the table of the boss doors and their levels.
#include "game/practice_start.h"

#include <algorithm>
#include <initializer_list>

#include "items/hud.h"
#include "items/progress.h"
#include "player/player_state.h"
#include "savegame/new_game.h"
#include "shell/settings.h"
#include "shell/shell_state.h"
#include "world/map_file.h"
#include "world/map_load.h"
#include "world/tile_map.h"
#include "world/world_state.h"

// The one chosen start; StartPractice reads it at start-up and does nothing while active is false,
// so only a successful ChoosePracticeAtCell or ChoosePracticeAtBoss makes it run.
PracticeStart practiceStart;

namespace {

// Pixels per map cell; cell positions are multiplied by it, so column 10, row 5 becomes x 320, y
// 160.
constexpr int kCellPixels = 32;
// ChoosePracticeAtCell accepts columns 0-75 and rows 0-46; column 76 or row 47 is refused.
constexpr int kPlayableColumns = 76;
constexpr int kPlayableRows = 47;

// Builds an 18-slot item array with 1 at each listed slot and 0 everywhere else; a slot listed
// twice is simply set to 1 again.
constexpr std::array<int, 18> Items(std::initializer_list<int> slots) {
  std::array<int, 18> items{};
  for (const int slot : slots) items[slot] = 1;
  return items;
}

// Builds a 16-entry beaten-boss array with 1 at each listed boss and 0 everywhere else.
constexpr std::array<int, 16> Beaten(std::initializer_list<int> bosses) {
  std::array<int, 16> beaten{};
  for (const int boss : bosses) beaten[boss] = 1;
  return beaten;
}

// Indexed by boss number 0-13 in the same order as kTypicalLevels, so one index picks both a door
// and its levels; column and row are cells, turned into pixels by ChoosePracticeAtBoss.
const BossDoor kBossDoors[kPracticeBossCount] = {
    {"SlimeBoss", "Slime_1-2", 66, 13},
    {"Turtle", "Blue_1-4", 61, 0},
    {"Butterfly", "Dark_1-1", 9, 43},
    {"Witch", "Tower_3-1", 2, 13},
    {"Shadow", "Ruins_5-1", 2, 13},
    {"Wisp", "Stone_4-4", 9, 28},
    {"MushroomWitch", "Fantasy_3-3", 20, 30},
    {"CatBat", "Temple_4-4", 9, 42},
    {"DragonHead", "Earth_1-4", 50, 41},
    {"RedSlime", "Main_4-1", 66, 13},
    {"TurtleSecondForm", "Seal_2-1", 9, 32},
    {"ButterflySecondForm", "Seal_3-1", 7, 43},
    {"WitchSecondForm", "Seal_4-1", 6, 43},
    {"ShadowSecondForm", "Seal_5-1", 6, 43},
};

// Life, magic, recovery, defence, the five shots, the sword, the items, keys, coins, the bosses
// beaten, the areas visited: the boxes, keys and coins on the story's way to each door and what
// the shops there sell, as the story tests work them out from the content.
const StoryLevels kTypicalLevels[kPracticeBossCount] = {
    // SlimeBoss
    {144, 136, 3, 2, {3, 0, 1, 0, 0}, 0, {1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 7, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
    // Turtle
    {216, 184, 3, 3, {4, 2, 1, 0, 0}, 1, {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, 61, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 1, 0, 0, 0}},
    // Butterfly
    {200, 168, 4, 3, {5, 2, 2, 0, 1}, 1, {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, 621, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 1, 0, 0}},
    // Witch
    {200, 168, 3, 3, {4, 2, 2, 0, 0}, 1, {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, 131, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}},
    // Shadow
    {200, 184, 3, 3, {4, 2, 2, 1, 1}, 2, {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, 591, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 1}},
    // Wisp
    {288, 264, 4, 5, {6, 5, 6, 4, 4}, 5, {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1}, 2, 2296, {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}},
    // MushroomWitch
    {304, 280, 4, 5, {6, 5, 6, 4, 4}, 5, {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 1, 1, 1}, 1, 2981, {1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}},
    // CatBat
    {328, 296, 4, 5, {6, 5, 6, 5, 5}, 6, {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 0, 1, 1, 1, 1}, 1, 3331, {1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}},
    // DragonHead
    {336, 312, 4, 5, {6, 6, 7, 5, 5}, 6, {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1}, 1, 4766, {1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}},
    // RedSlime
    {336, 320, 4, 5, {6, 6, 7, 5, 5}, 6, {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1}, 1, 5666, {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0}, {1, 0, 0, 0, 0}},
    // TurtleSecondForm
    {328, 304, 4, 5, {6, 6, 7, 5, 5}, 6, {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1}, 1, 5126, {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}},
    // ButterflySecondForm
    {336, 304, 4, 5, {6, 6, 7, 5, 5}, 6, {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1}, 2, 5126, {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}},
    // WitchSecondForm
    {336, 312, 4, 5, {6, 6, 7, 5, 5}, 6, {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1}, 1, 5426, {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0}, {1, 0, 0, 0, 0}},
    // ShadowSecondForm
    {336, 312, 4, 5, {6, 6, 7, 5, 5}, 6, {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1}, 1, 5426, {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0}, {1, 0, 0, 0, 0}},
};

// The check both choices share: the name first, then the map file's load status. On failure it
// writes a one-line reason into *error and returns false, and practiceStart keeps its previous
// value. error must point to a string.
bool ChooseMap(const TextBuffer& mapName, std::string* error) {
  if (!IsSafeMapName(mapName)) {
    *error = "no map may be called that";
    return false;
  }
  const MapFileStatus status = MapLoadStatus(mapName);
  if (status != MapFileStatus::kOk) {
    *error = std::string("the map cannot be loaded (") + MapFileStatusText(status) + ")";
    return false;
  }
  return true;
}


}  // namespace

// boss must be 0-13; the array is indexed directly.
const BossDoor& BossDoorOf(int boss) { return kBossDoors[boss]; }

// Copies every StoryLevels field but leaves life and magic alone. std::copy writes the five
// areaVisited values starting at progress.areaVisited's first element, so that array must hold at
// least five.
void ApplyLevels(const StoryLevels& levels) {
  progress.lifeMax = levels.lifeMax;
  progress.magicMax = levels.magicMax;
  progress.magicRecoveryLevel = levels.magicRecoveryLevel;
  progress.defenseLevel = levels.defenseLevel;
  progress.shotLevel = levels.shotLevel;
  progress.magicSwordLevel = levels.magicSwordLevel;
  progress.items = levels.items;
  progress.keys = levels.keys;
  progress.coins = levels.coins;
  progress.bossDefeated = levels.bossDefeated;
  std::copy(levels.areaVisited.begin(), levels.areaVisited.end(), progress.areaVisited.begin());
}

// boss must be 0-13; the array is indexed directly.
const StoryLevels& TypicalLevelsAt(int boss) { return kTypicalLevels[boss]; }

// The map is checked before the cell, so an unloadable map is the reason given even when the cell
// is also out of range. A cell start keeps a new game's records, marked by boss -1.
bool ChoosePracticeAtCell(const TextBuffer& mapName, long column, long row, std::string* error) {
  if (!ChooseMap(mapName, error)) return false;
  if (column >= kPlayableColumns || row >= kPlayableRows) {
    *error = "the cell lies outside the map (columns 0-" + std::to_string(kPlayableColumns - 1) +
             ", rows 0-" + std::to_string(kPlayableRows - 1) + ")";
    return false;
  }
  // The casts come after the range check, so a column or row that passed it fits in an int.
  practiceStart = PracticeStart{true, mapName, static_cast<int>(column) * kCellPixels,
                                static_cast<int>(row) * kCellPixels, -1};
  return true;
}

// Checks the boss number before touching kBossDoors, so an out-of-range number never indexes the
// table.
bool ChoosePracticeAtBoss(long boss, std::string* error) {
  if (boss < 0 || boss >= kPracticeBossCount) {
    *error = "there is no boss " + std::to_string(boss) + " (bosses 0-" +
             std::to_string(kPracticeBossCount - 1) + ")";
    return false;
  }
  // For SlimeBoss at cell (66, 13), the start is x = 66 * 32 - 16 = 2096 and y = 13 * 32 = 416.
  const BossDoor& door = kBossDoors[boss];
  if (!ChooseMap(TextBuffer(door.map), error)) return false;
  // The player stands where a save at the door puts the player: half a cell left of the column.
  practiceStart = PracticeStart{true, TextBuffer(door.map), door.column * kCellPixels - kCellPixels / 2,
                                door.row * kCellPixels, static_cast<int>(boss)};
  return true;
}

// Returns 0 and changes nothing when no start was chosen. The levels are applied before life and
// magic are filled, so both fill to the new maxima.
int StartPractice() {
  if (!practiceStart.active) return 0;
  // With boss -1, the records NewGame left are kept.
  if (practiceStart.boss >= 0) ApplyLevels(kTypicalLevels[practiceStart.boss]);
  mapNames.currentMapName = practiceStart.mapName;
  player.posX = practiceStart.posX;
  player.posY = practiceStart.posY;
  // The exact position is set to match the whole-pixel one, so both start at the same place.
  player.exactX = player.posX;
  player.exactY = player.posY;
  // This runs after ApplyLevels, so life fills to the door's maximum, for example 144 at
  // SlimeBoss.
  progress.life = progress.lifeMax;
  // Setting the trail equal to life means the HUD draws no damage segment on the first frame.
  hud.lifeTrail = progress.lifeMax;
  progress.magic = progress.magicMax;
  saveState.saveSlot = -1;  // saving in practice fails rather than overwrite a player's slot
  shell.currentScene = kScenePlay;
  // This runs last, once the map name, position and scene are in place.
  LoadMap();
  return 1;
}
