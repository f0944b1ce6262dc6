// The score: 8000 points less the play time and the unopened boxes (ComputeScoreBase), less the
// cost of every level and upgrade item gained beyond a new game's (DrawScoreScreen).
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>

#include "items/progress.h"
#include "savegame/high_scores.h"
#include "savegame/new_game.h"
#include "scenes/ending.h"
#include "scenes/title.h"
#include "scenes/windows.h"
#include "shell/language.h"

namespace {

constexpr int kLeftX = 64;
constexpr int kRightX = 320;
constexpr int kFirstRowY = 120;
constexpr int kRowSpacing = 28;
constexpr int kUpgradeRowY = 232;
constexpr int kBoxRowY = 260;
constexpr int kTotalRowY = 288;
constexpr int kFirstUpgradeItem = HoverDash;
constexpr int kReferenceUpgradeItems = 4;  // items held beyond these cost points
constexpr int kStartLife = 128;            // life and magic of a new game
constexpr int kPointsPerBox = 2;
constexpr int kPointsPerMinute = 2;

// The ten level rows under the play time: label, value, maximum.
struct LevelRow {
  Words label;
  int value;
  const char* maximum;
};

// The English labels are padded like the Japanese ones, so the colons stand in one column.
constexpr Words kPlayTime{"総プレイ時間　　 : ", "Play time      : "};
constexpr Words kHours{"時間", "h "};
constexpr Words kMinutes{"分", "m "};
constexpr Words kSeconds{"秒", "s"};
constexpr Words kBoxRate{"宝箱回収率 : ", "Chests opened  : "};
constexpr Words kUpgradeRate{"強化ITEM収集率 : ", "Upgrades found : "};
constexpr Words kTotalScore{"総合得点 : ", "Total score : "};
constexpr Words kPoints{"点", " points"};

TextBuffer Row(const char* label, int value, const char* maximum) {
  return label + FormatDecimal(value) + maximum;
}

int CountOpenedBoxes() {
  int opened = 0;
  for (const auto& stage : progress.boxOpened) {
    opened += static_cast<int>(std::count(stage.begin(), stage.end(), 1));
  }
  return opened;
}

// Each upgrade term as the cost formula has it; the sum is kept in 64 bits because a debug start
// may write any level.
int64_t Steps(int value, int base, int divisor) { return (int64_t{value} - base) / divisor; }

int ClampToInt(int64_t value) {
  return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

}  // namespace

void ComputeScoreBase() {
  const int totalSeconds = std::max(saveState.playTimeMs, 0) / 1000;
  const int hours = totalSeconds / 3600;
  const int minutes = (totalSeconds / 60) % 60;
  const int seconds = totalSeconds % 60;
  ending.playTimeLine = Say(kPlayTime) + FormatDecimal(hours) + Say(kHours) +
                        FormatDecimal(minutes) + Say(kMinutes) + FormatDecimal(seconds) +
                        Say(kSeconds);
  int64_t base = kScoreStart;
  base -= int64_t{kPointsPerMinute} * (60 * int64_t{hours} + minutes);
  const int opened = CountOpenedBoxes();
  const int boxes = title.altMode == 1 ? kAltBoxTotal : kNormalBoxTotal;
  ending.boxRateLine = Say(kBoxRate) + FormatDecimal(opened) + " / " + FormatDecimal(boxes);
  base += int64_t{kPointsPerBox} * opened - int64_t{kPointsPerBox} * boxes;
  ending.scoreBase = ClampToInt(base);
}

int UpgradeItemsHeld() {
  int held = 0;
  for (int k = 0; k < kUpgradeItemCount; ++k) held += progress.items[kFirstUpgradeItem + k] == 1;
  return held;
}

int UpgradeCost() {
  const Progress& p = progress;
  int64_t cost = 16 * Steps(p.lifeMax, kStartLife, 8) + 16 * Steps(p.magicMax, kStartLife, 8) +
                 64 * Steps(p.magicRecoveryLevel, 1, 1) + 64 * Steps(p.defenseLevel, 1, 1);
  for (const int level : p.shotLevel) cost += 32 * Steps(level, 1, 1);
  cost += 32 * Steps(p.magicSwordLevel, 1, 1);
  cost += 64 * Steps(UpgradeItemsHeld(), kReferenceUpgradeItems, 1);
  return ClampToInt(cost);
}

int ScoreTotal() {
  const int64_t total = int64_t{ending.scoreBase} - UpgradeCost();
  return ClampToInt(std::max<int64_t>(total, 0));
}

namespace {

constexpr int kLevelRows = 10;

std::array<TextBuffer, kLevelRows> LevelRowTexts() {
  const Progress& p = progress;
  const LevelRow rows[kLevelRows] = {
      {{"ライフポイント　 : ", "Life points    : "}, p.lifeMax, " / 432"},
      {{"マジックポイント : ", "Magic points   : "}, p.magicMax, " / 432"},
      {{"マジック回復力　 : ", "Magic recovery : "}, p.magicRecoveryLevel, " / 5"},
      {{"ディフェンス : ", "Defense        : "}, p.defenseLevel, " / 5"},
      {{"ガトリング　 : ", "Gatling shot   : "}, p.shotLevel[0], " / 10"},
      {{"ストーム　　 : ", "Storm shot     : "}, p.shotLevel[1], " / 10"},
      {{"ウェイブ　　 : ", "Wave shot      : "}, p.shotLevel[2], " / 10"},
      {{"ブラスト　　 : ", "Blast shot     : "}, p.shotLevel[3], " / 10"},
      {{"クリエイト　 : ", "Create shot    : "}, p.shotLevel[4], " / 10"},
      {{"ソード　　　 : ", "Magic sword    : "}, p.magicSwordLevel, " / 10"},
  };
  std::array<TextBuffer, kLevelRows> texts;
  for (int i = 0; i < kLevelRows; ++i) {
    texts[i] = Row(Say(rows[i].label), rows[i].value, rows[i].maximum);
  }
  return texts;
}

}  // namespace

void DrawScoreScreen() {
  DrawText(kLeftX, kFirstRowY, ending.playTimeLine, 0);
  int y = kFirstRowY;
  for (const TextBuffer& row : LevelRowTexts()) {
    y += kRowSpacing;
    DrawText(kLeftX, y, row, 0);
  }
  DrawText(kRightX, kUpgradeRowY, Row(Say(kUpgradeRate), UpgradeItemsHeld(), " / 10"), 0);
  DrawText(kRightX, kBoxRowY, ending.boxRateLine, 0);
  const int total = ScoreTotal();
  ending.scoreTotal = total;
  int& best = highScores.bestRating[title.altMode == 1 ? 1 : 0];
  // Raised in memory only: the file is written when the screen is left with Decide, so that Esc
  // leaves the stored best scores as they were.
  if (best < total) best = total;
  DrawText(kRightX, kTotalRowY, Say(kTotalScore) + FormatDecimal(total) + Say(kPoints),
           kTextColorScore);
}

ShownTexts ScoreShownTexts() {
  // Beside the right column's rows the left column ends where it begins; elsewhere both keep to
  // the screen.
  const WindowRect screen{kLeftX, 0, kScreenW - 8, kScreenH};
  const WindowRect beside{kLeftX, 0, kRightX - 8, kScreenH};
  const WindowRect right{kRightX, 0, kScreenW - 8, kScreenH};
  const auto left = [&](int y) { return y >= kUpgradeRowY && y <= kTotalRowY ? beside : screen; };
  const Progress savedProgress = progress;
  const EndingState savedEnding = ending;
  progress.lifeMax = progress.magicMax = 432;
  progress.magicRecoveryLevel = progress.defenseLevel = 5;
  progress.shotLevel.fill(10);
  progress.magicSwordLevel = 10;
  const int savedTime = saveState.playTimeMs;
  saveState.playTimeMs = (99 * 3600 + 59 * 60 + 59) * 1000;
  ComputeScoreBase();
  ShownTexts out;
  out.push_back({ending.playTimeLine, kLeftX, kFirstRowY, left(kFirstRowY)});
  int y = kFirstRowY;
  for (const TextBuffer& row : LevelRowTexts()) {
    y += kRowSpacing;
    out.push_back({row, kLeftX, y, left(y)});
  }
  out.push_back({Row(Say(kUpgradeRate), 10, " / 10"), kRightX, kUpgradeRowY, right});
  out.push_back({Say(kBoxRate) + FormatDecimal(kAltBoxTotal) + " / " + FormatDecimal(kAltBoxTotal),
                 kRightX, kBoxRowY, right});
  out.push_back(
      {Say(kTotalScore) + FormatDecimal(9999) + Say(kPoints), kRightX, kTotalRowY, right});
  saveState.playTimeMs = savedTime;
  ending = savedEnding;
  progress = savedProgress;
  return out;
}
