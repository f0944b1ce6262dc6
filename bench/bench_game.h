// What the whole-game benchmarks share: the processor clock and the memcpy yardstick
// (bench/yardstick.h), the content pack the benchmarks play on, a game started headless on it,
// and the memory the process holds.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/reset_all_state.h"
#include "bench/yardstick.h"
#include "platform/kit.h"
#include "platform/runner.h"
#include "savegame/new_game.h"
#include "shell/assets.h"
#include "shell/shell_state.h"

namespace bench_game {

using yardstick::CpuSeconds;
using yardstick::Median;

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
