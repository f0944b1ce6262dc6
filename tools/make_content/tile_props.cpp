// Tiles that are things rather than ground: platforms, floors, hazards, blocks, decorations,
// the field icons, houses, plants, water, the elemental marks, braziers and doors.
#include <cmath>
#include <cstring>

#include "tools/make_content/tile_art.h"

namespace content {
namespace {

// Edge length of every tile in pixels, matching the 32 x 32 contract of TileDrawer; the fixed
// coordinates throughout this file assume it.
constexpr int T = 32;

// Draws a board band across the full tile width, from top down by height, then divides it into
// four boards.
void Planks(Canvas& t, const Ramp& wood, double top, double height) {
  Box(t, 0, top, T, height, wood, kBevel);
  // x runs 7, 15, 23, 31, so the dividers fall every 8 pixels at 7.5, 15.5, 23.5 and 31.5. They
  // stop one pixel short of the band's top and bottom and use entry 1 of the wood ramp.
  for (int x = 7; x < T; x += 8) Stroke(t, {x + 0.5, top + 1}, {x + 0.5, top + height - 1}, 0.4, wood[1]);
}

// Splits the width into count equal teeth. Down hangs them from the top edge with tips at y =
// height; otherwise they stand on the bottom edge with tips at y = T - height. Callers pass a
// count of 4 or 8.
void Spikes(Canvas& t, const Ramp& metal, bool down, double height, int count) {
  // Computed in double so the teeth cover the width even when count doesn't divide 32. Example:
  // count 4 gives w = 8, and an upward tooth k = 0 spans x 0 to 8 with its tip at (4, 10) for
  // height 22.
  const double w = static_cast<double>(T) / count;
  for (int k = 0; k < count; ++k) {
    const double x0 = k * w;
    if (down) Poly(t, {{x0, 0}, {x0 + w, 0}, {x0 + w / 2, height}}, metal, kBevel);
    else Poly(t, {{x0, T}, {x0 + w / 2, T - height}, {x0 + w, T}}, metal, kBevel);
  }
}

// One half of a two-tile door. Top picks the arched upper half, and the lower half's straight
// sides continue the top half's sides at the seam. A sealed door is only a glowing slab in the
// glow ramp and returns early; an open door is a stone frame with a wooden leaf.
void DoorHalf(Canvas& t, const Ramp& wood, bool top, bool sealed, const Ramp& glow) {
  if (sealed) {
    Shape door(T, T);
    // The ellipse centred at (16, 18) with vertical radius 16 crowns at y 2. The rectangle from x
    // 4 to 28 matches the ellipse's width at its centre, so the arch runs straight down to the
    // bottom edge.
    if (top) door.Ellipse(16, 18, 12, 16).Rect(4, 18, 24, 14);
    else door.Rect(4, 0, 24, 32);
    door.Paint(t, glow, {Shade::kCylinderX, true, true});
    Shape core(T, T);
    if (top) core.Ellipse(16, 20, 6, 12).Rect(10, 20, 12, 12);
    else core.Rect(10, 0, 12, 32);
    // Filled after the shaded slab so the narrow core in glow[4] lies on top of it.
    core.Fill(t, glow[4]);
    return;
  }
  // The stone frame spans x 2 to 30, three pixels wider on each side than the leaf painted over it
  // at x 5 to 27, so a stone border stays visible.
  Shape frame(T, T);
  if (top) frame.Ellipse(16, 18, 14, 17).Rect(2, 18, 28, 14);
  else frame.Rect(2, 0, 28, 32);
  // "stone" is a fixed palette ramp, so the frame looks the same in every theme.
  frame.Paint(t, Pal("stone"), kBevel);
  Shape door(T, T);
  if (top) door.Ellipse(16, 19, 11, 14).Rect(5, 19, 22, 13);
  else door.Rect(5, 0, 22, 31);
  door.Paint(t, wood, kBevel);
  // Plank lines at x 10.5, 16.5 and 22.5. On the top half they start at y 8, below the crown of
  // the arch.
  for (int x = 10; x < 24; x += 6) Stroke(t, {x + 0.5, top ? 8.0 : 0.0}, {x + 0.5, 31}, 0.4, wood[1]);
  // The gold handle is drawn only on the lower half.
  if (!top) Dot(t, 22, 10, Pal("gold")[3], 1.3);
}

// Marks of the four elements on stone tablets, two tiles tall.
void MarkHalf(Canvas& t, int element, bool top, bool lit) {
  // Ramp names indexed by element, so element must be 0 to 3; the same index picks the sign shape
  // in the switch below.
  static const char* const kRamps[4] = {"fire", "water", "wind", "earth"};
  // The tablet always uses the fixed stone ramp, whatever the theme.
  const Ramp& tablet = Pal("stone");
  Shape slab(T, T);
  // The top slab gets a rounded crown; the bottom adds a wider foot from x 1 to 31 over its last
  // six rows.
  if (top) slab.Ellipse(16, 14, 13, 12).Rect(3, 14, 26, 18);
  else slab.Rect(3, 0, 26, 28).Rect(1, 26, 30, 6);
  slab.Paint(t, tablet, kBevel);
  // Unlit marks keep their element's shape but draw it in the dark stone ramp.
  const Ramp& glow = lit ? Pal(kRamps[element]) : Pal("darkstone");
  // 22 in the top tile and -10 in the lower tile are the same point, 10 pixels above the seam.
  // Each half therefore draws its own part of one shape, and the two parts meet exactly.
  const double cy = top ? 22 : -10;  // the sign is centred on the seam between the halves
  Shape sign(T, T);
  switch (element) {
    case 0:
      sign.Polygon(FlamePoints(16, cy + 12, 7, 20, 0.6));
      break;
    case 1:
      sign.Polygon({{16, cy - 10}, {23, cy + 4}, {16, cy + 11}, {9, cy + 4}}).Circle(16, cy + 4, 7);
      break;
    case 2:
      sign.Ring(16, cy, 9, 6.5).Cut().Rect(16, cy - 10, 10, 10).Add().Ring(16, cy, 4.5, 2.5);
      break;
    default:
      sign.Polygon({{16, cy - 10}, {25, cy}, {16, cy + 10}, {7, cy}});
      break;
  }
  // Clips the sign to the slab outline, so no part of the symbol spills past the tablet's edge.
  sign.Intersect(slab);
  // Lit signs are sphere-shaded; unlit ones are flat.
  sign.Paint(t, glow, {lit ? Shade::kSphere : Shade::kFlat, true, lit});
}

// A two-tile fire stand: the lower half is the post and foot, the upper half the bowl with an
// optional flame. Both posts sit at x 16 with widths 2.5, so the stub at the bottom of the top
// tile (y 29 to 32) runs into the post that starts at y 0 of the lower tile.
void Brazier(Canvas& t, bool top, bool lit) {
  const Ramp& metal = Pal("metal");
  if (!top) {
    Limb(t, {16, 0}, {16, 26}, 2.5, 2.5, metal, kLimb);
    Poly(t, {{8, 31}, {24, 31}, {20, 25}, {12, 25}}, metal, kBevel);
    return;
  }
  if (lit) {
    // The flames are painted before the bowl so the bowl covers their base; the smaller yellow
    // flame inside sits one pixel lower.
    Poly(t, FlamePoints(16, 22, 7, 20, 1.0), Pal("fire"), {Shade::kGradientY, true, true});
    Poly(t, FlamePoints(16, 23, 4, 11, 2.0), Pal("yellow"), {Shade::kGradientY, false, true});
  }
  Poly(t, {{6, 22}, {26, 22}, {22, 29}, {10, 29}}, metal, kBevel);
  Limb(t, {16, 29}, {16, 32}, 2.5, 2.5, metal, kLimb);
  // The glow comes last, after everything it should light has been painted.
  if (lit) GlowOnPainted(t, 16, 14, 16, Pal("orange")[3], 0.6);
}

// part selects the piece: 0 is a top with a capital, 1 a middle, 2 a base with a plinth, and 3 a
// broken middle. The theme's back ramp must be set.
void Pillar(Canvas& t, const Theme& th, int part) {
  const Ramp& s = *th.back;
  Shape shaft(T, T);
  // The shaft spans x 9 to 23. The top piece starts it at y 8 under the capital, and the base
  // piece ends it at y 24 on the plinth.
  shaft.Rect(9, part == 0 ? 8 : 0, 14, part == 2 ? 24 : 32);
  // After Cut, the polygon is taken away from the shaft, leaving a jagged top edge that dips to y
  // 12.
  if (part == 3) shaft.Cut().Polygon({{8, 0}, {24, 0}, {24, 10}, {18, 6}, {14, 12}, {8, 8}});
  shaft.Paint(t, s, {Shade::kCylinderX, true, true});
  // Capital and plinth span x 5 to 27, overhanging the shaft by four pixels per side.
  if (part == 0) Box(t, 5, 2, 22, 7, s, kBevel);
  if (part == 2) Box(t, 5, 24, 22, 8, s, kBevel);
}

// A five-point crystal: base corners at x ± w, shoulders three quarters up and the tip at full
// height, with every point above the base shifted by lean. Example: (16, 32, 5, 24, 0) gives a
// base from 11 to 21, shoulders at y 14 and the tip at (16, 8).
void Crystal(Canvas& t, const Ramp& r, double x, double base, double w, double h, double lean) {
  Poly(t, {{x - w, base}, {x - w + lean, base - h * 0.75}, {x + lean, base - h}, {x + w + lean, base - h * 0.75}, {x + w, base}}, r, kBevel);
}

// A small round glow at the bottom of an icon tile: the crystal overlay of the engine floats
// above it.
void IconAura(Canvas& t, const Ramp& r) {
  // A wide flat disc, then a smaller one over it at the same centre.
  Ball(t, 16, 29, 10, 3, r, {Shade::kFlat, false, false});
  Ball(t, 16, 29, 6, 1.6, r, {Shade::kFlat, false, true});
  // Three sparkles at (8, 20), (16, 14) and (24, 20); k % 2 raises only the middle one.
  for (int k = 0; k < 3; ++k) Dot(t, 8 + k * 8, 20 - (k % 2) * 6, r[4]);
}

// A named drawer; FindPropDrawer compares name against the requested tile name.
struct Prop {
  const char* name;
  TileDrawer draw;
};

// Captureless lambdas, so each converts to the TileDrawer function pointer. The lookup walks this
// table in order, so if a name were repeated the first entry would win.
const Prop kProps[] = {
    {"magic_block",
     [](Canvas& t, const Theme&) {
       const Ramp& m = Pal("magic");
       Box(t, 0, 0, T, T, m, kBevel);
       // An inner panel inset 6 px, then a ring crossed by two capsules, filled in the ramp's
       // entry 4.
       Box(t, 6, 6, 20, 20, m, {Shade::kFlat, true, false});
       Shape rune(T, T);
       rune.Ring(16, 16, 6, 4.5).Capsule({16, 8}, {16, 24}, 0.7).Capsule({8, 16}, {24, 16}, 0.7);
       rune.Fill(t, m[4]);
     }},
    {"moving_platform",
     [](Canvas& t, const Theme&) {
       const Ramp& metal = Pal("metal");
       Box(t, 0, 0, T, 12, metal, kBevel);
       // Step 24 gives exactly two rivets, at x 4 and 28.
       for (int x = 4; x < T; x += 24) Dot(t, x, 6, metal[4], 1);
       // Two gold triangles, the first pointing left to x 10 and the second pointing right to x
       // 22.
       Poly(t, {{10, 6}, {14, 3}, {14, 9}}, Pal("gold"), kFlatLine);
       Poly(t, {{22, 6}, {18, 3}, {18, 9}}, Pal("gold"), kFlatLine);
       // The hanger sits below the 12 px deck, with the cyan ball beneath it.
       Poly(t, {{8, 12}, {24, 12}, {20, 17}, {12, 17}}, Pal("steel"), kBevel);
       Ball(t, 16, 19, 3, 2, Pal("cyan"), kBall);
     }},
    {"blink_platform",
     [](Canvas& t, const Theme&) {
       const Ramp& g = Pal("ghost");
       Box(t, 0, 0, T, 12, g, kBevel);
       // Dots at x 3, 9, 15, 21 and 27 along the middle of the deck.
       for (int x = 3; x < T; x += 6) Dot(t, x, 6, Pal("cyan")[2], 1);
     }},
    {"stair_left",
     [](Canvas& t, const Theme& th) {
       Box(t, 0, 0, T, T, Pal("black"), {Shade::kFlat, false, false});
       // Four 3 px treads at y 6, 13, 20 and 27 over the black fill.
       for (int k = 0; k < 4; ++k) Box(t, 0, 6 + k * 7, T, 3, *th.stone, kBevel);
       // The left piece adds a 7 px stringer at x 0 to 7. The right piece mirrors it at x 25 to
       // 32, and the middle has none, so it repeats between them.
       Box(t, 0, 0, 7, T, *th.stone, kBevel);
     }},
    {"stair_middle",
     [](Canvas& t, const Theme& th) {
       Box(t, 0, 0, T, T, Pal("black"), {Shade::kFlat, false, false});
       for (int k = 0; k < 4; ++k) Box(t, 0, 6 + k * 7, T, 3, *th.stone, kBevel);
     }},
    {"stair_right",
     [](Canvas& t, const Theme& th) {
       Box(t, 0, 0, T, T, Pal("black"), {Shade::kFlat, false, false});
       for (int k = 0; k < 4; ++k) Box(t, 0, 6 + k * 7, T, 3, *th.stone, kBevel);
       Box(t, 25, 0, 7, T, *th.stone, kBevel);
     }},
    {"platform_turn",
     [](Canvas& t, const Theme&) {
       // A pole from the bottom edge up to y 20, capped by the orange knob.
       Limb(t, {16, 31}, {16, 20}, 1.5, 1.5, Pal("metal"), kLimb);
       Ball(t, 16, 17, 4, 4, Pal("orange"), kBall);
     }},
    {"oneway_left", [](Canvas& t, const Theme& th) {
       // Every one-way piece shares the 8 px plank deck. The left one adds a post at x 3 and a
       // brace from (4, 24) up to (14, 8).
       Planks(t, *th.wood, 0, 8);
       Limb(t, {3, 8}, {3, 30}, 1.6, 1.6, *th.wood, kLimb);
       Stroke(t, {4, 24}, {14, 8}, 0.8, (*th.wood)[1]);
     }},
    {"oneway_middle", [](Canvas& t, const Theme& th) {
       Planks(t, *th.wood, 0, 8);
       // The rope lies just under the 8 px deck.
       Stroke(t, {0, 10.5}, {32, 10.5}, 0.6, Pal("rope")[1]);
     }},
    {"oneway_right", [](Canvas& t, const Theme& th) {
       Planks(t, *th.wood, 0, 8);
       // The left piece mirrored about x 16: the post at 32 - 3 = 29 and the brace from 28 to 32 -
       // 14 = 18.
       Limb(t, {29, 8}, {29, 30}, 1.6, 1.6, *th.wood, kLimb);
       Stroke(t, {28, 24}, {18, 8}, 0.8, (*th.wood)[1]);
     }},
    {"oneway_single", [](Canvas& t, const Theme& th) {
       Planks(t, *th.wood, 0, 8);
       // The single piece has one centred post.
       Limb(t, {16, 8}, {16, 30}, 1.8, 1.8, *th.wood, kLimb);
     }},
    {"ledge_left", [](Canvas& t, const Theme& th) {
       Shape s(T, T);
       // The rectangle runs from x 3 to the right edge; the ellipse at x 4 with radius 4 rounds
       // off the left end.
       s.Rect(3, 0, 29, 9).Ellipse(4, 4.5, 4, 4.5);
       s.Paint(t, *th.stone, kBevel);
     }},
    {"ledge_middle", [](Canvas& t, const Theme& th) { Box(t, -1, 0, T + 2, 9, *th.stone, kBevel); }},
    {"ledge_right", [](Canvas& t, const Theme& th) {
       Shape s(T, T);
       // Mirror of the left end: the rectangle covers 0 to 29 and is rounded at x 28.
       s.Rect(0, 0, 29, 9).Ellipse(28, 4.5, 4, 4.5);
       s.Paint(t, *th.stone, kBevel);
     }},
    {"ledge_single", [](Canvas& t, const Theme& th) {
       Shape s(T, T);
       // Both ends are rounded, with the rectangle filling x 4 to 28 between them.
       s.Rect(4, 0, 24, 9).Ellipse(4, 4.5, 4, 4.5).Ellipse(28, 4.5, 4, 4.5);
       s.Paint(t, *th.stone, kBevel);
     }},
    {"spikes_up", [](Canvas& t, const Theme&) {
       // Four 8 px teeth 22 high, tips at y 10. The base plate over rows 28 to 31 is drawn
       // afterwards so it covers the teeth's bases.
       Spikes(t, Pal("steel"), false, 22, 4);
       Box(t, 0, 28, T, 4, Pal("metal"), kBevel);
     }},
    {"spikes_down", [](Canvas& t, const Theme&) {
       // Mirror of spikes_up, with the plate along the top edge.
       Spikes(t, Pal("steel"), true, 22, 4);
       Box(t, 0, 0, T, 4, Pal("metal"), kBevel);
     }},
    {"spikes_block", [](Canvas& t, const Theme&) {
       Box(t, 0, 0, T, T, Pal("metal"), kBevel);
       // Studs at 6, 16 and 26 in each direction, nine small spikes in all, each 6 px wide with
       // its tip 4 px above its centre.
       for (int y = 6; y < T; y += 10) {
         for (int x = 6; x < T; x += 10) {
           Poly(t, {{x - 3.0, y + 3.0}, {x * 1.0, y - 4.0}, {x + 3.0, y + 3.0}}, Pal("steel"), kBevel);
         }
       }
     }},
    {"spikes_row", [](Canvas& t, const Theme&) { Spikes(t, Pal("steel"), false, 12, 8); }},
    {"crumble", [](Canvas& t, const Theme& th) {
       // Cracked masonry (variant 1) in the ground ramp so it matches the theme's ground. Two more
       // strokes cut a crack from the top edge to the right side.
       DrawMasonry(t, th, *th.ground, 1);
       Stroke(t, {20, 0}, {26, 10}, 0.5, (*th.ground)[0]);
       Stroke(t, {26, 10}, {31, 14}, 0.5, (*th.ground)[0]);
       // Crumbs along the bottom row at x 5, 12, 19 and 26.
       for (int k = 0; k < 4; ++k) Dot(t, 5 + k * 7, 30, (*th.ground)[1]);
     }},
    {"crumble_sand", [](Canvas& t, const Theme&) {
       const Ramp& s = Pal("sand");
       Box(t, 0, 0, T, T, s, kBevel);
       // A constant seed rather than th.seed, so the speckle doesn't change with the theme.
       Random r(77);
       // 40 random pixels offset by 1 so they start inside the left and top border; each picks
       // entry 1 or 3 of the sand ramp.
       for (int k = 0; k < 40; ++k) t.Set(1 + r.Below(30), 1 + r.Below(30), r.Below(2) ? s[1] : s[3]);
       Stroke(t, {8, 0}, {12, 14}, 0.5, s[0]);
       Stroke(t, {12, 14}, {24, 22}, 0.5, s[0]);
     }},
    {"breakable", [](Canvas& t, const Theme& th) {
       // Plain masonry with three cracks meeting at (15, 15).
       DrawMasonry(t, th, *th.stone, 0);
       Stroke(t, {3, 3}, {15, 15}, 0.8, (*th.stone)[0]);
       Stroke(t, {15, 15}, {29, 9}, 0.8, (*th.stone)[0]);
       Stroke(t, {15, 15}, {12, 29}, 0.8, (*th.stone)[0]);
     }},
    {"breakable_big", [](Canvas& t, const Theme& th) {
       // Dark masonry (variant 3) with six cracks spaced 60 apart around the centre.
       DrawMasonry(t, th, *th.stone, 3);
       for (int k = 0; k < 6; ++k) {
         // Each crack starts 2 px out at angle k * 60 + 10 and ends 15 px out, 15 further round,
         // so all six lean the same way.
         const Vec a = Polar({16, 16}, k * 60 + 10, 2), b = Polar({16, 16}, k * 60 + 25, 15);
         Stroke(t, a, b, 0.8, Pal("black")[1]);
       }
     }},
    {"bridge", [](Canvas& t, const Theme& th) {
       // A 9 px deck with the rope below it at y 12.
       Planks(t, *th.wood, 0, 9);
       Stroke(t, {0, 12}, {32, 12}, 0.8, Pal("rope")[1]);
     }},
    {"metal_block", [](Canvas& t, const Theme&) {
       Box(t, 0, 0, T, T, Pal("metal"), kBevel);
       // Step 24 gives four rivets, at (4, 4), (28, 4), (4, 28) and (28, 28).
       for (int y = 4; y < T; y += 24) {
         for (int x = 4; x < T; x += 24) Ball(t, x, y, 1.6, 1.6, Pal("steel"), kBall);
       }
     }},
    {"crate", [](Canvas& t, const Theme& th) {
       Box(t, 0, 0, T, T, *th.wood, kBevel);
       // A flat inner panel inset 3 px. The brace is a wide stroke in entry 3 with a thin entry-1
       // line over it.
       Box(t, 3, 3, 26, 26, *th.wood, {Shade::kFlat, true, false});
       Stroke(t, {4, 4}, {28, 28}, 1.5, (*th.wood)[3]);
       Stroke(t, {4, 4}, {28, 28}, 0.5, (*th.wood)[1]);
     }},
    {"pillar_top", [](Canvas& t, const Theme& th) { Pillar(t, th, 0); }},
    {"pillar_middle", [](Canvas& t, const Theme& th) { Pillar(t, th, 1); }},
    {"pillar_base", [](Canvas& t, const Theme& th) { Pillar(t, th, 2); }},
    {"pillar_broken", [](Canvas& t, const Theme& th) { Pillar(t, th, 3); }},
    {"boulder", [](Canvas& t, const Theme& th) { Ball(t, 16, 17, 15.5, 15, *th.stone, kBall); }},
    {"grate", [](Canvas& t, const Theme&) {
       Box(t, 0, 0, T, T, Pal("black"), {Shade::kFlat, false, false});
       // Bars start at x 2, 9, 16, 23 and 30. The top and bottom rails come after them so they
       // cover the bar ends.
       for (int x = 2; x < T; x += 7) Box(t, x, 0, 3, T, Pal("metal"), kBevel);
       Box(t, 0, 0, T, 4, Pal("metal"), kBevel);
       Box(t, 0, 28, T, 4, Pal("metal"), kBevel);
     }},
    {"gold_block", [](Canvas& t, const Theme&) {
       Box(t, 0, 0, T, T, Pal("gold"), kBevel);
       // A rim-shaded inner square 7 px from each edge.
       Box(t, 7, 7, 18, 18, Pal("gold"), {Shade::kRim, true, true});
     }},
    {"crystal_block", [](Canvas& t, const Theme& th) {
       // Takes every pixel from the ground texture of a theme copy whose ground is the accent ramp
       // and whose style is crystal, so the block matches crystal ground in any area. th.accent
       // must be set.
       for (int y = 0; y < T; ++y) {
         for (int x = 0; x < T; ++x) {
           Theme crystal = th;
           crystal.ground = th.accent;
           crystal.style = GroundStyle::kCrystal;
           t.Set(x, y, GroundTexel(crystal, x, y, 0));
         }
       }
       Shape edge(T, T);
       edge.Rect(1, 1, 30, 30);
       // A one-pixel outline on the square from 1 to 31, in entry 0 of the accent ramp.
       edge.Outline(t, (*th.accent)[0]);
     }},
    {"chain", [](Canvas& t, const Theme&) {
       // Links at y 4, 12, 20 and 28. Because 8 px spacing divides 32, stacked chain tiles keep
       // the same rhythm.
       for (int y = 0; y < T; y += 8) {
         Shape link(T, T);
         link.Ring(16, y + 4, 3.5, 1.8);
         link.Paint(t, Pal("metal"), kBevel);
       }
     }},
    {"chain_end", [](Canvas& t, const Theme&) {
       // Only two links, at y 4 and 12, with the hook below them.
       for (int y = 0; y < 16; y += 8) {
         Shape link(T, T);
         link.Ring(16, y + 4, 3.5, 1.8);
         link.Paint(t, Pal("metal"), kBevel);
       }
       Shape hook(T, T);
       // After Cut, the rectangle removes the ring's upper-right quarter around the hook centre
       // (16, 23), leaving an open hook.
       hook.Ring(16, 23, 6, 4).Cut().Rect(16, 16, 8, 7);
       hook.Paint(t, Pal("steel"), kBevel);
     }},
    {"banner_top", [](Canvas& t, const Theme& th) {
       Limb(t, {2, 4}, {30, 4}, 1.5, 1.5, *th.wood, kLimb);
       // The cloth runs from x 7 to 25 down to the bottom edge, where banner_bottom continues it
       // at the same width.
       Box(t, 7, 5, 18, 27, Pal("red"), {Shade::kCylinderX, true, true});
       Ball(t, 16, 18, 5, 5, *th.accent, kBall);
     }},
    {"banner_bottom", [](Canvas& t, const Theme&) {
       // A notch rising to (16, 16) between two tails that end at y 22.
       Poly(t, {{7, 0}, {25, 0}, {25, 22}, {16, 16}, {7, 22}}, Pal("red"), {Shade::kCylinderX, true, true});
     }},
    {"vine_top", [](Canvas& t, const Theme&) {
       // The vine ends at (15, 32), where vine_middle starts.
       Chain(t, {{16, 0}, {14, 10}, {18, 20}, {15, 32}}, 1.6, 1.6, Pal("leaf"), kBevel);
       Ball(t, 12, 8, 3, 2, Pal("leaf"), kBall);
       Ball(t, 20, 18, 3, 2, Pal("leaf"), kBall);
     }},
    {"vine_middle", [](Canvas& t, const Theme&) {
       // Ends at (16, 32), where vine_bottom starts.
       Chain(t, {{15, 0}, {18, 11}, {14, 22}, {16, 32}}, 1.6, 1.6, Pal("leaf"), kBevel);
       Ball(t, 21, 10, 3, 2, Pal("leaf"), kBall);
       Ball(t, 11, 24, 3, 2, Pal("leaf"), kBall);
     }},
    {"vine_bottom", [](Canvas& t, const Theme&) {
       // The stem thins from 1.6 to 0.8 and stops at y 18, finished by a pink bud.
       Chain(t, {{16, 0}, {14, 9}, {17, 18}}, 1.6, 0.8, Pal("leaf"), kBevel);
       Ball(t, 19, 8, 3, 2, Pal("leaf"), kBall);
       Ball(t, 15, 19, 2.5, 2, Pal("pink"), kBall);
     }},
    {"cobweb", [](Canvas& t, const Theme&) {
       const Colour silk = Pal("white")[3];
       // Four spokes 30 px long from the top-left corner, at angles 5, 32, 59 and 86.
       for (int k = 0; k < 4; ++k) Stroke(t, {0, 0}, Polar({0, 0}, 5 + k * 27, 30), 0.4, silk);
       for (int r = 8; r < 32; r += 8) {
         // Rings at radius 8, 16 and 24, with each segment joining one spoke (5 + k * 27) to the
         // next (32 + k * 27).
         for (int k = 0; k < 3; ++k) Stroke(t, Polar({0, 0}, 5 + k * 27, r), Polar({0, 0}, 32 + k * 27, r), 0.4, silk);
       }
     }},
    {"sign", [](Canvas& t, const Theme& th) {
       Limb(t, {16, 20}, {16, 32}, 2, 2, *th.wood, kLimb);
       Box(t, 3, 7, 26, 15, *th.wood, kBevel);
       // Three text lines at y 11.5, 15 and 18.5; the last ends at x 18 instead of 25.
       for (int k = 0; k < 3; ++k) Stroke(t, {7, 11.5 + k * 3.5}, {k == 2 ? 18.0 : 25.0, 11.5 + k * 3.5}, 0.5, (*th.wood)[0]);
     }},
    {"sign_post", [](Canvas& t, const Theme& th) {
       Limb(t, {16, 0}, {16, 30}, 2, 2, *th.wood, kLimb);
       // The grass tuft hides the foot of the post.
       Ball(t, 16, 30, 5, 2, Pal("grass"), kBall);
     }},
    {"shop_door", [](Canvas& t, const Theme& th) {
       // The theme's door top with a gold plaque over rows 2 to 12 and a coin at its centre.
       DoorHalf(t, *th.wood, true, false, *th.accent);
       Box(t, 6, 2, 20, 10, Pal("gold"), kBevel);
       Shape coin(T, T);
       coin.Circle(16, 7, 3);
       coin.Paint(t, Pal("coin"), kBall);
     }},
    {"shop_door_low", [](Canvas& t, const Theme& th) { DoorHalf(t, *th.wood, false, false, *th.accent); }},
    {"recovery_point", [](Canvas& t, const Theme&) { IconAura(t, Pal("pink")); }},
    {"recovery_base", [](Canvas& t, const Theme& th) {
       // A basin holding a flattened water ball, then a stem, then a foot on the bottom rows.
       Poly(t, {{4, 4}, {28, 4}, {24, 14}, {8, 14}}, *th.stone, kBevel);
       Ball(t, 16, 5, 11, 3, Pal("water"), kBall);
       Limb(t, {16, 14}, {16, 26}, 4, 4, *th.stone, kLimb);
       Box(t, 6, 26, 20, 6, *th.stone, kBevel);
     }},
    {"return_point", [](Canvas& t, const Theme&) { IconAura(t, Pal("cyan")); }},
    {"return_base", [](Canvas& t, const Theme& th) {
       // A tapering slab with an up arrow: tip at (16, 5), head down to y 13, and a shaft from x
       // 14 to 18 reaching y 22.
       Poly(t, {{8, 0}, {24, 0}, {27, 32}, {5, 32}}, *th.stone, kBevel);
       Poly(t, {{16, 5}, {22, 13}, {18, 13}, {18, 22}, {14, 22}, {14, 13}, {10, 13}}, Pal("cyan"), kBevel);
     }},
    {"save_point", [](Canvas& t, const Theme&) { IconAura(t, Pal("gold")); }},
    {"save_base", [](Canvas& t, const Theme& th) {
       // A wooden lectern with an open white book on top.
       Poly(t, {{4, 2}, {28, 2}, {24, 10}, {8, 10}}, *th.wood, kBevel);
       Poly(t, {{7, 0}, {16, 3}, {25, 0}, {25, 5}, {16, 8}, {7, 5}}, Pal("white"), kBevel);
       Limb(t, {16, 10}, {16, 27}, 3, 3, *th.wood, kLimb);
       Box(t, 7, 27, 18, 5, *th.wood, kBevel);
     }},
    {"move_arrow", [](Canvas& t, const Theme& th) {
       Shape arch(T, T);
       // Outer ellipse and rectangle with a smaller ellipse and rectangle cut out, leaving an arch
       // of stone 4 px thick.
       arch.Ellipse(16, 20, 15, 19).Rect(1, 20, 30, 12).Cut().Ellipse(16, 21, 11, 15).Rect(5, 21, 22, 12);
       arch.Paint(t, *th.stone, kBevel);
       // The black opening at x 5 to 27 matches the inside of the arch and the opening of
       // passage_low, so a passage tile below continues it.
       Box(t, 5, 10, 22, 22, Pal("black"), {Shade::kFlat, false, false});
       // A right-pointing arrow with its tip at (25, 21).
       Poly(t, {{10, 18}, {18, 18}, {18, 13}, {25, 21}, {18, 29}, {18, 24}, {10, 24}}, *th.accent, kBevel);
     }},
    {"passage_low", [](Canvas& t, const Theme& th) {
       // A dark opening at x 5 to 27 between stone posts at 1 to 5 and 27 to 31.
       Box(t, 5, 0, 22, 32, Pal("black"), {Shade::kFlat, false, false});
       Box(t, 1, 0, 4, 32, *th.stone, kBevel);
       Box(t, 27, 0, 4, 32, *th.stone, kBevel);
     }},
    {"home_door", [](Canvas& t, const Theme&) {
       // Red paint takes the place of wood, and a gold knob sits on the upper half.
       DoorHalf(t, Pal("red"), true, false, Pal("gold"));
       Ball(t, 16, 14, 4, 4, Pal("gold"), kBall);
     }},
    {"home_door_low", [](Canvas& t, const Theme&) { DoorHalf(t, Pal("red"), false, false, Pal("gold")); }},
    {"locked_door", [](Canvas& t, const Theme&) {
       DoorHalf(t, Pal("darkwood"), true, false, Pal("gold"));
       // Iron bands at y 14 and 24.
       for (int k = 0; k < 2; ++k) Box(t, 5, 14 + k * 10, 22, 3, Pal("metal"), kBevel);
     }},
    {"locked_door_low", [](Canvas& t, const Theme&) {
       DoorHalf(t, Pal("darkwood"), false, false, Pal("gold"));
       Box(t, 5, 14, 22, 3, Pal("metal"), kBevel);
       Shape shackle(T, T);
       // The Cut removes the ring from y 6 down, leaving the shackle's arch above the gold lock
       // body.
       shackle.Ring(16, 6, 4, 2.5).Cut().Rect(8, 6, 16, 6);
       shackle.Paint(t, Pal("steel"), kBevel);
       Box(t, 10, 6, 12, 9, Pal("gold"), kBevel);
       Dot(t, 16, 10, Pal("black")[1], 1);
     }},
    {"roof_left", [](Canvas& t, const Theme&) {
       // Fills the lower-right half below the line from (0, 32) to (32, 0).
       Poly(t, {{0, 32}, {32, 0}, {32, 32}}, Pal("roof"), kBevel);
       // Shingle lines at y 8, 16 and 24, each running from the slope (x = 32 - y) to the right
       // edge.
       for (int y = 8; y < T; y += 8) Stroke(t, {32.0 - y, y + 0.5}, {32, y + 0.5}, 0.4, Pal("roof")[1]);
     }},
    {"roof_middle", [](Canvas& t, const Theme&) {
       Box(t, 0, 0, T, T, Pal("roof"), {Shade::kFlat, true, false});
       // Lines at 7.5, 15.5, 23.5 and 31.5, the same 8 px rhythm as the sloped pieces.
       for (int y = 0; y < T; y += 8) Stroke(t, {0, y + 7.5}, {32, y + 7.5}, 0.4, Pal("roof")[1]);
     }},
    {"roof_right", [](Canvas& t, const Theme&) {
       Poly(t, {{0, 0}, {32, 32}, {0, 32}}, Pal("roof"), kBevel);
       // Mirror of roof_left: lines run from the left edge to the slope at x = y.
       for (int y = 8; y < T; y += 8) Stroke(t, {0, y + 0.5}, {y * 1.0, y + 0.5}, 0.4, Pal("roof")[1]);
     }},
    {"chimney", [](Canvas& t, const Theme&) {
       // The stack, then a wider cap over rows 3 to 8, then a puff of smoke at the top.
       Box(t, 8, 6, 16, 26, Pal("brick"), kBevel);
       Box(t, 6, 3, 20, 5, Pal("brick"), kBevel);
       Ball(t, 12, 1, 3, 1.5, Pal("white"), kMatte);
     }},
    {"house_wall", [](Canvas& t, const Theme&) {
       Box(t, 0, 0, T, T, Pal("plaster"), {Shade::kFlat, false, false});
       // A line along the bottom row, then a dark timber post at x 0 to 3.
       Stroke(t, {0, 31}, {32, 31}, 0.5, Pal("plaster")[1]);
       Box(t, 0, 0, 3, T, Pal("darkwood"), kBevel);
     }},
    {"house_window", [](Canvas& t, const Theme&) {
       Box(t, 0, 0, T, T, Pal("plaster"), {Shade::kFlat, false, false});
       Box(t, 7, 7, 18, 18, Pal("darkwood"), kBevel);
       // Glass inset 2 px inside the frame, with cross bars meeting at (16, 16).
       Box(t, 9, 9, 14, 14, Pal("gem"), {Shade::kGradientY, false, true});
       Stroke(t, {16, 9}, {16, 23}, 0.6, Pal("darkwood")[2]);
       Stroke(t, {9, 16}, {23, 16}, 0.6, Pal("darkwood")[2]);
     }},
    {"fence", [](Canvas& t, const Theme& th) {
       // Pickets at x 4, 16 and 28, each 6 px wide with its point at y 8. The rails at y 16 and 25
       // are drawn afterwards so they lie in front.
       for (int x = 4; x < T; x += 12) Poly(t, {{x - 3.0, 32}, {x - 3.0, 12}, {x * 1.0, 8}, {x + 3.0, 12}, {x + 3.0, 32}}, *th.wood, kBevel);
       Box(t, 0, 16, T, 3, *th.wood, kBevel);
       Box(t, 0, 25, T, 3, *th.wood, kBevel);
     }},
    {"lamp", [](Canvas& t, const Theme&) {
       Limb(t, {16, 12}, {16, 32}, 1.6, 1.6, Pal("black"), kLimb);
       // The hood over rows 2 to 12, the lit pane inside it, then the glow.
       Poly(t, {{10, 2}, {22, 2}, {20, 12}, {12, 12}}, Pal("black"), {Shade::kFlat, true, false});
       Box(t, 12, 4, 8, 7, Pal("yellow"), {Shade::kFlat, false, true});
       GlowOnPainted(t, 16, 7, 12, Pal("yellow")[3], 0.5);
     }},
    {"grass_tuft", [](Canvas& t, const Theme& th) {
       // Falls back to the "grass" ramp when the theme has no surface.
       const Ramp& g = th.surface != nullptr ? *th.surface : Pal("grass");
       // Five blades spanning x 6 to 30. k % 3 sets the tip heights (20, 17, 14, 20, 17), and odd
       // blades lean 2 px to the right.
       for (int k = 0; k < 5; ++k) Poly(t, {{6.0 + k * 5, 32}, {8.0 + k * 5 + (k % 2) * 2, 20 - (k % 3) * 3.0}, {10.0 + k * 5, 32}}, g, kBevel);
     }},
    {"flowers", [](Canvas& t, const Theme&) {
       for (int k = 0; k < 3; ++k) {
         // Three flowers at x 7, 16 and 25, the middle one 5 px lower.
         const double x = 7 + k * 9, y = 18 + (k % 2) * 5;
         Stroke(t, {x, y}, {x, 32}, 0.6, Pal("leaf")[2]);
         for (int p = 0; p < 5; ++p) {
           // Five petals 72 apart, 2.5 px from the centre; the middle flower is yellow and the
           // others pink.
           const Vec at = Polar({x, y}, p * 72, 2.5);
           Dot(t, at.x, at.y, k == 1 ? Pal("yellow")[3] : Pal("pink")[3], 1.3);
         }
         // The centre dot comes after the petals so it lies over them.
         Dot(t, x, y, Pal("orange")[2]);
       }
     }},
    {"bush", [](Canvas& t, const Theme&) {
       // Three overlapping balls; the top one is drawn last so it sits in front.
       Ball(t, 10, 24, 9, 8, Pal("leaf"), kBall);
       Ball(t, 22, 23, 9, 9, Pal("leaf"), kBall);
       Ball(t, 16, 18, 9, 8, Pal("leaf"), kBall);
     }},
    {"rock_small", [](Canvas& t, const Theme& th) { Ball(t, 16, 27, 11, 6, *th.stone, kBall); }},
    {"tree_trunk", [](Canvas& t, const Theme&) {
       Box(t, 11, 0, 10, T, Pal("darkwood"), {Shade::kCylinderX, true, true});
       // Root flares on both sides of the 10 px trunk.
       Poly(t, {{6, 32}, {11, 24}, {11, 32}}, Pal("darkwood"), kBevel);
       Poly(t, {{26, 32}, {21, 24}, {21, 32}}, Pal("darkwood"), kBevel);
     }},
    {"tree_crown", [](Canvas& t, const Theme&) {
       Ball(t, 16, 18, 15, 13, Pal("leaf"), kBall);
       Ball(t, 10, 12, 6, 5, Pal("leaf"), kBall);
       Ball(t, 22, 10, 6, 5, Pal("leaf"), kBall);
     }},
    {"mushrooms", [](Canvas& t, const Theme&) {
       for (int k = 0; k < 3; ++k) {
         // Stems at x 8, 16 and 24; the middle one is 13 px tall and the others 8.
         const double x = 8 + k * 8, h = 8 + (k % 2) * 5;
         Limb(t, {x, 32}, {x, 32 - h}, 1.6, 1.4, Pal("bone"), kLimb);
         Shape cap(T, T);
         // The cut starts one row below the cap's centre (33 - h), so only the top half of the
         // ellipse plus one row remains.
         cap.Ellipse(x, 32 - h, 5, 4).Cut().Rect(0, 33 - h, T, 20);
         // The middle cap is red, the others orange.
         cap.Paint(t, k == 1 ? Pal("red") : Pal("orange"), kBall);
       }
     }},
    {"crystals", [](Canvas& t, const Theme& th) {
       // Two leaning side crystals, then the tallest in the middle, drawn last so it is in front.
       Crystal(t, *th.accent, 10, 32, 4, 16, -3);
       Crystal(t, *th.accent, 22, 32, 4, 13, 3);
       Crystal(t, *th.accent, 16, 32, 5, 24, 0);
     }},
    {"bones", [](Canvas& t, const Theme&) {
       const Ramp& b = Pal("bone");
       Limb(t, {4, 28}, {18, 25}, 1.6, 1.6, b, kLimb);
       Ball(t, 4, 28, 2.2, 2.2, b, kMatte);
       Ball(t, 18, 25, 2.2, 2.2, b, kMatte);
       Ball(t, 24, 25, 6, 5.5, b, kBall);
       // Eye holes in the skull.
       Ball(t, 22, 25, 1.5, 1.8, Pal("black"), kFlatBare);
       Ball(t, 26.5, 25, 1.5, 1.8, Pal("black"), kFlatBare);
     }},
    {"tall_grass", [](Canvas& t, const Theme& th) {
       // The same surface fallback as grass_tuft.
       const Ramp& g = th.surface != nullptr ? *th.surface : Pal("grass");
       for (int k = 0; k < 7; ++k) {
         // x runs from 3 to 28.8. Tips sit at y 4, 9 and 14 by k % 3, leaning 3 px right on odd
         // blades and 2 px left on even ones.
         const double x = 3 + k * 4.3;
         Poly(t, {{x - 1.5, 32}, {x + (k % 2 ? 3 : -2), 4.0 + (k % 3) * 5}, {x + 1.5, 32}}, g, kBevel);
       }
     }},
    {"stalactite", [](Canvas& t, const Theme& th) {
       // Hangs from the top edge to a point at (16, 30).
       Poly(t, {{4, 0}, {28, 0}, {18, 18}, {16, 30}, {13, 14}}, *th.stone, kBevel);
     }},
    {"stalagmite", [](Canvas& t, const Theme& th) {
       // Mirror of the stalactite: rises from the bottom edge to (16, 2).
       Poly(t, {{4, 32}, {28, 32}, {19, 14}, {16, 2}, {12, 16}}, *th.stone, kBevel);
     }},
    {"water_top", [](Canvas& t, const Theme&) {
       const Ramp& w = Pal("water_tile");
       // Rows 0 to 5 are left untouched. Rows 6 to 8 are the bright band, and the rest is the body
       // colour with a sparkle wherever (x + 3y) % 19 == 0.
       for (int y = 6; y < T; ++y) {
         for (int x = 0; x < T; ++x) t.Set(x, y, y < 9 ? w[3] : (((x + y * 3) % 19 == 0) ? w[3] : w[2]));
       }
       for (int x = 0; x < T; ++x) {
         // The sine has a period of 16 px, so two full waves fit the tile and it repeats across
         // the seam. The crest spans y 3 to 7: x 4 gives 1.5, rounded to 2, so y 7; x 12 gives
         // -1.5, rounded to -2, so y 3.
         const int crest = 5 + static_cast<int>(std::lround(std::sin(x * M_PI / 8) * 1.5));
         t.Set(x, crest, w[4]);
       }
     }},
    {"water", [](Canvas& t, const Theme&) {
       const Ramp& w = Pal("water_tile");
       for (int y = 0; y < T; ++y) {
         // Body colour with a sparkle wherever (2x + 5y) % 23 == 0.
         for (int x = 0; x < T; ++x) t.Set(x, y, ((x * 2 + y * 5) % 23 == 0) ? w[3] : w[2]);
       }
     }},
    {"lava_top", [](Canvas& t, const Theme&) {
       const Ramp& l = Pal("lava");
       for (int y = 5; y < T; ++y) {
         for (int x = 0; x < T; ++x) {
           // Noise is sampled at a quarter of the pixel coordinates, so the 32 px tile spans 8
           // noise units, the same value as the two 8s passed in.
           const double n = PeriodicNoise(x / 4.0, y / 4.0, 8, 8, 5);
           // Rows 5 to 7 are the bright crust. Below them, noise over 0.6 picks entry 3 and
           // anything else entry 2.
           t.Set(x, y, y < 8 ? l[4] : (n > 0.6 ? l[3] : l[2]));
         }
       }
       // Bubbles along the crust at x 4, 13, 22 and 31.
       for (int x = 0; x < T; x += 9) Ball(t, x + 4, 5, 2, 2, Pal("lava"), kBall);
     }},
    {"lava", [](Canvas& t, const Theme&) {
       const Ramp& l = Pal("lava");
       for (int y = 0; y < T; ++y) {
         for (int x = 0; x < T; ++x) {
           const double n = PeriodicNoise(x / 4.0, y / 4.0, 8, 8, 5);
           // Three bands: noise over 0.65 gives entry 3, under 0.3 gives entry 1, and anything
           // else entry 2.
           t.Set(x, y, n > 0.65 ? l[3] : (n < 0.3 ? l[1] : l[2]));
         }
       }
     }},
    {"mark_fire", [](Canvas& t, const Theme&) { MarkHalf(t, 0, true, true); }},
    {"mark_water", [](Canvas& t, const Theme&) { MarkHalf(t, 1, true, true); }},
    {"mark_wind", [](Canvas& t, const Theme&) { MarkHalf(t, 2, true, true); }},
    {"mark_earth", [](Canvas& t, const Theme&) { MarkHalf(t, 3, true, true); }},
    {"mark_fire_off", [](Canvas& t, const Theme&) { MarkHalf(t, 0, true, false); }},
    {"mark_water_off", [](Canvas& t, const Theme&) { MarkHalf(t, 1, true, false); }},
    {"mark_wind_off", [](Canvas& t, const Theme&) { MarkHalf(t, 2, true, false); }},
    {"mark_earth_off", [](Canvas& t, const Theme&) { MarkHalf(t, 3, true, false); }},
    {"mark_fire_low", [](Canvas& t, const Theme&) { MarkHalf(t, 0, false, true); }},
    {"mark_water_low", [](Canvas& t, const Theme&) { MarkHalf(t, 1, false, true); }},
    {"mark_wind_low", [](Canvas& t, const Theme&) { MarkHalf(t, 2, false, true); }},
    {"mark_earth_low", [](Canvas& t, const Theme&) { MarkHalf(t, 3, false, true); }},
    {"mark_off_low", [](Canvas& t, const Theme&) { MarkHalf(t, 0, false, false); }},
    {"mark_off_low2", [](Canvas& t, const Theme&) { MarkHalf(t, 1, false, false); }},
    {"mark_off_low3", [](Canvas& t, const Theme&) { MarkHalf(t, 2, false, false); }},
    {"mark_off_low4", [](Canvas& t, const Theme&) { MarkHalf(t, 3, false, false); }},
    {"torch_lit", [](Canvas& t, const Theme&) { Brazier(t, true, true); }},
    {"torch_out", [](Canvas& t, const Theme&) { Brazier(t, true, false); }},
    {"torch_stand", [](Canvas& t, const Theme&) { Brazier(t, false, true); }},
    {"torch_stand_out", [](Canvas& t, const Theme&) { Brazier(t, false, false); }},
    {"candle", [](Canvas& t, const Theme&) {
       for (int k = 0; k < 3; ++k) {
         // Candles at x 9, 16 and 23; the middle one is 15 px tall and the others 10.
         const double x = 9 + k * 7, h = 10 + (k % 2) * 5;
         Box(t, x - 2, 32 - h, 4, h, Pal("bone"), kBevel);
         // The flame base at 29 - h sits 3 px above the candle top at 32 - h.
         Poly(t, FlamePoints(x, 29 - h, 1.8, 5, k), Pal("orange"), {Shade::kFlat, false, true});
       }
     }},
    {"lantern", [](Canvas& t, const Theme&) {
       Stroke(t, {16, 0}, {16, 8}, 0.5, Pal("black")[2]);
       // The body spans y 8 to 24 and hangs from a string at the top centre, with the lit pane
       // inset 2 px.
       Box(t, 10, 8, 12, 16, Pal("black"), {Shade::kFlat, true, false});
       Box(t, 12, 10, 8, 12, Pal("yellow"), {Shade::kFlat, false, true});
       GlowOnPainted(t, 16, 17, 13, Pal("yellow")[3], 0.5);
     }},
    {"door_top", [](Canvas& t, const Theme& th) { DoorHalf(t, *th.wood, true, false, *th.accent); }},
    {"door_bottom", [](Canvas& t, const Theme& th) { DoorHalf(t, *th.wood, false, false, *th.accent); }},
    // A door barred shut: the look of a door that leads nowhere yet.
    {"door_barred_top", [](Canvas& t, const Theme& th) {
       DoorHalf(t, *th.wood, true, false, *th.accent);
       // A bar across rows 20 to 25 of the top half; the lower half's bar sits at 12.
       Box(t, 3, 20, 26, 5, Pal("metal"), kBevel);
     }},
    {"door_barred_low", [](Canvas& t, const Theme& th) {
       DoorHalf(t, *th.wood, false, false, *th.accent);
       Box(t, 3, 12, 26, 5, Pal("metal"), kBevel);
     }},
    {"seal_door_top", [](Canvas& t, const Theme&) { DoorHalf(t, Pal("wood"), true, true, Pal("ghost")); }},
    {"seal_door_bottom", [](Canvas& t, const Theme&) { DoorHalf(t, Pal("wood"), false, true, Pal("ghost")); }},
    {"stairs_top", [](Canvas& t, const Theme& th) {
       // A dark opening from x 2 to 30 with three steps. Step k runs from x 4 + 8k to 30 at y 26 -
       // 8k, so k 2 starts at x 20, y 10.
       Box(t, 2, 2, 28, 30, Pal("black"), {Shade::kFlat, true, false});
       for (int k = 0; k < 3; ++k) Box(t, 4 + k * 8, 26 - k * 8, 26 - k * 8, 6, *th.stone, kBevel);
     }},
    {"stairs_low", [](Canvas& t, const Theme& th) {
       Box(t, 2, 0, 28, 32, Pal("black"), {Shade::kFlat, true, false});
       // Four steps, 6 px apart in x and 8 in y, each ending at x 30; the top one (k 3) starts at
       // x 22, y 2.
       for (int k = 0; k < 4; ++k) Box(t, 4 + k * 6, 26 - k * 8, 26 - k * 6, 6, *th.stone, kBevel);
     }},
};

}  // namespace

// Linear scan of kProps comparing the std::string to each C string. It returns the first match, or
// nullptr when no prop has that name, so callers must check the result before calling it.
TileDrawer FindPropDrawer(const std::string& name) {
  for (const Prop& p : kProps) {
    if (name == p.name) return p.draw;
  }
  return nullptr;
}

}  // namespace content
