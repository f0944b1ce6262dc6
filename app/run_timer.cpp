// The runners' timer and splits. The in-game time counts input reads, so that a replay's time is
// the same on every machine; the real time is the kit's clock since the run began.
#include "app/run_timer.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/replay_file.h"
#include "items/progress.h"
#include "platform/kit.h"
#include "platform/runner.h"
#include "scenes/ending.h"
#include "shell/shell_state.h"
#include "world/world_state.h"

namespace {

struct RunTimer {
  bool running = false;      // a game has started from the title
  bool finished = false;     // the score screen opened: both times stop
  long frames = 0;           // in-game frames
  uint32_t realStartMs = 0;  // the kit's wrapping millisecond counter
  int64_t realMs = 0;
  int lastScene = kSceneTitle;
  std::array<int, kBossCount> bossSplit{};  // bosses beaten before the run or split already
  std::string splitsPath;
  bool splitsFailed = false;
};
RunTimer timer;

std::string RealTimeText(int64_t ms) {
  char text[40];
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld.%02lld", static_cast<long long>(ms / 3600000),
                static_cast<long long>(ms / 60000 % 60), static_cast<long long>(ms / 1000 % 60),
                static_cast<long long>(ms / 10 % 100));
  return text;
}

void AddSplit(const std::string& what) {
  if (timer.splitsPath.empty() || timer.splitsFailed) return;
  std::error_code error;
  const bool fresh = !std::filesystem::exists(timer.splitsPath, error);
  std::FILE* file = std::fopen(timer.splitsPath.c_str(), "ab");
  std::string row = fresh ? "igt,real,boss,map\n" : "";
  row += FormatInGameTime(timer.frames) + "," + RealTimeText(timer.realMs) + "," + what + "," +
         platform::SjisToUtf8(mapNames.currentMapName) + "\n";
  const bool ok = file != nullptr && std::fwrite(row.data(), 1, row.size(), file) == row.size();
  if ((file == nullptr || std::fclose(file) != 0 || !ok) && !timer.splitsFailed) {
    std::fprintf(stderr, "cannot write the splits to %s\n", timer.splitsPath.c_str());
    timer.splitsFailed = true;
  }
}

// A 3 x 5 font of the characters the corner shows, one row of bits per line, high bit left.
struct Glyph {
  char c;
  uint8_t rows[5];
};
constexpr Glyph kGlyphs[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}},
    {'3', {7, 1, 7, 1, 7}}, {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}},
    {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 2, 2}}, {'8', {7, 5, 7, 5, 7}},
    {'9', {7, 5, 7, 1, 7}}, {':', {0, 2, 0, 2, 0}}, {'.', {0, 0, 0, 0, 2}},
    {'I', {7, 2, 2, 2, 7}}, {'G', {7, 4, 5, 5, 7}}, {'T', {7, 2, 2, 2, 2}},
    {'R', {6, 5, 6, 5, 5}}, {'A', {2, 5, 7, 5, 5}}, {' ', {0, 0, 0, 0, 0}},
};
constexpr int kGlyphScale = 2;
constexpr int kAdvance = 4 * kGlyphScale;
constexpr int kLineHeight = 7 * kGlyphScale;

void DrawText(uint32_t* pixels, int x, int y, const std::string& text) {
  for (const char c : text) {
    for (const Glyph& g : kGlyphs) {
      if (g.c != c) continue;
      for (int row = 0; row < 5 * kGlyphScale; ++row) {
        for (int col = 0; col < 3 * kGlyphScale; ++col) {
          if ((g.rows[row / kGlyphScale] >> (2 - col / kGlyphScale) & 1) == 0) continue;
          const int px = x + col, py = y + row;
          if (px >= 0 && px < platform::kScreenWidth && py >= 0 && py < platform::kScreenHeight) {
            pixels[py * platform::kScreenWidth + px] = 0xFFFFFFFF;
          }
        }
      }
    }
    x += kAdvance;
  }
}

}  // namespace

void ResetRunTimer(const std::string& splitsPathNative) {
  timer = RunTimer{};
  timer.splitsPath = splitsPathNative;
}

void TickRunTimer() {
  const int scene = shell.currentScene;
  if (!timer.running && scene != kSceneTitle && timer.lastScene == kSceneTitle) {
    // A game begins: from the title, or at once on a practice start.
    const std::string path = timer.splitsPath;
    const bool failed = timer.splitsFailed;
    timer = RunTimer{};
    timer.splitsPath = path;
    timer.splitsFailed = failed;
    timer.running = true;
    timer.realStartMs = static_cast<uint32_t>(GetMilliseconds());
    timer.bossSplit = progress.bossDefeated;
  } else if (timer.running && scene == kSceneTitle) {
    timer.running = false;  // back at the title: the next game is a new run
    timer.finished = false;
  }
  timer.lastScene = scene;
  if (!timer.running || timer.finished) return;
  ++timer.frames;
  timer.realMs = static_cast<uint32_t>(GetMilliseconds()) - timer.realStartMs;
  for (int boss = 0; boss < kBossCount; ++boss) {
    if (progress.bossDefeated[boss] != 0 && timer.bossSplit[boss] == 0) {
      timer.bossSplit[boss] = 1;
      AddSplit(std::to_string(boss));
    }
  }
  if (scene == kSceneEnding && EndingPhase() >= kScorePhase) {
    timer.finished = true;
    AddSplit("ending");
  }
}

long RunTimerFrames() { return timer.frames; }

bool RunTimerEndingReached() { return timer.finished; }

void DrawRunTimer(uint32_t* pixels) {
  const std::string lines[] = {"IGT " + FormatInGameTime(timer.frames),
                               "RTA " + RealTimeText(timer.realMs)};
  // The bottom right corner: the top right holds the keys and coins.
  const int width = 15 * kAdvance + 8;
  const int height = 2 * kLineHeight + 8;
  const int left = platform::kScreenWidth - width;
  const int top = platform::kScreenHeight - height;
  for (int y = top; y < platform::kScreenHeight; ++y) {
    for (int x = left; x < platform::kScreenWidth; ++x) {
      uint32_t& p = pixels[y * platform::kScreenWidth + x];
      p = (p >> 2 & 0x3F3F3F) | 0xFF000000;  // darkened, so that the digits read on any scene
    }
  }
  for (int i = 0; i < 2; ++i) DrawText(pixels, left + 4, top + 5 + i * kLineHeight, lines[i]);
}

bool ConfigAsksTimer() {
  const TextBuffer path = GamePath("\\save\\config.ini");
  char value[256] = {};
  GetPrivateProfileStringA("Config", "Timer", "0", value, sizeof value, path.c_str());
  return std::strtol(value, nullptr, 10) == 1;
}
