// The tile grid: attribute lookups at the field's edges, tile ids outside the table, direct
// cell access outside the grid, and the inclusive box test.
#include "world/tile_map.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

class TileMapTest : public ::testing::Test {
 protected:
  // Resetting before and after keeps each test's grid and attribute table from reaching the next
  // one.
  void SetUp() override { ResetTileMap(); }
  void TearDown() override { ResetTileMap(); }
};

TEST_F(TileMapTest, AttributeAtPixelFollowsTheCellAndStopsAtTheField) {
  tileAttrTable.attr[0] = 4;  // id 0's entry counts like any other
  tileAttrTable.attr[7] = 12;
  tileAttrTable.attr[9] = 10;
  // The playable field is 76 x 47 cells, 2432 x 1504 pixels, so (75, 46) is its last cell. Columns
  // 76-77 and row 47 are stored but read 0 by pixel.
  SetTileId(75, 46, 7);  // last playable cell
  SetTileId(76, 0, 7);   // stored, but outside the playable field
  SetTileId(0, 47, 7);
  SetTileId(1, 0, 9);
  struct Case {
    int x, y, expected;
  } cases[] = {
      {2431, 1503, 12}, {2400, 1472, 12}, {0, 0, 4},       {31, 31, 4},     {32, 0, 10},
      {63, 31, 10},     {2432, 0, 0},     {-1, 0, 0},      {0, -1, 0},      {0, 1504, 0},
      {2440, 10, 0},    {10, 1510, 0},    {INT_MIN, 0, 0}, {0, INT_MAX, 0},
  };
  // Off-field and negative pixels read 0 even though id 0's own entry is 4. Pixel (32, 0) falls in
  // cell (1, 0) and reads 10.
  for (const Case& c : cases) {
    EXPECT_EQ(TileAttrAt(c.x, c.y), c.expected) << "at (" << c.x << ", " << c.y << ")";
  }
}

TEST_F(TileMapTest, GridIsStoredColumnAfterColumn) {
  SetTileId(1, 0, 5);
  SetTileId(0, 1, 6);
  // The grid is column-major: cell (column, row) is stored at column * kMapRows + row, so (77, 47)
  // is the last element.
  EXPECT_EQ(tileMap.cells[1 * kMapRows + 0], 5);
  EXPECT_EQ(tileMap.cells[0 * kMapRows + 1], 6);
  EXPECT_EQ(TileIdAt(77, 47), 0);
  SetTileId(77, 47, 3);
  EXPECT_EQ(tileMap.cells.back(), 3);
}

TEST_F(TileMapTest, IdsOutsideTheTableIndexNothing) {
  tileAttrTable.attr.fill(11);
  const int ids[] = {256, 1000, -1, INT_MIN, INT_MAX};
  // Negative ids and ids of 256 or more read attribute 0 everywhere and have no picture, even with
  // every table entry set to 11.
  for (const int id : ids) {
    SetTileId(2, 2, id);
    EXPECT_EQ(AttrOfTileId(id), 0) << id;
    EXPECT_EQ(TileAttrAt(2 * 32 + 5, 2 * 32 + 5), 0) << id;
    EXPECT_EQ(CellAttr(2, 2), 0) << id;
    EXPECT_FALSE(TileIdHasPicture(id)) << id;
  }
  // 224-255 keep their attribute but have no picture.
  tileAttrTable.attr[240] = 12;
  SetTileId(2, 2, 240);
  EXPECT_EQ(CellAttr(2, 2), 12);
  EXPECT_FALSE(TileIdHasPicture(240));
  // Only ids 1-223 have a picture, the 224 cells of the tile sheet less id 0.
  EXPECT_FALSE(TileIdHasPicture(224));
  EXPECT_TRUE(TileIdHasPicture(223));
  EXPECT_FALSE(TileIdHasPicture(0));
}

TEST_F(TileMapTest, CellsOutsideTheGridReadZeroAndIgnoreWrites) {
  tileAttrTable.attr[0] = 9;
  const uint32_t emptyHash = TileMapHash();
  const int cells[][2] = {{-1, 0}, {0, -1}, {78, 0}, {0, 48}, {INT_MAX, INT_MAX}, {INT_MIN, 3}};
  for (const auto& cell : cells) {
    // Writes outside the 78 x 48 grid must leave the hash unchanged, as the check after the loop
    // shows.
    SetTileId(cell[0], cell[1], 42);
    EXPECT_EQ(TileIdAt(cell[0], cell[1]), 0);
    EXPECT_EQ(CellAttr(cell[0], cell[1]), 0) << "outside the grid is empty, whatever id 0 says";
  }
  EXPECT_EQ(TileMapHash(), emptyHash);
  SetTileId(10, 10, 42);
  EXPECT_NE(TileMapHash(), emptyHash);
}

TEST(PointInBox, EdgesAreInside) {
  struct Case {
    int px, py, expected;
  } cases[] = {
      {10, 20, 1}, {30, 40, 1}, {10, 40, 1}, {20, 30, 1},
      {9, 20, 0},  {31, 20, 0}, {10, 19, 0}, {10, 41, 0},
  };
  for (const Case& c : cases) {
    // The box is x 10 to 30 and y 20 to 40, with all four edges counted as inside.
    EXPECT_EQ(PointInBox(c.px, c.py, 10, 30, 20, 40), c.expected) << c.px << ", " << c.py;
  }
}

}  // namespace
