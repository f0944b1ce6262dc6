// The compositor's fast paths against its reference loops: the multiply-shift divisions proved
// over their whole ranges, the portable and SSE2 span kernels against the reference kernel on
// random spans, the picture runs (keyed, mirrored, clipped, after the key changes, after a
// capture), rotated spans, stretched rows, and the benchmark's whole typical and heavy frames
// pixel for pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/compositor_scenes.h"
#include "platform/compositor_spans.h"
#include "platform/internal.h"
#include "platform/kit.h"
#include "platform/runner.h"

namespace {

using platform::CompositorPath;
using platform::kScreenHeight;
using platform::kScreenWidth;

constexpr uint32_t kOpaque = 0xFF000000u;
constexpr double kHalfPi = 1.57079632679489661923;
// Asking for a path the processor lacks gives the next one down, so every build runs these.
constexpr CompositorPath kFastPaths[] = {CompositorPath::Portable, CompositorPath::Sse2,
                                         CompositorPath::Avx2};

const char* PathName(CompositorPath path) {
  switch (path) {
    case CompositorPath::Reference: return "reference";
    case CompositorPath::Portable: return "portable";
    case CompositorPath::Sse2: return "SSE2";
    case CompositorPath::Avx2: return "AVX2";
  }
  return "?";
}

std::vector<uint32_t> Screen() {
  const uint32_t* pixels = platform::BackBufferPixels();
  return std::vector<uint32_t>(pixels, pixels + kScreenWidth * kScreenHeight);
}

// Names the first screen pixel where `got` differs from `expected`.
::testing::AssertionResult SameScreen(const std::vector<uint32_t>& expected,
                                      const std::vector<uint32_t>& got) {
  for (size_t i = 0; i < expected.size(); ++i) {
    if (expected[i] != got[i]) {
      return ::testing::AssertionFailure()
             << "screen pixel (" << i % kScreenWidth << ", " << i / kScreenWidth << "): reference "
             << std::hex << expected[i] << ", got " << got[i];
    }
  }
  return ::testing::AssertionSuccess();
}

int StorePicture(int width, int height, std::vector<uint32_t> pixels) {
  platform::Image image;
  image.width = width;
  image.height = height;
  image.pixels = std::move(pixels);
  return platform::StoreImage(std::move(image));
}

// Random opaque pixels with about one in `oneIn` each key-coloured, alpha 0 and black, and
// every seventh row from the fourth all key colour, so that rows hold no run, one run or many.
// Sparse specks give the picture runs; dense ones (oneIn 2) give it none.
int SpeckledPicture(int width, int height, int oneIn, std::mt19937* random) {
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint32_t& p = pixels[static_cast<size_t>(y) * width + x];
      const uint32_t roll = (*random)() % (3 * oneIn);
      p = kOpaque | ((*random)() & 0xFFFFFF);
      if (roll == 0 || y % 7 == 3) p = kOpaque | 0x00FF00;
      if (roll == 1) p &= 0x00FFFFFF;
      if (roll == 2) p = kOpaque;  // black: skipped by the additive runs only
    }
  }
  return StorePicture(width, height, std::move(pixels));
}

class CompositorPaths : public testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override {
    Reset();
    platform::UseCompositorPath(platform::FastestCompositorPath());
  }
  static void Reset() {
    platform::UseCompositorPath(platform::FastestCompositorPath());
    SetBlendMode(kBlendOpaque, 255);
    SetTransparentColor(0, 255, 0);
    DeleteAllImages();
    ClearScreen();
  }

  // Runs `draw` (which sets up its own screen and blend) under the reference loops and under
  // every fast path, and expects the same screen from each.
  static void ExpectPathsAgree(const std::function<void()>& draw) {
    platform::UseCompositorPath(CompositorPath::Reference);
    draw();
    const std::vector<uint32_t> reference = Screen();
    for (CompositorPath path : kFastPaths) {
      SCOPED_TRACE(PathName(path));
      platform::UseCompositorPath(path);
      draw();
      EXPECT_TRUE(SameScreen(reference, Screen()));
    }
    platform::UseCompositorPath(platform::FastestCompositorPath());
  }
};

// ---- exact arithmetic ---------------------------------------------------------------------------

TEST(CompositorArithmetic, MultiplyShiftDivisionIsExactOverEverySixteenBitValue) {
  for (uint32_t x = 0; x <= 0xFFFF; ++x) {
    ASSERT_EQ(platform::DivideBy255(x), x / 255) << "x " << x;
  }
}

TEST(CompositorArithmetic, ScaleFactorGivesTheFlooredProductForEveryChannelAndValue) {
  for (int v = 0; v <= 254; ++v) {
    const uint32_t factor = platform::ScaleFactor(v);
    ASSERT_LE(factor, 0xFFFFu) << "the factor fits a 16-bit lane, v " << v;
    for (uint32_t s = 0; s <= 255; ++s) {
      ASSERT_EQ(platform::ScaleChannel(s, factor), s * v / 255) << "s " << s << " v " << v;
    }
  }
}

// ---- span kernels -------------------------------------------------------------------------------

using CompositeFn = platform::CompositeFn;
using FillFn = platform::FillFn;

struct Kernels {
  const char* name;
  CompositeFn composite;
  FillFn fill;
};

std::vector<Kernels> FastKernels() {
  std::vector<Kernels> kernels = {
      {"portable", platform::CompositePortable, platform::FillPortable}};
#if defined(__SSE2__)
  kernels.push_back({"SSE2", platform::CompositeSse2, platform::FillSse2});
#endif
#if defined(ENGINE_AVX2_KERNELS)
  if (platform::Avx2Available()) {
    kernels.push_back({"AVX2", platform::CompositeAvx2, platform::FillAvx2});
  }
#endif
  return kernels;
}

// Every mode, the values where the arithmetic changes form (0, 1, 254, 255) and random ones,
// both directions, keyed and not, and lengths around the four- and eight-pixel steps.
TEST(CompositorKernels, CompositeAndFillMatchTheReferenceKernelOnRandomSpans) {
  std::mt19937 random(2024);
  const int values[] = {0, 1, 2, 127, 128, 192, 236, 254, 255};
  for (const Kernels& kernels : FastKernels()) {
    SCOPED_TRACE(kernels.name);
    for (int round = 0; round < 1500; ++round) {
      const int count = static_cast<int>(random() % 40);
      const int step = round % 2 == 0 ? 1 : -1;
      const bool keyed = round % 3 == 0;
      platform::SpanBlend blend;
      blend.mode = static_cast<int>(random() % 5);
      blend.value = round % 4 == 0 ? static_cast<int>(random() % 256) : values[round % 9];
      blend.keyRgb = round % 5 == 0 ? 0x000000 : 0x00FF00;
      std::vector<uint32_t> source(count + 1);
      for (uint32_t& p : source) {
        p = random();
        if (random() % 6 == 0) p = (p & kOpaque) | blend.keyRgb;
        if (random() % 6 == 0) p &= 0x00FFFFFF;
      }
      std::vector<uint32_t> before(count + 1);
      for (uint32_t& p : before) p = random() & 0x00FFFFFF;
      const uint32_t* src = step > 0 ? source.data() : source.data() + count;
      std::vector<uint32_t> expected = before, got = before;
      platform::CompositeReference(expected.data(), src, count, step, keyed, blend);
      kernels.composite(got.data(), src, count, step, keyed, blend);
      ASSERT_EQ(got, expected) << "composite: mode " << blend.mode << " value " << blend.value
                               << " count " << count << " step " << step << " keyed " << keyed;
      const uint32_t colour = random() & 0x00FFFFFF;
      expected = before;
      got = before;
      platform::FillReference(expected.data(), count, colour, blend);
      kernels.fill(got.data(), count, colour, blend);
      ASSERT_EQ(got, expected) << "fill: mode " << blend.mode << " value " << blend.value
                               << " count " << count;
    }
  }
}

// Every (source, destination, value) channel triple of the alpha mode, whose sum is the widest
// value the kernels divide: the three channels of a pixel carry three triples.
TEST(CompositorKernels, AlphaKernelsAreExactForEveryChannelPairAndValue) {
  constexpr int kPairs = 256 * 256;
  constexpr int kPixels = (kPairs + 2) / 3;
  std::vector<uint32_t> source(kPixels), before(kPixels);
  for (int i = 0; i < kPixels; ++i) {
    uint32_t s = kOpaque, d = 0;
    for (int c = 0; c < 3; ++c) {
      const int pair = std::min(3 * i + c, kPairs - 1);
      s |= static_cast<uint32_t>(pair & 0xFF) << (8 * c);
      d |= static_cast<uint32_t>(pair >> 8) << (8 * c);
    }
    source[i] = s;
    before[i] = d;
  }
  for (const Kernels& kernels : FastKernels()) {
    SCOPED_TRACE(kernels.name);
    for (int v = 0; v <= 255; ++v) {
      const platform::SpanBlend blend{kBlendAlpha, v, 0x00FF00};
      std::vector<uint32_t> expected = before, got = before;
      platform::CompositeReference(expected.data(), source.data(), kPixels, 1, false, blend);
      kernels.composite(got.data(), source.data(), kPixels, 1, false, blend);
      ASSERT_EQ(got, expected) << "value " << v;
    }
  }
}

// ---- picture runs -------------------------------------------------------------------------------

TEST_F(CompositorPaths, KeyedAndAdditiveRunsDrawLikeThePlainLoopsClippedAndMirrored) {
  std::mt19937 random(77);
  const int sparse = SpeckledPicture(45, 23, 24, &random);
  const int dense = SpeckledPicture(45, 23, 2, &random);
  const int modes[][2] = {{kBlendOpaque, 255}, {kBlendAlpha, 100}, {kBlendAdd, 192},
                          {kBlendAdd, 255},    {kBlendSubtract, 236}};
  for (const int picture : {sparse, dense}) {
    for (const auto& mode : modes) {
      for (int transparent : {0, 1}) {
        SCOPED_TRACE(std::string(picture == sparse ? "sparse" : "dense") + " mode " +
                     std::to_string(mode[0]) + " keyed " + std::to_string(transparent));
        ExpectPathsAgree([&] {
          SetBlendMode(kBlendOpaque, 255);
          DrawRectangle(0, 0, kScreenWidth, kScreenHeight, 0x808080, 1);
          SetBlendMode(mode[0], mode[1]);
          DrawImage(10, 10, picture, transparent);
          DrawImageMirrored(100, 10, picture, transparent);
          DrawImage(-20, -5, picture, transparent);
          DrawImageMirrored(kScreenWidth - 30, kScreenHeight - 10, picture, transparent);
          DrawImageRegion(200, 50, 7, 3, 20, 30, picture, transparent, 0);
          DrawImageRegion(260, 50, -4, -2, 30, 15, picture, transparent, 1);
          DrawImageRegion(-3, 120, 30, 5, 40, 10, picture, transparent, 1);
        });
      }
    }
  }
}

// Plain copies wait to be written while other draws come between them: a random play of
// background pieces, solid and holed tiles (whole, regions, mirrored, across the edges, in rows
// down the screen that have the waiting copies written a band at a time), more copies after
// the tiles, more than can wait, rotated, blended draws, shapes and clears that drop what
// waits, must leave the screen the plain loops leave.
TEST_F(CompositorPaths, TilesAndDrawsAmongWaitingCopiesDrawLikeThePlainLoops) {
  std::mt19937 random(31);
  std::vector<uint32_t> wrapPixels(kScreenWidth * kScreenHeight);
  for (uint32_t& p : wrapPixels) p = kOpaque | (random() & 0xFFFFFF);
  const int wrap = StorePicture(kScreenWidth, kScreenHeight, wrapPixels);
  // Columns 0-63 solid, 64-127 holed: rows with no run, one run or many.
  std::vector<uint32_t> tilePixels(128 * 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 128; ++x) {
      uint32_t& p = tilePixels[y * 128 + x];
      p = kOpaque | (random() & 0xFFFFFF);
      if (x >= 64 && (random() % 9 == 0 || y % 7 == 3)) p = kOpaque | 0x00FF00;
      if (x >= 64 && random() % 13 == 0) p &= 0x00FFFFFF;
    }
  }
  const int tiles = StorePicture(128, 64, tilePixels);
  const int block = StorePicture(24, 16, std::vector<uint32_t>(24 * 16, kOpaque | 0x405060));
  const int sprite = SpeckledPicture(37, 29, 6, &random);
  for (int round = 0; round < 24; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ExpectPathsAgree([&] {
      std::mt19937 play(static_cast<unsigned>(round));
      const auto below = [&play](int n) { return static_cast<int>(play() % n); };
      SetBlendMode(kBlendOpaque, 255);
      DrawRectangle(0, 0, kScreenWidth, kScreenHeight, 0xFFFFFF, 1);
      FlipScreen();
      ClearScreen();
      for (int step = 0; step < 40; ++step) {
        SetBlendMode(kBlendOpaque, 255);
        const int roll = below(22);
        if (roll < 3) {  // the background's pieces, scrolled
          const int u = below(kScreenWidth), v = below(kScreenHeight);
          DrawImageRegion(0, 0, u, v, kScreenWidth - u, kScreenHeight - v, wrap, 0, 0);
          DrawImageRegion(kScreenWidth - u, 0, 0, v, u, kScreenHeight - v, wrap, 0, 0);
          DrawImageRegion(0, kScreenHeight - v, u, 0, kScreenWidth - u, v, wrap, 0, 0);
          DrawImageRegion(kScreenWidth - u, kScreenHeight - v, 0, 0, u, v, wrap, 0, 0);
        } else if (roll < 13) {  // a tile, solid or holed, mirrored or not
          DrawImageRegion(below(kScreenWidth + 64) - 32, below(kScreenHeight + 64) - 32,
                          below(8) * 16, below(2) * 32, 32, 32, tiles, 1, below(2));
        } else if (roll < 15) {  // a whole keyed picture
          if (below(2) == 0) {
            DrawImage(below(kScreenWidth + 40) - 20, below(kScreenHeight + 30) - 15, sprite, 1);
          } else {
            DrawImageMirrored(below(kScreenWidth + 40) - 20, below(kScreenHeight + 30) - 15,
                              tiles, 1);
          }
        } else if (roll < 17) {  // a plain copy, drawn over the tiles
          DrawImage(below(kScreenWidth) - 12, below(kScreenHeight) - 8, block, 0);
        } else if (roll < 18) {  // blended: what waits is written first
          SetBlendMode(kBlendAlpha, 128);
          DrawImage(below(kScreenWidth) - 18, below(kScreenHeight) - 14, sprite, 1);
        } else if (roll < 19) {
          DrawRectangle(below(kScreenWidth), below(kScreenHeight), below(kScreenWidth),
                        below(kScreenHeight), 0x0000FF, 1);
        } else if (roll < 20) {  // a row of tiles across the screen, as the play frame draws
          const int top = below(kScreenHeight + 32) - 32;
          for (int x = -below(32); x < kScreenWidth; x += 32) {
            DrawImageRegion(x, top, below(8) * 16, below(2) * 32, 32, 32, tiles, 1, 0);
          }
        } else if (roll < 21) {  // rotated: only the rows of its box are asked for
          DrawImageRotated(below(kScreenWidth), below(kScreenHeight), 0.5 + below(20) / 10.0,
                           below(628) / 100.0, sprite, 1, below(2));
        } else {
          ClearScreen();
        }
      }
    });
  }
}

TEST_F(CompositorPaths, ChangingTheKeyAfterLoadingKeysTheNewColour) {
  const int picture =
      StorePicture(3, 1, {kOpaque | 0x00FF00, kOpaque | 0xFF00FF, kOpaque | 0x112233});
  SetTransparentColor(255, 0, 255);
  DrawImage(0, 0, picture, 1);
  const uint32_t* screen = platform::BackBufferPixels();
  EXPECT_EQ(screen[0], 0x00FF00u);
  EXPECT_EQ(screen[1], 0u) << "the new key colour is skipped";
  EXPECT_EQ(screen[2], 0x112233u);
}

// A captured picture takes new pixels; a keyed draw of it must see the key colour where the
// capture put it, not where the picture's old runs said.
TEST_F(CompositorPaths, CaptureIntoAPictureRenewsItsRuns) {
  const int target = CreateBlankImage(4, 1);  // opaque black: one visible run, no ink
  DrawRectangle(1, 0, 3, 1, 0x00FF00, 1);
  DrawRectangle(3, 0, 4, 1, 0x445566, 1);
  ASSERT_EQ(CaptureScreen(0, 0, 4, 1, target), 0);
  ClearScreen();
  DrawRectangle(0, 10, 4, 11, 0xFFFFFF, 1);
  DrawImage(0, 10, target, 1);
  const uint32_t* row = platform::BackBufferPixels() + 10 * kScreenWidth;
  EXPECT_EQ(row[0], 0u) << "captured black is drawn";
  EXPECT_EQ(row[1], 0xFFFFFFu) << "captured green is the key";
  EXPECT_EQ(row[2], 0xFFFFFFu);
  EXPECT_EQ(row[3], 0x445566u);
  SetBlendMode(kBlendAdd, 255);
  DrawImage(0, 10, target, 0);
  EXPECT_EQ(row[3], 0x88AACCu) << "the captured colour is added, not skipped as black";
}

// ---- rotated and stretched ----------------------------------------------------------------------

struct RotatedCase {
  const char* name;
  int width, height;
  double scale;
};

// Each row's covered span is worked out, not searched for, and sampled four positions at a
// time; the whole-box walk of the reference loops must find the same pixels. Right angles give
// steps of 0, tiny scales steps beyond 32 bits per four pixels, thin pictures rows of fewer
// than four pixels, and a picture wider than a 16-bit lane the one-by-one sampling.
TEST_F(CompositorPaths, RotatedSpansCoverExactlyThePixelsTheWholeBoxWalkFinds) {
  const RotatedCase cases[] = {
      {"odd sides", 7, 5, 2.7},
      {"wide and flat", 64, 3, 1.3},
      {"shrunk", 300, 200, 0.05},
      {"thin", 2, 9, 1.0},
      {"magnified", 5, 4, 40.0},
      {"wider than a lane", 32800, 2, 0.01},
  };
  std::mt19937 random(5);
  for (const RotatedCase& c : cases) {
    const int picture = SpeckledPicture(c.width, c.height, 24, &random);
    for (int round = 0; round < 6; ++round) {
      const double angles[] = {0.0, kHalfPi, 2 * kHalfPi, 1e-6,
                               (random() % 62832) / 10000.0 - 3.1416};
      const double angle = angles[std::min(round, 4)];
      const int cx = static_cast<int>(random() % (kScreenWidth + 100)) - 50;
      const int cy = static_cast<int>(random() % (kScreenHeight + 100)) - 50;
      const int mode = round % 3 == 0 ? kBlendAdd : kBlendOpaque;
      SCOPED_TRACE(std::string(c.name) + " round " + std::to_string(round));
      ExpectPathsAgree([&] {
        ClearScreen();
        SetBlendMode(mode, 200);
        DrawImageRotated(cx, cy, c.scale, angle, picture, round % 4 != 0, round % 2);
        DrawImageRotated(320, 240, c.scale, -angle, picture, 1, round % 2 == 0);
        SetBlendMode(kBlendOpaque, 255);
      });
    }
  }
}

// A picture whose speckled ink fills only an off-centre box; around it, `margin` (black, which
// adds and subtracts nothing, or the key colour, which a keyed draw skips).
int FramedPicture(uint32_t margin, std::mt19937* random) {
  constexpr int kWidth = 40, kHeight = 30;
  std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight, kOpaque | margin);
  for (int y = 3; y < 11; ++y) {
    for (int x = 25; x < 36; ++x) {
      pixels[static_cast<size_t>(y) * kWidth + x] = kOpaque | ((*random)() & 0xFFFFFF) | 1;
    }
  }
  return StorePicture(kWidth, kHeight, std::move(pixels));
}

// Rotated draws sample only the box of the pixels that change the screen under their blend;
// what they draw must still be what the whole-box walk draws.
TEST_F(CompositorPaths, RotatedDrawsOfAFramedPictureMatchTheWholeBoxWalk) {
  std::mt19937 random(11);
  const int blackFramed = FramedPicture(0x000000, &random);
  const int keyFramed = FramedPicture(0x00FF00, &random);
  const struct {
    int picture, mode, keyed;
  } cases[] = {
      {blackFramed, kBlendAdd, 0},   {blackFramed, kBlendSubtract, 0},
      {keyFramed, kBlendOpaque, 1},  {keyFramed, kBlendAlpha, 1},
      {keyFramed, kBlendAdd, 1},     {blackFramed, kBlendOpaque, 0},
  };
  for (const auto& c : cases) {
    for (int round = 0; round < 8; ++round) {
      const double angle = round == 0 ? 0.0 : (random() % 62832) / 10000.0 - 3.1416;
      const double scale = 0.5 + (random() % 40) / 10.0;
      SCOPED_TRACE("mode " + std::to_string(c.mode) + " round " + std::to_string(round));
      ExpectPathsAgree([&] {
        ClearScreen();
        DrawRectangle(0, 0, kScreenWidth, kScreenHeight, 0x5A646E, 1);
        SetBlendMode(c.mode, 180);
        DrawImageRotated(320, 240, scale, angle, c.picture, c.keyed, round % 2);
        DrawImageRotated(8, 470, scale, -angle, c.picture, c.keyed, round % 2 == 0);
        SetBlendMode(kBlendOpaque, 255);
      });
    }
  }
}

// A picture of light on black, as the effect sheets are painted: a soft disc, a thin ring around
// it and (one pixel in specksOneIn, none for 0) specks, on a key-coloured border. Most of it adds
// nothing, in holes and corners.
std::vector<uint32_t> RingPixels(int size, int specksOneIn, std::mt19937* random) {
  std::vector<uint32_t> pixels(static_cast<size_t>(size) * size, kOpaque);
  const double centre = size / 2.0;
  const double ring = size * (0.25 + ((*random)() % 20) / 100.0);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      uint32_t& p = pixels[static_cast<size_t>(y) * size + x];
      const double r = std::hypot(x + 0.5 - centre, y + 0.5 - centre);
      const bool speck = specksOneIn > 0 && (*random)() % specksOneIn == 0;
      if (r < size / 8.0 || std::fabs(r - ring) < 1.5 || speck) {
        p = kOpaque | ((*random)() & 0xFFFFFF) | 0x010101;
      }
      if (x == 0 || y == size - 1) p = kOpaque | 0x00FF00;
    }
  }
  return pixels;
}

int RingPicture(int size, int specksOneIn, std::mt19937* random) {
  return StorePicture(size, size, RingPixels(size, specksOneIn, random));
}

// Rotated draws pass over the stretches of a row that its clearance map says cannot reach a
// pixel that changes the screen; whatever they pass over, skip or draw must come out as the
// whole-box walk draws it. Hollow rings at many angles, scales and places (partly off screen),
// under each blend that has runs, mirrored or not.
TEST_F(CompositorPaths, RotatedDrawsOfHollowPicturesMatchTheWholeBoxWalk) {
  std::mt19937 random(23);
  // The speckled rings are drawn whole; the clean large one is wide enough to pass over holes.
  const int pictures[] = {RingPicture(64, 97, &random), RingPicture(23, 97, &random),
                          RingPicture(130, 0, &random)};
  const struct {
    int mode, value, keyed;
  } blends[] = {{kBlendAdd, 255, 1}, {kBlendAdd, 255, 0}, {kBlendAdd, 140, 1},
                {kBlendSubtract, 255, 1}, {kBlendOpaque, 255, 1}, {kBlendAlpha, 120, 1}};
  for (const auto& blend : blends) {
    for (int round = 0; round < 6; ++round) {
      SCOPED_TRACE("mode " + std::to_string(blend.mode) + " value " + std::to_string(blend.value) +
                   " keyed " + std::to_string(blend.keyed) + " round " + std::to_string(round));
      struct Placed {
        int picture, x, y;
        double scale, angle;
        bool mirrored;
      };
      std::vector<Placed> draws;
      for (int i = 0; i < 12; ++i) {
        draws.push_back({pictures[random() % 3], static_cast<int>(random() % 760) - 60,
                         static_cast<int>(random() % 600) - 60, 0.3 + (random() % 300) / 100.0,
                         (random() % 62832) / 10000.0 - 3.1416, random() % 2 == 0});
      }
      draws.push_back({pictures[0], 320, 240, 1.0, round * kHalfPi / 3, round % 2 == 1});
      ExpectPathsAgree([&] {
        ClearScreen();
        DrawRectangle(0, 0, kScreenWidth, kScreenHeight, 0x40506A, 1);
        SetBlendMode(blend.mode, blend.value);
        for (const Placed& d : draws) {
          DrawImageRotated(d.x, d.y, d.scale, d.angle, d.picture, blend.keyed, d.mirrored);
        }
        SetBlendMode(kBlendOpaque, 255);
      });
    }
  }
}

// The clearance of every pixel against the distance to the nearest run pixel found the long way,
// capped: specks, a picture with no run pixel, a single pixel, and one long enough for the cap.
TEST(CompositorClearance, EachPixelHoldsItsDistanceToTheNearestRunPixel) {
  std::mt19937 random(31);
  const struct {
    const char* name;
    int width, height, oneIn;  // about one pixel in oneIn is ink; 0: only the top-left one
  } cases[] = {{"specks", 37, 29, 40}, {"far specks", 200, 3, 150}, {"none", 8, 5, -1},
               {"one corner", 300, 4, 0}, {"single pixel", 1, 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::Image image;
    image.width = c.width;
    image.height = c.height;
    image.pixels.assign(static_cast<size_t>(c.width) * c.height, kOpaque);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
      const bool ink = c.oneIn > 0 ? random() % c.oneIn == 0 : (c.oneIn == 0 && i == 0);
      if (ink) image.pixels[i] = kOpaque | 0x123456;
    }
    platform::PictureRuns runs;
    platform::FindInkRuns(image, &runs);
    std::vector<uint8_t> clearance;
    platform::FindClearance(image, runs, &clearance);
    ASSERT_EQ(clearance.size(), image.pixels.size());
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        int nearest = platform::kFarClearance;
        for (int yy = 0; yy < c.height; ++yy) {
          for (int xx = 0; xx < c.width; ++xx) {
            if ((image.pixels[static_cast<size_t>(yy) * c.width + xx] & 0xFFFFFF) == 0) continue;
            nearest = std::min(nearest, std::max(std::abs(xx - x), std::abs(yy - y)));
          }
        }
        ASSERT_EQ(clearance[static_cast<size_t>(y) * c.width + x], nearest)
            << "pixel (" << x << ", " << y << ")";
      }
    }
  }
}

// Rotated draws pass over stretches only where enough of the runs' box is far from every run
// pixel to pay for the probes: a hollow ring, not a dense spark or a speckled picture.
TEST(CompositorClearance, SkipsOnlyWherePassingOverPays) {
  std::mt19937 random(37);
  const auto disc = [](int size) {
    std::vector<uint32_t> pixels(static_cast<size_t>(size) * size, kOpaque | 0x00FF00);
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        if (std::hypot(x + 0.5 - size / 2.0, y + 0.5 - size / 2.0) < size / 2.0) {
          pixels[static_cast<size_t>(y) * size + x] = kOpaque | 0x806040;
        }
      }
    }
    return pixels;
  };
  const struct {
    const char* name;
    int size;
    std::vector<uint32_t> pixels;
    bool skips;
  } cases[] = {{"clean ring", 130, RingPixels(130, 0, &random), true},
               {"speckled ring", 130, RingPixels(130, 30, &random), false},
               {"disc", 96, disc(96), false},
               {"nothing shown", 16, std::vector<uint32_t>(256, kOpaque), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::Image image;
    image.width = image.height = c.size;
    image.pixels = c.pixels;
    platform::PictureRuns runs;
    platform::FindVisibleInkRuns(image, 0x00FF00, &runs);
    std::vector<uint8_t> clearance;
    platform::FindClearance(image, runs, &clearance);
    EXPECT_EQ(platform::ClearanceSkips(image, runs, clearance), c.skips);
  }
}

// Enlarged and shrunk, given backwards, keyed and not, copied and blended: the stretched rows
// that sample straight into the screen, reuse the row above or cover a run's cells through
// the column table or a search must match the plain loops.
TEST_F(CompositorPaths, StretchedPicturesMatchThePlainLoops) {
  std::mt19937 random(9);
  const int small = SpeckledPicture(9, 6, 24, &random);
  const int wide = SpeckledPicture(4000, 3, 24, &random);
  for (const int mode : {kBlendOpaque, kBlendAlpha, kBlendAdd}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    ExpectPathsAgree([&] {
      ClearScreen();
      SetBlendMode(mode, 90);
      DrawImageStretched(5, 5, 60, 80, small, 1);
      DrawImageStretched(200, 90, 100, 10, small, 0);
      DrawImageStretched(300, 100, 240, 200, small, 1);
      DrawImageStretched(-40, 400, 700, 470, small, 1);
      DrawImageStretched(0, 300, 300, 340, wide, 1);
      DrawImageStretched(639, 250, 339, 290, wide, 1);
      SetBlendMode(kBlendOpaque, 255);
    });
  }
}

// ---- whole frames -------------------------------------------------------------------------------

// The benchmark's frames: background, keyed tiles, sprites (plain, mirrored, stretched), rotated
// bullets, additive effects, the HUD with text masks and, in the heavy frame, the subtractive
// mask. Every pixel must come out as the reference loops draw it.
TEST_F(CompositorPaths, BenchmarkFramesEqualTheReferenceFramesPixelForPixel) {
  const compositor_scenes::PictureSet pictures = compositor_scenes::MakePictures();
  const compositor_scenes::KitScene scene = compositor_scenes::LoadIntoKit(pictures);
  for (const bool heavy : {false, true}) {
    SCOPED_TRACE(heavy ? "heavy frame" : "typical frame");
    const std::vector<compositor_scenes::Draw> list =
        heavy ? compositor_scenes::HeavyFrame(pictures) : compositor_scenes::TypicalFrame(pictures);
    ExpectPathsAgree([&] { compositor_scenes::DrawWithKit(scene, list); });
  }
}

}  // namespace
