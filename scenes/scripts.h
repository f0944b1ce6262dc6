// The text scripts beside the game: [MSG] signs and [BOSS] messages shown in the script window,
// a given line in the message window, and [MOVE] files that take the player to another map
// (also the return to the ground and the entrance of the ending).
#pragma once

#include "shell/text_buffer.h"

enum ScriptShowKind : int {
  kScriptMessageFile = 0,  // [MSG] file at the player's tile
  kScriptBossFile = 1,     // [BOSS] file of a boss number
  kScriptLine = 2,         // one given line, no file
};

constexpr int kScriptMaxLines = 6;     // read; only the first five are drawn
constexpr int kScriptDrawnLines = 5;
constexpr int kScriptLineBuffer = 256;  // bytes, the line end not included: 255 kept at most

// The player's tile as the script names see it: under the horizontal centre of the 64 x 64 cell
// and 16 pixels below its top. Negative tiles count as 0.
int ScriptColumn();
int ScriptRow();
// Decimal, padded to two digits: 7 -> "07", 12 -> "12", 123 -> "123"; negatives give "00".
TextBuffer TwoDigitNumber(int value);
// "\text\[MSG] Practice_1-1_05-43.txt" and its [MOVE] twin, for the current map and tile;
// "\text\[BOSS] 03.txt".
TextBuffer MessageFileName();
TextBuffer MoveFileName();
TextBuffer BossFileName(int bossNumber);

// Up to `maxLines` lines of the text file at `path` into lines[0 ... *count - 1]: each cut to
// 255 bytes on a Shift-JIS character boundary (and before a key token the cut would split), a
// zero byte ending its text. false when the file cannot be opened.
bool ReadScriptLines(const TextBuffer& path, int maxLines, TextBuffer* lines, int* count);

// Kind 0 (the argument is ignored) or kind 1 (the argument is the boss number): reads up to six
// lines of the file, names the keys of their tokens ("{Jump}", shell/key_text.h) and shows them
// centred in the script window until Decide or Cancel. A file that cannot be opened shows
// nothing.
void ShowScriptFile(int kind, int argument);
// Kind 2: the text centred at y 230 in the message window until Decide or Cancel.
void ShowScriptFile(int kind, const TextBuffer& text);

// toGround 0: the [MOVE] file at the player's tile; 1: back to Home_1-1 (column 40, row 41).
// The ending entrance (封印の間, a map ending in "1-1", tile 72, 9) is tested first and hands
// over to the seal ending. Returns 1 when the player was moved (or the ending started), 0 when
// nothing moved: no move file, or a destination map that cannot be loaded.
int RunMoveScript(int toGround);

// What the state dump shows of the last script window: its file (empty for a given line) and
// the lines read, Shift-JIS.
struct ScriptView {
  TextBuffer file;
  TextBuffer lines[kScriptMaxLines];
  int lineCount = 0;
  int shown = 0;  // times a script window opened since the reset
};
extern ScriptView scriptView;
void ResetScriptState();
