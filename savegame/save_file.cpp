// SaveGame and LoadGame: the slot file's layout, its sum, and the checks a file from the disk
// passes before it replaces anything of the running game.
#include "savegame/save_file.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "items/hud.h"
#include "platform/kit.h"
#include "player/player_state.h"
#include "savegame/new_game.h"
#include "scenes/title.h"
#include "shell/shell_state.h"
#include "world/map_file.h"
#include "world/map_load.h"
#include "world/world_state.h"

namespace {

constexpr int kAltModeSlotShift = 3;
// magic is summed truncated to an int; values outside the int range have no such integer.
constexpr double kMagicSumLimit = 2147483648.0;

// Builds the file in field order. Ints are written as four bytes lowest first, and doubles as the
// eight bytes of their bit pattern lowest first, so the layout does not depend on the host's byte
// order.
class ByteWriter {
 public:
  void Int(int value) {
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
  }
  void Double(double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i) out_.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
  }
  void Bytes(std::string_view bytes) { out_.append(bytes); }
  void Zero() { out_.push_back('\0'); }
  template <std::size_t N>
  void Ints(const std::array<int, N>& values) {
    for (const int value : values) Int(value);
  }
  // Moves the buffer out and leaves the writer empty, so it belongs after the last field.
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

// Every read checks the bytes left first, so no field is ever read past the end of the file.
class ByteReader {
 public:
  // Reads over a view of the caller's bytes, which must outlive the reader. at_ is the next unread
  // byte and advances only after a read succeeds.
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}
  bool Int(int* value) {
    if (!Has(4)) return false;
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(Byte(at_ + i)) << (8 * i);
    at_ += 4;
    *value = static_cast<int>(bits);
    return true;
  }
  bool Double(double* value) {
    if (!Has(8)) return false;
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(Byte(at_ + i)) << (8 * i);
    at_ += 8;
    std::memcpy(value, &bits, sizeof bits);
    return true;
  }
  bool AtEnd() const { return at_ == bytes_.size(); }
  // The result views the original buffer rather than copying it.
  bool Bytes(std::size_t count, std::string_view* out) {
    if (!Has(count)) return false;
    *out = bytes_.substr(at_, count);
    at_ += count;
    return true;
  }
  template <std::size_t N>
  bool Ints(std::array<int, N>* values) {
    // On a short file the earlier elements are already overwritten. Every decoder's SaveContents
    // is dropped on failure, so partial values never reach the game.
    for (int& value : *values) {
      if (!Int(&value)) return false;
    }
    return true;
  }

 private:
  // at_ never passes the end of the bytes, so this subtraction cannot wrap.
  bool Has(std::size_t count) const { return bytes_.size() - at_ >= count; }
  unsigned char Byte(std::size_t at) const { return static_cast<unsigned char>(bytes_[at]); }
  std::string_view bytes_;
  std::size_t at_ = 0;
};

template <std::size_t N>
uint32_t CountOnes(const std::array<int, N>& flags) {
  uint32_t count = 0;
  // Only entries equal to exactly 1 count: {1, 0, 2, 1} gives 2.
  for (const int flag : flags) count += flag == 1 ? 1u : 0u;
  return count;
}

template <std::size_t N, std::size_t M>
uint32_t CountOnes(const std::array<std::array<int, M>, N>& table) {
  uint32_t count = 0;
  for (const auto& row : table) count += CountOnes(row);
  return count;
}

bool MagicHasInteger(double magic) {
  // Rejects NaN, infinities and anything at or beyond 2^31 in either direction, which keeps trunc
  // and the int cast in SaveSum defined. For example, 2147483647.9 passes and truncates to
  // 2147483647.
  return std::isfinite(magic) && magic > -kMagicSumLimit && magic < kMagicSumLimit;
}

// Converting to uint32_t makes the sum wrap modulo 2^32 instead of overflowing. A negative field
// adds its two's-complement bits, so adding -1 is the same as subtracting 1.
uint32_t Bits(int value) { return static_cast<uint32_t>(value); }

// A save's map name is the name of a map file: it must end at its zero and stay in the folder.
bool IsStorableMapName(std::string_view name) {
  return name.size() <= static_cast<std::size_t>(kMaxSavedMapName) &&
         name.find('\0') == std::string_view::npos && NameStaysInFolder(name);
}

SaveFileStatus DecodeFlagTables(ByteReader* in, SaveContents* c) {
  // The field order must match EncodeSaveFile exactly. Any table cut short reports kTruncated.
  if (!in->Ints(&c->areaVisited)) return SaveFileStatus::kTruncated;
  for (auto& row : c->boxOpened) {
    if (!in->Ints(&row)) return SaveFileStatus::kTruncated;
  }
  for (auto& row : c->gateOpened) {
    if (!in->Ints(&row)) return SaveFileStatus::kTruncated;
  }
  if (!in->Ints(&c->shopSoldOut) || !in->Ints(&c->bossDefeated)) return SaveFileStatus::kTruncated;
  return SaveFileStatus::kOk;
}

SaveFileStatus DecodeLevels(ByteReader* in, SaveContents* c) {
  const bool ok = in->Int(&c->lifeMax) && in->Int(&c->magicMax) &&
                  in->Int(&c->magicRecoveryLevel) && in->Int(&c->defenseLevel) &&
                  in->Ints(&c->shotLevel) && in->Int(&c->magicSwordLevel) && in->Int(&c->coins) &&
                  in->Int(&c->keys) && in->Ints(&c->items);
  return ok ? SaveFileStatus::kOk : SaveFileStatus::kTruncated;
}

SaveFileStatus DecodeMapName(ByteReader* in, SaveContents* c) {
  int length = 0;
  if (!in->Int(&length)) return SaveFileStatus::kTruncated;
  // The length is range-checked before the +1 below, so the size_t cast never sees a negative
  // value. Example: a 5-character name is stored as 5, followed by 6 bytes whose last must be
  // zero.
  if (length < 0 || length > kMaxSavedMapName) return SaveFileStatus::kBadNameLength;
  std::string_view stored;
  if (!in->Bytes(static_cast<std::size_t>(length) + 1, &stored)) return SaveFileStatus::kTruncated;
  const std::string_view name = stored.substr(0, static_cast<std::size_t>(length));
  // stored.back() is the terminating byte. A zero inside the name itself fails IsStorableMapName
  // instead.
  if (stored.back() != '\0' || !IsStorableMapName(name)) return SaveFileStatus::kBadMapName;
  c->mapName.assign(name);
  return SaveFileStatus::kOk;
}

SaveFileStatus DecodeTail(ByteReader* in, SaveContents* c, int* storedSum) {
  // The stored sum is the last field and is not part of its own sum.
  const bool ok = in->Int(&c->posX) && in->Int(&c->posY) && in->Int(&c->life) &&
                  in->Double(&c->magic) && in->Int(&c->playTimeMs) && in->Int(storedSum);
  return ok ? SaveFileStatus::kOk : SaveFileStatus::kTruncated;
}

}  // namespace

const char* SaveFileStatusText(SaveFileStatus status) {
  switch (status) {
    case SaveFileStatus::kOk: return "ok";
    case SaveFileStatus::kMissing: return "missing";
    case SaveFileStatus::kTruncated: return "truncated";
    case SaveFileStatus::kBadNameLength: return "bad map-name length";
    case SaveFileStatus::kBadMapName: return "bad map name";
    case SaveFileStatus::kBadSum: return "bad sum";
    case SaveFileStatus::kBadSize: return "bytes after the sum";
    case SaveFileStatus::kZeroFilled: return "zero-filled";
    case SaveFileStatus::kMapUnloadable: return "map cannot be loaded";
  }
  return "unknown";
}

TextBuffer SaveFilePath(int slot) {
  // Alternative-mode files are numbered 3 higher: slot 2 is SaveData02.sav in the normal game and
  // SaveData05.sav in altMode.
  const int file = slot + (title.altMode == 1 ? kAltModeSlotShift : 0);
  return GamePath(TextBuffer("\\save\\SaveData0") + FormatDecimal(file) + ".sav");
}

int SaveSum(const SaveContents& c) {
  // Returns 0 when magic has no integer part. DecodeSaveFile rejects such magic separately, so a
  // stored 0 never lets such a file pass.
  if (!MagicHasInteger(c.magic)) return 0;
  uint32_t sum = 0;
  for (const int value : c.areaVisited) sum += Bits(value);
  sum += CountOnes(c.boxOpened) + CountOnes(c.gateOpened) + CountOnes(c.shopSoldOut) +
         CountOnes(c.bossDefeated) + CountOnes(c.items);
  sum += Bits(c.lifeMax) + Bits(c.magicMax) + Bits(c.magicRecoveryLevel) + Bits(c.defenseLevel);
  for (const int level : c.shotLevel) sum += Bits(level);
  sum += Bits(c.magicSwordLevel) + Bits(c.coins) + Bits(c.keys);
  // The map name counts by its length only. Adding or removing any term in this sum changes the
  // sum of every existing file, which would then load as kBadSum.
  sum += static_cast<uint32_t>(c.mapName.size());
  sum += Bits(c.posX) + Bits(c.posY) + Bits(c.life);
  sum += Bits(static_cast<int>(std::trunc(c.magic)));
  return static_cast<int>(sum);
}

// The write order here is the file layout, and the decoders read it back in the same order. The
// sum is computed from c and appended last.
std::string EncodeSaveFile(const SaveContents& c) {
  ByteWriter out;
  out.Ints(c.areaVisited);
  for (const auto& row : c.boxOpened) out.Ints(row);
  for (const auto& row : c.gateOpened) out.Ints(row);
  out.Ints(c.shopSoldOut);
  out.Ints(c.bossDefeated);
  out.Int(c.lifeMax);
  out.Int(c.magicMax);
  out.Int(c.magicRecoveryLevel);
  out.Int(c.defenseLevel);
  out.Ints(c.shotLevel);
  out.Int(c.magicSwordLevel);
  out.Int(c.coins);
  out.Int(c.keys);
  out.Ints(c.items);
  out.Int(static_cast<int>(c.mapName.size()));
  out.Bytes(c.mapName);
  out.Zero();
  out.Int(c.posX);
  out.Int(c.posY);
  out.Int(c.life);
  out.Double(c.magic);
  out.Int(c.playTimeMs);
  out.Int(SaveSum(c));
  return out.Take();
}

SaveFileStatus DecodeSaveFile(std::string_view bytes, SaveContents* out) {
  // An empty file skips this test and reports kTruncated from its first read.
  if (!bytes.empty() && bytes.find_first_not_of('\0') == std::string_view::npos) {
    return SaveFileStatus::kZeroFilled;  // its sum of zeros would pass
  }
  ByteReader in(bytes);
  SaveContents c;
  int storedSum = 0;
  // Each stage runs only after the previous one succeeded, so the first failure is the status
  // returned. out is written only on full success.
  SaveFileStatus status = DecodeFlagTables(&in, &c);
  if (status == SaveFileStatus::kOk) status = DecodeLevels(&in, &c);
  if (status == SaveFileStatus::kOk) status = DecodeMapName(&in, &c);
  if (status == SaveFileStatus::kOk) status = DecodeTail(&in, &c, &storedSum);
  if (status != SaveFileStatus::kOk) return status;
  // Leftover bytes after the sum report kBadSize, even when the sum would match.
  if (!in.AtEnd()) return SaveFileStatus::kBadSize;
  if (!MagicHasInteger(c.magic) || SaveSum(c) != storedSum) return SaveFileStatus::kBadSum;
  *out = std::move(c);
  return SaveFileStatus::kOk;
}

// A snapshot of every saved field; ApplySaveContents copies the same fields back.
SaveContents CollectSaveContents() {
  SaveContents c;
  c.areaVisited = progress.areaVisited;
  c.boxOpened = progress.boxOpened;
  c.gateOpened = progress.gateOpened;
  c.shopSoldOut = progress.shopSoldOut;
  c.bossDefeated = progress.bossDefeated;
  c.lifeMax = progress.lifeMax;
  c.magicMax = progress.magicMax;
  c.magicRecoveryLevel = progress.magicRecoveryLevel;
  c.defenseLevel = progress.defenseLevel;
  c.shotLevel = progress.shotLevel;
  c.magicSwordLevel = progress.magicSwordLevel;
  c.coins = progress.coins;
  c.keys = progress.keys;
  c.items = progress.items;
  c.mapName = mapNames.currentMapName;
  c.posX = player.posX;
  c.posY = player.posY;
  c.life = progress.life;
  c.magic = progress.magic;
  c.playTimeMs = saveState.playTimeMs;
  return c;
}

void ApplySaveContents(const SaveContents& c) {
  progress.areaVisited = c.areaVisited;
  progress.boxOpened = c.boxOpened;
  progress.gateOpened = c.gateOpened;
  progress.shopSoldOut = c.shopSoldOut;
  progress.bossDefeated = c.bossDefeated;
  progress.lifeMax = c.lifeMax;
  progress.magicMax = c.magicMax;
  progress.magicRecoveryLevel = c.magicRecoveryLevel;
  progress.defenseLevel = c.defenseLevel;
  progress.shotLevel = c.shotLevel;
  progress.magicSwordLevel = c.magicSwordLevel;
  progress.coins = c.coins;
  progress.keys = c.keys;
  progress.items = c.items;
  mapNames.currentMapName = c.mapName;
  player.posX = c.posX;
  player.posY = c.posY;
  progress.life = c.life;
  progress.magic = c.magic;
  saveState.playTimeMs = c.playTimeMs;
  // Restarting the stretch here keeps time spent before the load out of the total. lifeTrail and
  // the exact position are set so the HUD trail and movement start from the loaded values.
  saveState.playTimeBase = GetTickCount();
  hud.lifeTrail = c.life;
  player.exactX = c.posX;
  player.exactY = c.posY;
}

SaveFileStatus ReadSaveFile(int slot, SaveContents* out) {
  // Slots outside 1 to kSaveSlotCount report kMissing without touching the disk.
  if (slot < 1 || slot > kSaveSlotCount) return SaveFileStatus::kMissing;
  // One byte more than the largest save, so that a longer file is seen as too long.
  std::string bytes(static_cast<std::size_t>(kMaxSaveFileBytes) + 1, '\0');
  const int got = ReadBinaryFile(SaveFilePath(slot).c_str(), bytes.data(), kMaxSaveFileBytes + 1);
  if (got < 0) return SaveFileStatus::kMissing;
  bytes.resize(static_cast<std::size_t>(got));
  SaveContents contents;
  const SaveFileStatus status = DecodeSaveFile(bytes, &contents);
  if (status != SaveFileStatus::kOk) return status;
  // Read in the mode the save belongs to, as the continue would load it.
  if (MapCanLoad(contents.mapName) != 1) return SaveFileStatus::kMapUnloadable;
  *out = std::move(contents);
  return SaveFileStatus::kOk;
}

int SaveGame(int slot) {
  if (slot < 1 || slot > kSaveSlotCount) return 0;  // -1 after a debug start
  const TextBuffer path = SaveFilePath(slot);
  // Folding play time first makes the snapshot carry the time up to this save.
  FoldPlayTime();
  const SaveContents contents = CollectSaveContents();
  const std::string bytes = EncodeSaveFile(contents);
  // Never replace a slot with a file that LoadGame would refuse (an unsafe or overlong map
  // name, a magic value without an integer part): the previous save stays.
  SaveContents check;
  if (DecodeSaveFile(bytes, &check) != SaveFileStatus::kOk) return 0;
  // Returns 1 only when WriteBinaryFile reports exactly 1.
  return WriteBinaryFile(path.c_str(), bytes.data(), static_cast<int>(bytes.size())) == 1 ? 1 : 0;
}

int LoadGame(int slot) {
  SaveContents contents;
  const SaveFileStatus status = ReadSaveFile(slot, &contents);
  // Only a bad sum resets the game. A missing, truncated, zero-filled or unloadable file returns 0
  // and leaves the running game untouched.
  if (status == SaveFileStatus::kBadSum) {
    NewGame();  // a damaged or edited file: start over rather than trust any of it
    return 0;
  }
  if (status != SaveFileStatus::kOk) return 0;
  ApplySaveContents(contents);
  return 1;
}
