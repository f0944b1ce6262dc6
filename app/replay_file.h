// The replay file: an input script whose `#` lines say what made it (engine, content pack, seed,
// settings, start, saves), carry a hash of the game state every kCheckpointFrames frames, and end
// with the in-game time and the final state's hash. Any input-script reader plays it as it is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr int kReplayFormat = 1;
constexpr long kCheckpointFrames = 600;
// A header longer than this is not one this engine wrote (its longest has about a dozen lines).
constexpr int kMaxReplayHeaderLines = 64;
// Frames a replay may hold: the read counter and the timers are longs, but other engines'
// counters may be 32-bit, and 2^31 frames is over a year of play.
constexpr long kMaxReplayFrames = 0x7FFFFFFFL;

// ---- the state's hash, one short hash per part, so that a difference is named ------------------
struct PartHash {
  std::string name;
  uint32_t hash = 0;
  bool operator==(const PartHash&) const = default;
};
struct StateHash {
  uint64_t whole = 0;
  std::vector<PartHash> parts;
};
// The parts of the state dump that play decides (the scene, the map, the camera, the world's
// objects, the player, progress, the story's flags, the pools, the enemies, the bosses), not the
// parts that differ between a window and a headless run (sounds heard, play time by the clock).
StateHash HashGameState();
// The names of the parts that differ (the part names of both when the lists differ).
std::vector<std::string> DifferingParts(const StateHash& recorded, const StateHash& now);

// ---- the content pack ---------------------------------------------------------------------------
struct PackFile {
  std::string name;  // relative to its folder, '/' between folders, %-escaped
  uint32_t hash = 0;
};
struct PackFolder {
  std::string name;  // data, sound, map, text
  uint64_t hash = 0;
  std::vector<PackFile> files;  // sorted by name
};
std::vector<PackFolder> HashContentPack(const std::string& startDirectoryNative);
// "" when the same, else how many files differ and where, in one line.
std::string ComparePacks(const std::vector<PackFolder>& recorded,
                         const std::vector<PackFolder>& here);

// ---- the header ---------------------------------------------------------------------------------
struct SavedFile {
  std::string name;  // a file of save/ the game reads (the slots, the best scores)
  uint64_t hash = 0;
};
struct ReplayHeader {
  int format = kReplayFormat;
  std::string engine;
  std::vector<PackFolder> pack;
  uint32_t seed = 0;
  int shotChangeMethod = 0;
  std::vector<int> buttons;  // KeyConfig in kActionNames order
  // The language shown ("ja" or "en"; "none" in replays made before the game had one). Only what
  // is shown depends on it, but the verifier replays in the same language.
  std::string language = "none";
  std::string start = "title";  // "title", "map NAME COL ROW", "boss N"
  std::string recordedIn;       // "window" or "headless"
  std::vector<SavedFile> saves;
};
// The header of a recording about to start, from the game folders and settings now in use.
ReplayHeader CurrentReplayHeader(uint32_t seed, const std::string& start);
std::string FormatReplayHeader(const ReplayHeader& header);
// The files of save/ that the game reads, with their hashes, from the folder given.
std::vector<SavedFile> HashSavedFiles(const std::string& saveFolderNative);

// ---- checkpoints and the end ------------------------------------------------------------------
struct Checkpoint {
  long frame = 0;
  long igtFrames = -1;  // the end line's in-game time; -1 on a checkpoint
  StateHash state;
};
std::string FormatCheckpoint(const Checkpoint& checkpoint);  // "# checkpoint frame=600 ..."
std::string FormatReplayEnd(const Checkpoint& end);          // "# end frames=... igt=..."
// "h:mm:ss.cc" of that many frames of the game's clock.
std::string FormatInGameTime(long frames);

// ---- reading a replay ---------------------------------------------------------------------------
struct ReplayFile {
  ReplayHeader header;
  Checkpoint end;
  long checkpoints = 0;
  long inputFrames = 0;
};
// Reads the file once, a line at a time, and checks all of it. False with one line saying what is
// wrong: not a replay, a broken or overlong header, a line that cannot be read, a checkpoint that
// cannot be read, more than kMaxReplayFrames frames, no end line (a replay cut short).
bool ReadReplayFile(const std::string& path, ReplayFile* out, std::string* error);
// A `# checkpoint` line, as the reader gives it while the game plays. False when it is not one.
bool ParseCheckpointLine(std::string_view line, Checkpoint* out);
