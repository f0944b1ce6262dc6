// Long deterministic replays headless, whole game from start-up, on the content pack:
//   replay_tutorial_*   the recorded tutorial run (tests/content_maps/tutorial_run.txt): title, four
//                       maps, windows, the surface, home, a save and its continue
//   replay_demo_*       the demo play (debug.ini) for 100 000 frames
// For each: frames per processor second, and how many times faster than real time that is (one
// frame of real time is 16 ms), as the headless runner plays (drawing only the frames something
// looks at, which in a replay without dumps is none) and with every frame drawn, as in a window
// (replay_*_drawn_*). The demo run also prints the process's private memory after 1 000
// frames and after 100 000 (a flat line means nothing grows), and its peak resident size; both
// include the yardstick's two 1.2 MB buffers, which the game does not have. Each
// run's frame also in 640 x 480 x 4 memcpy's (replay_*_frame_memcpy_eq): the copy is timed every
// kYardstickEvery frames during the run itself, so that it sees the load the frames saw, and the
// median of those is the unit (its own time is taken out of the run's). 150 x real time is
// 107 us a frame, about 3.2 memcpy's on a quiet machine.
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_game.h"
#include "game/game_main.h"
#include "platform/kit.h"
#include "platform/runner.h"

namespace fs = std::filesystem;

namespace {

constexpr double kFrameSeconds = 0.016;
constexpr long kDemoFrames = 100000;
constexpr long kEarlyMemoryFrame = 1000;
constexpr long kYardstickEvery = 500;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A copy of the pack's maps and texts with an empty save folder, so that the run's saves
// never touch the pack. Pictures and sounds are linked, not copied.
fs::path FreshRoot(const fs::path& pack, const std::string& name) {
  const fs::path root = fs::temp_directory_path() / ("bench_replay_" + name);
  std::error_code ignored;
  fs::remove_all(root, ignored);
  fs::create_directories(root / "save");
  for (const char* folder : {"map", "text"}) {
    fs::copy(pack / folder, root / folder, fs::copy_options::recursive);
  }
  for (const char* folder : {"data", "sound"}) fs::create_directory_symlink(pack / folder, root / folder);
  return root;
}

struct ReplayResult {
  long frames = 0;
  double seconds = 0.0;
  std::vector<double> memcpySeconds;  // the yardstick, taken during the run
  double yardstickSeconds = 0.0;       // the time that took, not counted in `seconds`
  double earlyMegabytes = 0.0;
  double lateMegabytes = 0.0;
};

// Runs the game from start-up on the script until `frames` input reads (or the script's own end).
ReplayResult Replay(const fs::path& root, const std::string& script, long frames, bool drawn) {
  ReplayResult result;
  std::vector<platform::InputLine> lines;
  std::string error;
  if (!platform::ParseInputScript(script, &lines, &error)) {
    std::fprintf(stderr, "replay: %s\n", error.c_str());
    return result;
  }
  platform::UseHeadlessBackend(true);
  platform::SetStartDirectory(root.string());
  platform::SetScriptedInput(std::move(lines));
  ResetAllState();
  platform::DrawOnlyWhatIsSeen(!drawn);
  const long base = platform::InputReadCount();
  yardstick::Memcpy copy;
  platform::SetInputReadHook([&result, &copy, base, frames](long read) {
    const long n = read - base;
    result.frames = n;
    if (n % kYardstickEvery == 0) {
      const double t0 = bench_game::CpuSeconds();
      result.memcpySeconds.push_back(copy.Seconds(yardstick::kCopiesPerPair));
      result.yardstickSeconds += bench_game::CpuSeconds() - t0;
    }
    if (n == kEarlyMemoryFrame) result.earlyMegabytes = bench_game::PrivateMegabytes();
    if (n == frames) {
      result.lateMegabytes = bench_game::PrivateMegabytes();
      platform::InputLine close;
      close.count = 1000000;
      close.frame.close = true;
      platform::SetScriptedInput({close});
    }
  });
  const double t0 = bench_game::CpuSeconds();
  RunGame();
  result.seconds = bench_game::CpuSeconds() - t0 - result.yardstickSeconds;
  platform::SetInputReadHook(nullptr);
  platform::DrawOnlyWhatIsSeen(false);
  return result;
}

// The yardstick's seconds, measured during the run, so that figures from a busy machine can be
// compared with a quiet one's.
void Report(const std::string& name, const ReplayResult& r) {
  const double memcpy = bench_game::Median(r.memcpySeconds);
  const double fps = r.seconds > 0 ? static_cast<double>(r.frames) / r.seconds : 0.0;
  bench_game::Print("replay_" + name + "_frames", static_cast<double>(r.frames));
  bench_game::Print("replay_" + name + "_frames_per_cpu_second", fps);
  bench_game::Print("replay_" + name + "_x_real_time", fps * kFrameSeconds);
  if (fps > 0 && memcpy > 0) {
    bench_game::Print("replay_" + name + "_frame_memcpy_eq", 1.0 / fps / memcpy);
  }
  bench_game::Print("replay_" + name + "_memcpy_us", memcpy * 1e6);
}

}  // namespace

int main() {
  const fs::path pack = fs::absolute(bench_game::PackFolder());
  const fs::path source = fs::path(ENGINE_SOURCE_DIR);

  const std::string tutorialScript = ReadAll(source / "tests/content_maps/tutorial_run.txt");
  // Every frame drawn first: the memory figures are then those of a game in a window, from a
  // process that has done nothing else yet.
  for (const bool drawn : {true, false}) {
    const std::string suffix = drawn ? "_drawn" : "";
    const fs::path tutorialRoot = FreshRoot(pack, "tutorial");
    Report("tutorial" + suffix, Replay(tutorialRoot, tutorialScript, 1 << 30, drawn));

    const fs::path demoRoot = FreshRoot(pack, "demo");
    std::ofstream(demoRoot / "debug.ini", std::ios::binary)
        << "[DebugUse]\r\ndebug.iniを使用するか=1\r\nDEMOプレイするか=1\r\n"
           "[MapData]\r\nマップファイル=Demo_1-1\r\nX座標=2\r\nY座標=43\r\n"
           "[PlayerData]\r\nライフポイント=160\r\nマジックポイント=160\r\n";
    const ReplayResult demo = Replay(demoRoot, "", kDemoFrames, drawn);
    Report("demo" + suffix, demo);
    if (drawn) {
      bench_game::Print("memory_private_mb_after_1k_frames", demo.earlyMegabytes);
      bench_game::Print("memory_private_mb_after_100k_frames", demo.lateMegabytes);
      bench_game::Print("memory_peak_resident_mb", bench_game::PeakResidentMegabytes());
    }
    std::error_code ignored;
    fs::remove_all(tutorialRoot, ignored);
    fs::remove_all(demoRoot, ignored);
  }
  return 0;
}
