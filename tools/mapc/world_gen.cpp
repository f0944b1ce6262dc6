// The world generator. A generated map is three storeys (floors at rows 44, 30 and 15) joined by
// stairwells of one-way ledges; its neighbours are joined by openings in the side walls (the four
// rows above a storey's floor) and by shafts through the floor and the ceiling. Along each storey
// stand rooms of a few kinds (spikes to jump, steps, walkways and high nooks that hold the boxes,
// low ceilings), decorations, enemies and what the plan places by hand (signs, doors, fountains,
// lecterns, warp stones, gates with the walls they open, columns kept bare where the engine's
// fixed edits write). Everything comes from one random sequence per map, seeded by the plan.
#include "tools/mapc/world_gen.h"
#include "tools/mapc/map_shape.h"
#include "tools/mapc/sequence.h"
#include "tools/mapc/sketch_walk.h"
#include "tools/mapc/world_rooms.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <istream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// A namespace of its own: the content check compiles the map tool's sources into one program.
namespace worldgen {
namespace {

constexpr int kStoreys = 3;
constexpr int kStoreyTop[kStoreys] = {33, 18, 5};  // the first open row above each floor
constexpr int kJumpRows = 3;                        // a ledge at most this far above a floor
constexpr int kShaftWidth = 3;
constexpr int kStairWidth = 4;
constexpr int kMaxBoxes = 16;
constexpr int kMaxEnemies = 24;
constexpr int kWallStepColumns = 6;  // beyond a gate's wall, the floor meets the wall's foot this far
constexpr int kMaxWallStep = 2;      // rows between that floor and the storey's
// A move leaves the player standing at a door: walkers of its storey keep this many columns
// away (a cat runs that far in about two seconds), flyers, which cross storeys, a little less.
constexpr int kDoorClearWalker = 20;
constexpr int kDoorClearFlyer = 14;
constexpr int kLayoutAttempts = 40;  // layouts of rooms tried for a map before the three storeys
constexpr int kMinRoomWidth = 9;
constexpr int kMinReachedSpan = 20;  // rows between the highest and the lowest place a player reaches
constexpr int kRisingNeedles = 13;   // the template slot of the needle traps that rise and fall

using mapseq::HashText;
using mapseq::Sequence;

struct Cell {
  int x = 0;
  int y = 0;
  bool operator<(const Cell& o) const { return x != o.x ? x < o.x : y < o.y; }
  bool operator==(const Cell& o) const { return x == o.x && y == o.y; }
};

struct Link {
  Cell a, b;  // neighbours; a is left of or above b
  int at = 0;  // side link: floor row; shaft: first column
};

struct Placement {
  Cell map;
  int storey = 0;
  int column = 0;
  std::string kind;                // sign, door, fountain, lectern, warp, shop
  std::vector<std::string> lines;  // a sign's text, or a door's target map, column, row
};

// Columns of a storey kept plain: the floor bare and nothing standing, falling or hanging there,
// for the cells that one of the engine's fixed edits writes into.
struct Keep {
  Cell map;
  int storey = 0;
  int column0 = 0, column1 = 0;
};

// A gate and the wall that opening it clears: the wall of metal fills one column from row0 to
// row1, the gate stands at its own cell in front of it.
struct GateWall {
  Cell map;
  int gate = 0;
  int column = 0, row = 0;
  int wallColumn = 0, row0 = 0, row1 = 0;
};

// A set piece written by hand into a generated map: a landmark room of one or more storeys,
// its grid in the plan (the standard rows from the top storey's first open row down to the
// bottom storey's floor), '*' where a box stands, 'S' over 's' for a sign whose text follows.
struct Piece {
  Cell map;
  int column = 0;        // its first column
  int s0 = 0, s1 = 0;    // the storeys it spans, bottom first
  std::vector<std::string> rows;
  std::vector<std::vector<std::string>> signs;  // each sign's lines, in reading order of the S cells
  int Width() const { return rows.empty() ? 0 : static_cast<int>(rows[0].size()); }
};

struct EnemyKind {
  int slot = 0;
  int height = 2;  // tiles
};

// An area's character: how its maps are cut into rooms and which kinds of room they hold.
struct Style {
  const char* name;
  int minSegments, maxSegments;  // upright segments across a map
  int mergePercent;              // a storey joins the room below it into one tall room
  int raisedDoorPercent;         // a side link between two generated maps opens above a storey's floor
  int verticalPercent;           // the area's tree of links prefers shafts
  int loopPercent;               // doorways between rooms beyond the tree that joins them all
  bool mirrored;                 // the segments and their kinds are symmetric about the middle
  bool traps;                    // needle traps between stepping stones
  bool ragged;                   // rock hangs from every ceiling
  std::vector<std::pair<RoomKind, int>> single, tall;  // kinds and their weights
};

using K = RoomKind;
const Style kStyles[] = {
    {"hub", 3, 5, 25, 30, 0, 40, false, false, false,
     {{K::kCorridor, 3}, {K::kRolling, 2}, {K::kPit, 2}, {K::kArena, 1}, {K::kGauntlet, 1}, {K::kLowCave, 1}},
     {{K::kShaft, 1}, {K::kCavern, 1}, {K::kCascade, 1}}},
    {"descend", 3, 4, 55, 40, 60, 30, false, false, true,
     {{K::kCollapse, 3}, {K::kPit, 2}, {K::kCorridor, 1}, {K::kRolling, 1}},
     {{K::kShaft, 3}, {K::kCascade, 3}, {K::kCavern, 2}}},
    {"maze", 5, 6, 15, 30, 0, 50, false, false, true,
     {{K::kMaze, 4}, {K::kLowCave, 2}, {K::kCorridor, 1}, {K::kPit, 1}},
     {{K::kShaft, 1}}},
    {"climb", 3, 4, 65, 60, 50, 30, false, false, false,
     {{K::kCorridor, 1}, {K::kGauntlet, 1}, {K::kPit, 1}},
     {{K::kSwitchback, 3}, {K::kShaft, 3}, {K::kCascade, 2}}},
    {"ruins", 3, 5, 30, 30, 0, 40, false, false, false,
     {{K::kCollapse, 3}, {K::kCorridor, 2}, {K::kArena, 2}, {K::kPit, 1}},
     {{K::kCavern, 1}, {K::kCascade, 1}}},
    {"caves", 3, 5, 40, 40, 0, 40, false, false, true,
     {{K::kLowCave, 3}, {K::kRolling, 3}, {K::kPit, 1}},
     {{K::kCavern, 4}}},
    {"islands", 3, 4, 50, 40, 0, 40, false, false, false,
     {{K::kPit, 2}, {K::kGauntlet, 2}},
     {{K::kIslands, 4}, {K::kCascade, 1}}},
    {"temple", 3, 5, 20, 0, 0, 40, true, true, false,
     {{K::kGauntlet, 3}, {K::kArena, 2}, {K::kCorridor, 2}},
     {{K::kCascade, 1}, {K::kShaft, 1}}},
};

struct Plan {
  const Style* style = nullptr;  // none: the three storeys of old
  bool altLayout = false;        // the alternative world lays the generated maps out anew
  std::string prefix;
  int columns = 0, rows = 0;
  std::string tileset, background, music;
  int enemySet = 1;
  std::array<int, 9> random{};
  std::vector<EnemyKind> walkers, flyers;
  int boxes = 0;
  std::vector<int> contents;
  int altBoxes = 0;  // the alternative world's boxes on top of `boxes`
  std::vector<int> altContents;
  uint64_t seed = 1;
  std::set<Cell> hand;
  std::vector<Link> links;  // the plan's own: every link of a hand-written map
  std::map<Cell, std::vector<std::string>> flags;
  std::vector<Placement> placements;
  std::vector<Keep> keeps;
  std::vector<GateWall> gates;
  std::vector<Piece> pieces;
  int extraLinks = 0;  // loops added to the spanning tree, in percent of the remaining pairs
};

std::string MapName(const Plan& plan, Cell c) {
  return plan.prefix + std::to_string(c.x) + "-" + std::to_string(c.y);
}

// ---- reading the plan ---------------------------------------------------------------------

bool ParseCell(const std::string& word, Cell* out) {
  const size_t dash = word.find('-');
  if (dash == std::string::npos || dash == 0 || dash + 1 >= word.size()) return false;
  try {
    out->x = std::stoi(word.substr(0, dash));
    out->y = std::stoi(word.substr(dash + 1));
  } catch (...) {
    return false;
  }
  return out->x >= 1 && out->x <= 9 && out->y >= 1 && out->y <= 9;
}

bool ParseInt(const std::string& word, int* out) {
  if (word.empty()) return false;
  size_t used = 0;
  try {
    *out = std::stoi(word, &used);
  } catch (...) {
    return false;
  }
  return used == word.size();
}

class PlanReader {
 public:
  PlanReader(const std::string& fileName, Plan* plan, std::string* error)
      : fileName_(fileName), plan_(plan), error_(error) {}

  bool Read(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::string line;
    while (std::getline(in, line)) {
      ++lineNumber_;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (piece_ != nullptr) {
        if (!PieceLine(line)) return false;
        continue;
      }
      const size_t hash = line.find(" #");
      const std::string body = line.rfind('#', 0) == 0 ? "" : (hash == std::string::npos ? line : line.substr(0, hash));
      std::istringstream words(body);
      std::vector<std::string> w;
      for (std::string word; words >> word;) w.push_back(word);
      if (w.empty()) continue;
      if (!Directive(w, body)) return false;
    }
    if (piece_ != nullptr) return Fail("a piece without its 'end'");
    if (plan_->prefix.empty() || plan_->columns == 0) return Fail("the plan has no 'area' line");
    if (plan_->tileset.empty()) return Fail("the plan has no 'look' line");
    if (static_cast<int>(plan_->contents.size()) != plan_->boxes) {
      return Fail("'contents' lists " + std::to_string(plan_->contents.size()) + " boxes, 'boxes' says " +
                  std::to_string(plan_->boxes));
    }
    if (static_cast<int>(plan_->altContents.size()) != plan_->altBoxes) {
      return Fail("'altcontents' lists " + std::to_string(plan_->altContents.size()) + " boxes, 'altboxes' says " +
                  std::to_string(plan_->altBoxes));
    }
    return true;
  }

 private:
  bool Fail(const std::string& why) {
    *error_ = fileName_ + ":" + std::to_string(lineNumber_) + ": " + why;
    return false;
  }

  bool Ints(const std::vector<std::string>& w, size_t from, std::vector<int>* out) {
    for (size_t i = from; i < w.size(); ++i) {
      int value = 0;
      if (!ParseInt(w[i], &value)) return Fail("'" + w[i] + "' is not a number");
      out->push_back(value);
    }
    return true;
  }

  bool MapCell(const std::string& word, Cell* out) {
    if (!ParseCell(word, out) || out->x > plan_->columns || out->y > plan_->rows) {
      return Fail("'" + word + "' is not a map of the area's grid");
    }
    return true;
  }

  bool Directive(const std::vector<std::string>& w, const std::string& body) {
    const std::string& d = w[0];
    std::vector<int> n;
    if (d == "area") {
      if (w.size() != 4 || !Ints(w, 2, &n)) return Fail("area PREFIX COLUMNS ROWS");
      plan_->prefix = w[1];
      plan_->columns = n[0];
      plan_->rows = n[1];
      if (plan_->columns < 1 || plan_->columns > 9 || plan_->rows < 1 || plan_->rows > 9) {
        return Fail("a grid has 1-9 maps each way");
      }
      return true;
    }
    if (d == "altlayout") {
      if (w.size() != 1) return Fail("altlayout takes nothing");
      plan_->altLayout = true;
      return true;
    }
    if (d == "style") {
      for (const Style& style : kStyles) {
        if (w.size() == 2 && w[1] == style.name) plan_->style = &style;
      }
      if (plan_->style == nullptr) return Fail("style hub|descend|maze|climb|ruins|caves|islands|temple");
      return true;
    }
    if (d == "piece") {
      Piece p;
      if (w.size() != 5 || !MapCell(w[1], &p.map) || !Ints(w, 2, &n) || n[0] < 2 || n[0] > 65 || n[1] < 0 ||
          n[2] >= kStoreys || n[1] > n[2]) {
        return Fail("piece MAP COLUMN(2-65) STOREY STOREY (bottom, top: 0-2)");
      }
      p.column = n[0];
      p.s0 = n[1];
      p.s1 = n[2];
      plan_->pieces.push_back(p);
      piece_ = &plan_->pieces.back();
      return true;
    }
    if (d == "look") {
      if (w.size() != 4) return Fail("look TILESET BACKGROUND MUSIC");
      plan_->tileset = w[1];
      plan_->background = w[2];
      plan_->music = w[3];
      return true;
    }
    if (d == "enemyset") {
      if (w.size() != 2 || !Ints(w, 1, &n) || n[0] < 1 || n[0] > 12) return Fail("enemyset 1-12");
      plan_->enemySet = n[0];
      return true;
    }
    if (d == "random") {
      if (w.size() != 10 || !Ints(w, 1, &n)) return Fail("random takes nine values");
      std::copy(n.begin(), n.end(), plan_->random.begin());
      return true;
    }
    if (d == "walker" || d == "flyer") {
      if (w.size() != 3 || !Ints(w, 1, &n) || n[0] < 0 || n[0] > 10 || n[1] < 1 || n[1] > 4) {
        return Fail(d + " SLOT(0-10) HEIGHT(1-4 tiles)");
      }
      (d == "walker" ? plan_->walkers : plan_->flyers).push_back({n[0], n[1]});
      return true;
    }
    if (d == "boxes" || d == "altboxes") {
      if (w.size() != 2 || !Ints(w, 1, &n) || n[0] < 0) return Fail(d + " COUNT");
      (d == "boxes" ? plan_->boxes : plan_->altBoxes) = n[0];
      return true;
    }
    if (d == "contents" || d == "altcontents") {
      // "8x3" is three boxes of content 8.
      for (size_t i = 1; i < w.size(); ++i) {
        const size_t times = w[i].find('x');
        int content = 0, count = 1;
        if (!ParseInt(w[i].substr(0, times), &content) ||
            (times != std::string::npos && !ParseInt(w[i].substr(times + 1), &count)) || content < 0 ||
            content > 37 || count < 1) {
          return Fail("'" + w[i] + "' is not CONTENT or CONTENTxCOUNT (content 0-37)");
        }
        std::vector<int>& list = d == "contents" ? plan_->contents : plan_->altContents;
        list.insert(list.end(), count, content);
      }
      return true;
    }
    if (d == "seed") {
      if (w.size() != 2 || !Ints(w, 1, &n)) return Fail("seed NUMBER");
      plan_->seed = static_cast<uint64_t>(n[0]);
      return true;
    }
    if (d == "loops") {
      if (w.size() != 2 || !Ints(w, 1, &n) || n[0] < 0 || n[0] > 100) return Fail("loops PERCENT");
      plan_->extraLinks = n[0];
      return true;
    }
    if (d == "hand") {
      for (size_t i = 1; i < w.size(); ++i) {
        Cell c;
        if (!MapCell(w[i], &c)) return false;
        plan_->hand.insert(c);
      }
      return true;
    }
    if (d == "link") {
      Link link;
      if (w.size() != 4 || !MapCell(w[1], &link.a) || !MapCell(w[2], &link.b) || !ParseInt(w[3], &link.at)) {
        return Fail("link MAP MAP ROW-or-COLUMN");
      }
      if (link.b < link.a) std::swap(link.a, link.b);
      const bool side = link.a.y == link.b.y && link.b.x == link.a.x + 1;
      const bool shaft = link.a.x == link.b.x && link.b.y == link.a.y + 1;
      if (!side && !shaft) return Fail("a link joins two neighbouring maps");
      if (side && std::find(std::begin(kStoreyFloors), std::end(kStoreyFloors), link.at) == std::end(kStoreyFloors)) {
        return Fail("a side link opens above a storey's floor: row 44, 30 or 15");
      }
      if (shaft && (link.at < 8 || link.at > 65)) return Fail("a shaft starts at column 8-65");
      plan_->links.push_back(link);
      return true;
    }
    if (d == "flag") {
      Cell c;
      if (w.size() < 3 || !MapCell(w[1], &c)) return Fail("flag MAP NAME...");
      plan_->flags[c].insert(plan_->flags[c].end(), w.begin() + 2, w.end());
      return true;
    }
    if (d == "keep") {
      Keep k;
      if (w.size() != 5 || !MapCell(w[1], &k.map) || !Ints(w, 2, &n) || n[0] < 0 || n[0] >= kStoreys ||
          n[1] < 8 || n[2] > 67 || n[1] > n[2]) {
        return Fail("keep MAP STOREY(0-2) COLUMN COLUMN (8-67)");
      }
      k.storey = n[0];
      k.column0 = n[1];
      k.column1 = n[2];
      plan_->keeps.push_back(k);
      return true;
    }
    if (d == "gate") {
      GateWall g;
      if (w.size() != 8 || !MapCell(w[1], &g.map) || !Ints(w, 2, &n) || n[0] < 0 || n[0] > 3 || n[1] < 8 ||
          n[1] > 67 || n[2] < 3 || n[2] > 43 || n[3] < 8 || n[3] > 67 || n[4] < 3 || n[5] > 45 || n[4] > n[5] ||
          n[1] == n[3]) {
        return Fail("gate MAP GATE(0-3) COLUMN ROW WALL-COLUMN ROW ROW (columns 8-67, another for the wall)");
      }
      g.gate = n[0];
      g.column = n[1];
      g.row = n[2];
      g.wallColumn = n[3];
      g.row0 = n[4];
      g.row1 = n[5];
      int storey = 0;
      while (storey + 1 < kStoreys && g.row0 < kStoreyTop[storey]) ++storey;
      if (std::abs(g.row1 + 1 - kStoreyFloors[storey]) > kMaxWallStep) {
        return Fail("a gate's wall ends at most " + std::to_string(kMaxWallStep) + " rows from its storey's floor");
      }
      for (const GateWall& other : plan_->gates) {
        if (other.map == g.map && other.gate == g.gate) return Fail("gate " + w[2] + " of " + w[1] + " twice");
      }
      plan_->gates.push_back(g);
      return true;
    }
    if (d == "sign" || d == "door" || d == "fountain" || d == "lectern" || d == "warp" || d == "shop") {
      Placement p;
      p.kind = d;
      if (w.size() < 4 || !MapCell(w[1], &p.map) || !ParseInt(w[2], &p.storey) || !ParseInt(w[3], &p.column) ||
          p.storey < 0 || p.storey >= kStoreys || p.column < 8 || p.column > 67) {
        return Fail(d + " MAP STOREY(0-2) COLUMN(8-67) ...");
      }
      if (d == "sign") {
        // The rest of the line after the column, lines split by '|'.
        size_t at = 0;
        for (int i = 0; i < 4; ++i) at = body.find_first_not_of(' ', body.find(' ', at));
        std::string text = at == std::string::npos ? "" : body.substr(at);
        for (size_t bar; (bar = text.find('|')) != std::string::npos; text.erase(0, bar + 1)) {
          p.lines.push_back(text.substr(0, bar));
        }
        p.lines.push_back(text);
        if (p.lines.size() > 5 || p.lines[0].empty()) return Fail("a sign has 1-5 lines");
      } else if (d == "door") {
        if (w.size() != 7) return Fail("door MAP STOREY COLUMN TARGET_MAP COLUMN ROW");
        p.lines.assign(w.begin() + 4, w.end());
      } else if (w.size() != 4) {
        return Fail(d + " MAP STOREY COLUMN");
      }
      plan_->placements.push_back(p);
      return true;
    }
    return Fail("unknown directive '" + d + "'");
  }

  // Inside a piece: its grid rows, its signs' texts, its end.
  bool PieceLine(const std::string& line) {
    Piece& p = *piece_;
    const size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos || line[first] == '#') return true;
    if (line[first] == '|') {
      p.rows.push_back(line.substr(first + 1));
      if (p.rows.back().size() != p.rows.front().size()) return Fail("the rows of a piece differ in width");
      return true;
    }
    if (line.compare(first, 5, "text ") == 0) {
      std::vector<std::string> lines;
      std::string text = line.substr(first + 5);
      for (size_t bar; (bar = text.find('|')) != std::string::npos; text.erase(0, bar + 1)) lines.push_back(text.substr(0, bar));
      lines.push_back(text);
      if (lines.size() > 5 || lines[0].empty()) return Fail("a sign has 1-5 lines");
      p.signs.push_back(lines);
      return true;
    }
    if (line.compare(first, 3, "end") != 0) return Fail("a piece holds '|' rows, 'text' lines and its 'end'");
    const int rows = kStoreyFloors[p.s0] - kStoreyTop[p.s1] + 1;
    if (static_cast<int>(p.rows.size()) != rows) {
      return Fail("a piece of storeys " + std::to_string(p.s0) + "-" + std::to_string(p.s1) + " has " + std::to_string(rows) +
                  " rows, this one " + std::to_string(p.rows.size()));
    }
    if (p.Width() < 8 || p.column + p.Width() > kLastColumn - 2) return Fail("a piece is 8 columns wide or more, within columns 2-73");
    int signs = 0;
    for (const std::string& row : p.rows) signs += static_cast<int>(std::count(row.begin(), row.end(), 'S'));
    if (signs != static_cast<int>(p.signs.size())) return Fail("a piece's signs and its 'text' lines differ in number");
    piece_ = nullptr;
    return true;
  }

  std::string fileName_;
  Piece* piece_ = nullptr;  // the piece being read
  Plan* plan_;
  std::string* error_;
  int lineNumber_ = 0;
};

// The floor rows of a map's three storeys and the first open rows above them. A map of a styled
// area shifts its upper floors by up to three rows, so that its slabs and exits do not line up
// with every other map's; a map where the engine's fixed edits write, or that a door leads to,
// keeps the rows the plans and scripts name.
struct StoreyRows {
  std::array<int, 3> floor{kStoreyFloors[0], kStoreyFloors[1], kStoreyFloors[2]};
  std::array<int, 3> top{kStoreyTop[0], kStoreyTop[1], kStoreyTop[2]};
};

StoreyRows RowsOf(const Plan& plan, Cell map) {
  StoreyRows rows;
  if (plan.style == nullptr || plan.hand.count(map) != 0) return rows;
  for (const Keep& k : plan.keeps) {
    if (k.map == map) return rows;
  }
  for (const GateWall& g : plan.gates) {
    if (g.map == map) return rows;
  }
  for (const Piece& p : plan.pieces) {
    if (p.map == map) return rows;
  }
  for (const Placement& p : plan.placements) {
    if (p.map == map && (p.kind == "door" || p.kind == "shop")) return rows;  // their scripts name the cell
  }
  Sequence seq(plan.seed ^ HashText(MapName(plan, map)) ^ 0x5707ULL);
  int d1 = seq.Between(-5, 4), d2 = seq.Between(-4, 4);
  const int dt = seq.Between(-2, 1);
  int t1 = seq.Between(3, 5), t2 = seq.Between(3, 4);
  // A hand-made neighbour's side link opens on the standard row: the storey's floor may not
  // rise above it.
  for (const Link& l : plan.links) {
    if ((l.a == map || l.b == map) && l.a.y == l.b.y) {
      if (l.at == kStoreyFloors[1]) d1 = std::max(d1, 0);
      if (l.at == kStoreyFloors[2]) d2 = std::max(d2, 0);
    }
  }
  rows.floor = {kStoreyFloors[0], kStoreyFloors[1] + d1, kStoreyFloors[2] + d2};
  rows.top[2] = kStoreyTop[2] + dt;
  // Slabs three to five rows thick, as long as every storey keeps room to jump in.
  constexpr int kLowest = 9;
  while (rows.floor[0] - (rows.floor[1] + t1) < kLowest && t1 > 3) --t1;
  while (rows.floor[1] - (rows.floor[2] + t2) < kLowest && t2 > 3) --t2;
  rows.top[0] = rows.floor[1] + t1;
  rows.top[1] = rows.floor[2] + t2;
  if (rows.floor[0] - rows.top[0] < kLowest || rows.floor[1] - rows.top[1] < kLowest ||
      rows.floor[2] - rows.top[2] < kLowest - 1) {
    return StoreyRows{};
  }
  return rows;
}

// ---- the links between the maps ----------------------------------------------------------

// A spanning tree over the generated maps (a random walk from the first map), some loops, and the
// plan's links of the hand-written maps.
std::vector<Link> ChooseLinks(const Plan& plan) {
  Sequence seq(plan.seed ^ 0x5eedULL);
  std::vector<Cell> generated;
  for (int y = 1; y <= plan.rows; ++y) {
    for (int x = 1; x <= plan.columns; ++x) {
      if (plan.hand.count({x, y}) == 0) generated.push_back({x, y});
    }
  }
  std::vector<Link> links = plan.links;
  const auto linked = [&](Cell a, Cell b) {
    if (b < a) std::swap(a, b);
    return std::any_of(links.begin(), links.end(), [&](const Link& l) { return l.a == a && l.b == b; });
  };
  const auto add = [&](Cell a, Cell b) {
    if (b < a) std::swap(a, b);
    Link link{a, b, 0};
    // Side links alternate storeys; shafts keep clear of the side walls' openings.
    if (a.y == b.y) {
      const int s = seq.Below(kStoreys);
      link.at = kStoreyFloors[s];
      if (plan.style != nullptr) {
        // On the lower of the two maps' floors, or above it on a shelf: exits at many heights.
        const StoreyRows ra = RowsOf(plan, a), rb = RowsOf(plan, b);
        // A storey whose bands on the two maps overlap by a doorway's height; the bottom always does.
        int t = s;
        for (int k = 0; k < kStoreys; ++k, t = (t + 1) % kStoreys) {
          if (std::min(ra.floor[t], rb.floor[t]) - 4 >= std::max(ra.top[t], rb.top[t])) break;
        }
        if (std::min(ra.floor[t], rb.floor[t]) - 4 < std::max(ra.top[t], rb.top[t])) t = 0;
        link.at = std::min(ra.floor[t], rb.floor[t]);
        const int highest = std::max(ra.top[t], rb.top[t]) + 4;
        if (seq.Below(100) < plan.style->raisedDoorPercent) link.at = std::max(highest, link.at - 3 * seq.Between(1, 2));
      }
    } else {
      // Keep a shaft away from what the plan stands on the floors it opens.
      const auto nearPlaced = [&](int c0) {
        const auto near = [&](Cell m, int from, int to) {
          return (m == a || m == b) && to >= c0 - 5 && from <= c0 + kShaftWidth + 4;
        };
        return std::any_of(plan.placements.begin(), plan.placements.end(),
                           [&](const Placement& p) { return near(p.map, p.column, p.column); }) ||
               std::any_of(plan.keeps.begin(), plan.keeps.end(),
                           [&](const Keep& k) { return near(k.map, k.column0, k.column1); }) ||
               std::any_of(plan.gates.begin(), plan.gates.end(), [&](const GateWall& g) {
                 return near(g.map, std::min(g.column, g.wallColumn), std::max(g.column, g.wallColumn));
               });
      };
      do link.at = seq.Between(10, 60);
      while (nearPlaced(link.at));
    }
    links.push_back(link);
  };
  std::set<Cell> inTree;
  std::vector<Cell> frontier;
  if (!generated.empty()) {
    inTree.insert(generated[0]);
    frontier.push_back(generated[0]);
  }
  const Cell steps[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  const auto isGenerated = [&](Cell c) {
    return c.x >= 1 && c.y >= 1 && c.x <= plan.columns && c.y <= plan.rows && plan.hand.count(c) == 0;
  };
  while (!frontier.empty()) {
    const int pick = seq.Below(static_cast<int>(frontier.size()));
    const Cell from = frontier[pick];
    std::vector<Cell> open;
    for (const Cell s : steps) {
      const Cell to{from.x + s.x, from.y + s.y};
      if (isGenerated(to) && inTree.count(to) == 0) open.push_back(to);
    }
    if (open.empty()) {
      frontier.erase(frontier.begin() + pick);
      continue;
    }
    Cell to = open[seq.Below(static_cast<int>(open.size()))];
    if (plan.style != nullptr && seq.Below(100) < plan.style->verticalPercent) {
      for (const Cell c : open) {
        if (c.x == from.x) to = c;
      }
    }
    add(from, to);
    inTree.insert(to);
    frontier.push_back(to);
  }
  for (const Cell a : generated) {
    for (const Cell s : {Cell{1, 0}, Cell{0, 1}}) {
      const Cell b{a.x + s.x, a.y + s.y};
      if (isGenerated(b) && !linked(a, b) && seq.Below(100) < plan.extraLinks) add(a, b);
    }
  }
  return links;
}

// ---- one map ------------------------------------------------------------------------------


struct Object {
  int column, row, value;
  std::string note;
};

// A layout more like an earlier map of its area than this (silhouettes compared as the variety
// check compares them) is passed over.
constexpr double kMaxLikeness = 0.86;

class MapBuilder {
 public:
  // `attempt` numbers the layouts tried for a map of a styled area; past the last, the map falls
  // back to the three storeys, which always play.
  MapBuilder(const Plan& plan, Cell map, const std::vector<Link>& links, int boxes,
             std::vector<int>::const_iterator contents, int altBoxes = 0,
             std::vector<int>::const_iterator altContents = {}, int attempt = 0, bool relaid = false)
      : plan_(plan), map_(map), links_(links), boxes_(boxes), contents_(contents), altBoxes_(altBoxes),
        altContents_(altContents),
        seq_(plan.seed ^ HashText(MapName(plan, map)) ^ (static_cast<uint64_t>(attempt) * 0x9e3779b97f4a7c15ULL) ^
             (relaid ? 0xa1750a11ULL : 0)),
        styled_(plan.style != nullptr && attempt < kLayoutAttempts), ladders_(attempt >= kLayoutAttempts / 2) {
    if (styled_) {
      const StoreyRows rows = RowsOf(plan, map);
      floor_ = rows.floor;
      top_ = rows.top;
    }
    for (auto& column : sketch_.grid) column.fill('#');
  }

  GeneratedText Map() {
    if (styled_) {
      LayOutRooms();
      KeepAndWall();
      PlaceByHand();
      FurnishRooms();
      PlaceEnemiesInRooms();
      Decorate();
      CheckLayout();
      if (fault_.empty()) PlaceAltBoxesWhereReached();
      return {MapName(plan_, map_), Text()};
    }
    CarveStoreys();
    OpenLinks();
    KeepAndWall();
    CutStairwells();
    PlaceByHand();
    for (int s = 0; s < kStoreys; ++s) FurnishStorey(s);
    PlaceLeftoverBoxes();
    for (int s = 0; s < kStoreys; ++s) PlaceEnemies(s);
    Decorate();
    PlaceAltBoxes();
    return {MapName(plan_, map_), Text()};
  }

  // The map's silhouette: the share of cells a body passes in each block of the variety check.
  MapShape Silhouette() const {
    MapShape shape;
    for (int br = 0; br < kShapeRows; ++br) {
      for (int bc = 0; bc < kShapeColumns; ++bc) {
        int open = 0, cells = 0;
        for (int r = br * kShapeBlock; r < std::min(kFieldRows, (br + 1) * kShapeBlock); ++r) {
          for (int c = bc * kShapeBlock; c < std::min(kFieldColumns, (bc + 1) * kShapeBlock); ++c) {
            ++cells;
            if (SketchAttribute(At(c, r)) <= 10) ++open;
          }
        }
        shape.open[br * kShapeColumns + bc] = static_cast<double>(open) / cells;
      }
    }
    return shape;
  }

  // Why the layout does not play ("" when it does, and always for the three storeys).
  const std::string& LayoutFault() const { return fault_; }
  // The rooms, left to right and bottom up: "shaft+corridor+..." for the generator's report.
  std::string RoomSummary() const {
    std::string out;
    for (const Room& r : rooms_) out += std::string(out.empty() ? "" : " ") + RoomKindName(r.kind);
    return out;
  }

  GeneratedText Scripts() const { return {MapName(plan_, map_), scripts_}; }
  int PlacedBoxes() const { return placedBoxes_; }
  // A gate whose own cell is not open can never be met; "" when every gate can.
  std::string ShutGate() const {
    for (const Object& g : gates_) {
      if (!Open(g.column, g.row)) return "gate " + std::to_string(g.value) + " stands in a wall";
    }
    return "";
  }
  int PlacedAltBoxes() const { return altPlaced_; }

 private:
  char& At(int c, int r) { return sketch_.At(c, r); }
  char At(int c, int r) const { return sketch_.At(c, r); }
  bool Open(int c, int r) const { return sketch_.Open(c, r); }

  void Reserve(int storey, int from, int to) {
    for (int c = std::max(from, 0); c <= std::min(to, kLastColumn); ++c) reserved_[storey].insert(c);
  }
  bool IsReserved(int storey, int from, int to) const {
    for (int c = from; c <= to; ++c) {
      if (reserved_[storey].count(c) != 0) return true;
    }
    return false;
  }

  void CarveStoreys() {
    for (int s = 0; s < kStoreys; ++s) {
      for (int c = 2; c <= kLastColumn - 2; ++c) {
        for (int r = top_[s]; r < floor_[s]; ++r) At(c, r) = '.';
      }
      // Beside the side walls the floor stays plain: arrivals land there.
      Reserve(s, 0, 7);
      Reserve(s, kLastColumn - 7, kLastColumn);
    }
  }

  // A one-way walkway from column `from` to `to` on row r.
  void Walkway(int from, int to, int r) {
    for (int c = from; c <= to; ++c) At(c, r) = from == to ? '-' : (c == from ? '<' : (c == to ? '>' : '='));
  }

  void OpenLinks() {
    for (const Link& link : links_) {
      if (!(link.a == map_) && !(link.b == map_)) continue;
      const bool side = link.a.y == link.b.y;
      if (side) {
        const bool rightEdge = link.a == map_;
        for (int r = link.at - 4; r < link.at; ++r) {
          for (int c : rightEdge ? std::vector<int>{74, 75} : std::vector<int>{0, 1}) At(c, r) = '.';
        }
        continue;
      }
      const int c0 = link.at;
      if (link.a == map_) {
        // The shaft down: a hole through the bottom floor under a one-way lid that catches a
        // player who jumps up from the map below.
        for (int c = c0; c < c0 + kShaftWidth; ++c) {
          for (int r = floor_[0]; r < kRows; ++r) At(c, r) = '.';
        }
        Walkway(c0, c0 + kShaftWidth - 1, floor_[0] + 1);
        Reserve(0, c0 - 2, c0 + kShaftWidth + 1);
      } else {
        // The shaft up: through the ceiling, with ledges from the top storey's floor to row 3,
        // from which a jump leaves the map at the top.
        for (int c = c0; c < c0 + kShaftWidth; ++c) {
          for (int r = 0; r < top_[2]; ++r) At(c, r) = '.';
        }
        for (int r = floor_[2] - kJumpRows; r >= 3; r -= kJumpRows) Walkway(c0, c0 + kShaftWidth - 1, r);
        Reserve(2, c0 - 2, c0 + kShaftWidth + 1);
      }
    }
  }

  // What the plan keeps plain and the gates' walls, before anything else claims the columns.
  void KeepAndWall() {
    for (const Keep& k : plan_.keeps) {
      if (!(k.map == map_)) continue;
      Reserve(k.storey, k.column0 - 1, k.column1 + 1);
      for (int c = k.column0; c <= k.column1; ++c) plain_.insert({c, k.storey});
    }
    for (const GateWall& g : plan_.gates) {
      if (!(g.map == map_)) continue;
      FitFloorToWall(g);
      for (int r = g.row0; r <= g.row1; ++r) At(g.wallColumn, r) = 'M';
      gates_.push_back({g.column, g.row, g.gate, ""});
      // Beyond the wall the floor may step to the wall's foot: no room stands on that step.
      const int beyond = g.wallColumn + (g.wallColumn > g.column ? 1 : -1) * (kWallStepColumns + 3);
      const int from = std::min({g.column - 3, g.wallColumn - 3, beyond});
      const int to = std::max({g.column + 3, g.wallColumn + 3, beyond});
      for (int s = 0; s < kStoreys; ++s) {
        // Every storey whose rooms or floor the wall or the gate touches.
        const int top = top_[s] - 3, bottom = floor_[s] + 1;
        if ((g.row1 >= top && g.row0 <= bottom) || (g.row >= top && g.row <= bottom)) {
          Reserve(s, from, to);
          for (int c = from; c <= to; ++c) plain_.insert({c, s});
        }
      }
    }
  }

  // The engine clears exactly the wall's cells, so the ground must meet the wall's ends: opened,
  // it leaves a doorway from ceiling to floor rather than a one-column pit (a wall that reaches
  // into the floor) or a gap under a hanging wall. Beyond the wall (the side away from the gate)
  // the floor is lowered or raised to the row under the wall for a few columns, a step of at most
  // two rows from the storey's floor; above the wall the column is ground up to the ceiling.
  void FitFloorToWall(const GateWall& g) {
    int s = 0;
    while (s + 1 < kStoreys && g.row0 < top_[s]) ++s;
    const int floor = floor_[s];
    const int wallFloor = g.row1 + 1;
    const int away = g.wallColumn > g.column ? 1 : -1;
    for (int r = top_[s]; r < g.row0; ++r) At(g.wallColumn, r) = '#';
    for (int k = 0; k <= kWallStepColumns; ++k) {
      const int c = g.wallColumn + away * k;
      if (c < 2 || c > kLastColumn - 2) break;
      for (int r = floor; r < wallFloor && r < kRows - 1; ++r) At(c, r) = '.';  // lowered
      for (int r = wallFloor; r < floor; ++r) At(c, r) = '#';                   // raised
    }
  }

  // One or two stairwells between each pair of storeys: a gap in the slab under a one-way lid,
  // with ledges three rows apart.
  void CutStairwells() {
    for (int s = 0; s + 1 < kStoreys; ++s) {
      const int count = seq_.Between(1, 2);
      for (int k = 0, tries = 0; k < count && tries < 40; ++tries) {
        const int c0 = seq_.Between(10, kLastColumn - 10 - kStairWidth);
        if (IsReserved(s, c0 - 1, c0 + kStairWidth) || IsReserved(s + 1, c0 - 1, c0 + kStairWidth)) continue;
        const int floor = floor_[s], upper = floor_[s + 1];
        for (int c = c0; c < c0 + kStairWidth; ++c) {
          for (int r = upper; r < top_[s]; ++r) At(c, r) = '.';
        }
        Walkway(c0, c0 + kStairWidth - 1, upper);
        bool left = true;
        for (int r = floor - kJumpRows; r > upper; r -= kJumpRows, left = !left) {
          Walkway(left ? c0 : c0 + 1, left ? c0 + 2 : c0 + 3, r);
        }
        Reserve(s, c0 - 2, c0 + kStairWidth + 1);
        Reserve(s + 1, c0 - 1, c0 + kStairWidth);
        ++k;
      }
    }
  }

  void Icon(int c, int floor, char top, char low) {
    At(c, floor - 2) = top;
    At(c, floor - 1) = low;
  }

  void PlaceByHand() {
    for (const Placement& p : plan_.placements) {
      if (!(p.map == map_)) continue;
      const int floor = floor_[p.storey];
      const std::string cell = CellName(p.column, floor - 2);
      if (p.kind == "sign") {
        Icon(p.column, floor, 'S', 's');
        scripts_ += "[MSG] " + cell + "\n";
        for (const std::string& line : p.lines) scripts_ += line + "\n";
        scripts_ += "\n";
      } else if (p.kind == "door") {
        Icon(p.column, floor, 'D', 'd');
        scripts_ += "[MOVE] " + cell + "\n" + p.lines[0] + "\n" + p.lines[1] + "\n" + p.lines[2] + "\n\n";
      } else if (p.kind == "fountain") {
        Icon(p.column, floor, 'R', 'r');
      } else if (p.kind == "lectern") {
        Icon(p.column, floor, 'V', 'w');
      } else if (p.kind == "shop") {
        Icon(p.column, floor, 'P', 'p');  // its [SHOP] script is written by hand beside the maps
      } else {
        Icon(p.column, floor, 'G', 'g');
      }
      Reserve(p.storey, p.column - 2, p.column + 2);
    }
  }

  static std::string CellName(int c, int r) {
    char name[16];
    std::snprintf(name, sizeof name, "%02d-%02d", c, r);
    return name;
  }

  void Box(int c, int r, const char* where) {
    if (placedBoxes_ >= boxes_ || static_cast<int>(boxList_.size()) >= kMaxBoxes) return;
    boxList_.push_back({c, r, *contents_, where});
    ++contents_;
    ++placedBoxes_;
  }
  bool WantBox(int percent) { return placedBoxes_ < boxes_ && seq_.Below(100) < percent; }

  // Rooms along a storey, left to right, a few columns apart.
  void FurnishStorey(int s, int from = 8, int to = kLastColumn - 8) {
    const int floor = floor_[s];
    const int height = floor - top_[s];
    for (int c = std::max(from, 8); c < std::min(to, kLastColumn - 8);) {
      int kind = seq_.Below(8);
      if (kind == 7 && s != 0) kind = 6;  // a platform pit needs the deep ground of the bottom storey
      const int width = kind == 0 ? seq_.Between(2, 3) : (kind == 3 || kind == 7 ? 6 : seq_.Between(3, 5));
      if (c + width >= std::min(to, kLastColumn - 8) + 1 || IsReserved(s, c - 1, c + width)) {
        ++c;
        continue;
      }
      switch (kind) {
        case 0:  // spikes to jump over
          for (int k = 0; k < width; ++k) At(c + k, floor - 1) = '^';
          break;
        case 1:  // a step of brick, sometimes with a box on it
          for (int k = 0; k < width; ++k) At(c + k, floor - 1) = At(c + k, floor - 2) = 'B';
          if (WantBox(35)) Box(c + width / 2, floor - 3, "on a step");
          break;
        case 2:  // a walkway with a box on it
          Walkway(c, c + width - 1, floor - kJumpRows);
          if (WantBox(70)) Box(c + 1 + seq_.Below(width - 2), floor - kJumpRows - 1, "on a walkway");
          break;
        case 3:  // a high nook: two walkways, the box on the upper one
          if (height < 9) break;
          Walkway(c, c + 2, floor - kJumpRows);
          Walkway(c + 3, c + 5, floor - 2 * kJumpRows);
          if (WantBox(90)) Box(c + 4 + seq_.Below(2), floor - 2 * kJumpRows - 1, "in a high nook");
          break;
        case 4:  // a low ceiling hanging down to two rows above the floor
          for (int k = 0; k < width; ++k) {
            for (int r = top_[s]; r < floor - 2; ++r) At(c + k, r) = '#';
          }
          break;
        case 6:  // a bridge of crumbling blocks over spikes, too wide to jump
          for (int k = 0; k < width + 2; ++k) At(c + k - 1, floor) = '^';
          for (int k = 0; k < width; ++k) At(c + k, floor - 1) = '~';
          break;
        case 7:  // a pit with spikes at its bottom, crossed on a platform that the pit's sides turn
          for (int k = 0; k < width; ++k) {
            At(c + k, floor) = At(c + k, floor + 1) = '.';
            At(c + k, floor + 2) = '^';
          }
          platforms_.push_back({c + seq_.Below(width), floor, 1, "crosses the pit"});
          break;
        default:  // a raised floor of ground, one or two rows
        {
          const int rise = seq_.Between(1, 2);
          for (int k = 0; k < width; ++k) {
            for (int r = floor - rise; r < floor; ++r) At(c + k, r) = '#';
          }
          if (WantBox(25)) Box(c + width / 2, floor - rise - 1, "on a rise");
          break;
        }
      }
      Reserve(s, c, c + width - 1);
      c += width + seq_.Between(3, 7);
    }
  }

  // Boxes the rooms did not take stand on the floor of a storey.
  void PlaceLeftoverBoxes() {
    for (int tries = 0; placedBoxes_ < boxes_ && tries < 200; ++tries) {
      const int s = seq_.Below(kStoreys);
      const int c = seq_.Between(9, kLastColumn - 9);
      const int floor = floor_[s];
      if (IsReserved(s, c, c) || !Open(c, floor - 1) || At(c, floor) != '#') continue;
      if (std::any_of(boxList_.begin(), boxList_.end(), [&](const Object& b) { return b.column == c && b.row == floor - 1; })) continue;
      Box(c, floor - 1, "on the floor");
    }
  }

  // The alternative world's extra boxes stand on the floors between the rooms. They draw from a
  // sequence of their own, so the map around them stays the normal world's to the cell.
  void PlaceAltBoxes() {
    Sequence seq(plan_.seed ^ HashText(MapName(plan_, map_)) ^ 0xa17b0c5ULL);
    for (int tries = 0; altPlaced_ < altBoxes_ && tries < 400; ++tries) {
      const int s = seq.Below(kStoreys);
      const int c = seq.Between(9, kLastColumn - 9);
      const int floor = floor_[s];
      if (static_cast<int>(boxList_.size()) >= kMaxBoxes) return;
      if (IsReserved(s, c - 1, c + 1) || !Open(c, floor - 1) || !Open(c, floor - 2) || At(c, floor) != '#') continue;
      const bool crowded = std::any_of(boxList_.begin(), boxList_.end(), [&](const Object& b) {
        return b.row == floor - 1 && b.column >= c - 3 && b.column <= c + 3;
      });
      if (crowded) continue;
      boxList_.push_back({c, floor - 1, *altContents_, "the alternative world's"});
      ++altContents_;
      ++altPlaced_;
    }
  }

  // An enemy two columns wide at column c of storey s, too near a door of the plan on this map.
  bool NearDoor(int c, int s, bool flying) const {
    const int clear = flying ? kDoorClearFlyer : kDoorClearWalker;
    return std::any_of(plan_.placements.begin(), plan_.placements.end(), [&](const Placement& p) {
      return p.kind == "door" && p.map == map_ && (flying || p.storey == s) && c + 1 >= p.column - clear &&
             c <= p.column + clear;
    });
  }

  // An enemy at column c whose picture's top row is `top`, standing on or hanging over a box (or
  // brushing it from the next column): it would hide the reward, and the player walking into the
  // box meets the enemy first.
  bool NearBox(int c, int top, int height) const {
    const int bottom = top + std::max(height, 2) - 1;
    return std::any_of(boxList_.begin(), boxList_.end(), [&](const Object& b) {
      return b.column >= c - 1 && b.column <= c + 2 && b.row >= top && b.row <= bottom;
    });
  }

  void PlaceEnemies(int s) {
    const int floor = floor_[s];
    if (!plan_.walkers.empty()) {
      for (int k = seq_.Between(1, 2), tries = 0; k > 0 && tries < 30; ++tries) {
        const EnemyKind e = plan_.walkers[seq_.Below(static_cast<int>(plan_.walkers.size()))];
        const int c = seq_.Between(12, kLastColumn - 14);
        bool room = At(c, floor) == '#' && At(c + 1, floor) == '#' && plain_.count({c, s}) == 0 &&
                    plain_.count({c + 1, s}) == 0 && !NearDoor(c, s, false) &&
                    !NearBox(c, floor - e.height, e.height);
        for (int r = floor - e.height; r < floor && room; ++r) room = Open(c, r) && Open(c + 1, r);
        if (!room || enemies_.size() >= kMaxEnemies) continue;
        enemies_.push_back({c, floor - e.height, e.slot, "walks"});
        --k;
      }
    }
    if (!plan_.flyers.empty() && seq_.Below(100) < 60) {
      for (int tries = 0; tries < 30; ++tries) {
        const EnemyKind e = plan_.flyers[seq_.Below(static_cast<int>(plan_.flyers.size()))];
        const int c = seq_.Between(14, kLastColumn - 14);
        const int r = top_[s] + 1;
        bool room = !NearDoor(c, s, true) && !NearBox(c, r, e.height);
        for (int dr = 0; dr < e.height && room; ++dr) room = Open(c, r + dr) && Open(c + 1, r + dr);
        if (!room || enemies_.size() >= kMaxEnemies) continue;
        enemies_.push_back({c, r, e.slot, "flies"});
        break;
      }
    }
  }

  bool Occupied(int c, int r) const {
    const auto at = [&](const Object& o) { return o.column == c && o.row == r; };
    return std::any_of(boxList_.begin(), boxList_.end(), at);
  }

  void Decorate() {
    for (int s = 0; s < kStoreys; ++s) {
      const int floor = floor_[s], top = top_[s];
      for (int c = 3; c < kLastColumn - 2; ++c) {
        const int roll = seq_.Below(100);
        if (plain_.count({c, s}) != 0) continue;
        if (roll < 6 && c % 2 == 0) {
          // A background pillar from the ceiling to the floor, where the whole column is open.
          bool clear = true;
          for (int r = top; r < floor && clear; ++r) clear = Open(c, r) && !Occupied(c, r);
          if (clear && At(c, floor) == '#' && At(c, top - 1) == '#') {
            for (int r = top; r < floor; ++r) At(c, r) = '2';
            At(c, top) = '1';
            At(c, floor - 1) = '3';
          }
        } else if (roll < 12 && Open(c, top) && At(c, top - 1) == '#' && Open(c, top + 1)) {
          if (seq_.Below(2) == 0) {
            At(c, top) = 'b';
            At(c, top + 1) = 'n';
          } else {
            At(c, top) = 'c';
            if (Open(c, top + 2)) {
              At(c, top + 1) = 'c';
              At(c, top + 2) = 'e';
            } else {
              At(c, top + 1) = 'e';
            }
          }
        } else if (roll < 22 && Open(c, top) && At(c, top - 1) == '#') {
          At(c, top) = 'k';
        } else if (roll < 34 && Open(c, floor - 1) && At(c, floor) == '#' && !Occupied(c, floor - 1)) {
          const char props[] = {'f', 'f', 'm', 'x', 'y', 'a'};
          At(c, floor - 1) = props[seq_.Below(6)];
        } else if (roll < 37 && Open(c, floor - 1) && Open(c, floor - 2) && At(c, floor) == '#' &&
                   !Occupied(c, floor - 1) && !Occupied(c, floor - 2)) {
          At(c, floor - 2) = 't';
          At(c, floor - 1) = 'u';
        }
      }
    }
  }


  // ---- a map of rooms ------------------------------------------------------------------------

  // The columns a storey must keep flat for what the plan stands there (signs, doors, fountains,
  // kept columns, gates and their walls).
  struct Pin {
    int storey, c0, c1;
  };
  std::vector<Pin> Pins() const {
    std::vector<Pin> pins;
    for (const Placement& p : plan_.placements) {
      if (p.map == map_) pins.push_back({p.storey, p.column - 3, p.column + 3});
    }
    for (const Keep& k : plan_.keeps) {
      if (k.map == map_) pins.push_back({k.storey, k.column0 - 2, k.column1 + 2});
    }
    for (const GateWall& g : plan_.gates) {
      if (!(g.map == map_)) continue;
      int s = 0;
      while (s + 1 < kStoreys && g.row0 < top_[s]) ++s;
      const int beyond = g.wallColumn + (g.wallColumn > g.column ? 1 : -1) * (kWallStepColumns + 3);
      pins.push_back({s, std::min({g.column, g.wallColumn, beyond}) - 3, std::max({g.column, g.wallColumn, beyond}) + 3});
    }
    return pins;
  }

  // Walls between the segments: away from the pinned columns and the shafts, no segment too narrow.
  std::vector<int> ChooseWalls(const std::vector<Pin>& pins) {
    const Style& style = *plan_.style;
    const auto blocked = [&](int w) {
      for (const Pin& p : pins) {
        if (w >= p.c0 - 1 && w <= p.c1 + 1) return true;
      }
      for (const Link& link : links_) {
        const bool shaft = link.a.x == link.b.x && (link.a == map_ || link.b == map_);
        if (shaft && w >= link.at - 3 && w <= link.at + kShaftWidth + 2) return true;
      }
      return false;
    };
    for (int tries = 0; tries < 90; ++tries) {
      // Where the plan's places leave no room for the area's segments, fewer and wider ones.
      const int count = std::max(1, seq_.Between(style.minSegments, style.maxSegments) - tries / 30);
      std::vector<int> walls;
      if (style.mirrored && count % 2 == 1) {
        // Symmetric about the middle column: pairs of walls at the same distance from it.
        for (int k = 0; k < count / 2; ++k) {
          const int d = (k + 1) * 72 / count / 2 + seq_.Between(-1, 1) + (count == 3 ? 6 : 3);
          walls.push_back(37 - d);
          walls.push_back(38 + d);
        }
      } else {
        for (int k = 1; k < count; ++k) walls.push_back(2 + k * 72 / count + seq_.Between(-4, 4));
      }
      // A set piece is a segment of its own, walled at both sides.
      std::vector<std::pair<int, int>> fixed;
      for (const Piece& p : plan_.pieces) {
        if (!(p.map == map_)) continue;
        const int left = p.column - 1, right = p.column + p.Width();
        std::erase_if(walls, [&](int w) { return w >= left - kMinRoomWidth && w <= right + kMinRoomWidth; });
        if (left > 1) walls.push_back(left);
        if (right < kLastColumn - 1) walls.push_back(right);
        fixed.push_back({left, right});
      }
      std::sort(walls.begin(), walls.end());
      walls.erase(std::unique(walls.begin(), walls.end()), walls.end());
      const auto isPiece = [&](int from, int to) {
        return std::any_of(fixed.begin(), fixed.end(), [&](const auto& f) { return f.first == from && f.second == to; });
      };
      const auto pieceWall = [&](int w) {
        return std::any_of(fixed.begin(), fixed.end(), [&](const auto& f) { return f.first == w || f.second == w; });
      };
      bool ok = true;
      int last = 1;
      for (const int w : walls) {
        ok = ok && (w - last - 1 >= kMinRoomWidth || isPiece(last, w)) && (pieceWall(w) || !blocked(w));
        last = w;
      }
      ok = ok && (kLastColumn - 2 - last >= kMinRoomWidth || isPiece(last, kLastColumn - 1));
      if (ok) return walls;
    }
    return {};
  }

  RoomKind PickKind(const std::vector<std::pair<RoomKind, int>>& table) {
    int total = 0;
    for (const auto& [kind, weight] : table) total += weight;
    int roll = seq_.Below(total);
    for (const auto& [kind, weight] : table) {
      if (roll < weight) return kind;
      roll -= weight;
    }
    return table.front().first;
  }

  // The plan's set piece that fills a segment's columns, or -1.
  int PieceOf(std::pair<int, int> segment) const {
    for (size_t k = 0; k < plan_.pieces.size(); ++k) {
      const Piece& p = plan_.pieces[k];
      if (p.map == map_ && p.column == segment.first && p.column + p.Width() - 1 == segment.second) {
        return static_cast<int>(k);
      }
    }
    return -1;
  }

  // A room other than a piece opens anywhere; a piece where a body can stand at its edge on the
  // storey's floor.
  bool PieceOpens(const Room& room, bool right, int storey) const {
    if (room.piece < 0) return true;
    const Piece& p = plan_.pieces[room.piece];
    const int c = right ? p.Width() - 1 : 0;
    const int floor = floor_[storey] - room.top;
    const auto cell = [&](int r) { return SketchAttribute(p.rows[r][c] == '*' ? '.' : p.rows[r][c]); };
    return floor >= 2 && cell(floor) >= 10 && cell(floor) != 12 && cell(floor - 1) <= 10 && cell(floor - 2) <= 10;
  }

  void StampPiece(const Room& room, RoomFurnishing* out) {
    const Piece& p = plan_.pieces[room.piece];
    size_t sign = 0;
    for (int r = 0; r < static_cast<int>(p.rows.size()); ++r) {
      for (int c = 0; c < p.Width(); ++c) {
        const char ch = p.rows[r][c];
        const int x = room.x0 + c, y = room.top + r;
        At(x, y) = ch == '*' ? '.' : ch;
        if (ch == '*') out->boxes.insert(out->boxes.begin(), {x, y, "in the set piece"});
        if (ch == 'S' && sign < p.signs.size()) {
          scripts_ += "[MSG] " + CellName(x, y) + "\n";
          for (const std::string& line : p.signs[sign]) scripts_ += line + "\n";
          scripts_ += "\n";
          ++sign;
        }
      }
    }
    stampedPieces_ += 1;
  }

  void LayOutRooms() {
    const Style& style = *plan_.style;
    const std::vector<Pin> pins = Pins();
    walls_ = ChooseWalls(pins);
    // Segments and their rooms, bottom up.
    std::vector<std::pair<int, int>> segments;
    int x0 = 2;
    for (const int w : walls_) {
      segments.push_back({x0, w - 1});
      x0 = w + 1;
    }
    segments.push_back({x0, kLastColumn - 2});
    const int n = static_cast<int>(segments.size());
    std::vector<std::vector<int>> runs(n);  // per segment, the storey each room starts at
    for (int i = 0; i < n; ++i) {
      const int mirror = n - 1 - i;
      if (style.mirrored && mirror < i) {
        runs[i] = runs[mirror];
        continue;
      }
      const int piece = PieceOf(segments[i]);
      if (piece >= 0) {
        // The piece's storeys are one room; the others rooms of their own.
        const Piece& p = plan_.pieces[piece];
        for (int s = 0; s < kStoreys; ++s) {
          if (s <= p.s0 || s > p.s1) runs[i].push_back(s);
        }
        continue;
      }
      runs[i].push_back(0);
      for (int s = 1; s < kStoreys; ++s) {
        bool pinned = false;
        for (const Pin& p : pins) {
          pinned = pinned || (p.storey == s && p.c1 >= segments[i].first && p.c0 <= segments[i].second);
          if (style.mirrored) {
            pinned = pinned || (p.storey == s && p.c1 >= segments[mirror].first && p.c0 <= segments[mirror].second);
          }
        }
        if (pinned || seq_.Below(100) >= style.mergePercent) runs[i].push_back(s);
      }
    }
    for (int i = 0; i < n; ++i) {
      for (size_t k = 0; k < runs[i].size(); ++k) {
        Room room;
        room.x0 = segments[i].first;
        room.x1 = segments[i].second;
        room.s0 = runs[i][k];
        room.s1 = k + 1 < runs[i].size() ? runs[i][k + 1] - 1 : kStoreys - 1;
        room.floor = floor_[room.s0];
        room.top = top_[room.s1];
        for (const Pin& p : pins) {
          room.pinned = room.pinned || (p.storey == room.s0 && p.c1 >= room.x0 && p.c0 <= room.x1);
        }
        const int piece = PieceOf(segments[i]);
        if (piece >= 0 && room.s0 == plan_.pieces[piece].s0) {
          room.piece = piece;
          room.kind = RoomKind::kPiece;
          room.pinned = false;
        }
        roomSegment_.push_back(i);
        rooms_.push_back(room);
      }
    }
    ChooseRoomKinds(n);
    JoinRooms();
    for (size_t k = 0; k < rooms_.size(); ++k) {
      Room& room = rooms_[k];
      RoomFurnishing furnishing;
      if (room.piece >= 0) {
        StampPiece(room, &furnishing);
      } else if (room.pinned) {
        // Flat, so that what the plan stands here finds its floor; furnished as the storeys were.
        sketch_.Fill(room.x0, room.top, room.x1, room.floor - 1, '.');
      } else {
        CarveRoom(&sketch_, &seq_, room, &furnishing);
        if (style.mirrored) MirrorRoom(room, &furnishing);
      }
      furnishings_.push_back(furnishing);
    }
    if (style.ragged) {
      for (const Room& room : rooms_) {
        if (!room.pinned) Roughen(&sketch_, &seq_, room);
      }
    }
    OpenDoorways();
    OpenMapDoors();
  }

  // A temple's room is its left half and that half's mirror image, down into the slab under it
  // (pits), with the boxes and platforms of the left half on both sides.
  void MirrorRoom(const Room& room, RoomFurnishing* f) {
    const auto mirror = [](char ch) { return ch == '<' ? '>' : (ch == '>' ? '<' : ch); };
    const int mid = (room.x0 + room.x1) / 2;
    for (int c = room.x0; c <= mid; ++c) {
      const int m = room.x1 - (c - room.x0);
      if (m <= c) break;
      for (int r = room.top; r <= std::min(room.floor + 2, kLastRow); ++r) At(m, r) = mirror(At(c, r));
    }
    const auto mirrored = [&](std::vector<RoomSpot>* spots) {
      const size_t n = spots->size();
      for (size_t i = 0; i < n; ++i) {
        RoomSpot spot = (*spots)[i];
        if (spot.column > mid) continue;
        spot.column = room.x1 - (spot.column - room.x0);
        spots->push_back(spot);
      }
    };
    mirrored(&f->boxes);
    mirrored(&f->traps);
    const size_t n = f->platforms.size();
    for (size_t i = 0; i < n; ++i) {
      SketchPlatform p = f->platforms[i];
      if (p.column > mid) continue;
      p.column = room.x1 - (p.column - room.x0);
      p.mode = p.mode == 0 ? 1 : (p.mode == 1 ? 0 : p.mode);
      f->platforms.push_back(p);
    }
  }

  // Kinds by the area's tables; a mirrored area repeats the left half's kinds on the right.
  void ChooseRoomKinds(int segments) {
    const Style& style = *plan_.style;
    for (size_t k = 0; k < rooms_.size(); ++k) {
      Room& room = rooms_[k];
      if (room.piece >= 0) continue;
      const bool tall = room.s1 > room.s0;
      const int i = roomSegment_[k];
      if (style.mirrored && segments - 1 - i < i) {
        for (size_t m = 0; m < k; ++m) {
          if (roomSegment_[m] == segments - 1 - i && rooms_[m].s0 == room.s0) room.kind = rooms_[m].kind;
        }
      } else {
        room.kind = PickKind(tall ? style.tall : style.single);
      }
      if (room.kind == RoomKind::kCollapse && room.s0 == 0) room.kind = RoomKind::kPit;
      if (room.pinned || IsTallKind(room.kind) != tall) room.kind = tall ? style.tall.front().first : RoomKind::kCorridor;
    }
  }

  // Doorways between rooms: a tree over every room, and some more.
  struct Joint {
    int a, b;     // rooms; a left of or under b
    int storey;   // a side doorway's storey; -1 for a stairwell
  };
  void JoinRooms() {
    std::vector<Joint> candidates;
    for (size_t a = 0; a < rooms_.size(); ++a) {
      for (size_t b = 0; b < rooms_.size(); ++b) {
        const Room &ra = rooms_[a], &rb = rooms_[b];
        if (roomSegment_[b] == roomSegment_[a] + 1) {
          for (int s = std::max(ra.s0, rb.s0); s <= std::min(ra.s1, rb.s1); ++s) {
            // A set piece opens where its author left a doorway.
            if (!PieceOpens(ra, true, s) || !PieceOpens(rb, false, s)) continue;
            candidates.push_back({static_cast<int>(a), static_cast<int>(b), s});
          }
        } else if (roomSegment_[b] == roomSegment_[a] && rb.s0 == ra.s1 + 1 && ra.piece < 0 && rb.piece < 0) {
          candidates.push_back({static_cast<int>(a), static_cast<int>(b), -1});
        }
      }
    }
    for (size_t i = candidates.size(); i > 1; --i) std::swap(candidates[i - 1], candidates[seq_.Below(static_cast<int>(i))]);
    std::vector<int> group(rooms_.size());
    for (size_t i = 0; i < group.size(); ++i) group[i] = static_cast<int>(i);
    const auto find = [&](int x) {
      while (group[x] != x) x = group[x] = group[group[x]];
      return x;
    };
    for (const Joint& j : candidates) {
      const int ga = find(j.a), gb = find(j.b);
      if (ga != gb) {
        group[ga] = gb;
        joints_.push_back(j);
      } else if (j.storey >= 0 && seq_.Below(100) < plan_.style->loopPercent) {
        joints_.push_back(j);
      }
    }
    // A room with one side doorway and nothing of the plan's or the map's ways may be a sealed nook.
    for (size_t k = 0; k < rooms_.size(); ++k) {
      Room& room = rooms_[k];
      int side = 0, any = 0;
      for (const Joint& j : joints_) {
        if (j.a == static_cast<int>(k) || j.b == static_cast<int>(k)) {
          ++any;
          if (j.storey >= 0) ++side;
        }
      }
      room.walls = any;
      const bool edge = room.x0 <= 2 || room.x1 >= kLastColumn - 2;
      if (any == 1 && side == 1 && !room.pinned && room.piece < 0 && !edge && room.s0 == room.s1 &&
          seq_.Below(100) < 60) {
        room.kind = RoomKind::kNook;
      }
    }
  }

  int WallBetween(const Room& a, const Room& b) const { return a.x1 < b.x0 ? a.x1 + 1 : b.x1 + 1; }

  void OpenDoorways() {
    for (const Joint& j : joints_) {
      const Room &a = rooms_[j.a], &b = rooms_[j.b];
      if (j.storey >= 0) {
        const int w = WallBetween(a, b);
        const int row = floor_[j.storey];
        const bool sealed = a.kind == RoomKind::kNook || b.kind == RoomKind::kNook;
        for (int r = row - 4; r < row; ++r) sketch_.At(w, r) = sealed ? 'X' : '.';
        if (row < a.floor && a.piece < 0) BuildShelf(&sketch_, a, true, row, ladders_);
        if (row < b.floor && b.piece < 0) BuildShelf(&sketch_, b, false, row, ladders_);
        if (a.piece < 0) ClearBeside(w - 1, row, -1);
        if (b.piece < 0) ClearBeside(w + 1, row, 1);
        continue;
      }
      // A stairwell through the slab: ledges up from the lower room's floor to a one-way lid.
      const int margin = a.x1 - a.x0 >= 16 ? 6 : 4;
      int c0 = -1;
      for (int tries = 0; tries < 20 && c0 < 0; ++tries) {
        const int c = seq_.Between(a.x0 + margin, std::max(a.x0 + margin, a.x1 - margin - kStairWidth + 1));
        if (!IsReserved(b.s0, c - 1, c + kStairWidth) && !IsReserved(a.s0, c - 1, c + kStairWidth)) c0 = c;
      }
      if (c0 < 0) c0 = (a.x0 + a.x1) / 2 - 1;
      for (int c = c0; c < c0 + kStairWidth; ++c) {
        for (int r = b.floor; r < a.floor; ++r) {
          if (SketchAttribute(At(c, r)) >= 10 || r < a.top) At(c, r) = '.';
        }
      }
      Walkway(c0, c0 + kStairWidth - 1, b.floor);
      if (a.x1 - a.x0 >= 14 && seq_.Below(2) == 0) {
        // Steps of brick climbing to the hole from one side, turning back at the room's walls.
        std::vector<int> rows;
        for (int r = a.floor - kJumpRows; r > b.floor; r -= kJumpRows) rows.push_back(r);
        int x = c0 + 1, dir = seq_.Below(2) == 0 ? -1 : 1;
        for (auto r = rows.rbegin(); r != rows.rend(); ++r) {
          for (int c = x; c < x + 2; ++c) {
            for (int q = *r - 2; q < *r; ++q) {
              if (SketchAttribute(At(c, q)) > 10) At(c, q) = '.';
            }
            At(c, *r) = 'B';
          }
          if (x + 3 * dir < a.x0 + 4 || x + 3 * dir + 1 > a.x1 - 4) dir = -dir;
          x += 3 * dir;
        }
      } else {
        bool left = true;
        for (int r = a.floor - kJumpRows; r > b.floor; r -= kJumpRows, left = !left) {
          Walkway(left ? c0 : c0 + 1, left ? c0 + 2 : c0 + 3, r);
        }
      }
      Reserve(a.s0, c0 - 2, c0 + kStairWidth + 1);
      Reserve(b.s0, c0 - 1, c0 + kStairWidth);
    }
  }

  // The cells a doorway opens onto: clear of rock and spikes for a body to pass.
  void ClearBeside(int c, int row, int dir) {
    for (int k = 0; k < 2; ++k) {
      for (int r = row - 4; r < row; ++r) {
        if (SketchAttribute(At(c + dir * k, r)) > 10) At(c + dir * k, r) = '.';
      }
    }
  }

  const Room* RoomAt(int column, int row) const {
    for (const Room& r : rooms_) {
      if (column >= r.x0 - 1 && column <= r.x1 + 1 && row > r.top && row <= r.floor) return &r;
    }
    return nullptr;
  }

  // The ways to the neighbouring maps: side doorways (on a shelf where they open above a floor)
  // and the shafts.
  void OpenMapDoors() {
    for (const Link& link : links_) {
      if (!(link.a == map_) && !(link.b == map_)) continue;
      if (link.a.y == link.b.y) {
        const bool right = link.a == map_;
        const int edge = right ? kLastColumn - 2 : 2;
        const Room* room = RoomAt(edge, link.at);
        for (int r = link.at - 4; r < link.at; ++r) {
          for (const int c : right ? std::vector<int>{74, 75} : std::vector<int>{0, 1}) At(c, r) = '.';
        }
        At(right ? 74 : 1, link.at) = '#';
        At(right ? 75 : 0, link.at) = '#';
        if (room != nullptr && link.at < room->floor) BuildShelf(&sketch_, *room, right, link.at, ladders_);
        ClearBeside(right ? 73 : 2, link.at, right ? -1 : 1);
        doors_.push_back({SketchDoor::kSide, link.at, right});
        continue;
      }
      const int c0 = link.at;
      if (link.a == map_) {
        for (int c = c0; c < c0 + kShaftWidth; ++c) {
          for (int r = floor_[0]; r < kRows; ++r) At(c, r) = '.';
          for (int r = floor_[0] - 2; r < floor_[0]; ++r) {
            if (SketchAttribute(At(c, r)) > 10) At(c, r) = '.';
          }
        }
        Walkway(c0, c0 + kShaftWidth - 1, floor_[0] + 1);
        Reserve(0, c0 - 2, c0 + kShaftWidth + 1);
        doors_.push_back({SketchDoor::kBottom, c0, false});
      } else {
        const Room* room = RoomAt(c0 + 1, floor_[2]);
        const int floor = room != nullptr ? room->floor : floor_[2];
        for (int c = c0; c < c0 + kShaftWidth; ++c) {
          for (int r = 0; r < floor; ++r) {
            if (r < top_[2] || SketchAttribute(At(c, r)) > 10) At(c, r) = '.';
          }
        }
        int last = floor;
        for (int r = floor - kJumpRows; r >= 2; r -= kJumpRows) Walkway(c0, c0 + kShaftWidth - 1, last = r);
        if (last > 3) Walkway(c0, c0 + kShaftWidth - 1, 2);  // the jump out leaves from row 3 or above
        Reserve(2, c0 - 2, c0 + kShaftWidth + 1);
        doors_.push_back({SketchDoor::kTop, c0, false});
      }
    }
  }

  // Boxes on the rooms' spots, the best spot of every room first; the rest on standing places.
  void FurnishRooms() {
    for (size_t k = 0; k < rooms_.size(); ++k) {
      if (rooms_[k].pinned) FurnishStorey(rooms_[k].s0, rooms_[k].x0, rooms_[k].x1);
    }
    // A set piece's boxes first: its author put them where they reward the detour.
    for (size_t k = 0; k < rooms_.size(); ++k) {
      if (rooms_[k].piece < 0) continue;
      for (const RoomSpot& spot : furnishings_[k].boxes) {
        if (placedBoxes_ < boxes_ && BoxFits(spot.column, spot.row)) Box(spot.column, spot.row, spot.note);
      }
    }
    for (size_t depth = 0; placedBoxes_ < boxes_ && depth < 8; ++depth) {
      for (size_t k = 0; k < rooms_.size() && placedBoxes_ < boxes_; ++k) {
        const std::vector<RoomSpot>& spots = furnishings_[k].boxes;
        if (rooms_[k].piece < 0 && depth < spots.size() && BoxFits(spots[depth].column, spots[depth].row)) {
          Box(spots[depth].column, spots[depth].row, spots[depth].note);
        }
      }
    }
    for (int tries = 0; placedBoxes_ < boxes_ && tries < 400; ++tries) {
      const int c = seq_.Between(4, kLastColumn - 4);
      const int r = seq_.Between(3, kRows - 3);
      if (BoxFits(c, r) && Open(c, r - 1)) Box(c, r, "on the floor");
    }
    for (size_t k = 0; k < furnishings_.size(); ++k) {
      for (const SketchPlatform& p : furnishings_[k].platforms) {
        platforms_.push_back({p.column, p.row, p.mode, p.mode <= 1 ? "glides across" : "rises and falls"});
      }
    }
  }

  // A box stands in an open cell on a floor, not beside another box, nor where the plan's columns
  // are kept bare or a shaft or stairwell passes.
  bool BoxFits(int c, int r) const {
    if (c < 3 || c > kLastColumn - 3 || r < 1 || r >= kRows - 2 || !Open(c, r)) return false;
    const int below = SketchAttribute(At(c, r + 1));
    if (below < 10 || below == 12) return false;
    for (const auto& [column, storey] : plain_) {
      if (column == c && r <= floor_[storey] && r > top_[storey] - 2) return false;
    }
    for (const Object& b : boxList_) {
      if (std::abs(b.column - c) <= 1 && std::abs(b.row - r) <= 2) return false;
    }
    for (const Placement& p : plan_.placements) {
      if (p.map == map_ && std::abs(p.column - c) <= 2 && std::abs(floor_[p.storey] - 1 - r) <= 2) return false;
    }
    return true;
  }

  void PlaceEnemiesInRooms() {
    for (size_t k = 0; k < rooms_.size(); ++k) {
      const RoomFurnishing& f = furnishings_[k];
      const bool arena = rooms_[k].kind == RoomKind::kArena;
      int walkers = arena ? 4 : (seq_.Below(3) == 0 ? 0 : 1);
      for (const RoomSpot& spot : f.walkers) {
        if (walkers == 0 || plan_.walkers.empty()) break;
        const EnemyKind e = plan_.walkers[seq_.Below(static_cast<int>(plan_.walkers.size()))];
        if (PlaceWalker(spot.column, spot.row, e, spot.note)) --walkers;
      }
      if (!plan_.flyers.empty() && seq_.Below(100) < 70) {
        for (const RoomSpot& spot : f.flyers) {
          const EnemyKind e = plan_.flyers[seq_.Below(static_cast<int>(plan_.flyers.size()))];
          if (PlaceFlyer(spot.column, spot.row, e, spot.note)) break;
        }
      }
      if (plan_.style->traps) {
        for (const RoomSpot& spot : f.traps) {
          if (enemies_.size() < kMaxEnemies && Open(spot.column, spot.row) && Open(spot.column, spot.row + 1) &&
              !NearBox(spot.column, spot.row, 2)) {
            enemies_.push_back({spot.column, spot.row, kRisingNeedles, spot.note});
          }
        }
      }
    }
  }

  // A walker stands on two cells of floor at `floor`, clear of doors, boxes and kept columns.
  bool PlaceWalker(int c, int floor, const EnemyKind& e, const char* note) {
    if (c < 10 || c > kLastColumn - 12 || enemies_.size() >= kMaxEnemies) return false;
    int s = 0;
    while (s + 1 < kStoreys && floor <= top_[s]) ++s;
    for (const int x : {c, c + 1}) {
      const int a = SketchAttribute(At(x, floor));
      if (a < 10 || a == 12 || plain_.count({x, s}) != 0) return false;
      for (int r = floor - e.height; r < floor; ++r) {
        if (!Open(x, r)) return false;
      }
    }
    if (NearDoor(c, s, false) || NearBox(c, floor - e.height, e.height)) return false;
    enemies_.push_back({c, floor - e.height, e.slot, note});
    return true;
  }

  bool PlaceFlyer(int c, int r, const EnemyKind& e, const char* note) {
    if (c < 12 || c > kLastColumn - 14 || enemies_.size() >= kMaxEnemies) return false;
    int s = 0;
    while (s + 1 < kStoreys && r <= top_[s]) ++s;
    for (int dr = 0; dr < e.height; ++dr) {
      if (!Open(c, r + dr) || !Open(c + 1, r + dr)) return false;
    }
    if (NearDoor(c, s, true) || NearBox(c, r, e.height)) return false;
    enemies_.push_back({c, r, e.slot, note});
    return true;
  }

  void CheckLayout() {
    const long pieces = std::count_if(plan_.pieces.begin(), plan_.pieces.end(), [&](const Piece& p) { return p.map == map_; });
    if (stampedPieces_ != pieces) {
      fault_ = "the set piece found no segment of its own";
      return;
    }
    if (placedBoxes_ != boxes_) {
      fault_ = "room for " + std::to_string(placedBoxes_) + " of " + std::to_string(boxes_) + " boxes";
      return;
    }
    std::vector<SketchPlatform> platforms;
    for (const Object& p : platforms_) {
      // A platform starts in the open and a gliding one meets something that turns it both ways.
      bool turned = SketchAttribute(At(p.column, p.row)) < 9;
      for (const int dir : {-1, 1}) {
        int c = p.column;
        while (p.value <= 1 && c >= 0 && c <= kLastColumn && SketchAttribute(At(c, p.row)) < 9) c += dir;
        turned = turned && c >= 0 && c <= kLastColumn;
      }
      if (!turned) {
        fault_ = "the platform at (" + std::to_string(p.column) + ", " + std::to_string(p.row) + ") is walled in or glides away";
        return;
      }
      platforms.push_back({p.column, p.row, p.value});
    }
    std::vector<SketchTarget> targets;
    for (const Object& b : boxList_) targets.push_back({b.column, b.row, true});
    for (const Object& g : gates_) targets.push_back({g.column, g.row, true});  // a gate opens when met
    for (const Placement& p : plan_.placements) {
      if (p.map == map_) targets.push_back({p.column, floor_[p.storey] - 2, false});
    }
    fault_ = CheckSketch(sketch_, doors_, platforms, targets, &reached_);
    if (fault_.empty()) {
      // A map of rooms takes the player up and down, not along one band of rows.
      int high = kRows, low = 0;
      for (const auto& [column, floor] : reached_) {
        high = std::min(high, floor);
        low = std::max(low, floor);
      }
      if (low - high < kMinReachedSpan) fault_ = "every place reached lies in rows " + std::to_string(high) + "-" + std::to_string(low);
    }
  }

  // The alternative world's boxes stand where the player is known to reach, from a sequence of
  // their own, so that the map around them stays the normal world's to the cell.
  void PlaceAltBoxesWhereReached() {
    Sequence seq(plan_.seed ^ HashText(MapName(plan_, map_)) ^ 0xa17b0c5ULL);
    for (int tries = 0; altPlaced_ < altBoxes_ && tries < 400 && !reached_.empty(); ++tries) {
      const auto [c, floor] = reached_[seq.Below(static_cast<int>(reached_.size()))];
      if (static_cast<int>(boxList_.size()) >= kMaxBoxes) return;
      if (!BoxFits(c, floor - 1) || !Open(c, floor - 2) || SketchAttribute(At(c, floor)) == 13) continue;
      boxList_.push_back({c, floor - 1, *altContents_, "the alternative world's"});
      ++altContents_;
      ++altPlaced_;
    }
  }

  std::string Text() {
    for (int c = kLastColumn + 1; c < kColumns; ++c) sketch_.grid[c] = sketch_.grid[kLastColumn];
    for (auto& column : sketch_.grid) column[kRows - 1] = column[kRows - 2];
    const std::string name = MapName(plan_, map_);
    std::string out = "# " + name + ": laid out by the world generator from content/world (edit the plan, not this).\n";
    out += "tileset " + plan_.tileset + "\n";
    if (plan_.background != "-") out += "background " + plan_.background + "\n";
    out += "music " + plan_.music + "\n";
    out += "attributes standard\n";
    const auto flags = plan_.flags.find(map_);
    if (flags != plan_.flags.end()) {
      for (const std::string& flag : flags->second) out += "flag " + flag + "\n";
    }
    out += "enemyset " + std::to_string(plan_.enemySet) + "\n";
    out += "random";
    for (const int v : plan_.random) out += " " + std::to_string(v);
    out += "\n";
    for (const Object& e : enemies_) {
      out += "enemy " + std::to_string(e.column) + " " + std::to_string(e.row) + " " + std::to_string(e.value) + "  # " + e.note + "\n";
    }
    for (const Object& p : platforms_) {
      out += "platform " + std::to_string(p.column) + " " + std::to_string(p.row) + " " + std::to_string(p.value) + "  # " + p.note + "\n";
    }
    for (const Object& g : gates_) {
      out += "gate " + std::to_string(g.value) + " " + std::to_string(g.column) + " " + std::to_string(g.row) + "\n";
    }
    for (const Object& b : boxList_) {
      out += "box " + std::to_string(b.column) + " " + std::to_string(b.row) + " " + std::to_string(b.value) + "  # " + b.note + "\n";
    }
    out +=
        "tile # ground\ntile B 52\ntile = 9\ntile < 8\ntile > 10\ntile - 11\ntile ^ 16\ntile ~ 20\n"
        "tile X 22\ntile T 7\ntile S 80\ntile s 88\ntile P 81\ntile p 89\ntile R 82\ntile r 90\ntile G 83\ntile g 91\ntile V 84\ntile w 92\n"
        "tile D 85\ntile d 93\ntile M 25\ntile 1 28\ntile 2 29\ntile 3 30\ntile c 72\ntile e 73\ntile b 74\n"
        "tile n 75\ntile W 79\ntile f 112\ntile m 118\ntile x 119\ntile y 120\ntile a 123\ntile k 122\n"
        "tile t 192\ntile u 200\n";
    out += "grid\n";
    for (int r = 0; r < kRows; ++r) {
      std::string row;
      for (int c = 0; c < kColumns; ++c) row.push_back(sketch_.grid[c][r]);
      out += row + "\n";
    }
    return out;
  }

  const Plan& plan_;
  Cell map_;
  const std::vector<Link>& links_;
  int boxes_;
  std::vector<int>::const_iterator contents_;
  int altBoxes_ = 0;
  std::vector<int>::const_iterator altContents_;
  int altPlaced_ = 0;
  Sequence seq_;
  Sketch sketch_;
  std::set<int> reserved_[kStoreys];
  std::vector<Object> boxList_, enemies_, platforms_;
  std::vector<Object> gates_;            // value = the gate's index
  std::set<std::pair<int, int>> plain_;  // (column, storey) left bare
  int placedBoxes_ = 0;
  std::string scripts_;
  // A map of rooms.
  bool styled_ = false;
  std::array<int, 3> floor_{kStoreyFloors[0], kStoreyFloors[1], kStoreyFloors[2]};  // the storeys' floor rows
  std::array<int, 3> top_{kStoreyTop[0], kStoreyTop[1], kStoreyTop[2]};               // their first open rows
  bool ladders_ = false;  // ledges under every shelf of a tall room, for the later attempts
  std::vector<int> walls_;
  std::vector<Room> rooms_;
  std::vector<int> roomSegment_;
  std::vector<RoomFurnishing> furnishings_;
  std::vector<Joint> joints_;
  std::vector<SketchDoor> doors_;
  std::vector<std::pair<int, int>> reached_;  // standing places (column, floor row) the player reaches
  std::string fault_;
  int stampedPieces_ = 0;
};

}  // namespace

bool Generate(std::string_view planText, const std::string& fileName, GeneratedArea* out, std::string* error,
              bool alt) {
  Plan plan;
  PlanReader reader(fileName, &plan, error);
  if (!reader.Read(planText)) return false;
  const std::vector<Link> links = ChooseLinks(plan);
  std::vector<Cell> generated;
  for (int y = 1; y <= plan.rows; ++y) {
    for (int x = 1; x <= plan.columns; ++x) {
      if (plan.hand.count({x, y}) == 0) generated.push_back({x, y});
    }
  }
  if (generated.empty()) return true;
  // The boxes are dealt evenly, the remainder to maps in the plan's own order, and the contents
  // are shuffled once for the whole area so that every kind turns up somewhere.
  std::vector<int> contents = plan.contents;
  Sequence shuffle(plan.seed ^ 0xb0c5ULL);
  for (size_t i = contents.size(); i > 1; --i) std::swap(contents[i - 1], contents[shuffle.Below(static_cast<int>(i))]);
  const int n = static_cast<int>(generated.size());
  if (plan.boxes > n * kMaxBoxes) {
    *error = fileName + ": " + std::to_string(plan.boxes) + " boxes do not fit " + std::to_string(n) + " maps";
    return false;
  }
  std::vector<int> altContents = alt ? plan.altContents : std::vector<int>{};
  const int altBoxes = static_cast<int>(altContents.size());
  Sequence altShuffle(plan.seed ^ 0xa17ULL);
  for (size_t i = altContents.size(); i > 1; --i) {
    std::swap(altContents[i - 1], altContents[altShuffle.Below(static_cast<int>(i))]);
  }
  auto next = contents.cbegin();
  auto nextAlt = altContents.cbegin();
  std::vector<MapShape> laidOut;  // the silhouettes of the maps laid out so far
  // Other routes and other secrets: the alternative world of such an area has layouts of its own
  // over the same links, rows and places of the plan.
  const bool relaid = alt && plan.altLayout && plan.style != nullptr;
  for (int i = 0; i < n; ++i) {
    const int boxes = plan.boxes / n + (i < plan.boxes % n ? 1 : 0);
    // The extra boxes are dealt from the last map backwards, so that they do not crowd the maps
    // that already hold one more of the normal boxes.
    const int extra = altBoxes / n + (n - 1 - i < altBoxes % n ? 1 : 0);
    // A styled area's map takes the first layout of rooms that plays; the normal and the
    // alternative world try the same layouts in the same order, so they agree to the cell.
    // Of the layouts that play, the first that is not too like a map laid out before it in the
    // area; failing that, the least like them.
    int attempt = 0, best = kLayoutAttempts;
    double bestLikeness = 2.0;
    for (; plan.style != nullptr && attempt < kLayoutAttempts; ++attempt) {
      MapBuilder trial(plan, generated[i], links, boxes, next, 0, nextAlt, attempt, relaid);
      const GeneratedText tried = trial.Map();
      if (trial.LayoutFault().empty()) {
        double likeness = 0.0;
        const MapShape shape = trial.Silhouette();
        for (const MapShape& other : laidOut) likeness = std::max(likeness, ShapeSimilarity(shape, other));
        if (likeness < bestLikeness) {
          bestLikeness = likeness;
          best = attempt;
        }
        if (likeness <= kMaxLikeness) break;
        continue;
      }
      if (const char* dump = std::getenv("WORLDGEN_DUMP"); dump != nullptr && tried.name == dump) {
        std::fprintf(stderr, "%s\n", tried.text.c_str());
      }
      if (std::getenv("WORLDGEN_VERBOSE") != nullptr) {
        std::fprintf(stderr, "%s layout %d (%s): %s\n", MapName(plan, generated[i]).c_str(), attempt,
                     trial.RoomSummary().c_str(), trial.LayoutFault().c_str());
      }
    }
    if (plan.style != nullptr) attempt = best;
    const bool hasPiece = std::any_of(plan.pieces.begin(), plan.pieces.end(), [&](const Piece& p) { return p.map == generated[i]; });
    if (hasPiece && attempt == kLayoutAttempts) {
      *error = fileName + ": " + MapName(plan, generated[i]) + ": no layout joins its set piece (WORLDGEN_VERBOSE=1 tells why)";
      return false;
    }
    MapBuilder builder(plan, generated[i], links, boxes, next, extra, nextAlt, attempt, relaid);
    GeneratedText map = builder.Map();
    if (plan.style != nullptr) laidOut.push_back(builder.Silhouette());
    if (std::getenv("WORLDGEN_VERBOSE") != nullptr) {
      std::fprintf(stderr, "%s: layout %d: %s\n", map.name.c_str(), attempt, builder.RoomSummary().c_str());
    }
    if (builder.PlacedBoxes() != boxes || builder.PlacedAltBoxes() != extra) {
      *error = fileName + ": " + map.name + " found room for " + std::to_string(builder.PlacedBoxes()) + " of its " +
               std::to_string(boxes) + " boxes and " + std::to_string(builder.PlacedAltBoxes()) + " of its " +
               std::to_string(extra) + " alternative ones";
      return false;
    }
    if (const std::string shut = builder.ShutGate(); !shut.empty()) {
      *error = fileName + ": " + map.name + ": " + shut;
      return false;
    }
    next += boxes;
    nextAlt += extra;
    out->maps.push_back(std::move(map));
    GeneratedText scripts = builder.Scripts();
    if (!scripts.text.empty()) out->scripts.push_back(std::move(scripts));
  }
  return true;
}

}  // namespace worldgen

namespace {

// The cache of laid-out areas the content checks share: every test process lays out the whole
// world, the same plans with the same generator, so the first one writes what it made and the
// others read it. Keyed by the plan, its name, the world and the moment this generator was
// compiled; written whole under another name and then renamed, so a reader never sees half a file.
constexpr const char* kGeneratorBuild = __DATE__ " " __TIME__;

std::string CachePath(const char* dir, std::string_view plan, const std::string& fileName, bool alt) {
  const uint64_t key = mapseq::HashText(std::string(plan) + '\n' + fileName + (alt ? "\nalt\n" : "\n") + kGeneratorBuild);
  char name[40];
  std::snprintf(name, sizeof name, "/%016llx.area", static_cast<unsigned long long>(key));
  return dir + std::string(name);
}

void WriteTexts(std::string* out, const std::vector<GeneratedText>& texts) {
  *out += std::to_string(texts.size()) + "\n";
  for (const GeneratedText& t : texts) *out += t.name + "\n" + std::to_string(t.text.size()) + "\n" + t.text;
}

bool ReadTexts(std::istream& in, std::vector<GeneratedText>* texts) {
  size_t count = 0;
  if (!(in >> count) || count > 100) return false;
  in.ignore(1);
  for (size_t i = 0; i < count; ++i) {
    GeneratedText t;
    size_t length = 0;
    if (!std::getline(in, t.name) || !(in >> length) || length > (1u << 20)) return false;
    in.ignore(1);
    t.text.resize(length);
    if (!in.read(t.text.data(), static_cast<std::streamsize>(length))) return false;
    texts->push_back(std::move(t));
  }
  return true;
}

bool ReadCached(const std::string& path, GeneratedArea* out) {
  std::ifstream in(path, std::ios::binary);
  GeneratedArea area;
  if (!in || !ReadTexts(in, &area.maps) || !ReadTexts(in, &area.scripts)) return false;
  out->maps.insert(out->maps.end(), area.maps.begin(), area.maps.end());
  out->scripts.insert(out->scripts.end(), area.scripts.begin(), area.scripts.end());
  return true;
}

void WriteCached(const std::string& path, const GeneratedArea& area) {
  std::string text;
  WriteTexts(&text, area.maps);
  WriteTexts(&text, area.scripts);
  const std::string temporary = path + "." + std::to_string(reinterpret_cast<uintptr_t>(&area)) + ".part";
  {
    std::ofstream file(temporary, std::ios::binary);
    if (!file.write(text.data(), static_cast<std::streamsize>(text.size()))) return;
  }
  std::rename(temporary.c_str(), path.c_str());
}

}  // namespace

bool GenerateArea(std::string_view plan, const std::string& fileName, GeneratedArea* out,
                  std::string* error, bool alt) {
  const char* cache = std::getenv("WORLDGEN_CACHE");
  const std::string path = cache != nullptr && *cache != '\0' ? CachePath(cache, plan, fileName, alt) : "";
  if (!path.empty() && ReadCached(path, out)) return true;
  GeneratedArea area;
  if (!worldgen::Generate(plan, fileName, &area, error, alt)) return false;
  if (!path.empty()) WriteCached(path, area);
  out->maps.insert(out->maps.end(), area.maps.begin(), area.maps.end());
  out->scripts.insert(out->scripts.end(), area.scripts.begin(), area.scripts.end());
  return true;
}
