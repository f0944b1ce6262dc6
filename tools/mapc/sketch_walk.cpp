// The player's movement over one generated map, to keep only layouts that play: the rules are
// those of the world's content check (which walks the finished world), applied to one map with
// its ways in and out standing in for its neighbours.
#include "tools/mapc/sketch_walk.h"

#include <algorithm>
#include <queue>

namespace worldgen {

// Any character not listed, '.' and the decoration letters included, is 0, which the walk treats
// as open.
int SketchAttribute(char ch) {
  switch (ch) {
    case '#': case 'B': case 'M': case 'K': return 14;
    case '=': case '<': case '>': case '-': case '_': return 10;
    case '^': case 'v': return 12;
    case '~': return 13;
    case 'X': return 11;
    case 'T': return 9;
    default: return 0;
  }
}

namespace {

// The walk covers columns 0-75; the stored columns 76 and 77 are copies and are never walked.
constexpr int kFieldColumns = 76;
// One slot per cell, 78 × 48 = 3744, indexed through Key.
constexpr int kCells = kColumns * kRows;

// floor is the row of the cell stood on; the body fills rows floor-2 and floor-1.
struct Place {
  int column = 0, floor = 0;
};

// Builds a graph of standing places by breadth-first search from the first door's arrival. A fault
// set by Fall or Moves ends the search with that fault.
class SketchWalker {
 public:
  SketchWalker(const Sketch& sketch, const std::vector<SketchDoor>& doors,
               const std::vector<SketchPlatform>& platforms)
      : sketch_(sketch), doors_(doors), carried_(kCells, 0), edges_(kCells), exits_(kCells, 0) {
    // carried_ marks the cells along each platform's path so that Attr treats them as one-way
    // floor.
    for (const SketchPlatform& p : platforms) AddPlatform(p);
  }

  std::string Check(const std::vector<SketchTarget>& targets, std::vector<std::pair<int, int>>* reached) {
    std::vector<Place> arrivals;
    for (const SketchDoor& door : doors_) {
      const Place in = Arrival(door);
      if (in.floor < 0) return DoorName(door) + ": the way in has nowhere to stand";
      arrivals.push_back(in);
    }
    if (arrivals.empty()) return "the map has no way in";
    std::vector<char> seen(kCells, 0);
    std::queue<int> next;
    // Only the first arrival seeds the search; every other arrival must be reached from it.
    seen[Key(arrivals[0])] = 1;
    next.push(Key(arrivals[0]));
    while (!next.empty()) {
      const int from = next.front();
      next.pop();
      std::vector<Place> to;
      Moves(FromKey(from), &to);
      if (!fault_.empty()) return fault_;
      for (const Place& p : to) {
        // Each move is kept, duplicates included, for the reverse search below.
        edges_[from].push_back(Key(p));
        if (seen[Key(p)] == 0) {
          seen[Key(p)] = 1;
          next.push(Key(p));
        }
      }
    }
    for (size_t i = 1; i < arrivals.size(); ++i) {
      if (seen[Key(arrivals[i])] == 0) return DoorName(doors_[i]) + ": not reached from " + DoorName(doors_[0]);
    }
    for (size_t i = 0; i < doors_.size(); ++i) {
      bool out = false;
      // Exit sets bit i of exits_. CheckSketch allows at most 32 doors, so the shift fits.
      for (int k = 0; k < kCells && !out; ++k) out = seen[k] != 0 && (exits_[k] & (1u << i)) != 0;
      if (!out) return DoorName(doors_[i]) + ": no way out through it";
    }
    for (const SketchTarget& t : targets) {
      if (!TargetReached(t, seen)) {
        return std::string(t.box ? "box" : "icon") + " at (" + std::to_string(t.column) + ", " +
               std::to_string(t.row) + ") out of reach";
      }
    }
    // Every place reached leads back to the first way in.
    std::vector<std::vector<int>> back(kCells);
    // Reverses every edge. A search from the first arrival over the reversed edges finds the
    // places that can get back to it.
    for (int k = 0; k < kCells; ++k) {
      for (const int to : edges_[k]) back[to].push_back(k);
    }
    std::vector<char> home(kCells, 0);
    home[Key(arrivals[0])] = 1;
    next.push(Key(arrivals[0]));
    while (!next.empty()) {
      // The front is read before it is popped, so the reference stays valid during the inner loop.
      for (const int from : back[next.front()]) {
        if (home[from] == 0) {
          home[from] = 1;
          next.push(from);
        }
      }
      next.pop();
    }
    for (int k = 0; k < kCells; ++k) {
      if (seen[k] != 0 && home[k] == 0) {
        const Place p = FromKey(k);
        return "(" + std::to_string(p.column) + ", " + std::to_string(p.floor) + ") leads nowhere back";
      }
    }
    if (reached != nullptr) {
      for (int k = 0; k < kCells; ++k) {
        // Listed in key order: by column, then by floor.
        if (seen[k] != 0) reached->push_back({FromKey(k).column, FromKey(k).floor});
      }
    }
    return "";
  }

 private:
  // Example: (5, 44) gives 5 × 48 + 44 = 284, and FromKey(284) gives back (5, 44).
  static int Key(Place p) { return p.column * kRows + p.floor; }
  static Place FromKey(int k) { return {k / kRows, k % kRows}; }

  static std::string DoorName(const SketchDoor& d) {
    if (d.kind == SketchDoor::kSide) return std::string(d.right ? "right" : "left") + " door on row " + std::to_string(d.at);
    return std::string(d.kind == SketchDoor::kTop ? "top" : "bottom") + " shaft at column " + std::to_string(d.at);
  }

  void AddPlatform(const SketchPlatform& p) {
    const auto mark = [&](int c, int r) { carried_[Key({c, r})] = 1; };
    mark(p.column, p.row);
    // Modes 0 and 1 run sideways from the start until a turn (9) or anything harder. Modes 2 and 3
    // run up and down through open cells; going up, they stop at a row whose cell two rows higher
    // is a floor. Any other mode marks only the start cell.
    if (p.mode <= 1) {
      for (int c = p.column - 1; c >= 0 && RawAttr(c, p.row) < 9; --c) mark(c, p.row);
      for (int c = p.column + 1; c < kFieldColumns && RawAttr(c, p.row) < 9; ++c) mark(c, p.row);
    } else if (p.mode <= 3) {
      for (int r = p.row - 1; r >= 0 && RawAttr(p.column, r) < 9 && (r < 2 || RawAttr(p.column, r - 2) < 10); --r) {
        mark(p.column, r);
      }
      for (int r = p.row + 1; r < kRows && RawAttr(p.column, r) < 9; ++r) mark(p.column, r);
    }
  }

  int RawAttr(int c, int r) const { return SketchAttribute(sketch_.At(c, r)); }
  int Attr(int c, int r) const {
    // Outside the field counts as open, so a fall runs off the bottom and a walk runs off the
    // sides.
    if (c < 0 || c >= kFieldColumns || r < 0 || r >= kRows) return 0;
    const int a = RawAttr(c, r);
    // Breakable walls count as open.
    if (a == 11) return 0;
    return a < 10 && carried_[Key({c, r})] != 0 ? 10 : a;
  }
  bool Passable(int c, int r) const { return Attr(c, r) <= 10; }
  bool Body(int c, int top) const { return Passable(c, top) && Passable(c, top + 1); }
  bool Standing(Place p) const {
    // Both body cells must pass, and the cell stood on must be a floor other than spikes. A floor
    // below 2 leaves no room for a body, which rules out {-1, -1}.
    return p.floor >= 2 && p.floor < kRows && p.column >= 0 && p.column < kFieldColumns &&
           Body(p.column, p.floor - 2) && Attr(p.column, p.floor) >= 10 && Attr(p.column, p.floor) != 12;
  }

  int DoorIndex(SketchDoor::Kind kind, int c, int row, bool right) const {
    for (size_t i = 0; i < doors_.size(); ++i) {
      const SketchDoor& d = doors_[i];
      if (d.kind != kind) continue;
      // A side door matches on its edge and its floor row; a shaft matches any of its three
      // columns from at.
      if (kind == SketchDoor::kSide ? (d.right == right && d.at == row) : (c >= d.at && c < d.at + 3)) {
        return static_cast<int>(i);
      }
    }
    return -1;
  }

  void Exit(Place from, int door) { exits_[Key(from)] |= 1u << door; }

  // Falls from a body whose upper cell is on row `top`; out at the bottom through a shaft.
  bool Fall(int c, int top, Place* landed, Place from) {
    // Scans down from just under the body. The first floor met decides: spikes mean no landing,
    // anything else is a landing only if a body can stand there. Passing the last row leaves
    // through a bottom shaft, or records a fault if none is there.
    for (int q = std::max(top + 2, 0); q < kRows; ++q) {
      const int a = Attr(c, q);
      if (a >= 10) {
        if (a == 12) return false;
        *landed = {c, q};
        return Standing(*landed);
      }
    }
    const int door = DoorIndex(SketchDoor::kBottom, c, 0, false);
    if (door < 0) {
      fault_ = "(" + std::to_string(from.column) + ", " + std::to_string(from.floor) + "): a fall at column " +
               std::to_string(c) + " leaves the map where no shaft is";
    } else {
      Exit(from, door);
    }
    return false;
  }

  Place Arrival(const SketchDoor& d) {
    Place p{-1, -1};
    if (d.kind == SketchDoor::kSide) {
      p = {d.right ? kFieldColumns - 1 : 0, d.at};
    } else if (d.kind == SketchDoor::kTop) {
      Place landed;
      // The player falls in from the map above.
      if (Fall(d.at + 1, -2, &landed, {d.at + 1, 0})) p = landed;
      // A fall straight through is not reported as a leak here; the arrival fails as "nowhere to
      // stand" instead.
      fault_.clear();
    } else {
      // The player jumps up from the map below and lands on the lid over the shaft.
      for (int q = kRows - 3; q < kRows; ++q) {
        if (Attr(d.at + 1, q) >= 10) {
          p = {d.at + 1, q};
          break;
        }
      }
    }
    return Standing(p) ? p : Place{-1, -1};
  }

  void Moves(Place p, std::vector<Place>* to) {
    const int c = p.column, r = p.floor;
    Place landed;
    for (const int dx : {-1, 1}) {
      const int tc = c + dx;
      if (tc < 0 || tc >= kFieldColumns) {
        // Walking past the edge leaves through a side door on this floor row; with no such door,
        // it is a fault.
        const int door = DoorIndex(SketchDoor::kSide, tc, r, dx > 0);
        if (door >= 0) {
          Exit(p, door);
        } else if (Body(c, r - 2)) {
          fault_ = "(" + std::to_string(c) + ", " + std::to_string(r) + "): walks off the edge where no map joins";
        }
        continue;
      }
      if (Body(tc, r - 2) && Fall(tc, r - 2, &landed, p)) to->push_back(landed);
    }
    // Dropping through the one-way or crumbling floor underfoot: the top row r-1 starts the scan
    // at r+1. Standing at floor 30, it starts at 31.
    if ((Attr(c, r) == 10 || Attr(c, r) == 13) && Fall(c, r - 1, &landed, p)) to->push_back(landed);
    // A top exit needs a floor at row 3 or higher, a clear column up to row 0, and a top shaft
    // over this column.
    if (r <= 3) {
      bool clear = true;
      for (int q = r - 1; q >= 0 && clear; --q) clear = Passable(c, q);
      const int door = DoorIndex(SketchDoor::kTop, c, 0, false);
      if (clear && door >= 0) Exit(p, door);
    }
    for (const int dir : {-1, 1}) {
      // got[a][d] marks a body a rows up and d columns over that is reached through free body
      // positions from the start. Every raised position (a > 0) is tried as a jump that then
      // falls. From 4 columns out, only landings at most one row higher count: from floor 30,
      // floors of 29 or lower.
      bool got[4][5] = {};
      got[0][0] = true;
      for (int a = 0; a <= 3; ++a) {
        for (int d = 0; d <= 4; ++d) {
          const int tc = c + dir * d;
          if ((a == 0 && d == 0) || tc < 0 || tc >= kFieldColumns || !Body(tc, r - 2 - a)) continue;
          got[a][d] = (a > 0 && got[a - 1][d]) || (d > 0 && got[a][d - 1]);
          if (!got[a][d] || a == 0) continue;
          if (Fall(tc, r - 2 - a, &landed, p) && (d <= 3 || landed.floor >= r - 1)) to->push_back(landed);
        }
      }
    }
  }

  bool TargetReached(const SketchTarget& t, const std::vector<char>& seen) const {
    // An icon needs the body's top on its row, that is a floor of row+2. A box at (10, 20) is met
    // from a reached place in columns 9-11 with floor 21 or 22.
    if (!t.box) return t.row + 2 < kRows && seen[Key({t.column, t.row + 2})] != 0;
    for (int dc = -1; dc <= 1; ++dc) {
      for (const int floor : {t.row + 1, t.row + 2}) {
        const int c = t.column + dc;
        if (c >= 0 && c < kFieldColumns && floor < kRows && seen[Key({c, floor})] != 0) return true;
      }
    }
    return false;
  }

  const Sketch& sketch_;
  const std::vector<SketchDoor>& doors_;
  std::vector<char> carried_;
  std::vector<std::vector<int>> edges_;
  std::vector<unsigned> exits_;  // per place, the doors it leaves through (bit per door)
  // The first fault met; Check returns it.
  std::string fault_;
};

}  // namespace

std::string CheckSketch(const Sketch& sketch, const std::vector<SketchDoor>& doors,
                        const std::vector<SketchPlatform>& platforms, const std::vector<SketchTarget>& targets,
                        std::vector<std::pair<int, int>>* reached) {
  // exits_ holds one bit per door in an unsigned mask.
  if (doors.size() > 32) return "more than 32 ways in";
  SketchWalker walker(sketch, doors, platforms);
  return walker.Check(targets, reached);
}

}  // namespace worldgen
