// The map overview: a whole map drawn small as a schematic (what each cell is to a player, with
// icons, boxes, enemies, gates and platforms on top, the map's name above), and the contact sheet
// that lays an area's maps out as its grid. For map makers, and for judging whether the maps of an
// area differ in shape.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/mapc/map_text.h"

// 0xXXRRGGBB pixels, row by row.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

constexpr int kRenderScaleDefault = 8;  // pixels per cell of `mapc render`
constexpr int kSheetScaleDefault = 3;   // pixels per cell of `mapc sheet`
constexpr int kRenderScaleMax = 32;     // a cell's own size

struct RenderOptions {
  int scale = kRenderScaleDefault;  // pixels per cell, 1 to kRenderScaleMax
  bool alt = false;                 // enemies measured by the alternative catalogue
  const TileCatalogue* tiles = nullptr;  // when given, water and lava pictures are tinted
};

// The colours of the schematic, named so that a test can look for them.
namespace render_colour {
constexpr uint32_t kBackground = 0x14141f;
constexpr uint32_t kTitle = 0x000000;
constexpr uint32_t kTitleText = 0xffffff;
constexpr uint32_t kDecoration = 0x26263a;
constexpr uint32_t kWater = 0x1f4f9f;
constexpr uint32_t kLava = 0xa0381c;
constexpr uint32_t kSolid = 0x8a8070;
constexpr uint32_t kOneWay = 0xe0a030;
constexpr uint32_t kBreakable = 0xb070d0;
constexpr uint32_t kSpikes = 0xe02828;
constexpr uint32_t kCrumbling = 0xd8c860;
constexpr uint32_t kTurnPost = 0x40e0ff;
constexpr uint32_t kBox = 0xffd040;
constexpr uint32_t kGate = 0xc0e0ff;
constexpr uint32_t kPlatform = 0x40e0ff;
constexpr uint32_t kWalker = 0xff4040;
constexpr uint32_t kFlyer = 0xff60ff;
constexpr uint32_t kTrap = 0xff9020;
constexpr uint32_t kBoss = 0xffff40;
}  // namespace render_colour

// The colour of a field icon of attribute 1-8 (sign, shop, fountain, warp home, lectern, passage,
// home door, locked door).
uint32_t IconColour(int attribute);

// The height of the name strip above a map drawn at `scale`.
int TitleStripHeight(int scale);

Picture RenderMap(const MapData& map, const std::string& name, const RenderOptions& options);

struct SheetMap {
  std::string name;  // "Blue_2-9" or "[U]Blue_2-9"
  MapData data;
};
// The maps of one area at their grid places (Prefix_X-Y at column X, row Y), under a strip with
// the area's prefix. Maps whose names have no grid place are left out.
Picture RenderSheet(const std::string& title, const std::vector<SheetMap>& maps, const RenderOptions& options);
// The width and height RenderSheet gives for these maps.
void SheetSize(const std::vector<SheetMap>& maps, int scale, int* width, int* height);

// Writes the picture as PNG through the kit.
bool WritePicture(const std::string& nativePath, const Picture& picture);
