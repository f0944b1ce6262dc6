// The text scripts: their file names from the player's tile, the script and message windows,
// and the moves to another map, the return to the ground and the entrance of the ending.
#include "scenes/scripts.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "enemies/enemy.h"
#include "items/hud.h"
#include "platform/kit.h"
#include "player/player_state.h"
#include "scenes/title.h"
#include "scenes/windows.h"
#include "shell/assets.h"
#include "shell/cross_fade.h"
#include "shell/input.h"
#include "shell/key_text.h"
#include "shell/language.h"
#include "shell/shell_state.h"
#include "world/map_load.h"
#include "world/tile_map.h"
#include "world/world_state.h"

ScriptView scriptView;

namespace {

constexpr int kScriptTextCentreY = 244;  // y of line j: 244 - 14 n + 28 j, centred on 230
constexpr int kScriptLineHalf = 14;
constexpr int kScriptLineSpacing = 28;
constexpr int kGivenLineY = 230;
constexpr int kPlayerCentreX = 32;  // from the player's top-left to the tile the names use
constexpr int kPlayerProbeY = 16;
constexpr int kReadChunk = 4096;  // bytes read from a script file at a time

// The return to the ground always lands here.
constexpr const char* kGroundMap = "Home_1-1";
constexpr int kGroundColumn = 40;
constexpr int kGroundRow = 41;

// The entrance of the ending: a fixed tile of the seal room's first map.
constexpr const char* kEndingAreaName = "封印の間";
constexpr const char* kEndingMapSuffix = "1-1";
constexpr int kEndingColumn = 72;
constexpr int kEndingRow = 9;

constexpr int kFadeToBlack = 0;       // 32 frames
constexpr int kFadeQuick = 1;         // 16 frames
constexpr int kPendingFadeSlow = 1;   // pendingFade value of fade type 0
constexpr int kPendingFadeQuick = 2;  // pendingFade value of fade type 1

void CaptureInto(int image) { CaptureScreen(0, 0, kScreenW, kScreenH, image); }

// Reads a text file line by line through the kit's byte reads, so that a line of any length costs
// only what is kept of it: the first 255 bytes, cut back so that no Shift-JIS character loses its
// second byte. A zero byte ends the line's text, as it would in the game's line buffer.
class ScriptFileReader {
 public:
  explicit ScriptFileReader(int file) : file_(file) {}

  // false at the end of the file; the final line end does not start another line.
  bool ReadLine(TextBuffer* line) {
    line->clear();
    int c = NextByte();
    if (c < 0) return false;
    bool ended = false;  // a zero byte was seen: the rest of the line is not kept
    bool cut = false;    // bytes were left off for want of room
    for (; c >= 0 && c != '\n'; c = NextByte()) {
      if (c == '\r') {
        if (PeekByte() == '\n') NextByte();
        break;
      }
      if (c == 0) ended = true;
      if (ended) continue;
      if (line->size() < kScriptLineBuffer - 1) {
        line->push_back(static_cast<char>(c));
      } else {
        cut = true;
      }
    }
    TrimToWholeCharacters(line);
    // A key token cut in two would show as text: it goes whole.
    if (cut) line->resize(UnclosedTokenStart(*line));
    return true;
  }

 private:
  static void TrimToWholeCharacters(TextBuffer* line) {
    std::size_t i = 0;
    while (i < line->size()) {
      const std::size_t width = IsSjisLeadByte(static_cast<unsigned char>((*line)[i])) ? 2 : 1;
      if (i + width > line->size()) break;
      i += width;
    }
    line->resize(i);
  }

  int PeekByte() {
    if (pos_ == length_ && !Refill()) return -1;
    return static_cast<unsigned char>(chunk_[pos_]);
  }

  int NextByte() {
    const int c = PeekByte();
    if (c >= 0) ++pos_;
    return c;
  }

  bool Refill() {
    if (done_) return false;
    const int got = ReadFileBytes(chunk_.data(), kReadChunk, file_);
    pos_ = 0;
    length_ = got > 0 ? got : 0;
    if (length_ == 0) done_ = true;
    return length_ > 0;
  }

  int file_;
  std::array<char, kReadChunk> chunk_{};
  int pos_ = 0;
  int length_ = 0;
  bool done_ = false;
};

}  // namespace

bool ReadScriptLines(const TextBuffer& path, int maxLines, TextBuffer* lines, int* count) {
  *count = 0;
  const int file = OpenTextFile(path.c_str(), 0);
  if (file == 0) return false;
  ScriptFileReader reader(file);
  while (*count < maxLines && reader.ReadLine(&lines[*count])) ++*count;
  CloseFile(file);
  return true;
}

namespace {

// Waits in the frozen window until Decide or Cancel. false when the game left the scene.
bool WaitForDecideOrCancel() {
  for (;;) {
    const ModalPass pass = ModalFrame(DecideOrCancelPressed);
    if (pass == ModalPass::kAbort) return false;
    if (pass == ModalPass::kExit) return true;
    FlipScreen();
  }
}

// A destination may lie off the field (the next frame's edge change then takes the player on),
// so the cell is only held far enough in that its pixels and every sum made from them stay
// within an int.
constexpr int kMoveCellBound = 1 << 16;

int CellPixels(int cell) {
  return std::clamp(cell, -kMoveCellBound, kMoveCellBound) * kTilePixels;
}

bool AtEndingEntrance(int column, int row) {
  const TextBuffer& name = mapNames.currentMapName;
  const std::size_t suffix = TextBuffer(kEndingMapSuffix).size();
  return areaState.displayName == kEndingAreaName && name.size() >= suffix &&
         name.compare(name.size() - suffix, suffix, kEndingMapSuffix) == 0 &&
         column == kEndingColumn && row == kEndingRow;
}

// The ending music starts, the screen goes black and the seal ending takes over.
void StartEnding() {
  CaptureInto(shell.screenSnapshot);
  ClearScreen();
  CaptureInto(shell.fadeTarget);
  CrossFade(kFadeToBlack);
  StopMusic();
  StartMusicFile("BGM_Ending.mp3");
  CaptureInto(shell.screenSnapshot);
  shell.pendingFade = kPendingFadeSlow;
  shell.skipFadeOnce = 1;
  DeleteImage(title.pictures.sky);
  title.pictures.sky = LoadImage(GamePath("\\data\\bg_ending_demo_1.png").c_str(), 0);
  shell.sceneScratch = SceneScratch{};
  shell.currentScene = kSceneSealEnding;
}

// The play screen fades to white with only the HUD on it.
void FadeToWhiteHud() {
  CaptureInto(shell.screenSnapshot);
  ClearScreen();
  DrawRectangle(0, 0, kScreenW, kScreenH, RgbColor(255, 255, 255), 1);
  DrawHud();
  CaptureInto(shell.fadeTarget);
  CrossFade(kFadeQuick);
}

struct MoveTarget {
  TextBuffer map;
  int column = 0;
  int row = 0;
};

bool ReadMoveFile(MoveTarget* target) {
  std::array<TextBuffer, 3> lines;
  int count = 0;
  if (!ReadScriptLines(GamePath(MoveFileName()), 3, lines.data(), &count)) return false;
  target->map = lines[0];
  target->column = ParseDecimal(lines[1]);
  target->row = ParseDecimal(lines[2]);
  return true;
}

void PlacePlayerAt(int column, int row) {
  player.posX = CellPixels(column) - kTilePixels / 2;
  player.posY = CellPixels(row);
  player.exactX = player.posX;
  player.exactY = player.posY;
  player.velX = 0.0;
  player.airborne = 0;
  player.ridingPlatform = -1;
}

}  // namespace

int ScriptColumn() {
  return static_cast<int>(std::max<int64_t>(0, (int64_t{player.posX} + kPlayerCentreX) / kTilePixels));
}
int ScriptRow() {
  return static_cast<int>(std::max<int64_t>(0, (int64_t{player.posY} + kPlayerProbeY) / kTilePixels));
}

TextBuffer TwoDigitNumber(int value) {
  if (value < 0) value = 0;
  TextBuffer text = value < 10 ? "0" : "";
  text += FormatDecimal(value);
  return text;
}

namespace {

TextBuffer TileFileName(const char* tag) {
  return TextBuffer("\\text\\") + tag + " " + mapNames.currentMapName + "_" +
         TwoDigitNumber(ScriptColumn()) + "-" + TwoDigitNumber(ScriptRow()) + ".txt";
}

}  // namespace

TextBuffer MessageFileName() { return TileFileName("[MSG]"); }
TextBuffer MoveFileName() { return TileFileName("[MOVE]"); }
TextBuffer BossFileName(int bossNumber) {
  return "\\text\\[BOSS] " + TwoDigitNumber(bossNumber) + ".txt";
}

void ShowScriptFile(int kind, int argument) {
  TextBuffer name;
  if (kind == kScriptMessageFile) {
    player.pendingEvent = 0;
    name = MessageFileName();
  } else if (kind == kScriptBossFile) {
    name = BossFileName(argument);
  } else {
    return;
  }
  std::array<TextBuffer, kScriptMaxLines> lines;
  int n = 0;
  // Messages and boss texts are only shown, so they may come in the shown language; move files
  // steer the story and are always the pack's own.
  if (!ReadScriptLines(ShownGamePath(name), kScriptMaxLines, lines.data(), &n)) return;
  // Signs name the keys as the player has set them, measured and centred as shown.
  for (int j = 0; j < n; ++j) lines[j] = ExpandKeyTokens(lines[j], kScriptLineBuffer - 1);
  scriptView.file = name;
  for (int j = 0; j < kScriptMaxLines; ++j) scriptView.lines[j] = j < n ? lines[j] : TextBuffer();
  scriptView.lineCount = n;
  scriptView.shown += 1;
  std::array<int, kScriptMaxLines> x{};
  for (int j = 0; j < n; ++j) x[j] = CentredTextX(lines[j]);
  OpenWindow(kScriptWindow);
  // A sixth line counts in the centring but is not drawn.
  for (int j = 0; j < std::min(n, kScriptDrawnLines); ++j) {
    if (lines[j].empty()) continue;
    DrawText(x[j], kScriptTextCentreY - kScriptLineHalf * n + kScriptLineSpacing * j, lines[j], 0);
  }
  CaptureSnapshot();
  ReadInput();
  if (!WaitForDecideOrCancel()) return;
  CloseWindow(kScriptWindow);
  ResetSnapshot();
  SetEdgeLatches();
}

void ShowScriptFile(int kind, const TextBuffer& text) {
  if (kind != kScriptLine) return;
  scriptView.file.clear();
  scriptView.lines[0] = text;
  for (int j = 1; j < kScriptMaxLines; ++j) scriptView.lines[j].clear();
  scriptView.lineCount = 1;
  scriptView.shown += 1;
  OpenWindow(kMessageWindow);
  DrawText(CentredTextX(text), kGivenLineY, text, 0);
  CaptureSnapshot();
  if (!WaitForDecideOrCancel()) return;
  ResetSnapshot();
  CloseWindow(kMessageWindow);
  SetEdgeLatches();
}

int RunMoveScript(int toGround) {
  // 1. The warp sound plays even when no move follows.
  PlaySoundEffect(se_warp);
  player.pendingEvent = 0;
  enemyBarTimer = 0;
  // 2-3. The ending entrance wins over everything else.
  if (AtEndingEntrance(ScriptColumn(), ScriptRow())) {
    StartEnding();
    return 1;
  }
  // 4-5. Where to: the ground, or the move file of this tile. A destination that cannot be
  // loaded leaves the game exactly as it was.
  MoveTarget target;
  if (toGround == 1) {
    target = {kGroundMap, kGroundColumn, kGroundRow};
  } else if (!ReadMoveFile(&target)) {
    return 0;
  }
  if (MapCanLoad(target.map) != 1) return 0;
  if (toGround == 1) FadeToWhiteHud();
  // 6. The map is loaded again even when it is the one the player is on.
  mapNames.currentMapName = target.map;
  ChangeMapAtEdge(1);
  // 7. Placed on the destination tile; the fall speed and facing carry over.
  PlacePlayerAt(target.column, target.row);
  // 8. The new map is drawn once, then fades in from the old picture.
  CaptureInto(shell.screenSnapshot);
  shell.pendingFade = kPendingFadeQuick;
  shell.skipFadeOnce = 1;
  return 1;
}

void ResetScriptState() { scriptView = ScriptView{}; }
