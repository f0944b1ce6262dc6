// The binary map file: its contents as one value (MapData), the reader that checks every length
// and count before using it, the writer, and MapBuilder, which makes a map in a few lines for
// tests and the content tools.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "shell/text_buffer.h"
#include "world/tile_map.h"

constexpr int kMaxPlacedEnemies = 128;
constexpr int kEnemyTemplateSlots = 16;  // 0-10 the enemy set's kinds, 11-15 needle traps
constexpr int kRandomSpawnKinds = 9;     // template slots 0-8 may be spawned at random
constexpr int kMaxTreasureBoxes = 16;
constexpr int kGateCount = 4;
constexpr int kMaxPlatforms = 64;
constexpr int kMapFlagCount = 8;
constexpr int kMaxMapAssetName = 255;  // bytes of a tile-set, background or music name

// MapFlags indices.
constexpr int kMapFlagNoSaveCrystal = 0;
constexpr int kMapFlagDark = 1;
constexpr int kMapFlagSlowMagic = 2;
constexpr int kMapFlagFlatBackground = 3;  // the background scrolls horizontally only

struct PlacedEnemy {
  int column = 0;
  int row = 0;
  int templateSlot = 0;  // 0-15
};

struct MapBoxEntry {
  int column = 0;
  int row = 0;
  int contents = 0;  // 0-37
};

struct MapGateEntry {
  int closed = 0;  // 1 = a closed gate stands here; any other value = no gate
  int column = 0;
  int row = 0;
};

struct MapPlatformEntry {
  int column = 0;
  int row = 0;
  int mode = 0;  // 0-7
};

// Everything one map file holds, in file order. The grid is column-major like TileMap.
struct MapData {
  int header = 0;             // stored and ignored
  TextBuffer tileSetName;     // under "\data\"; empty = no tile pictures
  TextBuffer backgroundName;  // under "\data\"; empty = no background
  TextBuffer musicName;       // under "\sound\"; empty = silence
  TileMap tiles;
  TileAttrTable attrs;
  int enemyCount = 0;
  std::array<PlacedEnemy, kMaxPlacedEnemies> enemies{};
  std::array<int, kRandomSpawnKinds> randomSpawnAllowed{};
  int enemySet = 0;
  int boxCount = 0;
  std::array<MapBoxEntry, kMaxTreasureBoxes> boxes{};
  std::array<MapGateEntry, kGateCount> gates{};
  int platformCount = 0;
  std::array<MapPlatformEntry, kMaxPlatforms> platforms{};
  std::array<int, kMapFlagCount> mapFlags{};
};

enum class MapFileStatus {
  kOk,
  kMissing,         // the file cannot be opened
  kTruncated,       // the file ends inside a field
  kBadNameLength,   // a name length below 0 or above 255
  kUnsafeName,      // a picture or music name that would leave its folder
  kTooManyEnemies,  // a count below 0 or above its maximum
  kTooManyBoxes,
  kTooManyPlatforms,
  kBadEnemyTemplate,  // a placed enemy's template slot outside 0-15
};

const char* MapFileStatusText(MapFileStatus status);

// The largest file the reader looks at; anything after the last field is ignored.
constexpr int kMaxMapFileBytes = 4 + 3 * (4 + kMaxMapAssetName + 1) + kMapColumns * kMapRows * 4 +
                                 kTileIdCount * 4 + 4 + kMaxPlacedEnemies * 12 +
                                 kRandomSpawnKinds * 4 + 4 + 4 + kMaxTreasureBoxes * 12 +
                                 kGateCount * 12 + 4 + kMaxPlatforms * 12 + kMapFlagCount * 4;

// Decodes a whole map file. On any status but kOk *out is left as a fresh MapData.
MapFileStatus DecodeMapFile(std::string_view bytes, MapData* out);
// The file bytes of a map. Names are written as given (a name over 255 bytes makes a file the
// reader refuses); counts are limited by the arrays.
std::string EncodeMapFile(const MapData& map);

// Reads the file at a game path ("<start directory>\map\Home_1-1.map") through the kit.
MapFileStatus ReadMapFile(const TextBuffer& path, MapData* out);
// Writes the file at a game path; 1 written, 0 failed.
int WriteMapFile(const TextBuffer& path, const MapData& map);

// True when name can be appended to a folder path without leaving it: well-formed Shift-JIS,
// no control bytes, and no '/', '\', ':' or ".." outside double-byte characters.
bool NameStaysInFolder(std::string_view name);

// Builds a MapData call by call; every setter ignores indices outside its table.
class MapBuilder {
 public:
  MapBuilder& TileSet(std::string_view name);
  MapBuilder& Background(std::string_view name);
  MapBuilder& Music(std::string_view name);
  MapBuilder& Tile(int column, int row, int id);
  // Every cell of the rectangle column0 ... column1, row0 ... row1 (inclusive).
  MapBuilder& Fill(int column0, int row0, int column1, int row1, int id);
  MapBuilder& Attr(int id, int attribute);
  MapBuilder& Enemy(int column, int row, int templateSlot);
  MapBuilder& RandomSpawn(int templateSlot, int allowed);
  MapBuilder& EnemySet(int number);
  MapBuilder& Box(int column, int row, int contents);
  MapBuilder& Gate(int index, int column, int row, int closed = 1);
  MapBuilder& Platform(int column, int row, int mode);
  MapBuilder& Flag(int index, int value = 1);

  const MapData& Data() const { return map_; }
  std::string Bytes() const { return EncodeMapFile(map_); }
  int Save(const TextBuffer& path) const { return WriteMapFile(path, map_); }

 private:
  MapData map_;
};
