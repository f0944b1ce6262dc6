// The text form of a map: a readable source (names, flags, objects, a legend and a character
// grid) that compiles to the binary map file, and the writer that turns any map back into text
// that compiles to the same bytes.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "world/map_file.h"

// The shared tile-set layout (content/tiles.txt): the attribute and the name of every id.
struct TileCatalogue {
  std::array<int, kTileIdCount> attr{};
  std::array<std::string, kTileIdCount> name{};
};

// Reads "id name attribute description" lines; '#' lines and blank lines are skipped. On a bad
// line returns false with "file:line: why" in *error.
bool ParseTileCatalogue(std::string_view text, const std::string& fileName, TileCatalogue* out,
                        std::string* error);

// Compiles a map source. tiles may be null; a source that says "attributes standard" then fails.
// On any error returns false with "file:line: why" in *error and leaves *out unspecified.
bool ParseMapText(std::string_view text, const std::string& fileName, const TileCatalogue* tiles,
                  MapData* out, std::string* error);

// Writes a map as source text that ParseMapText turns back into the same MapData (and so the
// same file bytes). With a catalogue the attribute table is written as the standard table plus
// its differences, and legend lines carry the tile names.
std::string FormatMapText(const MapData& map, const TileCatalogue* tiles);

// The ids that the "ground" legend entry chooses among by the cell's neighbours.
int GroundTileFor(bool up, bool down, bool left, bool right, bool upLeft, bool upRight,
                  bool downLeft, bool downRight, int column, int row);
