// The shape of a map as the overview and the variety check see it: what each cell is to a
// player (from its tile attribute), where a player can stand, how tall the open spaces are, and
// a coarse open/solid mask by which two maps of an area are compared.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "world/map_file.h"

enum class CellClass {
  kEmpty,
  kDecoration,  // a picture without an attribute: the player passes it
  kIcon,        // attributes 1-8: signs, doors, fountains, lecterns...
  kTurnPost,    // attribute 9: passable, turns moving platforms
  kOneWay,      // attribute 10
  kBreakable,   // attribute 11
  kSpikes,      // attribute 12
  kCrumbling,   // attribute 13
  kSolid,       // 14 and above
};

// The class of a field cell (column 0-75, row 0-46); cells outside the field are solid, as the
// edge of a map without a neighbour is to the player.
CellClass ClassOfCell(const MapData& map, int column, int row);
// Breakable walls, spikes, crumbling floors and solid ground stop a player's body.
bool StopsPlayer(CellClass cls);

constexpr int kShapeBlock = 4;  // cells per side of one block of the coarse mask
constexpr int kShapeColumns = (kFieldColumns + kShapeBlock - 1) / kShapeBlock;
constexpr int kShapeRows = (kFieldRows + kShapeBlock - 1) / kShapeBlock;

struct MapShape {
  // Share of the cells of each block (row-major, kShapeColumns per row) a player's body passes.
  std::array<double, kShapeColumns * kShapeRows> open{};
  // Rows of the standing places (the lower body cell of a player on a floor): -1 without any.
  int highestStandRow = -1;
  int lowestStandRow = -1;
  // The longest run of rows in one column that a body passes, one-way floors counted as open:
  // the longest climb or fall a map has.
  int tallestOpenRows = 0;
  // The same with one-way floors counted as floors: the tallest single hall.
  int tallestHallRows = 0;

  // Rows between the highest and the lowest standing place; 0 without any.
  int StandSpanRows() const {
    return highestStandRow < 0 ? 0 : lowestStandRow - highestStandRow;
  }
};

// The shape of a map as its file holds it (before any story edit). A platform's starting cell
// counts as a floor.
MapShape ShapeOfMap(const MapData& map);

// 1 when two maps' masks are the same, 0 when every block of one is open where the other is
// solid: one minus the mean difference of the blocks' open shares.
double ShapeSimilarity(const MapShape& a, const MapShape& b);

// "Blue_2-9" is column 2, row 9 of the area "Blue_"; "[U]Blue_2-9" the same in the alternative
// world (the "[U]" stays in the prefix). False for a name of any other form.
struct AreaCell {
  std::string prefix;
  int column = 0;
  int row = 0;
};
bool SplitMapName(std::string_view name, AreaCell* out);

// The faults of the variety check over one world's maps, each naming its maps.
struct ShapeLimits {
  double maxSimilarity = 1.0;  // pairs of one area more alike than this are named
  int minStandSpanRows = 0;    // maps whose standing places all lie within fewer rows are named
  int minTallestOpenRows = 0;  // maps without an open column this tall are named
};
struct NamedShape {
  std::string name;
  MapShape shape;
  bool handMade = false;  // written by hand: its shape is its author's choice (a boss hall may be one band)
};
std::vector<std::string> ShapeFaults(const std::vector<NamedShape>& maps, const ShapeLimits& limits);

// The figures of each area (its prefix, its map count, the pairs' similarity at the median and
// at most, and the ranges of the stand span and tallest open run), one line per area.
std::vector<std::string> ShapeFigures(const std::vector<NamedShape>& maps);
