// Wires the command line into the platform's hooks. The stop after N frames happens inside
// the input read that would start frame N + 1, wherever the game is (nested loops and fades
// included): the dumps are written there and the process ends.
#include "app/runner.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/replay_file.h"
#include "app/replay_verify.h"
#include "app/run_timer.h"
#include "app/state_dump.h"
#include "game/practice_start.h"
#include "platform/kit.h"
#include "platform/runner.h"
#include "game/game_main.h"
#include "shell/language.h"
#include "shell/settings.h"
#include "shell/shell_state.h"

namespace {

RunnerOptions active;
bool timerShown = false;

bool WriteTextFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  out.close();
  if (!out) std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return static_cast<bool>(out);
}

std::string NumberedPath(const std::string& dir, long number, const char* extension) {
  char name[32];
  std::snprintf(name, sizeof name, "%06ld.%s", number, extension);
  return (std::filesystem::path(dir) / name).string();
}

// A frame as a dump writes it: with the timer's corner when the timer is shown, as the window
// shows it.
bool WriteFrame(const std::string& path, const uint32_t* pixels) {
  std::vector<uint32_t> shown;
  if (timerShown) {
    shown.assign(pixels, pixels + platform::kScreenWidth * platform::kScreenHeight);
    DrawRunTimer(shown.data());
    pixels = shown.data();
  }
  if (platform::WritePngFile(path, pixels, platform::kScreenWidth, platform::kScreenHeight)) {
    return true;
  }
  std::fprintf(stderr, "cannot write the frame %s: %s\n", path.c_str(), std::strerror(errno));
  return false;
}

bool WriteFinalDumps() {
  bool ok = true;
  if (!active.dumpState.empty()) ok &= WriteTextFile(active.dumpState, BuildStateDump());
  if (!active.dumpFrame.empty()) ok &= WriteFrame(active.dumpFrame, platform::LastPresentedFrame());
  return ok;
}

void OnInputRead(long readNumber) {
  if (active.dumpStateEvery > 0 && readNumber % active.dumpStateEvery == 0) {
    WriteTextFile(NumberedPath(active.dumpStateEveryDir, readNumber, "json"), BuildStateDump());
  }
  // The stop comes before the timer's tick: nothing of the frame that is not played counts.
  if (active.frames >= 0 && readNumber == active.frames + 1) {
    const bool ok = WriteFinalDumps();
    PlatformEnd();  // finishes the recording too
    if (platform::ScriptedInputFailed()) std::exit(2);
    std::exit(ok && !platform::InputRecordingFailed() ? 0 : 1);
  }
  TickRunTimer();
  if (!active.record.empty() && readNumber > 1 && (readNumber - 1) % kCheckpointFrames == 0) {
    platform::RecordInputNote(FormatCheckpoint(Checkpoint{readNumber - 1, -1, HashGameState()}));
  }
}

void OnPresent(long presentNumber, const uint32_t* pixels) {
  if (active.dumpEvery > 0 && presentNumber % active.dumpEvery == 0) {
    WriteFrame(NumberedPath(active.dumpEveryDir, presentNumber, "png"), pixels);
  }
}

bool LoadInputScript(const std::string& path) {
  std::string error;
  platform::SetScriptedInput({});
  if (!platform::SetScriptedInputFile(path, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  return true;
}

bool MakeDumpFolders() {
  std::error_code error;
  for (const std::string& dir : {active.dumpEveryDir, active.dumpStateEveryDir}) {
    if (dir.empty()) continue;
    std::filesystem::create_directories(dir, error);
    if (error) {
      std::fprintf(stderr, "cannot create %s: %s\n", dir.c_str(), error.message().c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

// Players who want every pixel the same size say so once in config.ini; the game rewrites only
// its own keys of that file, so the line stays when the configuration window saves.
bool ConfigAsksIntegerScale() {
  char directory[4096];
  if (GetCurrentDirectoryA(sizeof directory, directory) == 0) return false;
  const std::string path = std::string(directory) + "\\save\\config.ini";
  char value[256] = {};
  GetPrivateProfileStringA("Config", "IntegerScale", "0", value, sizeof value, path.c_str());
  return std::strtol(value, nullptr, 10) == 1;
}

bool RememberIntegerScale() {
  if (ConfigAsksIntegerScale()) return true;
  const TextBuffer path = GamePath("\\save\\config.ini");
  if (!FileExists(path)) {
    LoadSettingsAtStart();  // the built-in settings, as a start without the file uses them
    if (WriteConfigKeys() != 1) return false;
  }
  return WritePrivateProfileStringA("Config", "IntegerScale", "1", path.c_str()) == 1;
}

namespace {

// <chrono> cannot be included here: its "µs" does not exist in the game's Shift-JIS charset.
uint32_t SeedFromClock() {
  timespec now{};
  timespec_get(&now, TIME_UTC);
  return static_cast<uint32_t>(now.tv_sec * 1000003L + now.tv_nsec / 1000);
}

// Without --root the game plays the pack in the current directory, else the installed one; the
// player's files go where the player may write.
void ChooseGameFolders(const RunnerOptions& options) {
  std::error_code error;
  std::string start = options.root.empty() ? std::filesystem::current_path(error).string()
                                           : std::filesystem::absolute(options.root, error).string();
  bool installed = false;
  if (options.root.empty() && !platform::FolderHoldsPack(start)) {
    const std::string pack = platform::InstalledPackFolder();
    if (!pack.empty()) {
      platform::SetStartDirectory(pack);
      start = pack;
      installed = true;
    }
  }
  const std::string mine = platform::PlayerDataFolderFor(start, installed);
  platform::SetPlayerDataFolder(mine);
  if (!mine.empty()) std::fprintf(stderr, "saves and screenshots go to %s\n", mine.c_str());
}

// The practice start the command line asks for, checked before the game begins.
bool ChooseStart(const RunnerOptions& options) {
  std::string error;
  if (!options.startMap.empty() &&
      !ChoosePracticeAtCell(TextBuffer(platform::Utf8ToSjis(options.startMap)), options.startColumn,
                            options.startRow, &error)) {
    std::fprintf(stderr, "--start %s: %s\n", options.startMap.c_str(), error.c_str());
    return false;
  }
  if (options.practiceBoss >= 0 && !ChoosePracticeAtBoss(options.practiceBoss, &error)) {
    std::fprintf(stderr, "--practice-boss: %s\n", error.c_str());
    return false;
  }
  return true;
}

// The start as a replay's header names it.
std::string StartText(const RunnerOptions& options) {
  if (!options.startMap.empty()) {
    return "map " + options.startMap + " " + std::to_string(options.startColumn) + " " +
           std::to_string(options.startRow);
  }
  if (options.practiceBoss >= 0) return "boss " + std::to_string(options.practiceBoss);
  return "title";
}

bool StartRecording(const RunnerOptions& options, uint32_t seed) {
  LoadSettingsAtStart();  // the header names the settings the game is about to read
  const std::string header = FormatReplayHeader(CurrentReplayHeader(seed, StartText(options)));
  if (!platform::RecordInputTo(options.record, header)) return false;
  platform::SetRecordingTrailer([] {
    return FormatReplayEnd(Checkpoint{platform::InputReadCount(), RunTimerFrames(), HashGameState()});
  });
  return true;
}

}  // namespace

int RunWithOptions(const RunnerOptions& options) {
  active = options;
  if (!options.verify.empty()) return RunVerify(options);
  if (!options.inputScript.empty() && !options.headless) {
    std::fprintf(stderr, "--input needs --headless\n");
    return 2;
  }
  if (options.headless && !options.inputScript.empty() && !LoadInputScript(options.inputScript)) {
    return 2;
  }
  if (!MakeDumpFolders()) return 2;
  if (!options.root.empty()) {
    std::error_code error;
    const auto root = std::filesystem::absolute(options.root, error);
    if (error || !std::filesystem::is_directory(root)) {
      std::fprintf(stderr, "--root %s is not a directory\n", options.root.c_str());
      return 2;
    }
    platform::SetStartDirectory(root.lexically_normal().string());
  }
  ChooseGameFolders(options);
  SetCommandLineLanguage(options.language);
  platform::UseHeadlessBackend(options.headless);
  platform::WindowOptions window;
  window.scale = options.windowScale;
  window.integerScale = options.integerScale || ConfigAsksIntegerScale();
  if (options.integerScale && ReadStartDirectory() == 1 && !RememberIntegerScale()) {
    std::fprintf(stderr, "--integer-scale could not be kept in save/config.ini\n");
  }
  platform::SetWindowOptions(window);
  const uint32_t seed = options.seedGiven ? options.seed : (options.headless ? 0 : SeedFromClock());
  SeedRandom(seed);
  // Without a readable start directory the game refuses to start and says why.
  const bool startRead = ReadStartDirectory() == 1;
  if (startRead && !ChooseStart(options)) return 2;
  timerShown = options.timer || (startRead && ConfigAsksTimer());
  ResetRunTimer(timerShown ? platform::NativePath(GamePath("\\save\\splits.csv").c_str()) : "");
  platform::SetPresentOverlay(timerShown && !options.headless ? DrawRunTimer : nullptr);
  if (!options.record.empty() && startRead && !StartRecording(options, seed)) return 2;
  platform::SetInputReadHook(OnInputRead);
  // The hook reads every frame it is given, so it is set only when frames are dumped; a headless
  // run then draws only the frames it dumps or captures.
  platform::SetPresentHook(active.dumpEvery > 0 ? OnPresent : nullptr);
  platform::DrawOnlyWhatIsSeen(options.headless && !options.drawEveryFrame);
  const int exitCode = RunGame();
  // The game ended by itself: the dumps show where it ended.
  if (!WriteFinalDumps()) return 1;
  if (!platform::FlushInputRecording()) return 1;
  if (platform::ScriptedInputFailed()) return 2;
  return exitCode;
}
