// The world generator: the same plan gives the same maps, the maps honour the plan's links and box
// count, and a mistake in a plan is reported with its line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/mapc/map_text.h"
#include "tools/mapc/world_gen.h"

namespace {

std::string ReadSource(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A 3 x 2 area whose map 3-1 is written by hand and joins 2-1 on row 30 and 3-2 by a shaft.
constexpr const char* kPlan =
    "area Test_ 3 2\n"
    "look chip_main.png bg_main.png BGM_Main.mp3\n"
    "enemyset 2\n"
    "random 1 0 0 0 0 0 0 0 0\n"
    "walker 0 2\n"
    "flyer 5 1\n"
    "seed 7\n"
    "hand 3-1\n"
    "link 2-1 3-1 30\n"
    "link 3-1 3-2 40\n"
    "boxes 13\n"
    "contents 8x5 0x4 13 14 22 2\n"
    "sign 1-1 0 20 一行目|二行目\n"
    "door 1-2 1 30 Home_1-1 40 41\n"
    "altboxes 3\n"
    "altcontents 8 9 10\n";

class WorldGen : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    const auto tiles = std::filesystem::path(ENGINE_SOURCE_DIR) / "content" / "tiles.txt";
    ASSERT_TRUE(ParseTileCatalogue(ReadSource(tiles), "tiles.txt", &tiles_, &error)) << error;
  }

  MapData Compile(const GeneratedText& map) {
    MapData data;
    std::string error;
    EXPECT_TRUE(ParseMapText(map.text, map.name, &tiles_, &data, &error)) << error;
    return data;
  }

  static char Key(const GeneratedText& map, int column, int row) {
    std::istringstream in(map.text.substr(map.text.find("grid\n") + 5));
    std::string line;
    for (int r = 0; r <= row; ++r) std::getline(in, line);
    return column < static_cast<int>(line.size()) ? line[column] : '.';
  }

  TileCatalogue tiles_;
};

TEST_F(WorldGen, TheSamePlanGivesTheSameMapsAndAnotherSeedOthers) {
  GeneratedArea first, again, other;
  std::string error;
  ASSERT_TRUE(GenerateArea(kPlan, "plan.txt", &first, &error)) << error;
  ASSERT_TRUE(GenerateArea(kPlan, "plan.txt", &again, &error)) << error;
  std::string reseeded = kPlan;
  reseeded.replace(reseeded.find("seed 7"), 6, "seed 8");
  ASSERT_TRUE(GenerateArea(reseeded, "plan.txt", &other, &error)) << error;
  ASSERT_EQ(first.maps.size(), 5u) << "six maps, one by hand";
  int differing = 0;
  for (size_t i = 0; i < first.maps.size(); ++i) {
    EXPECT_EQ(first.maps[i].name, again.maps[i].name);
    EXPECT_EQ(first.maps[i].text, again.maps[i].text) << first.maps[i].name;
    differing += first.maps[i].text != other.maps[i].text ? 1 : 0;
    EXPECT_NE(first.maps[i].name, "Test_3-1") << "the hand-written map is left alone";
  }
  EXPECT_EQ(differing, 5);
}

TEST_F(WorldGen, MapsHonourTheLinksBoxesAndPlacementsOfThePlan) {
  GeneratedArea area;
  std::string error;
  ASSERT_TRUE(GenerateArea(kPlan, "plan.txt", &area, &error)) << error;
  int boxes = 0;
  const GeneratedText* left = nullptr;
  const GeneratedText* below = nullptr;
  for (const GeneratedText& map : area.maps) {
    const MapData data = Compile(map);
    boxes += data.boxCount;
    EXPECT_EQ(data.enemySet, 2) << map.name;
    if (map.name == "Test_2-1") left = &map;
    if (map.name == "Test_3-2") below = &map;
  }
  EXPECT_EQ(boxes, 13);
  ASSERT_NE(left, nullptr);
  ASSERT_NE(below, nullptr);
  // Towards the hand-written map: the four rows above floor 30 open at the right edge, the
  // floor itself closed; the shaft up out of 3-2 at columns 40-42.
  for (int r = 26; r < 30; ++r) EXPECT_EQ(Key(*left, 75, r), '.') << "row " << r;
  EXPECT_EQ(Key(*left, 75, 30), '#');
  EXPECT_EQ(Key(*left, 75, 25), '#');
  for (int c = 40; c < 43; ++c) EXPECT_EQ(Key(*below, c, 0), '.') << "column " << c;
  EXPECT_EQ(Key(*below, 39, 0), '#');
  // The sign and the door stand on their storeys' floors with their scripts.
  std::string scripts;
  for (const GeneratedText& s : area.scripts) scripts += s.name + "\n" + s.text;
  EXPECT_NE(scripts.find("Test_1-1\n[MSG] 20-42\n一行目\n二行目\n"), std::string::npos) << scripts;
  EXPECT_NE(scripts.find("Test_1-2\n[MOVE] 30-28\nHome_1-1\n40\n41\n"), std::string::npos) << scripts;
}

// Where a fixed edit of the engine writes, the plan keeps a storey's columns bare; a gate's wall
// closes a storey until the gate, standing in the open in front of it, is met. The engine clears
// just the wall's cells, so the ground meets both ends of the wall: opened, it leaves a doorway
// onto a floor, neither a pit (a wall reaching into the floor, here rows 44-45) nor a gap under
// a wall that hangs above it (here row 29, over floor 30).
TEST_F(WorldGen, KeptColumnsStayBareAndGatesStandBeforeTheirWalls) {
  const std::string plan =
      std::string(kPlan) + "keep 1-1 1 40 44\ngate 2-2 1 30 43 31 39 45\ngate 2-1 2 41 29 40 22 28\n";
  GeneratedArea area;
  std::string error;
  ASSERT_TRUE(GenerateArea(plan, "plan.txt", &area, &error)) << error;
  const GeneratedText* kept = nullptr;
  const GeneratedText* walled = nullptr;
  for (const GeneratedText& map : area.maps) {
    if (map.name == "Test_1-1") kept = &map;
    if (map.name == "Test_2-2") walled = &map;
  }
  ASSERT_NE(kept, nullptr);
  ASSERT_NE(walled, nullptr);
  for (int c = 40; c <= 44; ++c) {
    EXPECT_EQ(Key(*kept, c, 30), '#') << "the floor under column " << c;
    for (int r = 18; r < 30; ++r) EXPECT_EQ(Key(*kept, c, r), '.') << "(" << c << ", " << r << ")";
  }
  for (int r = 39; r <= 45; ++r) EXPECT_EQ(Key(*walled, 31, r), 'M') << "the wall at row " << r;
  for (int r = 33; r < 39; ++r) EXPECT_EQ(Key(*walled, 31, r), '#') << "above the wall, row " << r;
  for (int r = 33; r < 44; ++r) EXPECT_EQ(Key(*walled, 30, r), '.') << "in front of the wall, row " << r;
  EXPECT_EQ(Key(*walled, 31, 46), '#') << "under the wall";
  for (int c = 32; c <= 34; ++c) {
    for (int r = 39; r <= 45; ++r) EXPECT_EQ(Key(*walled, c, r), '.') << "beyond the wall, (" << c << ", " << r << ")";
    EXPECT_EQ(Key(*walled, c, 46), '#') << "the floor beyond the wall, column " << c;
  }
  const MapData data = Compile(*walled);
  EXPECT_EQ(data.gates[1].closed, 1);
  EXPECT_EQ(data.gates[1].column, 30);
  EXPECT_EQ(data.gates[1].row, 43);
  EXPECT_EQ(data.gates[0].closed, 0) << "only the planned gate";
  const GeneratedText* hanging = nullptr;
  for (const GeneratedText& map : area.maps) {
    if (map.name == "Test_2-1") hanging = &map;
  }
  ASSERT_NE(hanging, nullptr);
  for (int r = 22; r <= 28; ++r) EXPECT_EQ(Key(*hanging, 40, r), 'M') << "the hanging wall at row " << r;
  for (int c = 37; c <= 40; ++c) {
    EXPECT_EQ(Key(*hanging, c, 29), '#') << "the floor raised to the wall's foot, column " << c;
    EXPECT_EQ(Key(*hanging, c - 1, 28), '.') << "beyond the wall, column " << c - 1;
  }
  EXPECT_EQ(Key(*hanging, 41, 29), '.') << "the gate's own cell";
  // A gate whose own cell is inside the ground could never be met.
  GeneratedArea buried;
  EXPECT_FALSE(GenerateArea(std::string(kPlan) + "gate 2-2 0 30 31 31 39 45\n", "plan.txt", &buried, &error));
  EXPECT_NE(error.find("Test_2-2: gate 0 stands in a wall"), std::string::npos) << error;
}

// The alternative world's layout: every map the same to the cell, with the same scripts, enemies
// and boxes, and the plan's extra boxes standing on floors of their own.
TEST_F(WorldGen, TheAlternativeLayoutAddsThePlansBoxesAndChangesNothingElse) {
  GeneratedArea normal, alt;
  std::string error;
  ASSERT_TRUE(GenerateArea(kPlan, "plan.txt", &normal, &error)) << error;
  ASSERT_TRUE(GenerateArea(kPlan, "plan.txt", &alt, &error, true)) << error;
  ASSERT_EQ(alt.maps.size(), normal.maps.size());
  ASSERT_EQ(alt.scripts.size(), normal.scripts.size());
  for (size_t i = 0; i < alt.scripts.size(); ++i) EXPECT_EQ(alt.scripts[i].text, normal.scripts[i].text);
  std::vector<int> extraContents;
  for (size_t i = 0; i < alt.maps.size(); ++i) {
    ASSERT_EQ(alt.maps[i].name, normal.maps[i].name);
    const MapData a = Compile(alt.maps[i]);
    const MapData n = Compile(normal.maps[i]);
    EXPECT_EQ(a.tiles.cells, n.tiles.cells) << alt.maps[i].name;
    ASSERT_EQ(a.enemyCount, n.enemyCount) << alt.maps[i].name;
    for (int e = 0; e < n.enemyCount; ++e) {
      EXPECT_EQ(a.enemies[e].column, n.enemies[e].column) << alt.maps[i].name << " enemy " << e;
      EXPECT_EQ(a.enemies[e].row, n.enemies[e].row) << alt.maps[i].name << " enemy " << e;
    }
    ASSERT_GE(a.boxCount, n.boxCount) << alt.maps[i].name;
    for (int b = 0; b < a.boxCount; ++b) {
      const MapBoxEntry& box = a.boxes[b];
      if (b < n.boxCount) {
        EXPECT_TRUE(box.column == n.boxes[b].column && box.row == n.boxes[b].row && box.contents == n.boxes[b].contents)
            << alt.maps[i].name << " box " << b << " moved or changed";
        continue;
      }
      extraContents.push_back(box.contents);
      EXPECT_EQ(Key(alt.maps[i], box.column, box.row), '.') << alt.maps[i].name << " extra box " << b;
      EXPECT_EQ(Key(alt.maps[i], box.column, box.row - 1), '.') << alt.maps[i].name << " extra box " << b;
      EXPECT_EQ(Key(alt.maps[i], box.column, box.row + 1), '#') << alt.maps[i].name << " extra box " << b;
      for (int other = 0; other < b; ++other) {
        EXPECT_FALSE(a.boxes[other].column == box.column && a.boxes[other].row == box.row)
            << alt.maps[i].name << " extra box " << b << " shares a cell";
      }
    }
  }
  std::sort(extraContents.begin(), extraContents.end());
  EXPECT_EQ(extraContents, (std::vector<int>{8, 9, 10}));
}

// A box is the reward of a nook or a room: no enemy of the world's plans starts on it or hangs
// over it, hiding it and meeting the player who reaches for it.
TEST_F(WorldGen, NoEnemyOfThePlansStartsOnOrOverABox) {
  const auto plans = std::filesystem::path(ENGINE_SOURCE_DIR) / "content" / "world";
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(plans)) {
    GeneratedArea area;
    std::string error;
    ASSERT_TRUE(GenerateArea(ReadSource(entry.path()), entry.path().filename().string(), &area, &error)) << error;
    for (const GeneratedText& map : area.maps) {
      const MapData data = Compile(map);
      for (int e = 0; e < data.enemyCount; ++e) {
        const PlacedEnemy& enemy = data.enemies[e];
        for (int b = 0; b < data.boxCount; ++b) {
          const MapBoxEntry& box = data.boxes[b];
          EXPECT_FALSE(box.column >= enemy.column - 1 && box.column <= enemy.column + 2 && box.row >= enemy.row &&
                       box.row <= enemy.row + 1)
              << map.name << ": the enemy at (" << enemy.column << ", " << enemy.row << ") over the box at ("
              << box.column << ", " << box.row << ")";
        }
      }
      ++checked;
    }
  }
  EXPECT_GT(checked, 100) << "the world's plans were not found under " << plans;
}

TEST_F(WorldGen, MistakesInAPlanAreReportedWithTheirLine) {
  struct Case {
    const char* change;  // replaces the line that starts the same way
    const char* reason;
  };
  for (const Case& c : {
           Case{"area Test_ 0 2", "plan.txt:1: a grid has 1-9 maps each way"},
           Case{"link 1-1 3-1 30", "plan.txt:9: a link joins two neighbouring maps"},
           Case{"link 2-1 3-1 29", "plan.txt:9: a side link opens above a storey's floor"},
           Case{"hand 4-1", "plan.txt:8: '4-1' is not a map of the area's grid"},
           Case{"boxes 14", "'contents' lists 13 boxes, 'boxes' says 14"},
           Case{"walker 0 9", "plan.txt:5: walker SLOT(0-10) HEIGHT(1-4 tiles)"},
           Case{"seed x", "plan.txt:7: seed NUMBER"},
           Case{"sign 1-1 0 90 text", "plan.txt:13: sign MAP STOREY(0-2) COLUMN(8-67)"},
           Case{"tunnel 1-1", "plan.txt:14: unknown directive 'tunnel'"},
           Case{"gate 1-1 4 20 43 21 39 45", "plan.txt:14: gate MAP GATE(0-3) COLUMN ROW WALL-COLUMN"},
           Case{"gate 1-1 0 20 43 20 39 45", "plan.txt:14: gate MAP GATE(0-3) COLUMN ROW WALL-COLUMN"},
           Case{"keep 1-1 1 50 40", "plan.txt:14: keep MAP STOREY(0-2) COLUMN COLUMN"},
           Case{"gate 1-1 0 20 43 21 36 40", "plan.txt:14: a gate's wall ends at most 2 rows from its storey's floor"},
           Case{"altboxes 4", "'altcontents' lists 3 boxes, 'altboxes' says 4"},
       }) {
    std::string plan = kPlan;
    const std::string change = c.change;
    const size_t word = change.find(' ');
    const size_t at = plan.find(change.substr(0, word + 1)) != std::string::npos && change.rfind("tunnel", 0) != 0
                          ? plan.find(change.substr(0, word + 1))
                          : plan.find("door");
    plan.replace(at, plan.find('\n', at) - at, change);
    GeneratedArea area;
    std::string error;
    EXPECT_FALSE(GenerateArea(plan, "plan.txt", &area, &error)) << c.change;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.change << " gave: " << error;
  }
}


// A set piece on storey 0 of Test_2-2: a pedestal with a box and a sign, walled at both sides
// by the generator and open to the rooms beside it on the floor row.
std::string PedestalPiece() {
  std::string rows;
  for (int r = 0; r < 9; ++r) rows += "|..........\n";
  rows += "|.S..*.....\n";
  rows += "|.s..BB....\n";
  rows += "|##########\n";
  return "piece 2-2 30 0 0\n" + rows + "text 台座の間。|古い宝が眠っている。\nend\n";
}

std::string Grid(const GeneratedText& map) { return map.text.substr(map.text.find("grid\n")); }

// An area with a style composes its maps of rooms and still keeps its plan: the links open where
// the hand-written map joins, the boxes add up, the places stand on their floors, a set piece
// stands cell for cell where the plan puts it, and the same plan gives the same maps.
TEST_F(WorldGen, AStyledAreaComposesRoomsAndKeepsThePlan) {
  const std::string plan = std::string(kPlan) + "style caves\n" + PedestalPiece();
  GeneratedArea area, again;
  std::string error;
  ASSERT_TRUE(GenerateArea(plan, "plan.txt", &area, &error)) << error;
  ASSERT_TRUE(GenerateArea(plan, "plan.txt", &again, &error)) << error;
  int boxes = 0;
  for (size_t i = 0; i < area.maps.size(); ++i) {
    EXPECT_EQ(area.maps[i].text, again.maps[i].text) << area.maps[i].name;
    const MapData data = Compile(area.maps[i]);
    boxes += data.boxCount;
  }
  EXPECT_EQ(boxes, 13);
  const auto map = [&](const char* name) -> const GeneratedText& {
    return *std::find_if(area.maps.begin(), area.maps.end(), [&](const GeneratedText& m) { return m.name == name; });
  };
  for (int r = 26; r < 30; ++r) EXPECT_EQ(Key(map("Test_2-1"), 75, r), '.') << "row " << r;
  EXPECT_EQ(Key(map("Test_2-1"), 75, 30), '#');
  for (int c = 40; c < 43; ++c) EXPECT_EQ(Key(map("Test_3-2"), c, 0), '.') << "column " << c;
  // The piece, cell for cell (its box is an object over an open cell), walled at both sides.
  const GeneratedText& pedestal = map("Test_2-2");
  EXPECT_EQ(Key(pedestal, 31, 42), 'S');
  EXPECT_EQ(Key(pedestal, 31, 43), 's');
  EXPECT_EQ(Key(pedestal, 34, 43), 'B');
  EXPECT_EQ(Key(pedestal, 34, 42), '.');
  EXPECT_EQ(Key(pedestal, 29, 30), '#') << "the wall beside the piece";
  EXPECT_NE(pedestal.text.find("box 34 42 "), std::string::npos) << pedestal.text;
  std::string scripts;
  for (const GeneratedText& s : area.scripts) scripts += s.name + "\n" + s.text;
  EXPECT_NE(scripts.find("Test_2-2\n[MSG] 31-42\n台座の間。\n古い宝が眠っている。\n"), std::string::npos) << scripts;
  EXPECT_NE(scripts.find("Test_1-1\n[MSG] 20-42\n一行目\n二行目\n"), std::string::npos) << scripts;
  EXPECT_NE(scripts.find("Test_1-2\n[MOVE] 30-28\nHome_1-1\n40\n41\n"), std::string::npos) << scripts;
}

// "altlayout": the alternative world lays the generated maps out anew; without it, the two
// worlds share every cell.
TEST_F(WorldGen, AnAltLayoutGivesTheAlternativeWorldMapsOfItsOwn) {
  for (const bool relaid : {false, true}) {
    const std::string plan = std::string(kPlan) + "style hub\n" + (relaid ? "altlayout\n" : "");
    GeneratedArea normal, alt;
    std::string error;
    ASSERT_TRUE(GenerateArea(plan, "plan.txt", &normal, &error)) << error;
    ASSERT_TRUE(GenerateArea(plan, "plan.txt", &alt, &error, true)) << error;
    int differing = 0;
    for (size_t i = 0; i < normal.maps.size(); ++i) differing += Grid(normal.maps[i]) != Grid(alt.maps[i]) ? 1 : 0;
    EXPECT_EQ(differing, relaid ? 5 : 0) << (relaid ? "altlayout" : "no altlayout");
  }
}

TEST_F(WorldGen, MistakesInAPieceAreReportedWithTheirLine) {
  const std::string tenRows = [] {
    std::string rows;
    for (int r = 0; r < 11; ++r) rows += "|..........\n";
    return rows;
  }();
  struct Case {
    std::string piece;
    const char* reason;
  };
  for (const Case& c : {
           Case{"piece 2-2 30 0 0\n" + tenRows + "end\n", "a piece of storeys 0-0 has 12 rows, this one 11"},
           Case{"piece 2-2 30 0 0\n" + tenRows, "a piece without its 'end'"},
           Case{"piece 2-2 30 0 0\n|...\n|....\n", "the rows of a piece differ in width"},
           Case{"piece 2-2 30 0 0\n" + tenRows + "|.S........\nend\n", "a piece's signs and its 'text' lines differ"},
           Case{"piece 2-2 65 0 0\n" + tenRows + "|..........\nend\n", "within columns 2-73"},
           Case{"piece 2-2 30 1 0\n", "piece MAP COLUMN(2-65) STOREY STOREY"},
       }) {
    const std::string plan = std::string(kPlan) + "style hub\n" + c.piece;
    GeneratedArea area;
    std::string error;
    EXPECT_FALSE(GenerateArea(plan, "plan.txt", &area, &error)) << c.piece;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.piece << " gave: " << error;
  }
}

}  // namespace
