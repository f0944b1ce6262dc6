// The alternative world's derivation on small maps: which enemies move, stay or multiply, where
// the new ones may stand, how far the key boxes and coins are trimmed, and that a hand-written
// [U] map is taken as it stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/mapc/alt_world.h"
#include "tools/mapc/map_text.h"

namespace {

// A closed room with its floor on row 44 and walls at columns 0 and 75.
std::string RoomSource(int enemySet, const std::vector<std::string>& objects) {
  std::string text = "tileset chip_main.png\nattributes standard\nenemyset " + std::to_string(enemySet) + "\n";
  for (const std::string& line : objects) text += line + "\n";
  text += "tile # ground\ngrid\n";
  for (int r = 0; r < 48; ++r) {
    std::string row;
    for (int c = 0; c < 78; ++c) row.push_back(r >= 44 || r == 0 || c == 0 || c >= 75 ? '#' : '.');
    text += row + "\n";
  }
  return text;
}

class AltWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto path = std::filesystem::path(ENGINE_SOURCE_DIR) / "content" / "tiles.txt";
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    ASSERT_TRUE(ParseTileCatalogue(text.str(), "tiles.txt", &tiles_, &error)) << error;
  }

  NamedMap Room(const std::string& name, int enemySet, const std::vector<std::string>& objects, bool generated) {
    NamedMap map{name, {}, generated};
    std::string error;
    EXPECT_TRUE(ParseMapText(RoomSource(enemySet, objects), name, &tiles_, &map.data, &error)) << error;
    return map;
  }

  static int Attr(const MapData& map, int c, int r) {
    return map.attrs.attr[map.tiles.cells[c * kMapRows + r]];
  }

  TileCatalogue tiles_;
};

bool SameEnemy(const PlacedEnemy& a, const PlacedEnemy& b) {
  return a.column == b.column && a.row == b.row && a.templateSlot == b.templateSlot;
}

TEST_F(AltWorld, OrdinaryEnemiesMultiplyBossRoomsAndTrapsStay) {
  // Set 2 slot 0 is a slime two tiles high; set 1 slot 4 is the slime boss; slot 11 a needle trap.
  const std::vector<std::string> slimes = {"enemy 20 42 0", "enemy 30 42 0", "enemy 40 42 0", "enemy 50 42 0",
                                           "enemy 60 30 11", "box 45 43 1"};
  struct Case {
    const char* what;
    int enemySet;
    std::vector<std::string> objects;
    bool generated;
    int enemies;       // after the derivation
    int keptInPlace;   // of the map's own enemies
  };
  const std::vector<Case> cases = {
      {"a generated map: every slime placed anew, half as many again", 2, slimes, true, 7, 1},
      {"a hand-written map: its slimes stay, two more join them", 2, slimes, false, 7, 5},
      {"a boss's room stays as it was built", 1,
       {"enemy 20 40 4", "enemy 40 42 0", "enemy 50 42 0"}, true, 3, 3},
      {"a map without ordinary enemies gets none", 2, {"enemy 60 30 11"}, true, 1, 1},
  };
  for (const Case& c : cases) {
    const NamedMap base = Room("Main_2-2", c.enemySet, c.objects, c.generated);
    const std::vector<NamedMap> alt = DeriveAltWorld({base}, {});
    ASSERT_EQ(alt.size(), 1u);
    const MapData& a = alt[0].data;
    EXPECT_EQ(a.enemyCount, c.enemies) << c.what;
    int kept = 0;
    for (int i = 0; i < base.data.enemyCount; ++i) {
      for (int j = 0; j < a.enemyCount; ++j) kept += SameEnemy(base.data.enemies[i], a.enemies[j]) ? 1 : 0;
    }
    EXPECT_EQ(kept, c.keptInPlace) << c.what;
    for (int j = 0; j < a.enemyCount; ++j) {
      const PlacedEnemy& e = a.enemies[j];
      const bool own = std::any_of(base.data.enemies.begin(), base.data.enemies.begin() + base.data.enemyCount,
                                   [&](const PlacedEnemy& o) { return SameEnemy(o, e); });
      if (own) continue;
      // A new slime stands on the floor, clear of the walls, the side edges and the box.
      EXPECT_EQ(e.templateSlot, 0) << c.what;
      EXPECT_EQ(e.row, 42) << c.what << ": slime " << j << " is not on the floor";
      EXPECT_TRUE(e.column >= 8 && e.column + 1 <= 67) << c.what << ": slime " << j << " at column " << e.column;
      EXPECT_FALSE(e.column + 1 >= 43 && e.column <= 47) << c.what << ": slime " << j << " on the box";
      for (int k = 0; k < j; ++k) {
        if (a.enemies[k].row != e.row) continue;
        EXPECT_GE(std::abs(a.enemies[k].column - e.column), 5) << c.what << ": slimes " << k << " and " << j;
      }
    }
    // Nothing else of the map changes.
    EXPECT_EQ(a.tiles.cells, base.data.tiles.cells) << c.what;
    EXPECT_EQ(a.boxCount, base.data.boxCount) << c.what;
  }
}

TEST_F(AltWorld, FlyersTakeOpenAirAndWalkersNeverStandOnSpikes) {
  // Set 2 slot 5 is a bee; the room's floor is spikes except for a ledge of ground at 30-40.
  std::vector<std::string> objects = {"enemy 35 40 0", "enemy 20 20 5", "enemy 50 20 5"};
  NamedMap base = Room("Main_2-2", 2, objects, true);
  for (int c = 1; c < 75; ++c) {
    if (c < 30 || c > 40) base.data.tiles.cells[c * kMapRows + 43] = 16;  // spikes on the floor
  }
  for (int c = 30; c <= 40; ++c) base.data.tiles.cells[c * kMapRows + 42] = 52;  // a brick ledge
  const MapData a = DeriveAltWorld({base}, {})[0].data;
  EXPECT_GE(a.enemyCount, 4);
  for (int j = 0; j < a.enemyCount; ++j) {
    const PlacedEnemy& e = a.enemies[j];
    for (int c = e.column; c < e.column + 2; ++c) {
      for (int r = e.row; r < e.row + 2; ++r) EXPECT_EQ(Attr(a, c, r), 0) << "enemy " << j << " in a wall";
    }
    if (e.templateSlot == 0) {
      EXPECT_EQ(e.row, 40) << "a slime off the ledge";
      EXPECT_TRUE(e.column >= 30 && e.column + 1 <= 40) << "a slime at column " << e.column;
    }
  }
}

// A runner keeps as many columns from an arrival as it covers in the two seconds a player
// stands after a move: a slow slime (1 px a frame) the least clearance, a cat (5.8) 23 columns.
TEST_F(AltWorld, NoNewEnemyWaitsWhereAMovePutsThePlayer) {
  struct Case {
    const char* what;
    int set, slot;
    std::vector<int> arrivals;  // columns on Main_2-2's floor
    int clearance;              // columns either side of the player's cell
  };
  for (const Case& c : {Case{"a slime", 2, 0, {25, 50}, 6}, Case{"a cat", 5, 7, {12}, 23}}) {
    const std::string slot = " " + std::to_string(c.slot);
    const NamedMap base = Room("Main_2-2", c.set, {"enemy 10 42" + slot, "enemy 20 42" + slot, "enemy 30 42" + slot,
                                                   "enemy 40 42" + slot, "enemy 50 42" + slot, "enemy 60 42" + slot},
                               true);
    std::vector<Arrival> arrivals = {{"Main_3-2", 40, 42}};
    for (const int column : c.arrivals) arrivals.push_back({"Main_2-2", column, 42});
    const MapData a = DeriveAltWorld({base}, {}, arrivals)[0].data;
    EXPECT_GE(a.enemyCount, 3) << c.what;
    for (int j = 0; j < a.enemyCount; ++j) {
      const int column = a.enemies[j].column;
      for (const int arrival : c.arrivals) {
        EXPECT_TRUE(column + 1 < arrival - 1 - c.clearance || column > arrival + 1 + c.clearance)
            << c.what << " at column " << column << " by the arrival at " << arrival;
      }
    }
  }
}

// Two areas in story order: the tutorial's boxes pay for the slime dungeon's.
TEST_F(AltWorld, KeysAndCoinsAreTrimmedOnlyAsFarAsTheTallyKeepsItsMargin) {
  struct Case {
    const char* what;
    int keyBoxes;      // in Practice_1-1, content 8
    int coinBoxes;     // in Practice_1-1, content 5 (100 coins)
    int plainBoxes;    // in Slime_1-1, a life up each
    bool trimmed;
  };
  for (const Case& c : {
           Case{"plenty of keys: every third key box and every second coin box trimmed", 9, 6, 12, true},
           Case{"keys just enough: nothing to spare", 5, 0, 12, false},
       }) {
    std::vector<std::string> practice, slime;
    for (int i = 0; i < c.keyBoxes + c.coinBoxes; ++i) {
      practice.push_back("box " + std::to_string(8 + 4 * i) + " 43 " + (i < c.keyBoxes ? "8" : "5"));
    }
    for (int i = 0; i < c.plainBoxes; ++i) slime.push_back("box " + std::to_string(8 + 4 * i) + " 43 13");
    const std::vector<NamedMap> base = {Room("Practice_1-1", 1, practice, false), Room("Slime_1-1", 1, slime, false)};
    const std::vector<NamedMap> alt = DeriveAltWorld(base, {});
    const std::vector<KeyTally> before = TallyKeys(base), after = TallyKeys(alt);
    for (const KeyTally& t : after) {
      EXPECT_GE(t.Keys() * 100, t.Needed() * (100 + kAltKeyMarginPercent)) << c.what << ": up to " << t.prefix;
    }
    EXPECT_EQ(after.back().boxes, before.back().boxes) << c.what;
    EXPECT_EQ(after.back().Keys() < before.back().Keys(), c.trimmed) << c.what;
    // A trimmed key box holds a potion and a trimmed coin box a step less.
    for (int i = 0; i < alt[0].data.boxCount; ++i) {
      const int was = base[0].data.boxes[i].contents, is = alt[0].data.boxes[i].contents;
      if (was == is) continue;
      EXPECT_TRUE((was == 8 && (is == 9 || is == 10)) || (was == 5 && is == 4)) << c.what << ": " << was << " became " << is;
    }
  }
}

TEST_F(AltWorld, AHandWrittenAlternativeMapIsTakenAsItStands) {
  const NamedMap base = Room("Main_2-2", 2, {"enemy 20 42 0", "enemy 40 42 0", "box 30 43 8", "box 34 43 8",
                                             "box 38 43 8", "box 50 43 8"}, true);
  const NamedMap own = Room("Main_2-2", 2, {"enemy 60 42 1", "box 10 43 13"}, false);
  const std::vector<NamedMap> alt = DeriveAltWorld({base}, {{"Main_2-2", own.data}});
  ASSERT_EQ(alt.size(), 1u);
  EXPECT_EQ(alt[0].data.enemyCount, 1);
  EXPECT_TRUE(SameEnemy(alt[0].data.enemies[0], own.data.enemies[0]));
  ASSERT_EQ(alt[0].data.boxCount, 1);
  EXPECT_EQ(alt[0].data.boxes[0].contents, 13);
}

TEST_F(AltWorld, AnAlternativeMapForNoMapOfTheWorldIsAMistake) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "alt_world_test_content";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "maps");
  std::filesystem::create_directories(dir / "world");
  std::ofstream(dir / "maps" / "Main_2-2.txt") << RoomSource(2, {"enemy 20 42 0"});
  std::ofstream(dir / "maps" / "[U]Main_2-3.txt") << RoomSource(2, {});
  std::vector<NamedMap> alt;
  std::string error;
  EXPECT_FALSE(BuildAltWorld(dir, &tiles_, &alt, &error));
  EXPECT_NE(error.find("[U]Main_2-3.txt: there is no map Main_2-3"), std::string::npos) << error;
  std::filesystem::rename(dir / "maps" / "[U]Main_2-3.txt", dir / "maps" / "[U]Main_2-2.txt");
  ASSERT_TRUE(BuildAltWorld(dir, &tiles_, &alt, &error)) << error;
  ASSERT_EQ(alt.size(), 1u);
  EXPECT_EQ(alt[0].name, "Main_2-2");
  EXPECT_EQ(alt[0].data.enemyCount, 0) << "the hand-written [U] map, not a derived one";
  std::filesystem::remove_all(dir);
}

}  // namespace
