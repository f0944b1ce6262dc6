// The content check of the first world: every map source under content/maps compiles and
// survives the round trip, loads with the engine's own loader at a stage of its own, is reached
// from where a new game starts, has a script for every icon that needs one, lands every move on
// a floor, and between them the maps show every feature the game has.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <queue>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "enemies/enemy.h"
#include "items/progress.h"
#include "platform/kit.h"
#include "platform/runner.h"
#include "player/player_state.h"
#include "player/pools.h"
#include "savegame/new_game.h"
#include "scenes/title.h"
#include "shell/shell_state.h"
#include "tools/mapc/map_text.h"
#include "tools/mapc/script_text.h"
#include "world/areas.h"
#include "world/map_load.h"
#include "world/tile_map.h"
#include "world/world_state.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kNewGameMap = "Practice_1-1";
constexpr const char* kGroundMap = "Home_1-1";
constexpr int kIconMessage = 1, kIconShop = 2, kIconReturn = 4, kIconMove = 6, kIconHome = 7,
              kIconLocked = 8;
constexpr int kScriptWindowLineBytes = 56;  // 28 full-width characters fit the script window

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct WorldMap {
  std::string name;
  std::string source;  // the text as written
  MapData data;
};

// Each map's cells and attributes after LoadMap, in two states of the game.
struct LoadedMap {
  TileMap fresh;       // a new game
  TileMap progressed;  // every gate opened, every boss beaten, every area visited
  TileAttrTable attrs;
  int stage = -1;
  int loaded = 0;
};

// A Shift-JIS text of the game compared with a UTF-8 one.
bool SameText(const TextBuffer& sjis, const char8_t* utf8) {
  return sjis == platform::Utf8ToSjis(reinterpret_cast<const char*>(utf8));
}

class WorldContent : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const fs::path content = fs::path(ENGINE_SOURCE_DIR) / "content";
    std::string error;
    ASSERT_TRUE(ParseTileCatalogue(ReadText(content / "tiles.txt"), "tiles.txt", &tiles_, &error))
        << error;
    std::string pattern = (fs::temp_directory_path() / "content_maps_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    fs::create_directories(root_ / "map");
    fs::create_directories(root_ / "text");

    std::vector<fs::path> sources;
    for (const auto& entry : fs::directory_iterator(content / "maps")) {
      if (entry.path().extension() == ".txt") sources.push_back(entry.path());
    }
    std::sort(sources.begin(), sources.end());
    for (const fs::path& path : sources) {
      WorldMap map{path.stem().string(), ReadText(path), {}};
      if (!ParseMapText(map.source, path.filename().string(), &tiles_, &map.data, &error)) {
        compileErrors_.push_back(error);
        continue;
      }
      std::ofstream(root_ / "map" / (map.name + ".map"), std::ios::binary) << EncodeMapFile(map.data);
      maps_.push_back(std::move(map));
    }
    for (const auto& entry : fs::directory_iterator(content / "text")) {
      if (entry.path().extension() != ".txt") continue;
      if (!ParseScriptSource(ReadText(entry.path()), entry.path().filename().string(),
                             entry.path().stem().string(), &scripts_, &error)) {
        compileErrors_.push_back(error);
      }
    }
    for (const ScriptFile& script : scripts_) {
      std::ofstream(root_ / "text" / script.fileName, std::ios::binary) << script.bytes;
    }

    platform::UseHeadlessBackend(true);
    platform::SetStartDirectory(root_.string());
    platform::SetScriptedInput({});
    ASSERT_EQ(PlatformInit(), 0);
    for (const WorldMap& map : maps_) {
      LoadedMap& loaded = loaded_[map.name];
      ResetGame();
      loaded.loaded = LoadNamed(map.name);
      loaded.fresh = tileMap;
      loaded.attrs = tileAttrTable;
      loaded.stage = areaState.stageIndex;
      ResetGame();
      for (auto& gates : progress.gateOpened) gates.fill(1);
      progress.bossDefeated.fill(1);
      progress.areaVisited.fill(1);
      for (const int treasure : {FireRuby, AquaSapphire, WindEmerald, EarthDiamond}) {
        progress.items[treasure] = 1;
      }
      LoadNamed(map.name);
      loaded.progressed = tileMap;
    }
    ResetGame();
  }

  static void TearDownTestSuite() {
    PlatformEnd();
    ResetAll();
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  static void ResetAll() {
    ResetShellState();
    ResetProgress();
    ResetPlayerState();
    ResetSaveState();
    ResetTitleState();
    ResetWorldState();
    ResetPools();
    ResetEnemies();
  }

  static void ResetGame() {
    ResetAll();
    ReadStartDirectory();
  }

  static int LoadNamed(const std::string& name) {
    mapNames.currentMapName = name;
    return LoadMap();
  }

  static const WorldMap* Find(const std::string& name) {
    for (const WorldMap& map : maps_) {
      if (map.name == name) return &map;
    }
    return nullptr;
  }

  static const ScriptFile* Script(const std::string& fileName) {
    for (const ScriptFile& script : scripts_) {
      if (script.fileName == fileName) return &script;
    }
    return nullptr;
  }

  static int Attr(const LoadedMap& map, const TileMap& cells, int column, int row) {
    if (column < 0 || column >= kFieldColumns || row < 0 || row >= kFieldRows) return 0;
    const int id = cells.cells[column * kMapRows + row];
    return id >= 0 && id < kTileIdCount ? map.attrs.attr[id] : 0;
  }

  static int AttrAtPixel(const LoadedMap& map, const TileMap& cells, int x, int y) {
    if (x < 0 || x >= kFieldWidth || y < 0 || y >= kFieldHeight) return 0;
    return Attr(map, cells, x / kTilePixels, y / kTilePixels);
  }

  // "" when the player's 64 x 64 cell at (x, y) is free of walls and ceilings (the probes of the
  // player's own collision) and stands on a floor that is not spikes; otherwise why not.
  static std::string WhyNotStanding(const std::string& mapName, int x, int y, bool progressed) {
    const auto found = loaded_.find(mapName);
    if (found == loaded_.end()) return "no map " + mapName;
    const LoadedMap& map = found->second;
    const TileMap& cells = progressed ? map.progressed : map.fresh;
    for (const int dy : {8, 32, 56}) {
      if (AttrAtPixel(map, cells, x + 16, y + dy) > 10 || AttrAtPixel(map, cells, x + 48, y + dy) > 10) {
        return "inside a wall";
      }
    }
    if (AttrAtPixel(map, cells, x + 18, y) > 10 || AttrAtPixel(map, cells, x + 44, y) > 10) {
      return "head in the ceiling";
    }
    const int left = AttrAtPixel(map, cells, x + 18, y + 64);
    const int right = AttrAtPixel(map, cells, x + 44, y + 64);
    if (left < 10 && right < 10) return "no floor underfoot";
    if (left == 12 || right == 12) return "standing on spikes";
    return "";
  }

  // (column, row) of every cell whose attribute is one of the icons, fresh or progressed.
  static std::set<std::pair<int, int>> IconCells(const LoadedMap& map, int icon) {
    std::set<std::pair<int, int>> cells;
    for (const TileMap* grid : {&map.fresh, &map.progressed}) {
      for (int c = 0; c < kFieldColumns; ++c) {
        for (int r = 0; r < kFieldRows; ++r) {
          if (Attr(map, *grid, c, r) == icon) cells.insert({c, r});
        }
      }
    }
    return cells;
  }

  static std::string ScriptName(const char* tag, const std::string& map, int column, int row) {
    return std::string(tag) + map + "_" + ScriptCellName(column, row) + ".txt";
  }

  static std::string Neighbour(const std::string& name, int dx, int dy) {
    const std::string prefix = name.substr(0, name.size() - 3);
    const int x = name[name.size() - 3] - '0' + dx;
    const int y = name[name.size() - 1] - '0' + dy;
    return prefix + std::to_string(x) + "-" + std::to_string(y);
  }

  // The player can cross between the edge cells of two maps where two cells in line are open on
  // both sides (with every gate opened and every boss beaten).
  static bool EdgeOpen(const std::string& from, const std::string& to, int dx, int dy) {
    const LoadedMap& a = loaded_.at(from);
    const LoadedMap& b = loaded_.at(to);
    const int length = dx != 0 ? kFieldRows : kFieldColumns;
    for (int k = 0; k + 1 < length; ++k) {
      bool open = true;
      for (int step = 0; step < 2; ++step) {
        const int along = k + step;
        const int ca = dx > 0 ? kFieldColumns - 1 : (dx < 0 ? 0 : along);
        const int ra = dy > 0 ? kFieldRows - 1 : (dy < 0 ? 0 : along);
        const int cb = dx > 0 ? 0 : (dx < 0 ? kFieldColumns - 1 : along);
        const int rb = dy > 0 ? 0 : (dy < 0 ? kFieldRows - 1 : along);
        open = open && Attr(a, a.progressed, dx != 0 ? ca : along, dy != 0 ? ra : along) <= 10 &&
               Attr(b, b.progressed, dx != 0 ? cb : along, dy != 0 ? rb : along) <= 10;
      }
      if (open) return true;
    }
    return false;
  }

  static TileCatalogue tiles_;
  static fs::path root_;
  static std::vector<WorldMap> maps_;
  static std::vector<ScriptFile> scripts_;
  static std::vector<std::string> compileErrors_;
  static std::map<std::string, LoadedMap> loaded_;
};

TileCatalogue WorldContent::tiles_;
fs::path WorldContent::root_;
std::vector<WorldMap> WorldContent::maps_;
std::vector<ScriptFile> WorldContent::scripts_;
std::vector<std::string> WorldContent::compileErrors_;
std::map<std::string, LoadedMap> WorldContent::loaded_;

TEST_F(WorldContent, EverySourceCompilesAndTheFirstWorldIsThere) {
  for (const std::string& error : compileErrors_) ADD_FAILURE() << error;
  for (const char* name :
       {"Home_1-1", "Practice_1-1", "Practice_2-1", "Practice_1-2", "Practice_2-2", "Slime_1-1",
        "Slime_2-1", "Slime_3-1", "Slime_1-2", "Slime_2-2", "Slime_3-2", "Demo_1-1", "Demo_2-1",
        "Demo_3-1", "Demo_4-1", "Demo_5-1", "Demo_6-1", "Demo_7-1", "Demo_8-1"}) {
    EXPECT_NE(Find(name), nullptr) << name << " has no source";
  }
}

TEST_F(WorldContent, EveryMapSurvivesTheRoundTripThroughText) {
  for (const WorldMap& map : maps_) {
    const std::string bytes = EncodeMapFile(map.data);
    for (const TileCatalogue* tiles : {static_cast<const TileCatalogue*>(nullptr),
                                        static_cast<const TileCatalogue*>(&tiles_)}) {
      const std::string text = FormatMapText(map.data, tiles);
      MapData again;
      std::string error;
      ASSERT_TRUE(ParseMapText(text, map.name, tiles, &again, &error)) << error;
      EXPECT_EQ(EncodeMapFile(again), bytes) << map.name;
    }
  }
}

TEST_F(WorldContent, EveryMapLoadsAtAStageOfItsOwn) {
  std::map<int, std::string> byStage;
  for (const WorldMap& map : maps_) {
    const LoadedMap& loaded = loaded_.at(map.name);
    EXPECT_EQ(loaded.loaded, 1) << map.name;
    EXPECT_EQ(loaded.stage, StageIndexOf(map.name)) << map.name;
    EXPECT_NE(FindArea(AreaPrefixOf(map.name)), nullptr) << map.name << " is in no area";
    EXPECT_TRUE(loaded.stage >= 0 && loaded.stage < kStageCount) << map.name;
    const auto [at, added] = byStage.emplace(loaded.stage, map.name);
    EXPECT_TRUE(added) << map.name << " and " << at->second << " share stage " << loaded.stage;
  }
}

TEST_F(WorldContent, EveryMapIsReachedFromTheNewGameStart) {
  std::map<std::string, std::set<std::string>> edges;
  for (const WorldMap& map : maps_) {
    const LoadedMap& loaded = loaded_.at(map.name);
    for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      const std::string next = Neighbour(map.name, dx, dy);
      if (loaded_.count(next) != 0 && EdgeOpen(map.name, next, dx, dy)) edges[map.name].insert(next);
    }
    for (const int icon : {kIconMove, kIconLocked}) {
      for (const auto& [c, r] : IconCells(loaded, icon)) {
        const ScriptFile* move = Script(ScriptName("[MOVE] ", map.name, c, r));
        if (move != nullptr) edges[map.name].insert(move->lines[0]);
      }
    }
    if (!IconCells(loaded, kIconReturn).empty()) edges[map.name].insert(kGroundMap);
    if (!IconCells(loaded, kIconHome).empty()) edges[map.name].insert(kNewGameMap);
  }
  std::set<std::string> reached = {kNewGameMap};
  std::queue<std::string> next;
  next.push(kNewGameMap);
  while (!next.empty()) {
    for (const std::string& to : edges[next.front()]) {
      if (reached.insert(to).second) next.push(to);
    }
    next.pop();
  }
  for (const WorldMap& map : maps_) {
    EXPECT_EQ(reached.count(map.name), 1u) << map.name << " cannot be reached from " << kNewGameMap;
  }
}

TEST_F(WorldContent, EveryIconHasItsScriptAndEveryScriptItsIcon) {
  std::set<std::string> needed;
  struct Need {
    int icon;
    const char* tag;
  };
  for (const WorldMap& map : maps_) {
    const LoadedMap& loaded = loaded_.at(map.name);
    for (const Need need : {Need{kIconMessage, "[MSG] "}, Need{kIconShop, "[SHOP] "},
                            Need{kIconMove, "[MOVE] "}, Need{kIconLocked, "[MOVE] "}}) {
      for (const auto& [c, r] : IconCells(loaded, need.icon)) {
        const std::string name = ScriptName(need.tag, map.name, c, r);
        needed.insert(name);
        EXPECT_NE(Script(name), nullptr) << map.name << " (" << c << ", " << r << ") needs " << name;
      }
    }
  }
  for (const ScriptFile& script : scripts_) {
    if (script.kind == ScriptKind::kBoss) continue;
    EXPECT_EQ(needed.count(script.fileName), 1u)
        << script.fileName << " belongs to no icon (a typo in its cell or map?)";
  }
  EXPECT_NE(Script("[BOSS] 00.txt"), nullptr) << "boss 0's message";
}

TEST_F(WorldContent, ScriptLinesFitTheirWindows) {
  for (const ScriptFile& script : scripts_) {
    if (script.kind != ScriptKind::kMessage && script.kind != ScriptKind::kBoss) continue;
    for (const std::string& line : script.lines) {
      EXPECT_LE(platform::Utf8ToSjis(line).size(), static_cast<size_t>(kScriptWindowLineBytes))
          << script.fileName << ": \"" << line << "\" is wider than the script window";
    }
  }
}

TEST_F(WorldContent, MovesAndFixedArrivalsLandOnAFloor) {
  for (const ScriptFile& script : scripts_) {
    if (script.kind != ScriptKind::kMove) continue;
    const std::string& target = script.lines[0];
    ASSERT_EQ(loaded_.count(target), 1u) << script.fileName << " leads to a map that does not exist";
    const int x = ParseDecimal(script.lines[1]) * kTilePixels - 16;
    const int y = ParseDecimal(script.lines[2]) * kTilePixels;
    for (const bool progressed : {false, true}) {
      EXPECT_EQ(WhyNotStanding(target, x, y, progressed), "") << script.fileName;
    }
  }
  struct Arrival {
    const char* map;
    int x, y;
    const char* what;
  };
  for (const Arrival& arrival : {Arrival{kNewGameMap, 96, 1376, "the new-game start"},
                                 Arrival{kNewGameMap, 80, 1376, "the home's way into the tutorial"},
                                 Arrival{kGroundMap, 1264, 1312, "the return to the ground"},
                                 Arrival{"Demo_1-1", 64, 1376, "the demo play's restart"}}) {
    for (const bool progressed : {false, true}) {
      EXPECT_EQ(WhyNotStanding(arrival.map, arrival.x, arrival.y, progressed), "") << arrival.what;
    }
  }
}

TEST_F(WorldContent, ShopsSellCatalogueArticles) {
  int shops = 0;
  for (const ScriptFile& script : scripts_) {
    if (script.kind != ScriptKind::kShop) continue;
    ++shops;
    for (int article = 0; article < 4; ++article) {
      const int code = ParseDecimal(script.lines[4 + 4 * article]);
      const int price = ParseDecimal(script.lines[5 + 4 * article]);
      const int slot = ParseDecimal(script.lines[6 + 4 * article]);
      EXPECT_TRUE(code >= 8 && code <= 32) << script.fileName << " article " << article;
      EXPECT_GT(price, 0) << script.fileName << " article " << article;
      EXPECT_TRUE(slot >= -1 && slot < kShopArticleCount) << script.fileName << " article " << article;
    }
  }
  EXPECT_GE(shops, 1);
}

TEST_F(WorldContent, ObjectsStandWhereTheEngineCanUseThem) {
  for (const WorldMap& map : maps_) {
    const LoadedMap& loaded = loaded_.at(map.name);
    const MapData& data = map.data;
    for (int i = 0; i < data.boxCount; ++i) {
      const MapBoxEntry& box = data.boxes[i];
      EXPECT_TRUE(box.contents >= 0 && box.contents <= 37) << map.name << " box " << i;
      EXPECT_TRUE(box.column > 0 && box.column < kFieldColumns && box.row > 0 && box.row < kFieldRows)
          << map.name << " box " << i << " is off the field (or at column or row 0, never drawn)";
      EXPECT_LT(Attr(loaded, loaded.fresh, box.column, box.row), 11) << map.name << " box " << i << " is in a wall";
      EXPECT_GE(Attr(loaded, loaded.fresh, box.column, box.row + 1), 10)
          << map.name << " box " << i << " floats";
    }
    for (int i = 0; i < kGateCount; ++i) {
      if (data.gates[i].closed != 1) continue;
      EXPECT_LE(Attr(loaded, loaded.fresh, data.gates[i].column, data.gates[i].row), 10)
          << map.name << " gate " << i << " stands in a wall and can never open";
    }
    for (int i = 0; i < data.platformCount; ++i) {
      const MapPlatformEntry& platform = data.platforms[i];
      EXPECT_TRUE(platform.mode >= 0 && platform.mode <= 7) << map.name << " platform " << i;
      EXPECT_LT(Attr(loaded, loaded.fresh, platform.column, platform.row), 9)
          << map.name << " platform " << i << " starts inside a wall";
    }
    // Set 1 fills only template slots 0-4; other slots of a set-1 map would spawn nothing.
    for (int i = 0; i < data.enemyCount; ++i) {
      const int slot = data.enemies[i].templateSlot;
      EXPECT_TRUE(data.enemySet != 1 || slot <= 4 || slot >= 11) << map.name << " enemy " << i;
    }
    for (int c = 0; c < kMapColumns; ++c) {
      for (int r = 0; r < kMapRows; ++r) {
        const int id = data.tiles.cells[c * kMapRows + r];
        EXPECT_TRUE(id >= 0 && id < kTilePictureCount) << map.name << " (" << c << ", " << r << ")";
      }
    }
    // The field is closed wherever no neighbour map lies beyond its edge.
    for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}}) {
      if (loaded_.count(Neighbour(map.name, dx, dy)) != 0) continue;
      for (int k = 0; k < (dx != 0 ? kFieldRows : kFieldColumns); ++k) {
        const int c = dx > 0 ? kFieldColumns - 1 : (dx < 0 ? 0 : k);
        const int r = dy > 0 ? kFieldRows - 1 : k;
        EXPECT_GT(Attr(loaded, loaded.progressed, c, r), 9)
            << map.name << " is open at (" << c << ", " << r << ") towards a map that does not exist";
      }
    }
  }
}

// Where the engine's fixed edits land, the map holds what they change.
TEST_F(WorldContent, TheEnginesFixedEditsLandWhereTheyMeanSomething) {
  struct Cells {
    const char* map;
    int column0, row0, column1, row1;
    bool solidBefore;  // closed in a new game (the edit opens it) or empty (the edit fills it)
    const char* what;
  };
  for (const Cells& cells : {
           Cells{"Practice_2-2", 21, 24, 21, 28, true, "the wall of the tutorial's gate 0"},
           Cells{"Slime_2-1", 32, 15, 33, 15, true, "the trapdoor of Slime_2-1's gate 0"},
           Cells{"Slime_3-1", 69, 45, 70, 45, true, "the lid of Slime_3-1's gate 0"},
           Cells{"Slime_1-2", 21, 36, 21, 40, true, "the wall of boss 0's room"},
           Cells{"Home_1-1", 45, 45, 48, 46, true, "the ground over the way down"},
           Cells{"Practice_1-1", 2, 43, 2, 44, false, "the place of the door home"},
       }) {
    const LoadedMap& map = loaded_.at(cells.map);
    for (int c = cells.column0; c <= cells.column1; ++c) {
      for (int r = cells.row0; r <= cells.row1; ++r) {
        const int before = Attr(map, map.fresh, c, r);
        EXPECT_EQ(before > 10, cells.solidBefore) << cells.what << " at (" << c << ", " << r << ")";
        if (cells.solidBefore && cells.map != std::string(kGroundMap)) {
          EXPECT_EQ(Attr(map, map.progressed, c, r), 0) << cells.what << " stays after the edit";
        }
      }
    }
  }
  for (const char* name : {"Practice_2-2", "Slime_2-1", "Slime_3-1"}) {
    EXPECT_EQ(Find(name)->data.gates[0].closed, 1) << name << " has no gate 0";
  }
  // In a new game the slime boss stands in its room, inside the room's walls.
  ResetGame();
  ASSERT_EQ(LoadNamed("Slime_1-2"), 1);
  const Enemy* boss = nullptr;
  for (const Enemy& enemy : enemies) {
    if (enemy.life > 0 && enemy.bossIndex == 0) boss = &enemy;
  }
  ASSERT_NE(boss, nullptr) << "boss 0 is not placed in Slime_1-2";
  const LoadedMap& room = loaded_.at("Slime_1-2");
  for (int x = boss->posX; x < boss->posX + boss->width; x += kTilePixels) {
    for (int y = boss->posY; y < boss->posY + boss->height - 1; y += kTilePixels) {
      EXPECT_LE(AttrAtPixel(room, room.fresh, x, y), 10) << "the boss overlaps a wall at " << x << ", " << y;
    }
  }
  EXPECT_LT(boss->posX + boss->width, 64 * kTilePixels) << "the boss stands right of the wall";
  EXPECT_GT(boss->posX, 21 * kTilePixels);
  // The opened way down of the surface leads into the map below it.
  const LoadedMap& ground = loaded_.at(kGroundMap);
  EXPECT_EQ(Attr(ground, ground.progressed, 46, 46), 0);
  EXPECT_EQ(Attr(ground, ground.progressed, 47, 46), 0);
  EXPECT_EQ(loaded_.count("Home_1-2"), 1u);
}

TEST_F(WorldContent, BetweenThemTheMapsShowEveryFeature) {
  std::set<int> attributes, modes, contents, darkMaps, cursedMaps, flatMaps;
  std::map<int, bool> setWithRandomSpawns;
  for (const WorldMap& map : maps_) {
    const LoadedMap& loaded = loaded_.at(map.name);
    for (int c = 0; c < kFieldColumns; ++c) {
      for (int r = 0; r < kFieldRows; ++r) attributes.insert(Attr(loaded, loaded.fresh, c, r));
    }
    for (int i = 0; i < map.data.platformCount; ++i) modes.insert(map.data.platforms[i].mode);
    for (int i = 0; i < map.data.boxCount; ++i) contents.insert(map.data.boxes[i].contents);
    if (map.data.mapFlags[kMapFlagDark] == 1) darkMaps.insert(loaded.stage);
    if (map.data.mapFlags[kMapFlagSlowMagic] == 1) cursedMaps.insert(loaded.stage);
    if (map.data.mapFlags[kMapFlagFlatBackground] == 1 && !map.data.backgroundName.empty()) {
      flatMaps.insert(loaded.stage);
    }
    const bool spawns = std::any_of(map.data.randomSpawnAllowed.begin(),
                                    map.data.randomSpawnAllowed.end(), [](int v) { return v != 0; });
    setWithRandomSpawns[map.data.enemySet] = setWithRandomSpawns[map.data.enemySet] || spawns;
  }
  for (int attribute = 0; attribute <= 13; ++attribute) {
    EXPECT_EQ(attributes.count(attribute), 1u) << "no map uses tile attribute " << attribute;
  }
  for (int mode = 0; mode <= 7; ++mode) EXPECT_EQ(modes.count(mode), 1u) << "no platform of mode " << mode;
  EXPECT_GE(contents.size(), 12u) << "different box contents";
  EXPECT_FALSE(darkMaps.empty()) << "a dark map";
  EXPECT_FALSE(cursedMaps.empty()) << "a map with the magic-weakening curse";
  EXPECT_FALSE(flatMaps.empty()) << "a horizontally scrolling background";
  EXPECT_TRUE(setWithRandomSpawns[1]) << "enemy set 1 with random spawns";
  EXPECT_TRUE(setWithRandomSpawns[2]) << "enemy set 2 with random spawns";
  ResetGame();
  ASSERT_EQ(LoadNamed(kNewGameMap), 1);
  EXPECT_TRUE(SameText(areaState.displayName, u8"チュートリアルダンジョン"));
}

}  // namespace
