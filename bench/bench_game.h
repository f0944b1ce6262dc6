// What the whole-game benchmarks share: the processor clock, the memcpy yardstick, the content
// pack the benchmarks play on, a game started headless on it, and the memory the process holds.
#pragma once

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/reset_all_state.h"
#include "platform/kit.h"
#include "platform/runner.h"
#include "savegame/new_game.h"
#include "shell/assets.h"
#include "shell/shell_state.h"

namespace bench_game {

inline double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Seconds of one 640 x 480 x 4 copy: the unit every figure is given in, measured in the same run
// so that a busy or slow machine moves both sides alike.
inline double MemcpySeconds() {
  std::vector<uint32_t> from(640 * 480, 0x12345678u);
  std::vector<uint32_t> to(640 * 480);
  std::vector<double> times;
  for (int i = 0; i < 400; ++i) {
    from[static_cast<size_t>(i) % from.size()] = static_cast<uint32_t>(i);
    const double t0 = CpuSeconds();
    std::memcpy(to.data(), from.data(), from.size() * 4);
    const double t1 = CpuSeconds();
    times.push_back(t1 - t0);
  }
  volatile uint32_t sink = to[123];
  (void)sink;
  return Median(times);
}

// The pack bench/run generated (maps, texts, pictures, sounds): BENCH_PACK or build-bench/run.
inline std::string PackFolder() {
  const char* folder = std::getenv("BENCH_PACK");
  return folder != nullptr ? folder : "build-bench/run";
}

// A headless kit on the folder with every record reset and the shared pictures and sounds
// loaded, as start-up leaves the game before the title.
inline bool StartHeadless(const std::string& root) {
  platform::UseHeadlessBackend(true);
  platform::SetStartDirectory(root);
  platform::SetScriptedInput({});
  if (PlatformInit() != 0) return false;
  ResetAllState();
  ReadStartDirectory();
  SetTransparentColor(0, 255, 0);
  SetFontName("ＭＳ ゴシック");
  SetTextSize(18);
  for (int* slot : {&shell.screenSnapshot, &shell.fadeTarget, &shell.windowBackdrop,
                    &shell.sceneBackdrop}) {
    RecreateScreenImage(slot);
  }
  LoadSharedAssets();
  NewGame();
  LoadWeaponSheets();
  return true;
}

// Private memory of the process (bytes of pages no other process shares), from the kernel.
inline double PrivateMegabytes() {
  std::ifstream in("/proc/self/smaps_rollup");
  std::string line;
  double kb = 0.0;
  while (std::getline(in, line)) {
    if (line.rfind("Private_Clean:", 0) == 0 || line.rfind("Private_Dirty:", 0) == 0) {
      kb += std::atof(line.c_str() + line.find(':') + 1);
    }
  }
  return kb / 1024.0;
}

// The largest resident size the process has had.
inline double PeakResidentMegabytes() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  }
  return 0.0;
}

inline void Print(const std::string& name, double value) {
  std::printf("%s %.2f\n", name.c_str(), value);
}

}  // namespace bench_game
