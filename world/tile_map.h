// The tile grid of the loaded map and its per-map attribute table, with the two queries every
// collision test in the game goes through.
#pragma once

#include <array>
#include <cstdint>

constexpr int kTilePixels = 32;
constexpr int kMapColumns = 78;  // stored; only the first 76 are playable
constexpr int kMapRows = 48;     // stored; only the first 47 are playable
constexpr int kFieldColumns = 76;
constexpr int kFieldRows = 47;
constexpr int kFieldWidth = kFieldColumns * kTilePixels;  // 2432 pixels
constexpr int kFieldHeight = kFieldRows * kTilePixels;    // 1504 pixels
constexpr int kTileIdCount = 256;                         // ids with an attribute
constexpr int kTilePictureCount = 224;  // ids with a picture in the tile-set sheet

// Tile ids the engine itself writes or draws.
constexpr int kTileBlock = 1;             // created blocks and crumbled floors
constexpr int kTileMovingPlatform = 2;    // picture of platform modes 0-3
constexpr int kTileBlinkingPlatform = 3;  // picture of platform modes 4-7

// Attribute thresholds shared by the world's own users.
constexpr int kAttrSolid = 11;  // 11 and above: solid, hides boxes and gates

// Column-major: the cell of column c and row r is cells[c * kMapRows + r].
struct TileMap {
  std::array<int, kMapColumns * kMapRows> cells{};
};

struct TileAttrTable {
  std::array<int, kTileIdCount> attr{};  // attribute of tile id 0 ... 255
};

extern TileMap tileMap;
extern TileAttrTable tileAttrTable;

// Attribute at a map pixel: 0 outside x 0-2431, y 0-1503.
int TileAttrAt(int x, int y);
// 1 when left <= px <= right and top <= py <= bottom.
int PointInBox(int px, int py, int left, int right, int top, int bottom);

// Direct cell access by column and row. Reading outside the 78 x 48 grid gives 0 and writing
// there does nothing, so object records read from a map file can never reach past the grid.
int TileIdAt(int column, int row);
void SetTileId(int column, int row, int id);
// Attribute of a tile id; an id outside 0-255 (only a corrupt map can hold one) indexes nothing
// and reads as 0.
int AttrOfTileId(int id);
// Attribute of the cell (column, row); 0 outside the grid.
int CellAttr(int column, int row);
// True for ids that have a picture in the tile-set sheet (1-223; 0 is empty).
bool TileIdHasPicture(int id);

// FNV-1a over every cell in storage order: one number that says whether two grids differ.
uint32_t TileMapHash();

void ResetTileMap();  // every cell 0 and every attribute 0
