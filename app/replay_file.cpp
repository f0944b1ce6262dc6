// Writing and reading the replay file's `#` lines: the header, the state's hashes at the
// checkpoints and at the end, and the content pack's hash.
#include "app/replay_file.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "app/json_writer.h"
#include "app/runner_options.h"
#include "app/state_dump.h"
#include "items/progress.h"
#include "platform/runner.h"
#include "shell/frame_pacing.h"
#include "shell/input.h"
#include "shell/language.h"
#include "shell/settings.h"
#include "shell/shell_state.h"

namespace fs = std::filesystem;

namespace {

constexpr uint64_t kFnvOffset = 0xcbf29ce484222325ULL;
constexpr uint64_t kFnvPrime = 0x100000001b3ULL;
// The folders of the content pack, hashed in this order; a replay's header must hold exactly as
// many pack lines as there are names here.
constexpr const char* kPackFolders[] = {"data", "sound", "map", "text"};
// Each kind must appear at least once in a header; save lines are optional, so a replay that names
// no saves is still complete.
constexpr const char* kRequiredHeaderLines[] = {"engine", "recorded", "pack", "seed", "settings", "start"};
// The dump members hashed, in this order. The order fixes the order of StateHash parts and of the
// chain that makes the whole hash, so changing it changes every whole hash written into replays.
constexpr const char* kHashedParts[] = {"scene", "map",   "camera", "world",   "player",
                                        "progress", "flags", "pools", "enemies", "boss"};

// FNV-1a over the bytes. The start value lets calls chain: Fnv(b, Fnv(a)) equals Fnv of a followed
// by b, which the part hashes and the folder hashes rely on.
uint64_t Fnv(std::string_view bytes, uint64_t hash = kFnvOffset) {
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= kFnvPrime;
  }
  return hash;
}

// Folds 64 bits to 32 by xoring the halves, e.g. 0x0000000100000002 becomes 0x00000003.
uint32_t Fold(uint64_t hash) { return static_cast<uint32_t>(hash ^ (hash >> 32)); }

// Lowercase hex, zero-padded to at least digits characters, e.g. Hex(0xab, 8) is "000000ab"; the
// buffer fits 16 digits and the terminator, and ParseHex reads exactly this form.
std::string Hex(uint64_t value, int digits) {
  char text[20];
  std::snprintf(text, sizeof text, "%0*" PRIx64, digits, value);
  return text;
}

// Exactly digits characters of lowercase hex, the form Hex writes; uppercase, signs or a wrong
// length fail and leave *out untouched. At most 16 digits fit in the result, and callers pass 8 or
// 16.
bool ParseHex(std::string_view text, size_t digits, uint64_t* out) {
  if (text.size() != digits) return false;
  uint64_t value = 0;
  for (const char c : text) {
    int nibble = 0;
    if (c >= '0' && c <= '9') nibble = c - '0';
    else if (c >= 'a' && c <= 'f') nibble = c - 'a' + 10;
    else return false;
    value = value << 4 | static_cast<uint64_t>(nibble);
  }
  *out = value;
  return true;
}

// A whole, non-negative decimal of at most 12 digits.
bool ParseCount(std::string_view text, long* out) {
  // Empty text fails; the 12-digit cap bounds the value before callers compare it with
  // kMaxReplayFrames or the 32-bit seed range.
  if (text.empty() || text.size() > 12) return false;
  long value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  *out = value;
  return true;
}

// Spaces and tabs separate words; runs of them and blanks at either end give no empty words, so "#
// seed  7 " splits into "#", "seed", "7". The views point into line, which must outlive them.
std::vector<std::string_view> SplitWords(std::string_view line) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    size_t end = at;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
    if (end > at) words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

// "key=value" into its halves; false without '='.
bool SplitPair(std::string_view word, std::string_view* key, std::string_view* value) {
  // Splits at the first '=', so "a=b=c" gives key "a" and value "b=c"; empty halves pass here and
  // are left to callers. EscapeName keeps '=' out of file names so a pack word splits at the right
  // place.
  const size_t equals = word.find('=');
  if (equals == std::string_view::npos) return false;
  *key = word.substr(0, equals);
  *value = word.substr(equals + 1);
  return true;
}

// The top-level members of the dump's JSON object, each as its value's text.
std::map<std::string, std::string_view> TopLevelMembers(std::string_view json) {
  std::map<std::string, std::string_view> members;
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  std::string key;
  size_t keyStart = 0;
  size_t valueStart = std::string_view::npos;
  for (size_t i = 0; i < json.size(); ++i) {
    const char c = json[i];
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') {
        inString = false;
        // Only while no value has begun, so a string value at depth 1 is not taken for the next
        // key.
        if (depth == 1 && valueStart == std::string_view::npos) {
          key = std::string(json.substr(keyStart, i - keyStart));
        }
      }
      continue;
    }
    if (c == '"') {
      inString = true;
      if (depth == 1 && valueStart == std::string_view::npos) keyStart = i + 1;
    } else if (c == ':' && depth == 1) {
      valueStart = i + 1;
    } else if (c == '{' || c == '[') {
      ++depth;
    } else if ((c == ',' && depth == 1) || ((c == '}' || c == ']') && --depth == 0)) {
      // A repeated key keeps its last value.
      if (valueStart != std::string_view::npos) members[key] = json.substr(valueStart, i - valueStart);
      valueStart = std::string_view::npos;
    }
  }
  return members;
}

// The story's flags, which the dump spreads over other parts or leaves out.
std::string FlagsJson() {
  JsonWriter json;
  json.BeginObject();
  json.Key("boxOpened");
  json.BeginArray();
  // Only opened boxes are listed, by flat index stage * kBoxesPerStage + box, so box 0 of stage 1
  // is kBoxesPerStage; the gates below use the same scheme.
  for (int stage = 0; stage < kStageCount; ++stage) {
    for (int box = 0; box < kBoxesPerStage; ++box) {
      if (progress.boxOpened[stage][box] != 0) json.Int(stage * kBoxesPerStage + box);
    }
  }
  json.EndArray();
  json.Key("gateOpened");
  json.BeginArray();
  for (int stage = 0; stage < kStageCount; ++stage) {
    for (int gate = 0; gate < kGatesPerStage; ++gate) {
      if (progress.gateOpened[stage][gate] != 0) json.Int(stage * kGatesPerStage + gate);
    }
  }
  json.EndArray();
  json.Key("shopSoldOut");
  json.BeginArray();
  // These arrays are written whole, one integer per entry, unset entries included, so each entry's
  // position carries its meaning.
  for (const int flag : progress.shopSoldOut) json.Int(flag);
  json.EndArray();
  json.Key("areaVisited");
  json.BeginArray();
  for (const int flag : progress.areaVisited) json.Int(flag);
  json.EndArray();
  json.Key("bossDefeated");
  json.BeginArray();
  for (const int flag : progress.bossDefeated) json.Int(flag);
  json.EndArray();
  json.EndObject();
  return json.Text();
}

// File names go into one line of words: bytes that would end a word or a pair are escaped.
std::string EscapeName(const std::string& name) {
  std::string out;
  for (const char c : name) {
    const unsigned char b = static_cast<unsigned char>(c);
    // Bytes up to and including space, '%', '=', '#' and DEL become %XX in uppercase hex: space
    // and tab would split the word, '=' would split the pair, and escaping '%' itself keeps the
    // escapes unambiguous. "my file" becomes "my%20file".
    if (b <= ' ' || c == '%' || c == '=' || c == '#' || b == 0x7F) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", b);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

// Chains FNV-1a over 64 KiB reads, so the result equals Fnv of the whole file. A file that cannot
// be opened gives 0 with *ok false; a read error gives *ok false and the hash of what was read,
// which callers replace with 0.
uint64_t HashFile(const fs::path& path, bool* ok) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    *ok = false;
    return 0;
  }
  uint64_t hash = kFnvOffset;
  char buffer[1 << 16];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) hash = Fnv({buffer, got}, hash);
  *ok = !std::ferror(file);
  std::fclose(file);
  return hash;
}

// The whole hash as 16 hex digits, then name= and an 8-digit hash per part; callers put "hash=" in
// front, which is the form ParseStateWords reads.
std::string PartsText(const StateHash& state) {
  std::string text = Hex(state.whole, 16);
  for (const PartHash& part : state.parts) text += " " + part.name + "=" + Hex(part.hash, 8);
  return text;
}

// "hash=... name=hash ..." words back into a state hash; false on anything else.
bool ParseStateWords(const std::vector<std::string_view>& words, size_t first, StateHash* out) {
  // The first word must be hash= with 16 hex digits, each later one name= with 8; any other word
  // fails, and at least one part is required. out->whole may already be written when a later word
  // fails.
  if (first >= words.size()) return false;
  std::string_view key, value;
  if (!SplitPair(words[first], &key, &value) || key != "hash" ||
      !ParseHex(value, 16, &out->whole)) {
    return false;
  }
  out->parts.clear();
  for (size_t i = first + 1; i < words.size(); ++i) {
    uint64_t hash = 0;
    if (!SplitPair(words[i], &key, &value) || key.empty() || !ParseHex(value, 8, &hash)) return false;
    out->parts.push_back(PartHash{std::string(key), static_cast<uint32_t>(hash)});
  }
  return !out->parts.empty();
}

// The files of save/ the game reads: the title reads every slot to show it, and the best scores
// decide whether it offers the other world.
std::vector<std::string> SavedFileNames() {
  std::vector<std::string> names;
  // Six slot files, SaveData01.sav to SaveData06.sav, then SaveData99.sav; ParseHeaderLine accepts
  // only these names.
  for (int slot = 1; slot <= 6; ++slot) names.push_back("SaveData0" + std::to_string(slot) + ".sav");
  names.push_back("SaveData99.sav");
  return names;
}

}  // namespace

// Each part's hash starts from the FNV of its name and continues over its JSON text, so a part
// missing from the dump hashes as its name alone and two parts with equal text still differ. Parts
// keep the 32-bit fold; the whole hash chains the hex of each full 64-bit part hash in
// kHashedParts order.
StateHash HashGameState() {
  const std::string dump = BuildStateDump();
  const std::string flags = FlagsJson();
  const auto members = TopLevelMembers(dump);
  StateHash state;
  uint64_t whole = kFnvOffset;
  for (const char* name : kHashedParts) {
    std::string_view text = flags;
    // The flags come from FlagsJson, not from the dump.
    if (std::string_view(name) != "flags") {
      const auto found = members.find(name);
      text = found == members.end() ? std::string_view() : found->second;
    }
    const uint64_t hash = Fnv(text, Fnv(name));
    state.parts.push_back(PartHash{name, Fold(hash)});
    whole = Fnv(Hex(hash, 16), whole);
  }
  state.whole = whole;
  return state;
}

// A recorded part differs when now has no part with the same name and hash; parts of now whose
// names were not recorded are added after. Recorded {scene=1, map=2} against now {scene=1, map=3,
// boss=4} gives map, boss, whatever order each list is in.
std::vector<std::string> DifferingParts(const StateHash& recorded, const StateHash& now) {
  std::vector<std::string> names;
  for (const PartHash& part : recorded.parts) {
    const auto same = std::find(now.parts.begin(), now.parts.end(), part);
    if (same == now.parts.end()) names.push_back(part.name);
  }
  for (const PartHash& part : now.parts) {
    const bool named = std::any_of(recorded.parts.begin(), recorded.parts.end(),
                                   [&](const PartHash& p) { return p.name == part.name; });
    if (!named) names.push_back(part.name);
  }
  return names;
}

std::vector<PackFolder> HashContentPack(const std::string& startDirectoryNative) {
  std::vector<PackFolder> pack;
  for (const char* folderName : kPackFolders) {
    PackFolder folder;
    folder.name = folderName;
    const fs::path root = fs::path(startDirectoryNative) / folderName;
    std::error_code error;
    // Errors end the walk quietly, so a missing folder gives an empty file list and a folder hash
    // of the bare offset.
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end;
         it.increment(error)) {
      // Hidden files are the tools' stamps, not content the game reads.
      if (it->path().filename().string().rfind('.', 0) == 0 || !it->is_regular_file(error)) continue;
      bool ok = true;
      const uint64_t hash = HashFile(it->path(), &ok);
      const std::string name = EscapeName(it->path().lexically_relative(root).generic_string());
      // A file that cannot be read is recorded with hash 0.
      folder.files.push_back(PackFile{name, ok ? Fold(hash) : 0});
    }
    // Directory order is unspecified; sorting by escaped name makes the folder hash and the header
    // line the same on every machine with the same files.
    std::sort(folder.files.begin(), folder.files.end(),
              [](const PackFile& a, const PackFile& b) { return a.name < b.name; });
    uint64_t hash = kFnvOffset;
    // The folder hash chains "name=hash\n" per file, so it covers names as well as contents.
    for (const PackFile& file : folder.files) hash = Fnv(file.name + "=" + Hex(file.hash, 8) + "\n", hash);
    folder.hash = hash;
    pack.push_back(std::move(folder));
  }
  return pack;
}

// Only the recording's folders are walked: a folder here that the recording lacks is ignored, and
// a recorded folder missing here counts all its files missing. Folder hashes are not compared,
// only file by file. Two files added to data give "another content pack: 2 files differ (data: 0
// changed, 0 missing, 2 added), such as data/a data/b".
std::string ComparePacks(const std::vector<PackFolder>& recorded,
                         const std::vector<PackFolder>& here) {
  int differing = 0;
  std::string where;
  std::vector<std::string> examples;
  for (const PackFolder& was : recorded) {
    const auto now = std::find_if(here.begin(), here.end(),
                                  [&](const PackFolder& f) { return f.name == was.name; });
    // Hashes widen to int64 so -1 can mark absence without matching any 32-bit hash.
    std::map<std::string, std::pair<int64_t, int64_t>> files;  // name -> (recorded, here); -1 none
    for (const PackFile& f : was.files) files[f.name] = {f.hash, -1};
    if (now != here.end()) {
      for (const PackFile& f : now->files) {
        // try_emplace keeps a recorded entry and adds (-1, -1) for a new name before its hash here
        // is set.
        files.try_emplace(f.name, -1, -1);
        files[f.name].second = f.hash;
      }
    }
    int changed = 0, missing = 0, added = 0;
    for (const auto& [name, hashes] : files) {
      if (hashes.first == hashes.second) continue;
      (hashes.second < 0 ? missing : hashes.first < 0 ? added : changed) += 1;
      // At most three examples over all folders, in folder order and then name order.
      if (examples.size() < 3) examples.push_back(was.name + "/" + name);
    }
    const int count = changed + missing + added;
    if (count == 0) continue;
    differing += count;
    where += (where.empty() ? "" : "; ") + was.name + ": " + std::to_string(changed) + " changed, " +
             std::to_string(missing) + " missing, " + std::to_string(added) + " added";
  }
  if (differing == 0) return "";
  std::string text = "another content pack: " + std::to_string(differing) + " files differ (" +
                     where + "), such as";
  for (const std::string& name : examples) text += " " + name;
  return text;
}

std::vector<SavedFile> HashSavedFiles(const std::string& saveFolderNative) {
  // Only names from SavedFileNames that exist as regular files are listed, with the full 64-bit
  // hash; an unreadable one gets 0.
  std::vector<SavedFile> saves;
  for (const std::string& name : SavedFileNames()) {
    const fs::path path = fs::path(saveFolderNative) / name;
    std::error_code error;
    if (!fs::is_regular_file(path, error)) continue;
    bool ok = true;
    const uint64_t hash = HashFile(path, &ok);
    saves.push_back(SavedFile{name, ok ? hash : 0});
  }
  return saves;
}

ReplayHeader CurrentReplayHeader(uint32_t seed, const std::string& start) {
  ReplayHeader header;
  header.engine = EngineVersion();
  header.pack = HashContentPack(platform::NativePath(GamePath("").c_str()));
  header.seed = seed;
  header.shotChangeMethod = settings.shotChangeMethod;
  header.language = LanguageCode(settings.language);
  // Reads the global keyConfig, one button per action, indexed by i as kActionNames is, which is
  // the order the settings line is written and parsed in.
  for (int i = 0; i < kActionCount; ++i) header.buttons.push_back(keyConfig.*kKeyConfigFields[i]);
  header.start = start;
  header.recordedIn = platform::IsHeadless() ? "headless" : "window";
  header.saves = HashSavedFiles(platform::NativePath(GamePath("\\save").c_str()));
  return header;
}

// Each pack line holds the folder name, its file count, its hash and then every file as name=hash,
// which ParsePackLine checks against the count. The language goes last on the settings line.
std::string FormatReplayHeader(const ReplayHeader& header) {
  std::string text = "# replay " + std::to_string(header.format) + "\n";
  text += "# engine " + header.engine + "\n";
  text += "# recorded " + header.recordedIn + "\n";
  for (const PackFolder& folder : header.pack) {
    text += "# pack " + folder.name + " " + std::to_string(folder.files.size()) + " " +
            Hex(folder.hash, 16);
    for (const PackFile& file : folder.files) text += " " + file.name + "=" + Hex(file.hash, 8);
    text += "\n";
  }
  text += "# seed " + std::to_string(header.seed) + "\n";
  text += "# settings shotChangeMethod=" + std::to_string(header.shotChangeMethod);
  // Bounded by both sizes, so the index never leaves kActionNames or buttons.
  for (size_t i = 0; i < header.buttons.size() && i < kActionCount; ++i) {
    text += std::string(" ") + kActionNames[i] + "=" + std::to_string(header.buttons[i]);
  }
  text += " language=" + header.language + "\n";
  text += "# start " + header.start + "\n";
  for (const SavedFile& save : header.saves) text += "# save " + save.name + " " + Hex(save.hash, 16) + "\n";
  return text;
}

// Converts frames to milliseconds in long long, then to h:mm:ss.cc with hours unbounded and
// hundredths truncated: 3,723,450 ms gives "1:02:03.45".
std::string FormatInGameTime(long frames) {
  const long long ms = static_cast<long long>(frames) * kFrameMs;
  char text[40];
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld.%02lld", ms / 3600000, ms / 60000 % 60,
                ms / 1000 % 60, ms / 10 % 100);
  return text;
}

// Returned without a newline, unlike the header's lines.
std::string FormatCheckpoint(const Checkpoint& checkpoint) {
  return "# checkpoint frame=" + std::to_string(checkpoint.frame) + " hash=" +
         PartsText(checkpoint.state);
}

// The igt word is for people: ParseEndLine checks only its key, and the verifier compares
// igtFrames instead.
std::string FormatReplayEnd(const Checkpoint& end) {
  return "# end frames=" + std::to_string(end.frame) + " igtFrames=" +
         std::to_string(end.igtFrames) + " igt=" + FormatInGameTime(end.igtFrames) + " hash=" +
         PartsText(end.state);
}

// Words: "#", "checkpoint", frame=N with N at most kMaxReplayFrames, then the state words from the
// fourth on. igtFrames is set to -1, as on every checkpoint.
bool ParseCheckpointLine(std::string_view line, Checkpoint* out) {
  const std::vector<std::string_view> words = SplitWords(line);
  std::string_view key, value;
  if (words.size() < 4 || words[0] != "#" || words[1] != "checkpoint" ||
      !SplitPair(words[2], &key, &value) || key != "frame" || !ParseCount(value, &out->frame) ||
      out->frame > kMaxReplayFrames) {
    return false;
  }
  out->igtFrames = -1;
  return ParseStateWords(words, 3, &out->state);
}

namespace {

// Only called on lines starting "# end", so the first two words are not checked again; the fields
// sit at fixed positions: frames, igtFrames, igt, then the state from the sixth word.
bool ParseEndLine(std::string_view line, Checkpoint* out) {
  const std::vector<std::string_view> words = SplitWords(line);
  std::string_view key, value;
  if (words.size() < 6 || !SplitPair(words[2], &key, &value) || key != "frames" ||
      !ParseCount(value, &out->frame) || out->frame > kMaxReplayFrames ||
      !SplitPair(words[3], &key, &value) || key != "igtFrames" ||
      !ParseCount(value, &out->igtFrames) || out->igtFrames > kMaxReplayFrames ||
      !SplitPair(words[4], &key, &value) || key != "igt") {
    return false;
  }
  return ParseStateWords(words, 5, &out->state);
}

// Words: "#", "pack", name, file count, folder hash, then the files. The count must equal the file
// words, so "# pack map 2 H a=h b=h" has 7 words and 7 - 5 = 2. The folder hash is taken as
// written, not recomputed from the files.
bool ParsePackLine(const std::vector<std::string_view>& words, PackFolder* out) {
  long count = 0;
  if (words.size() < 5 || !ParseCount(words[3], &count) || !ParseHex(words[4], 16, &out->hash) ||
      static_cast<size_t>(count) != words.size() - 5) {
    return false;
  }
  out->name = std::string(words[2]);
  for (size_t i = 5; i < words.size(); ++i) {
    std::string_view name, hash;
    uint64_t value = 0;
    if (!SplitPair(words[i], &name, &hash) || !ParseHex(hash, 8, &value)) return false;
    out->files.push_back(PackFile{std::string(name), static_cast<uint32_t>(value)});
  }
  return true;
}

bool ParseSettingsLine(const std::vector<std::string_view>& words, ReplayHeader* out) {
  // Every button starts at -1 so the final check catches any action the line leaves out.
  out->buttons.assign(kActionCount, -1);
  bool method = false;
  for (size_t i = 2; i < words.size(); ++i) {
    std::string_view key, value;
    long number = 0;
    if (!SplitPair(words[i], &key, &value)) return false;
    // The language is free text here; the verifier checks it against the ones it has.
    if (key == "language") {
      out->language = std::string(value);
      continue;
    }
    if (!ParseCount(value, &number)) return false;
    if (key == "shotChangeMethod") {
      // shotChangeMethod is 0, 1 or 2; ParseCount has already refused negatives.
      if (number > 2) return false;
      out->shotChangeMethod = static_cast<int>(number);
      method = true;
      continue;
    }
    const auto* name = std::find_if(std::begin(kActionNames), std::end(kActionNames),
                                    [&](const char* n) { return key == n; });
    // A key that is neither language, shotChangeMethod nor an action name fails, as does a button
    // number at or above kButtonCount; a repeated key keeps the last value.
    if (name == std::end(kActionNames) || number >= kButtonCount) return false;
    out->buttons[name - std::begin(kActionNames)] = static_cast<int>(number);
  }
  return method && std::find(out->buttons.begin(), out->buttons.end(), -1) == out->buttons.end();
}

// One header line into the header; *what names the line's kind for the error.
bool ParseHeaderLine(std::string_view line, ReplayHeader* out, std::string* what) {
  const std::vector<std::string_view> words = SplitWords(line);
  if (words.size() < 2 || words[0] != "#") return true;  // a comment of the player's
  // Kinds it does not know, checkpoint and end among them, pass as true for the caller to handle.
  // *what is set before any check so a failure names the line's kind. Pack and save lines add to
  // lists; other kinds overwrite.
  const std::string_view kind = words[1];
  *what = std::string(kind);
  if (kind == "engine") {
    if (words.size() != 3) return false;
    out->engine = std::string(words[2]);
  } else if (kind == "recorded") {
    if (words.size() != 3) return false;
    out->recordedIn = std::string(words[2]);
  } else if (kind == "pack") {
    PackFolder folder;
    if (!ParsePackLine(words, &folder)) return false;
    out->pack.push_back(std::move(folder));
  } else if (kind == "seed") {
    long seed = 0;
    // The seed must fit in 32 bits.
    if (words.size() != 3 || !ParseCount(words[2], &seed) || seed > 0xFFFFFFFFL) return false;
    out->seed = static_cast<uint32_t>(seed);
  } else if (kind == "settings") {
    return ParseSettingsLine(words, out);
  } else if (kind == "start") {
    out->start.clear();
    // The start words are joined back with single spaces, so "map A  B 3 4" is stored as "map A B
    // 3 4".
    for (size_t i = 2; i < words.size(); ++i) out->start += (i > 2 ? " " : "") + std::string(words[i]);
    return !out->start.empty();
  } else if (kind == "save") {
    SavedFile save;
    if (words.size() != 4 || !ParseHex(words[3], 16, &save.hash)) return false;
    save.name = std::string(words[2]);
    // Only the names the game reads: a header cannot make the verifier copy other files.
    const std::vector<std::string> names = SavedFileNames();
    if (std::find(names.begin(), names.end(), save.name) == names.end()) return false;
    out->saves.push_back(save);
  }
  return true;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

// The first line must be "# replay N" with N equal to kReplayFormat. After it, blank lines are
// skipped; the first line not starting with '#' ends the header, and later '#' lines matter only
// as checkpoint or end lines. Checkpoint frames must rise strictly from above 0, the end frame may
// equal the last checkpoint, and only blank lines may follow the end line.
bool ReadReplayFile(const std::string& path, ReplayFile* out, std::string* error) {
  std::unique_ptr<platform::BoundedLineReader> reader;
  if (!platform::OpenBoundedLines(path, &reader, error)) return false;
  *out = ReplayFile{};
  std::string_view line;
  long number = 0;
  bool inHeader = true;
  bool ended = false;
  long lastCheckpoint = 0;
  std::set<std::string> seen;  // the kinds of header line read
  // Errors name the path and, while lines are being read, the line number.
  auto fail = [&](const std::string& why) {
    *error = path + ": " + (number > 0 ? "line " + std::to_string(number) + ": " : "") + why;
    return false;
  };
  while (true) {
    const platform::LineRead read = reader->Next(&line);
    if (read == platform::LineRead::kEnd) break;
    ++number;
    if (read == platform::LineRead::kTooLong) return fail("longer than the longest line a replay holds");
    if (read == platform::LineRead::kError) return fail(std::string("cannot be read: ") + std::strerror(errno));
    const size_t first = line.find_first_not_of(" \t");
    // Leading blanks are dropped so an indented line is still recognised.
    const std::string_view text = first == std::string_view::npos ? std::string_view() : line.substr(first);
    if (number == 1) {
      long format = 0;
      const std::vector<std::string_view> words = SplitWords(text);
      if (words.size() != 3 || words[0] != "#" || words[1] != "replay" ||
          !ParseCount(words[2], &format)) {
        return fail("not a replay (it does not begin with \"# replay N\")");
      }
      if (format != kReplayFormat) {
        return fail("replay format " + std::string(words[2]) + ", this engine reads format " +
                    std::to_string(kReplayFormat));
      }
      continue;
    }
    if (text.empty()) continue;
    if (ended) return fail("lines after the end line");
    if (text[0] != '#') {
      inHeader = false;
      std::vector<platform::InputLine> lines;
      std::string why;
      // Keeps what follows the first ':' and the space after it, so the message gets this file's
      // path and line number in front instead.
      if (!platform::ParseInputScript(text, &lines, &why)) return fail(why.substr(why.find(':') + 2));
      for (const platform::InputLine& input : lines) out->inputFrames += input.count;
      // Checked after each input line, before another can add to the sum.
      if (out->inputFrames > kMaxReplayFrames) return fail("the frames add up past 2^31");
      continue;
    }
    if (inHeader) {
      // number counts every line, the first and blank ones included, so this caps how far down the
      // file the header may reach.
      if (number > kMaxReplayHeaderLines) {
        return fail("broken header: more than " + std::to_string(kMaxReplayHeaderLines) + " lines");
      }
      std::string what;
      if (!ParseHeaderLine(text, &out->header, &what)) return fail("broken header: a bad " + what + " line");
      seen.insert(what);
      // A checkpoint or end line inside the header is parsed below as well.
      if (!StartsWith(text, "# checkpoint") && !StartsWith(text, "# end")) continue;
    }
    if (StartsWith(text, "# checkpoint")) {
      Checkpoint checkpoint;
      // lastCheckpoint starts at 0, so frame=0 is refused along with any frame not above the one
      // before.
      if (!ParseCheckpointLine(text, &checkpoint) || checkpoint.frame <= lastCheckpoint) {
        return fail("a checkpoint line that cannot be read");
      }
      lastCheckpoint = checkpoint.frame;
      ++out->checkpoints;
    } else if (StartsWith(text, "# end")) {
      if (!ParseEndLine(text, &out->end) || out->end.frame < lastCheckpoint) {
        return fail("an end line that cannot be read");
      }
      ended = true;
    }
  }
  number = 0;
  const ReplayHeader& h = out->header;
  // seen is a set, so count is 1 exactly when the kind appeared at least once.
  const bool complete = std::all_of(
      std::begin(kRequiredHeaderLines), std::end(kRequiredHeaderLines),
      [&](const char* kind) { return seen.count(kind) == 1; });
  // Only the number of pack lines is checked here; their names are matched folder by folder in
  // ComparePacks.
  if (!complete || h.pack.size() != std::size(kPackFolders)) {
    *error = path + ": broken header: it lacks the engine, the pack, the seed or the settings";
    return false;
  }
  if (!ended) {
    *error = path + ": cut short: no end line after " + std::to_string(out->inputFrames) + " frames";
    return false;
  }
  return true;
}
