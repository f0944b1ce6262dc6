// Things the hero shoots, meets and collects: shots and enemy bullets, treasure boxes, the
// glowing crystals over icon tiles, dropped items, item icons, field icons, the HUD pieces, the
// digit font and the game-over stars.
#include <cmath>
#include <sstream>
#include <string>

#include "tools/make_content/art.h"
#include "tools/make_content/pack.h"

namespace content {
namespace {

// Draws the game's shot, bullet, box, crystal, item, icon, HUD, digit and star pictures and saves
// them as sprite sheets. Each small drawing function returns one Canvas cell, mostly 24 or 32
// pixels square, built from the shared drawing calls and palette ramps taken by name from Pal.
// PlaceCell then lays the cells into a sheet row by row for a given number of columns. AddItemJobs
// wraps the sheets in four named jobs that build their pictures only when run and save them
// through the Pack. Only the digit font reads input: a glyph file fetched from the Pack.
const Colour kInk = Rgb(30, 20, 40);
const Colour kWhite = Rgb(255, 255, 255);

// Draws a bottle on a 32 x 32 icon: the glass ball, then liquid clipped to the part of a slightly
// smaller ellipse below y = 17 so the flask looks half full, then the neck, the cork and a white
// glint. Item icons 9 and 10 use it with the life and magic ramps.
void Potion(Canvas& c, const Ramp& liquid) {
  const Ramp& glass = Pal("ice");
  Ball(c, 16, 20, 10, 9.5, glass, kBall);
  Shape fill(32, 32);
  fill.Ellipse(16, 20, 8.5, 8).Cut().Rect(0, 0, 32, 17);
  fill.Paint(c, liquid, {Shade::kSphere, false, true});
  Box(c, 12, 5, 8, 7, glass, kBevel);
  Box(c, 11, 2, 10, 4, Pal("wood"), kBevel);
  Dot(c, 11, 15, kWhite, 1.2);
}

// Draws a key whose ring sits at (x, y) and whose shaft runs 16·s pixels in the direction `turn`,
// in degrees as Polar takes them here. The bit is a four-point block set back 2 to 5·s from the
// tip and sticking out at turn + 90. `s` scales every length: the dropped item uses 1.0, the icon
// stack 0.8 and the HUD mark 0.75.
void DrawKey(Canvas& c, double x, double y, double s, double turn) {
  const Ramp& gold = Pal("key");
  const Vec head{x, y};
  const Vec tip = Polar(head, turn, 16 * s);
  Limb(c, head, tip, 1.8 * s, 1.8 * s, gold, kBevel);
  Poly(c, {Polar(tip, turn + 180, 2 * s), Polar(Polar(tip, turn + 180, 2 * s), turn + 90, 4 * s),
           Polar(Polar(tip, turn + 180, 5 * s), turn + 90, 4 * s), Polar(tip, turn + 180, 5 * s)},
       gold, kBevel);
  Shape ring(c.width(), c.height());
  ring.Ring(head.x, head.y, 5 * s, 2.4 * s);
  ring.Paint(c, gold, kBevel);
}

// Draws a diagonal blade from lower left to upper right, with an edge line in the blade ramp's
// shade 4, a hilt bar across its base and a dark wooden grip; icons 22 and 26 differ only in their
// ramps.
void Sword(Canvas& c, const Ramp& blade, const Ramp& hilt) {
  Poly(c, {{9, 26}, {22, 6}, {27, 4}, {25, 9}, {11, 28}}, blade, kBevel);
  Stroke(c, {11, 25}, {24, 7}, 0.5, blade[4]);
  Limb(c, {6, 21}, {14, 29}, 1.8, 1.8, hilt, kBevel);
  Limb(c, {10, 26}, {5, 31}, 1.6, 1.6, Pal("darkwood"), kBevel);
}

// Draws a boot with its top left corner at (x, y) and its toe pointing right, 17 wide and 19 tall,
// plus a cuff box just above it; icons 23 to 25 pass different offsets.
void Boot(Canvas& c, const Ramp& r, double x, double y) {
  Poly(c, {{x, y}, {x + 8, y}, {x + 8, y + 12}, {x + 16, y + 14}, {x + 17, y + 19}, {x, y + 19}}, r, kBevel);
  Box(c, x - 1, y - 2, 10, 4, r, kBevel);
}

// Draws a plus sign 10 pixels across, centred on (cx, cy); the healing icons put it at the lower
// right corner.
void Plus(Canvas& c, double cx, double cy, const Ramp& r) {
  Shape p(32, 32);
  p.Rect(cx - 1.5, cy - 5, 3, 10).Rect(cx - 5, cy - 1.5, 10, 3);
  p.Paint(c, r, kFlatLine);
}

// ---- shots and bullets ---------------------------------------------------------------------

// A shot flying right: 24 x 24, centred; `frame` 0-2 animates it, `strong` is the level 4+ look.
Canvas PlayerShot(int kind, int frame, bool strong) {
  // Kinds 0 to 3 each have their own look, and any other kind falls to the cube. `grow` scales the
  // sizes of the strong version by 1.3.
  Canvas c(24, 24);
  const double grow = strong ? 1.3 : 1.0;
  switch (kind) {
    case 0: {  // gatling: a bright bolt
      const Ramp& r = Pal("yellow");
      // The bolt's back end creeps right one pixel a frame, through 4, 5 and 6, while its head
      // stays at x = 18.
      Limb(c, {4.0 + frame, 12}, {18, 12}, 1.2 * grow, 3.2 * grow, r, kBall);
      Dot(c, 17, 12, r[4], 1.5 * grow);
      break;
    }
    case 1: {  // storm: a whirling green blade
      const Ramp& r = Pal("wind");
      // The three blades sit 120 degrees apart and turn 40 degrees a frame, so the next step after
      // frame 2 would look like frame 0 again.
      const double turn = frame * 40;
      for (int k = 0; k < 3; ++k) {
        Poly(c, {Polar({12, 12}, turn + k * 120, 2), Polar({12, 12}, turn + k * 120 + 25, 8 * grow),
                 Polar({12, 12}, turn + k * 120 + 60, 3)},
             r, kBevel);
      }
      Ball(c, 12, 12, 2.5, 2.5, r, kBall);
      break;
    }
    case 2: {  // wave: a ring of water
      const Ramp& r = Pal("cyan");
      Shape ring(24, 24);
      // The ring widens by one pixel a frame, and the clamp keeps it inside the 24-pixel cell.
      // Strong frame 2 gives 8 × 1.3 = 10.4, under the limit of 11, and the band is always 2.5
      // pixels thick.
      const double rr = (6 + frame) * grow;
      ring.Ring(12, 12, std::min(11.0, rr), std::min(11.0, rr) - 2.5);
      ring.Paint(c, r, kBevel);
      Ball(c, 12, 12, 2.5, 2.5, r, kBall);
      break;
    }
    case 3: {  // blast: a fireball with a tail
      const Ramp& r = Pal("orange");
      // The red tail's back end moves from y = 11 to y = 13 across frames 0 to 2, wagging behind a
      // fireball centred at (14, 12).
      Limb(c, {3, 12.0 + (frame - 1)}, {13, 12}, 1.5, 5 * grow, Pal("red"), kBall);
      Ball(c, 14, 12, 6 * grow, 6 * grow, r, kBall);
      break;
    }
    default: {  // create: a tumbling cube of light
      const Ramp& r = Pal("magic");
      // The square of radius 7 starts turned 45 degrees, as a diamond, and turns a further 30
      // degrees each frame.
      const double turn = frame * 30;
      std::vector<Vec> square;
      for (int k = 0; k < 4; ++k) square.push_back(Polar({12, 12}, turn + 45 + k * 90, 7 * grow));
      Poly(c, square, r, kBevel);
      Dot(c, 12, 12, r[4], 1.5);
      break;
    }
  }
  return c;
}

// Bullets sent back by the reflecting sword.
Canvas ReflectedShot(int row, int frame, bool strong) {
  // Row 0 is gold and any other row is pink. The star's first size shrinks by half a pixel and the
  // star turns 18 degrees each frame; strong shots start that size at 10 instead of 8.
  Canvas c(24, 24);
  const Ramp& r = row == 0 ? Pal("gold") : Pal("pink");
  Poly(c, StarPoints(12, 12, (strong ? 10 : 8) - frame * 0.5, 3.5, frame * 18), r, kBevel);
  Dot(c, 12, 12, kWhite, 1.5);
  return c;
}

// Enemy bullets: shape = row, colour group by column. Colours 3 and 9 pass walls and look
// ghostly; 9 is the strongest.
Canvas EnemyBullet(int shape, int colour, int frame) {
  // Only four colour groups exist, so `colour` must be 0 to 3; BulletSheet passes column / 3
  // across its 12 columns.
  static const char* const kColours[4] = {"red", "violet", "blue", "pink"};
  const Ramp& r = Pal(kColours[colour]);
  Canvas c(24, 24);
  // Round bullets swell by 0.3 pixels of radius a frame, and the big one by 0.24.
  const double pulse = frame * 0.6;
  switch (shape) {
    case 0:
      Ball(c, 12, 12, 4 + pulse * 0.5, 4 + pulse * 0.5, r, kBall);
      break;
    case 1:
      Ball(c, 12, 12, 6 + pulse * 0.5, 6 + pulse * 0.5, r, kBall);
      Dot(c, 12, 12, r[4], 2);
      break;
    case 2:
      Poly(c, StarPoints(12, 12, 8, 3.5, frame * 24), r, kBevel);
      break;
    case 3:
      Poly(c, {{3, 10}, {14, 9}, {21, 12}, {14, 15}, {3, 14}}, r, kBevel);
      Stroke(c, {5, 12}, {17, 12}, 0.5, r[4]);
      break;
    case 4:
      Ball(c, 12, 12, 9 + pulse * 0.4, 9 + pulse * 0.4, r, kBall);
      // A flat inner disc gives the large bullet a solid core under its bright centre dot.
      Ball(c, 12, 12, 4, 4, r, {Shade::kFlat, false, false});
      Dot(c, 12, 12, r[4], 2);
      break;
    default:  // a bomb with a burning fuse
      Ball(c, 11, 13, 7.5, 7.5, Pal("black"), kBall);
      Stroke(c, {15, 7}, {18, 4}, 0.7, Pal("wood")[2]);
      // The fuse's spark at (19, 3.5) grows by half a pixel and turns 30 degrees each frame, in
      // the bullet group's colour.
      Poly(c, StarPoints(19, 3.5, 3 + frame * 0.5, 1.4, frame * 30), r, {Shade::kFlat, false, true});
      Ball(c, 9, 10, 2, 1.5, r, {Shade::kFlat, false, false});
      break;
  }
  return c;
}

// Player shots fill rows 0 to 4, one kind per row: columns 0 to 2 hold the normal frames and 3 to
// 5 the strong ones. Rows 5 and 6 hold the gold and pink reflected shots in the same layout,
// starting at cell 30, so all 42 cells of the 6 by 7 sheet are used.
Canvas ShotSheet() {
  Canvas sheet(6 * 24, 7 * 24);
  for (int kind = 0; kind < 5; ++kind) {
    for (int k = 0; k < 6; ++k) PlaceCell(sheet, PlayerShot(kind, k % 3, k >= 3), kind * 6 + k, 6);
  }
  for (int row = 0; row < 2; ++row) {
    for (int k = 0; k < 6; ++k) PlaceCell(sheet, ReflectedShot(row, k % 3, k >= 3), 30 + row * 6 + k, 6);
  }
  return sheet;
}

// Shapes run down the rows, and each row holds four colour groups of three frames. The 66 cells
// stop halfway along row 5, so the bomb exists only in the red and violet groups and the rest of
// that row stays empty. For example, cell 40 is shape 3 and column 4, which is colour group 1 and
// frame 1.
Canvas BulletSheet() {
  Canvas sheet(12 * 24, 6 * 24);
  for (int cell = 0; cell < 66; ++cell) {
    const int shape = cell / 12, column = cell % 12;
    PlaceCell(sheet, EnemyBullet(shape, column / 3, column % 3), cell, 12);
  }
  return sheet;
}

// ---- boxes, crystals and dropped items -------------------------------------------------------------

Canvas TreasureBox(int step) {
  // Step 0 is shut and steps 1 to 3 open the box further. The lid rises 4 pixels a step over a
  // dark opening and a yellow glow whose size is 10 + 2·step and whose strength is 0.25·step, so
  // step 3 lifts the lid 12 pixels. The lock plate is drawn only while the box is shut.
  Canvas c(32, 32);
  const Ramp& wood = Pal("wood");
  const Ramp& band = Pal("gold");
  const double lidLift = step * 4.0;
  if (step > 0) {
    Box(c, 4, 14, 24, 4, Pal("black"), {Shade::kFlat, false, false});
    Glow(c, 16, 14, 10 + step * 2, Pal("yellow")[3], 0.25 * step);
  }
  Box(c, 3, 15, 26, 15, wood, kBevel);
  Box(c, 3, 15, 26, 3, band, kBevel);
  Box(c, 14, 15, 4, 15, band, kBevel);
  Shape lid(32, 32);
  // Cutting away everything from y = 15 − lift downward leaves the ellipse's upper half, and the
  // band added from y = 10 − lift fills in its flat bottom.
  lid.Ellipse(16, 14 - lidLift, 13, 7).Cut().Rect(0, 15 - lidLift, 32, 20);
  lid.Add().Rect(3, 10 - lidLift, 26, 5);
  lid.Paint(c, wood, kBall);
  Box(c, 14, 7 - lidLift, 4, 8, band, kBevel);
  if (step == 0) Box(c, 13, 14, 6, 5, band, kBevel);
  return c;
}

// The crystal that floats over recovery, return and save tiles, turning in six frames.
Canvas Crystal(const Ramp& r, int frame) {
  // Six frames cover half a turn, 30 degrees apiece, and the crystal looks the same after 180
  // degrees. The right half is 9·|cos| wide and the left half 9·|sin|: frame 0 gives 9 and 0,
  // frame 2 gives 4.5 and about 7.8, and frame 3 gives 0 and 9.
  Canvas c(32, 32);
  const double turn = frame * M_PI / 6;
  const double w1 = 9 * std::fabs(std::cos(turn)), w2 = 9 * std::fabs(std::sin(turn));
  Poly(c, {{16, 3}, {16 + w1, 14}, {16, 27}, {16 - w2, 14}}, r, kBevel);
  // The flat highlight on the right face is dropped once that face is narrower than 1.5 pixels, as
  // on frame 3.
  if (w1 > 1.5) Poly(c, {{16, 3}, {16 + w1, 14}, {16, 27}}, r, {Shade::kFlat, false, true});
  Stroke(c, {16 - w2, 14}, {16 + w1, 14}, 0.5, r[4]);
  // The glint slides left as the left face widens.
  Dot(c, 16 - w2 * 0.4, 9, kWhite);
  return c;
}

Canvas DroppedItem(int kind, int frame) {
  Canvas c(32, 32);
  const double bob = std::sin(frame * M_PI / 3) * 1.5;
  switch (kind) {
    // The coin's last argument follows cos(frame·30°), running from 1 at frame 0 through 0 at
    // frame 3 to about −0.87 at frame 5; the second coin of kind 1 runs one radian ahead.
    case 0: Coin(c, 16, 18 + bob, 6, std::cos(frame * M_PI / 6)); break;
    case 1:
      Coin(c, 12, 20 + bob, 6, std::cos(frame * M_PI / 6));
      Coin(c, 20, 16 + bob, 6, std::cos(frame * M_PI / 6 + 1));
      break;
    case 2:
      Gem(c, 16, 17 + bob, 8, Pal("crystal"));
      // The sparkle shows only on frames 0 and 3.
      if (frame % 3 == 0) Poly(c, StarPoints(22, 10 + bob, 3, 1, 0), Pal("white"), kFlatBare);
      break;
    // The hearts pulse by switching to a larger size on odd frames.
    case 3: Heart(c, 16, 17 + bob, 5.5 + (frame % 2) * 0.5, Pal("life")); break;
    case 4: Heart(c, 16, 16 + bob, 9 + (frame % 2) * 0.6, Pal("life")); break;
    case 5:
      Ball(c, 16, 17 + bob, 7 + (frame % 2) * 0.6, 7 + (frame % 2) * 0.6, Pal("magic_bar"), kBall);
      Poly(c, StarPoints(16, 17 + bob, 4, 1.6, frame * 10), Pal("white"), kFlatBare);
      break;
    default: DrawKey(c, 9, 12 + bob, 1.0, 40 + std::sin(frame * M_PI / 3) * 6); break;
  }
  return c;
}

// ---- item icons -----------------------------------------------------------------------------

void CoinPile(Canvas& c, int coins) {
  // Coins are drawn from the last spot back to the first, so the centre coin at spot 0 lies on
  // top. A count above 7 draws 7 coins, and a count of 0 or less draws none.
  static constexpr Vec kSpots[7] = {{16, 18}, {10, 21}, {22, 21}, {16, 13}, {8, 14}, {24, 14}, {16, 24}};
  const int n = std::min(7, coins);
  for (int i = n - 1; i >= 0; --i) Coin(c, kSpots[i].x, kSpots[i].y, 6);
}

// `size` scales only the round body, not the neck, the tie or the coin; item icons 5 to 7 use
// 0.75, 0.87 and 0.99.
void Sack(Canvas& c, double size) {
  const Ramp& cloth = Pal("sand");
  Ball(c, 16, 20, 10 * size, 9 * size, cloth, kBall);
  Poly(c, {{11, 8}, {21, 8}, {18, 13}, {14, 13}}, cloth, kBevel);
  Stroke(c, {12, 12}, {20, 12}, 0.8, Pal("rope")[1]);
  Coin(c, 16, 21, 4.5);
}

void Shield(Canvas& c) {
  Poly(c, {{6, 5}, {26, 5}, {26, 16}, {16, 29}, {6, 16}}, Pal("steel"), kBevel);
  Poly(c, {{10, 9}, {22, 9}, {22, 15}, {16, 24}, {10, 15}}, Pal("blue"), kBevel);
  Poly(c, StarPoints(16, 14, 4, 1.8, 0), Pal("gold"), kFlatLine);
}

// Kinds 0 to 3 follow PlayerShot's order and palettes, and any other kind gets the cube-like
// hexagon. Item icons 17 to 21 and the five shot badges use these drawings.
void ShotIcon(Canvas& c, int kind) {
  switch (kind) {
    case 0:
      for (int k = 0; k < 3; ++k) Limb(c, {5.0 + k * 3, 9.0 + k * 7}, {22.0 + k * 3, 9.0 + k * 7}, 1, 2.6, Pal("yellow"), kBall);
      break;
    case 1:
      for (int k = -1; k <= 1; ++k) {
        // Three streaks fan out from (6, 16) at −30, 0 and 30 degrees, each 20 pixels long.
        Limb(c, {6, 16}, Polar({6, 16}, k * 30, 20), 1, 3, Pal("wind"), kBall);
      }
      break;
    case 2:
      for (int k = 0; k < 2; ++k) {
        Shape ring(32, 32);
        // Each arc has everything left of x = 8 + 9k cut away, leaving the right-hand parts of two
        // overlapping rings.
        ring.Ring(10 + k * 9, 16, 8, 5.5).Cut().Rect(0, 0, 8 + k * 9, 32);
        ring.Paint(c, Pal("cyan"), kBevel);
      }
      break;
    case 3:
      Ball(c, 15, 18, 9, 9, Pal("orange"), kBall);
      Poly(c, StarPoints(15, 18, 6, 2.5, 10), Pal("yellow"), kFlatBare);
      Stroke(c, {20, 10}, {25, 5}, 0.8, Pal("wood")[2]);
      break;
    default:
      Poly(c, {{16, 4}, {27, 10}, {27, 22}, {16, 28}, {5, 22}, {5, 10}}, Pal("magic"), kBevel);
      // The top face of the hexagon gets a flat highlight and the stroke marks the front edge, so
      // the shape reads as a cube.
      Poly(c, {{16, 4}, {27, 10}, {16, 16}, {5, 10}}, Pal("magic"), {Shade::kFlat, false, true});
      Stroke(c, {16, 16}, {16, 28}, 0.5, Pal("magic")[1]);
      break;
  }
}

// Fills the whole 32 x 32 cell with a dark stone frame, then an inner panel shaded as a cylinder
// in the ramp, then a seal of a ring crossed by two thin bars in the ramp's shade 4.
void Gate(Canvas& c, const Ramp& r) {
  Box(c, 0, 0, 32, 32, Pal("darkstone"), kBevel);
  Box(c, 3, 3, 26, 26, r, {Shade::kCylinderX, true, true});
  Shape seal(32, 32);
  seal.Ring(16, 16, 8, 6).Capsule({16, 6}, {16, 26}, 1).Capsule({6, 16}, {26, 16}, 1);
  seal.Fill(c, r[4]);
}

// Icons 0 to 4 are coin piles whose counts come out as 1, 2, 5, 7 and 9, and CoinPile draws the
// last as 7. Icons 5 to 7 are sacks of growing size, and 8 to 40 each have their own drawing. Any
// higher number leaves the cell blank.
Canvas ItemIcon(int n) {
  Canvas c(32, 32);
  static constexpr int kCoins[8] = {1, 2, 3, 4, 5, 0, 0, 0};
  if (n <= 4) {
    CoinPile(c, kCoins[n] + (n >= 2 ? n : 0));
  } else if (n <= 7) {
    Sack(c, 0.75 + (n - 5) * 0.12);
  } else {
    switch (n) {
      case 8:
        // Draws three keys stacked down and to the right, each turned 12 degrees further than the
        // one before.
        for (int k = 0; k < 3; ++k) DrawKey(c, 8 + k * 3, 8 + k * 4, 0.8, 35 + k * 12);
        break;
      case 9: Potion(c, Pal("life")); break;
      case 10: Potion(c, Pal("magic_bar")); break;
      case 11:
        Gem(c, 16, 15, 11, Pal("cyan"));
        Poly(c, {{16, 20}, {21, 26}, {11, 26}}, Pal("white"), kFlatLine);
        break;
      case 12:
        Gem(c, 16, 15, 11, Pal("gold"));
        Box(c, 11, 22, 10, 6, Pal("white"), kBevel);
        break;
      case 13: Heart(c, 14, 15, 8, Pal("life")); Plus(c, 24, 24, Pal("green")); break;
      case 14:
        Poly(c, StarPoints(14, 15, 12, 5, 0), Pal("magic_bar"), kBevel);
        Plus(c, 24, 24, Pal("green"));
        break;
      case 15: {
        Ball(c, 16, 16, 9, 9, Pal("magic_bar"), kBall);
        Shape arrow(32, 32);
        // Cutting the top right quarter out of the ring leaves a three-quarter circle, and the
        // arrowhead at (24, 2) caps its open end.
        arrow.Ring(16, 16, 13, 11).Cut().Rect(16, 0, 16, 16);
        arrow.Paint(c, Pal("green"), kBevel);
        Poly(c, {{24, 2}, {28, 9}, {20, 9}}, Pal("green"), kBevel);
        break;
      }
      case 16: Shield(c); break;
      // Icons 17 to 21 map to shot kinds 0 to 4.
      case 17: case 18: case 19: case 20: case 21: ShotIcon(c, n - 17); break;
      case 22: Sword(c, Pal("ghost"), Pal("cyan")); break;
      case 23:
        Boot(c, Pal("blue"), 7, 8);
        Poly(c, {{8, 10}, {1, 4}, {3, 12}, {0, 14}, {7, 16}}, Pal("white"), kBevel);
        break;
      case 24:
        Boot(c, Pal("red"), 10, 8);
        for (int k = 0; k < 3; ++k) Stroke(c, {2, 12.0 + k * 5}, {8, 12.0 + k * 5}, 0.6, Pal("yellow")[3]);
        break;
      case 25:
        Boot(c, Pal("green"), 8, 4);
        for (int k = 0; k < 3; ++k) Stroke(c, {7, 26.0 + k * 2}, {25, 26.0 + k * 2}, 0.6, Pal("steel")[2]);
        break;
      case 26: Sword(c, Pal("gold"), Pal("orange")); break;
      case 27:
        Box(c, 14, 14, 16, 16, Pal("stone"), kBevel);
        Stroke(c, {16, 16}, {24, 26}, 0.7, Pal("black")[1]);
        Ball(c, 11, 12, 8, 7, Pal("skin"), kBall);
        for (int k = 0; k < 3; ++k) Stroke(c, {13, 7.0 + k * 4}, {17, 7.0 + k * 4}, 0.5, Pal("skin")[1]);
        break;
      case 28:
        Glow(c, 16, 9, 12, Pal("yellow")[3], 0.8);
        Box(c, 11, 12, 10, 17, Pal("bone"), kBevel);
        Poly(c, FlamePoints(16, 10, 3, 9, 0.5), Pal("orange"), {Shade::kGradientY, true, true});
        break;
      case 29: {
        Shape cross(32, 32);
        cross.Rect(13, 3, 6, 26).Rect(6, 9, 20, 6);
        cross.Paint(c, Pal("gold"), kBevel);
        Dot(c, 16, 12, Pal("crystal")[3], 1.5);
        break;
      }
      case 30: {
        Shape ring(32, 32);
        ring.Ring(16, 19, 10, 7);
        ring.Paint(c, Pal("gold"), kBevel);
        Gem(c, 16, 9, 6, Pal("purple"));
        break;
      }
      case 31: Poly(c, StarPoints(16, 17, 14, 6, 0), Pal("yellow"), kBevel); break;
      case 32:
        Box(c, 3, 7, 26, 18, Pal("gold"), kBevel);
        Box(c, 3, 11, 26, 3, Pal("darkwood"), {Shade::kFlat, false, false});
        Box(c, 6, 17, 8, 5, Pal("crystal"), kBevel);
        break;
      case 33: Gem(c, 16, 16, 12, Pal("red")); break;
      case 34: Gem(c, 16, 16, 12, Pal("blue")); break;
      case 35: Gem(c, 16, 16, 12, Pal("green")); break;
      case 36: Gem(c, 16, 16, 12, Pal("white")); break;
      case 37:
        Box(c, 6, 14, 20, 14, Pal("wood"), kBevel);
        Box(c, 8, 16, 16, 10, Pal("black"), {Shade::kFlat, false, false});
        Stroke(c, {10, 5}, {22, 13}, 1.2, Pal("red")[2]);
        Stroke(c, {22, 5}, {10, 13}, 1.2, Pal("red")[2]);
        break;
      case 38: Gate(c, Pal("red")); break;
      case 39: Gate(c, Pal("blue")); break;
      case 40: Gate(c, Pal("green")); break;
      default: break;
    }
  }
  return c;
}

// Icons over the hero's head: message, shop, recovery, return, save, move, home, locked door.
Canvas FieldIcon(int n) {
  // Every icon sits on the same white speech bubble with a tail to the lower left. `n` picks the
  // symbol, and any n above 6 gives the padlock.
  Canvas c(32, 32);
  const Ramp& bubble = Pal("white");
  Shape b(32, 32);
  b.Ellipse(16, 14, 14, 12).Polygon({{10, 22}, {18, 24}, {8, 31}});
  b.Paint(c, bubble, {Shade::kFlat, true, false});
  switch (n) {
    case 0:
      for (int k = 0; k < 3; ++k) Dot(c, 10 + k * 6, 14, kInk, 1.6);
      break;
    case 1: Coin(c, 16, 14, 7); break;
    case 2: Heart(c, 16, 14, 6, Pal("life")); break;
    case 3: Poly(c, {{16, 4}, {24, 13}, {19, 13}, {19, 22}, {13, 22}, {13, 13}, {8, 13}}, Pal("cyan"), kBevel); break;
    case 4:
      Box(c, 8, 8, 16, 12, Pal("gold"), kBevel);
      Stroke(c, {16, 8}, {16, 20}, 0.5, Pal("gold")[0]);
      break;
    case 5: Poly(c, {{7, 11}, {17, 11}, {17, 6}, {25, 14}, {17, 22}, {17, 17}, {7, 17}}, Pal("green"), kBevel); break;
    case 6:
      Poly(c, {{7, 14}, {16, 5}, {25, 14}}, Pal("roof"), kBevel);
      Box(c, 10, 13, 12, 9, Pal("plaster"), kBevel);
      Box(c, 14, 16, 4, 6, Pal("wood"), kBevel);
      break;
    default: {
      Shape shackle(32, 32);
      // Cutting away the ring from y = 11 downward leaves only the shackle's arch above the lock
      // body.
      shackle.Ring(16, 11, 5, 3).Cut().Rect(8, 11, 16, 6);
      shackle.Paint(c, Pal("steel"), kBevel);
      Box(c, 9, 11, 14, 11, Pal("gold"), kBevel);
      Dot(c, 16, 16, kInk, 1.2);
      break;
    }
  }
  return c;
}

// ---- HUD ------------------------------------------------------------------------------------------

// A bar cell: a horizontal strip whose columns are all alike (the HUD stretches it), with an
// outline on its top and bottom; ends get rounded caps.
Canvas BarCell(int w, int h, const Ramp* fill, int cap) {
  // Rows 0 and h − 1 take the frame ramp's shade 0 and rows 1 and h − 2 its shade 2. The rows
  // between take a fixed dark colour when there is no fill ramp, or otherwise four bands of the
  // fill ramp running from shade 4 down to shade 1.
  Canvas c(w, h);
  const Ramp& frame = Pal("ui_silver");
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool border = y == 0 || y == h - 1;
      Colour colour;
      if (border) {
        colour = frame[0];
      } else if (y == 1 || y == h - 2) {
        colour = frame[2];
      } else if (fill == nullptr) {
        colour = Rgb(24, 20, 36);
      } else {
        // t runs from 0 on row 2 to 1 on row h − 3, and max keeps the divisor at least 1 for short
        // bars. With h = 18, rows 2 to 5 take shade 4, rows 6 to 9 shade 3, rows 10 to 13 shade 2
        // and rows 14 to 15 shade 1.
        const double t = static_cast<double>(y - 2) / std::max(1, h - 5);
        colour = t < 0.25 ? (*fill)[4] : (t < 0.55 ? (*fill)[3] : (t < 0.85 ? (*fill)[2] : (*fill)[1]));
      }
      c.Set(x, y, colour);
    }
  }
  if (cap != 0) {
    // Left cap (cap < 0) or right cap (cap > 0): a rounded metal end.
    c.Fill(kClear);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const int from = cap < 0 ? w - 1 - x : x;  // distance from the bar's open side
        const double ry = (h - 1) / 2.0;
        const double dy = std::fabs(y - ry) / ry;
        // reach is how far the cap extends on this row, and the cubic makes the ends blunt. With w
        // = 8 and h = 18, ry is 8.5: row 0 has a reach of 0 and keeps only the pixel at the open
        // side, while row 8 has a reach just under 7 and covers distances 0 to 6.
        const double reach = (w - 1) * std::sqrt(std::max(0.0, 1 - dy * dy * dy));
        if (from > reach) continue;
        // The last pixel inside the curve, together with rows 0 and h − 1, forms the outline; the
        // rest is shade 3 in the upper half and shade 1 below.
        c.Set(x, y, from + 1 > reach || y == 0 || y == h - 1 ? frame[0] : (y < h / 2 ? frame[3] : frame[1]));
      }
    }
  }
  return c;
}

// Lays the cells side by side in one row of w-wide strips. The cell at index leftCap gets a left
// cap and the cell at rightCap a right cap, with leftCap winning if the two match; a null ramp
// gives an empty bar.
Canvas BarSheet(int w, int h, const std::vector<const Ramp*>& cells, int leftCap, int rightCap) {
  Canvas sheet(w * static_cast<int>(cells.size()), h);
  for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
    const int cap = i == leftCap ? -1 : (i == rightCap ? 1 : 0);
    PlaceCell(sheet, BarCell(w, h, cells[i], cap), i, static_cast<int>(cells.size()));
  }
  return sheet;
}

Canvas LevelBar() {
  // Draws six 5 x 24 pips in one row, leaving rows 0, 1, 22 and 23 clear. A full pip is outlined
  // on both sides and a half pip only on its right column, in the gold ramp when on and dark stone
  // when off. Cells 4 and 5 repeat cells 0 and 2.
  Canvas sheet(30, 24);
  const auto pip = [&](int cell, bool on, bool half) {
    Canvas c(5, 24);
    const Ramp& r = on ? Pal("gold") : Pal("darkstone");
    for (int y = 2; y < 22; ++y) {
      for (int x = 0; x < 5; ++x) {
        const bool edge = y == 2 || y == 21 || (half ? x == 4 : x == 0 || x == 4);
        c.Set(x, y, edge ? r[0] : (y < 8 ? r[3] : (y < 16 ? r[2] : r[1])));
      }
    }
    PlaceCell(sheet, c, cell, 6);
  };
  pip(0, true, false);
  pip(1, true, true);
  pip(2, false, false);
  pip(3, false, true);
  pip(4, true, false);
  pip(5, false, false);
  return sheet;
}

Canvas ShotBadge(int kind) {
  Canvas c(32, 32);
  // Draws a panel, then a two-pixel rim-shaded frame cut as the full square minus the inner 28 x
  // 28, then blits on top the shot's icon drawn on a canvas of its own.
  Box(c, 1, 1, 30, 30, Pal("ui_body"), kBevel);
  Shape frame(32, 32);
  frame.Rect(0, 0, 32, 32).Cut().Rect(2, 2, 28, 28);
  frame.Paint(c, Pal("ui_frame"), {Shade::kRim, false, false});
  Canvas icon(32, 32);
  ShotIcon(icon, kind);
  c.Blit(icon, 0, 0);
  return c;
}

// ---- font and stars ---------------------------------------------------------------------------

Canvas DigitFont(Pack& pack) {
  // Holds eleven glyphs, 12 x 18 each, in one row: digits 0 to 9 and then '/' at index 10.
  Canvas sheet(11 * 12, 18);
  std::istringstream text(pack.ReadSource("digits.txt"));
  std::string line;
  // glyph stays −1 until the first header line, so flush ignores any rows read before it.
  int glyph = -1, row = 0;
  Canvas cell(12, 18);
  // Builds the finished glyph from the cell read so far. First every clear pixel next to ink,
  // diagonals included, turns dark, which makes a one-pixel outline. Then the ink is coloured in
  // three bands by row: shade 4 above row 8, shade 3 down to row 12 and shade 2 below that.
  const auto flush = [&] {
    if (glyph < 0) return;
    Canvas outlined(12, 18);
    const Ramp& ink = Pal("white");
    for (int y = 0; y < 18; ++y) {
      for (int x = 0; x < 12; ++x) {
        if (AlphaOf(cell.At(x, y)) != 0) continue;
        bool near = false;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) near = near || AlphaOf(cell.At(x + dx, y + dy)) != 0;
        }
        if (near) outlined.Set(x, y, Rgb(20, 16, 32));
      }
    }
    for (int y = 0; y < 18; ++y) {
      for (int x = 0; x < 12; ++x) {
        if (AlphaOf(cell.At(x, y)) != 0) outlined.Set(x, y, y < 8 ? ink[4] : (y < 13 ? ink[3] : ink[2]));
      }
    }
    PlaceCell(sheet, outlined, glyph, 11);
  };
  while (std::getline(text, line)) {
    if (line.empty() || line.rfind("# ", 0) == 0) continue;  // rows may start with ink
    // A line of exactly one character starts a new glyph, so an ink row must be longer than one
    // character; the previous glyph is flushed first.
    if (line.size() == 1) {
      flush();
      glyph = line[0] == '/' ? 10 : line[0] - '0';
      row = 0;
      cell = Canvas(12, 18);
      continue;
    }
    // Only the first 8 columns count, and ink is set 2 pixels in from the cell's top and left,
    // which leaves room for the outline.
    for (int x = 0; x < static_cast<int>(line.size()) && x < 8; ++x) {
      if (line[x] == '#') cell.Set(x + 2, row + 2, Rgb(255, 255, 255));
    }
    ++row;
  }
  // The last glyph has no header after it, so it is flushed here.
  flush();
  return sheet;
}

// The size follows 6 + 5·sin(frame·36°): 6 at frame 0, about 10.8 at frames 2 and 3, and 6 again
// at frame 5. The star turns 12 degrees each frame.
Canvas Star(int frame) {
  Canvas c(32, 32);
  const double size = 6 + 5 * std::sin(frame * M_PI / 5);
  Poly(c, StarPoints(16, 16, size + 5, size * 0.45 + 1.5, frame * 12), Pal("yellow"), kBevel);
  Dot(c, 16, 16, kWhite, 1.5);
  return c;
}

// Lays `count` cells of w x h side by side in one row, where cell i comes from draw(i).
template <typename Draw>
Canvas Strip(int count, int w, int h, Draw draw) {
  Canvas sheet(count * w, h);
  for (int i = 0; i < count; ++i) PlaceCell(sheet, draw(i), i, count);
  return sheet;
}

}  // namespace

// Registers four named jobs, and each job builds and saves its sheets only when it runs. Every
// picture is saved with Key::kGreen.
void AddItemJobs(std::vector<Job>& jobs) {
  jobs.push_back({"shots", [](Pack& pack) {
                    pack.SavePicture("pat_bullet01.png", ShotSheet(), Key::kGreen);
                    pack.SavePicture("pat_bullet02.png", BulletSheet(), Key::kGreen);
                  }});
  jobs.push_back({"boxes and items", [](Pack& pack) {
                    pack.SavePicture("chip_itembox.png", Strip(4, 32, 32, TreasureBox), Key::kGreen);
                    Canvas cubes(6 * 32, 3 * 32);
                    const char* kCrystals[3] = {"pink", "cyan", "gold"};
                    // The crystals go in rows by colour, pink, cyan and then gold, each row
                    // holding the six turning frames.
                    for (int i = 0; i < 18; ++i) PlaceCell(cubes, Crystal(Pal(kCrystals[i / 6]), i % 6), i, 6);
                    pack.SavePicture("chip_cube.png", cubes, Key::kGreen);
                    Canvas items(6 * 32, 7 * 32);
                    // Each row holds one dropped item kind, with its six frames across.
                    for (int i = 0; i < 42; ++i) PlaceCell(items, DroppedItem(i / 6, i % 6), i, 6);
                    pack.SavePicture("pat_item.png", items, Key::kGreen);
                  }});
  jobs.push_back({"icons", [](Pack& pack) {
                    Canvas icons(16 * 32, 3 * 32);
                    // The 41 icons over 16 columns take three rows, and the last one lands at row
                    // 2, column 8.
                    for (int i = 0; i < 41; ++i) PlaceCell(icons, ItemIcon(i), i, 16);
                    pack.SavePicture("st_itemicon.png", icons, Key::kGreen);
                    pack.SavePicture("st_field_icon.png", Strip(8, 32, 32, FieldIcon), Key::kGreen);
                    pack.SavePicture("st_bullet.png", Strip(5, 32, 32, ShotBadge), Key::kGreen);
                    pack.SavePicture("st_star.png", Strip(6, 32, 32, Star), Key::kGreen);
                  }});
  jobs.push_back({"hud", [](Pack& pack) {
                    const Ramp* life = &Pal("green");
                    const Ramp* low = &Pal("red");
                    const Ramp* trail = &Pal("orange");
                    const Ramp* magic = &Pal("magic_bar");
                    const Ramp* magicLow = &Pal("violet");
                    const Ramp* cursed = &Pal("purple");
                    const Ramp* cursedLow = &Pal("pink");
                    // In the life bar, cell 0 is the left cap, cell 1 an empty strip, cells 2 to 4
                    // the green, orange and red fills and cell 5 the right cap.
                    pack.SavePicture("st_life_bar.png", BarSheet(8, 18, {nullptr, nullptr, life, trail, low, nullptr}, 0, 5), Key::kGreen);
                    // The magic bar has its right cap at cell 4, and cells 5 and 6 hold the purple
                    // and pink fills beyond it.
                    pack.SavePicture("st_magic_bar.png", BarSheet(8, 14, {nullptr, nullptr, magic, magicLow, nullptr, cursed, cursedLow}, 0, 4), Key::kGreen);
                    pack.SavePicture("st_enemy_bar.png", BarSheet(8, 16, {nullptr, nullptr, &Pal("orange"), &Pal("red"), &Pal("yellow"), nullptr}, 0, 5), Key::kGreen);
                    pack.SavePicture("st_level_bar.png", LevelBar(), Key::kGreen);
                    Canvas marks(48, 24);
                    Canvas key(24, 24), coin(24, 24);
                    // The HUD key and coin are drawn on their own 24 x 24 canvases and then pasted
                    // side by side.
                    DrawKey(key, 6, 7, 0.75, 45);
                    Coin(coin, 12, 12, 8);
                    marks.Paste(key, 0, 0);
                    marks.Paste(coin, 24, 0);
                    pack.SavePicture("st_item.png", marks, Key::kGreen);
                    pack.SavePicture("st_font.png", DigitFont(pack), Key::kGreen);
                  }});
}

}  // namespace content
