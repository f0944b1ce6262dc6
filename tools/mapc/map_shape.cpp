// Map shapes: cell classes, standing places, open runs and the coarse mask compared between maps.
#include "tools/mapc/map_shape.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace mapshape {
namespace {

// Attribute values as ClassOfCell reads them: 1 to 8 are icons, 9 to 13 each have a class of their
// own, anything above 13 is solid, and 0 or below leaves the cell empty or a decoration by its
// tile id.
constexpr int kAttrIconFirst = 1;
constexpr int kAttrIconLast = 8;
constexpr int kAttrTurnPost = 9;
constexpr int kAttrOneWay = 10;
constexpr int kAttrBreakable = 11;
constexpr int kAttrSpikes = 12;
constexpr int kAttrCrumbling = 13;

bool InField(int column, int row) {
  return column >= 0 && column < kFieldColumns && row >= 0 && row < kFieldRows;
}

// A player stands on a cell's top when it carries weight and does not hurt.
bool CarriesPlayer(CellClass cls) {
  // One-way floors carry weight here but are left out of StopsPlayer, so a body passes up through
  // them and still stands on them; spikes stop a body but are never counted as a floor.
  return cls == CellClass::kOneWay || cls == CellClass::kBreakable || cls == CellClass::kCrumbling ||
         cls == CellClass::kSolid;
}

// Flags the starting cell of each platform, indexed row-major (row * kFieldColumns + column),
// unlike the column-major tile array; the count is clamped to 0..kMaxPlatforms and cells outside
// the field are skipped.
std::vector<bool> PlatformCells(const MapData& map) {
  std::vector<bool> cells(kFieldColumns * kFieldRows, false);
  for (int i = 0; i < std::clamp(map.platformCount, 0, kMaxPlatforms); ++i) {
    const MapPlatformEntry& p = map.platforms[i];
    if (InField(p.column, p.row)) cells[p.row * kFieldColumns + p.column] = true;
  }
  return cells;
}

// A standing place is a cell whose cell below carries weight (or holds a platform start) while it
// and the cell above it both let a body pass, a body being two cells tall. Row 0 and the last row
// are skipped because the head or the floor would fall outside. Rows run top down, so the first
// hit sets the highest row and each later hit moves the lowest row: places on rows 9 and 39 give 9
// and 39, a span of 30.
void FindStandingRows(const MapData& map, MapShape* shape) {
  const std::vector<bool> platforms = PlatformCells(map);
  for (int row = 1; row < kFieldRows - 1; ++row) {
    for (int column = 0; column < kFieldColumns; ++column) {
      const bool floor = CarriesPlayer(ClassOfCell(map, column, row + 1)) ||
                         platforms[(row + 1) * kFieldColumns + column];
      if (!floor || StopsPlayer(ClassOfCell(map, column, row)) ||
          StopsPlayer(ClassOfCell(map, column, row - 1))) {
        continue;
      }
      if (shape->highestStandRow < 0) shape->highestStandRow = row;
      shape->lowestStandRow = row;
    }
  }
}

// The longest run of cells in one column for which `open` holds.
template <typename Open>
int TallestRun(const MapData& map, Open open) {
  // The run restarts at 0 on every blocking cell and at every new column. Example: a column read
  // as open, open, solid, open, open, open gives 3.
  int tallest = 0;
  for (int column = 0; column < kFieldColumns; ++column) {
    int run = 0;
    for (int row = 0; row < kFieldRows; ++row) {
      run = open(ClassOfCell(map, column, row)) ? run + 1 : 0;
      tallest = std::max(tallest, run);
    }
  }
  return tallest;
}

// snprintf cuts any longer result to 255 characters.
std::string Format(const char* pattern, auto... values) {
  char line[256];
  std::snprintf(line, sizeof line, pattern, values...);
  return line;
}

// Groups the maps by area prefix; a name without a grid place is grouped under its whole name. The
// std::map yields areas sorted by key, and the pointers refer into `maps`, so that vector must not
// change while they are used.
std::map<std::string, std::vector<const NamedShape*>> ByArea(const std::vector<NamedShape>& maps) {
  std::map<std::string, std::vector<const NamedShape*>> areas;
  for (const NamedShape& map : maps) {
    AreaCell cell;
    areas[SplitMapName(map.name, &cell) ? cell.prefix : map.name].push_back(&map);
  }
  return areas;
}

}  // namespace
}  // namespace mapshape

// Tiles are stored column-major (column * kMapRows + row). An id outside 0..kTileIdCount-1 reads
// as attribute 0, so it becomes a decoration, or empty for id 0.
CellClass ClassOfCell(const MapData& map, int column, int row) {
  using namespace mapshape;  // NOLINT: this file's helpers
  if (!InField(column, row)) return CellClass::kSolid;
  const int id = map.tiles.cells[column * kMapRows + row];
  const int attr = id >= 0 && id < kTileIdCount ? map.attrs.attr[id] : 0;
  if (attr >= kAttrIconFirst && attr <= kAttrIconLast) return CellClass::kIcon;
  switch (attr) {
    case kAttrTurnPost: return CellClass::kTurnPost;
    case kAttrOneWay: return CellClass::kOneWay;
    case kAttrBreakable: return CellClass::kBreakable;
    case kAttrSpikes: return CellClass::kSpikes;
    case kAttrCrumbling: return CellClass::kCrumbling;
    default: break;
  }
  // An attribute of 0 or below reaches the last line, where only the tile id decides.
  if (attr > kAttrCrumbling) return CellClass::kSolid;
  return id == 0 ? CellClass::kEmpty : CellClass::kDecoration;
}

bool StopsPlayer(CellClass cls) {
  return cls == CellClass::kBreakable || cls == CellClass::kSpikes || cls == CellClass::kCrumbling ||
         cls == CellClass::kSolid;
}

// Each block's open share is its passable cells over its cells; the min() bounds clip the last
// block row and column where the field is not a multiple of kShapeBlock. Example: 12 passable
// cells of a full 4 by 4 block give 0.75.
MapShape ShapeOfMap(const MapData& map) {
  using namespace mapshape;  // NOLINT: this file's helpers
  MapShape shape;
  for (int blockRow = 0; blockRow < kShapeRows; ++blockRow) {
    for (int blockColumn = 0; blockColumn < kShapeColumns; ++blockColumn) {
      int open = 0, cells = 0;
      for (int row = blockRow * kShapeBlock; row < std::min(kFieldRows, (blockRow + 1) * kShapeBlock); ++row) {
        for (int column = blockColumn * kShapeBlock;
             column < std::min(kFieldColumns, (blockColumn + 1) * kShapeBlock); ++column) {
          ++cells;
          if (!StopsPlayer(ClassOfCell(map, column, row))) ++open;
        }
      }
      // cells is never 0: kShapeRows and kShapeColumns round up, so every block's first row and
      // column lie inside the field.
      shape.open[blockRow * kShapeColumns + blockColumn] = static_cast<double>(open) / cells;
    }
  }
  FindStandingRows(map, &shape);
  shape.tallestOpenRows = TallestRun(map, [](CellClass cls) { return !StopsPlayer(cls); });
  shape.tallestHallRows =
      TallestRun(map, [](CellClass cls) { return !StopsPlayer(cls) && cls != CellClass::kOneWay; });
  return shape;
}

// Sums the absolute difference of each block's share and divides by the block count. Example with
// two blocks: 1.0 against 0.5 and 0.0 against 0.0 make 0.5, a mean of 0.25, so 0.75.
double ShapeSimilarity(const MapShape& a, const MapShape& b) {
  double difference = 0.0;
  for (size_t i = 0; i < a.open.size(); ++i) difference += std::fabs(a.open[i] - b.open[i]);
  return 1.0 - difference / static_cast<double>(a.open.size());
}

// sscanf must yield exactly two numbers; a trailing character fills %c and makes the count 3. The
// character check also refuses signs and spaces. "Blue_2-9" gives "Blue_", 2, 9; "Blue_2-9a" and
// "Blue_+2-9" give false.
bool SplitMapName(std::string_view name, AreaCell* out) {
  const size_t underscore = name.rfind('_');
  if (underscore == std::string_view::npos || underscore == 0) return false;
  int column = 0, row = 0;
  char tail = 0;
  const std::string rest(name.substr(underscore + 1));
  if (std::sscanf(rest.c_str(), "%d-%d%c", &column, &row, &tail) != 2 || column < 1 || row < 1 ||
      rest.find_first_not_of("0123456789-") != std::string::npos) {
    return false;
  }
  *out = {std::string(name.substr(0, underscore + 1)), column, row};
  return true;
}

// Pairs are compared only inside one area and are skipped only when both maps are hand-made; the
// per-map checks below skip every hand-made map. A map without standing places has a span of 0.
std::vector<std::string> ShapeFaults(const std::vector<NamedShape>& maps, const ShapeLimits& limits) {
  using namespace mapshape;  // NOLINT: this file's helpers
  std::vector<std::string> faults;
  for (const auto& [prefix, area] : ByArea(maps)) {
    for (size_t i = 0; i < area.size(); ++i) {
      for (size_t j = i + 1; j < area.size(); ++j) {
        if (area[i]->handMade && area[j]->handMade) continue;
        const double similarity = ShapeSimilarity(area[i]->shape, area[j]->shape);
        if (similarity > limits.maxSimilarity) {
          faults.push_back(Format("%s and %s are alike (%.2f)", area[i]->name.c_str(),
                                  area[j]->name.c_str(), similarity));
        }
      }
    }
  }
  for (const NamedShape& map : maps) {
    if (map.handMade) continue;
    if (map.shape.StandSpanRows() < limits.minStandSpanRows) {
      faults.push_back(Format("%s: every standing place lies in rows %d-%d", map.name.c_str(),
                              map.shape.highestStandRow, map.shape.lowestStandRow));
    }
    if (map.shape.tallestOpenRows < limits.minTallestOpenRows) {
      faults.push_back(Format("%s: the tallest open space is %d rows", map.name.c_str(),
                              map.shape.tallestOpenRows));
    }
  }
  return faults;
}

std::vector<std::string> ShapeFigures(const std::vector<NamedShape>& maps) {
  using namespace mapshape;  // NOLINT: this file's helpers
  std::vector<std::string> lines;
  for (const auto& [prefix, area] : ByArea(maps)) {
    std::vector<double> pairs;
    for (size_t i = 0; i < area.size(); ++i) {
      for (size_t j = i + 1; j < area.size(); ++j) {
        pairs.push_back(ShapeSimilarity(area[i]->shape, area[j]->shape));
      }
    }
    std::sort(pairs.begin(), pairs.end());
    // The upper middle for an even count: four pairs sorted give index 2. An area of one map has
    // no pairs, so all three figures are 0.
    const double median = pairs.empty() ? 0.0 : pairs[pairs.size() / 2];
    const double most = pairs.empty() ? 0.0 : pairs.back();
    const double least = pairs.empty() ? 0.0 : pairs.front();
    int spanLow = kFieldRows, spanHigh = 0, openLow = kFieldRows, openHigh = 0, hallLow = kFieldRows,
        hallHigh = 0;
    for (const NamedShape* map : area) {
      spanLow = std::min(spanLow, map->shape.StandSpanRows());
      spanHigh = std::max(spanHigh, map->shape.StandSpanRows());
      openLow = std::min(openLow, map->shape.tallestOpenRows);
      openHigh = std::max(openHigh, map->shape.tallestOpenRows);
      hallLow = std::min(hallLow, map->shape.tallestHallRows);
      hallHigh = std::max(hallHigh, map->shape.tallestHallRows);
    }
    lines.push_back(Format("%-12s %3zu maps  similarity min %.2f median %.2f max %.2f  stand span %d-%d"
                           "  tallest open %d-%d  tallest hall %d-%d",
                           prefix.c_str(), area.size(), least, median, most, spanLow, spanHigh,
                           openLow, openHigh, hallLow, hallHigh));
  }
  return lines;
}
