// Script sources to the game's Shift-JIS script files. Each kind has a fixed shape (a message of
// at most five lines, a move of three, a shop of nineteen) and every line is checked here, so a
// slip in a source shows up at build time instead of as a silent nothing in the game.
#include "tools/mapc/script_text.h"

#include <algorithm>

#include "platform/runner.h"
#include "shell/text_buffer.h"

namespace {

constexpr int kMaxMessageLines = 5;  // the script window shows five rows
constexpr int kMoveLines = 3;
constexpr int kShopLines = 19;
constexpr size_t kMaxLineBytes = 255;  // the game reads lines into a 256-byte buffer

// Pairs a kind with the exact prefix of its header line. The trailing space is part of the tag, so
// "[MSG]05-43" matches nothing, and the tag also begins the output file's name.
struct Header {
  ScriptKind kind;
  const char* tag;
};
// Open tries these in order and takes the first prefix that matches. No tag is a prefix of
// another, so the order decides nothing.
constexpr Header kHeaders[] = {
    {ScriptKind::kMessage, "[MSG] "},
    {ScriptKind::kMove, "[MOVE] "},
    {ScriptKind::kBoss, "[BOSS] "},
    {ScriptKind::kShop, "[SHOP] "},
};

// Pads to at least two digits: 5 gives "05", 43 stays "43", 107 stays "107".
std::string Padded(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

// An empty text is false, so "" and a lone "-" never pass as numbers. Only ASCII 0-9 count, with
// no sign.
bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "05-43" -> 5, 43, only in the exact form the game builds.
bool ParseCell(std::string_view text, int* column, int* row) {
  // Splits at the first dash. In "05-4-3" the row part is "4-3", which fails the digit test.
  const size_t dash = text.find('-');
  if (dash == std::string_view::npos) return false;
  const std::string_view a = text.substr(0, dash);
  const std::string_view b = text.substr(dash + 1);
  if (!AllDigits(a) || !AllDigits(b) || a.size() > 3 || b.size() > 3) return false;
  *column = ParseDecimal(a);
  *row = ParseDecimal(b);
  // The round trip through ScriptCellName accepts only the canonical spelling: "5-43" becomes
  // "05-43" and fails, "005-43" fails, "12-107" passes.
  return ScriptCellName(*column, *row) == text;
}

// One optional leading minus, then digits: "-12" passes, while "-", "+3" and "1.5" fail.
bool IsPlainDecimal(std::string_view text) {
  if (!text.empty() && text[0] == '-') text.remove_prefix(1);
  return AllDigits(text);
}

// Open starts a block in current_, Run gathers its lines, and Close checks it and appends it to
// *out_. lineNumbers_ runs in step with current_.lines so that each error names the source line it
// came from.
class ScriptParser {
 public:
  ScriptParser(const std::string& fileName, const std::string& stem, std::vector<ScriptFile>* out)
      : fileName_(fileName), stem_(stem), out_(out) {}

  bool Run(std::string_view text, std::string* error) {
    size_t start = 0;
    int lineNumber = 0;
    // A final newline adds no empty line, because start then equals the text's size and the loop
    // ends.
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      std::string_view line = text.substr(start, end - start);
      start = end + 1;
      ++lineNumber;
      // Drops the CR of CRLF ends so Windows sources read the same.
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      // Comments are skipped even inside a block, so no script line can begin with '#'.
      if (!line.empty() && line[0] == '#') continue;
      if (!line.empty() && line[0] == '[') {
        // The previous block is closed and checked before the new header is read, so its faults
        // are reported first.
        if (!Close(error)) return false;
        if (!Open(line, lineNumber, error)) return false;
        continue;
      }
      if (!open_) {
        // Blank lines (spaces or tabs only) before the first header are allowed; anything else
        // there is an error.
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
        return Fail(lineNumber, "text before the first [MSG], [MOVE], [SHOP] or [BOSS] header", error);
      }
      current_.lines.emplace_back(line);
      lineNumbers_.push_back(lineNumber);
    }
    // The last block has no following header, so it is closed here. Empty input yields true and
    // adds nothing.
    return Close(error);
  }

 private:
  // Always returns false, so callers can return its result directly.
  bool Fail(int line, const std::string& why, std::string* error) {
    *error = fileName_ + ":" + std::to_string(line) + ": " + why;
    return false;
  }

  bool Open(std::string_view line, int lineNumber, std::string* error) {
    for (const Header& header : kHeaders) {
      const std::string_view tag = header.tag;
      if (line.substr(0, tag.size()) != tag) continue;
      const std::string_view rest = line.substr(tag.size());
      // current_ and lineNumbers_ are reset before the rest is checked. On failure open_ stays
      // false, because Close has already cleared it.
      current_ = ScriptFile{};
      current_.kind = header.kind;
      lineNumbers_.clear();
      headerLine_ = lineNumber;
      if (header.kind == ScriptKind::kBoss) {
        // The number must read back the same once padded: "00" and "123" pass, "7" and "007" fail.
        if (!AllDigits(rest) || rest.size() > 3 || Padded(ParseDecimal(rest)) != rest) {
          return Fail(lineNumber, "a boss header is \"[BOSS] NN\" with a two-digit number", error);
        }
        current_.boss = ParseDecimal(rest);
        // Gives, for example, "[BOSS] 00.txt".
        current_.fileName = std::string(tag) + std::string(rest) + ".txt";
      } else {
        if (!ParseCell(rest, &current_.column, &current_.row)) {
          return Fail(lineNumber,
                      std::string("a header is \"") + header.tag +
                          "CC-RR\": the icon's column and row, two digits each (\"05-43\")",
                      error);
        }
        current_.mapName = stem_;
        // Gives, for example, "[MSG] Practice_1-1_05-43.txt" for stem "Practice_1-1".
        current_.fileName = std::string(tag) + stem_ + "_" + std::string(rest) + ".txt";
      }
      open_ = true;
      return true;
    }
    // Also reached for "[MSG]" without its space. A tag that matches with a bad rest fails above
    // instead.
    return Fail(lineNumber, "unknown header (use [MSG], [MOVE], [SHOP] or [BOSS])", error);
  }

  bool Close(std::string* error) {
    // The first header calls Close with nothing open.
    if (!open_) return true;
    open_ = false;
    // Only trailing blank lines are dropped, together with their line numbers; blank lines inside
    // a block stay.
    while (!current_.lines.empty() &&
           current_.lines.back().find_first_not_of(" \t") == std::string::npos) {
      current_.lines.pop_back();
      lineNumbers_.pop_back();
    }
    const int count = static_cast<int>(current_.lines.size());
    switch (current_.kind) {
      case ScriptKind::kMessage:
      case ScriptKind::kBoss:
        if (count == 0 || count > kMaxMessageLines) {
          return Fail(headerLine_, "a message has 1 to 5 lines; this one has " + std::to_string(count), error);
        }
        break;
      case ScriptKind::kMove:
        if (count != kMoveLines) {
          return Fail(headerLine_, "a move has 3 lines (map name, column, row); this one has " +
                                       std::to_string(count), error);
        }
        if (!IsPlainDecimal(current_.lines[1]) || !IsPlainDecimal(current_.lines[2])) {
          return Fail(lineNumbers_[1], "a move's column and row are whole numbers", error);
        }
        break;
      case ScriptKind::kShop:
        if (count != kShopLines) {
          return Fail(headerLine_, "a shop has 19 lines; this one has " + std::to_string(count), error);
        }
        for (int i = 4; i < kShopLines; i += 4) {
          for (int k = i; k < i + 3; ++k) {
            if (!IsPlainDecimal(current_.lines[k])) {
              return Fail(lineNumbers_[k], "a shop's article code, price and sold-out slot are whole numbers", error);
            }
          }
        }
        break;
    }
    for (size_t i = 0; i < current_.lines.size(); ++i) {
      const std::string& line = current_.lines[i];
      const std::string sjis = platform::Utf8ToSjis(line);
      // A converted line with more '?' than its source is taken to hold a character Shift-JIS
      // lacks. The source's own question marks are counted so that they do not trip the check.
      if (std::count(sjis.begin(), sjis.end(), '?') != std::count(line.begin(), line.end(), '?')) {
        return Fail(lineNumbers_[i], "a character that Shift-JIS cannot hold", error);
      }
      // The limit excludes the LF added below.
      if (sjis.size() > kMaxLineBytes) {
        return Fail(lineNumbers_[i], "a line is at most 255 bytes in Shift-JIS", error);
      }
      // Every line, the last included, ends in LF.
      current_.bytes += sjis + "\n";
    }
    // Checked against every file already in *out, including files from earlier calls that share
    // the vector.
    for (const ScriptFile& earlier : *out_) {
      if (earlier.fileName == current_.fileName) {
        return Fail(headerLine_, "a second script named \"" + current_.fileName + "\"", error);
      }
    }
    out_->push_back(std::move(current_));
    return true;
  }

  std::string fileName_;
  std::string stem_;
  std::vector<ScriptFile>* out_;
  bool open_ = false;
  ScriptFile current_;
  // Source line numbers, one per entry of current_.lines.
  std::vector<int> lineNumbers_;
  // Blocks whose line count is wrong report at their header.
  int headerLine_ = 0;
};

}  // namespace

std::string ScriptCellName(int column, int row) { return Padded(column) + "-" + Padded(row); }

bool ParseScriptSource(std::string_view text, const std::string& fileName, const std::string& stem,
                       std::vector<ScriptFile>* out, std::string* error) {
  ScriptParser parser(fileName, stem, out);
  return parser.Run(text, error);
}
