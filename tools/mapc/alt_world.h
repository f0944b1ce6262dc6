// The alternative world: a "[U]" map for every map of the world, the same world made harder for
// players who have finished the game. Each map keeps its cells, gates, platforms, flags and
// scripts (script names come from the map name without "[U]"), so every link, door, sign and
// place the engine's fixed edits write into is where the story expects it. What changes: more
// enemies and other placements, fewer keys and coins in the same boxes, and the extra boxes the
// area plans ask for. A hand-written content/maps/[U]<name>.txt replaces a derived map as it is.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/mapc/map_text.h"

constexpr const char* kAltMapPrefix = "[U]";

struct NamedMap {
  std::string name;  // "Main_2-3", without "[U]"
  MapData data;
  bool generated = false;  // laid out by the world generator rather than written by hand
};

// The area prefixes in the order the story meets them; the key tally runs in this order.
const std::vector<std::string>& AreaStoryOrder();

// The key tally of a world: every box and locked door costs a key; key boxes give three, a new
// game five, and the coins of the coin boxes buy three for 60. Per area in story order, what has
// been met so far.
struct KeyTally {
  std::string prefix;
  int boxes = 0, doors = 0, keyBoxKeys = 0, coins = 0;
  int Needed() const { return boxes + doors; }
  int Keys() const;  // a new game's, the key boxes' and what the coins buy
};
std::vector<KeyTally> TallyKeys(const std::vector<NamedMap>& maps);

// The room the alternative world keeps in its tally at every area, in percent of what it needs
// (the normal world keeps 10 %).
constexpr int kAltKeyMarginPercent = 5;

// Where a move script puts the player: the map, and the cell of the player's feet-level column
// and upper body row (as the [MOVE] file writes them).
struct Arrival {
  std::string map;
  int column = 0, row = 0;
};

// Derives the alternative world from the base maps (hand-written maps as written, generated maps
// as the generator lays them out with `alt`): every base map without an override in `overrides`
// is derived by the rules above; overrides are taken as they stand. No new enemy waits where a
// move puts the player (`arrivals`). The result is in the order of `base`.
std::vector<NamedMap> DeriveAltWorld(const std::vector<NamedMap>& base,
                                     const std::map<std::string, MapData>& overrides,
                                     const std::vector<Arrival>& arrivals = {});

// The whole alternative world from the content folder: content/maps (hand-written maps, and
// "[U]" overrides), content/world (the plans, laid out with `alt`) and the moves of content/text
// and of the plans. On a mistake in a source
// returns false with "file:line: why" in *error.
bool BuildAltWorld(const std::filesystem::path& contentDir, const TileCatalogue* tiles,
                   std::vector<NamedMap>* out, std::string* error);
