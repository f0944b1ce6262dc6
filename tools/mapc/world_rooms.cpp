// The room kinds of the world generator. Each carves its interior out of solid ground and lays
// its shape in it within the player's reach: a held jump rises three rows and carries about four
// columns, one-way floors are jumped through from below, and a body needs two free rows.
#include "tools/mapc/world_rooms.h"

#include <algorithm>

namespace worldgen {

namespace {

using mapseq::Sequence;

constexpr int kWallMargin = 3;  // columns beside a wall left plain for its doorway
constexpr int kJump = 3;        // rows a ledge may stand above the floor it is reached from

int Width(const Room& r) { return r.x1 - r.x0 + 1; }

void Spikes(Sketch* s, int c0, int c1, int row) {
  for (int c = c0; c <= c1; ++c) s->At(c, row) = '^';
}

// Single storeys --------------------------------------------------------------------------------

// Spikes, steps, walkways and nooks along the floor, a few columns apart.
void Corridor(Sketch* s, Sequence* seq, const Room& r, RoomFurnishing* out) {
  const int f = r.floor, height = r.floor - r.top;
  for (int c = r.x0 + kWallMargin + 1; c < r.x1 - kWallMargin - 1;) {
    const int kind = seq->Below(6);
    const int width = kind == 3 ? 6 : seq->Between(2, 4);
    if (c + width > r.x1 - kWallMargin - 1) break;
    switch (kind) {
      case 0:  // spikes to jump over
        Spikes(s, c, c + std::min(width, 3) - 1, f - 1);
        break;
      case 1:  // a step of brick
        s->Fill(c, f - 2, c + width - 1, f - 1, 'B');
        out->boxes.push_back({c + width / 2, f - 3, "on a step"});
        break;
      case 2:  // a walkway
        s->Walkway(c, c + width - 1, f - kJump);
        out->boxes.push_back({c + width / 2, f - kJump - 1, "on a walkway"});
        break;
      case 3:  // a high nook: two walkways, the box on the upper one
        if (height < 9) break;
        s->Walkway(c, c + 2, f - kJump);
        s->Walkway(c + 3, c + 5, f - 2 * kJump);
        out->boxes.insert(out->boxes.begin(), {c + 4, f - 2 * kJump - 1, "in a high nook"});
        break;
      case 4:  // a low ceiling hanging down to three rows above the floor
        s->Fill(c, r.top, c + width - 1, f - 4, '#');
        break;
      default:  // a raised floor of ground
        s->Fill(c, f - 1, c + width - 1, f - 1, '#');
        out->walkers.push_back({c + width / 2, f - 1, "on a rise"});
        break;
    }
    c += width + seq->Between(3, 6);
  }
  out->walkers.push_back({r.x0 + Width(r) / 2, f, "walks the corridor"});
}

// The floor rises and falls in steps of one row; the ceiling bulges down where the floor is low.
void Rolling(Sketch* s, Sequence* seq, const Room& r, RoomFurnishing* out) {
  int h = 0, run = 0;
  const int maxRise = std::min(4, r.floor - r.top - 6);
  int peak = -1, peakColumn = 0;
  for (int c = r.x0 + kWallMargin; c <= r.x1 - kWallMargin; ++c) {
    if (run-- <= 0) {
      const int edge = std::min(c - r.x0 - kWallMargin, r.x1 - kWallMargin - c);
      const int limit = std::min(maxRise, edge);  // back to the floor by the walls
      h = std::clamp(h + (seq->Below(2) == 0 ? -1 : 1), 0, std::max(limit, 0));
      run = seq->Between(2, 4);
    }
    if (h > 0) s->Fill(c, r.floor - h, c, r.floor - 1, '#');
    if (h > peak) {
      peak = h;
      peakColumn = c;
    }
    const int bulge = std::max(0, 2 - h) * (seq->Below(3) == 0 ? 1 : 0);
    if (bulge > 0) s->Fill(c, r.top, c, r.top + bulge - 1, '#');
  }
  if (peak > 0) out->boxes.push_back({peakColumn, r.floor - peak - 1, "on a hilltop"});
  out->walkers.push_back({r.x0 + Width(r) / 3, r.floor, "walks the hills"});
  out->walkers.push_back({r.x1 - Width(r) / 3, r.floor, "walks the hills"});
}

// A floor of spikes with stepping stones of brick, each within a jump of the last.
void Gauntlet(Sketch* s, Sequence* seq, const Room& r, RoomFurnishing* out, bool traps) {
  const int c0 = r.x0 + kWallMargin + 1, c1 = r.x1 - kWallMargin - 1;
  if (c1 - c0 < 6) return;
  Spikes(s, c0, c1, r.floor - 1);
  int c = c0 + seq->Between(1, 2);
  while (c <= c1 - 2) {
    const int w = seq->Between(1, 2);
    const int h = seq->Between(1, 2);
    s->Fill(c, r.floor - h - 1, std::min(c + w - 1, c1 - 1), r.floor - 1, 'B');
    if (seq->Below(3) == 0) out->boxes.push_back({c, r.floor - h - 2, "on a stepping stone"});
    const int gap = seq->Between(2, 3);
    if (traps && gap == 3 && c + w + 1 <= c1) out->traps.push_back({c + w + 1, r.floor - 4, "rises between the stones"});
    c += w + gap;
  }
}

// A pit two rows deep with spikes at its bottom, crossed on a one-way bridge, crumbling blocks or
// a platform that the pit's sides turn.
void Pit(Sketch* s, Sequence* seq, const Room& r, RoomFurnishing* out) {
  const int width = std::min(seq->Between(5, 8), Width(r) - 2 * kWallMargin - 4);
  if (width < 4) return;
  const int p0 = r.x0 + kWallMargin + 2 + seq->Below(Width(r) - 2 * kWallMargin - 3 - width);
  const int p1 = p0 + width - 1;
  s->Fill(p0, r.floor, p1, r.floor + 1, '.');
  Spikes(s, p0, p1, r.floor + 2);
  switch (seq->Below(3)) {
    case 0:
      s->Walkway(p0, p1, r.floor);
      out->boxes.push_back({p0 + width / 2, r.floor - 1, "on the bridge"});
      break;
    case 1:
      for (int c = p0; c <= p1; ++c) s->At(c, r.floor) = '~';
      break;
    default:
      out->platforms.push_back({p0 + seq->Below(width), r.floor, 1});
      break;
  }
  // A walkway over the pit for the one who looks up.
  if (r.floor - r.top >= 9) {
    s->Walkway(p0 + 1, p1 - 1, r.floor - 2 * kJump);
    s->Walkway(p0 - 3, p0 - 1, r.floor - kJump);
    out->boxes.insert(out->boxes.begin(), {p0 + width / 2, r.floor - 2 * kJump - 1, "above the pit"});
  }
}

// A broken floor: the slab under it gone, crumbling blocks across the hole, the room below seen
// through it. A player who falls lands a storey down and finds another way back.
void Collapse(Sketch* s, Sequence* seq, const Room& r, RoomFurnishing* out) {
  const int width = std::min(seq->Between(4, 7), Width(r) - 2 * kWallMargin - 4);
  if (width < 3 || r.s0 == 0) return;
  const int p0 = r.x0 + kWallMargin + 2 + seq->Below(Width(r) - 2 * kWallMargin - 3 - width);
  const int p1 = p0 + width - 1;
  // Through the whole slab, however thick, into the room below.
  for (int c = p0; c <= p1; ++c) {
    for (int row = r.floor; row < kLastRow && (row == r.floor || !s->Open(c, row)); ++row) s->At(c, row) = '.';
    if (seq->Below(4) != 0) s->At(c, r.floor) = '~';
  }
  // Rubble on the floor beside the hole.
  const int rubble = p1 + 2 + seq->Below(3);
  if (rubble < r.x1 - kWallMargin) {
    s->At(rubble, r.floor - 1) = '#';
    out->boxes.push_back({rubble, r.floor - 2, "on the rubble"});
  }
  out->walkers.push_back({std::max(r.x0 + kWallMargin, p0 - 6), r.floor, "by the broken floor"});
}

// The ceiling hangs low and ragged; stalactites where it is high.
void LowCave(Sketch* s, Sequence* seq, const Room& r, RoomFurnishing* out) {
  const int deepest = r.floor - r.top - 5;  // three rows of room left at least
  int d = 0;
  for (int c = r.x0; c <= r.x1; ++c) {
    const bool byWall = c < r.x0 + kWallMargin || c > r.x1 - kWallMargin;
    d = byWall ? 0 : std::clamp(d + seq->Between(-1, 1), 0, std::max(deepest, 0));
    if (d > 0) s->Fill(c, r.top, c, r.top + d - 1, '#');
    else if (!byWall && seq->Below(4) == 0) s->At(c, r.top) = 'k';
  }
  // A bump in the floor, and a box in a pocket of the ceiling reached from it.
  const int c = r.x0 + kWallMargin + 2 + seq->Below(std::max(1, Width(r) - 2 * kWallMargin - 6));
  s->Fill(c, r.floor - 1, c + 1, r.floor - 1, '#');
  out->boxes.push_back({c, r.floor - 2, "on a bump in the cave"});
  out->walkers.push_back({r.x0 + Width(r) / 2, r.floor, "crawls the cave"});
}

// A dais of brick in the middle of a wide floor, a walkway over it; enemies wait around it.
void Arena(Sketch* s, const Room& r, RoomFurnishing* out) {
  const int mid = (r.x0 + r.x1) / 2;
  const int half = std::min(5, (Width(r) - 2 * kWallMargin - 6) / 2);
  if (half >= 2) {
    s->Fill(mid - half, r.floor - 2, mid + half, r.floor - 1, 'B');
    s->Fill(mid - half - 1, r.floor - 1, mid - half - 1, r.floor - 1, 'B');
    s->Fill(mid + half + 1, r.floor - 1, mid + half + 1, r.floor - 1, 'B');
    out->boxes.push_back({mid, r.floor - 3, "on the dais"});
    if (r.floor - r.top >= 10) {
      s->Walkway(mid - 1, mid + 1, r.floor - 2 - kJump);
      out->boxes.insert(out->boxes.begin(), {mid, r.floor - 3 - kJump, "over the dais"});
    }
  }
  for (const int c : {r.x0 + kWallMargin + 1, mid - half - 4, mid + half + 3, r.x1 - kWallMargin - 2}) {
    out->walkers.push_back({c, r.floor, "waits in the arena"});
  }
}

// Two levels of narrow passage: a slab halfway up with one-way gaps, walls hanging into the lower
// passage to crouch under and walls standing in the upper one to jump.
void Maze(Sketch* s, Sequence* seq, const Room& r, RoomFurnishing* out) {
  const int mid = r.floor - 5;
  if (mid - r.top < 4) return Corridor(s, seq, r, out);
  s->Fill(r.x0 + kWallMargin + 1, mid, r.x1 - kWallMargin - 1, mid, '#');
  // The gaps: one near each end and one in the middle.
  for (const int c : {r.x0 + kWallMargin + 2, (r.x0 + r.x1) / 2 - 1, r.x1 - kWallMargin - 4}) {
    if (seq->Below(4) == 0 && c != (r.x0 + r.x1) / 2 - 1) continue;
    s->Walkway(c, c + 2, mid);
  }
  for (int c = r.x0 + kWallMargin + 6; c < r.x1 - kWallMargin - 5; c += seq->Between(5, 8)) {
    if (s->At(c, mid) != '#') continue;
    if (seq->Below(2) == 0) {
      s->Fill(c, mid + 1, c, mid + 2, '#');  // hangs to two rows above the floor
    } else {
      s->Fill(c, mid - 2, c, mid - 1, '#');  // stands two rows high on the slab
    }
  }
  out->boxes.push_back({(r.x0 + r.x1) / 2 + 3, mid - 1, "in the upper passage"});
  out->walkers.push_back({r.x0 + Width(r) / 3, mid, "walks the upper passage"});
}

// A small sealed room: its doorways are breakable walls, the box on a pedestal.
void Nook(Sketch* s, Sequence* seq, const Room& r, RoomFurnishing* out) {
  const int mid = (r.x0 + r.x1) / 2;
  s->Fill(mid - 1, r.floor - 1, mid + 1, r.floor - 1, 'B');
  out->boxes.insert(out->boxes.begin(), {mid, r.floor - 2, "in a sealed nook"});
  if (Width(r) > 10) out->boxes.push_back({mid + 3, r.floor - 1, "in a sealed nook"});
  for (int c = r.x0; c <= r.x1; ++c) {
    if (seq->Below(5) == 0) s->At(c, r.top) = 'k';
  }
}

// Several storeys ---------------------------------------------------------------------------------

// Ledges zig-zag up the walls of a tall well, three rows apart, each within a jump of the next.
void Shaft(Sketch* s, Sequence* seq, const Room& r, RoomFurnishing* out) {
  const int w = Width(r);
  const int ledge = std::clamp(w / 3, 2, 5);
  bool left = seq->Below(2) == 0;
  int highest = r.floor;
  for (int row = r.floor - kJump; row >= r.top + 3; row -= kJump, left = !left) {
    const int c0 = left ? r.x0 + kWallMargin : r.x1 - kWallMargin - ledge + 1;
    // Toward the middle so that the next ledge, on the other side, is within four columns.
    const int shift = std::max(0, (w - 2 * kWallMargin - 2 * ledge - 3) / 2);
    const int from = left ? c0 + shift : c0 - shift;
    s->Walkway(from, from + ledge - 1, row);
    highest = row;
    if (row <= r.top + 6) out->boxes.insert(out->boxes.begin(), {from + ledge / 2, row - 1, "at the top of the shaft"});
  }
  out->flyers.push_back({(r.x0 + r.x1) / 2, (highest + r.floor) / 2, "hangs in the shaft"});
  out->walkers.push_back({r.x0 + w / 2, r.floor, "at the foot of the shaft"});
}

// Ragged walls and ceiling, and islands of rock staggered up the middle, each a jump from the last.
void Cavern(Sketch* s, Sequence* seq, const Room& r, RoomFurnishing* out) {
  // The walls: ragged between the doorways' shelves.
  int dl = 0, dr = 0;
  for (int row = r.top; row < r.floor; ++row) {
    dl = std::clamp(dl + seq->Between(-1, 1), 0, 2);
    dr = std::clamp(dr + seq->Between(-1, 1), 0, 2);
    if (row > r.top + 1 && row < r.floor - 5) {
      // Only where no doorway could be: below every storey's doorway rows and above the next.
      bool doorway = false;
      for (int k = 0; k < 3 && !doorway; ++k) {
        const int floors[3] = {44, 30, 15};
        doorway = row >= floors[k] - 5 && row <= floors[k] + 3;
      }
      if (!doorway) {
        if (dl > 0) s->Fill(r.x0, row, r.x0 + dl - 1, row, '#');
        if (dr > 0) s->Fill(r.x1 - dr + 1, row, r.x1, row, '#');
      }
    }
  }
  for (int c = r.x0 + 2; c <= r.x1 - 2; ++c) {
    if (seq->Below(3) == 0) s->At(c, r.top) = '#';
    else if (seq->Below(4) == 0) s->At(c, r.top) = 'k';
  }
  // Islands.
  const int span = Width(r) - 2 * kWallMargin - 2;
  const int islandWidth = std::clamp(span / 4, 3, 5);
  bool left = seq->Below(2) == 0;
  for (int row = r.floor - kJump; row >= r.top + 3; row -= kJump, left = !left) {
    const int mid = (r.x0 + r.x1) / 2;
    const int c0 = left ? mid - islandWidth - 1 : mid + 2;
    if (seq->Below(3) == 0) {
      s->Walkway(c0, c0 + islandWidth - 1, row);
    } else {
      s->Fill(c0, row, c0 + islandWidth - 1, row, '#');
    }
    if (seq->Below(3) == 0) out->boxes.push_back({c0 + islandWidth / 2, row - 1, "on a rock in the cavern"});
  }
  out->flyers.push_back({(r.x0 + r.x1) / 2 - 1, r.top + 3, "flies in the cavern"});
  out->walkers.push_back({r.x0 + kWallMargin + 1, r.floor, "walks the cavern floor"});
}

// Ramps of one-way steps that rise a row every three columns and turn back at each wall.
void Switchback(Sketch* s, Sequence* seq, const Room& r, RoomFurnishing* out) {
  const int c0 = r.x0 + kWallMargin, c1 = r.x1 - kWallMargin;
  bool right = seq->Below(2) == 0;
  int row = r.floor - 2;
  while (row - 4 > r.top + 1) {
    const int steps = (c1 - c0 + 1) / 3;
    for (int k = 0; k < steps && row - k > r.top + 1; ++k) {
      const int from = right ? c0 + 3 * k : c1 - 3 * k - 2;
      s->Walkway(from, from + 2, row - k);
    }
    row -= steps + 2;
    right = !right;
  }
  out->boxes.insert(out->boxes.begin(), {right ? c0 + 1 : c1 - 1, row + 1, "at the turn of the ramps"});
  out->flyers.push_back({(c0 + c1) / 2, r.top + 2, "hovers over the ramps"});
}

// Rocks and crumbling blocks over a floor of spikes, a platform gliding between them.
void Islands(Sketch* s, Sequence* seq, const Room& r, RoomFurnishing* out) {
  const int c0 = r.x0 + kWallMargin + 1, c1 = r.x1 - kWallMargin - 1;
  Spikes(s, c0, c1, r.floor - 1);
  // A row of islands just over the spikes, each within a jump of the next; then ledges up.
  int c = c0 + 1;
  while (c <= c1 - 2) {
    const int w = seq->Between(2, 3);
    const int row = r.floor - seq->Between(2, 3);
    const char ch = seq->Below(4) == 0 ? '~' : '#';
    for (int k = 0; k < w && c + k < c1; ++k) s->At(c + k, row) = ch;
    if (seq->Below(3) == 0) out->boxes.push_back({c, row - 1, "on an island"});
    c += w + seq->Between(2, 3);
  }
  bool left = seq->Below(2) == 0;
  for (int row = r.floor - 2 * kJump; row >= r.top + 3; row -= kJump, left = !left) {
    const int mid = (r.x0 + r.x1) / 2;
    const int from = left ? mid - 5 : mid + 1;
    s->Fill(from, row, from + 3, row, seq->Below(5) == 0 ? '~' : '#');
    if (row <= r.top + 6) out->boxes.insert(out->boxes.begin(), {from + 1, row - 1, "on the highest island"});
  }
  if (Width(r) > 16) {
    // A platform gliding over the spikes between two posts that turn it.
    const int row = r.floor - 4;
    bool clear = true;
    for (int c = c0; c <= c1 && clear; ++c) clear = s->Open(c, row);
    if (clear) {
      s->At(c0, row) = 'T';
      s->At(c1, row) = 'T';
      out->platforms.push_back({(c0 + c1) / 2, row, 0});
    }
  }
  out->flyers.push_back({(r.x0 + r.x1) / 2, r.top + 2, "drifts between the islands"});
}

// A waterfall of short ledges down the middle of a tall hall, pillars of brick at its sides.
void Cascade(Sketch* s, Sequence* seq, const Room& r, RoomFurnishing* out) {
  const int mid = (r.x0 + r.x1) / 2;
  int offset = 0;
  for (int row = r.floor - kJump; row >= r.top + 3; row -= kJump) {
    offset = std::clamp(offset + seq->Between(-2, 2), -3, 3);
    s->Walkway(mid + offset - 1, mid + offset + 1, row);
    if (seq->Below(4) == 0) out->boxes.push_back({mid + offset, row - 1, "on a ledge of the cascade"});
  }
  for (const int c : {mid - 6, mid + 6}) {
    if (c <= r.x0 + kWallMargin + 1 || c >= r.x1 - kWallMargin - 1) continue;
    for (int row = r.top; row < r.floor; ++row) {
      if (s->Open(c, row)) s->At(c, row) = row == r.top ? '1' : (row == r.floor - 1 ? '3' : '2');
    }
  }
  out->boxes.insert(out->boxes.begin(), {mid, r.top + 2, "at the head of the cascade"});
  out->walkers.push_back({r.x0 + kWallMargin + 1, r.floor, "at the foot of the cascade"});
}

}  // namespace

void Roughen(Sketch* s, Sequence* seq, const Room& r) {
  // Rock hangs from the ceiling, never over a doorway's rows by the walls nor over a way up.
  int d = 0;
  for (int c = r.x0 + kWallMargin + 1; c <= r.x1 - kWallMargin - 1; ++c) {
    d = std::clamp(d + seq->Between(-1, 1), 0, 2);
    bool clear = true;
    for (int q = r.top; q < r.top + 6 && clear; ++q) clear = s->At(c, q) == '.' || s->At(c, q) == 'k';
    if (!clear) {
      d = 0;
      continue;
    }
    for (int q = r.top; q < r.top + d; ++q) s->At(c, q) = '#';
  }
}

const char* RoomKindName(RoomKind kind) {
  switch (kind) {
    case RoomKind::kCorridor: return "corridor";
    case RoomKind::kRolling: return "rolling";
    case RoomKind::kGauntlet: return "gauntlet";
    case RoomKind::kPit: return "pit";
    case RoomKind::kCollapse: return "collapse";
    case RoomKind::kLowCave: return "lowcave";
    case RoomKind::kArena: return "arena";
    case RoomKind::kMaze: return "maze";
    case RoomKind::kNook: return "nook";
    case RoomKind::kShaft: return "shaft";
    case RoomKind::kCavern: return "cavern";
    case RoomKind::kSwitchback: return "switchback";
    case RoomKind::kIslands: return "islands";
    case RoomKind::kCascade: return "cascade";
    case RoomKind::kPiece: return "piece";
  }
  return "?";
}

bool IsTallKind(RoomKind kind) { return kind >= RoomKind::kShaft && kind != RoomKind::kPiece; }

void CarveRoom(Sketch* s, Sequence* seq, const Room& r, RoomFurnishing* out) {
  s->Fill(r.x0, r.top, r.x1, r.floor - 1, '.');
  const bool narrows = r.kind == RoomKind::kShaft || r.kind == RoomKind::kCascade || r.kind == RoomKind::kSwitchback;
  if (narrows && Width(r) >= 14 && (r.kind == RoomKind::kShaft || seq->Below(2) == 0)) {
    // A well in the rock: open only in a band down the middle and along the doorways' rows.
    const int band = std::min(Width(r) - 6, r.kind == RoomKind::kShaft ? seq->Between(7, 9) : seq->Between(10, 14));
    const int b0 = r.x0 + (Width(r) - band) / 2 + seq->Between(-1, 1), b1 = b0 + band - 1;
    for (int row = r.top + 1; row < r.floor; ++row) {
      bool doorway = false;
      for (const int floor : {44, 30, 15}) doorway = doorway || (row >= floor - 6 && row <= floor + 3);
      if (doorway) continue;
      s->Fill(r.x0, row, b0 - 1, row, '#');
      s->Fill(b1 + 1, row, r.x1, row, '#');
    }
    Room well = r;
    well.x0 = b0 - kWallMargin;
    well.x1 = b1 + kWallMargin;
    if (r.kind == RoomKind::kShaft) Shaft(s, seq, well, out);
    else if (r.kind == RoomKind::kCascade) Cascade(s, seq, well, out);
    else Switchback(s, seq, well, out);
    return;
  }
  if (!IsTallKind(r.kind) && r.kind != RoomKind::kPiece && r.floor - r.top > 10 && seq->Below(2) == 0) {
    // A lower ceiling: rock over the room rather than a hall of one height everywhere.
    Room low = r;
    low.top = r.top + seq->Between(1, r.floor - r.top - 9);
    s->Fill(r.x0, r.top, r.x1, low.top - 1, '#');
    return CarveRoom(s, seq, low, out);
  }
  switch (r.kind) {
    case RoomKind::kCorridor: Corridor(s, seq, r, out); break;
    case RoomKind::kRolling: Rolling(s, seq, r, out); break;
    case RoomKind::kGauntlet: Gauntlet(s, seq, r, out, r.s0 != 0 || seq->Below(2) == 0); break;
    case RoomKind::kPit: Pit(s, seq, r, out); break;
    case RoomKind::kCollapse: Collapse(s, seq, r, out); break;
    case RoomKind::kLowCave: LowCave(s, seq, r, out); break;
    case RoomKind::kArena: Arena(s, r, out); break;
    case RoomKind::kMaze: Maze(s, seq, r, out); break;
    case RoomKind::kNook: Nook(s, seq, r, out); break;
    case RoomKind::kShaft: Shaft(s, seq, r, out); break;
    case RoomKind::kCavern: Cavern(s, seq, r, out); break;
    case RoomKind::kSwitchback: Switchback(s, seq, r, out); break;
    case RoomKind::kIslands: Islands(s, seq, r, out); break;
    case RoomKind::kCascade: Cascade(s, seq, r, out); break;
    case RoomKind::kPiece: break;  // stamped by the generator from the plan
  }
}

void BuildShelf(Sketch* s, const Room& room, bool right, int row, bool ladder) {
  const int wall = right ? room.x1 : room.x0;
  const int in = right ? -1 : 1;
  for (int k = 0; k < 3; ++k) {
    const int c = wall + in * k;
    for (int r = row - 4; r < row; ++r) {
      if (r >= room.top) s->At(c, r) = '.';
    }
  }
  const int a = std::min(wall, wall + in * 2), b = std::max(wall, wall + in * 2);
  if (row < room.floor) s->Walkway(a, b, row);
  // Ledges under the shelf's inner end, three rows apart, down to the floor.
  if (!ladder && room.s1 > room.s0) return;
  const int l0 = std::min(wall + in * 3, wall + in * 5), l1 = std::max(wall + in * 3, wall + in * 5);
  for (int r = room.floor - kJump; r > row; r -= kJump) {
    for (int c = l0; c <= l1; ++c) {
      if (SketchAttribute(s->At(c, r)) < 10) s->At(c, r) = '.';
    }
    s->Walkway(l0, l1, r);
    for (int c = l0; c <= l1; ++c) {
      for (int q = r - 2; q < r; ++q) {
        if (SketchAttribute(s->At(c, q)) > 10) s->At(c, q) = '.';
      }
    }
  }
}

}  // namespace worldgen
