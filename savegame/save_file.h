// The save slot files: their byte layout with the check sum, SaveGame and LoadGame. A save is
// written beside the slot and renamed over it, so a failed save never costs the previous one;
// a save file is outside input, read whole and checked before anything of it is used.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "items/progress.h"
#include "shell/settings.h"
#include "shell/text_buffer.h"

constexpr int kSaveSlotCount = 3;       // slots 1-3; the alternative mode uses files 4-6
// Bytes of the map name a save file may hold: the longest name the map loader takes, so that
// every save that reads back names a map that can be loaded.
constexpr int kMaxSavedMapName = kMapNameMaxBytes;

// Byte offsets of the layout (little-endian, 32-bit ints unless noted). The map name (n bytes
// and its zero) sits at kSaveNameOffset; the fields after it move with n.
constexpr int kSaveAreaVisitedOffset = 0;
constexpr int kSaveBoxOpenedOffset = 128;
constexpr int kSaveGateOpenedOffset = 12928;
constexpr int kSaveShopSoldOutOffset = 16128;
constexpr int kSaveBossDefeatedOffset = 16256;
constexpr int kSaveLifeMaxOffset = 16320;
constexpr int kSaveMagicMaxOffset = 16324;
constexpr int kSaveMagicRecoveryOffset = 16328;
constexpr int kSaveDefenseOffset = 16332;
constexpr int kSaveShotLevelOffset = 16336;
constexpr int kSaveSwordLevelOffset = 16356;
constexpr int kSaveCoinsOffset = 16360;
constexpr int kSaveKeysOffset = 16364;
constexpr int kSaveItemsOffset = 16368;
constexpr int kSaveNameLengthOffset = 16440;
constexpr int kSaveNameOffset = 16444;
// Offsets after the name, counted from kSaveNameOffset + n + 1.
constexpr int kSaveTailPosX = 0;
constexpr int kSaveTailPosY = 4;
constexpr int kSaveTailLife = 8;
constexpr int kSaveTailMagic = 12;  // IEEE double
constexpr int kSaveTailPlayTime = 20;
constexpr int kSaveTailSum = 24;
constexpr int kSaveTailBytes = 28;

constexpr int SaveFileSize(int nameLength) { return kSaveNameOffset + nameLength + 1 + kSaveTailBytes; }
constexpr int kMaxSaveFileBytes = SaveFileSize(kMaxSavedMapName);

// Everything one save file holds, in file order (the sum is computed, not kept).
struct SaveContents {
  std::array<int, kAreaFlagCount> areaVisited{};
  std::array<std::array<int, kBoxesPerStage>, kStageCount> boxOpened{};
  std::array<std::array<int, kGatesPerStage>, kStageCount> gateOpened{};
  std::array<int, kShopArticleCount> shopSoldOut{};
  std::array<int, kBossCount> bossDefeated{};
  int lifeMax = 0;
  int magicMax = 0;
  int magicRecoveryLevel = 0;
  int defenseLevel = 0;
  std::array<int, kShotKindCount> shotLevel{};
  int magicSwordLevel = 0;
  int coins = 0;
  int keys = 0;
  std::array<int, kItemSlotCount> items{};
  TextBuffer mapName;
  int posX = 0;  // pixels
  int posY = 0;
  int life = 0;
  double magic = 0.0;
  int playTimeMs = 0;
};

enum class SaveFileStatus {
  kOk,
  kMissing,        // no such slot, or the file cannot be read
  kTruncated,      // the file ends inside a field or inside the map name
  kBadNameLength,  // a map-name length below 0 or above kMaxSavedMapName
  kBadMapName,     // no zero after the name, a zero inside it, or a name leaving the map folder
  kBadSum,         // the stored sum differs, or magic has no integer value to sum
  kBadSize,        // bytes after the sum: the file is longer than its map name implies
  kZeroFilled,     // every byte zero, as a disk leaves a file whose data never arrived
  kMapUnloadable,  // the saved map's file is missing or damaged: a continue would fall for ever
};

const char* SaveFileStatusText(SaveFileStatus status);

// "<start directory>\save\SaveData0N.sav", N = slot (+ 3 in the alternative mode).
TextBuffer SaveFilePath(int slot);

// The 32-bit wrapping sum the file ends with; 0 when magic cannot be summed (see kBadSum).
int SaveSum(const SaveContents& contents);
std::string EncodeSaveFile(const SaveContents& contents);
// On any status but kOk *out is left unchanged.
SaveFileStatus DecodeSaveFile(std::string_view bytes, SaveContents* out);

// The saved fields of the live game, and the reverse with the fix-ups of a load (play-time
// clock restarted, life trail and exact position following the loaded values).
SaveContents CollectSaveContents();
void ApplySaveContents(const SaveContents& contents);

// Reads and checks a slot's file without touching the game, including that its map loads.
SaveFileStatus ReadSaveFile(int slot, SaveContents* out);

// 1 written, 0 not saved (slot -1 or outside 1-3, a state no load could read back, or the file
// could not be written; the slot's previous file is then untouched).
int SaveGame(int slot);
// 1 loaded into the live game. 0: nothing changed (no file, unreadable layout, unsafe map
// name, a map that cannot be loaded), or the file was damaged (bad sum) and the game was reset
// by NewGame.
int LoadGame(int slot);
