// Map source text <-> MapData. The source is line based: one directive per line, then a grid of
// one character per cell whose meaning the legend lines give. Everything a map file can hold has
// a text form, so a binary map written out as text compiles back to the same bytes.
#include "tools/mapc/map_text.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <cctype>
#include <vector>

#include "platform/runner.h"

namespace {

// GridRow gives '.' id 0 without the legend, Legend refuses it as a key, and FormatMapText writes
// it for id 0 and for each id that goes to a cell line.
constexpr char kEmptyKey = '.';  // always tile id 0

// Ids of the ground family in the shared tile-set layout.
constexpr int kInnerTopLeft = 32, kInnerTopRight = 33, kInnerBottomLeft = 34, kInnerBottomRight = 35;
constexpr int kColumnTop = 36, kColumnMiddle = 37, kColumnBottom = 38, kSingle = 39;
constexpr int kTopLeft = 40, kTop = 41, kTop2 = 42, kTopRight = 43;
constexpr int kShelfLeft = 44, kShelfMiddle = 45, kShelfRight = 46;
constexpr int kLeft = 48, kFill = 49, kFill2 = 50, kRight = 51;
constexpr int kBottomLeft = 56, kBottom = 57, kBottom2 = 58, kBottomRight = 59;

struct FlagName {
  const char* name;
  int index;
};
// Reading ('flag' lines) and writing (FormatMapText) both go through this table, so a flag word
// and its index match in both directions.
constexpr FlagName kFlagNames[] = {
    {"no-save", kMapFlagNoSaveCrystal},
    {"dark", kMapFlagDark},
    {"slow-magic", kMapFlagSlowMagic},
    {"flat-background", kMapFlagFlatBackground},
};

// ---- reading ------------------------------------------------------------------------------

struct Token {
  std::string text;  // unquoted: the word; quoted: the text between the quotes, escapes intact
  bool quoted = false;
};

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Splits a line into words and quoted strings. An unquoted word that starts with '#' begins a
// comment, except at rawIndex, where the legend's key character stands.
bool Tokenize(std::string_view line, int rawIndex, std::vector<Token>* tokens, std::string* why) {
  // The token at position rawIndex is taken as it stands, so a '#' or '"' there is a key, not a
  // comment or a quote; Directive passes 1 only for 'tile' lines and -1 otherwise. Escapes stay in
  // the token text for NameBytes to decode. It fails only on an unclosed quote or an unknown
  // escape.
  size_t at = 0;
  while (true) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    if (at >= line.size()) return true;
    const bool rawHere = static_cast<int>(tokens->size()) == rawIndex;
    if (line[at] == '#' && !rawHere) return true;
    Token token;
    if (line[at] == '"' && !rawHere) {
      token.quoted = true;
      ++at;
      while (true) {
        if (at >= line.size()) {
          *why = "a quoted name is not closed";
          return false;
        }
        const char c = line[at++];
        if (c == '"') break;
        token.text.push_back(c);
        if (c != '\\') continue;
        // A backslash before '\' or '"' keeps both characters, so an escaped quote does not close
        // the name.
        if (at < line.size() && (line[at] == '\\' || line[at] == '"')) {
          token.text.push_back(line[at++]);
        } else if (at + 3 <= line.size() && line[at] == 'x' && IsHex(line[at + 1]) &&
                   IsHex(line[at + 2])) {
          // Only two hex digits pass, which lets NameBytes convert them with std::stoi without a
          // further check.
          token.text.append(line.substr(at, 3));
          at += 3;
        } else {
          *why = "unknown escape in a quoted name (use \\\\, \\\" or \\xNN)";
          return false;
        }
      }
    } else {
      while (at < line.size() && line[at] != ' ' && line[at] != '\t') token.text.push_back(line[at++]);
    }
    tokens->push_back(std::move(token));
  }
}

// Accepts one optional sign and then digits only; empty text, a lone sign, spaces or other
// characters give false.
bool ParseInt(const std::string& text, int* value) {
  if (text.empty()) return false;
  size_t at = 0;
  bool negative = false;
  if (text[0] == '-' || text[0] == '+') {
    negative = text[0] == '-';
    at = 1;
  }
  if (at >= text.size()) return false;
  long long result = 0;
  for (; at < text.size(); ++at) {
    if (text[at] < '0' || text[at] > '9') return false;
    result = result * 10 + (text[at] - '0');
    // The bound INT_MAX + 1 lets "-2147483648" through while stopping the loop before long long
    // can overflow; a positive INT_MAX + 1 is refused below.
    if (result > static_cast<long long>(INT_MAX) + 1) return false;
  }
  if (negative) result = -result;
  if (result < INT_MIN || result > INT_MAX) return false;
  *value = static_cast<int>(result);
  return true;
}

// "12" or "8-15" (inclusive).
bool ParseIdRange(const std::string& text, int* first, int* last) {
  // The search starts at 1 so that a leading minus is not read as the range dash; "-3" then parses
  // as one id and fails the check for 0 or more. "8-15" gives 8 and 15, while "15-8" is refused.
  const size_t dash = text.find('-', 1);
  if (dash == std::string::npos) {
    if (!ParseInt(text, first)) return false;
    *last = *first;
  } else if (!ParseInt(text.substr(0, dash), first) || !ParseInt(text.substr(dash + 1), last)) {
    return false;
  }
  return *first >= 0 && *last < kTileIdCount && *first <= *last;
}

int QuestionMarks(std::string_view text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '?'));
}

// The conversion passes only when the result has as many '?' as the input, so each extra '?' is
// counted as a character Shift-JIS could not hold. It appends to `out`, which lets NameBytes build
// a name from pieces.
bool ToSjis(std::string_view utf8, std::string* out, std::string* why) {
  const std::string sjis = platform::Utf8ToSjis(utf8);
  if (QuestionMarks(sjis) != QuestionMarks(utf8)) {
    *why = "the name has characters that Shift-JIS cannot hold";
    return false;
  }
  *out += sjis;
  return true;
}

// A name as the map file holds it: Shift-JIS bytes. Source text is UTF-8 and is converted; in a
// quoted name \xNN gives one byte exactly as it stands in the file.
bool NameBytes(const Token& token, std::string* out, std::string* why) {
  out->clear();
  if (!token.quoted) {
    if (!ToSjis(token.text, out, why)) return false;
  } else {
    std::string run;
    for (size_t at = 0; at < token.text.size(); ++at) {
      const char c = token.text[at];
      if (c != '\\') {
        run.push_back(c);
        continue;
      }
      // Tokenize let a backslash stand only with a character after it, so this index stays inside
      // the text.
      const char e = token.text[++at];
      if (e != 'x') {
        run.push_back(e);
        continue;
      }
      if (!ToSjis(run, out, why)) return false;
      run.clear();
      out->push_back(static_cast<char>(std::stoi(token.text.substr(at + 1, 2), nullptr, 16)));
      at += 2;
    }
    if (!ToSjis(run, out, why)) return false;
  }
  // These checks run on the final bytes, after conversion, so a \x00 or a converted name longer
  // than kMaxMapAssetName is still caught.
  if (out->size() > static_cast<size_t>(kMaxMapAssetName)) {
    *why = "a name is at most 255 bytes";
    return false;
  }
  if (out->find('\0') != std::string::npos) {
    *why = "a name cannot hold a zero byte";
    return false;
  }
  if (!NameStaysInFolder(*out)) {
    *why = "a name may not hold '/', '\\', ':', \"..\" or control characters";
    return false;
  }
  return true;
}

// Fills one MapData from one file's text: Run splits lines and sends each to Directive or, after
// 'grid', to GridRow, and Finish then resolves the ground cells. The seen flags catch repeated
// directives, and why_ holds the message for Fail.
class MapTextParser {
 public:
  MapTextParser(const std::string& fileName, const TileCatalogue* tiles, MapData* out)
      : fileName_(fileName), tiles_(tiles), map_(out) {}

  bool Run(std::string_view text, std::string* error) {
    *map_ = MapData{};
    std::vector<std::string_view> lines;
    size_t start = 0;
    // The `<=` also yields the text after the last newline; a text ending in a newline gives one
    // empty piece, which is dropped below. Example: "a\nb\n" gives "a", "b", "" and then two
    // lines.
    while (start <= text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      std::string_view line = text.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      lines.push_back(line);
      start = end + 1;
    }
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    for (size_t i = 0; i < lines.size(); ++i) {
      line_ = static_cast<int>(i) + 1;
      // The 48 lines after 'grid' are read as rows whatever they hold, so a '#' or a blank line
      // there is grid content, not a comment.
      if (Word(lines[i]) == "grid") {
        if (!Directive(lines[i])) return Fail(error);
        for (int row = 0; row < kMapRows; ++row) {
          line_ = static_cast<int>(i) + 2 + row;
          // A file that ends early is reported at its last line, with the number of rows it had.
          if (i + 1 + row >= lines.size()) {
            line_ = static_cast<int>(lines.size());
            why_ = "the grid has " + std::to_string(row) + " rows; it needs 48";
            return Fail(error);
          }
          if (!GridRow(lines[i + 1 + row], row)) return Fail(error);
        }
        i += kMapRows;
        continue;
      }
      if (!Directive(lines[i])) return Fail(error);
    }
    line_ = static_cast<int>(lines.size());
    if (!gridSeen_) {
      why_ = "no grid: a map needs 'grid' followed by 48 rows";
      return Fail(error);
    }
    return Finish(error);
  }

 private:
  static std::string_view Word(std::string_view line) {
    size_t at = 0;
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    size_t end = at;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
    return line.substr(at, end - at);
  }

  // Formats "file:line: why" from line_ and the reason that Bad, Tokenize or NameBytes left in
  // why_.
  bool Fail(std::string* error) {
    *error = fileName_ + ":" + std::to_string(line_) + ": " + why_;
    return false;
  }

  bool Bad(const std::string& why) {
    why_ = why;
    return false;
  }

  // Needs exactly `count` tokens after position `first`; a quoted token is refused even when it
  // holds digits.
  bool Ints(const std::vector<Token>& t, size_t first, size_t count, int* values) {
    if (t.size() != first + count) {
      return Bad("'" + t[0].text + "' takes " + std::to_string(count) + " number" +
                 (count == 1 ? "" : "s"));
    }
    for (size_t k = 0; k < count; ++k) {
      if (t[first + k].quoted || !ParseInt(t[first + k].text, &values[k])) {
        return Bad("'" + t[first + k].text + "' is not a whole number");
      }
    }
    return true;
  }

  bool Directive(std::string_view line) {
    const std::string word(Word(line));
    std::vector<Token> t;
    if (!Tokenize(line, word == "tile" ? 1 : -1, &t, &why_)) return false;
    // A blank or comment-only line gives no tokens and is accepted. A repeated header, enemyset,
    // random or flags line overwrites the earlier one, while names and gates given twice are
    // refused.
    if (t.empty()) return true;
    const std::string& d = t[0].text;
    if (d == "header") return Ints(t, 1, 1, &map_->header);
    if (d == "tileset") return Name(t, &map_->tileSetName, &tileSetSeen_);
    if (d == "background") return Name(t, &map_->backgroundName, &backgroundSeen_);
    if (d == "music") return Name(t, &map_->musicName, &musicSeen_);
    if (d == "attributes") return Attributes(t);
    if (d == "attr") return Attr(t);
    if (d == "enemyset") return Ints(t, 1, 1, &map_->enemySet);
    if (d == "random") return Ints(t, 1, kRandomSpawnKinds, map_->randomSpawnAllowed.data());
    if (d == "enemy") return Enemy(t);
    if (d == "box") return Box(t);
    if (d == "gate") return Gate(t);
    if (d == "platform") return Platform(t);
    if (d == "flag") return Flag(t);
    if (d == "flags") return Ints(t, 1, kMapFlagCount, map_->mapFlags.data());
    if (d == "tile") return Legend(t);
    if (d == "grid") return GridStart(t);
    if (d == "cell") return Cell(t);
    return Bad("unknown directive '" + d + "'");
  }

  bool Name(const std::vector<Token>& t, TextBuffer* name, bool* seen) {
    // The seen mark is set before the token count is checked; a bad line ends the parse anyway.
    if (*seen) return Bad("'" + t[0].text + "' is given twice");
    *seen = true;
    if (t.size() != 2) return Bad("'" + t[0].text + "' takes one name (quote a name with spaces)");
    return NameBytes(t[1], name, &why_);
  }

  bool Attributes(const std::vector<Token>& t) {
    if (t.size() != 2 || t[1].text != "standard") {
      return Bad("'attributes' takes the word 'standard'");
    }
    if (tiles_ == nullptr) {
      return Bad("'attributes standard' needs the tile catalogue (mapc --tiles content/tiles.txt)");
    }
    // Later attr lines override it, earlier ones are overwritten: keep the order obvious.
    if (attrSeen_) return Bad("'attributes standard' must come before every 'attr' line");
    // Copies the whole table, so it must precede every attr line or it would overwrite them.
    map_->attrs.attr = tiles_->attr;
    return true;
  }

  bool Attr(const std::vector<Token>& t) {
    attrSeen_ = true;
    int first = 0;
    int last = 0;
    int value = 0;
    if (t.size() != 3 || !ParseIdRange(t[1].text, &first, &last)) {
      return Bad("'attr' takes an id or a range of ids 0-255 (\"8-15\") and a value");
    }
    if (!ParseInt(t[2].text, &value)) return Bad("'" + t[2].text + "' is not a whole number");
    for (int id = first; id <= last; ++id) map_->attrs.attr[id] = value;
    return true;
  }

  bool Enemy(const std::vector<Token>& t) {
    int v[3];
    if (!Ints(t, 1, 3, v)) return false;
    if (map_->enemyCount >= kMaxPlacedEnemies) return Bad("more than 128 enemies");
    if (v[2] < 0 || v[2] >= kEnemyTemplateSlots) return Bad("an enemy's template slot is 0-15");
    // Only the template slot is range-checked here; column and row are stored as given.
    map_->enemies[map_->enemyCount++] = {v[0], v[1], v[2]};
    return true;
  }

  bool Box(const std::vector<Token>& t) {
    int v[3];
    if (!Ints(t, 1, 3, v)) return false;
    if (map_->boxCount >= kMaxTreasureBoxes) return Bad("more than 16 treasure boxes");
    map_->boxes[map_->boxCount++] = {v[0], v[1], v[2]};
    return true;
  }

  bool Gate(const std::vector<Token>& t) {
    // The fourth value, the closed value, defaults to 1, so "gate 2 10 5" stores {1, 10, 5} in
    // gates[2]; a fifth token is passed to Ints with four so that it is reported.
    int v[4] = {0, 0, 0, 1};
    if (t.size() == 4) {
      if (!Ints(t, 1, 3, v)) return false;
    } else if (!Ints(t, 1, 4, v)) {
      return Bad("'gate' takes an index 0-3, a column, a row and optionally the closed value");
    }
    if (v[0] < 0 || v[0] >= kGateCount) return Bad("a gate index is 0-3");
    if (gateSeen_[v[0]]) return Bad("gate " + std::to_string(v[0]) + " is given twice");
    gateSeen_[v[0]] = true;
    map_->gates[v[0]] = {v[3], v[1], v[2]};
    return true;
  }

  bool Platform(const std::vector<Token>& t) {
    int v[3];
    if (!Ints(t, 1, 3, v)) return false;
    if (map_->platformCount >= kMaxPlatforms) return Bad("more than 64 platforms");
    map_->platforms[map_->platformCount++] = {v[0], v[1], v[2]};
    return true;
  }

  bool Flag(const std::vector<Token>& t) {
    if (t.size() != 2) return Bad("'flag' takes one name: no-save, dark, slow-magic or flat-background");
    for (const FlagName& flag : kFlagNames) {
      if (t[1].text == flag.name) {
        map_->mapFlags[flag.index] = 1;
        return true;
      }
    }
    return Bad("unknown flag '" + t[1].text + "' (no-save, dark, slow-magic, flat-background)");
  }

  bool Legend(const std::vector<Token>& t) {
    if (gridSeen_) return Bad("legend lines come before the grid");
    if (t.size() != 3 || t[1].text.size() != 1) {
      return Bad("'tile' takes one key character and a tile id or 'ground'");
    }
    const char key = t[1].text[0];
    // Allows printable ASCII from '!' to '~', except '.'.
    if (key <= ' ' || key > '~' || key == kEmptyKey) {
      return Bad("a key is one printable character other than '.' (which is always empty)");
    }
    if (legend_.count(key) != 0) return Bad(std::string("key '") + key + "' is defined twice");
    int id = 0;
    // A ground key keeps id 0 in the legend; Finish later gives its cells a tile from their
    // neighbours.
    if (t[2].text == "ground") {
      groundKeys_.insert(key);
    } else if (!ParseInt(t[2].text, &id)) {
      return Bad("'" + t[2].text + "' is neither a tile id nor 'ground'");
    }
    legend_[key] = id;
    return true;
  }

  bool GridStart(const std::vector<Token>& t) {
    if (t.size() != 1) return Bad("'grid' stands alone; its 48 rows follow");
    if (gridSeen_) return Bad("a second grid");
    gridSeen_ = true;
    // The ground marks cover the whole map, column-major like the tiles.
    ground_.assign(kMapColumns * kMapRows, false);
    return true;
  }

  bool GridRow(std::string_view row, int r) {
    if (row.size() > static_cast<size_t>(kMapColumns)) {
      return Bad("a grid row has at most 78 cells; this one has " + std::to_string(row.size()));
    }
    for (int c = 0; c < kMapColumns; ++c) {
      // A short row is padded with '.', so trailing empty cells may be left out, as FormatMapText
      // does.
      const char key = c < static_cast<int>(row.size()) ? row[c] : kEmptyKey;
      int id = 0;
      if (key != kEmptyKey) {
        const auto found = legend_.find(key);
        if (found == legend_.end()) {
          return Bad(std::string("column ") + std::to_string(c) + ": key '" + key +
                     "' is not in the legend");
        }
        id = found->second;
      }
      // Ground cells get id 0 for now and a mark that Finish turns into a tile.
      if (groundKeys_.count(key) != 0) ground_[c * kMapRows + r] = true;
      map_->tiles.cells[c * kMapRows + r] = id;
    }
    return true;
  }

  bool Cell(const std::vector<Token>& t) {
    int v[3];
    if (!Ints(t, 1, 3, v)) return false;
    if (!gridSeen_) return Bad("'cell' lines come after the grid");
    if (v[0] < 0 || v[0] >= kMapColumns || v[1] < 0 || v[1] >= kMapRows) {
      return Bad("a cell is column 0-77, row 0-47");
    }
    // Overrides a grid cell and clears its ground mark, so Finish keeps the id written here; the
    // id itself is not range-checked.
    map_->tiles.cells[v[0] * kMapRows + v[1]] = v[2];
    ground_[v[0] * kMapRows + v[1]] = false;
    return true;
  }

  bool IsGround(int c, int r) const {
    // Counting off-grid cells as ground makes ground at the border join the edge, so ground along
    // the bottom row gets fill pieces rather than bottom pieces.
    if (c < 0 || c >= kMapColumns || r < 0 || r >= kMapRows) return true;  // runs on off the grid
    return ground_[c * kMapRows + r];
  }

  bool Finish(std::string*) {
    for (int c = 0; c < kMapColumns; ++c) {
      for (int r = 0; r < kMapRows; ++r) {
        if (!IsGround(c, r)) continue;
        // Neighbours are read from ground_, never from tiles, so the tiles written during the loop
        // do not change later choices.
        map_->tiles.cells[c * kMapRows + r] = GroundTileFor(
            IsGround(c, r - 1), IsGround(c, r + 1), IsGround(c - 1, r), IsGround(c + 1, r),
            IsGround(c - 1, r - 1), IsGround(c + 1, r - 1), IsGround(c - 1, r + 1),
            IsGround(c + 1, r + 1), c, r);
      }
    }
    return true;
  }

  std::string fileName_;
  const TileCatalogue* tiles_;
  MapData* map_;
  int line_ = 0;
  std::string why_;
  bool tileSetSeen_ = false, backgroundSeen_ = false, musicSeen_ = false;
  bool attrSeen_ = false;
  bool gateSeen_[kGateCount] = {};
  bool gridSeen_ = false;
  std::map<char, int> legend_;
  std::set<char> groundKeys_;  // keys whose cells take their ground tile from the neighbours
  std::vector<bool> ground_;
};

// ---- writing ------------------------------------------------------------------------------

// Quoted, with \xNN for every byte outside printable ASCII: exact whatever the bytes are.
std::string QuotedName(std::string_view name) {
  // Escapes '"' and '\' and writes each control byte or byte of 0x7F and above as \xNN; Tokenize
  // and NameBytes read these back to the same bytes.
  std::string out = "\"";
  for (const char c : name) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(c);
    } else if (byte < 0x20 || byte >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      out += hex;
    } else {
      out.push_back(c);
    }
  }
  return out + "\"";
}

// Plain ASCII and readable Japanese names are written as they read; anything else is quoted.
void WriteName(std::string* out, const char* directive, const TextBuffer& name) {
  if (name.empty()) return;
  const std::string utf8 = platform::SjisToUtf8(name);
  // Plain only when the Shift-JIS to UTF-8 to Shift-JIS round trip gives the same bytes and adds
  // no '?'. Each byte must also be above space and not DEL, '"', '#' or '\', which would split the
  // word, start a quote or a comment, or stand for an escape. UTF-8 bytes of Japanese text are
  // 0x80 or above, so they pass.
  bool plain = platform::Utf8ToSjis(utf8) == name && QuestionMarks(utf8) == QuestionMarks(name);
  for (const char c : utf8) {
    const unsigned char byte = static_cast<unsigned char>(c);
    plain = plain && byte > ' ' && byte != 0x7F && c != '"' && c != '#' && c != '\\';
  }
  *out += std::string(directive) + " " + (plain ? utf8 : QuotedName(name)) + "\n";
}

// Writes only ids whose value differs from `base`, joining neighbours that share one value and all
// differ: ids 8 to 15 set to 3 over a base of 0 give "attr 8-15 3".
void WriteAttrRuns(std::string* out, const std::array<int, kTileIdCount>& attr,
                   const std::array<int, kTileIdCount>& base) {
  for (int id = 0; id < kTileIdCount;) {
    if (attr[id] == base[id]) {
      ++id;
      continue;
    }
    int last = id;
    while (last + 1 < kTileIdCount && attr[last + 1] == attr[id] && attr[last + 1] != base[last + 1]) {
      ++last;
    }
    *out += "attr " + std::to_string(id) + (last > id ? "-" + std::to_string(last) : "") + " " +
            std::to_string(attr[id]) + "\n";
    id = last + 1;
  }
}

// Key characters for the grid, the usual tiles first so that written maps look alike.
constexpr const char* kKeyOrder =
    "#=%[]{}<>()|-_~^:;,'`!$&*+/?@0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz\"\\";

}  // namespace

int GroundTileFor(bool up, bool down, bool left, bool right, bool upLeft, bool upRight,
                  bool downLeft, bool downRight, int column, int row) {
  // (column * 7 + row * 3) % 5 picks about one place in five for the alternate top, bottom or fill
  // piece, for example column 5, row 0; it rests only on the position, so the same text always
  // gives the same tiles.
  const bool variant = (column * 7 + row * 3) % 5 == 0;
  // Vertical neighbours decide first: ground neither above nor below makes a shelf, none above a
  // top and none below a bottom. Then come the sides.
  if (!up && !down) {
    if (left && right) return kShelfMiddle;
    if (right) return kShelfLeft;
    if (left) return kShelfRight;
    return kSingle;
  }
  if (!up) {
    if (left && right) return variant ? kTop2 : kTop;
    if (right) return kTopLeft;
    if (left) return kTopRight;
    return kColumnTop;
  }
  if (!down) {
    if (left && right) return variant ? kBottom2 : kBottom;
    if (right) return kBottomLeft;
    if (left) return kBottomRight;
    return kColumnBottom;
  }
  if (!left && !right) return kColumnMiddle;
  if (!left) return kLeft;
  if (!right) return kRight;
  // Inner corners are reached only with ground on all four sides; the first missing diagonal in
  // the order up-left, up-right, down-left, down-right decides.
  if (!upLeft) return kInnerTopLeft;
  if (!upRight) return kInnerTopRight;
  if (!downLeft) return kInnerBottomLeft;
  if (!downRight) return kInnerBottomRight;
  return variant ? kFill2 : kFill;
}

// Each line is "id name attribute ..."; extra tokens are not read. A later line for the same id
// overwrites an earlier one.
bool ParseTileCatalogue(std::string_view text, const std::string& fileName, TileCatalogue* out,
                        std::string* error) {
  *out = TileCatalogue{};
  int lineNumber = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string line(text.substr(start, end - start));
    start = end + 1;
    ++lineNumber;
    std::vector<Token> t;
    std::string why;
    // A line that fails to tokenize is skipped like a blank or comment line, not reported.
    if (!Tokenize(line, -1, &t, &why) || t.empty()) continue;
    int id = 0;
    int attr = 0;
    if (t.size() < 3 || !ParseInt(t[0].text, &id) || !ParseInt(t[2].text, &attr) || id < 0 ||
        id >= kTileIdCount) {
      *error = fileName + ":" + std::to_string(lineNumber) +
               ": expected 'id name attribute description' with an id 0-255";
      return false;
    }
    out->attr[id] = attr;
    out->name[id] = t[1].text;
  }
  return true;
}

bool ParseMapText(std::string_view text, const std::string& fileName, const TileCatalogue* tiles,
                  MapData* out, std::string* error) {
  MapTextParser parser(fileName, tiles, out);
  return parser.Run(text, error);
}

std::string FormatMapText(const MapData& map, const TileCatalogue* tiles) {
  std::string out = "# Written by mapc from a binary map.\n";
  if (map.header != 0) out += "header " + std::to_string(map.header) + "\n";
  WriteName(&out, "tileset", map.tileSetName);
  WriteName(&out, "background", map.backgroundName);
  WriteName(&out, "music", map.musicName);

  std::array<int, kTileIdCount> base{};
  // The catalogue becomes the base only when fewer than a quarter of the ids differ from it;
  // otherwise the base stays all zeros and every nonzero attribute is written as an attr line.
  if (tiles != nullptr) {
    int differences = 0;
    for (int id = 0; id < kTileIdCount; ++id) differences += map.attrs.attr[id] != tiles->attr[id];
    if (differences < kTileIdCount / 4) {
      out += "attributes standard\n";
      base = tiles->attr;
    }
  }
  WriteAttrRuns(&out, map.attrs.attr, base);

  bool named = true;
  for (int i = 0; i < kMapFlagCount; ++i) {
    // The 'flag' words are used only when each flag up to flat-background is 0 or 1 and every
    // later flag is 0; otherwise a 'flags' line writes every value as a number.
    const bool nameable = i <= kMapFlagFlatBackground ? (map.mapFlags[i] == 0 || map.mapFlags[i] == 1)
                                                      : map.mapFlags[i] == 0;
    named = named && nameable;
  }
  if (named) {
    for (const FlagName& flag : kFlagNames) {
      if (map.mapFlags[flag.index] == 1) out += std::string("flag ") + flag.name + "\n";
    }
  } else {
    out += "flags";
    for (const int value : map.mapFlags) out += " " + std::to_string(value);
    out += "\n";
  }

  if (map.enemySet != 0) out += "enemyset " + std::to_string(map.enemySet) + "\n";
  if (std::any_of(map.randomSpawnAllowed.begin(), map.randomSpawnAllowed.end(),
                  [](int v) { return v != 0; })) {
    out += "random";
    for (const int value : map.randomSpawnAllowed) out += " " + std::to_string(value);
    out += "\n";
  }
  const auto triple = [&out](const char* word, int a, int b, int c) {
    out += std::string(word) + " " + std::to_string(a) + " " + std::to_string(b) + " " +
           std::to_string(c) + "\n";
  };
  // The counts are clamped to the same limits the parser enforces, so the text never holds more
  // entries than it can read back.
  for (int i = 0; i < std::clamp(map.enemyCount, 0, kMaxPlacedEnemies); ++i) {
    triple("enemy", map.enemies[i].column, map.enemies[i].row, map.enemies[i].templateSlot);
  }
  for (int i = 0; i < std::clamp(map.boxCount, 0, kMaxTreasureBoxes); ++i) {
    triple("box", map.boxes[i].column, map.boxes[i].row, map.boxes[i].contents);
  }
  for (int i = 0; i < kGateCount; ++i) {
    const MapGateEntry& gate = map.gates[i];
    // A gate that is all zeros is left out; a closed value of 1 is left out too, since the parser
    // assumes 1.
    if (gate.closed == 0 && gate.column == 0 && gate.row == 0) continue;
    out += "gate " + std::to_string(i) + " " + std::to_string(gate.column) + " " +
           std::to_string(gate.row) + (gate.closed == 1 ? "" : " " + std::to_string(gate.closed)) +
           "\n";
  }
  for (int i = 0; i < std::clamp(map.platformCount, 0, kMaxPlatforms); ++i) {
    triple("platform", map.platforms[i].column, map.platforms[i].row, map.platforms[i].mode);
  }

  // Legend: the most used ids get keys; any ids beyond the keys become cell lines.
  std::map<int, int> uses;
  for (const int id : map.tiles.cells) {
    if (id != 0) ++uses[id];
  }
  std::vector<std::pair<int, int>> byUse(uses.begin(), uses.end());
  // Sorts by use, most used first; a stable sort keeps equal counts in id order, as the std::map
  // gave them. Only the first keys.size() ids get a key.
  std::stable_sort(byUse.begin(), byUse.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  std::map<int, char> keyOf;
  const std::string keys = kKeyOrder;
  for (size_t i = 0; i < byUse.size() && i < keys.size(); ++i) keyOf[byUse[i].first] = keys[i];
  for (const auto& [id, key] : keyOf) {
    out += std::string("tile ") + key + " " + std::to_string(id);
    if (tiles != nullptr && id > 0 && id < kTileIdCount && !tiles->name[id].empty()) {
      // The tile name follows as a comment, which Tokenize drops on reading.
      out += "  # " + tiles->name[id];
    }
    out += "\n";
  }
  out += "grid\n";
  std::string cellLines;
  for (int r = 0; r < kMapRows; ++r) {
    std::string row;
    for (int c = 0; c < kMapColumns; ++c) {
      const int id = map.tiles.cells[c * kMapRows + r];
      if (id == 0) {
        row.push_back(kEmptyKey);
        continue;
      }
      const auto found = keyOf.find(id);
      if (found != keyOf.end()) {
        row.push_back(found->second);
      } else {
        row.push_back(kEmptyKey);
        // An id without a key leaves '.' in the grid and goes to a cell line placed after the
        // grid, where Cell requires it.
        cellLines += "cell " + std::to_string(c) + " " + std::to_string(r) + " " +
                     std::to_string(id) + "\n";
      }
    }
    while (!row.empty() && row.back() == kEmptyKey) row.pop_back();
    out += row + "\n";
  }
  out += cellLines;
  return out;
}
