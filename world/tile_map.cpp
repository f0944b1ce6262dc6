// The tile grid, the attribute table and their queries.
#include "world/tile_map.h"

// Holds the loaded grid and its attribute table and answers queries on them, turning any
// out-of-range pixel, cell or id into 0 so callers need no bounds checks; pixel reads go pixel to
// cell to id to attribute.
TileMap tileMap;
TileAttrTable tileAttrTable;

namespace {

bool InGrid(int column, int row) {
  return column >= 0 && column < kMapColumns && row >= 0 && row < kMapRows;
}

}  // namespace

int TileAttrAt(int x, int y) {
  // Bounds are the playable 76 x 47 field, so the extra stored column and row read as 0 here but
  // not through CellAttr.
  if (x < 0 || x >= kFieldWidth || y < 0 || y >= kFieldHeight) return 0;
  return AttrOfTileId(TileIdAt(x / kTilePixels, y / kTilePixels));
}

int PointInBox(int px, int py, int left, int right, int top, int bottom) {
  return (left <= px && px <= right && top <= py && py <= bottom) ? 1 : 0;
}

int TileIdAt(int column, int row) {
  if (!InGrid(column, row)) return 0;
  // Column-major: column 2, row 5 is cells[2 * 48 + 5], cells[101].
  return tileMap.cells[column * kMapRows + row];
}

void SetTileId(int column, int row, int id) {
  if (!InGrid(column, row)) return;
  tileMap.cells[column * kMapRows + row] = id;
}

int AttrOfTileId(int id) {
  if (id < 0 || id >= kTileIdCount) return 0;
  return tileAttrTable.attr[id];
}

int CellAttr(int column, int row) {
  if (!InGrid(column, row)) return 0;
  return AttrOfTileId(TileIdAt(column, row));
}

bool TileIdHasPicture(int id) { return id > 0 && id < kTilePictureCount; }

uint32_t TileMapHash() {
  uint32_t hash = 2166136261u;
  for (const int id : tileMap.cells) {
    const uint32_t value = static_cast<uint32_t>(id);
    for (int shift = 0; shift < 32; shift += 8) {
      // Each id goes in as four bytes, low byte first, negatives included.
      hash ^= (value >> shift) & 0xFFu;
      hash *= 16777619u;
    }
  }
  return hash;
}

void ResetTileMap() {
  tileMap = TileMap{};
  tileAttrTable = TileAttrTable{};
}
