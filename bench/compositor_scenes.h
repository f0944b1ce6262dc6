// The compositor's benchmark scenes, shared by bench/compositor.cpp and the compositor's tests:
// the pictures (noise, keyed shapes, glows, a glyph mask) and the draw lists of a typical and a
// heavy play frame, and drawing such a list through the kit. The pictures are made from fixed
// seeds, so every build draws the same frames.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <random>
#include <utility>
#include <vector>

#include "platform/internal.h"
#include "platform/kit.h"
#include "platform/runner.h"

namespace compositor_scenes {

using platform::kScreenHeight;
using platform::kScreenWidth;

// Fixed seeds below make every draw depend on call order, so reordering any add or list step
// changes the pictures and frames.
constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kKeyGreen = 0x00FF00;
constexpr uint32_t kOpaque = 0xFF000000u;
constexpr int kTileCount = 8;
constexpr int kSpriteSizes[] = {32, 48, 64, 96, 128, 256};
constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 16;

// ---- pictures -----------------------------------------------------------------------------------

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0xAARRGGBB, key pixels opaque green as a picture file gives
};

inline Picture Noise(int width, int height, std::mt19937* random) {
  Picture p{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
  // One generator draw per pixel in row order: the low 24 bits become the colour and the alpha is
  // forced opaque.
  for (uint32_t& pixel : p.pixels) pixel = kOpaque | ((*random)() & 0xFFFFFF);
  return p;
}

// Noise inside an ellipse, key green outside: the shape of a sprite, a tile edge or a bullet.
inline Picture Keyed(int width, int height, std::mt19937* random) {
  Picture p = Noise(width, height, random);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Pixel centres are mapped into -0.5..0.5 on each axis, and 0.25 is 0.5 squared, so the
      // ellipse touches the four edge midpoints. For example, the corner pixel of a 32 x 32
      // picture gives dx = dy ≈ -0.484 and a sum of 0.469, so it turns key green.
      const double dx = (x + 0.5) / width - 0.5, dy = (y + 0.5) / height - 0.5;
      if (dx * dx + dy * dy > 0.25) p.pixels[y * width + x] = kOpaque | kKeyGreen;
    }
  }
  return p;
}

// A soft glow on black for the additive effects, and a dark vignette for the subtractive mask.
inline Picture Glow(int width, int height, bool inverted) {
  Picture p{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const double dx = (x + 0.5) / width - 0.5, dy = (y + 0.5) / height - 0.5;
      // The level is 1 at the centre and falls linearly to 0 at normalised radius 0.5; the corners
      // clamp to 0, or to 1 once inverted.
      double level = std::max(0.0, 1.0 - 2.0 * std::sqrt(dx * dx + dy * dy));
      if (inverted) level = 1.0 - level;
      const uint32_t v = static_cast<uint32_t>(level * 255.0);
      // Warm tint: full red, three quarters green, half blue. At level 1, v = 255 gives red 255,
      // green 191 and blue 127.
      p.pixels[y * width + x] = kOpaque | (v << 16) | ((v * 3 / 4) << 8) | (v / 2);
    }
  }
  return p;
}

struct PictureSet {
  std::vector<Picture> pictures;
  // Indices into pictures. Tiles and sprites name the first of consecutive runs (tiles + 0..7,
  // sprites + 0..5), which the draw lists offset from.
  int background = 0, tiles = 0, sprites = 0, bullet = 0, effect = 0, shade = 0, glyph = 0;
};

inline PictureSet MakePictures() {
  std::mt19937 random(7);
  PictureSet set;
  auto add = [&set](Picture p) {
    set.pictures.push_back(std::move(p));
    // The index of the picture just added.
    return static_cast<int>(set.pictures.size()) - 1;
  };
  set.background = add(Noise(kScreenWidth, kScreenHeight, &random));
  set.tiles = add(Keyed(32, 32, &random));
  for (int i = 1; i < kTileCount; ++i) add(Keyed(32, 32, &random));
  set.sprites = add(Keyed(kSpriteSizes[0], kSpriteSizes[0], &random));
  for (size_t i = 1; i < std::size(kSpriteSizes); ++i) {
    add(Keyed(kSpriteSizes[i], kSpriteSizes[i], &random));
  }
  set.bullet = add(Keyed(24, 24, &random));
  set.effect = add(Glow(80, 80, false));
  set.shade = add(Glow(kScreenWidth, kScreenHeight, true));
  Picture glyph{kGlyphWidth, kGlyphHeight, std::vector<uint32_t>(kGlyphWidth * kGlyphHeight)};
  // The glyph holds 1 or 0 rather than a colour. Since 7 and 3 share no factor, every pixel whose
  // index is not a multiple of 3 is set, two in three.
  for (int i = 0; i < kGlyphWidth * kGlyphHeight; ++i) glyph.pixels[i] = (i * 7) % 3 ? 1 : 0;
  set.glyph = add(std::move(glyph));
  return set;
}

// ---- draw lists ---------------------------------------------------------------------------------

enum class Op { Blend, Region, Image, Mirrored, Stretched, Rotated, Fill, Outline, Mask };

struct Draw {
  Op op = Op::Image;
  int picture = 0;
  int x = 0, y = 0, a = 0, b = 0, c = 0, d = 0;  // per op: position, size, source point
  double scale = 1.0, angle = 0.0;
  // Passed straight to the kit's draw calls; draws of black-backed or full pictures set it to 0.
  int transparent = 1;
  uint32_t colour = 0;
};

// The picture stays 0, so DrawWithKit's handle lookup for a blend entry still reads index 0.
inline Draw Blend(int mode, int value) {
  Draw d;
  d.op = Op::Blend;
  d.a = mode;
  d.b = value;
  return d;
}

inline void AddRotatedBullets(std::vector<Draw>* list, int count, std::mt19937* random,
                              const PictureSet& set) {
  for (int i = 0; i < count; ++i) {
    Draw d;
    d.op = Op::Rotated;
    d.picture = set.bullet;
    d.x = static_cast<int>((*random)() % kScreenWidth);
    d.y = static_cast<int>((*random)() % kScreenHeight);
    // A random angle in thousandths, from 0 to 6.282 radians; the scale stays 1.0.
    d.angle = ((*random)() % 6283) / 1000.0;
    list->push_back(d);
  }
}

inline void AddEffects(std::vector<Draw>* list, int count, std::mt19937* random,
                       const PictureSet& set) {
  list->push_back(Blend(kBlendAdd, 192));
  for (int i = 0; i < count; ++i) {
    Draw d;
    d.picture = set.effect;
    // The x range is -60 to kScreenWidth - 21 (y likewise), so 80-pixel glows can hang off the
    // left and top edges.
    d.x = static_cast<int>((*random)() % (kScreenWidth + 40)) - 60;
    d.y = static_cast<int>((*random)() % (kScreenHeight + 40)) - 60;
    d.transparent = 0;
    list->push_back(d);
  }
  // Restores opaque blending so the draws that follow are not added.
  list->push_back(Blend(kBlendOpaque, 255));
}

inline void AddHud(std::vector<Draw>* list, const PictureSet& set) {
  // The second corner goes in a and b, and DrawWithKit passes it as a corner, not a size.
  auto rect = [list](Op op, int x1, int y1, int x2, int y2, uint32_t colour) {
    Draw d;
    d.op = op;
    d.x = x1, d.y = y1, d.a = x2, d.b = y2;
    d.colour = colour;
    list->push_back(d);
  };
  // The alpha of 160 covers only the panel fill; the bars and outlines after it are opaque.
  list->push_back(Blend(kBlendAlpha, 160));
  rect(Op::Fill, 8, 400, 632, 472, 0x102040);
  list->push_back(Blend(kBlendOpaque, 255));
  for (int bar = 0; bar < 3; ++bar) {
    const int top = 410 + bar * 20;
    rect(Op::Fill, 20, top, 220, top + 12, 0x303030);
    // The fill widths are 60, 120 and 180 of the 200-pixel track, and the colour steps by 0x2020,
    // so bar 2 is 0xE08060.
    rect(Op::Fill, 20, top, 20 + 60 * (bar + 1), top + 12, 0xE04020 + bar * 0x2020);
    // One pixel outside the track on every side.
    rect(Op::Outline, 19, top - 1, 221, top + 13, 0xFFFFFF);
  }
  for (int i = 0; i < 6; ++i) rect(Op::Outline, 260 + i * 60, 410, 300 + i * 60, 450, 0xC0C0C0);
  for (int i = 0; i < 30; ++i) {
    Draw d;
    d.op = Op::Mask;
    d.picture = set.glyph;
    // Glyphs step 9 pixels, one wider than the 8-pixel glyph.
    d.x = 260 + i * 9;
    d.y = 452;
    d.colour = 0xFFFFFF;
    list->push_back(d);
  }
}

inline std::vector<Draw> TypicalFrame(const PictureSet& set) {
  std::mt19937 random(11);
  std::vector<Draw> list;
  list.push_back(Blend(kBlendOpaque, 255));
  for (int piece = 0; piece < 4; ++piece) {  // the background in four parts
    Draw d;
    d.op = Op::Region;
    d.picture = set.background;
    d.a = (piece % 2) * 320;
    d.b = (piece / 2) * 240;
    // The source point equals the destination, so the four 320 x 240 pieces put each part of the
    // background where it sits in the picture.
    d.x = d.a, d.y = d.b, d.c = 320, d.d = 240;
    d.transparent = 0;
    list.push_back(d);
  }
  for (int row = 0; row < 16; ++row) {
    for (int column = 0; column < 21; ++column) {
      Draw d;
      d.picture = set.tiles + static_cast<int>(random() % kTileCount);
      // 21 columns by 16 rows of 32 pixels, shifted by -13 and -7, so the grid is off the screen's
      // alignment and edge tiles are cut.
      d.x = column * 32 - 13;
      d.y = row * 32 - 7;
      list.push_back(d);
    }
  }
  for (int i = 0; i < 60; ++i) {
    // Cycles through the six sizes, ten sprites each.
    const int kind = i % static_cast<int>(std::size(kSpriteSizes));
    const int size = kSpriteSizes[kind];
    Draw d;
    d.picture = set.sprites + kind;
    // The x range is -size/2 to kScreenWidth + size/2 - 1, so sprites can sit half off any edge.
    d.x = static_cast<int>(random() % (kScreenWidth + size)) - size / 2;
    d.y = static_cast<int>(random() % (kScreenHeight + size)) - size / 2;
    // The i % 5 test wins, so i = 15 is stretched rather than mirrored: 12 stretched, 16 mirrored
    // and 32 plain out of 60. Stretched sprites get their far corner at 1.5 times the size.
    if (i % 5 == 0) {
      d.op = Op::Stretched;
      d.a = d.x + size * 3 / 2;
      d.b = d.y + size * 3 / 2;
    } else if (i % 3 == 0) {
      d.op = Op::Mirrored;
    }
    list.push_back(d);
  }
  // The same generator carries on from the tiles and sprites, so the bullet and effect positions
  // depend on every draw above.
  AddRotatedBullets(&list, 100, &random, set);
  AddEffects(&list, 30, &random, set);
  AddHud(&list, set);
  return list;
}

inline std::vector<Draw> HeavyFrame(const PictureSet& set) {
  std::mt19937 random(13);
  // The heavy frame is the typical frame's whole list with its own extra draws appended.
  std::vector<Draw> list = TypicalFrame(set);
  AddRotatedBullets(&list, 300, &random, set);
  AddEffects(&list, 256, &random, set);
  // The inverted glow is drawn at 0,0 with subtractive blending, darkening the screen more towards
  // the corners.
  list.push_back(Blend(kBlendSubtract, 236));
  Draw shade;
  shade.picture = set.shade;
  shade.transparent = 0;
  list.push_back(shade);
  list.push_back(Blend(kBlendOpaque, 255));
  return list;
}

// ---- the kit ------------------------------------------------------------------------------------

struct KitScene {
  // One handle per picture, in the same order, so a Draw's picture index works here unchanged.
  std::vector<int> handles;
  std::vector<uint8_t> glyphMask;
};

inline KitScene LoadIntoKit(const PictureSet& set) {
  KitScene scene;
  for (const Picture& p : set.pictures) {
    platform::Image image;
    image.width = p.width;
    image.height = p.height;
    image.pixels = p.pixels;
    scene.handles.push_back(platform::StoreImage(std::move(image)));
  }
  // One byte per glyph pixel with a row stride of kGlyphWidth, as DrawMask is called with below.
  for (uint32_t v : set.pictures[set.glyph].pixels) scene.glyphMask.push_back(v ? 1 : 0);
  return scene;
}

inline void DrawWithKit(const KitScene& scene, const std::vector<Draw>& list) {
  ClearScreen();
  for (const Draw& d : list) {
    // Looked up for every entry, blends, rectangles and masks included, so handles must not be
    // empty.
    const int image = scene.handles[d.picture];
    switch (d.op) {
      case Op::Blend: SetBlendMode(d.a, d.b); break;
      case Op::Region:
        DrawImageRegion(d.x, d.y, d.a, d.b, d.c, d.d, image, d.transparent, 0);
        break;
      case Op::Image: DrawImage(d.x, d.y, image, d.transparent); break;
      case Op::Mirrored: DrawImageMirrored(d.x, d.y, image, d.transparent); break;
      case Op::Stretched: DrawImageStretched(d.x, d.y, d.a, d.b, image, d.transparent); break;
      case Op::Rotated:
        DrawImageRotated(d.x, d.y, d.scale, d.angle, image, d.transparent, 0);
        break;
      case Op::Fill: DrawRectangle(d.x, d.y, d.a, d.b, d.colour, 1); break;
      case Op::Outline: DrawRectangle(d.x, d.y, d.a, d.b, d.colour, 0); break;
      case Op::Mask:
        // Mask entries always draw scene.glyphMask; the entry's picture field plays no part.
        platform::DrawMask(d.x, d.y, scene.glyphMask.data(), kGlyphWidth, kGlyphHeight, kGlyphWidth,
                           d.colour);
        break;
    }
  }
}

}  // namespace compositor_scenes
