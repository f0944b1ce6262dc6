// The map overview and the area contact sheet, drawn in software into plain pixel buffers.
#include "tools/mapc/map_render.h"

#include <algorithm>
#include <array>
#include <map>
#include <string_view>

#include "enemies/enemy_catalogue.h"
#include "platform/runner.h"
#include "tools/mapc/map_shape.h"

namespace maprender {
namespace {

constexpr int kGlyphWidth = 3;
constexpr int kGlyphHeight = 5;
constexpr int kSheetGap = 2;          // pixels between two maps of a sheet
constexpr int kEnemyAlphaPercent = 45;
constexpr int kDefaultEnemyPixels = 64;  // an enemy the catalogue cannot size is drawn 2 x 2 cells
constexpr int kNeedleTrapPixels = 32;
constexpr int kFirstNeedleTrapSlot = 11;

// A 3 x 5 font for map names: digits, capitals (small letters drawn as capitals) and the
// punctuation names use; anything else is drawn as '?'.
struct Glyph {
  char c;
  const char* rows;  // five rows of three, '#' ink
};
constexpr Glyph kGlyphs[] = {
    {'0', "####.##.##.####"}, {'1', ".#.##..#..#.###"}, {'2', "###..#####..###"},
    {'3', "###..#.##..####"}, {'4', "#.##.####..#..#"}, {'5', "####..###..####"},
    {'6', "####..####.####"}, {'7', "###..#.#..#..#."}, {'8', "####.#####.####"},
    {'9', "####.####..####"}, {'A', ".#.#.#####.##.#"}, {'B', "##.#.###.#.###."},
    {'C', ".###..#..#...##"}, {'D', "##.#.##.##.###."}, {'E', "####..##.#..###"},
    {'F', "####..##.#..#.."}, {'G', ".###..#.##.#.##"}, {'H', "#.##.#####.##.#"},
    {'I', "###.#..#..#.###"}, {'J', "..#..#..##.#.#."}, {'K', "#.##.###.#.##.#"},
    {'L', "#..#..#..#..###"}, {'M', "#.########.##.#"}, {'N', "##.#.##.##.##.#"},
    {'O', ".#.#.##.##.#.#."}, {'P', "##.#.###.#..#.."}, {'Q', ".#.#.##.###..##"},
    {'R', "##.#.###.#.##.#"}, {'S', ".###...#...###."}, {'T', "###.#..#..#..#."},
    {'U', "#.##.##.##.####"}, {'V', "#.##.##.##.#.#."}, {'W', "#.##.########.#"},
    {'X', "#.##.#.#.#.##.#"}, {'Y', "#.##.#.#..#..#."}, {'Z', "###..#.#.#..###"},
    {'_', "............###"}, {'-', "......###......"}, {'[', "##.#..#..#..##."},
    {']', ".##..#..#..#.##"}, {'.', ".............#."}, {' ', "..............."},
    {'(', ".#.#..#..#...#."}, {')', ".#...#..#..#.#."}, {'?', "###..#.#.....#."},
};

// Lower-case letters are folded to capitals before the search. Any character not in the table
// resolves through the '?' entry, so the result is never null while '?' stays in kGlyphs.
const char* GlyphRows(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (const Glyph& glyph : kGlyphs) {
    if (glyph.c == c) return glyph.rows;
  }
  return GlyphRows('?');
}

// Text is drawn at double size from map scale 4 upward. At scale 4 each glyph dot is 2 x 2 pixels,
// and each character advances 8 pixels.
int TextScale(int scale) { return scale >= 4 ? 2 : 1; }

// Draws into a Picture it points at but does not own. Every drawing call goes through ForEach,
// which clips to the picture, so callers may pass rectangles that lie partly or wholly outside it.
class Canvas {
 public:
  explicit Canvas(Picture* picture) : p_(picture) {}

  void Fill(int x, int y, int w, int h, uint32_t colour) {
    ForEach(x, y, w, h, [&](uint32_t& pixel) { pixel = colour; });
  }
  // alphaPercent 0 leaves the pixels as they are and 100 replaces them with colour; values in
  // between mix each channel linearly through Mix.
  void Blend(int x, int y, int w, int h, uint32_t colour, int alphaPercent) {
    ForEach(x, y, w, h, [&](uint32_t& pixel) { pixel = Mix(pixel, colour, alphaPercent); });
  }
  // Four one-pixel lines along the rectangle's edges. When w or h is 1 they overlap into a single
  // line.
  void Outline(int x, int y, int w, int h, uint32_t colour) {
    Fill(x, y, w, 1, colour);
    Fill(x, y + h - 1, w, 1, colour);
    Fill(x, y, 1, h, colour);
    Fill(x + w - 1, y, 1, h, colour);
  }
  // size is the side of one glyph dot in pixels. Each character advances four dots, leaving one
  // blank column between glyphs. There is no wrapping: text past the right edge is clipped away.
  void Text(int x, int y, std::string_view text, int size, uint32_t colour) {
    for (const char c : text) {
      const char* rows = GlyphRows(c);
      for (int gy = 0; gy < kGlyphHeight; ++gy) {
        for (int gx = 0; gx < kGlyphWidth; ++gx) {
          if (rows[gy * kGlyphWidth + gx] == '#') Fill(x + gx * size, y + gy * size, size, size, colour);
        }
      }
      x += (kGlyphWidth + 1) * size;
    }
  }
  // Copies a whole picture with its top-left corner at (x, y), clipped.
  void Place(const Picture& picture, int x, int y) {
    for (int row = 0; row < picture.height; ++row) {
      for (int column = 0; column < picture.width; ++column) {
        // Pixels are copied one at a time through Fill, so the part of the source that falls
        // outside this canvas is dropped by the same clipping.
        Fill(x + column, y + row, 1, 1, picture.At(column, row));
      }
    }
  }

 private:
  // Mixes only the low three bytes, so the top byte of the result is always zero. For example,
  // under 0x00, over 0xff and alpha 45 give 0 + 255 * 45 / 100 = 114 in that channel, with the
  // integer division truncating.
  static uint32_t Mix(uint32_t under, uint32_t over, int alphaPercent) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
      const int a = static_cast<int>((under >> shift) & 0xff);
      const int b = static_cast<int>((over >> shift) & 0xff);
      out |= static_cast<uint32_t>(a + (b - a) * alphaPercent / 100) << shift;
    }
    return out;
  }
  template <typename Paint>
  void ForEach(int x, int y, int w, int h, Paint paint) {
    // Clips the rectangle to the picture. An empty or fully outside rectangle gives x1 <= x0 or y1
    // <= y0, and then no pixel is touched.
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(p_->width, x + w), y1 = std::min(p_->height, y + h);
    for (int py = y0; py < y1; ++py) {
      // Pixels are stored row by row, width to a row.
      for (int px = x0; px < x1; ++px) paint(p_->pixels[static_cast<size_t>(py) * p_->width + px]);
    }
  }

  // The picture must outlive the canvas.
  Picture* p_;
};

Picture Blank(int width, int height, uint32_t colour) {
  Picture picture;
  picture.width = width;
  picture.height = height;
  picture.pixels.assign(static_cast<size_t>(width) * height, colour);
  return picture;
}

// Water and lava are pictures without an attribute; only the catalogue's names tell them apart.
uint32_t DecorationColour(int id, const TileCatalogue* tiles) {
  // Without a catalogue, or for an id outside the tile range, a cell falls back to the plain
  // decoration colour. rfind(prefix, 0) == 0 tests whether the name starts with the prefix.
  if (tiles != nullptr && id >= 0 && id < kTileIdCount) {
    const std::string& name = tiles->name[id];
    if (name.rfind("water", 0) == 0) return render_colour::kWater;
    if (name.rfind("lava", 0) == 0) return render_colour::kLava;
  }
  return render_colour::kDecoration;
}

// s is the side of one cell in pixels. Rows are pushed down by top so that they sit under the
// title strip. Empty cells are left in the picture's background colour.
void DrawCell(Canvas& canvas, const MapData& map, int column, int row, int top, const RenderOptions& options) {
  const int s = options.scale;
  const int x = column * s, y = top + row * s;
  // The stored grid is column-major, with kMapRows cells to a column, which is why this index is
  // column * kMapRows + row.
  const int id = map.tiles.cells[column * kMapRows + row];
  switch (ClassOfCell(map, column, row)) {
    case CellClass::kEmpty: return;
    case CellClass::kDecoration: canvas.Fill(x, y, s, s, DecorationColour(id, options.tiles)); return;
    case CellClass::kSolid: canvas.Fill(x, y, s, s, render_colour::kSolid); return;
    case CellClass::kBreakable: canvas.Fill(x, y, s, s, render_colour::kBreakable); return;
    case CellClass::kSpikes: canvas.Fill(x, y, s, s, render_colour::kSpikes); return;
    case CellClass::kCrumbling: canvas.Fill(x, y, s, s, render_colour::kCrumbling); return;
    // A one-way floor is a thin plank: the player stands on its top and passes the rest.
    case CellClass::kOneWay: canvas.Fill(x, y, s, std::max(1, s / 3), render_colour::kOneWay); return;
    // A centred square half a cell wide. At scale 1, s / 4 is 0 and the max keeps it one pixel, so
    // it covers the whole cell.
    case CellClass::kTurnPost:
      canvas.Fill(x + s / 4, y + s / 4, std::max(1, s / 2), std::max(1, s / 2), render_colour::kTurnPost);
      return;
    case CellClass::kIcon: return;  // drawn over the cells by DrawIcons
  }
}

// After the cells, so that the tile under an icon (where the player stands to use it) shows the
// icon's colour too.
void DrawIcons(Canvas& canvas, const MapData& map, int top, int s) {
  for (int column = 0; column < kFieldColumns; ++column) {
    for (int row = 0; row < kFieldRows; ++row) {
      if (ClassOfCell(map, column, row) != CellClass::kIcon) continue;
      const uint32_t colour = IconColour(map.attrs.attr[map.tiles.cells[column * kMapRows + row]]);
      canvas.Fill(column * s, top + row * s, s, s, colour);
      // The cell below is tinted at half strength. For an icon on the last field row this
      // rectangle lies below the picture and is clipped away.
      canvas.Blend(column * s, top + (row + 1) * s, s, s, colour, 50);
    }
  }
}

// Sizes are in game pixels. DrawObjects turns them into canvas pixels through kTilePixels and the
// scale.
struct EnemyLook {
  int width = kDefaultEnemyPixels;
  int height = kDefaultEnemyPixels;
  uint32_t colour = render_colour::kWalker;
};

// With alt set, the second value of each paired field is taken, and an altCellWidth of 0 falls
// back to cellWidth. The scale is held at 1 or more. The boss colour wins over the flyer colour. A
// slot the set list or the catalogue cannot resolve keeps the default size and walker colour.
EnemyLook LookOfEnemy(int set, int slot, bool alt) {
  EnemyLook look;
  if (slot >= kFirstNeedleTrapSlot) {
    look.width = look.height = kNeedleTrapPixels;
    look.colour = render_colour::kTrap;
    return look;
  }
  const auto list = EnemySetList(set);
  if (slot < 0 || slot >= static_cast<int>(list.size())) return look;
  const EnemyKindInfo* kind = FindEnemyKind(list[slot].kind);
  const EnemyVariantInfo* variant = FindEnemyVariant(list[slot].kind, list[slot].variant);
  if (kind == nullptr || variant == nullptr) return look;
  const int scale = std::max(1, variant->scale.Get(alt ? 1 : 0));
  look.width = ((alt && kind->altCellWidth != 0) ? kind->altCellWidth : kind->cellWidth) * scale;
  look.height = kind->cellHeight * scale;
  if (variant->bossIndex.Get(alt ? 1 : 0) >= 0) look.colour = render_colour::kBoss;
  else if (kind->flying != 0) look.colour = render_colour::kFlyer;
  return look;
}

// An object's cell as a map file may hold it: any number. Those outside the stored grid are not
// drawn (and their pixel positions never computed).
bool InGrid(int column, int row) { return column >= 0 && column < kMapColumns && row >= 0 && row < kMapRows; }

// Objects are drawn in this order: platforms, gates, boxes, then enemies, so that the
// half-transparent enemies sit on top. Each count is clamped to its array's capacity before
// indexing. Objects whose cell is in the stored grid but beyond the field are clipped away by the
// canvas.
void DrawObjects(Canvas& canvas, const MapData& map, int top, const RenderOptions& options) {
  const int s = options.scale;
  const auto cellX = [&](int column) { return column * s; };
  const auto cellY = [&](int row) { return top + row * s; };
  for (int i = 0; i < std::clamp(map.platformCount, 0, kMaxPlatforms); ++i) {
    const MapPlatformEntry& p = map.platforms[i];
    if (!InGrid(p.column, p.row)) continue;
    const int x = cellX(p.column), y = cellY(p.row), h = std::max(2, s / 2);
    // Modes 0 to 3 index kDx and kDy: left, right, up and down. Any other mode is drawn as an
    // outline only.
    if (p.mode < 0 || p.mode > 3) {
      canvas.Outline(x, y, s, h, render_colour::kPlatform);  // blinking: there only part of the time
      continue;
    }
    canvas.Fill(x, y, s, h, render_colour::kPlatform);
    // The way it sets off: a line of two cells from its middle, ending in a dot.
    constexpr int kDx[] = {-1, 1, 0, 0}, kDy[] = {0, 0, -1, 1};
    // Example at s = 8: the plank is 4 pixels high, the line runs 17 pixels from (x + 4, y + 2),
    // and a 2 x 2 dot is centred on its far end.
    const int cx = x + s / 2, cy = y + h / 2, reach = 2 * s, dot = std::max(1, s / 3);
    for (int step = 0; step <= reach; ++step) {
      canvas.Fill(cx + kDx[p.mode] * step, cy + kDy[p.mode] * step, 1, 1, render_colour::kPlatform);
    }
    canvas.Fill(cx + kDx[p.mode] * reach - dot / 2, cy + kDy[p.mode] * reach - dot / 2, dot, dot,
                render_colour::kPlatform);
  }
  for (const MapGateEntry& gate : map.gates) {
    // Only gates whose closed field is 1 are drawn. The background-coloured outline keeps
    // neighbouring gate cells apart.
    if (gate.closed != 1 || !InGrid(gate.column, gate.row)) continue;
    canvas.Fill(cellX(gate.column), cellY(gate.row), s, s, render_colour::kGate);
    canvas.Outline(cellX(gate.column), cellY(gate.row), s, s, render_colour::kBackground);
  }
  for (int i = 0; i < std::clamp(map.boxCount, 0, kMaxTreasureBoxes); ++i) {
    const MapBoxEntry& box = map.boxes[i];
    if ((box.column == 0 && box.row == 0) || !InGrid(box.column, box.row)) continue;  // as the game
    canvas.Fill(cellX(box.column), cellY(box.row), s, s, render_colour::kBox);
    canvas.Outline(cellX(box.column), cellY(box.row), s, s, 0x603000);
  }
  for (int i = 0; i < std::clamp(map.enemyCount, 0, kMaxPlacedEnemies); ++i) {
    const PlacedEnemy& enemy = map.enemies[i];
    if (!InGrid(enemy.column, enemy.row)) continue;
    const EnemyLook look = LookOfEnemy(map.enemySet, enemy.templateSlot, options.alt);
    // Game pixels become cells through kTilePixels and then canvas pixels through s. Integer
    // division truncates the result, and the max keeps even the smallest enemy at least one pixel
    // wide and high.
    const int w = std::max(1, look.width * s / kTilePixels), h = std::max(1, look.height * s / kTilePixels);
    canvas.Blend(cellX(enemy.column), cellY(enemy.row), w, h, look.colour, kEnemyAlphaPercent);
    canvas.Outline(cellX(enemy.column), cellY(enemy.row), w, h, look.colour);
  }
}

// Every public entry point clamps the scale here first, so sizes and text scale always come from a
// value between 1 and kRenderScaleMax.
int ClampScale(int scale) { return std::clamp(scale, 1, kRenderScaleMax); }

}  // namespace
}  // namespace maprender

// Attribute n from 1 to 8 takes kIcons[n - 1]. Any other value, including 0, gives white.
uint32_t IconColour(int attribute) {
  constexpr std::array<uint32_t, 8> kIcons = {
      0xf0f0f0,  // sign
      0x40c040,  // shop
      0xff70b0,  // recovery fountain
      0x6090ff,  // warp stone home
      0x40e0c0,  // save lectern
      0x90ff60,  // passage
      0xff9040,  // home door
      0xffe000,  // locked door
  };
  return attribute >= 1 && attribute <= 8 ? kIcons[attribute - 1] : 0xffffff;
}

// Glyph height plus one dot of padding above and below, times the text scale. For example, scale 2
// gives 7 pixels and scale 4 gives 14.
int TitleStripHeight(int scale) {
  using namespace maprender;  // NOLINT: this file's helpers
  return (kGlyphHeight + 2) * TextScale(ClampScale(scale));
}

// The options are copied so that the clamped scale reaches DrawCell and DrawObjects. The picture
// covers only the kFieldColumns x kFieldRows field, under the title strip.
Picture RenderMap(const MapData& map, const std::string& name, const RenderOptions& options) {
  using namespace maprender;  // NOLINT: this file's helpers
  RenderOptions o = options;
  o.scale = ClampScale(options.scale);
  const int top = TitleStripHeight(o.scale);
  Picture picture = Blank(kFieldColumns * o.scale, top + kFieldRows * o.scale, render_colour::kBackground);
  Canvas canvas(&picture);
  canvas.Fill(0, 0, picture.width, top, render_colour::kTitle);
  const int text = TextScale(o.scale);
  // The name starts one glyph dot in from the strip's top-left corner, which centres it vertically
  // in the strip's padding.
  canvas.Text(text, text, name, text, render_colour::kTitleText);
  for (int column = 0; column < kFieldColumns; ++column) {
    for (int row = 0; row < kFieldRows; ++row) DrawCell(canvas, map, column, row, top, o);
  }
  DrawIcons(canvas, map, top, o.scale);
  DrawObjects(canvas, map, top, o);
  return picture;
}

// Names that SplitMapName cannot turn into an area cell are skipped. The largest column and row
// found set the grid size, with kSheetGap around and between maps. For example, 3 columns give 3
// map widths plus 4 gaps. With no usable names, the width is 1 and the height is just the title
// strip plus one gap.
void SheetSize(const std::vector<SheetMap>& maps, int scale, int* width, int* height) {
  using namespace maprender;  // NOLINT: this file's helpers
  scale = ClampScale(scale);
  int columns = 0, rows = 0;
  for (const SheetMap& map : maps) {
    AreaCell cell;
    if (!SplitMapName(map.name, &cell)) continue;
    columns = std::max(columns, cell.column);
    rows = std::max(rows, cell.row);
  }
  const int mapWidth = kFieldColumns * scale, mapHeight = TitleStripHeight(scale) + kFieldRows * scale;
  *width = std::max(1, columns * (mapWidth + kSheetGap) + kSheetGap);
  *height = TitleStripHeight(scale) + kSheetGap + rows * (mapHeight + kSheetGap);
}

Picture RenderSheet(const std::string& title, const std::vector<SheetMap>& maps, const RenderOptions& options) {
  using namespace maprender;  // NOLINT: this file's helpers
  RenderOptions o = options;
  o.scale = ClampScale(options.scale);
  int width = 0, height = 0;
  SheetSize(maps, o.scale, &width, &height);
  // The sheet's own background differs from a map's, so the gaps between maps show.
  Picture sheet = Blank(width, height, 0x303040);
  Canvas canvas(&sheet);
  const int strip = TitleStripHeight(o.scale), text = TextScale(o.scale);
  canvas.Fill(0, 0, width, strip, render_colour::kTitle);
  canvas.Text(text, text, title, text, render_colour::kTitleText);
  const int mapWidth = kFieldColumns * o.scale, mapHeight = strip + kFieldRows * o.scale;
  for (const SheetMap& map : maps) {
    AreaCell cell;
    if (!SplitMapName(map.name, &cell)) continue;
    // Cell positions are treated as 1-based, hence the - 1. Each map is rendered whole and then
    // copied in, so when two names share a cell, the later one in maps covers the earlier.
    canvas.Place(RenderMap(map.data, map.name, o), kSheetGap + (cell.column - 1) * (mapWidth + kSheetGap),
                 strip + kSheetGap + (cell.row - 1) * (mapHeight + kSheetGap));
  }
  return sheet;
}

// Hands the row-major pixel buffer to the platform's PNG writer and returns its result unchanged.
bool WritePicture(const std::string& nativePath, const Picture& picture) {
  return platform::WritePngFile(nativePath, picture.pixels.data(), picture.width, picture.height);
}
