// The content check of the first world: every map source under content/maps compiles and
// survives the round trip, loads with the engine's own loader at a stage of its own, is reached
// from where a new game starts, has a script for every icon that needs one, lands every move on
// a floor, and between them the maps show every feature the game has.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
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
#include "scenes/ending.h"
#include "scenes/title.h"
#include "shell/input.h"
#include "shell/key_text.h"
#include "shell/shell_state.h"
#include "tools/mapc/alt_world.h"
#include "tools/mapc/map_text.h"
#include "tools/mapc/script_text.h"
#include "tools/mapc/world_gen.h"
#include "world/areas.h"
#include "world/map_load.h"
#include "world/map_objects.h"
#include "world/play_frame.h"
#include "world/tile_map.h"
#include "world/world_state.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kNewGameMap = "Practice_1-1";
constexpr const char* kGroundMap = "Home_1-1";
constexpr int kIconMessage = 1, kIconShop = 2, kIconReturn = 4, kIconMove = 6, kIconHome = 7,
              kIconLocked = 8;
constexpr int kScriptWindowLineBytes = 56;  // 28 full-width characters fit the script window

// A sign's key token ("{Jump}") as wide as the longest key name it can become; "" when the
// line holds a brace that is no token, which a typo such as "{jump}" would leave on the sign.
std::string AtWidestKeys(std::string line) {
  for (const char* name : kActionNames) {
    const std::string token = std::string("{") + name + "}";
    for (size_t at = line.find(token); at != std::string::npos; at = line.find(token, at)) {
      line.replace(at, token.size(), std::string(kLongestKeyNameBytes, 'W'));
    }
  }
  return line.find_first_of("{}") == std::string::npos ? line : "";
}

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
struct TileEdit {
  int column, row, id;
};
using TileEdits = std::vector<TileEdit>;

// What the story changes in a map, one cause at a time: the cells each gate, each beaten boss and
// each condition of the progress edits (bosses 0-4 beaten, areas 0-4 visited, the four
// treasures held) write over a new game's map, and where its bosses stand.
struct StoryEdits {
  std::array<TileEdits, kGateCount> gates;
  std::array<TileEdits, kBossCount> bosses;
  std::array<TileEdits, 11> progress;  // bossDefeated 0-4, areaVisited 0-4, the treasures
  struct Boss {
    int index, column0, column1;
  };
  std::vector<Boss> standing;
};

struct LoadedMap {
  TileMap fresh;       // a new game
  TileMap progressed;  // every gate opened, every boss beaten, every area visited
  TileAttrTable attrs;
  int stage = -1;
  int loaded = 0;
  StoryEdits story;
};

TileEdits Difference(const TileMap& before, const TileMap& after) {
  TileEdits edits;
  for (int c = 0; c < kMapColumns; ++c) {
    for (int r = 0; r < kMapRows; ++r) {
      const int id = after.cells[c * kMapRows + r];
      if (id != before.cells[c * kMapRows + r]) edits.push_back({c, r, id});
    }
  }
  return edits;
}

// The story edits of the map just loaded into a new game.
StoryEdits StoryEditsOfLoadedMap() {
  StoryEdits story;
  for (const Enemy& enemy : enemies) {
    if (enemy.life > 0 && enemy.bossIndex >= 0 && enemy.bossIndex < kBossCount) {
      story.standing.push_back({enemy.bossIndex, enemy.posX / kTilePixels, (enemy.posX + enemy.width - 1) / kTilePixels});
    }
  }
  const TileMap base = tileMap;
  const auto record = [&](TileEdits* edits) {
    *edits = Difference(base, tileMap);
    tileMap = base;
  };
  for (int i = 0; i < kGateCount; ++i) {
    if (mapObjects.gates[i].closed != 1) continue;
    ApplyGateEdit(i);
    record(&story.gates[i]);
  }
  const Progress saved = progress;
  for (int k = 0; k < kBossCount; ++k) {
    progress.bossDefeated[k] = 1;
    ApplyBossClear(k);
    record(&story.bosses[k]);
    progress = saved;
  }
  for (int cause = 0; cause < 11; ++cause) {
    if (cause < 5) progress.bossDefeated[cause] = 1;
    else if (cause < 10) progress.areaVisited[cause - 5] = 1;
    else for (const int treasure : {FireRuby, AquaSapphire, WindEmerald, EarthDiamond}) progress.items[treasure] = 1;
    ApplyProgressEdits();
    record(&story.progress[cause]);
    progress = saved;
  }
  return story;
}

// A Shift-JIS text of the game compared with a UTF-8 one.
bool SameText(const TextBuffer& sjis, const char8_t* utf8) {
  return sjis == platform::Utf8ToSjis(reinterpret_cast<const char*>(utf8));
}

// The normal world and the alternative one ([U] maps) go through the same checks.
enum WorldMode { kNormalWorld = 0, kAltWorld = 1 };

class WorldContent : public ::testing::TestWithParam<int> {
 protected:
  // A test without a mode (TEST_F) checks the normal world.
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    UseWorld(info->value_param() == nullptr ? kNormalWorld : GetParam());
  }

  // The other world waits in otherWorld_; switching swaps them.
  static void UseWorld(int mode) {
    if (mode == mode_) return;
    std::swap(maps_, otherWorld_.maps);
    std::swap(compileErrors_, otherWorld_.compileErrors);
    std::swap(loaded_, otherWorld_.loaded);
    mode_ = mode;
  }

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
      const bool alternative = entry.path().stem().string().rfind(kAltMapPrefix, 0) == 0;
      if (entry.path().extension() == ".txt" && !alternative) sources.push_back(entry.path());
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
    // The maps the world generator lays out from the plans, as the build makes them.
    std::vector<fs::path> plans;
    for (const auto& entry : fs::directory_iterator(content / "world")) {
      if (entry.path().extension() == ".txt") plans.push_back(entry.path());
    }
    std::sort(plans.begin(), plans.end());
    std::vector<GeneratedText> generatedScripts;
    for (const fs::path& path : plans) {
      GeneratedArea area;
      if (!GenerateArea(ReadText(path), path.filename().string(), &area, &error)) {
        compileErrors_.push_back(error);
        continue;
      }
      for (GeneratedText& text : area.maps) {
        if (Find(text.name) != nullptr) {
          compileErrors_.push_back(text.name + " is both written by hand and generated by " + path.filename().string());
          continue;
        }
        WorldMap map{text.name, std::move(text.text), {}};
        if (!ParseMapText(map.source, map.name + " (generated)", &tiles_, &map.data, &error)) {
          compileErrors_.push_back(error);
          continue;
        }
        std::ofstream(root_ / "map" / (map.name + ".map"), std::ios::binary) << EncodeMapFile(map.data);
        maps_.push_back(std::move(map));
      }
      for (const GeneratedText& text : area.scripts) {
        if (!ParseScriptSource(text.text, text.name + " (generated)", text.name, &scripts_, &error)) {
          compileErrors_.push_back(error);
        }
      }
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
    LoadEveryMap();
    // The alternative world, made by the map tool's own derivation, as [U] files beside them.
    UseWorld(kAltWorld);
    std::vector<NamedMap> alt;
    if (!BuildAltWorld(content, &tiles_, &alt, &error)) compileErrors_.push_back(error);
    for (NamedMap& map : alt) {
      std::ofstream(root_ / "map" / (kAltMapPrefix + map.name + ".map"), std::ios::binary) << EncodeMapFile(map.data);
      maps_.push_back({map.name, "", map.data});
    }
    LoadEveryMap();
    UseWorld(kNormalWorld);
  }

  static void LoadEveryMap() {
    for (const WorldMap& map : maps_) {
      LoadedMap& loaded = loaded_[map.name];
      ResetGame();
      loaded.loaded = LoadNamed(map.name);
      loaded.fresh = tileMap;
      loaded.attrs = tileAttrTable;
      loaded.stage = areaState.stageIndex;
      loaded.story = StoryEditsOfLoadedMap();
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
    UseWorld(kNormalWorld);
    maps_.clear();
    scripts_.clear();
    compileErrors_.clear();
    loaded_.clear();
    otherWorld_ = {};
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
    title.altMode = mode_ == kAltWorld ? 1 : 0;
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

  struct OtherWorld {
    std::vector<WorldMap> maps;
    std::vector<std::string> compileErrors;
    std::map<std::string, LoadedMap> loaded;
  };

  static int mode_;
  static OtherWorld otherWorld_;
  static TileCatalogue tiles_;
  static fs::path root_;
  static std::vector<WorldMap> maps_;
  static std::vector<ScriptFile> scripts_;
  static std::vector<std::string> compileErrors_;
  static std::map<std::string, LoadedMap> loaded_;
};

int WorldContent::mode_ = kNormalWorld;
WorldContent::OtherWorld WorldContent::otherWorld_;
TileCatalogue WorldContent::tiles_;
fs::path WorldContent::root_;
std::vector<WorldMap> WorldContent::maps_;
std::vector<ScriptFile> WorldContent::scripts_;
std::vector<std::string> WorldContent::compileErrors_;
std::map<std::string, LoadedMap> WorldContent::loaded_;

INSTANTIATE_TEST_SUITE_P(Worlds, WorldContent, ::testing::Values(kNormalWorld, kAltWorld),
                         [](const ::testing::TestParamInfo<int>& world) {
                           return std::string(world.param == kAltWorld ? "Alternative" : "Normal");
                         });

TEST_P(WorldContent, EverySourceCompilesAndTheFirstWorldIsThere) {
  for (const std::string& error : compileErrors_) ADD_FAILURE() << error;
  for (const char* name :
       {"Home_1-1", "Practice_1-1", "Practice_2-1", "Practice_1-2", "Practice_2-2", "Slime_1-1",
        "Slime_2-1", "Slime_3-1", "Slime_1-2", "Slime_2-2", "Slime_3-2", "Demo_1-1", "Demo_2-1",
        "Demo_3-1", "Demo_4-1", "Demo_5-1", "Demo_6-1", "Demo_7-1", "Demo_8-1"}) {
    EXPECT_NE(Find(name), nullptr) << name << " has no source";
  }
  // The areas whose whole grid exists.
  struct Grid {
    const char* prefix;
    int columns, rows;
  };
  for (const Grid grid : {Grid{"Main_", 5, 5}, Grid{"Tower_", 3, 8}, Grid{"Ruins_", 5, 5}, Grid{"Blue_", 2, 9},
                          Grid{"Dark_", 5, 5},
                          Grid{"Stone_", 4, 4}, Grid{"Fantasy_", 3, 3}, Grid{"Temple_", 4, 4}, Grid{"Earth_", 3, 5}, Grid{"Seal_", 6, 1}}) {
    for (int x = 1; x <= grid.columns; ++x) {
      for (int y = 1; y <= grid.rows; ++y) {
        const std::string name = grid.prefix + std::to_string(x) + "-" + std::to_string(y);
        EXPECT_NE(Find(name), nullptr) << name << " is missing from its area's grid";
      }
    }
  }
  EXPECT_NE(Find("Earth_1-6"), nullptr) << "the sixteenth map of 深淵の大地R, below its grid";
}

TEST_P(WorldContent, EveryMapSurvivesTheRoundTripThroughText) {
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

TEST_P(WorldContent, EveryMapLoadsAtAStageOfItsOwn) {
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

TEST_P(WorldContent, EveryMapIsReachedFromTheNewGameStart) {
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

TEST_P(WorldContent, EveryIconHasItsScriptAndEveryScriptItsIcon) {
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
  for (int boss = 0; boss <= 13; ++boss) {
    const std::string name = std::string("[BOSS] ") + (boss < 10 ? "0" : "") + std::to_string(boss) + ".txt";
    EXPECT_NE(Script(name), nullptr) << "boss " << boss << "'s message";
  }
}

TEST_P(WorldContent, ScriptLinesFitTheirWindows) {
  for (const ScriptFile& script : scripts_) {
    if (script.kind != ScriptKind::kMessage && script.kind != ScriptKind::kBoss) continue;
    for (const std::string& line : script.lines) {
      const std::string widest = AtWidestKeys(line);
      EXPECT_TRUE(!widest.empty() || line.empty())
          << script.fileName << ": \"" << line << "\" has a brace that is no key token";
      EXPECT_LE(platform::Utf8ToSjis(widest).size(), static_cast<size_t>(kScriptWindowLineBytes))
          << script.fileName << ": \"" << line << "\" is wider than the script window";
    }
  }
}

TEST_P(WorldContent, MovesAndFixedArrivalsLandOnAFloor) {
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

// A move ends in a fade: the player arrives standing, before a hand is on the keys. No enemy of
// the map may reach him there within two seconds of standing still. The room of a boss or a
// guardian is a fight the player walked into, and the random spawner's enemies are chance, so
// only the map's ordinary enemies play here.
TEST_P(WorldContent, NoEnemyReachesAPlayerStandingWhereAMoveLeftHim) {
  constexpr int kStandFrames = 125;  // two seconds
  for (const ScriptFile& script : scripts_) {
    if (script.kind != ScriptKind::kMove || loaded_.count(script.lines[0]) == 0) continue;
    const std::string& target = script.lines[0];
    ResetGame();
    ASSERT_EQ(LoadNamed(target), 1) << target;
    bool fight = false;
    for (const Enemy& enemy : enemies) fight = fight || (enemy.life > 0 && enemy.bossIndex >= 0);
    if (fight || Find(target)->source.find("ガーディアン") != std::string::npos) continue;
    areaState.maxRandomSpawns = 0;
    progress.keys = 0;  // a box beside the arrival stays shut rather than opening a window
    player.posX = ParseDecimal(script.lines[1]) * kTilePixels - kTilePixels / 2;
    player.posY = ParseDecimal(script.lines[2]) * kTilePixels;
    player.exactX = player.posX;
    player.exactY = player.posY;
    shell.currentScene = kScenePlay;
    const int life = progress.life;
    const auto starts = enemies;
    int frame = 0;
    while (frame < kStandFrames && progress.life == life && shell.currentScene == kScenePlay) {
      ScenePlay();
      ++frame;
    }
    if (progress.life == life) continue;
    std::string near;
    for (size_t i = 0; i < enemies.size(); ++i) {
      if (enemies[i].life <= 0 || std::abs(enemies[i].posX - player.posX) > 2 * kTilePixels) continue;
      near += " slot " + std::to_string(enemies[i].kindSlot) + " from cell (" +
              std::to_string(starts[i].posX / kTilePixels) + ", " + std::to_string(starts[i].posY / kTilePixels) + ")";
    }
    ADD_FAILURE() << script.fileName << ": the player standing at (" << script.lines[1] << ", " << script.lines[2]
                  << ") of " << target << " is hurt after " << frame << " frames by" << near;
  }
}

// The score screen counts the opened boxes out of a fixed total (the demo maps are not counted).
// Each area holds its share, so that the world adds up to that total once every area is there.
TEST_P(WorldContent, EachAreaHoldsItsShareOfTheScoreScreensBoxes) {
  struct Share {
    std::vector<std::string> prefixes;
    int boxes;
  };
  // The alternative world's extra boxes are in はじまりの迷宮.
  const int extra = mode_ == kAltWorld ? kAltBoxTotal - kNormalBoxTotal : 0;
  const std::vector<Share> shares = {
      {{"Practice_", "Home_", "Slime_", "Main_"}, 115 + extra},
      {{"Blue_"}, 55}, {{"Dark_"}, 75}, {{"Tower_"}, 70}, {{"Ruins_"}, 80}, {{"Seal_"}, 10},
      {{"Stone_"}, 55}, {{"Fantasy_"}, 35}, {{"Temple_"}, 65}, {{"Earth_"}, 67}};
  std::map<std::string, int> boxesOf, mapsOf;
  for (const WorldMap& map : maps_) {
    const std::string prefix = map.name.substr(0, map.name.size() - 3);
    boxesOf[prefix] += map.data.boxCount;
    mapsOf[prefix] += 1;
  }
  int total = 0;
  for (const Share& share : shares) {
    total += share.boxes;
    int boxes = 0, maps = 0;
    for (const std::string& prefix : share.prefixes) {
      boxes += boxesOf[prefix];
      maps += mapsOf[prefix];
    }
    if (maps == 0) continue;  // an area still to be built
    EXPECT_EQ(boxes, share.boxes) << share.prefixes.front() << " and the areas with it hold the wrong number of boxes";
  }
  EXPECT_EQ(total, mode_ == kAltWorld ? kAltBoxTotal : kNormalBoxTotal)
      << "the shares do not add up to the score screen's total";
}

TEST_P(WorldContent, ShopsSellCatalogueArticles) {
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

// A thorough player who opens every box of the world and buys every good a shop sells once
// ends exactly at the score screen's maxima: nothing short of them, nothing past them (past
// them the screen would show "11 / 5"). Goods sold again and again are only consumables; an
// upgrade among them would lift its level without end.
TEST_P(WorldContent, EveryUpgradeAddsUpToItsMaximum) {
  struct Upgrade {
    int content;  // box content, and the shop's article code for the same effect
    const char* name;
    int start, step, maximum;
  };
  std::vector<Upgrade> upgrades = {
      {13, "life-up", 128, 8, 432},        {14, "magic-up", 128, 8, 432},
      {15, "magic recovery", 1, 1, 5},     {16, "defence", 1, 1, 5},
      {17, "gatling", 1, 1, 10},           {18, "storm", 0, 1, 10},
      {19, "wave", 0, 1, 10},              {20, "blast", 0, 1, 10},
      {21, "create", 0, 1, 10},            {22, "magic sword", 0, 1, 10}};
  for (int item = 23; item <= 32; ++item) upgrades.push_back({item, "upgrade item", 0, 1, 1});

  std::map<int, int> gained;  // content -> how many times a player can have it
  std::string faults;
  for (const WorldMap& map : maps_) {
    if (map.name.rfind("Demo_", 0) == 0) continue;  // the title's demo play, never the player's
    for (int i = 0; i < map.data.boxCount; ++i) ++gained[map.data.boxes[i].contents];
  }
  std::map<int, int> codeOfSlot;  // a sold-out slot is shared by every shop that names it
  for (const ScriptFile& script : scripts_) {
    if (script.kind != ScriptKind::kShop) continue;
    for (int article = 0; article < 4; ++article) {
      const int code = ParseDecimal(script.lines[4 + 4 * article]);
      const int slot = ParseDecimal(script.lines[6 + 4 * article]);
      const bool upgrade = code >= 13 && code <= 32;
      if (slot < 0) {
        if (upgrade) faults += "\n  " + script.fileName + " sells article " + std::to_string(code) + " again and again";
        continue;
      }
      const auto [it, fresh] = codeOfSlot.emplace(slot, code);
      if (!fresh) {
        if (it->second != code) {
          faults += "\n  sold-out slot " + std::to_string(slot) + " is shared by articles " + std::to_string(it->second) +
                    " and " + std::to_string(code) + ": buying one sells out the other";
        }
        continue;
      }
      if (upgrade) ++gained[code];
    }
  }
  for (const Upgrade& u : upgrades) {
    const int reached = u.start + u.step * gained[u.content];
    if (reached != u.maximum) {
      faults += "\n  " + std::string(u.name) + " (" + std::to_string(u.content) + "): " + std::to_string(gained[u.content]) +
                " from boxes and once-only goods reach " + std::to_string(reached) + ", the top is " + std::to_string(u.maximum);
    }
  }
  EXPECT_TRUE(faults.empty()) << "a thorough player's upgrades:" << faults;
}

TEST_P(WorldContent, ObjectsStandWhereTheEngineCanUseThem) {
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
TEST_P(WorldContent, TheEnginesFixedEditsLandWhereTheyMeanSomething) {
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
           Cells{"Main_4-1", 21, 36, 21, 40, true, "the wall of boss 9's room"},
           Cells{"Main_4-4", 31, 45, 32, 45, true, "the trapdoor of the hall's gate 0"},
           Cells{"Main_4-4", 32, 19, 37, 19, false, "the chasm the bridge spans"},
           Cells{"Tower_3-1", 56, 38, 56, 42, true, "the wall of boss 3's room"},
           Cells{"Tower_2-5", 43, 28, 45, 29, false, "the place of the tower's door of light"},
           Cells{"Ruins_5-1", 57, 41, 57, 44, true, "the wall of boss 4's room"},
           Cells{"Ruins_1-5", 7, 20, 9, 21, false, "the place of the ruins' door of light"},
           Cells{"Ruins_5-3", 57, 39, 57, 45, true, "the wall of Ruins_5-3's gate 0"},
           Cells{"Ruins_5-4", 18, 22, 18, 28, true, "the wall of Ruins_5-4's gate 0"},
           Cells{"Ruins_1-4", 65, 16, 65, 23, true, "the wall of Ruins_1-4's gate 0"},
           Cells{"Ruins_1-4", 37, 5, 37, 12, true, "the wall of Ruins_1-4's gate 1"},
           Cells{"Blue_1-3", 14, 26, 15, 26, true, "the trapdoor of Blue_1-3's gate 0"},
           Cells{"Blue_1-5", 62, 42, 62, 44, true, "the tunnel wall of Blue_1-5's gate 0"},
           Cells{"Blue_1-4", 68, 34, 71, 34, true, "the floor of boss 1's room"},
           Cells{"Blue_2-1", 68, 8, 71, 9, false, "the place of the door after boss 1"},
           Cells{"Dark_1-1", 64, 29, 64, 32, true, "the wall of boss 2's room"},
           Cells{"Dark_1-2", 70, 39, 72, 40, false, "the place of the door after boss 2"},
           Cells{"Stone_4-4", 59, 24, 59, 28, true, "the wall of boss 5's room"},
           Cells{"Fantasy_3-3", 34, 21, 34, 25, true, "the wall of boss 6's room"},
           Cells{"Temple_4-4", 49, 20, 49, 23, true, "the wall of boss 7's room"},
           Cells{"Earth_1-4", 68, 40, 68, 45, true, "the wall of boss 8's room"},
           Cells{"Main_4-4", 36, 17, 36, 18, false, "the place of the door of light on the bridge"},
           Cells{"Seal_2-1", 68, 34, 71, 34, true, "the floor of boss 10's room that gives way"},
           Cells{"Seal_3-1", 64, 29, 64, 32, true, "the wall of boss 11's room"},
           Cells{"Seal_4-1", 56, 38, 56, 42, true, "the wall of boss 12's room"},
           Cells{"Seal_5-1", 57, 41, 57, 44, true, "the wall of boss 13's room"},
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
    // An opened wall (one column, cleared from top to bottom) ends on a floor that the ground
    // beside it meets: neither a gap left under a hanging wall nor a pit where it reached into
    // the floor. The tutorial's wall is the exception: it hangs over the chasm that the platform
    // its gate brings crosses.
    if (cells.solidBefore && cells.column0 == cells.column1 && cells.row1 > cells.row0 &&
        cells.map != std::string("Practice_2-2")) {
      const int c = cells.column0, foot = cells.row1;
      EXPECT_GT(Attr(map, map.progressed, c, foot + 1), 9) << cells.what << ": no floor under it at row " << foot + 1;
      EXPECT_TRUE(Attr(map, map.progressed, c - 1, foot) <= 10 || Attr(map, map.progressed, c + 1, foot) <= 10)
          << cells.what << ": opened, it leaves a pit at (" << c << ", " << foot << ")";
    }
  }
  for (const char* name : {"Practice_2-2", "Slime_2-1", "Slime_3-1", "Main_4-4", "Ruins_5-3", "Ruins_5-4", "Ruins_1-4",
                           "Blue_1-3", "Blue_1-5"}) {
    EXPECT_EQ(Find(name)->data.gates[0].closed, 1) << name << " has no gate 0";
  }
  EXPECT_EQ(Find("Ruins_1-4")->data.gates[1].closed, 1) << "Ruins_1-4 has no gate 1";
  // In a new game each boss stands in its room, inside the room's walls, on its side of the wall
  // (or the floor) that opens when it is beaten.
  enum class Side { kRightOfColumn, kLeftOfColumn, kAboveRow };
  struct Room {
    const char* map;
    int boss;
    int wall;  // the column or row of the cells the win clears
    Side side = Side::kRightOfColumn;
  };
  for (const Room& r : {Room{"Slime_1-2", 0, 21}, Room{"Main_4-1", 9, 21}, Room{"Tower_3-1", 3, 56, Side::kLeftOfColumn},
                        Room{"Ruins_5-1", 4, 57, Side::kLeftOfColumn}, Room{"Blue_1-4", 1, 34, Side::kAboveRow},
                        Room{"Dark_1-1", 2, 64, Side::kLeftOfColumn},
                        Room{"Stone_4-4", 5, 59, Side::kLeftOfColumn},
                        Room{"Fantasy_3-3", 6, 34, Side::kLeftOfColumn},
                        Room{"Temple_4-4", 7, 49, Side::kLeftOfColumn},
                        Room{"Earth_1-4", 8, 68, Side::kLeftOfColumn},
                        Room{"Seal_2-1", 10, 34, Side::kAboveRow},
                        Room{"Seal_3-1", 11, 64, Side::kLeftOfColumn},
                        Room{"Seal_4-1", 12, 56, Side::kLeftOfColumn},
                        Room{"Seal_5-1", 13, 57, Side::kLeftOfColumn}}) {
    ResetGame();
    ASSERT_EQ(LoadNamed(r.map), 1);
    const Enemy* boss = nullptr;
    for (const Enemy& enemy : enemies) {
      if (enemy.life > 0 && enemy.bossIndex == r.boss) boss = &enemy;
    }
    ASSERT_NE(boss, nullptr) << "boss " << r.boss << " is not placed in " << r.map;
    const LoadedMap& room = loaded_.at(r.map);
    for (int x = boss->posX; x < boss->posX + boss->width; x += kTilePixels) {
      for (int y = boss->posY; y < boss->posY + boss->height - 1; y += kTilePixels) {
        EXPECT_LE(AttrAtPixel(room, room.fresh, x, y), 10) << r.map << ": the boss overlaps a wall at " << x << ", " << y;
      }
    }
    switch (r.side) {
      case Side::kRightOfColumn: EXPECT_GT(boss->posX, r.wall * kTilePixels) << r.map; break;
      case Side::kLeftOfColumn: EXPECT_LE(boss->posX + boss->width, r.wall * kTilePixels) << r.map; break;
      case Side::kAboveRow: EXPECT_LE(boss->posY + boss->height, r.wall * kTilePixels) << r.map; break;
    }
  }
  // The opened way down of the surface leads into the map below it.
  const LoadedMap& ground = loaded_.at(kGroundMap);
  EXPECT_EQ(Attr(ground, ground.progressed, 46, 46), 0);
  EXPECT_EQ(Attr(ground, ground.progressed, 47, 46), 0);
  EXPECT_EQ(loaded_.count("Home_1-2"), 1u);
}

TEST_P(WorldContent, BetweenThemTheMapsShowEveryFeature) {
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


// The player's movement over every map at once, with every gate opened and every boss beaten: a
// standing place is a column and the floor row under the feet (the body fills the two cells above
// it). From one the player walks a column, jumps up to three rows and across up to four columns,
// drops through one-way floors, falls, walks off the side edges, falls out at the bottom, jumps
// out at the top, and takes moves, warp stones and the home. Boxes are reached where the player
// stands beside or at them; a place is a trap when no way leads from it back to the ground.
class WorldWalk {
 public:
  struct Place {
    int map = 0, column = 0, floor = 0;
  };

  WorldWalk(const std::vector<std::string>& names,
            const std::function<int(int, int, int)>& attr,
            const std::function<const ScriptFile*(const std::string&)>& script)
      : names_(names), attr_(attr), script_(script) {
    for (size_t i = 0; i < names.size(); ++i) index_[names[i]] = static_cast<int>(i);
    seen_.assign(names.size() * kCells, 0);
    edges_.assign(names.size() * kCells, {});
    carried_.assign(names.size() * kCells, 0);
  }

  // A platform is a floor wherever it passes: along its row up to the cells that turn it (mode 0
  // and 1), up and down its column (2 and 3), or where it stands (blinking, 4-7).
  void AddPlatform(int map, int column, int row, int mode) {
    const auto mark = [&](int c, int r) { carried_[Key({map, c, r})] = 1; };
    mark(column, row);
    if (mode <= 1) {
      for (int c = column - 1; c >= 0 && attr_(map, c, row) < 9; --c) mark(c, row);
      for (int c = column + 1; c < kFieldColumns && attr_(map, c, row) < 9; ++c) mark(c, row);
    } else if (mode <= 3) {
      for (int r = row - 1; r >= 0 && attr_(map, column, r) < 9 && (r < 2 || attr_(map, column, r - 2) < 10); --r) {
        mark(column, r);
      }
      for (int r = row + 1; r < kFieldRows && attr_(map, column, r) < 9; ++r) mark(column, r);
    }
  }

  int MapIndex(const std::string& name) const {
    const auto found = index_.find(name);
    return found == index_.end() ? -1 : found->second;
  }

  // Every place reached from the start; faults on the way go to *faults.
  void Walk(Place start, std::vector<std::string>* faults) {
    faults_ = faults;
    std::queue<int> next;
    if (!Standing(start)) {
      faults_->push_back(Where(start) + ": the start is not a standing place");
      return;
    }
    seen_[Key(start)] = 1;
    next.push(Key(start));
    while (!next.empty()) {
      const Place from = FromKey(next.front());
      next.pop();
      std::vector<Place> to;
      Moves(from, &to);
      for (const Place& p : to) {
        edges_[Key(from)].push_back(Key(p));
        if (seen_[Key(p)] == 0) {
          seen_[Key(p)] = 1;
          next.push(Key(p));
        }
      }
    }
  }

  bool Reached(Place p) const { return seen_[Key(p)] != 0; }

  // Places reached from which no way leads to `home`, a few per map.
  std::vector<std::string> Traps(Place home) const {
    std::vector<std::vector<int>> back(seen_.size());
    for (size_t k = 0; k < edges_.size(); ++k) {
      for (const int to : edges_[k]) back[to].push_back(static_cast<int>(k));
    }
    std::vector<char> leadsHome(seen_.size(), 0);
    std::queue<int> next;
    leadsHome[Key(home)] = 1;
    next.push(Key(home));
    while (!next.empty()) {
      for (const int from : back[next.front()]) {
        if (leadsHome[from] == 0) {
          leadsHome[from] = 1;
          next.push(from);
        }
      }
      next.pop();
    }
    std::map<int, std::vector<std::string>> byMap;
    for (size_t k = 0; k < seen_.size(); ++k) {
      if (seen_[k] != 0 && leadsHome[k] == 0) byMap[FromKey(static_cast<int>(k)).map].push_back(Where(FromKey(static_cast<int>(k))));
    }
    std::vector<std::string> out;
    for (const auto& [map, places] : byMap) {
      std::string line = names_[map] + ": " + std::to_string(places.size()) + " places lead nowhere back, such as";
      for (size_t i = 0; i < places.size() && i < 4; ++i) line += " " + places[i].substr(places[i].find('('));
      out.push_back(line);
    }
    return out;
  }

  std::string Where(Place p) const {
    return names_[p.map] + " (" + std::to_string(p.column) + ", " + std::to_string(p.floor) + ")";
  }

 private:
  static constexpr int kCells = kMapColumns * kMapRows;
  static int Key(Place p) { return p.map * kCells + p.column * kMapRows + p.floor; }
  static Place FromKey(int k) { return {k / kCells, (k % kCells) / kMapRows, k % kMapRows}; }

  // Breakable walls count as open (a strong shot breaks them); a platform's way is a one-way floor.
  int Attr(int map, int c, int r) const {
    if (c < 0 || c >= kFieldColumns || r < 0 || r >= kMapRows) return 0;
    const int a = attr_(map, c, r);
    if (a == 11) return 0;
    return a < 10 && carried_[Key({map, c, r})] != 0 ? 10 : a;
  }
  bool Passable(int map, int c, int r) const { return Attr(map, c, r) <= 10; }
  bool Body(int map, int c, int top) const { return Passable(map, c, top) && Passable(map, c, top + 1); }
  bool Standing(Place p) const {
    return p.floor >= 2 && p.floor < kMapRows && Body(p.map, p.column, p.floor - 2) &&
           Attr(p.map, p.column, p.floor) >= 10 && Attr(p.map, p.column, p.floor) != 12;
  }

  std::string Neighbour(int map, int dx, int dy) const {
    const std::string& name = names_[map];
    const std::string prefix = name.substr(0, name.size() - 3);
    return prefix + std::to_string(name[name.size() - 3] - '0' + dx) + "-" +
           std::to_string(name[name.size() - 1] - '0' + dy);
  }

  // Falls from a body whose upper cell is on row `top`; out at the bottom into the map below.
  bool Fall(int map, int c, int top, Place* landed, const Place& from) const {
    for (int q = top + 2;; ++q) {
      if (q >= kMapRows) {
        const int below = MapIndex(Neighbour(map, 0, 1));
        if (below < 0) {
          faults_->push_back(Where(from) + ": a fall at column " + std::to_string(c) + " leaves the field into nothing");
          return false;
        }
        map = below;
        q = -1;
        continue;
      }
      if (q < 0) continue;
      const int a = Attr(map, c, q);
      if (a >= 10) {
        if (a == 12) return false;  // onto spikes: hurt, not a place to stand
        *landed = {map, c, q};
        return Standing(*landed);
      }
    }
  }

  void Moves(Place p, std::vector<Place>* to) const {
    const int m = p.map, c = p.column, r = p.floor;
    Place landed;
    // Walking a column either way, off the side edges into the neighbours.
    for (const int dx : {-1, 1}) {
      int tm = m, tc = c + dx;
      if (tc < 0 || tc >= kFieldColumns) {
        tm = MapIndex(Neighbour(m, dx, 0));
        if (tm < 0) continue;  // the edge is a wall (checked elsewhere)
        tc = dx > 0 ? 0 : kFieldColumns - 1;
        if (!Body(tm, tc, r - 2)) {
          faults_->push_back(Where(p) + ": walking off the edge runs into a wall of " + names_[tm]);
          continue;
        }
      } else if (!Body(tm, tc, r - 2)) {
        continue;
      }
      if (Fall(tm, tc, r - 2, &landed, p)) to->push_back(landed);
    }
    // Dropping through a one-way floor, or with a crumbling block that falls away.
    if ((Attr(m, c, r) == 10 || Attr(m, c, r) == 13) && Fall(m, c, r - 1, &landed, p)) to->push_back(landed);
    // Jumping: the body rises up to three rows and drifts up to four columns one way, each cell
    // of the way free (it may rise and drift in any order), then falls from wherever it got to.
    if (r <= 3) JumpOutAtTheTop(p, to);
    for (const int dir : {-1, 1}) {
      bool got[4][5] = {};
      got[0][0] = true;
      for (int a = 0; a <= 3; ++a) {
        for (int d = 0; d <= 4; ++d) {
          if ((a == 0 && d == 0) || !Body(m, c + dir * d, r - 2 - a) || c + dir * d < 0 ||
              c + dir * d >= kFieldColumns) {
            continue;
          }
          got[a][d] = (a > 0 && got[a - 1][d]) || (d > 0 && got[a][d - 1]);
          if (!got[a][d] || a == 0) continue;
          if (Fall(m, c + dir * d, r - 2 - a, &landed, p) && (d <= 3 || landed.floor >= r - 1)) {
            to->push_back(landed);
          }
        }
      }
    }
    // Icons at the head: moves, locked doors, the warp stone, the home.
    const int icon = Attr(m, c, r - 2);
    if (icon == kIconMove || icon == kIconLocked) {
      const ScriptFile* move = script_("[MOVE] " + names_[m] + "_" + ScriptCellName(c, r - 2) + ".txt");
      if (move != nullptr && move->lines.size() >= 3) {
        const int target = MapIndex(move->lines[0]);
        const Place arrival{target, ParseDecimal(move->lines[1]), ParseDecimal(move->lines[2]) + 2};
        if (target >= 0 && arrival.column >= 0 && arrival.column < kFieldColumns && arrival.floor < kMapRows &&
            Standing(arrival)) {
          to->push_back(arrival);
        }
      }
    }
    if (icon == kIconReturn || icon == kIconHome) to->push_back(Ground());
    if (icon == kIconHome) to->push_back({MapIndex(kNewGameMap), 3, 45});
  }

  // From a floor at row 3 or higher a jump leaves the map at the top and comes up from the bottom
  // of the map above, rising to row 45.
  void JumpOutAtTheTop(Place p, std::vector<Place>* to) const {
    for (int q = p.floor - 1; q >= 0; --q) {
      if (!Passable(p.map, p.column, q)) return;
    }
    const int above = MapIndex(Neighbour(p.map, 0, -1));
    if (above < 0) return;
    for (int dc = -1; dc <= 1; ++dc) {
      const int tc = p.column + dc;
      if (tc < 0 || tc >= kFieldColumns || !Body(above, tc, kMapRows - 4)) continue;
      for (int q = kMapRows - 3; q < kMapRows; ++q) {
        const Place landed{above, tc, q};
        if (Attr(above, tc, q) >= 10) {
          if (Standing(landed)) to->push_back(landed);
          break;
        }
      }
    }
  }

  Place Ground() const { return {MapIndex(kGroundMap), 40, 43}; }

  std::vector<std::string> names_;
  std::function<int(int, int, int)> attr_;
  std::function<const ScriptFile*(const std::string&)> script_;
  std::map<std::string, int> index_;
  std::vector<char> seen_;
  std::vector<char> carried_;  // cells a platform passes through
  std::vector<std::vector<int>> edges_;
  mutable std::vector<std::string>* faults_ = nullptr;
};

TEST_P(WorldContent, ThePlayerCanWalkTheWholeWorldAndReachEveryBox) {
  std::vector<std::string> names;
  std::vector<const LoadedMap*> maps;
  for (const WorldMap& map : maps_) {
    names.push_back(map.name);
    maps.push_back(&loaded_.at(map.name));
  }
  WorldWalk walk(
      names, [&](int m, int c, int r) { return Attr(*maps[m], maps[m]->progressed, c, r); },
      [](const std::string& file) { return Script(file); });
  for (const WorldMap& map : maps_) {
    for (int i = 0; i < map.data.platformCount; ++i) {
      const MapPlatformEntry& platform = map.data.platforms[i];
      walk.AddPlatform(walk.MapIndex(map.name), platform.column, platform.row, platform.mode);
    }
  }
  // The tutorial's gate adds a platform of its own.
  walk.AddPlatform(walk.MapIndex("Practice_2-2"), 18, 29, 1);
  std::vector<std::string> faults;
  walk.Walk({walk.MapIndex(kNewGameMap), 3, 45}, &faults);
  for (const WorldMap& map : maps_) {
    const int m = walk.MapIndex(map.name);
    for (int i = 0; i < map.data.boxCount; ++i) {
      const MapBoxEntry& box = map.data.boxes[i];
      bool reached = false;
      for (int dc = -1; dc <= 1 && !reached; ++dc) {
        for (const int floor : {box.row + 1, box.row + 2}) {
          const int c = box.column + dc;
          if (c >= 0 && c < kFieldColumns && floor < kMapRows && walk.Reached({m, c, floor})) reached = true;
        }
      }
      if (!reached) {
        faults.push_back(map.name + " (" + std::to_string(box.column) + ", " + std::to_string(box.row) +
                         "): box " + std::to_string(i) + " is out of the player's reach");
      }
    }
    bool any = false;
    for (int c = 0; c < kFieldColumns && !any; ++c) {
      for (int r = 0; r < kMapRows && !any; ++r) any = walk.Reached({m, c, r});
    }
    if (!any) faults.push_back(map.name + ": the player never sets foot on it");
  }
  const std::vector<std::string> traps = walk.Traps({walk.MapIndex(kGroundMap), 40, 43});
  faults.insert(faults.end(), traps.begin(), traps.end());
  std::sort(faults.begin(), faults.end());
  faults.erase(std::unique(faults.begin(), faults.end()), faults.end());
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
}




// The story from a new game: the world as a new game has it, walked again and again; whatever the
// player reaches changes it as the game would (a gate faced opens, a boss whose room is entered
// is beaten, an area entered is visited, a treasure's box reached is held) until nothing more
// opens. The milestones of the story must all be reached, each no earlier than the one before.
TEST_P(WorldContent, TheStoryCanBePlayedInOrderFromANewGame) {
  std::vector<std::string> names;
  std::vector<const LoadedMap*> maps;
  for (const WorldMap& map : maps_) {
    names.push_back(map.name);
    maps.push_back(&loaded_.at(map.name));
  }
  const int n = static_cast<int>(names.size());
  std::vector<std::array<int, kGateCount>> gateOpen(n, std::array<int, kGateCount>{});
  std::array<int, kBossCount> beaten{};
  std::array<int, 5> visited{};
  int treasures = 0;  // bits of the four treasures' box contents 33-36
  const char* kVisitPrefixes[5] = {"Home_", "Blue_", "Dark_", "Tower_", "Ruins_"};
  struct Milestone {
    const char* what;
    std::function<bool()> done;
    int phase = -1;
    // The milestone this one follows; by default the one listed before it. The labyrinths behind
    // the hall are open side by side, so each follows its own chain from the hall.
    const char* after = nullptr;
  };
  // Standing places whose reaching is a milestone (where a door that appears leads to).
  struct Spot {
    std::string map;
    int column, floor;
    bool reached = false;
  };
  std::vector<Spot> spots = {{"Blue_2-9", 5, 44}, {"Dark_1-5", 5, 44}, {"Seal_2-1", 5, 34}, {"Seal_1-1", 72, 11}};
  const auto stoodAt = [&](const char* map, int column, int floor) {
    return std::any_of(spots.begin(), spots.end(), [&](const Spot& spot) {
      return spot.reached && spot.map == map && spot.column == column && spot.floor == floor;
    });
  };
  std::set<std::string> entered;  // the maps set foot in so far
  const auto enteredArea = [&](const std::string& prefix) {
    const auto at = entered.lower_bound(prefix);
    return at != entered.end() && at->rfind(prefix, 0) == 0;
  };
  const auto opened = [&](const char* map, int gate) {
    const auto at = std::find(names.begin(), names.end(), map);
    return at != names.end() && gateOpen[at - names.begin()][gate] == 1;
  };
  std::vector<Milestone> milestones = {
      {"the tutorial's gate", [&] { return opened("Practice_2-2", 0); }},
      {"home reached", [&] { return visited[0] == 1; }},
      {"Slime_2-1's trapdoor", [&] { return opened("Slime_2-1", 0); }},
      {"Slime_3-1's lid", [&] { return opened("Slime_3-1", 0); }},
      {"boss 0 beaten", [&] { return beaten[0] == 1; }},
      {"the hall of four doors' trapdoor", [&] { return opened("Main_4-4", 0); }},
      {"Tower_ entered", [&] { return visited[3] == 1; }, -1, "the hall of four doors' trapdoor"},
      {"boss 3 beaten", [&] { return beaten[3] == 1; }, -1, "Tower_ entered"},
      {"the wind emerald held, behind the tower's door of light", [&] { return (treasures & (1 << 2)) != 0; }, -1,
       "boss 3 beaten"},
      {"Ruins_ entered", [&] { return visited[4] == 1; }, -1, "the hall of four doors' trapdoor"},
      {"the ruins' four gates open", [&] {
         return opened("Ruins_1-4", 0) && opened("Ruins_1-4", 1) && opened("Ruins_5-3", 0) && opened("Ruins_5-4", 0);
       }, -1, "Ruins_ entered"},
      {"boss 4 beaten", [&] { return beaten[4] == 1; }, -1, "Ruins_ entered"},
      {"the fire ruby held, behind the ruins' door of light", [&] { return (treasures & (1 << 0)) != 0; }, -1,
       "boss 4 beaten"},
      {"蒼岩の迷宮 entered", [&] { return visited[1] == 1; }, -1, "the hall of four doors' trapdoor"},
      {"Blue_1-3's trapdoor", [&] { return opened("Blue_1-3", 0); }, -1, "蒼岩の迷宮 entered"},
      {"Blue_1-5's tunnel wall", [&] { return opened("Blue_1-5", 0); }, -1, "蒼岩の迷宮 entered"},
      {"boss 1 beaten", [&] { return beaten[1] == 1; }, -1, "Blue_1-3's trapdoor"},
      {"the door of light after boss 1 taken", [&] { return stoodAt("Blue_2-9", 5, 44); }, -1, "boss 1 beaten"},
      {"アクアサファイア held", [&] { return (treasures & (1 << (AquaSapphire - FireRuby))) != 0; }, -1,
       "the door of light after boss 1 taken"},
      {"漆黒の迷窟 entered", [&] { return visited[2] == 1; }, -1, "the hall of four doors' trapdoor"},
      {"boss 2 beaten", [&] { return beaten[2] == 1; }, -1, "漆黒の迷窟 entered"},
      {"the door of light after boss 2 taken", [&] { return stoodAt("Dark_1-5", 5, 44); }, -1, "boss 2 beaten"},
      {"アースダイヤ held", [&] { return (treasures & (1 << (EarthDiamond - FireRuby))) != 0; }, -1,
       "the door of light after boss 2 taken"},
      {"the four treasures held", [&] { return treasures == 0xf; }, -1, "アースダイヤ held"},
      {"封印の間 entered by the door of light on the bridge", [&] { return stoodAt("Seal_2-1", 5, 34); }},
      {"boss 10 beaten", [&] { return beaten[10] == 1; }},
      {"boss 11 beaten", [&] { return beaten[11] == 1; }},
      {"boss 12 beaten", [&] { return beaten[12] == 1; }},
      {"boss 13 beaten", [&] { return beaten[13] == 1; }},
      {"the ending entrance reached", [&] { return stoodAt("Seal_1-1", 72, 11); }},
      // The optional areas open once the hall of four doors can be reached (the door to the first
      // is under the hall's trapdoor, in a map also reached around it), each from the one before.
      {"the hall of four doors reached", [&] { return entered.count("Main_4-4") == 1; }, -1, "boss 0 beaten"},
      {"石の回廊R entered", [&] { return enteredArea("Stone_"); }, -1, "the hall of four doors reached"},
      {"boss 5 beaten", [&] { return beaten[5] == 1; }, -1, "石の回廊R entered"},
      {"幻想空間R entered", [&] { return enteredArea("Fantasy_"); }, -1, "石の回廊R entered"},
      {"boss 6 beaten", [&] { return beaten[6] == 1; }, -1, "幻想空間R entered"},
      {"地中神殿R entered", [&] { return enteredArea("Temple_"); }, -1, "幻想空間R entered"},
      {"boss 7 beaten", [&] { return beaten[7] == 1; }, -1, "地中神殿R entered"},
      {"深淵の大地R entered", [&] { return enteredArea("Earth_"); }, -1, "地中神殿R entered"},
      {"boss 8 beaten", [&] { return beaten[8] == 1; }, -1, "深淵の大地R entered"},
  };
  std::vector<std::string> faults;
  for (int phase = 0;; ++phase) {
    // The world as the story stands.
    std::vector<TileMap> grids(n);
    for (int m = 0; m < n; ++m) {
      grids[m] = maps[m]->fresh;
      const StoryEdits& story = maps[m]->story;
      const auto apply = [&](const TileEdits& edits) {
        for (const TileEdit& e : edits) grids[m].cells[e.column * kMapRows + e.row] = e.id;
      };
      for (int i = 0; i < kGateCount; ++i) {
        if (gateOpen[m][i] == 1) apply(story.gates[i]);
      }
      for (int k = 0; k < kBossCount; ++k) {
        if (beaten[k] == 1) apply(story.bosses[k]);
      }
      for (int k = 0; k < 5; ++k) {
        if (beaten[k] == 1) apply(story.progress[k]);
        if (visited[k] == 1) apply(story.progress[5 + k]);
      }
      if (treasures == 0xf) apply(story.progress[10]);
    }
    WorldWalk walk(
        names, [&](int m, int c, int r) { return Attr(*maps[m], grids[m], c, r); },
        [](const std::string& file) { return Script(file); });
    for (int m = 0; m < n; ++m) {
      for (int i = 0; i < maps_[m].data.platformCount; ++i) {
        const MapPlatformEntry& platform = maps_[m].data.platforms[i];
        walk.AddPlatform(m, platform.column, platform.row, platform.mode);
      }
    }
    if (opened("Practice_2-2", 0)) walk.AddPlatform(walk.MapIndex("Practice_2-2"), 18, 29, 1);
    faults.clear();
    walk.Walk({walk.MapIndex(kNewGameMap), 3, 45}, &faults);
    for (int m = 0; m < n; ++m) {
      for (int c = 0; c < kFieldColumns && entered.count(names[m]) == 0; ++c) {
        for (int r = 0; r < kMapRows; ++r) {
          if (walk.Reached({m, c, r})) entered.insert(names[m]);
        }
      }
    }
    for (Spot& spot : spots) {
      const int m = walk.MapIndex(spot.map);
      spot.reached = spot.reached || (m >= 0 && walk.Reached({m, spot.column, spot.floor}));
    }
    for (Milestone& milestone : milestones) {
      if (milestone.phase < 0 && milestone.done()) milestone.phase = phase;
    }
    for (int m = 0; m < n; ++m) {
      for (int i = 0; i < maps_[m].data.boxCount; ++i) {
        const MapBoxEntry& box = maps_[m].data.boxes[i];
        bool reached = false;
        for (int dc = -1; dc <= 1; ++dc) {
          for (const int floor : {box.row + 1, box.row + 2}) {
            const int c = box.column + dc;
            reached = reached || (c >= 0 && c < kFieldColumns && floor < kMapRows && walk.Reached({m, c, floor}));
          }
        }
        if (!reached) {
          faults.push_back(names[m] + " (" + std::to_string(box.column) + ", " + std::to_string(box.row) +
                           "): box " + std::to_string(i) + " is out of reach when the story has gone as far as it can");
        }
      }
    }
    // What the player reached changes the world.
    bool changed = false;
    const auto reachedAt = [&](int m, int c0, int c1, int r0, int r1) {
      for (int c = std::max(c0, 0); c <= std::min(c1, kFieldColumns - 1); ++c) {
        for (int r = std::max(r0, 2); r <= std::min(r1, kMapRows - 1); ++r) {
          if (walk.Reached({m, c, r})) return true;
        }
      }
      return false;
    };
    for (int m = 0; m < n; ++m) {
      const MapData& data = maps_[m].data;
      for (int i = 0; i < kGateCount; ++i) {
        // Faced from the left (the probe a column ahead) or standing in its column.
        if (data.gates[i].closed == 1 && gateOpen[m][i] == 0 &&
            reachedAt(m, data.gates[i].column - 1, data.gates[i].column, data.gates[i].row + 1, data.gates[i].row + 2)) {
          gateOpen[m][i] = 1;
          changed = true;
        }
      }
      for (const StoryEdits::Boss& boss : maps[m]->story.standing) {
        if (beaten[boss.index] == 0 && reachedAt(m, boss.column0, boss.column1, 0, kMapRows - 1)) {
          beaten[boss.index] = 1;
          changed = true;
        }
      }
      for (int k = 0; k < 5; ++k) {
        if (visited[k] == 0 && names[m].rfind(kVisitPrefixes[k], 0) == 0 && reachedAt(m, 0, kFieldColumns - 1, 0, kMapRows - 1)) {
          visited[k] = 1;
          changed = true;
        }
      }
      for (int i = 0; i < data.boxCount; ++i) {
        const MapBoxEntry& box = data.boxes[i];
        if (box.contents >= 33 && box.contents <= 36 && (treasures & (1 << (box.contents - 33))) == 0 &&
            reachedAt(m, box.column - 1, box.column + 1, box.row + 1, box.row + 2)) {
          treasures |= 1 << (box.contents - 33);
          changed = true;
        }
      }
    }
    if (!changed) break;
    ASSERT_LT(phase, 64) << "the story does not settle";
  }
  int previous = 0;
  for (const Milestone& milestone : milestones) {
    EXPECT_GE(milestone.phase, 0) << milestone.what << " is never reached from a new game";
    if (milestone.phase < 0) continue;
    if (milestone.after != nullptr) {
      const auto before = std::find_if(milestones.begin(), milestones.end(),
                                       [&](const Milestone& m) { return std::string(m.what) == milestone.after; });
      ASSERT_NE(before, milestones.end()) << milestone.what << " follows an unknown milestone " << milestone.after;
      EXPECT_GE(milestone.phase, before->phase) << milestone.what << " comes before " << milestone.after;
      continue;
    }
    EXPECT_GE(milestone.phase, previous) << milestone.what << " comes before the milestone listed ahead of it";
    previous = milestone.phase;
  }
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

// Every box and locked door costs a key. Along the story, area after area, the keys of a new game,
// of the key boxes and those the coins of the coin boxes buy (three for 60 coins) must pay for
// every box and locked door met so far with room for mistakes (enemy drops come on top).
TEST_P(WorldContent, KeyBoxesAndCoinsPayForEveryBoxAndLockedDoor) {
  constexpr int kKeySetPrice = 60, kKeysPerSet = 3, kKeyBoxContent = 8, kNewGameKeys = 5;
  constexpr int kCoins[] = {1, 5, 20, 30, 50, 100, 200, 300};  // box contents 0-7
  const std::vector<std::string>& storyOrder = AreaStoryOrder();
  // The alternative world's tighter economy keeps less room for mistakes.
  const int marginPercent = mode_ == kAltWorld ? kAltKeyMarginPercent : 10;
  struct Tally {
    int boxes = 0, doors = 0, keys = 0, coins = 0;
  };
  std::map<std::string, Tally> areas;
  for (const WorldMap& map : maps_) {
    const std::string prefix = map.name.substr(0, map.name.size() - 3);
    EXPECT_NE(std::find(storyOrder.begin(), storyOrder.end(), prefix), storyOrder.end()) << map.name;
    Tally& t = areas[prefix];
    t.doors += static_cast<int>(IconCells(loaded_.at(map.name), kIconLocked).size());
    for (int i = 0; i < map.data.boxCount; ++i) {
      const int content = map.data.boxes[i].contents;
      ++t.boxes;
      if (content == kKeyBoxContent) t.keys += kKeysPerSet;
      if (content >= 0 && content <= 7) t.coins += kCoins[content];
    }
  }
  Tally sofar;
  sofar.keys = kNewGameKeys;
  for (const std::string& prefix : storyOrder) {
    const Tally& t = areas[prefix];
    sofar.boxes += t.boxes;
    sofar.doors += t.doors;
    sofar.keys += t.keys;
    sofar.coins += t.coins;
    const int keys = sofar.keys + sofar.coins / kKeySetPrice * kKeysPerSet;
    const int needed = sofar.boxes + sofar.doors;
    EXPECT_GE(keys * 100, needed * (100 + marginPercent)) << "up to " << prefix << ": " << sofar.boxes << " boxes and " << sofar.doors
                                      << " locked doors, but " << sofar.keys << " keys and " << sofar.coins
                                      << " coins (" << keys << " keys in all)";
  }
}

// The first hour is played before a player knows the shop or has its coins: from a new game to
// boss 0, in the order the story walks the maps, the new game's keys and those of the key boxes
// alone open every box and locked door met so far, and leave a few to spare. The drop from
// Slime_3-1 into Slime_3-2 is one-way, so a shortfall there can't be made good on the way.
TEST_F(WorldContent, TheFirstHoursKeysOpenEveryBoxOnTheWayWithoutTheShop) {
  constexpr int kKeyBoxContent = 8, kKeysPerBox = 3, kNewGameKeys = 5, kSpare = 3;
  const std::vector<std::string> path = {"Practice_1-1", "Practice_2-1", "Practice_2-2", "Practice_1-2",
                                         "Home_1-1",     "Slime_1-1",    "Slime_2-1",    "Slime_3-1",
                                         "Slime_3-2",    "Slime_2-2",    "Slime_1-2"};
  std::vector<std::string> faults;
  int keys = kNewGameKeys;
  for (const std::string& name : path) {
    const auto map = std::find_if(maps_.begin(), maps_.end(), [&](const WorldMap& m) { return m.name == name; });
    if (map == maps_.end()) {
      faults.push_back(name + " is missing");
      continue;
    }
    const int before = keys;
    int cost = static_cast<int>(IconCells(loaded_.at(name), kIconLocked).size());
    int keyBoxes = 0;
    for (int i = 0; i < map->data.boxCount; ++i) {
      ++cost;
      if (map->data.boxes[i].contents == kKeyBoxContent) ++keyBoxes;
    }
    keys += keyBoxes * kKeysPerBox - cost;
    // A key box needs a key in hand before it gives three.
    if (keys < 0 || (keyBoxes > 0 && before < 1)) {
      faults.push_back(name + ": " + std::to_string(before) + " keys on arrival, " + std::to_string(cost) +
                       " boxes and doors, " + std::to_string(keyBoxes) + " key boxes");
    }
  }
  if (keys < kSpare) faults.push_back("boss 0 reached with " + std::to_string(keys) + " keys to spare");
  std::string all;
  for (const std::string& fault : faults) all += "\n  " + fault;
  EXPECT_TRUE(faults.empty()) << "the first hour runs out of keys:" << all;
}

// The areas whose plan lays the alternative world's generated maps out anew ("altlayout").
std::set<std::string> RelaidAreas() {
  std::set<std::string> areas;
  for (const auto& entry : fs::directory_iterator(fs::path(ENGINE_SOURCE_DIR) / "content" / "world")) {
    std::istringstream plan(ReadText(entry.path()));
    std::string prefix, relaid;
    for (std::string line; std::getline(plan, line);) {
      if (line.rfind("area ", 0) == 0) prefix = line.substr(5, line.find(' ', 5) - 5);
      if (line.rfind("altlayout", 0) == 0) relaid = "yes";
    }
    if (!relaid.empty()) areas.insert(prefix);
  }
  return areas;
}

// The alternative world is the normal one made harder: every map there with the same cells,
// gates, platforms, flags and bosses (so every link, script and fixed edit still holds), every box
// where it was and twenty more, more enemies, and fewer keys and coins. The generated maps of an
// area whose plan says "altlayout" are laid out anew: other routes and secrets over the same
// links, with at least as many boxes; their hand-written maps stay as they are.
TEST_P(WorldContent, TheAlternativeWorldIsTheNormalOneMadeHarder) {
  if (mode_ != kAltWorld) GTEST_SKIP() << "compares the alternative world with the normal one";
  const std::set<std::string> relaidAreas = RelaidAreas();
  int relaid = 0;
  constexpr int kKeyBox = 8;
  constexpr int kCoins[] = {1, 5, 20, 30, 50, 100, 200, 300};  // box contents 0-7
  struct Totals {
    int boxes = 0, keyBoxes = 0, coins = 0, enemies = 0;
  };
  Totals normal, alt;
  const auto count = [&](const MapData& data, Totals* t) {
    t->boxes += data.boxCount;
    t->enemies += data.enemyCount;
    for (int i = 0; i < data.boxCount; ++i) {
      t->keyBoxes += data.boxes[i].contents == kKeyBox ? 1 : 0;
      if (data.boxes[i].contents >= 0 && data.boxes[i].contents <= 7) t->coins += kCoins[data.boxes[i].contents];
    }
  };
  int movedEnemies = 0;
  for (const WorldMap& n : otherWorld_.maps) {
    const WorldMap* a = Find(n.name);
    if (a == nullptr) {
      ADD_FAILURE() << n.name << " has no [U] map";
      continue;
    }
    count(n.data, &normal);
    count(a->data, &alt);
    EXPECT_EQ(a->data.mapFlags, n.data.mapFlags) << n.name;
    if (a->data.tiles.cells != n.data.tiles.cells) {
      const std::string prefix = n.name.substr(0, n.name.rfind('_') + 1);
      const bool handMade = fs::exists(fs::path(ENGINE_SOURCE_DIR) / "content" / "maps" / (n.name + ".txt"));
      EXPECT_TRUE(relaidAreas.count(prefix) != 0 && !handMade) << n.name << ": the cells differ";
      EXPECT_GE(a->data.boxCount, n.data.boxCount) << n.name << ": laid out anew with fewer boxes";
      for (int i = 0; i < kGateCount; ++i) {
        EXPECT_TRUE(a->data.gates[i].closed == n.data.gates[i].closed && a->data.gates[i].column == n.data.gates[i].column &&
                    a->data.gates[i].row == n.data.gates[i].row) << n.name << " gate " << i;
      }
      ++relaid;
      continue;
    }
    EXPECT_EQ(a->data.attrs.attr, n.data.attrs.attr) << n.name;
    EXPECT_EQ(a->data.mapFlags, n.data.mapFlags) << n.name;
    EXPECT_EQ(a->data.enemySet, n.data.enemySet) << n.name;
    EXPECT_EQ(a->data.randomSpawnAllowed, n.data.randomSpawnAllowed) << n.name;
    EXPECT_TRUE(a->data.tileSetName == n.data.tileSetName && a->data.backgroundName == n.data.backgroundName &&
                a->data.musicName == n.data.musicName) << n.name << ": another look";
    for (int i = 0; i < kGateCount; ++i) {
      EXPECT_TRUE(a->data.gates[i].closed == n.data.gates[i].closed && a->data.gates[i].column == n.data.gates[i].column &&
                  a->data.gates[i].row == n.data.gates[i].row) << n.name << " gate " << i;
    }
    ASSERT_EQ(a->data.platformCount, n.data.platformCount) << n.name;
    for (int i = 0; i < n.data.platformCount; ++i) {
      EXPECT_TRUE(a->data.platforms[i].column == n.data.platforms[i].column &&
                  a->data.platforms[i].row == n.data.platforms[i].row && a->data.platforms[i].mode == n.data.platforms[i].mode)
          << n.name << " platform " << i;
    }
    for (int i = 0; i < n.data.boxCount; ++i) {
      const MapBoxEntry& box = n.data.boxes[i];
      const bool kept = std::any_of(a->data.boxes.begin(), a->data.boxes.begin() + a->data.boxCount,
                                    [&](const MapBoxEntry& b) { return b.column == box.column && b.row == box.row; });
      EXPECT_TRUE(kept) << n.name << " (" << box.column << ", " << box.row << "): box " << i << " is gone";
    }
    const auto& bossesNormal = otherWorld_.loaded.at(n.name).story.standing;
    const auto& bossesAlt = loaded_.at(n.name).story.standing;
    ASSERT_EQ(bossesAlt.size(), bossesNormal.size()) << n.name << ": its bosses";
    for (size_t i = 0; i < bossesNormal.size(); ++i) {
      EXPECT_TRUE(bossesAlt[i].index == bossesNormal[i].index && bossesAlt[i].column0 == bossesNormal[i].column0)
          << n.name << ": boss " << bossesNormal[i].index << " stands elsewhere";
    }
    for (int i = 0; i < a->data.enemyCount; ++i) {
      const PlacedEnemy& e = a->data.enemies[i];
      const bool same = std::any_of(n.data.enemies.begin(), n.data.enemies.begin() + n.data.enemyCount, [&](const PlacedEnemy& o) {
        return o.column == e.column && o.row == e.row && o.templateSlot == e.templateSlot;
      });
      movedEnemies += same ? 0 : 1;
    }
  }
  EXPECT_EQ(maps_.size(), otherWorld_.maps.size()) << "a [U] map without its normal map";
  EXPECT_GT(relaid, 0) << "no map of the areas marked altlayout has a layout of its own";
  EXPECT_EQ(alt.boxes - normal.boxes, kAltBoxTotal - kNormalBoxTotal)
      << "the score screen counts " << kNormalBoxTotal << " boxes in the normal world and " << kAltBoxTotal
      << " in the alternative one; today " << normal.boxes << " and " << alt.boxes;
  EXPECT_GE(alt.enemies * 4, normal.enemies * 5) << normal.enemies << " enemies become " << alt.enemies;
  EXPECT_GE(movedEnemies * 2, alt.enemies) << "at least half the enemies stand somewhere new";
  EXPECT_LT(alt.keyBoxes, normal.keyBoxes) << "fewer key boxes";
  EXPECT_LT(alt.coins, normal.coins) << "fewer coins";
}

// The walk itself on a tiny world: two maps side by side and the ground map.
TEST(WorldWalkRules, JumpsLedgesPitsAndEdgesAsThePlayerMoves) {
  const std::vector<std::string> names = {kNewGameMap, "Practice_2-1", kGroundMap};
  std::vector<std::array<int, kMapColumns * kMapRows>> cells(names.size());
  const auto set = [&](int m, int c0, int c1, int r0, int r1, int attr) {
    for (int c = c0; c <= c1; ++c) {
      for (int r = r0; r <= r1; ++r) cells[m][c * kMapRows + r] = attr;
    }
  };
  for (int m = 0; m < 2; ++m) set(m, 0, kMapColumns - 1, 40, kMapRows - 1, 14);  // floors on row 40
  set(2, 0, kMapColumns - 1, 43, kMapRows - 1, 14);                              // the ground's on 43
  set(0, 0, 0, 0, 39, 14);       // the far left wall
  set(0, 10, 12, 37, 37, 10);    // a walkway three rows up: reached
  set(0, 20, 22, 36, 36, 10);    // four rows up: out of reach
  set(0, 30, 32, 40, 46, 0);     // a pit three wide, seven deep: jumped over, or a trap
  set(0, 50, 50, 38, 38, 4);     // a warp stone home
  set(1, 40, 40, 0, 39, 14);     // the next map is walled off at column 40
  set(1, 75, 75, 0, 39, 14);
  set(2, 0, 0, 0, 42, 14);
  set(2, 75, 75, 0, 42, 14);
  WorldWalk walk(names, [&](int m, int c, int r) { return cells[m][c * kMapRows + r]; },
                 [](const std::string&) { return nullptr; });
  std::vector<std::string> faults;
  walk.Walk({0, 3, 40}, &faults);
  EXPECT_TRUE(walk.Reached({0, 11, 37}));
  EXPECT_FALSE(walk.Reached({0, 21, 36})) << "a ledge four rows up";
  EXPECT_TRUE(walk.Reached({0, 60, 40})) << "over the pit";
  EXPECT_TRUE(walk.Reached({1, 10, 40})) << "off the right edge into the next map";
  EXPECT_FALSE(walk.Reached({1, 50, 40})) << "behind the wall of the next map";
  EXPECT_TRUE(walk.Reached({2, 40, 43})) << "the warp stone";
  const std::vector<std::string> traps = walk.Traps({2, 40, 43});
  ASSERT_EQ(traps.size(), 1u);
  EXPECT_NE(traps[0].find(std::string(kNewGameMap) + ": "), std::string::npos) << traps[0];
  EXPECT_NE(traps[0].find("(30, 47)"), std::string::npos) << "the pit's floor: " << traps[0];
  EXPECT_TRUE(faults.empty());
}

}  // namespace
