// Verifying a replay. It runs in a folder of its own for the player's files (config.ini written
// from the replay's settings, copies of the saves it names), so that neither the player's
// settings nor a save the replay makes touch the player's own files.
#include "app/replay_verify.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/json_writer.h"
#include "app/replay_file.h"
#include "app/run_timer.h"
#include "game/game_main.h"
#include "game/practice_start.h"
#include "items/progress.h"
#include "platform/kit.h"
#include "platform/runner.h"
#include "scenes/ending.h"
#include "shell/input.h"
#include "shell/language.h"
#include "shell/settings.h"
#include "shell/shell_state.h"

namespace fs = std::filesystem;

namespace {

// State shared between RunVerify, the hooks it installs and Finish: the replay read in the check
// pass, the work folder to remove, and whether the ending was seen.
struct Verification {
  ReplayFile replay;
  fs::path workFolder;  // the player's files of this run; removed at the end
  // Set once the ending scene reaches its score phase; never cleared.
  bool endingReached = false;
};
Verification verification;

// The reason goes to stderr and a JSON verdict with ok false to stdout, so a tool reading stdout
// gets an answer even when nothing was played.
void Unusable(const std::string& why) {
  std::fprintf(stderr, "%s\n", why.c_str());
  JsonWriter json;
  json.BeginObject();
  json.FieldBool("ok", false);
  json.FieldString("error", why);
  json.EndObject();
  std::printf("%s\n", json.Text().c_str());
}

// 16 lowercase hex digits, the form the replay file uses for whole hashes.
std::string Hex16(uint64_t value) {
  char text[20];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

int OpenedBoxes() {
  int opened = 0;
  for (const auto& stage : progress.boxOpened) {
    for (const int box : stage) opened += box != 0 ? 1 : 0;
  }
  return opened;
}

// Prints the verdict and ends the process. fields: the parts that differ at `frame` (none: ok).
[[noreturn]] void Finish(long frame, const std::vector<std::string>& fields) {
  // Hashes the state afresh for final_hash. recorded_engine appears only when it differs from this
  // engine, and first_mismatch only on failure. The exit code is 0 when everything matched and 1
  // on a mismatch, while RunVerify returns 2 for a replay it cannot use; the work folder is
  // removed after the platform is shut down.
  const StateHash now = HashGameState();
  const bool ok = fields.empty();
  JsonWriter json;
  json.BeginObject();
  json.FieldBool("ok", ok);
  json.Field("frames", platform::InputReadCount());
  json.FieldString("igt", FormatInGameTime(RunTimerFrames()));
  json.FieldString("final_hash", Hex16(now.whole));
  json.Key("bosses");
  json.BeginArray();
  for (const int flag : progress.bossDefeated) json.Int(flag);
  json.EndArray();
  json.Field("boxes", OpenedBoxes());
  json.FieldBool("ending", verification.endingReached);
  json.FieldString("engine", EngineVersion());
  const std::string& recorded = verification.replay.header.engine;
  if (recorded != EngineVersion()) json.FieldString("recorded_engine", recorded);
  if (!ok) {
    json.Key("first_mismatch");
    json.BeginObject();
    json.Field("frame", frame);
    json.Key("fields");
    json.BeginArray();
    for (const std::string& field : fields) json.String(field);
    json.EndArray();
    json.EndObject();
  }
  json.EndObject();
  std::printf("%s\n", json.Text().c_str());
  std::fflush(stdout);
  PlatformEnd();
  std::error_code error;
  fs::remove_all(verification.workFolder, error);
  std::exit(ok ? 0 : 1);
}

// Compares the state with the end line: the parts by hash, frame put first when the read count
// differs from the recorded one, and igt last when the run timer differs. Reached when input runs
// one read past the end frame, or after the game returns by itself.
[[noreturn]] void CompareEnd() {
  const Checkpoint& end = verification.replay.end;
  std::vector<std::string> fields = DifferingParts(end.state, HashGameState());
  if (platform::InputReadCount() != end.frame) fields.insert(fields.begin(), "frame");
  if (RunTimerFrames() != end.igtFrames) fields.push_back("igt");
  Finish(end.frame, fields);
}

// Called for each comment line of the script as the game reads it. A matching checkpoint lets play
// go on; only a mismatch ends the run, reported at the checkpoint's frame.
void OnCheckpointLine(std::string_view line) {
  Checkpoint checkpoint;
  if (!ParseCheckpointLine(line, &checkpoint)) return;  // another comment
  std::vector<std::string> fields = DifferingParts(checkpoint.state, HashGameState());
  if (platform::InputReadCount() != checkpoint.frame) fields.insert(fields.begin(), "frame");
  if (!fields.empty()) Finish(checkpoint.frame, fields);
}

// With an end line of frames=1200, read 1201 is the first past the recorded input, so the state
// after 1200 reads is compared before this read ticks the run timer.
void OnVerifyRead(long readNumber) {
  if (readNumber == verification.replay.end.frame + 1) CompareEnd();
  TickRunTimer();
  if (shell.currentScene == kSceneEnding && EndingPhase() >= kScorePhase) {
    verification.endingReached = true;
  }
}

// The pack, the language and the saves the replay was made with; "" when all are here.
std::string CheckWhatTheReplayNeeds(const std::string& start, const std::string& saveFolder) {
  // Checks the pack, then the language, then the saves, and returns the first problem. A named
  // save must be present with the same 64-bit hash as recorded; saves the replay does not name are
  // not looked at.
  const ReplayHeader& header = verification.replay.header;
  const std::string packDifference = ComparePacks(header.pack, HashContentPack(start));
  if (!packDifference.empty()) return packDifference;
  if (header.language != "none" && header.language != "ja" && header.language != "en") {
    return "recorded in the language \"" + header.language + "\", which this engine does not have";
  }
  const std::vector<SavedFile> here = HashSavedFiles(saveFolder);
  for (const SavedFile& needed : header.saves) {
    const auto found = std::find_if(here.begin(), here.end(),
                                    [&](const SavedFile& f) { return f.name == needed.name; });
    if (found == here.end()) return "needs the save " + needed.name + ", which is not in " + saveFolder;
    if (found->hash != needed.hash) {
      return "needs the save " + needed.name + " as it was when recorded; the one in " +
             saveFolder + " has changed since";
    }
  }
  return "";
}

// The player's files of the run: copies of the saves, config.ini with the replay's settings.
std::string PrepareWorkFolder(const std::string& saveFolder) {
  std::string pattern = (fs::temp_directory_path() / "replay-verify-XXXXXX").string();
  // mkdtemp replaces the X's in place and creates the folder under a name no other run holds.
  if (mkdtemp(pattern.data()) == nullptr) return "cannot make a folder to verify in";
  verification.workFolder = pattern;
  std::error_code error;
  fs::create_directories(verification.workFolder / "save", error);
  for (const SavedFile& save : verification.replay.header.saves) {
    fs::copy_file(fs::path(saveFolder) / save.name, verification.workFolder / "save" / save.name, error);
    if (error) return "cannot copy the save " + save.name + ": " + error.message();
  }
  // The player folder is switched before the settings are loaded, so LoadSettingsAtStart and
  // WriteConfigKeys use the work folder, not the player's config.ini.
  platform::SetPlayerDataFolder(verification.workFolder.string());
  if (ReadStartDirectory() != 1) return "the start directory cannot be read";
  LoadSettingsAtStart();
  const ReplayHeader& header = verification.replay.header;
  settings.shotChangeMethod = header.shotChangeMethod;
  // Any language but "en", "none" included, plays in Japanese.
  settings.language = header.language == "en" ? kEnglish : kJapanese;
  SetCommandLineLanguage(-1);
  // ReadReplayFile has ensured one button per action, so every index here holds a parsed value.
  for (int i = 0; i < kActionCount; ++i) keyConfig.*kKeyConfigFields[i] = header.buttons[i];
  if (WriteConfigKeys() != 1) return "cannot write the replay's settings to verify with";
  return "";
}

// The replay's practice start, chosen as the command line would.
std::string ChooseReplayStart() {
  // Title starts need nothing. "boss N" reads N with strtol, so text that is not a number reads as
  // 0 and ChoosePracticeAtBoss decides. "map NAME COL ROW" takes the last two spaces as
  // separators, so a name may hold spaces: "map Big Hall 3 4" gives map "Big Hall", column 3, row
  // 4.
  const std::string& start = verification.replay.header.start;
  std::string error;
  if (start == "title") return "";
  const size_t last = start.rfind(' ');
  long number = 0;
  if (start.rfind("boss ", 0) == 0) {
    number = std::strtol(start.c_str() + 5, nullptr, 10);
    return ChoosePracticeAtBoss(number, &error) ? "" : "the replay starts at boss " + start.substr(5) + ": " + error;
  }
  const size_t middle = last == std::string::npos ? std::string::npos : start.rfind(' ', last - 1);
  // middle > 4 requires a non-empty map name.
  if (start.rfind("map ", 0) == 0 && middle != std::string::npos && middle > 4) {
    const std::string map = start.substr(4, middle - 4);
    const long column = std::strtol(start.c_str() + middle + 1, nullptr, 10);
    const long row = std::strtol(start.c_str() + last + 1, nullptr, 10);
    // Negative cells are refused before the practice start is tried.
    if (column >= 0 && row >= 0 &&
        ChoosePracticeAtCell(TextBuffer(platform::Utf8ToSjis(map)), column, row, &error)) {
      return "";
    }
    return "the replay starts on the map " + map + ": " + error;
  }
  return "broken header: a bad start line";
}

}  // namespace

int RunVerify(const RunnerOptions& options) {
  // Options that would replace the replay's input, seed or start are refused. The file is checked
  // whole, the start folder found, the replay's needs checked and the work folder prepared before
  // anything is played, and every failure returns 2. Then the same file is played as scripted
  // input with the checkpoint and read hooks in place.
  if (!options.inputScript.empty() || !options.record.empty() || options.frames >= 0 ||
      options.seedGiven || !options.startMap.empty() || options.practiceBoss >= 0) {
    Unusable("--verify plays the replay's own input, seed and start: it takes only --root");
    return 2;
  }
  std::string error;
  std::error_code code;
  if (!fs::is_regular_file(options.verify, code)) {
    Unusable(options.verify + ": not a file (a replay is read twice: checked, then played)");
    return 2;
  }
  if (!ReadReplayFile(options.verify, &verification.replay, &error)) {
    Unusable(error);
    return 2;
  }
  std::string start = options.root.empty() ? fs::current_path(code).string()
                                           : fs::absolute(options.root, code).lexically_normal().string();
  bool installed = false;
  // Without --root, a current folder that lacks the pack falls back to the installed pack, when
  // there is one.
  if (options.root.empty() && !platform::FolderHoldsPack(start)) {
    const std::string pack = platform::InstalledPackFolder();
    if (!pack.empty()) {
      start = pack;
      installed = true;
    }
  }
  if (!fs::is_directory(start, code)) {
    Unusable("--root " + options.root + " is not a directory");
    return 2;
  }
  platform::SetStartDirectory(start);
  const std::string mine = platform::PlayerDataFolderFor(start, installed);
  // Saves come from the player data folder for this start when there is one, else from the start
  // folder itself.
  const std::string saveFolder = ((mine.empty() ? fs::path(start) : fs::path(mine)) / "save").string();
  if (!(error = CheckWhatTheReplayNeeds(start, saveFolder)).empty() ||
      !(error = PrepareWorkFolder(saveFolder)).empty() || !(error = ChooseReplayStart()).empty()) {
    fs::remove_all(verification.workFolder, code);
    Unusable(options.verify + ": " + error);
    return 2;
  }
  if (verification.replay.header.engine != EngineVersion()) {
    std::fprintf(stderr, "%s was recorded with engine %s; verifying with engine %s\n",
                 options.verify.c_str(), verification.replay.header.engine.c_str(), EngineVersion());
  }
  platform::UseHeadlessBackend(true);
  platform::DrawOnlyWhatIsSeen(true);  // nothing looks at the frames
  platform::SetWindowOptions(platform::WindowOptions{});
  SeedRandom(verification.replay.header.seed);
  ResetRunTimer("");
  if (!platform::SetScriptedInputFile(options.verify, &error)) {
    fs::remove_all(verification.workFolder, code);
    Unusable(error);
    return 2;
  }
  platform::SetScriptCommentHook(OnCheckpointLine);
  platform::SetInputReadHook(OnVerifyRead);
  RunGame();
  CompareEnd();  // the game ended by itself
}
