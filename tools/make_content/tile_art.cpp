// Area tile sets: the ground and its edges, masonry and background walls in each area's
// materials, laid out by content/tiles.txt, with the themes of content/themes.txt.
#include "tools/make_content/tile_art.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "tools/make_content/pack.h"

namespace content {
namespace {

// The sheet is 8 × 28 cells of 32 pixels, giving 224 tile ids on a 256 × 896 picture.
constexpr int kTile = 32;
constexpr int kColumns = 8;
constexpr int kRows = 28;

// A true modulo for negatives: -1 gives 31 and 33 gives 1.
int Wrap32(int v) { return ((v % kTile) + kTile) % kTile; }

// ---- ground textures -----------------------------------------------------------------------------

Colour SoilTexel(const Theme& th, int x, int y, int variant) {
  // Noise thresholds pick among ground shades 1 to 3. The pebble generator is reseeded for every
  // texel, so each pixel sees the same four pebbles.
  const Ramp& g = *th.ground;
  const double n = Fractal(x * 6.0 / kTile, y * 6.0 / kTile, 6, 6, th.seed + variant * 31u);
  Colour c = n < 0.34 ? g[1] : (n < 0.7 ? g[2] : g[3]);
  // Pebbles at fixed spots of the 32-pixel repeat.
  Random r(th.seed * 7 + variant + 1);
  for (int k = 0; k < 4; ++k) {
    const int px = r.Below(kTile), py = r.Below(kTile);
    const double rx = r.Range(1.5, 3.2), ry = r.Range(1.2, 2.4);
    // Each pebble is tested at nine copies offset by ±32, so one crossing the tile edge reappears
    // on the far side and the tile stays seamless.
    for (int oy = -kTile; oy <= kTile; oy += kTile) {
      for (int ox = -kTile; ox <= kTile; ox += kTile) {
        const double dx = (x + 0.5 - (px + ox)) / rx, dy = (y + 0.5 - (py + oy)) / ry;
        const double d = dx * dx + dy * dy;
        // Inside the ellipse the upper part gets the light stone shade and the rest the mid shade.
        // A thin band below it gets dark ground as a shadow.
        if (d <= 1.0) c = (dy < -0.3 ? (*th.stone)[3] : (*th.stone)[2]);
        else if (d <= 1.6 && dy > 0) c = g[1];
      }
    }
  }
  return c;
}

Colour RockTexel(const Theme& th, int x, int y, int variant) {
  const Ramp& g = *th.ground;
  // Six random points at fixed spots make cells, again tested at nine wrapped copies. Where the
  // nearest and second-nearest distances differ by under 1.1 pixels, the texel lies on a crack and
  // is drawn dark; a band up to 2.2 pixels is blended.
  Random r(th.seed * 13 + variant * 5 + 3);
  Vec points[6];
  for (Vec& p : points) p = {r.Range(0, kTile), r.Range(0, kTile)};
  double best = 1e9, second = 1e9;
  int owner = 0;
  for (int i = 0; i < 6; ++i) {
    for (int oy = -kTile; oy <= kTile; oy += kTile) {
      for (int ox = -kTile; ox <= kTile; ox += kTile) {
        const double d = std::hypot(x + 0.5 - points[i].x - ox, y + 0.5 - points[i].y - oy);
        if (d < best) {
          second = best;
          best = d;
          owner = i;
        } else if (d < second) {
          second = d;
        }
      }
    }
  }
  if (second - best < 1.1) return g[1];
  if (second - best < 2.2) return Mix(g[2], g[1], 0.5);
  const double n = PeriodicNoise(x / 4.0, y / 4.0, 8, 8, th.seed + owner);
  // Cells whose index is a multiple of 3 are shaded differently from the others, so the stones
  // vary.
  return owner % 3 == 0 ? (n > 0.7 ? g[3] : g[2]) : (n > 0.75 ? g[2] : Mix(g[2], g[3], 0.35));
}

Colour BrickTexel(const Ramp& g, int x, int y, uint32_t seed) {
  // Courses are 8 pixels high and bricks 16 wide, with odd rows shifted 8 pixels. For example, x =
  // 10, y = 9 gives row 1, bx = 18, lx = 2, ly = 1: inside a brick. The mortar is the darkest
  // shade, the top and left rims are the lightest, and the rows just above the mortar are shaded.
  const int row = y / 8;
  const int bx = Wrap32(x + (row % 2) * 8);
  const int lx = bx % 16, ly = y % 8;
  if (lx == 15 || ly == 7) return g[0];
  if (ly == 0 || lx == 0) return g[3];
  if (ly == 6 || lx == 14) return g[1];
  const double n = PeriodicNoise(x / 3.0, y / 3.0, 11, 11, seed + row * 3 + bx / 16);
  return n > 0.78 ? Mix(g[2], g[3], 0.5) : (n < 0.2 ? Mix(g[2], g[1], 0.5) : g[2]);
}

Colour BlockTexel(const Ramp& g, int x, int y, uint32_t seed) {
  // 16-pixel blocks with the same dark mortar, light top and left rims and shaded inner rim as
  // bricks. Noise is seeded per block, so neighbouring blocks differ.
  const int lx = x % 16, ly = y % 16;
  if (lx == 15 || ly == 15) return g[0];
  if (lx == 0 || ly == 0) return g[3];
  if (lx == 14 || ly == 14) return g[1];
  const double n = PeriodicNoise(x / 4.0, y / 4.0, 8, 8, seed + (x / 16) * 2 + y / 16);
  return n > 0.8 ? Mix(g[2], g[3], 0.4) : g[2];
}

Colour CrystalTexel(const Ramp& g, int x, int y, uint32_t seed) {
  // Facets: a lattice of diamonds, each lit by the side it faces.
  const int u = Wrap32(x + y), v = Wrap32(x - y + kTile);
  const int cu = u / 16, cv = v / 16;
  if (u % 16 == 0 || v % 16 == 0) return g[1];
  // The cell position plus the seed picks one of four faces. kLevel gives each face its ramp
  // shade, and the first three pixels of a face, along u, get the brightest shade except on face
  // 3.
  const int face = (cu + cv * 2 + static_cast<int>(seed)) % 4;
  static constexpr int kLevel[4] = {2, 3, 2, 1};
  return (u % 16 < 3 && face != 3) ? g[4] : g[kLevel[face]];
}

// ---- ground pieces -------------------------------------------------------------------------------

struct Edges {
  // Sides open to air, plus inner corners: the concave case where only the diagonal neighbour is
  // open.
  bool top = false, left = false, right = false, bottom = false;
  bool innerTl = false, innerTr = false, innerBl = false, innerBr = false;
};

// Where the grass or moss on top hangs down to, for column x.
int SurfaceDepth(const Theme& th, int x, int variant) {
  // Depth is 4 plus a rounded wave of -1 to 1, plus 3 on every ninth column for a hanging blade,
  // so the range is 3 to 8.
  const double wave = std::sin(x * 0.75 + th.seed + variant * 2.0) * 1.2;
  const int blade = ((x * 7 + variant * 3 + static_cast<int>(th.seed)) % 9 == 0) ? 3 : 0;
  return 4 + static_cast<int>(std::lround(wave)) + blade;
}

// The drawing order matters. The texture comes first, then the outline, then the outer corners are
// cut to clear, then the inner-corner pixels, and the surface last. The surface skips clear
// pixels, so the grass never refills the rounded cut.
void DrawGround(Canvas& t, const Theme& th, Edges e, int variant) {
  const Ramp& g = *th.ground;
  for (int y = 0; y < kTile; ++y) {
    for (int x = 0; x < kTile; ++x) t.Set(x, y, GroundTexel(th, x, y, variant));
  }
  // Exposed sides: an outline, lit on the upper left and shaded on the lower right.
  for (int y = 0; y < kTile; ++y) {
    for (int x = 0; x < kTile; ++x) {
      // d is the distance to the nearest exposed side, with 99 meaning none. Comparisons are
      // strict, so on a tie the earlier, lit side keeps the pixel.
      int d = 99;
      bool lit = false;
      if (e.top && y < d) { d = y; lit = true; }
      if (e.left && x < d) { d = x; lit = true; }
      if (e.bottom && kTile - 1 - y < d) { d = kTile - 1 - y; lit = false; }
      if (e.right && kTile - 1 - x < d) { d = kTile - 1 - x; lit = false; }
      // At distance 0 the pixel becomes the outline. At 1 it is light on the lit sides and shaded
      // on the others. At 2, only the shaded sides get a soft half-blend.
      if (d == 0) t.Set(x, y, g[0]);
      else if (d == 1) t.Set(x, y, lit ? g[3] : g[1]);
      else if (d == 2 && !lit) t.Set(x, y, Mix(g[1], t.At(x, y), 0.5));
    }
  }
  // In the 3 × 3 block at the chosen corner, the three pixels with x + y < 2 are cleared and the
  // three on x + y = 2 are outlined, rounding the corner.
  const auto corner = [&](bool on, int cx, int cy) {
    if (!on) return;
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 3; ++x) {
        const int px = cx == 0 ? x : kTile - 1 - x, py = cy == 0 ? y : kTile - 1 - y;
        if (x + y < 2) t.Set(px, py, kClear);
        else if (x + y == 2) t.Set(px, py, g[0]);
      }
    }
  };
  corner(e.top && e.left, 0, 0);
  corner(e.top && e.right, 1, 0);
  corner(e.bottom && e.left, 0, 1);
  corner(e.bottom && e.right, 1, 1);
  // Marks a concave corner with one dark pixel and a shaded pixel on each side of it.
  const auto inner = [&](bool on, int px, int py, int sx, int sy) {
    if (!on) return;
    t.Set(px, py, g[0]);
    t.Set(px + sx, py, g[1]);
    t.Set(px, py + sy, g[1]);
  };
  inner(e.innerTl, 0, 0, 1, 1);
  inner(e.innerTr, kTile - 1, 0, -1, 1);
  inner(e.innerBl, 0, kTile - 1, 1, -1);
  inner(e.innerBr, kTile - 1, kTile - 1, -1, -1);
  // The surface layer: grass or moss over the top edge, wrapping a little down the sides.
  if (th.surface != nullptr && (e.top || e.innerTl || e.innerTr)) {
    const Ramp& s = *th.surface;
    for (int x = 0; x < kTile; ++x) {
      if (!e.top) {
        // Inner corners: only the moss that spills from the neighbour's top edge.
        const bool near = (e.innerTl && x < 4) || (e.innerTr && x > kTile - 5);
        if (!near) continue;
        // Moss spilling into an inner corner tapers: for an inner_tl tile, depth 3 at x = 0 down
        // to 0 at x = 3; inner_tr is mirrored.
        const int depth = e.innerTl ? 3 - x : x - (kTile - 4);
        for (int y = 0; y <= depth; ++y) t.Set(x, y, y == depth ? s[1] : s[2]);
        continue;
      }
      const int depth = SurfaceDepth(th, x, variant);
      for (int y = 0; y <= depth; ++y) {
        if (AlphaOf(t.At(x, y)) == 0) continue;
        t.Set(x, y, y == 0 ? s[0] : (y == 1 ? s[3] : (y == depth ? s[1] : s[2])));
      }
      // One blended pixel under the band softens its edge into the ground. depth + 1 is at most 9,
      // so it stays inside the tile.
      t.Set(x, depth + 1, Mix(s[1], g[1], 0.5));
    }
    // On a top corner, the grass also runs down rows 2 to 7 of the outer two columns.
    if (e.top && e.left) for (int y = 2; y < 8; ++y) t.Set(0, y, s[0]), t.Set(1, y, s[2]);
    if (e.top && e.right) for (int y = 2; y < 8; ++y) t.Set(kTile - 1, y, s[0]), t.Set(kTile - 2, y, s[1]);
  }
}

// The letters T, L, R and B are exposed sides, and the digits 1 to 4 are the inner corners
// top-left, top-right, bottom-left and bottom-right. Any other character is ignored.
void Piece(Canvas& t, const Theme& th, const char* sides, int variant = 0) {
  Edges e;
  for (const char* s = sides; *s; ++s) {
    switch (*s) {
      case 'T': e.top = true; break;
      case 'L': e.left = true; break;
      case 'R': e.right = true; break;
      case 'B': e.bottom = true; break;
      case '1': e.innerTl = true; break;
      case '2': e.innerTr = true; break;
      case '3': e.innerBl = true; break;
      case '4': e.innerBr = true; break;
      default: break;
    }
  }
  DrawGround(t, th, e, variant);
}

// ---- the table of ground, masonry and wall tiles ---------------------------------------------------

struct NamedDrawer {
  // name matches the second column of tiles.txt.
  const char* name;
  void (*draw)(Canvas&, const Theme&);
};

// Entries with variant 1 shift the surface wave and texture seed, giving an alternative tile of
// the same kind for variety.
const NamedDrawer kGroundTiles[] = {
    {"ground_tl", [](Canvas& t, const Theme& th) { Piece(t, th, "TL"); }},
    {"ground_top", [](Canvas& t, const Theme& th) { Piece(t, th, "T"); }},
    {"ground_top2", [](Canvas& t, const Theme& th) { Piece(t, th, "T", 1); }},
    {"ground_tr", [](Canvas& t, const Theme& th) { Piece(t, th, "TR"); }},
    {"ground_left", [](Canvas& t, const Theme& th) { Piece(t, th, "L"); }},
    {"ground_fill", [](Canvas& t, const Theme& th) { Piece(t, th, ""); }},
    {"ground_fill2", [](Canvas& t, const Theme& th) { Piece(t, th, "", 1); }},
    {"ground_right", [](Canvas& t, const Theme& th) { Piece(t, th, "R"); }},
    {"ground_bl", [](Canvas& t, const Theme& th) { Piece(t, th, "BL"); }},
    {"ground_bottom", [](Canvas& t, const Theme& th) { Piece(t, th, "B"); }},
    {"ground_bottom2", [](Canvas& t, const Theme& th) { Piece(t, th, "B", 1); }},
    {"ground_br", [](Canvas& t, const Theme& th) { Piece(t, th, "BR"); }},
    {"inner_tl", [](Canvas& t, const Theme& th) { Piece(t, th, "1"); }},
    {"inner_tr", [](Canvas& t, const Theme& th) { Piece(t, th, "2"); }},
    {"inner_bl", [](Canvas& t, const Theme& th) { Piece(t, th, "3"); }},
    {"inner_br", [](Canvas& t, const Theme& th) { Piece(t, th, "4"); }},
    {"column_top", [](Canvas& t, const Theme& th) { Piece(t, th, "TLR"); }},
    {"column_middle", [](Canvas& t, const Theme& th) { Piece(t, th, "LR"); }},
    {"column_bottom", [](Canvas& t, const Theme& th) { Piece(t, th, "BLR"); }},
    {"ground_single", [](Canvas& t, const Theme& th) { Piece(t, th, "TLRB"); }},
    {"shelf_left", [](Canvas& t, const Theme& th) { Piece(t, th, "TLB"); }},
    {"shelf_middle", [](Canvas& t, const Theme& th) { Piece(t, th, "TB"); }},
    {"shelf_right", [](Canvas& t, const Theme& th) { Piece(t, th, "TRB"); }},
    {"brick_plain", [](Canvas& t, const Theme& th) { DrawMasonry(t, th, *th.stone, 0); }},
    {"brick_cracked", [](Canvas& t, const Theme& th) { DrawMasonry(t, th, *th.stone, 1); }},
    {"brick_mossy", [](Canvas& t, const Theme& th) { DrawMasonry(t, th, *th.stone, 2); }},
    {"brick_dark", [](Canvas& t, const Theme& th) { DrawMasonry(t, th, *th.stone, 3); }},
    {"brick_block", [](Canvas& t, const Theme& th) { DrawMasonry(t, th, *th.stone, 0); }},
    {"brick_top",
     [](Canvas& t, const Theme& th) {
       // Masonry topped with the surface band. SurfaceDepth variant 2 gives it a different fringe
       // from the ground tiles. Themes with no surface keep bare masonry.
       DrawMasonry(t, th, *th.stone, 0);
       if (th.surface == nullptr) return;
       const Ramp& s = *th.surface;
       for (int x = 0; x < kTile; ++x) {
         const int depth = SurfaceDepth(th, x, 2);
         for (int y = 0; y <= depth; ++y) t.Set(x, y, y == 0 ? s[0] : (y == 1 ? s[3] : (y == depth ? s[1] : s[2])));
       }
     }},
};

// Background walls: darker and without outlines, so they read as behind the play field.
void DrawBackWall(Canvas& t, const Theme& th, int kind) {
  // Kind 2 is brick. Other kinds are blocks, with the seed offset by the kind so the two block
  // walls differ. Every texel is mixed toward the darkest back shade.
  const Ramp& b = *th.back;
  for (int y = 0; y < kTile; ++y) {
    for (int x = 0; x < kTile; ++x) {
      Colour c = kind == 2 ? BrickTexel(b, x, y, th.seed) : BlockTexel(b, x, y, th.seed + kind);
      c = Mix(c, b[0], 0.45);
      t.Set(x, y, c);
    }
  }
}

const NamedDrawer kWallTiles[] = {
    {"wall_back", [](Canvas& t, const Theme& th) { DrawBackWall(t, th, 0); }},
    {"wall_back2", [](Canvas& t, const Theme& th) { DrawBackWall(t, th, 1); }},
    {"wall_brick", [](Canvas& t, const Theme& th) { DrawBackWall(t, th, 2); }},
    {"wall_arch_top",
     [](Canvas& t, const Theme& th) {
       DrawBackWall(t, th, 0);
       Shape hole(kTile, kTile);
       // The hole is filled with a blend of the theme light and the darkest back shade, then
       // outlined, forming the rounded top of an opening.
       hole.Ellipse(16, 32, 11, 20).Rect(5, 32, 22, 1);
       hole.Fill(t, Mix(th.light, (*th.back)[0], 0.55));
       hole.Outline(t, (*th.back)[0]);
     }},
    {"wall_arch",
     [](Canvas& t, const Theme& th) {
       DrawBackWall(t, th, 0);
       Shape hole(kTile, kTile);
       // The straight part of the opening, filled the same way as the arch top with a bevelled box
       // along its foot.
       hole.Rect(5, 0, 22, 26);
       hole.Fill(t, Mix(th.light, (*th.back)[0], 0.55));
       hole.Outline(t, (*th.back)[0]);
       Box(t, 3, 26, 26, 4, *th.back, kBevel);
     }},
    {"wall_hole",
     [](Canvas& t, const Theme& th) {
       DrawBackWall(t, th, 1);
       Ball(t, 16, 17, 9, 8, Pal("black"), {Shade::kFlat, true, false});
     }},
    {"wall_moss",
     [](Canvas& t, const Theme& th) {
       DrawBackWall(t, th, 0);
       const Ramp& m = th.surface != nullptr ? *th.surface : Pal("moss");
       for (int x = 0; x < kTile; ++x) {
         // Depth per column comes from noise, giving a ragged moss fringe mixed toward the wall
         // colour so it stays in the background.
         const int depth = 3 + static_cast<int>(6 * PeriodicNoise(x / 4.0, 1, 8, 8, th.seed));
         for (int y = 0; y < depth; ++y) t.Set(x, y, Mix(m[y + 1 == depth ? 1 : 2], (*th.back)[0], 0.3));
       }
     }},
    {"wall_crack",
     [](Canvas& t, const Theme& th) {
       DrawBackWall(t, th, 0);
       Stroke(t, {6, 2}, {14, 12}, 0.6, (*th.back)[0]);
       Stroke(t, {14, 12}, {11, 22}, 0.6, (*th.back)[0]);
       Stroke(t, {14, 12}, {24, 18}, 0.6, (*th.back)[0]);
       Stroke(t, {11, 22}, {15, 30}, 0.6, (*th.back)[0]);
     }},
};

// Searches the ground table, then the wall table, then the props; the first name match wins.
TileDrawer FindDrawer(const std::string& name) {
  for (const auto& d : kGroundTiles) {
    if (name == d.name) return d.draw;
  }
  for (const auto& d : kWallTiles) {
    if (name == d.name) return d.draw;
  }
  return FindPropDrawer(name);
}

// ---- themes and sheets ---------------------------------------------------------------------

bool ParseStyle(const std::string& word, GroundStyle* style) {
  static const std::map<std::string, GroundStyle> kStyles = {
      {"soil", GroundStyle::kSoil},   {"rock", GroundStyle::kRock},
      {"brick", GroundStyle::kBrick}, {"block", GroundStyle::kBlock},
      {"crystal", GroundStyle::kCrystal}};
  const auto found = kStyles.find(word);
  if (found == kStyles.end()) return false;
  *style = found->second;
  return true;
}

// Each tiles.txt row is an id followed by a drawing name. A bad row or an unknown name is reported
// and skipped. "empty" leaves its cell untouched, and every other tile is drawn on its own 32 × 32
// canvas before being placed in cell id.
Canvas DrawTileSet(Pack& pack, const Theme& theme) {
  Canvas sheet(kColumns * kTile, kRows * kTile);
  for (const auto& row : ReadTable(pack, "tiles.txt")) {
    const int id = std::atoi(row[0].c_str());
    if (row.size() < 2 || id < 0 || id >= kColumns * kRows) {
      pack.Fail("tiles.txt: bad tile line " + row[0]);
      continue;
    }
    if (row[1] == "empty") continue;
    const TileDrawer draw = FindDrawer(row[1]);
    if (draw == nullptr) {
      pack.Fail("tiles.txt: no drawing for the tile " + row[1]);
      continue;
    }
    Canvas tile(kTile, kTile);
    draw(tile, theme);
    PlaceCell(sheet, tile, id, kColumns);
  }
  return sheet;
}

}  // namespace

// Each row is a name followed by: ground, surface ("-" for none), stone, back, accent and wood
// palettes, then a style and a "#rrggbb" light colour. Rows of the wrong shape are reported and
// skipped.
std::vector<Theme> ReadThemes(Pack& pack) {
  std::vector<Theme> themes;
  for (const auto& row : ReadTable(pack, "themes.txt")) {
    Theme th;
    unsigned light = 0;
    if (row.size() != 9 || !ParseStyle(row[7], &th.style) ||
        std::sscanf(row[8].c_str(), "#%6x", &light) != 1) {
      pack.Fail("themes.txt: a theme needs eight values after its name: " + row[0]);
      continue;
    }
    th.name = row[0];
    th.ground = &Pal(row[1].c_str());
    th.surface = row[2] == "-" ? nullptr : &Pal(row[2].c_str());
    th.stone = &Pal(row[3].c_str());
    th.back = &Pal(row[4].c_str());
    th.accent = &Pal(row[5].c_str());
    th.wood = &Pal(row[6].c_str());
    // Forces full opacity: #3a5f80 becomes 0xFF3A5F80.
    th.light = 0xFF000000u | light;
    // The seed comes only from the name, so renaming a theme changes every texture drawn for it.
    for (char ch : th.name) th.seed = th.seed * 31 + static_cast<unsigned char>(ch);
    th.seed %= 100003;
    themes.push_back(th);
  }
  return themes;
}

// Wrapping lets callers pass any coordinates and still get the seamless 32-pixel repeat.
Colour GroundTexel(const Theme& theme, int x, int y, int variant) {
  x = Wrap32(x);
  y = Wrap32(y);
  switch (theme.style) {
    case GroundStyle::kSoil: return SoilTexel(theme, x, y, variant);
    case GroundStyle::kRock: return RockTexel(theme, x, y, variant);
    case GroundStyle::kBrick: return BrickTexel(*theme.ground, x, y, theme.seed + variant);
    case GroundStyle::kBlock: return BlockTexel(*theme.ground, x, y, theme.seed + variant);
    case GroundStyle::kCrystal: return CrystalTexel(*theme.ground, x, y, theme.seed + variant);
  }
  // Reached only for a style outside the five enumerators.
  return (*theme.ground)[2];
}

void DrawMasonry(Canvas& t, const Theme& theme, const Ramp& stone, int variant) {
  // Soil and brick themes get brick masonry, while rock, block and crystal themes get blocks.
  // Adding 9 to the seed keeps the masonry noise from matching a brick or block ground of the same
  // theme. Variant 1 adds cracks, 2 adds moss on top, and 3 darkens the tile.
  const bool bricks = theme.style == GroundStyle::kBrick || theme.style == GroundStyle::kSoil;
  for (int y = 0; y < kTile; ++y) {
    for (int x = 0; x < kTile; ++x) {
      Colour c = bricks ? BrickTexel(stone, x, y, theme.seed + 9) : BlockTexel(stone, x, y, theme.seed + 9);
      if (variant == 3) c = Mix(c, stone[0], 0.4);
      t.Set(x, y, c);
    }
  }
  if (variant == 1) {
    Stroke(t, {4, 3}, {12, 11}, 0.5, stone[0]);
    Stroke(t, {12, 11}, {10, 20}, 0.5, stone[0]);
    Stroke(t, {12, 11}, {22, 16}, 0.5, stone[0]);
  }
  if (variant == 2) {
    const Ramp& m = theme.surface != nullptr ? *theme.surface : Pal("moss");
    for (int x = 0; x < kTile; ++x) {
      const int depth = 2 + static_cast<int>(7 * PeriodicNoise(x / 5.0, 2, 8, 8, theme.seed + 4));
      for (int y = 0; y < depth; ++y) t.Set(x, y, y + 1 == depth ? m[1] : m[2]);
    }
  }
}

// Each theme becomes its own job with its own copy of the theme. Each job rereads tiles.txt, so a
// fault in that file is reported once per theme.
void AddTileJobs(std::vector<Job>& jobs, Pack& pack) {
  for (const Theme& theme : ReadThemes(pack)) {
    jobs.push_back({"tile set", [theme](Pack& p) {
                      p.SavePicture("chip_" + theme.name + ".png", DrawTileSet(p, theme), Key::kGreen);
                    }});
  }
}

}  // namespace content
