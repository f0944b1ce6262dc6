// The pictures of the scenes: start-up logo, title sky, foreground and logos, the three opening
// pages, the seal chamber, the ending and credits pages, the score screens, the home and the shop.
#include <cmath>

#include "tools/make_content/enemy_art.h"
#include "tools/make_content/scene.h"

namespace content {
namespace {

using Story = std::map<std::string, std::vector<std::string>>;

// A missing key returns a static empty vector, so callers can keep the reference and test empty()
// instead of checking find.
const std::vector<std::string>& Lines(const Story& story, const char* key) {
  static const std::vector<std::string> kNone;
  const auto found = story.find(key);
  return found == story.end() ? kNone : found->second;
}

void NightSky(Canvas& c, int y1, uint32_t seed) {
  Gradient(c, {Rgb(8, 8, 28), Rgb(16, 18, 52), Rgb(30, 32, 84), Rgb(54, 52, 112)}, 0, y1);
  StarField(c, seed, 220, 0, y1);
}

void Ground(Canvas& c, int y0, const std::vector<Colour>& colours) { Gradient(c, colours, y0, kScreenH); }

// Index k means the same treasure everywhere: Treasure, the logo gems, the title and score gems.
const char* const kTreasureRamps[4] = {"red", "blue", "green", "white"};

void Treasure(Canvas& c, int k, double x, double y, double size) {
  // The glow, three times the gem size, uses the ramp's light [3] before the gem is drawn over it.
  // k must be 0 to 3.
  Glow(c, x, y, size * 3, Pal(kTreasureRamps[k])[3], 0.6);
  Gem(c, x, y, size, Pal(kTreasureRamps[k]));
}

void Shrine(Canvas& c, double cx, double baseY, const Ramp& stone) {
  // Three steps, each 20 px in on both sides and 12 px higher: 300 wide at baseY, 220 wide at
  // baseY - 24.
  for (int s = 0; s < 3; ++s) Box(c, cx - 150 + s * 20, baseY - s * 12, 300 - s * 40, 12, stone, kBevel);
  for (int k = 0; k < 4; ++k) {
    // Four columns 73 px apart; at cx 320 their centres are 210, 283, 356 and 429. Each gets a
    // base and a capital box.
    const double x = cx - 110 + k * 73;
    Box(c, x - 9, baseY - 150, 18, 114, stone, {Shade::kCylinderX, true, true});
    Box(c, x - 13, baseY - 44, 26, 8, stone, kBevel);
    Box(c, x - 13, baseY - 156, 26, 8, stone, kBevel);
  }
  Poly(c, {{cx - 140, baseY - 156}, {cx + 140, baseY - 156}, {cx, baseY - 214}}, stone, kBevel);
  Box(c, cx - 150, baseY - 164, 300, 10, stone, kBevel);
}

// Draws frame `frame` into a w by h cell with pointers to the named ramps, then enlarges the cell
// by `scale`.
Canvas Figure(EnemyDrawer draw, int w, int h, int frame, const char* body, const char* accent,
              bool strong, int scale) {
  Canvas cell(w, h);
  const EnemyPaint paint{&Pal(body), &Pal(accent), strong};
  draw(cell, frame, paint);
  return Enlarge(cell, scale);
}

// ---- logo and title -------------------------------------------------------------------------

Canvas StartLogo(const Story& story) {
  // The gold ring is an 8 px band (radius 88 to 96) around the eight-pointed star.
  Canvas c(kScreenW, kScreenH, Rgb(0, 0, 0));
  Shape ring(kScreenW, kScreenH);
  ring.Ring(320, 200, 96, 88);
  ring.Paint(c, Pal("gold"), kBevel);
  Poly(c, {{320, 128}, {336, 184}, {392, 200}, {336, 216}, {320, 272}, {304, 216}, {248, 200}, {304, 184}}, Pal("ice"), kBevel);
  for (int k = 0; k < 4; ++k) {
    // Radius 92 puts the four gems on the middle of the ring band, at 45, 135, 225 and 315.
    const Vec at = Polar({320, 200}, 45 + k * 90, 92);
    Gem(c, at.x, at.y, 11, Pal(kTreasureRamps[k]));
  }
  const auto& lines = Lines(story, "logo");
  // Only the first line of the "logo" section is used.
  if (!lines.empty()) BigText(c, lines[0], 28, 320, 330, Pal("ui_silver"), Rgb(24, 24, 40));
  return c;
}

// The program's icon for the desktop and the window: the start logo's emblem alone.
Canvas ProgramIcon() {
  constexpr int kSize = 128;
  // The logo's emblem scaled to 128 px: ring 48 to 56, star points 46 px out, gems at radius 52.
  Canvas c(kSize, kSize, Rgb(16, 14, 30));
  Shape ring(kSize, kSize);
  ring.Ring(64, 64, 56, 48);
  ring.Paint(c, Pal("gold"), kBevel);
  Poly(c, {{64, 18}, {74, 54}, {110, 64}, {74, 74}, {64, 110}, {54, 74}, {18, 64}, {54, 54}}, Pal("ice"), kBevel);
  for (int k = 0; k < 4; ++k) {
    const Vec at = Polar({64, 64}, 45 + k * 90, 52);
    Gem(c, at.x, at.y, 10, Pal(kTreasureRamps[k]));
  }
  return c;
}

Canvas TitleSky(bool night) {
  Canvas c(kScreenW, kScreenH);
  if (night) {
    Gradient(c, {Rgb(14, 10, 40), Rgb(34, 20, 70), Rgb(80, 34, 96), Rgb(150, 60, 100), Rgb(220, 110, 90)}, 0, kScreenH);
    StarField(c, 21, 180, 0, 300);
    Ball(c, 480, 110, 34, 34, Pal("yellow"), {Shade::kSphere, false, true});
    // Night has stars in the top 300 rows, a moon and sparse dusky clouds; day has a blue gradient
    // with denser white clouds.
    Clouds(c, 23, 160, 380, 0.35, Rgb(120, 70, 120), Rgb(80, 46, 100));
  } else {
    Gradient(c, {Rgb(48, 104, 208), Rgb(70, 130, 222), Rgb(104, 166, 236), Rgb(150, 200, 246), Rgb(200, 230, 252)}, 0, kScreenH);
    Clouds(c, 31, 60, 420, 0.45, Rgb(255, 255, 255), Rgb(212, 224, 244));
  }
  return c;
}

Canvas TitleForeground() {
  Canvas c(kScreenW, kScreenH);
  // Layers go from far to near: far ridge, tower, middle ridge, firs, then the near ridge, which
  // covers the tree bases.
  Ridge(c, 41, 330, 50, 2, Rgb(96, 120, 160), Rgb(130, 152, 190));
  // A far tower on the ridge, the labyrinth of the title.
  Box(c, 470, 220, 30, 180, Pal("violetstone"), {Shade::kCylinderX, true, true});
  Poly(c, {{462, 222}, {508, 222}, {485, 186}}, Pal("roof"), kBevel);
  Box(c, 480, 250, 10, 14, Pal("yellow"), kFlatLine);
  Ridge(c, 43, 390, 36, 3, Rgb(60, 128, 70), Rgb(98, 170, 88));
  for (int k = 0; k < 21; ++k) {
    // The gaps vary with k % 3, and the last tree (k = 20) stands at x 654, past the right edge.
    // Bases vary with k % 4 and heights range from 44 to 64.
    const double x = k * 32 + (k % 3) * 7;
    Fir(c, x, 404 - (k % 4) * 4, 44 + (k % 3) * 10, Pal("leaf"));
  }
  Ridge(c, 47, 440, 18, 4, Rgb(44, 104, 56), Rgb(76, 146, 70));
  return c;
}

Canvas TitleLogo(const Story& story, bool alternative) {
  Canvas c(548, 230);
  const auto& lines = Lines(story, "title");
  const Ramp& fill = alternative ? Pal("pink") : Pal("gold");
  const Colour outline = alternative ? Rgb(40, 8, 40) : Rgb(40, 20, 8);
  for (int k = 0; k < 4; ++k) {
    // Gems k 0 and 1 sit at x 26 and 66, k 2 and 3 at 482 and 522; the inner two are 16 px lower.
    const double x = k < 2 ? 26 + k * 40 : 482 + (k - 2) * 40;
    Gem(c, x, 72 + ((k == 1 || k == 2) ? 16 : 0), 16, Pal(kTreasureRamps[k]));
  }
  if (!lines.empty()) {
    // A long name (the English one) is set smaller so that it stays between the gems.
    constexpr int kRoom = 380;
    const int width = RenderText(lines[0], 64).width;
    // Integer scaling to fit 380 px: a 500 px line gives 64 * 380 / 500 = 48. It is moved down (64
    // - 48) / 2 = 8 px to stay centred on the same band.
    const int size = width > kRoom ? 64 * kRoom / width : 64;
    BigText(c, lines[0], size, 274, 40 + (64 - size) / 2, fill, outline);
  }
  if (lines.size() > 1) BigText(c, lines[1], 22, 274, 140, Pal("ui_silver"), outline);
  if (alternative) {
    Box(c, 194, 180, 160, 34, Pal("red"), kBevel);
    // The label is passed as plain ASCII letters, not through Sjis.
    BigText(c, "ANOTHER", 22, 274, 186, Pal("white"), Rgb(60, 8, 16));
  }
  return c;
}

// ---- opening --------------------------------------------------------------------------------

Canvas OpeningShrine() {
  Canvas c(kScreenW, kScreenH);
  NightSky(c, 330, 51);
  Ground(c, 330, {Rgb(40, 48, 70), Rgb(30, 36, 56), Rgb(22, 26, 42)});
  Shrine(c, 320, 330, Pal("marble"));
  // Treasures at x 248 to 392, 48 apart, alternating 10 px in height.
  for (int k = 0; k < 4; ++k) Treasure(c, k, 248 + k * 48, 210 + (k % 2) * 10, 12);
  return c;
}

Canvas OpeningTheft() {
  Canvas c(kScreenW, kScreenH);
  Gradient(c, {Rgb(10, 4, 18), Rgb(30, 8, 36), Rgb(60, 14, 46), Rgb(90, 24, 50)}, 0, 360);
  Ball(c, 520, 90, 40, 40, Pal("red"), {Shade::kSphere, false, true});
  Ground(c, 360, {Rgb(30, 16, 34), Rgb(20, 10, 24)});
  // Four labyrinths on the horizon, and the treasures falling toward them.
  const double places[4] = {90, 240, 400, 560};
  for (int k = 0; k < 4; ++k) {
    const double x = places[k];
    Poly(c, {{x - 30, 362}, {x - 20, 300}, {x, 280}, {x + 20, 300}, {x + 30, 362}}, Pal("darkstone"), kBevel);
    const Vec from{320, 150};
    const Vec to{x, 290};
    // Twelve faint glows per treasure, from (320, 150) toward (x, 290), lifted by a sine arc that
    // peaks 60 px up halfway along.
    for (int s = 0; s < 12; ++s) {
      const Vec p = from + (to - from) * (s / 12.0);
      Glow(c, p.x, p.y - std::sin(s / 12.0 * M_PI) * 60, 6, Pal(kTreasureRamps[k])[2], 0.25);
    }
    // Each treasure is drawn a quarter of the way back from its labyrinth, 60 px above its top.
    Treasure(c, k, to.x + (from.x - to.x) * 0.25, to.y - 60, 9);
  }
  // Frame 5 of the shadow at 3x gives 192 px, so x 224 centres it on 320.
  c.Blit(Figure(DrawShadow, 64, 64, 5, "shadow", "yellow", false, 3), 224, 40);
  return c;
}

Canvas OpeningDeparture() {
  Canvas c(kScreenW, kScreenH);
  Gradient(c, {Rgb(60, 70, 150), Rgb(130, 100, 170), Rgb(230, 130, 130), Rgb(250, 190, 120), Rgb(255, 228, 160)}, 0, 360);
  Glow(c, 470, 320, 120, Rgb(255, 220, 150), 0.8);
  Ball(c, 470, 320, 40, 40, Pal("yellow"), {Shade::kFlat, false, true});
  Ridge(c, 61, 320, 30, 2, Rgb(110, 90, 130), Rgb(140, 110, 150));
  Ridge(c, 63, 372, 24, 3, Rgb(60, 110, 70), Rgb(96, 150, 84));
  // The cave mouth of the training grounds.
  Ground(c, 330, {Rgb(70, 130, 70), Rgb(60, 116, 64), Rgb(52, 100, 56)});
  Shape cave(kScreenW, kScreenH);
  cave.Ellipse(520, 300, 60, 50).Rect(460, 300, 120, 34);
  cave.Paint(c, Pal("stone"), kBevel);
  // The dark opening is a flat ellipse and box over the stone arch painted before it.
  Ball(c, 520, 312, 36, 34, Pal("black"), {Shade::kFlat, true, false});
  Box(c, 484, 312, 72, 22, Pal("black"), {Shade::kFlat, false, false});
  c.Blit(Enlarge(HeroFigure(0), 3), 110, 150);
  return c;
}

Canvas WithText(const Canvas& picture, const std::vector<std::string>& lines) {
  Canvas c = picture;
  // 28 per line matches TextPanel's default line height, so the panel ends 20 px above the bottom.
  // Three lines give height 108 and y = 352.
  const int height = static_cast<int>(lines.size()) * 28 + 24;
  TextPanel(c, lines, kScreenH - height - 20);
  return c;
}

// ---- seal and ending ------------------------------------------------------------------------

Canvas SealChamber(bool sealed) {
  Canvas c(kScreenW, kScreenH);
  const Ramp& marble = Pal("marble");
  Gradient(c, sealed ? std::vector<Colour>{Rgb(120, 110, 150), Rgb(170, 160, 190), Rgb(220, 212, 230)}
                     : std::vector<Colour>{Rgb(20, 18, 40), Rgb(40, 34, 70), Rgb(60, 50, 96)},
           0, kScreenH);
  for (const double x : {10.0, 126.0, 478.0, 596.0}) Box(c, x, 0, 36, 420, marble, {Shade::kCylinderX, true, true});
  Box(c, 0, 400, kScreenW, 80, marble, kBevel);
  Shape circle(kScreenW, kScreenH);
  circle.Ring(320, 300, 150, 146).Ring(320, 300, 110, 108);
  // Sealed, the double ring uses the light gold [3] on a pale room; unsealed, it uses [1] on a
  // dark one.
  circle.Fill(c, Pal("gold")[sealed ? 3 : 1]);
  // Pedestals under the four places of the treasures.
  const Vec places[4] = {{78, 152}, {206, 184}, {430, 184}, {558, 152}};
  for (const Vec& p : places) {
    Box(c, p.x - 22, p.y + 28, 44, 10, marble, kBevel);
    // The column runs from under the cap down to the floor top at 400.
    Box(c, p.x - 14, p.y + 38, 28, 400 - p.y - 38, marble, {Shade::kCylinderX, true, true});
  }
  if (sealed) {
    for (int k = 0; k < 7; ++k) {
      Shape ray(kScreenW, kScreenH);
      ray.Polygon({{300.0 + k * 8, 0}, {318.0 + k * 8, 0}, {260.0 + k * 30, 480}, {230.0 + k * 30, 480}});
      // Each ray is filled on a copy, and only the pixels that changed are mixed 18% into the
      // picture. Where the seven rays overlap the light adds up; pixels already equal to the ray
      // colour are left as they are.
      Canvas light = c;
      ray.Fill(light, Rgb(255, 250, 220));
      for (size_t i = 0; i < c.pixels().size(); ++i) {
        if (light.pixels()[i] != c.pixels()[i]) c.pixels()[i] = Mix(c.pixels()[i], light.pixels()[i], 0.18);
      }
    }
  }
  return c;
}

Canvas RestoredShrine() {
  Canvas c(kScreenW, kScreenH);
  Gradient(c, {Rgb(70, 140, 230), Rgb(130, 190, 245), Rgb(200, 232, 255)}, 0, 330);
  Clouds(c, 71, 20, 200, 0.4, Rgb(255, 255, 255), Rgb(214, 228, 246));
  Ground(c, 330, {Rgb(96, 170, 90), Rgb(70, 140, 70)});
  Shrine(c, 320, 330, Pal("marble"));
  // The same layout as OpeningShrine, in daylight, with all four treasures at one height.
  for (int k = 0; k < 4; ++k) Treasure(c, k, 248 + k * 48, 210, 12);
  return c;
}

Canvas HomeAtDusk() {
  Canvas c(kScreenW, kScreenH);
  Gradient(c, {Rgb(70, 60, 140), Rgb(190, 110, 130), Rgb(250, 170, 110)}, 0, 370);
  Ridge(c, 81, 330, 30, 2, Rgb(100, 80, 120), Rgb(130, 100, 140));
  Ground(c, 360, {Rgb(80, 130, 70), Rgb(60, 110, 60)});
  Box(c, 300, 230, 200, 130, Pal("plaster"), kBevel);
  Poly(c, {{280, 236}, {520, 236}, {400, 150}}, Pal("roof"), kBevel);
  Box(c, 380, 290, 40, 70, Pal("red"), kBevel);
  Box(c, 320, 260, 40, 36, Pal("yellow"), {Shade::kFlat, true, true});
  Box(c, 440, 260, 40, 36, Pal("yellow"), {Shade::kFlat, true, true});
  // The hero at 2x in front of the house.
  c.Blit(Enlarge(HeroFigure(0), 2), 236, 232);
  return c;
}

Canvas Credits(const std::vector<std::string>& lines, int parade, uint32_t seed) {
  Canvas c(kScreenW, kScreenH);
  Gradient(c, {Rgb(10, 10, 30), Rgb(24, 20, 56), Rgb(40, 30, 80)}, 0, kScreenH);
  StarField(c, seed, 160, 0, kScreenH);
  for (size_t i = 0; i < lines.size(); ++i) {
    // The first line is the page title, larger and gold; the rest are silver, 56 px apart from y
    // 150.
    BigText(c, lines[i], i == 0 ? 30 : 22, 320, 150 + static_cast<int>(i) * 56, i == 0 ? Pal("gold") : Pal("ui_silver"), Rgb(10, 8, 24));
  }
  // A parade of the creatures met on the way.
  struct Walker {
    EnemyDrawer draw;
    int w, h;
    const char* body;
    const char* accent;
  };
  const Walker walkers[5][3] = {
      {{DrawSlime, 64, 64, "blue", "cyan"}, {DrawSlime, 64, 64, "green", "yellow"}, {DrawSlime, 64, 64, "red", "orange"}},
      {{DrawBat, 32, 32, "grey", "red"}, {DrawBee, 32, 32, "yellow", "black"}, {DrawFireball, 32, 32, "fire", "yellow"}},
      {{DrawMushroom, 64, 64, "brown", "bone"}, {DrawTurtle, 64, 32, "green", "moss"}, {DrawCat, 64, 32, "brown", "bone"}},
      {{DrawSkeleton, 64, 64, "bone", "cyan"}, {DrawWerewolf, 64, 64, "brown", "bone"}, {DrawLizard, 64, 64, "blue", "sand"}},
      {{DrawWisp, 64, 64, "green", "yellow"}, {DrawEyeball, 64, 64, "purple", "red"}, {DrawJellyfish, 32, 64, "blue", "cyan"}},
  };
  for (int k = 0; k < 3; ++k) {
    // parade % 5 picks a row, and the ending pages pass 0 to 4, so each page shows a different
    // trio.
    const Walker& w = walkers[parade % 5][k];
    // 32 px cells are drawn at 3x (96 px), larger ones at 2x. Frames alternate with k % 2.
    const int scale = w.w == 32 ? 3 : 2;
    const Canvas figure = Figure(w.draw, w.w, w.h, k % 2, w.body, w.accent, false, scale);
    // Figures are centred on x 142, 312 and 482 and stand on y 430.
    c.Blit(figure, 110 + k * 170 - figure.width() / 2 + 32, 430 - figure.height());
  }
  return c;
}

Canvas TheEnd(const std::vector<std::string>& lines) {
  // Reuses the day title sky and foreground as the last page.
  Canvas c = TitleSky(false);
  c.Blit(TitleForeground(), 0, 0);
  if (!lines.empty()) BigText(c, lines[0], 64, 320, 120, Pal("gold"), Rgb(40, 20, 8));
  c.Blit(Enlarge(HeroFigure(0), 3), 224, 232);
  return c;
}

Canvas ScoreScreen(const std::vector<std::string>& lines, bool alternative) {
  Canvas c(kScreenW, kScreenH);
  Gradient(c, alternative ? std::vector<Colour>{Rgb(40, 8, 24), Rgb(70, 16, 40), Rgb(40, 8, 30)}
                          : std::vector<Colour>{Rgb(8, 16, 44), Rgb(20, 32, 80), Rgb(10, 18, 50)},
           0, kScreenH);
  StarField(c, alternative ? 91 : 93, 120, 0, kScreenH);
  // A frame from x 40 to 599 and y 100 to 429, with the inside darkened 45% toward black.
  for (int y = 100; y < 430; ++y) {
    for (int x = 40; x < 600; ++x) {
      const bool edge = y == 100 || y == 429 || x == 40 || x == 599;
      if (edge) c.Set(x, y, Pal("ui_frame")[2]);
      else c.Blend(x, y, Rgb(0, 0, 0), 0.45);
    }
  }
  if (!lines.empty()) BigText(c, lines[0], 36, 320, 36, Pal("gold"), Rgb(20, 10, 4));
  // The four treasure gems in a row, 52 px apart, inside the frame near its bottom.
  for (int k = 0; k < 4; ++k) Gem(c, 360 + k * 52, 380, 14, Pal(kTreasureRamps[k]));
  // A closing line under the frame: the score screen is the first place a finished game is
  // shown, so it tells the player what the best score just opened on the title.
  if (lines.size() > 1) BigText(c, lines[1], 18, 320, 446, Pal("ui_silver"), Rgb(10, 8, 24));
  return c;
}

// ---- home and shop ------------------------------------------------------------------------------

Canvas RoomBase(const Ramp& wall, const Ramp& floor) {
  Canvas c(kScreenW, kScreenH);
  // Wall rows 0 to 359 use wall[1] for a vertical seam every 64 px and 2 px bands every 120 rows;
  // the rest is wall[2].
  for (int y = 0; y < 360; ++y) {
    for (int x = 0; x < kScreenW; ++x) {
      const bool seam = x % 64 == 0;
      c.Set(x, y, seam ? wall[1] : (y % 120 < 2 ? wall[1] : wall[2]));
    }
  }
  for (int y = 360; y < kScreenH; ++y) {
    for (int x = 0; x < kScreenW; ++x) {
      const int plank = (y - 360) / 20;
      // Planks are 20 px tall, and each row shifts its joints by 70 px modulo 160, so joints in
      // neighbouring rows do not line up.
      const bool seam = (y - 360) % 20 == 0 || (x + plank * 70) % 160 == 0;
      c.Set(x, y, seam ? floor[1] : floor[2]);
    }
  }
  // A skirting board over the joint between wall and floor.
  Box(c, 0, 352, kScreenW, 10, floor, kBevel);
  return c;
}

Canvas HomeRoom() {
  Canvas c = RoomBase(Pal("plaster"), Pal("wood"));
  Box(c, 60, 60, 140, 110, Pal("darkwood"), kBevel);
  const std::vector<Colour> sky{Rgb(90, 150, 228), Rgb(150, 200, 246), Rgb(200, 230, 252)};
  // The sky is banded inside an 8 px frame: 124 by 94 px, with t going from 0 to 1 over those 94
  // rows. A mullion at x 130 splits it.
  for (int y = 68; y < 162; ++y) {
    for (int x = 68; x < 192; ++x) c.Set(x, y, Banded(sky, (y - 68) / 94.0, x, y));
  }
  Stroke(c, {130, 68}, {130, 162}, 2, Pal("darkwood")[2]);
  Box(c, 420, 40, 160, 312, Pal("darkwood"), kBevel);
  for (int s = 0; s < 4; ++s) {
    Box(c, 428, 60 + s * 72, 144, 8, Pal("wood"), kBevel);
    for (int b = 0; b < 8; ++b) {
      static const char* const kBooks[4] = {"red", "blue", "green", "gold"};
      // Books shrink by 4 px for each step of b % 3 while their top moves down 4, so every bottom
      // stays at 60 + s * 72, the shelf top. Colours rotate with (b + s) % 4.
      Box(c, 432 + b * 17, 24 + s * 72 + (b % 3) * 4, 14, 36 - (b % 3) * 4, Pal(kBooks[(b + s) % 4]), kBevel);
    }
  }
  // The bed: a red cover, a dark wooden headboard and a white pillow.
  Box(c, 230, 250, 160, 100, Pal("red"), kBevel);
  Box(c, 230, 230, 40, 120, Pal("darkwood"), kBevel);
  Box(c, 250, 236, 60, 24, Pal("white"), kBevel);
  return c;
}

Canvas ShopRoom() {
  Canvas c = RoomBase(Pal("sandstone"), Pal("darkwood"));
  for (int s = 0; s < 3; ++s) {
    Box(c, 40, 80 + s * 90, 560, 10, Pal("wood"), kBevel);
    for (int b = 0; b < 14; ++b) {
      static const char* const kPotions[4] = {"life", "magic_bar", "green", "gold"};
      // Fourteen bottles 40 px apart, from x 60 to 580, on each of three shelves 90 px apart.
      const double x = 60 + b * 40, y = 70 + s * 90;
      Ball(c, x, y - 6, 10, 10, Pal(kPotions[(b + s) % 4]), kBall);
      // The neck spans y - 26 to y - 16, exactly on top of the ball, whose radius is 10 and centre
      // y - 6.
      Box(c, x - 4, y - 26, 8, 10, Pal("ice"), kBevel);
    }
  }
  // The counter across the room at y 330.
  Box(c, 0, 330, kScreenW, 40, Pal("wood"), kBevel);
  return c;
}

Canvas Shopkeeper() {
  // Drawn additively over the shop: light figures on black.
  Canvas c(200, 260, Rgb(0, 0, 0));
  Poly(c, {{60, 120}, {140, 120}, {170, 260}, {30, 260}}, Pal("teal"), {Shade::kGradientY, true, true});
  Ball(c, 100, 92, 34, 32, Pal("skin"), kMatte);
  Poly(c, {{50, 80}, {150, 80}, {128, 20}, {100, 4}, {72, 20}}, Pal("purple"), kBevel);
  Ball(c, 100, 80, 58, 8, Pal("purple"), kBevel);
  Ball(c, 88, 96, 3, 4, Pal("black"), kFlatBare);
  Ball(c, 114, 96, 3, 4, Pal("black"), kFlatBare);
  Stroke(c, {90, 110}, {110, 110}, 1.2, Pal("flesh")[0]);
  Gem(c, 100, 150, 10, Pal("gold"));
  return c;
}

}  // namespace

// The pictures with words, from the texts of `source`, named with `folder` in front ("" or
// "en/", where the game looks for a picture in English).
void AddWordedPictureJobs(std::vector<Job>& jobs, Pack& pack, const std::string& source,
                          const std::string& folder) {
  // story and folder are captured by value, so each job keeps its own copy after this function
  // returns.
  const Story story = ReadStory(pack, source);
  jobs.push_back({"title", [story, folder](Pack& p) {
                    p.SavePicture(folder + "circle_logo.png", StartLogo(story), Key::kBlack);
                    p.SavePicture(folder + "bg_title02.png", TitleLogo(story, false), Key::kGreen);
                    p.SavePicture(folder + "bg_title04.png", TitleLogo(story, true), Key::kGreen);
                  }});
  jobs.push_back({"opening", [story, folder](Pack& p) {
                    // The three pages are painted again in this job and each one gets its
                    // section's text. The "-2" files have text; the "-1" files saved by
                    // AddStoryJobs have none.
                    const Canvas pages[3] = {OpeningShrine(), OpeningTheft(), OpeningDeparture()};
                    const char* const keys[3] = {"opening1", "opening2", "opening3"};
                    for (int k = 0; k < 3; ++k) {
                      const std::string n = std::to_string(k + 1);
                      p.SavePicture(folder + "bg_opening" + n + "-2.png", WithText(pages[k], Lines(story, keys[k])), Key::kBlack);
                    }
                  }});
  jobs.push_back({"ending", [story, folder](Pack& p) {
                    p.SavePicture(folder + "bg_ending_01.png", WithText(RestoredShrine(), Lines(story, "ending1")), Key::kBlack);
                    p.SavePicture(folder + "bg_ending_02.png", WithText(HomeAtDusk(), Lines(story, "ending2")), Key::kBlack);
                    // k 3 to 7 gives files bg_ending_03 to 07, keys ending3 to ending7, parade
                    // rows 0 to 4 and star seeds 103 to 107.
                    for (int k = 3; k <= 7; ++k) {
                      const std::string key = "ending" + std::to_string(k);
                      p.SavePicture(folder + "bg_ending_0" + std::to_string(k) + ".png",
                                    Credits(Lines(story, key.c_str()), k - 3, 100 + k), Key::kBlack);
                    }
                    p.SavePicture(folder + "bg_ending_08.png", TheEnd(Lines(story, "ending8")), Key::kBlack);
                    p.SavePicture(folder + "bg_score_01.png", ScoreScreen(Lines(story, "score"), false), Key::kBlack);
                    p.SavePicture(folder + "bg_score_02.png", ScoreScreen(Lines(story, "score_alt"), true), Key::kBlack);
                  }});
}

void AddStoryJobs(std::vector<Job>& jobs, Pack& pack) {
  // Worded pictures are made twice, from the Japanese story at the root and from the English one
  // under "en/". The pictures without words below are saved once.
  AddWordedPictureJobs(jobs, pack, "story.txt", "");
  AddWordedPictureJobs(jobs, pack, "en/story.txt", "en/");
  jobs.push_back({"title", [](Pack& p) {
                    p.SavePicture("icon.png", ProgramIcon(), Key::kBlack);
                    p.SavePicture("bg_sky.png", TitleSky(false), Key::kBlack);
                    p.SavePicture("bg_sky2.png", TitleSky(true), Key::kBlack);
                    p.SavePicture("bg_title01.png", TitleForeground(), Key::kGreen);
                  }});
  jobs.push_back({"opening", [](Pack& p) {
                    const Canvas pages[3] = {OpeningShrine(), OpeningTheft(), OpeningDeparture()};
                    for (int k = 0; k < 3; ++k) {
                      p.SavePicture("bg_opening" + std::to_string(k + 1) + "-1.png", pages[k], Key::kBlack);
                    }
                  }});
  jobs.push_back({"ending", [](Pack& p) {
                    p.SavePicture("bg_ending_demo_1.png", SealChamber(false), Key::kBlack);
                    p.SavePicture("bg_ending_demo_2.png", SealChamber(true), Key::kBlack);
                  }});
  jobs.push_back({"home and shop", [](Pack& p) {
                    p.SavePicture("ev_shop02.jpg", HomeRoom(), Key::kBlack);
                    p.SavePicture("ev_shop01.jpg", ShopRoom(), Key::kBlack);
                    p.SavePicture("ev_shopkeeper.png", Shopkeeper(), Key::kBlack);
                  }});
}

}  // namespace content
