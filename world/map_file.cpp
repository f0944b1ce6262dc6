// Reading and writing the binary map file. A map file is outside input: every length and count
// is checked before it is used, and a file that breaks any rule is refused as a whole.
#include "world/map_file.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/kit.h"

namespace {

// Little-endian reader over the bytes of a file; a read that would run past the end fails and
// leaves the reader at the end, so every later read fails too.
class ByteReader {
 public:
  // The reader keeps only a view, so the bytes must outlive it.
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

  bool Int(int* value) {
    // Written as size minus position rather than position plus 4. The position never exceeds the
    // size, so the subtraction cannot wrap and the sum cannot overflow.
    if (bytes_.size() - at_ < 4) return Fail();
    uint32_t raw = 0;
    for (int i = 0; i < 4; ++i) {
      // Bytes are widened through unsigned char so that a byte such as 0xFF is not sign-extended.
      // Bytes 01 00 00 00 read as 1, and FF FF FF FF read as -1 after the int32_t cast.
      raw |= static_cast<uint32_t>(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i);
    }
    at_ += 4;
    *value = static_cast<int32_t>(raw);
    return true;
  }

  bool Bytes(std::size_t count, std::string_view* out) {
    // The same subtraction form lets a huge count fail instead of overflowing the position.
    if (bytes_.size() - at_ < count) return Fail();
    *out = bytes_.substr(at_, count);
    at_ += count;
    return true;
  }

 private:
  // Moving to the end makes every later Int or Bytes call fail, so a chain of reads may check only
  // its last result.
  bool Fail() {
    at_ = bytes_.size();
    return false;
  }

  std::string_view bytes_;
  std::size_t at_ = 0;
};

// The value goes out low byte first in two's complement, so -1 becomes FF FF FF FF and reads back
// as -1.
void PutInt(std::string* out, int value) {
  const uint32_t raw = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>((raw >> (8 * i)) & 0xFFu));
}

// The length excludes the trailing zero, matching ReadName, which reads length + 1 bytes.
void PutName(std::string* out, const TextBuffer& name) {
  PutInt(out, static_cast<int>(name.size()));
  out->append(name);
  out->push_back('\0');
}

// A name is its length, then length + 1 bytes of which the last is the terminating zero.
MapFileStatus ReadName(ByteReader* reader, TextBuffer* name) {
  int length = 0;
  if (!reader->Int(&length)) return MapFileStatus::kTruncated;
  // The length is bounded before the + 1 and the size_t cast, so neither can overflow. A length of
  // 0 gives an empty name followed by its terminator.
  if (length < 0 || length > kMaxMapAssetName) return MapFileStatus::kBadNameLength;
  std::string_view bytes;
  if (!reader->Bytes(static_cast<std::size_t>(length) + 1, &bytes)) {
    return MapFileStatus::kTruncated;
  }
  // The game holds names as zero-terminated text: an early zero ends the name.
  const std::string_view text = bytes.substr(0, static_cast<std::size_t>(length));
  *name = TextBuffer(text.substr(0, std::min(text.size(), text.find('\0'))));
  // The check runs on the name after truncation at the first zero, so bytes past an embedded zero
  // are neither kept nor checked.
  if (!NameStaysInFolder(*name)) return MapFileStatus::kUnsafeName;
  return MapFileStatus::kOk;
}

// Stops at the first failed read. Values already read stay written, and DecodeMapFile wipes them.
bool ReadInts(ByteReader* reader, int* values, int count) {
  for (int i = 0; i < count; ++i) {
    if (!reader->Int(&values[i])) return false;
  }
  return true;
}

// Short-circuits in order a, b, c, so a failure leaves the later fields untouched.
bool ReadTriple(ByteReader* reader, int* a, int* b, int* c) {
  return reader->Int(a) && reader->Int(b) && reader->Int(c);
}

// A negative count is reported with the caller's too-many status, the same as one above the
// maximum.
MapFileStatus ReadCount(ByteReader* reader, int maximum, MapFileStatus tooMany, int* count) {
  if (!reader->Int(count)) return MapFileStatus::kTruncated;
  if (*count < 0 || *count > maximum) return tooMany;
  return MapFileStatus::kOk;
}

// Names come in file order: tile set, background, music. The first failure stops the rest.
MapFileStatus ReadNames(ByteReader* reader, MapData* map) {
  MapFileStatus status = ReadName(reader, &map->tileSetName);
  if (status == MapFileStatus::kOk) status = ReadName(reader, &map->backgroundName);
  if (status == MapFileStatus::kOk) status = ReadName(reader, &map->musicName);
  return status;
}

// The file stores the grid row by row; TileMap keeps it column by column.
bool ReadGrid(ByteReader* reader, MapData* map) {
  for (int row = 0; row < kMapRows; ++row) {
    for (int column = 0; column < kMapColumns; ++column) {
      // The file is row-major while the array is column-major. Column 2, row 5 lands at index 2 *
      // kMapRows + 5.
      if (!reader->Int(&map->tiles.cells[column * kMapRows + row])) return false;
    }
  }
  // The attribute table follows the grid directly with no count field, always kTileIdCount ints.
  return ReadInts(reader, map->attrs.attr.data(), kTileIdCount);
}

MapFileStatus ReadEnemies(ByteReader* reader, MapData* map) {
  const MapFileStatus status =
      ReadCount(reader, kMaxPlacedEnemies, MapFileStatus::kTooManyEnemies, &map->enemyCount);
  if (status != MapFileStatus::kOk) return status;
  for (int i = 0; i < map->enemyCount; ++i) {
    PlacedEnemy& enemy = map->enemies[i];
    if (!ReadTriple(reader, &enemy.column, &enemy.row, &enemy.templateSlot)) {
      return MapFileStatus::kTruncated;
    }
    // One bad slot refuses the whole file. The random-spawn flags and the enemy set number are
    // read without a range check.
    if (enemy.templateSlot < 0 || enemy.templateSlot >= kEnemyTemplateSlots) {
      return MapFileStatus::kBadEnemyTemplate;
    }
  }
  if (!ReadInts(reader, map->randomSpawnAllowed.data(), kRandomSpawnKinds)) {
    return MapFileStatus::kTruncated;
  }
  return reader->Int(&map->enemySet) ? MapFileStatus::kOk : MapFileStatus::kTruncated;
}

MapFileStatus ReadObjects(ByteReader* reader, MapData* map) {
  MapFileStatus status =
      ReadCount(reader, kMaxTreasureBoxes, MapFileStatus::kTooManyBoxes, &map->boxCount);
  if (status != MapFileStatus::kOk) return status;
  for (int i = 0; i < map->boxCount; ++i) {
    MapBoxEntry& box = map->boxes[i];
    if (!ReadTriple(reader, &box.column, &box.row, &box.contents)) {
      return MapFileStatus::kTruncated;
    }
  }
  // The file has no gate count: exactly kGateCount triples always follow the boxes.
  for (MapGateEntry& gate : map->gates) {
    if (!ReadTriple(reader, &gate.closed, &gate.column, &gate.row)) {
      return MapFileStatus::kTruncated;
    }
  }
  status = ReadCount(reader, kMaxPlatforms, MapFileStatus::kTooManyPlatforms, &map->platformCount);
  if (status != MapFileStatus::kOk) return status;
  for (int i = 0; i < map->platformCount; ++i) {
    MapPlatformEntry& platform = map->platforms[i];
    if (!ReadTriple(reader, &platform.column, &platform.row, &platform.mode)) {
      return MapFileStatus::kTruncated;
    }
  }
  return ReadInts(reader, map->mapFlags.data(), kMapFlagCount) ? MapFileStatus::kOk
                                                               : MapFileStatus::kTruncated;
}

// Field order must mirror EncodeMapFile exactly. On failure, map may hold the fields read so far.
MapFileStatus DecodeInto(std::string_view bytes, MapData* map) {
  ByteReader reader(bytes);
  if (!reader.Int(&map->header)) return MapFileStatus::kTruncated;
  MapFileStatus status = ReadNames(&reader, map);
  if (status != MapFileStatus::kOk) return status;
  if (!ReadGrid(&reader, map)) return MapFileStatus::kTruncated;
  status = ReadEnemies(&reader, map);
  if (status != MapFileStatus::kOk) return status;
  return ReadObjects(&reader, map);
}

// With a maximum of 128, -3 becomes 0 and 200 becomes 128.
int Bounded(int count, int maximum) { return count < 0 ? 0 : (count > maximum ? maximum : count); }

}  // namespace

const char* MapFileStatusText(MapFileStatus status) {
  switch (status) {
    case MapFileStatus::kOk:
      return "ok";
    case MapFileStatus::kMissing:
      return "missing";
    case MapFileStatus::kTruncated:
      return "truncated";
    case MapFileStatus::kBadNameLength:
      return "bad name length";
    case MapFileStatus::kUnsafeName:
      return "unsafe name";
    case MapFileStatus::kTooManyEnemies:
      return "too many enemies";
    case MapFileStatus::kTooManyBoxes:
      return "too many boxes";
    case MapFileStatus::kTooManyPlatforms:
      return "too many platforms";
    case MapFileStatus::kBadEnemyTemplate:
      return "bad enemy template";
  }
  // Reached only for a value outside the enumerators, such as one made by casting.
  return "unknown";
}

bool NameStaysInFolder(std::string_view name) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(name[i]);
    // The lead byte and its trail are skipped together. A lead byte as the last byte is an
    // incomplete character and refuses the name.
    if (IsSjisLeadByte(byte)) {
      // The trail byte belongs to the character even when it is '\' (0x5C).
      if (i + 1 >= name.size()) return false;
      ++i;
      continue;
    }
    // Control bytes 0x00-0x1F and DEL are refused outside double-byte characters.
    if (byte < 0x20 || byte == 0x7F) return false;
    if (byte == '/' || byte == '\\' || byte == ':') return false;
    // Only two adjacent dots are refused. A single dot, as in "tiles.png", passes.
    if (byte == '.' && i + 1 < name.size() && name[i + 1] == '.') return false;
  }
  return true;
}

MapFileStatus DecodeMapFile(std::string_view bytes, MapData* out) {
  *out = MapData{};
  const MapFileStatus status = DecodeInto(bytes, out);
  if (status != MapFileStatus::kOk) *out = MapData{};
  return status;
}

std::string EncodeMapFile(const MapData& map) {
  std::string out;
  // The reserve is an upper bound only when the counts are within their limits and the names are
  // at most 255 bytes.
  out.reserve(kMaxMapFileBytes);
  PutInt(&out, map.header);
  PutName(&out, map.tileSetName);
  PutName(&out, map.backgroundName);
  PutName(&out, map.musicName);
  for (int row = 0; row < kMapRows; ++row) {
    for (int column = 0; column < kMapColumns; ++column) {
      PutInt(&out, map.tiles.cells[column * kMapRows + row]);
    }
  }
  for (const int attribute : map.attrs.attr) PutInt(&out, attribute);
  // The written count always equals the number of entries written, so an out-of-range count cannot
  // desynchronise the reader. Entries past the bound are dropped.
  const int enemyCount = Bounded(map.enemyCount, kMaxPlacedEnemies);
  PutInt(&out, enemyCount);
  for (int i = 0; i < enemyCount; ++i) {
    PutInt(&out, map.enemies[i].column);
    PutInt(&out, map.enemies[i].row);
    PutInt(&out, map.enemies[i].templateSlot);
  }
  for (const int allowed : map.randomSpawnAllowed) PutInt(&out, allowed);
  PutInt(&out, map.enemySet);
  const int boxCount = Bounded(map.boxCount, kMaxTreasureBoxes);
  PutInt(&out, boxCount);
  for (int i = 0; i < boxCount; ++i) {
    PutInt(&out, map.boxes[i].column);
    PutInt(&out, map.boxes[i].row);
    PutInt(&out, map.boxes[i].contents);
  }
  for (const MapGateEntry& gate : map.gates) {
    PutInt(&out, gate.closed);
    PutInt(&out, gate.column);
    PutInt(&out, gate.row);
  }
  const int platformCount = Bounded(map.platformCount, kMaxPlatforms);
  PutInt(&out, platformCount);
  for (int i = 0; i < platformCount; ++i) {
    PutInt(&out, map.platforms[i].column);
    PutInt(&out, map.platforms[i].row);
    PutInt(&out, map.platforms[i].mode);
  }
  for (const int flag : map.mapFlags) PutInt(&out, flag);
  return out;
}

MapFileStatus ReadMapFile(const TextBuffer& path, MapData* out) {
  *out = MapData{};
  // A handle of 0 is taken as an unopenable file and reported as kMissing.
  const int file = OpenTextFile(path.c_str(), 0);
  if (file == 0) return MapFileStatus::kMissing;
  // Read no more than the largest valid map: a longer file cannot make the reader go further.
  std::vector<char> buffer(kMaxMapFileBytes);
  int total = 0;
  // Stops when the buffer is full or a read returns 0 or less. Bytes past kMaxMapFileBytes are
  // never read, and a short read is decoded as whatever arrived.
  while (total < kMaxMapFileBytes) {
    const int got = ReadFileBytes(buffer.data() + total, kMaxMapFileBytes - total, file);
    if (got <= 0) break;
    total += got;
  }
  // The file is closed before decoding, so every decode status leaves it closed.
  CloseFile(file);
  return DecodeMapFile(std::string_view(buffer.data(), static_cast<std::size_t>(total)), out);
}

int WriteMapFile(const TextBuffer& path, const MapData& map) {
  const std::string bytes = EncodeMapFile(map);
  // WriteBinaryFile's result is returned unchanged as the 1 or 0 of the header.
  return WriteBinaryFile(path.c_str(), bytes.data(), static_cast<int>(bytes.size()));
}

// ---- MapBuilder --------------------------------------------------------------------------------

MapBuilder& MapBuilder::TileSet(std::string_view name) {
  // Names are stored unchecked. DecodeMapFile later refuses one that fails NameStaysInFolder or
  // exceeds 255 bytes.
  map_.tileSetName = TextBuffer(name);
  return *this;
}

MapBuilder& MapBuilder::Background(std::string_view name) {
  map_.backgroundName = TextBuffer(name);
  return *this;
}

MapBuilder& MapBuilder::Music(std::string_view name) {
  map_.musicName = TextBuffer(name);
  return *this;
}

MapBuilder& MapBuilder::Tile(int column, int row, int id) {
  // An out-of-range cell is ignored without notice, which lets Fill cover a rectangle that
  // overhangs the grid.
  if (column >= 0 && column < kMapColumns && row >= 0 && row < kMapRows) {
    map_.tiles.cells[column * kMapRows + row] = id;
  }
  return *this;
}

// Both corners are inclusive. When column0 exceeds column1 or row0 exceeds row1, nothing is
// written.
MapBuilder& MapBuilder::Fill(int column0, int row0, int column1, int row1, int id) {
  for (int column = column0; column <= column1; ++column) {
    for (int row = row0; row <= row1; ++row) Tile(column, row, id);
  }
  return *this;
}

MapBuilder& MapBuilder::Attr(int id, int attribute) {
  if (id >= 0 && id < kTileIdCount) map_.attrs.attr[id] = attribute;
  return *this;
}

MapBuilder& MapBuilder::Enemy(int column, int row, int templateSlot) {
  // An enemy past kMaxPlacedEnemies is dropped. The template slot is not checked here, and
  // DecodeMapFile refuses a slot outside 0-15.
  if (map_.enemyCount < kMaxPlacedEnemies)
    map_.enemies[map_.enemyCount++] = {column, row, templateSlot};
  return *this;
}

MapBuilder& MapBuilder::RandomSpawn(int templateSlot, int allowed) {
  // Only slots 0-8 have a random-spawn entry. Other slots are ignored.
  if (templateSlot >= 0 && templateSlot < kRandomSpawnKinds) {
    map_.randomSpawnAllowed[templateSlot] = allowed;
  }
  return *this;
}

MapBuilder& MapBuilder::EnemySet(int number) {
  map_.enemySet = number;
  return *this;
}

MapBuilder& MapBuilder::Box(int column, int row, int contents) {
  // A box past kMaxTreasureBoxes is dropped, and contents are stored as given.
  if (map_.boxCount < kMaxTreasureBoxes) map_.boxes[map_.boxCount++] = {column, row, contents};
  return *this;
}

MapBuilder& MapBuilder::Gate(int index, int column, int row, int closed) {
  // Gates are addressed by index rather than appended, so a later call for the same index replaces
  // the earlier one.
  if (index >= 0 && index < kGateCount) map_.gates[index] = {closed, column, row};
  return *this;
}

// A platform past kMaxPlatforms is dropped, and the mode is stored unchecked.
MapBuilder& MapBuilder::Platform(int column, int row, int mode) {
  if (map_.platformCount < kMaxPlatforms) {
    map_.platforms[map_.platformCount++] = {column, row, mode};
  }
  return *this;
}

MapBuilder& MapBuilder::Flag(int index, int value) {
  // Flag defaults to 1, the value the loader treats as set.
  if (index >= 0 && index < kMapFlagCount) map_.mapFlags[index] = value;
  return *this;
}
