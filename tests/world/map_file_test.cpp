// The map file: writing then reading gives back every field, the bytes sit where the format
// puts them, and every kind of damaged file is refused without reading past its end.
#include "world/map_file.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <random>

#include "platform/kit.h"
#include "shell/shell_state.h"
#include "tests/world/world_fixture.h"

namespace {

using world_test::WorldTest;

// Every field set to a value that differs from its neighbours and from the defaults.
MapBuilder FullMap() {
  MapBuilder map;
  map.TileSet("chip_表.png").Background("bg_cave.png").Music("BGM_Dungeon.mp3");
  // Tile values run from -20 to 279, so negative cells and cells above 255 both have to
  // round-trip.
  for (int column = 0; column < kMapColumns; ++column) {
    for (int row = 0; row < kMapRows; ++row)
      map.Tile(column, row, (column * 7 + row * 3) % 300 - 20);
  }
  for (int id = 0; id < kTileIdCount; ++id) map.Attr(id, (id * 5) % 17 - 2);
  for (int i = 0; i < kMaxPlacedEnemies; ++i) map.Enemy(i % 76, i % 47, i % 16);
  for (int slot = 0; slot < kRandomSpawnKinds; ++slot) map.RandomSpawn(slot, slot * 3 - 4);
  map.EnemySet(12);
  for (int i = 0; i < kMaxTreasureBoxes; ++i) map.Box(i + 1, 40 - i, i * 2 + 1);
  // Gate 2 has coordinates off the grid and gate 3 a closed value of -1; the round trip expects
  // both back as given.
  map.Gate(0, 10, 11, 1).Gate(1, 12, 13, 7).Gate(2, -3, 99, 0).Gate(3, 75, 46, -1);
  for (int i = 0; i < kMaxPlatforms; ++i) map.Platform(i + 2, 45 - i % 40, i % 9);
  for (int flag = 0; flag < kMapFlagCount; ++flag) map.Flag(flag, flag % 3);
  return map;
}

// ASSERT on the tables ends this helper at the first wrong cell or attribute, instead of flooding
// the output with thousands of failures.
void ExpectSameMap(const MapData& expected, const MapData& actual) {
  EXPECT_EQ(actual.tileSetName, expected.tileSetName);
  EXPECT_EQ(actual.backgroundName, expected.backgroundName);
  EXPECT_EQ(actual.musicName, expected.musicName);
  // In memory the cells are kept column by column: index i is column i / kMapRows, row i %
  // kMapRows. This is unlike the row-by-row order on disk.
  for (std::size_t i = 0; i < expected.tiles.cells.size(); ++i) {
    ASSERT_EQ(actual.tiles.cells[i], expected.tiles.cells[i])
        << "cell column " << i / kMapRows << " row " << i % kMapRows;
  }
  for (int id = 0; id < kTileIdCount; ++id)
    ASSERT_EQ(actual.attrs.attr[id], expected.attrs.attr[id]) << "attribute of id " << id;
  ASSERT_EQ(actual.enemyCount, expected.enemyCount);
  for (int i = 0; i < expected.enemyCount; ++i) {
    EXPECT_EQ(actual.enemies[i].column, expected.enemies[i].column) << "enemy " << i;
    EXPECT_EQ(actual.enemies[i].row, expected.enemies[i].row) << "enemy " << i;
    EXPECT_EQ(actual.enemies[i].templateSlot, expected.enemies[i].templateSlot) << "enemy " << i;
  }
  EXPECT_EQ(actual.randomSpawnAllowed, expected.randomSpawnAllowed);
  EXPECT_EQ(actual.enemySet, expected.enemySet);
  ASSERT_EQ(actual.boxCount, expected.boxCount);
  for (int i = 0; i < expected.boxCount; ++i) {
    EXPECT_EQ(actual.boxes[i].column, expected.boxes[i].column) << "box " << i;
    EXPECT_EQ(actual.boxes[i].row, expected.boxes[i].row) << "box " << i;
    EXPECT_EQ(actual.boxes[i].contents, expected.boxes[i].contents) << "box " << i;
  }
  for (int i = 0; i < kGateCount; ++i) {
    EXPECT_EQ(actual.gates[i].closed, expected.gates[i].closed) << "gate " << i;
    EXPECT_EQ(actual.gates[i].column, expected.gates[i].column) << "gate " << i;
    EXPECT_EQ(actual.gates[i].row, expected.gates[i].row) << "gate " << i;
  }
  ASSERT_EQ(actual.platformCount, expected.platformCount);
  for (int i = 0; i < expected.platformCount; ++i) {
    EXPECT_EQ(actual.platforms[i].column, expected.platforms[i].column) << "platform " << i;
    EXPECT_EQ(actual.platforms[i].row, expected.platforms[i].row) << "platform " << i;
    EXPECT_EQ(actual.platforms[i].mode, expected.platforms[i].mode) << "platform " << i;
  }
  EXPECT_EQ(actual.mapFlags, expected.mapFlags);
}

// Reads a little-endian 32-bit int. The unsigned char cast keeps bytes of 0x80 and above from
// sign-extending, so FF FF FF FF gives -1.
int IntAt(const std::string& bytes, std::size_t offset) {
  uint32_t raw = 0;
  for (int i = 0; i < 4; ++i)
    raw |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
  return static_cast<int>(raw);
}

// Writes value as four little-endian bytes over what is there, the inverse of IntAt. The string
// must already reach offset + 4.
void PutIntAt(std::string* bytes, std::size_t offset, int value) {
  const uint32_t raw = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) (*bytes)[offset + i] = static_cast<char>((raw >> (8 * i)) & 0xFF);
}

// Offsets of a small map's fields, computed from the format for the builder below.
struct SmallMapLayout {
  // Byte offset where each section starts; end is the file's total size.
  std::size_t grid, attrs, enemyCount, spawnFlags, enemySet, boxCount, gates, platformCount, flags,
      end;
};

constexpr int kSmallEnemies = 2;
constexpr int kSmallBoxes = 3;
constexpr int kSmallPlatforms = 2;

// Two enemies, three boxes and two platforms, matching the constants above; the second enemy uses
// template slot 15.
MapBuilder SmallMap() {
  MapBuilder map;
  map.TileSet("tiles.png").Background("bg.png").Music("m.mp3");
  map.Tile(3, 4, 17).Tile(77, 47, 9).Attr(17, 12);
  map.Enemy(5, 6, 0).Enemy(7, 8, 15).EnemySet(3);
  map.Box(1, 2, 3).Box(4, 5, 6).Box(7, 8, 9);
  map.Gate(0, 20, 21);
  map.Platform(10, 11, 1).Platform(12, 13, 6);
  map.Flag(1);
  return map;
}

SmallMapLayout LayoutOf(const MapData& map) {
  SmallMapLayout l{};
  // Four leading bytes come first. Each name then takes a 4-byte length, its bytes and a zero,
  // giving 4 + 3 × 5 = 19 plus the name lengths; for the small map that is 19 + 9 + 6 + 5 = 39.
  l.grid = 19 + map.tileSetName.size() + map.backgroundName.size() + map.musicName.size();
  l.attrs = l.grid + kMapColumns * kMapRows * 4;
  l.enemyCount = l.attrs + kTileIdCount * 4;
  // Each enemy, box and platform takes 12 bytes (three ints) after its 4-byte count. The spawn
  // flags take 36 bytes, the gates 48 (12 each, as closed, column, row) and the flags 32.
  l.spawnFlags = l.enemyCount + 4 + 12 * map.enemyCount;
  l.enemySet = l.spawnFlags + 36;
  l.boxCount = l.enemySet + 4;
  l.gates = l.boxCount + 4 + 12 * map.boxCount;
  l.platformCount = l.gates + 48;
  l.flags = l.platformCount + 4 + 12 * map.platformCount;
  l.end = l.flags + 32;
  return l;
}

TEST(MapFile, WritingThenReadingGivesBackEveryField) {
  const MapBuilder map = FullMap();
  MapData read;
  ASSERT_EQ(DecodeMapFile(map.Bytes(), &read), MapFileStatus::kOk);
  ExpectSameMap(map.Data(), read);
  // A full map fills every table, so its size is the format's largest, less the room kept for
  // three names, plus the names it has.
  EXPECT_EQ(static_cast<int>(map.Bytes().size()),
            kMaxMapFileBytes - 3 * kMaxMapAssetName +
                static_cast<int>(map.Data().tileSetName.size() + map.Data().backgroundName.size() +
                                 map.Data().musicName.size()))
      << "a full map is the largest file apart from its names";
}

TEST(MapFile, FieldsSitWhereTheFormatPutsThem) {
  const MapBuilder map = SmallMap();
  const std::string bytes = map.Bytes();
  const SmallMapLayout l = LayoutOf(map.Data());
  ASSERT_EQ(bytes.size(), l.end);
  // Byte 4 holds the tile-set name length. The name starts at byte 8 and is stored with its zero,
  // 10 bytes for 9 characters, so the next length is at 18.
  EXPECT_EQ(IntAt(bytes, 4), 9);  // "tiles.png"
  EXPECT_EQ(std::string(bytes.data() + 8, 10), std::string("tiles.png\0", 10));
  EXPECT_EQ(IntAt(bytes, 18), 6);  // "bg.png"
  // The grid is stored row by row: row 4, column 3 and row 47, column 77.
  EXPECT_EQ(IntAt(bytes, l.grid + 4 * (4 * kMapColumns + 3)), 17);
  EXPECT_EQ(IntAt(bytes, l.grid + 4 * (47 * kMapColumns + 77)), 9);
  EXPECT_EQ(IntAt(bytes, l.attrs + 4 * 17), 12);
  EXPECT_EQ(IntAt(bytes, l.enemyCount), kSmallEnemies);
  // Enemies start 4 bytes after their count, 12 bytes each, and the template slot is the third
  // int: +4 +12 +8.
  EXPECT_EQ(IntAt(bytes, l.enemyCount + 4 + 12 + 8), 15);  // second enemy's template slot
  EXPECT_EQ(IntAt(bytes, l.enemySet), 3);
  EXPECT_EQ(IntAt(bytes, l.boxCount), kSmallBoxes);
  // A gate is stored as closed, column, row.
  EXPECT_EQ(IntAt(bytes, l.gates), 1);
  EXPECT_EQ(IntAt(bytes, l.gates + 4), 20);
  EXPECT_EQ(IntAt(bytes, l.gates + 8), 21);
  EXPECT_EQ(IntAt(bytes, l.platformCount), kSmallPlatforms);
  // Each flag is a 4-byte int, so flag 1 sits at flags + 4.
  EXPECT_EQ(IntAt(bytes, l.flags + 4), 1);
}

TEST(MapFile, NameEndsAtAnEarlyZeroAndTrailingBytesAreIgnored) {
  MapBuilder map = SmallMap();
  std::string bytes = map.Bytes();
  // The stored length stays 9, so the reader still steps over 10 bytes and the later names and
  // fields line up; only the name stops at the zero.
  bytes[8 + 5] = '\0';  // "tiles\0png"
  bytes += "trailing garbage";
  MapData read;
  ASSERT_EQ(DecodeMapFile(bytes, &read), MapFileStatus::kOk);
  EXPECT_EQ(read.tileSetName, "tiles");
  EXPECT_EQ(read.musicName, "m.mp3");
}

TEST(MapFile, EveryCutOffFileIsRefused) {
  const MapBuilder map = SmallMap();
  const std::string bytes = map.Bytes();
  const SmallMapLayout l = LayoutOf(map.Data());
  std::vector<std::size_t> cuts;
  // The cuts are every byte through the names and the first two cells, every 257th byte through
  // the large grid and attribute tables, and every byte from just before the enemy count up to,
  // but not including, the full length.
  for (std::size_t at = 0; at < l.grid + 8; ++at) cuts.push_back(at);  // names
  for (std::size_t at = l.grid + 8; at < l.enemyCount; at += 257) cuts.push_back(at);
  for (std::size_t at = l.enemyCount - 2; at < l.end; ++at) cuts.push_back(at);  // the tail
  for (const std::size_t cut : cuts) {
    MapData read;
    // A value other than 0 shows that a refusal resets the map rather than leaving it untouched.
    read.enemyCount = 77;
    ASSERT_EQ(DecodeMapFile(std::string_view(bytes).substr(0, cut), &read),
              MapFileStatus::kTruncated)
        << "cut at " << cut;
    EXPECT_EQ(read.enemyCount, 0) << "a refused file leaves an empty map";
  }
}

// A named change to a good file, and the status the reader must give for it.
struct Corruption {
  const char* what;
  std::function<void(std::string*, const SmallMapLayout&)> apply;
  MapFileStatus expected;
};

TEST(MapFile, DamagedFilesAreRefusedAsAWhole) {
  // Lengths outside 0 to 255 are bad, and counts above the tables or below zero are too many.
  // Templates outside 0 to 15 are bad. A count within range that runs past the stored entries is
  // truncated.
  const Corruption corruptions[] = {
      {"negative tile-set name length",
       [](std::string* b, const SmallMapLayout&) { PutIntAt(b, 4, -1); },
       MapFileStatus::kBadNameLength},
      {"most negative name length",
       [](std::string* b, const SmallMapLayout&) { PutIntAt(b, 4, INT_MIN); },
       MapFileStatus::kBadNameLength},
      {"name length 256", [](std::string* b, const SmallMapLayout&) { PutIntAt(b, 4, 256); },
       MapFileStatus::kBadNameLength},
      {"huge background name length",
       [](std::string* b, const SmallMapLayout&) { PutIntAt(b, 18, INT_MAX); },
       MapFileStatus::kBadNameLength},
      {"name length past the end",
       [](std::string* b, const SmallMapLayout&) {
         // 255 is an allowed length, so only the missing bytes can make this case fail.
         PutIntAt(b, 4, 255);
         b->resize(200);
       },
       MapFileStatus::kTruncated},
      {"129 enemies",
       [](std::string* b, const SmallMapLayout& l) { PutIntAt(b, l.enemyCount, 129); },
       MapFileStatus::kTooManyEnemies},
      {"negative enemy count",
       [](std::string* b, const SmallMapLayout& l) { PutIntAt(b, l.enemyCount, -1); },
       MapFileStatus::kTooManyEnemies},
      {"enemy template 16",
       [](std::string* b, const SmallMapLayout& l) { PutIntAt(b, l.enemyCount + 12, 16); },
       MapFileStatus::kBadEnemyTemplate},
      {"enemy template -1",
       [](std::string* b, const SmallMapLayout& l) { PutIntAt(b, l.enemyCount + 12, -1); },
       MapFileStatus::kBadEnemyTemplate},
      {"17 boxes", [](std::string* b, const SmallMapLayout& l) { PutIntAt(b, l.boxCount, 17); },
       MapFileStatus::kTooManyBoxes},
      {"negative box count",
       [](std::string* b, const SmallMapLayout& l) { PutIntAt(b, l.boxCount, INT_MIN); },
       MapFileStatus::kTooManyBoxes},
      {"65 platforms",
       [](std::string* b, const SmallMapLayout& l) { PutIntAt(b, l.platformCount, 65); },
       MapFileStatus::kTooManyPlatforms},
      {"negative platform count",
       [](std::string* b, const SmallMapLayout& l) { PutIntAt(b, l.platformCount, -5); },
       MapFileStatus::kTooManyPlatforms},
      {"16 boxes but only 3 stored",
       [](std::string* b, const SmallMapLayout& l) { PutIntAt(b, l.boxCount, 16); },
       MapFileStatus::kTruncated},
  };
  const MapBuilder map = SmallMap();
  const SmallMapLayout layout = LayoutOf(map.Data());
  for (const Corruption& corruption : corruptions) {
    std::string bytes = map.Bytes();
    // Each change starts from a fresh copy of the good file, so changes never stack.
    corruption.apply(&bytes, layout);
    MapData read;
    EXPECT_EQ(DecodeMapFile(bytes, &read), corruption.expected) << corruption.what;
    // A refusal found after the names were read still leaves no boxes and no tile-set name: the
    // whole map is cleared.
    EXPECT_EQ(read.boxCount, 0) << corruption.what;
    EXPECT_TRUE(read.tileSetName.empty()) << corruption.what;
  }
}

TEST(MapFile, RandomDamageNeverReadsPastTheFileOrTheTables) {
  const MapBuilder map = SmallMap();
  const std::string original = map.Bytes();
  const SmallMapLayout layout = LayoutOf(map.Data());
  // A fixed seed makes the 3000 rounds the same on every run.
  std::mt19937 random(1234);
  // Damage lands where lengths and counts live: the names and everything after the grid.
  std::uniform_int_distribution<std::size_t> head(0, layout.grid + 3);
  std::uniform_int_distribution<std::size_t> tail(layout.enemyCount, original.size() - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 3000; ++round) {
    std::string bytes = original;
    for (int hit = 0; hit < 3; ++hit) {
      // Three bytes per round are each set to any value, about half of them in the names and half
      // in the tail.
      const std::size_t at = (random() % 2 == 0) ? head(random) : tail(random);
      bytes[at] = static_cast<char>(byte(random));
    }
    // Every fifth round is also cut to a random length shorter than the file.
    if (round % 5 == 0) bytes.resize(random() % bytes.size());
    MapData read;
    // Refused files pass. An accepted one must have counts and a name length within the tables.
    if (DecodeMapFile(bytes, &read) != MapFileStatus::kOk) continue;
    ASSERT_GE(read.enemyCount, 0);
    ASSERT_LE(read.enemyCount, kMaxPlacedEnemies);
    ASSERT_LE(read.boxCount, kMaxTreasureBoxes);
    ASSERT_LE(read.platformCount, kMaxPlatforms);
    ASSERT_LE(read.tileSetName.size(), 255u);
  }
}

TEST(MapFile, PictureAndMusicNamesMustStayInTheirFolders) {
  // Each of these is refused: a parent-folder step, slashes of either kind, a drive colon, a
  // doubled dot, a control byte and a lone lead byte.
  const char* refused[] = {"..\\save\\SaveData01.sav",
                           "a/b.png",
                           "c:x.png",
                           "x\\y.png",
                           "..png",
                           "bad\x01.png",
                           "\x95"};  // the last: a lead byte with no trail
  for (const char* name : refused) {
    MapData read;
    EXPECT_EQ(DecodeMapFile(MapBuilder().Background(name).Bytes(), &read),
              MapFileStatus::kUnsafeName)
        << name;
  }
  // A double-byte character whose trail byte is '\' is one character, not a separator.
  MapData read;
  EXPECT_EQ(DecodeMapFile(MapBuilder().Music("表ソ能.mp3").Bytes(), &read), MapFileStatus::kOk);
  EXPECT_EQ(read.musicName, "表ソ能.mp3");
}

// The builder writes whatever name it is given. The limit is checked only when reading, and 255 is
// the longest length accepted.
TEST(MapFile, AnOverlongNameIsWrittenAsGivenAndRefusedOnReading) {
  MapData read;
  EXPECT_EQ(DecodeMapFile(MapBuilder().TileSet(std::string(256, 'a')).Bytes(), &read),
            MapFileStatus::kBadNameLength);
  EXPECT_EQ(DecodeMapFile(MapBuilder().TileSet(std::string(255, 'a')).Bytes(), &read),
            MapFileStatus::kOk);
}

class MapFileOnDisk : public WorldTest {};

TEST_F(MapFileOnDisk, SavedMapReadsBackThroughTheKit) {
  const MapBuilder map = FullMap();
  // The map written through the kit's game path is read back through ReadMapFile, and a map never
  // written gives kMissing.
  ASSERT_EQ(map.Save(GamePath("\\map\\Main_1-1.map")), 1);
  MapData read;
  ASSERT_EQ(ReadMapFile(GamePath("\\map\\Main_1-1.map"), &read), MapFileStatus::kOk);
  ExpectSameMap(map.Data(), read);
  EXPECT_EQ(ReadMapFile(GamePath("\\map\\Main_9-9.map"), &read), MapFileStatus::kMissing);
}

TEST_F(MapFileOnDisk, AnEnormousFileIsReadOnlyAsFarAsAMapGoes) {
  std::string bytes = SmallMap().Bytes();
  // A mebibyte of 0x7F follows a good map. The read stops where the map ends, and the box count
  // still comes back as 3.
  bytes.append(std::size_t{1} << 20, '\x7F');
  WriteFile("map/Big_1-1.map", bytes);
  MapData read;
  EXPECT_EQ(ReadMapFile(GamePath("\\map\\Big_1-1.map"), &read), MapFileStatus::kOk);
  EXPECT_EQ(read.boxCount, kSmallBoxes);
}

}  // namespace
