// The tile sets: one look (theme) per area, the same tile ids in every set.
#pragma once

#include <string>
#include <vector>

#include "tools/make_content/art.h"

namespace content {

enum class GroundStyle { kSoil, kRock, kBrick, kBlock, kCrystal };

struct Theme {
  std::string name;
  const Ramp* ground = nullptr;
  const Ramp* surface = nullptr;  // grass or moss on top of the ground; null for none
  const Ramp* stone = nullptr;
  const Ramp* back = nullptr;
  const Ramp* accent = nullptr;
  const Ramp* wood = nullptr;
  GroundStyle style = GroundStyle::kSoil;
  Colour light = 0;
  uint32_t seed = 0;
};

// Draws one 32 x 32 tile.
using TileDrawer = void (*)(Canvas& tile, const Theme& theme);

// The themes of content/themes.txt; a malformed line is reported to the pack and skipped.
class Pack;
std::vector<Theme> ReadThemes(Pack& pack);

// The texture inside the ground, repeating every 32 pixels; `variant` changes its details.
Colour GroundTexel(const Theme& theme, int x, int y, int variant);
// Stone blocks: the area's stone as masonry; `variant` 0 plain, 1 cracked, 2 mossy, 3 dark.
void DrawMasonry(Canvas& t, const Theme& theme, const Ramp& stone, int variant);

// The props of tile_props.cpp, looked up by the names of content/tiles.txt.
TileDrawer FindPropDrawer(const std::string& name);

}  // namespace content
