// The player's movement over one generated map, which decides whether the generator keeps a
// layout: small sketches, each showing one way a layout plays or fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/mapc/sketch_walk.h"

namespace worldgen {
namespace {

// A solid map with a hall over rows 38-43 from column 0 to 75 and a floor at row 44, open at
// both side edges: a door on row 44 at each side.
Sketch Hall() {
  Sketch s;
  for (auto& column : s.grid) column.fill('#');
  s.Fill(0, 38, 75, 43, '.');
  return s;
}

const std::vector<SketchDoor> kBothSides = {{SketchDoor::kSide, 44, false}, {SketchDoor::kSide, 44, true}};

struct Case {
  const char* name;
  void (*change)(Sketch*);
  std::vector<SketchTarget> targets;
  const char* fault;  // "" when the layout plays; else a part of the fault
};

TEST(SketchWalk, LayoutsThatPlayAndTheFaultsOfThoseThatDoNot) {
  const Case cases[] = {
      {"a plain hall", [](Sketch*) {}, {}, ""},
      {"a wall across the hall", [](Sketch* s) { s->Fill(30, 38, 30, 43, '#'); }, {}, "not reached"},
      {"a block three rows high is jumped", [](Sketch* s) { s->Fill(30, 41, 40, 43, '#'); }, {}, ""},
      {"a block four rows high is not", [](Sketch* s) { s->Fill(30, 40, 40, 43, '#'); }, {}, "not reached"},
      {"a one-way ledge is jumped through",
       [](Sketch* s) {
         s->Fill(20, 30, 25, 37, '.');
         s->Walkway(20, 25, 41);
       },
       {{22, 40, true}},
       ""},
      {"a box four rows up is out of reach", [](Sketch* s) { s->Fill(20, 30, 25, 37, '.'); s->Fill(22, 36, 22, 36, '#'); },
       {{22, 35, true}},
       "box at (22, 35) out of reach"},
      {"a crumbling block over a closed cellar is a dead end",
       [](Sketch* s) {
         s->Fill(48, 45, 54, 46, '.');
         s->At(51, 44) = '~';
       },
       {},
       "leads nowhere back"},
      {"a pit too deep to leave, falling out of the map", [](Sketch* s) { s->Fill(40, 44, 42, 47, '.'); }, {},
       "leaves the map where no shaft is"},
      {"a spike floor is jumped", [](Sketch* s) { s->Fill(30, 43, 32, 43, '^'); }, {}, ""},
      {"a spike floor too wide to jump",
       [](Sketch* s) { s->Fill(30, 44, 37, 44, '^'); },
       {},
       "not reached"},
      {"a crumbling bridge carries the player", [](Sketch* s) {
         s->Fill(30, 44, 36, 47, '.');
         s->Fill(30, 44, 36, 44, '~');
         s->Fill(30, 47, 36, 47, '^');
       },
       {},
       ""},
      {"a gap in the side wall where no map joins",
       [](Sketch* s) { s->Walkway(60, 75, 41); },
       {},
       "walks off the edge where no map joins"},
      {"a breakable wall counts as open", [](Sketch* s) { s->Fill(30, 38, 30, 43, 'X'); }, {}, ""},
  };
  for (const Case& c : cases) {
    Sketch s = Hall();
    c.change(&s);
    const std::string fault = CheckSketch(s, kBothSides, {}, c.targets);
    if (std::string(c.fault).empty()) {
      EXPECT_EQ(fault, "") << c.name;
    } else {
      EXPECT_NE(fault.find(c.fault), std::string::npos) << c.name << " gave: '" << fault << "'";
    }
  }
}

// Up and down between maps: a shaft out of the top climbed on ledges, a shaft through the floor
// under a lid that catches the player jumping up from the map below.
TEST(SketchWalk, ShaftsLeadUpAndDownThroughTheEdges) {
  Sketch s = Hall();
  s.Fill(75, 38, 75, 43, '#');  // no map to the right
  s.Fill(40, 0, 42, 37, '.');
  for (int r = 41; r >= 2; r -= 3) s.Walkway(40, 42, r);
  s.Fill(20, 44, 22, 47, '.');
  s.Walkway(20, 22, 45);
  const std::vector<SketchDoor> doors = {
      {SketchDoor::kSide, 44, false}, {SketchDoor::kTop, 40, false}, {SketchDoor::kBottom, 20, false}};
  std::vector<std::pair<int, int>> reached;
  EXPECT_EQ(CheckSketch(s, doors, {}, {}, &reached), "");
  EXPECT_FALSE(reached.empty());
  // Without the top ledge the player can no longer leave at the top.
  s.Fill(40, 2, 42, 2, '.');
  EXPECT_NE(CheckSketch(s, doors, {}, {}).find("no way out through it"), std::string::npos);
}

// A platform carries the player over a pit too wide to jump, between the pit's walls.
TEST(SketchWalk, APlatformCarriesThePlayerAlongItsPath) {
  Sketch s = Hall();
  s.Fill(30, 44, 39, 45, '.');
  s.Fill(30, 46, 39, 46, '^');
  EXPECT_NE(CheckSketch(s, kBothSides, {}, {}), "");
  EXPECT_EQ(CheckSketch(s, kBothSides, {{34, 44, 1}}, {}), "");
}

}  // namespace
}  // namespace worldgen
