// Map shapes and the overview: what the variety check measures on small maps, what the overview
// draws where, and the variety check of both worlds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tools/mapc/alt_world.h"
#include "tools/mapc/map_render.h"
#include "tools/mapc/map_shape.h"
#include "tools/mapc/map_text.h"
#include "tools/mapc/world_gen.h"

namespace fs = std::filesystem;

namespace {

// Tile ids of the small maps, each given the attribute its name says.
constexpr int kGround = 49, kOneWay = 9, kSpikes = 16, kCrumble = 20, kBreakable = 22, kSign = 80,
              kWater = 125, kTurnPost = 7;

MapBuilder Attributed() {
  MapBuilder b;
  b.Attr(kGround, 14).Attr(kOneWay, 10).Attr(kSpikes, 12).Attr(kCrumble, 13).Attr(kBreakable, 11)
      .Attr(kSign, 1).Attr(kTurnPost, 9);
  return b;
}

// A field with solid ground from `floorRow` down.
MapBuilder Floored(int floorRow) {
  MapBuilder b = Attributed();
  b.Fill(0, floorRow, kMapColumns - 1, kMapRows - 1, kGround);
  return b;
}

TEST(MapShape, StandingPlacesAndOpenRuns) {
  struct Case {
    const char* what;
    MapData map;
    int highest, lowest, tallestOpen, tallestHall;
  };
  const Case cases[] = {
      {"one floor", Floored(40).Data(), 39, 39, 40, 40},
      {"a one-way floor across the field halves the hall, not the open run",
       Floored(40).Fill(0, 20, 75, 20, kOneWay).Data(), 19, 39, 40, 20},
      {"spikes carry nobody", Floored(40).Fill(0, 39, 75, 39, kSpikes).Data(), -1, -1, 39, 39},
      {"a body needs two free rows", Floored(40).Fill(0, 0, 75, 38, kGround).Data(), -1, -1, 1, 1},
      {"crumbling and breakable blocks carry a player",
       Attributed().Tile(10, 12, kCrumble).Tile(20, 30, kBreakable).Data(), 11, 29, 47, 47},
      {"a platform's cell is a floor", Attributed().Platform(30, 10, 2).Data(), 9, 9, 47, 47},
      {"signs and posts are passed", Floored(40).Tile(5, 38, kSign).Tile(6, 20, kTurnPost).Data(), 39, 39, 40, 40},
  };
  for (const Case& c : cases) {
    const MapShape shape = ShapeOfMap(c.map);
    EXPECT_EQ(shape.highestStandRow, c.highest) << c.what;
    EXPECT_EQ(shape.lowestStandRow, c.lowest) << c.what;
    EXPECT_EQ(shape.tallestOpenRows, c.tallestOpen) << c.what;
    EXPECT_EQ(shape.tallestHallRows, c.tallestHall) << c.what;
  }
}

TEST(MapShape, SimilarityOfMasks) {
  const MapShape open = ShapeOfMap(Attributed().Data());
  const MapShape solid = ShapeOfMap(Floored(0).Data());
  const MapShape oneBlock = ShapeOfMap(Attributed().Fill(8, 8, 11, 11, kGround).Data());
  EXPECT_DOUBLE_EQ(ShapeSimilarity(open, open), 1.0);
  EXPECT_DOUBLE_EQ(ShapeSimilarity(open, solid), 0.0);
  EXPECT_DOUBLE_EQ(ShapeSimilarity(open, oneBlock), 1.0 - 1.0 / (kShapeColumns * kShapeRows));
  EXPECT_DOUBLE_EQ(ShapeSimilarity(oneBlock, open), ShapeSimilarity(open, oneBlock));
  // The hidden column and row are not part of the shape.
  EXPECT_DOUBLE_EQ(ShapeSimilarity(open, ShapeOfMap(Attributed().Fill(76, 0, 77, 47, kGround).Data())), 1.0);
}

TEST(MapShape, MapNamesGiveGridPlaces) {
  struct Case {
    const char* name;
    bool ok;
    const char* prefix;
    int column, row;
  };
  const Case cases[] = {
      {"Blue_2-9", true, "Blue_", 2, 9},     {"[U]Blue_2-9", true, "[U]Blue_", 2, 9},
      {"Main_10-3", true, "Main_", 10, 3},   {"Blue_2", false, "", 0, 0},
      {"Blue_2-9x", false, "", 0, 0},        {"_1-1", false, "", 0, 0},
      {"Blue_0-1", false, "", 0, 0},         {"Blue_1--2", false, "", 0, 0},
      {"Blue_+1-2", false, "", 0, 0},        {"Home", false, "", 0, 0},
  };
  for (const Case& c : cases) {
    AreaCell cell;
    ASSERT_EQ(SplitMapName(c.name, &cell), c.ok) << c.name;
    if (!c.ok) continue;
    EXPECT_EQ(cell.prefix, c.prefix) << c.name;
    EXPECT_EQ(cell.column, c.column) << c.name;
    EXPECT_EQ(cell.row, c.row) << c.name;
  }
}

TEST(MapShape, FaultsNameEveryMapAtOnce) {
  const MapShape flat = ShapeOfMap(Floored(40).Data());
  // Three storeys joined at the ends: no fault.
  const MapShape storeys =
      ShapeOfMap(Floored(40).Fill(0, 29, 70, 30, kGround).Fill(5, 14, 75, 15, kGround).Data());
  // Two floors far apart, under a low ceiling: no open run of 20 rows.
  const MapShape low = ShapeOfMap(Floored(40).Fill(0, 0, 75, 9, kGround).Fill(0, 20, 75, 20, kGround).Data());
  const std::vector<NamedShape> maps = {
      {"A_1-1", flat}, {"A_2-1", flat}, {"A_3-1", storeys}, {"A_4-1", low}, {"B_1-1", flat}};
  ShapeLimits limits;
  limits.maxSimilarity = 0.95;
  limits.minStandSpanRows = 10;
  limits.minTallestOpenRows = 20;
  const std::vector<std::string> faults = ShapeFaults(maps, limits);
  const std::vector<std::string> expected = {
      "A_1-1 and A_2-1 are alike (1.00)",  // B_1-1 is as flat but of another area
      "A_1-1: every standing place lies in rows 39-39",
      "A_2-1: every standing place lies in rows 39-39",
      "B_1-1: every standing place lies in rows 39-39",
      "A_4-1: the tallest open space is 19 rows",
  };
  for (const std::string& fault : expected) {
    EXPECT_NE(std::find(faults.begin(), faults.end(), fault), faults.end()) << fault;
  }
  EXPECT_EQ(faults.size(), expected.size()) << ::testing::PrintToString(faults);
}

// ---- the overview ---------------------------------------------------------------------------

constexpr int kScale = 4;

uint32_t CellPixel(const Picture& picture, int column, int row, int dx = 1, int dy = 1) {
  return picture.At(column * kScale + dx, TitleStripHeight(kScale) + row * kScale + dy);
}

TEST(MapRender, DrawsEveryKindOfCellAndObject) {
  TileCatalogue tiles;
  tiles.name[kWater] = "water";
  const MapData map = Floored(44)
                          .Attr(kWater, 0)
                          .Tile(10, 43, kSpikes)
                          .Tile(11, 43, kCrumble)
                          .Tile(12, 43, kBreakable)
                          .Tile(13, 40, kOneWay)
                          .Tile(14, 42, kSign)
                          .Tile(15, 43, kWater)
                          .Box(20, 43, 8)
                          .Gate(0, 22, 43)
                          .Platform(30, 30, 1)
                          .Platform(40, 30, 5)
                          .EnemySet(1)
                          .Enemy(50, 42, 0)   // a slime: 64 x 64
                          .Enemy(60, 43, 11)  // a needle trap: 32 x 32
                          .Data();
  RenderOptions options;
  options.scale = kScale;
  options.tiles = &tiles;
  const Picture picture = RenderMap(map, "Test_1-1", options);
  ASSERT_EQ(picture.width, kFieldColumns * kScale);
  ASSERT_EQ(picture.height, TitleStripHeight(kScale) + kFieldRows * kScale);
  namespace c = render_colour;
  struct Case {
    const char* what;
    int column, row, dx, dy;
    uint32_t colour;
  };
  const Case cases[] = {
      {"open air", 5, 5, 1, 1, c::kBackground},
      {"ground", 5, 45, 1, 1, c::kSolid},
      {"spikes", 10, 43, 1, 1, c::kSpikes},
      {"crumbling", 11, 43, 1, 1, c::kCrumbling},
      {"breakable", 12, 43, 1, 1, c::kBreakable},
      {"a one-way floor's top", 13, 40, 1, 0, c::kOneWay},
      {"a one-way floor's lower part is open", 13, 40, 1, 3, c::kBackground},
      {"a sign", 14, 42, 1, 1, IconColour(1)},
      {"water", 15, 43, 1, 1, c::kWater},
      {"a box", 20, 43, 1, 1, c::kBox},
      {"a gate", 22, 43, 1, 1, c::kGate},
      {"a platform", 30, 30, 1, 0, c::kPlatform},
      {"a platform going right points right", 32, 30, 0, 1, c::kPlatform},
      {"a blinking platform is hollow", 40, 30, 0, 0, c::kPlatform},
      {"a slime's outline, two cells on", 51, 43, 3, 3, c::kWalker},
      {"a needle trap's outline", 60, 43, 0, 0, c::kTrap},
      {"nothing past the needle trap", 61, 43, 1, 1, c::kBackground},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(CellPixel(picture, k.column, k.row, k.dx, k.dy), k.colour) << k.what;
  }
  // The title strip: black, with the name in white on it.
  EXPECT_EQ(picture.At(picture.width - 1, 0), c::kTitle);
  int ink = 0;
  for (int y = 0; y < TitleStripHeight(kScale); ++y) {
    for (int x = 0; x < picture.width; ++x) ink += picture.At(x, y) == c::kTitleText;
  }
  EXPECT_GT(ink, 20);
}

TEST(MapRender, ObjectsOutsideTheGridAreLeftOut) {
  constexpr int kFar = 2147483000;  // a map file may hold any number; its pixel would overflow
  const MapData plain = Floored(44).Data();
  const MapData far = Floored(44)
                          .Box(kFar, 3, 8)
                          .Box(3, -kFar, 8)
                          .Gate(1, -kFar, kFar)
                          .Platform(kFar, kFar, 2)
                          .Enemy(kFar, 40, 0)
                          .Enemy(-1, 40, 11)
                          .Data();
  RenderOptions options;
  options.scale = kRenderScaleMax;
  EXPECT_EQ(RenderMap(far, "A_1-1", options).pixels, RenderMap(plain, "A_1-1", options).pixels);
}

TEST(MapRender, SheetPlacesMapsOnTheAreaGrid) {
  const MapData solid = Floored(0).Data();
  const std::vector<SheetMap> maps = {{"A_1-1", Attributed().Data()}, {"A_3-2", solid}, {"Stray", solid}};
  RenderOptions options;
  options.scale = 2;
  int width = 0, height = 0;
  SheetSize(maps, options.scale, &width, &height);
  const Picture sheet = RenderSheet("A", maps, options);
  ASSERT_EQ(sheet.width, width);
  ASSERT_EQ(sheet.height, height);
  const int mapWidth = kFieldColumns * 2, mapHeight = TitleStripHeight(2) + kFieldRows * 2;
  EXPECT_GE(width, 3 * mapWidth);
  EXPECT_LT(width, 4 * mapWidth);
  EXPECT_GE(height, 2 * mapHeight);
  EXPECT_LT(height, 3 * mapHeight);
  // The middle of A_3-2 (column 3, row 2) is solid; that of the empty column 2, row 2 is not a map.
  const int midX = mapWidth / 2, midY = TitleStripHeight(2) + mapHeight / 2;
  EXPECT_EQ(sheet.At(2 * width / 3 + midX, height / 2 + midY), render_colour::kSolid);
  EXPECT_NE(sheet.At(width / 3 + midX, height / 2 + midY), render_colour::kSolid);
  EXPECT_EQ(sheet.At(midX, TitleStripHeight(2) + midY), render_colour::kBackground);
}

// ---- the variety check of the content --------------------------------------------------------

// Thresholds of the variety check. The old generator's three-corridor maps were 0.90-0.96 alike
// within every area; the maps of rooms stay at or under 0.88. Maps written by hand are left to
// their author (a boss hall is one band of rows by design), except that a generated map must not
// be too like one of them.
constexpr double kMaxShapeSimilarity = 0.90;  // two maps of one area more alike than this
constexpr int kMinStandSpanRows = 16;         // the standing places of a map span at least this
constexpr int kMinTallestOpenRows = 24;       // every map has a space at least two storeys high
// Areas that are not dungeons: the surface, the tutorial and the title's demonstration maps.
const char* const kOutsideTheCheck[] = {"Home_", "Practice_", "Demo_"};

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool InTheCheck(const std::string& name) {
  AreaCell cell;
  if (!SplitMapName(name, &cell)) return false;
  if (cell.prefix.rfind(kAltMapPrefix, 0) == 0) cell.prefix.erase(0, std::string_view(kAltMapPrefix).size());
  return std::none_of(std::begin(kOutsideTheCheck), std::end(kOutsideTheCheck),
                      [&](const char* prefix) { return cell.prefix == prefix; });
}

class WorldShapes : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const fs::path content = fs::path(ENGINE_SOURCE_DIR) / "content";
    std::string error;
    ASSERT_TRUE(ParseTileCatalogue(ReadText(content / "tiles.txt"), "tiles.txt", &tiles_, &error)) << error;
    for (const auto& entry : fs::directory_iterator(content / "maps")) {
      const std::string name = entry.path().stem().string();
      if (entry.path().extension() != ".txt" || name.rfind(kAltMapPrefix, 0) == 0) continue;
      MapData data;
      ASSERT_TRUE(ParseMapText(ReadText(entry.path()), name, &tiles_, &data, &error)) << error;
      Add(&normal_, name, data, true);
    }
    for (const auto& entry : fs::directory_iterator(content / "world")) {
      if (entry.path().extension() != ".txt") continue;
      GeneratedArea area;
      ASSERT_TRUE(GenerateArea(ReadText(entry.path()), entry.path().filename().string(), &area, &error)) << error;
      for (const GeneratedText& map : area.maps) {
        MapData data;
        ASSERT_TRUE(ParseMapText(map.text, map.name, &tiles_, &data, &error)) << error;
        Add(&normal_, map.name, data, false);
      }
    }
    std::vector<NamedMap> alt;
    ASSERT_TRUE(BuildAltWorld(content, &tiles_, &alt, &error)) << error;
    std::set<std::string> handMade;
    for (const NamedShape& map : normal_) {
      if (map.handMade) handMade.insert(map.name);
    }
    for (const NamedMap& map : alt) Add(&alt_, kAltMapPrefix + map.name, map.data, handMade.count(map.name) != 0);
    for (std::vector<NamedShape>* world : {&normal_, &alt_}) {
      std::sort(world->begin(), world->end(), [](const NamedShape& a, const NamedShape& b) { return a.name < b.name; });
    }
  }

  static void Add(std::vector<NamedShape>* world, const std::string& name, const MapData& data, bool handMade) {
    if (InTheCheck(name)) world->push_back({name, ShapeOfMap(data), handMade});
  }

  static std::string Report(const std::vector<NamedShape>& world) {
    std::ostringstream text;
    ShapeLimits limits;
    limits.maxSimilarity = kMaxShapeSimilarity;
    limits.minStandSpanRows = kMinStandSpanRows;
    limits.minTallestOpenRows = kMinTallestOpenRows;
    const std::vector<std::string> faults = ShapeFaults(world, limits);
    for (const std::string& fault : faults) text << "  " << fault << "\n";
    if (faults.empty()) return "";
    text << "the areas' figures:\n";
    for (const std::string& line : ShapeFigures(world)) text << "  " << line << "\n";
    return text.str();
  }

  static TileCatalogue tiles_;
  static std::vector<NamedShape> normal_;
  static std::vector<NamedShape> alt_;
};

TileCatalogue WorldShapes::tiles_;
std::vector<NamedShape> WorldShapes::normal_;
std::vector<NamedShape> WorldShapes::alt_;

// The generated areas in both worlds: no two maps of an area share a silhouette, and no map's
// ways keep to one band of rows.
TEST_F(WorldShapes, EveryAreaVariesInShapeInBothWorlds) {
  ASSERT_FALSE(normal_.empty());
  ASSERT_FALSE(alt_.empty());
  const std::string normal = Report(normal_), alt = Report(alt_);
  EXPECT_TRUE(normal.empty()) << "the normal world:\n" << normal;
  EXPECT_TRUE(alt.empty()) << "the alternative world:\n" << alt;
}

}  // namespace
