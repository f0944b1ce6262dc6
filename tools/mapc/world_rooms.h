// The rooms a generated map is composed of. A map is cut into a few upright segments, each
// segment into rooms of one storey or of several stacked (a shaft, a cavern, a hall of islands),
// and each room is carved by its kind: the shapes a player remembers a map by.
#pragma once

#include "tools/mapc/sequence.h"
#include "tools/mapc/sketch_walk.h"

#include <string>
#include <vector>

namespace worldgen {

enum class RoomKind {
  // One storey.
  kCorridor,  // spikes, steps, walkways and nooks along a floor
  kRolling,   // a floor that rises and falls under a ceiling that does too
  kGauntlet,  // a floor of spikes crossed on stepping stones
  kPit,       // a pit crossed on a bridge, a crumbling one or a platform
  kCollapse,  // a broken floor that drops into the room below, crossed on crumbling blocks
  kLowCave,   // a ceiling hanging low and ragged
  kArena,     // a wide floor round a dais, where a group of enemies waits
  kMaze,      // narrow passages on two levels, joined by one-way gaps
  kNook,      // a sealed treasure room behind breakable walls
  // Several storeys.
  kShaft,      // a tall well climbed on ledges that zig-zag up its walls
  kCavern,     // ragged walls and ceiling, islands of rock to climb
  kSwitchback, // ramps that turn back on themselves all the way up
  kIslands,    // rocks and crumbling blocks hanging over a floor of spikes
  kCascade,    // a waterfall of short ledges down the middle of a tall hall
  kPiece,      // a set piece written by hand in the area's plan
};

const char* RoomKindName(RoomKind kind);
bool IsTallKind(RoomKind kind);

struct Room {
  int x0 = 0, x1 = 0;      // interior columns
  int floor = 0, top = 0;  // the floor row under the room, the first open row
  int s0 = 0, s1 = 0;      // the storeys it spans, bottom first
  RoomKind kind = RoomKind::kCorridor;
  int walls = 0;           // doorways it has (a nook has one)
  bool pinned = false;     // the plan stands something on its floor: keep it flat
  int piece = -1;          // the plan's set piece it holds
};

// What a room's carving leaves to place: spots for boxes (the best first), platforms, enemies.
struct RoomSpot {
  int column = 0, row = 0;  // a box's cell; an enemy's top-left cell
  const char* note = "";
};
struct RoomFurnishing {
  std::vector<RoomSpot> boxes;
  std::vector<SketchPlatform> platforms;
  std::vector<RoomSpot> walkers;  // floor cells (the row under the enemy's feet)
  std::vector<RoomSpot> flyers;   // open cells in the air
  std::vector<RoomSpot> traps;    // needle traps (top-left cell)
};

// Carves the room's interior and its kind's shape into the sketch (which starts solid). The
// columns beside the walls stay plain, for doorways and their shelves.
void CarveRoom(Sketch* sketch, mapseq::Sequence* seq, const Room& room, RoomFurnishing* out);

// A doorway at `row` on one wall of a room whose floor lies lower: a one-way shelf along the wall
// and, where `ladder` or the room is one storey, one-way ledges under it up from the floor (a tall
// room's own shape is tried first as the way up).
void BuildShelf(Sketch* sketch, const Room& room, bool right, int row, bool ladder);

// Rock hanging from the room's ceiling in a ragged line, clear of the ways up and the doorways.
void Roughen(Sketch* sketch, mapseq::Sequence* seq, const Room& room);

}  // namespace worldgen
