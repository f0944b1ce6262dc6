// The sources of the text scripts: one UTF-8 file per map (or for the boss messages) that holds
// every message, move and shop script of it as blocks, turned into the Shift-JIS files with the
// names the game opens ("[MSG] Practice_1-1_05-43.txt", "[BOSS] 00.txt").
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class ScriptKind { kMessage, kMove, kBoss, kShop };

struct ScriptFile {
  ScriptKind kind = ScriptKind::kMessage;
  std::string fileName;  // under the text folder, ASCII
  std::string mapName;   // the map the script belongs to ("" for a boss message)
  int column = 0;        // the icon's cell (messages, moves, shops)
  int row = 0;
  int boss = 0;
  std::vector<std::string> lines;  // UTF-8, as written in the source
  std::string bytes;               // the file as the game reads it: Shift-JIS lines, LF ends
};

// Parses one source. stem names the map ("Practice_1-1" for Practice_1-1.txt). A block starts
// with a header line "[MSG] 05-43", "[MOVE] 70-43", "[SHOP] 40-43" or "[BOSS] 00"; the lines
// up to the next header are its lines, without trailing empty ones. Lines that start with '#'
// are comments. On an error returns false with "file:line: why" in *error.
bool ParseScriptSource(std::string_view text, const std::string& fileName,
                       const std::string& stem, std::vector<ScriptFile>* out, std::string* error);

// The cell part of a script name: each number padded to two digits ("05-43", "12-107").
std::string ScriptCellName(int column, int row);
