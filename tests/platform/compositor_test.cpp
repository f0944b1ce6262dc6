// The software compositor: blend arithmetic, the transparent colour, picture drawing (mirrored,
// regions, stretched, rotated), shapes, masks, capturing the screen and image handles, checked
// pixel by pixel on the back buffer.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/internal.h"
#include "platform/kit.h"
#include "platform/runner.h"

namespace platform {
// The plain per-pixel statement of the blend rules (compositor.cpp).
uint32_t BlendPixelReference(int mode, int value, uint32_t dst, uint32_t src);
}  // namespace platform

namespace {

using platform::kScreenHeight;
using platform::kScreenWidth;

constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kOpaque = 0xFF000000u;

uint32_t At(int x, int y) { return platform::BackBufferPixels()[y * kScreenWidth + x]; }

int LitPixels() {
  int lit = 0;
  const uint32_t* screen = platform::BackBufferPixels();
  for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) lit += screen[i] != 0;
  return lit;
}

uint32_t MaxBlue() {
  uint32_t most = 0;
  for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) {
    most = std::max(most, platform::BackBufferPixels()[i] & 0xFFu);
  }
  return most;
}

int Picture(int width, int height, std::vector<uint32_t> pixels) {
  platform::Image image;
  image.width = width;
  image.height = height;
  image.pixels = std::move(pixels);
  return platform::StoreImage(std::move(image));
}

// A distinct opaque colour per source pixel, never the transparent green.
uint32_t Marker(int x, int y) {
  return static_cast<uint32_t>(((x + 1) * 40) << 16 | ((y + 1) * 40));
}

int MarkerPicture(int width, int height) {
  std::vector<uint32_t> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels.push_back(kOpaque | Marker(x, y));
  }
  return Picture(width, height, pixels);
}

// Compares the screen block whose top-left is (left, top) with rows of expected colours and
// names the first pixel that differs.
void ExpectBlock(int left, int top, const std::vector<std::vector<uint32_t>>& rows) {
  for (size_t j = 0; j < rows.size(); ++j) {
    for (size_t i = 0; i < rows[j].size(); ++i) {
      const int x = left + static_cast<int>(i);
      const int y = top + static_cast<int>(j);
      ASSERT_EQ(At(x, y), rows[j][i]) << "screen pixel (" << x << ", " << y << ")";
    }
  }
}

void FillScreen(uint32_t colour) {
  SetBlendMode(kBlendOpaque, 255);
  DrawRectangle(0, 0, kScreenWidth, kScreenHeight, colour, 1);
}

class Compositor : public testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    SetBlendMode(kBlendOpaque, 255);
    SetTransparentColor(0, 255, 0);
    DeleteAllImages();
    ClearScreen();
  }
};

// ---- blend arithmetic ---------------------------------------------------------------------------

struct BlendCase {
  const char* name;
  int mode;
  int value;
  uint32_t dst;
  uint32_t src;
  uint32_t expected;
};

const BlendCase kBlendCases[] = {
    {"opaque ignores the value", kBlendOpaque, 7, 0x102030, 0xA0B0C0, 0xA0B0C0},
    {"unknown mode is opaque", 9, 10, 0x102030, 0xA0B0C0, 0xA0B0C0},
    // alpha: (s*v + d*(255-v)) / 255 floored
    {"alpha full is the source", kBlendAlpha, 255, 0x102030, 0xA0B0C0, 0xA0B0C0},
    {"alpha zero is the destination", kBlendAlpha, 0, 0x102030, 0xA0B0C0, 0x102030},
    {"alpha half floors both ways", kBlendAlpha, 128, 0x00FF10, 0xFF00A0, 0x807F58},
    {"alpha value above 255 clamps", kBlendAlpha, 300, 0x102030, 0xA0B0C0, 0xA0B0C0},
    {"alpha value below 0 clamps", kBlendAlpha, -5, 0x102030, 0xA0B0C0, 0x102030},
    // additive: min(255, d + s*v/255)
    {"add full saturates at 255", kBlendAdd, 255, 0xC80A00, 0x641400, 0xFF1E00},
    {"add half scales the source", kBlendAdd, 128, 0x646400, 0xFF6400, 0xE49600},
    {"add zero leaves the destination", kBlendAdd, 0, 0x123456, 0xFFFFFF, 0x123456},
    {"add above 255 clamps", kBlendAdd, 1000, 0x010203, 0x102030, 0x112233},
    // subtractive: max(0, d - s*v/255)
    {"subtract full stops at 0", kBlendSubtract, 255, 0x32C800, 0x643200, 0x009600},
    {"subtract 236 as the mask uses it", kBlendSubtract, 236, 0xF0C8FF, 0xFF6400, 0x046CFF},
    {"subtract below 0 clamps", kBlendSubtract, -1, 0x808080, 0xFFFFFF, 0x808080},
};

TEST_F(Compositor, EveryBlendModeGivesExactChannelValuesForPicturesAndShapes) {
  for (const BlendCase& c : kBlendCases) {
    SCOPED_TRACE(c.name);
    const int pixel = Picture(1, 1, {kOpaque | c.src});
    FillScreen(c.dst);
    SetBlendMode(c.mode, c.value);
    DrawImage(5, 5, pixel, 0);
    DrawRectangle(6, 5, 7, 6, c.src, 1);
    const uint8_t ink[] = {1};
    platform::DrawMask(7, 5, ink, 1, 1, 1, c.src);
    EXPECT_EQ(At(5, 5), c.expected) << "picture";
    EXPECT_EQ(At(6, 5), c.expected) << "rectangle";
    EXPECT_EQ(At(7, 5), c.expected) << "mask";
    EXPECT_EQ(At(8, 5), c.dst) << "beside the drawing";
    EXPECT_EQ(platform::BlendPixelReference(c.mode, c.value, c.dst, c.src), c.expected);
  }
}

// The span loops must agree bit for bit with the plain per-pixel rules, for every mode, value,
// direction and the colour key.
TEST_F(Compositor, SpanDrawingMatchesTheReferenceBlendOnRandomPixels) {
  std::mt19937 random(1234);
  constexpr int kWidth = 97;
  for (int round = 0; round < 60; ++round) {
    std::vector<uint32_t> source(kWidth);
    for (uint32_t& p : source) p = random() | kOpaque;
    source[3] = kOpaque | 0x00FF00;  // the key colour
    source[7] &= 0x00FFFFFFu;        // alpha 0
    const int picture = Picture(kWidth, 1, source);
    std::vector<uint32_t> before(kWidth);
    for (int x = 0; x < kWidth; ++x) {
      before[x] = random() & 0x00FFFFFFu;
      SetBlendMode(kBlendOpaque, 255);
      DrawRectangle(x, 0, x + 1, 1, before[x], 1);
    }
    const int mode = round % 5;
    const int value = static_cast<int>(random() % 256);
    const bool keyed = round % 2 == 0;
    const bool mirrored = round % 3 == 0;
    SetBlendMode(mode, value);
    DrawImageRegion(0, 0, 0, 0, kWidth, 1, picture, keyed ? 1 : 0, mirrored ? 1 : 0);
    for (int x = 0; x < kWidth; ++x) {
      const uint32_t src = source[mirrored ? kWidth - 1 - x : x];
      const bool skipped = keyed && ((src >> 24) == 0 || (src & 0xFFFFFF) == 0x00FF00);
      const uint32_t expected =
          skipped ? before[x] : platform::BlendPixelReference(mode, value, before[x], src);
      ASSERT_EQ(At(x, 0), expected) << "x " << x << " mode " << mode << " value " << value;
    }
  }
}

TEST_F(Compositor, BlendModeStaysInForceUntilChanged) {
  FillScreen(0x101010);
  SetBlendMode(kBlendAdd, 255);
  DrawRectangle(0, 0, 1, 1, 0x010203, 1);
  DrawRectangle(1, 0, 2, 1, 0x010203, 1);
  SetBlendMode(kBlendOpaque, 0);
  DrawRectangle(2, 0, 3, 1, 0x010203, 1);
  ExpectBlock(0, 0, {{0x111213, 0x111213, 0x010203}});
}

// ---- transparent colour, mirroring, regions -----------------------------------------------------

TEST_F(Compositor, ColourKeyAndAlphaZeroAreSkippedOnlyWithTheTransparentFlag) {
  const uint32_t green = kOpaque | 0x00FF00;
  const uint32_t red = kOpaque | 0xFF0000;
  const uint32_t clearBlue = 0x000000FF;  // alpha 0
  const uint32_t magenta = kOpaque | 0xFF00FF;
  const int picture = Picture(4, 1, {green, red, clearBlue, magenta});
  DrawImage(0, 0, picture, 1);
  DrawImage(0, 1, picture, 0);
  SetTransparentColor(255, 0, 255);
  DrawImage(0, 2, picture, 1);
  ExpectBlock(0, 0, {{0, 0xFF0000, 0, 0xFF00FF},
                     {0x00FF00, 0xFF0000, 0x0000FF, 0xFF00FF},
                     {0x00FF00, 0xFF0000, 0, 0}});
}

TEST_F(Compositor, MirroredPictureIsFlippedLeftRight) {
  const int picture = MarkerPicture(3, 2);
  DrawImageMirrored(10, 20, picture, 0);
  ExpectBlock(10, 20, {{Marker(2, 0), Marker(1, 0), Marker(0, 0)},
                       {Marker(2, 1), Marker(1, 1), Marker(0, 1)}});
  EXPECT_EQ(LitPixels(), 6);
}

struct RegionCase {
  const char* name;
  int srcX, srcY, width, height, mirrored;
  std::vector<std::vector<uint32_t>> expected;  // at (30, 30)
};

TEST_F(Compositor, RegionDrawsItsPartMirroredAndClippedToThePicture) {
  const RegionCase cases[] = {
      {"inner part", 1, 1, 2, 2, 0, {{Marker(1, 1), Marker(2, 1)}, {Marker(1, 2), Marker(2, 2)}}},
      {"inner part mirrored", 1, 1, 2, 2, 1,
       {{Marker(2, 1), Marker(1, 1)}, {Marker(2, 2), Marker(1, 2)}}},
      {"starts left of the picture", -1, 0, 3, 1, 0, {{0, Marker(0, 0), Marker(1, 0)}}},
      {"runs past the right edge, mirrored", 3, 0, 2, 1, 1, {{0, Marker(3, 0)}}},
      {"starts above and runs below", 0, -1, 1, 5, 0,
       {{0}, {Marker(0, 0)}, {Marker(0, 1)}, {Marker(0, 2)}, {0}}},
      {"wholly outside", 4, 0, 2, 2, 0, {{0, 0}, {0, 0}}},
      {"empty", 0, 0, 0, 3, 0, {{0}}},
  };
  const int picture = MarkerPicture(4, 3);
  for (const RegionCase& c : cases) {
    SCOPED_TRACE(c.name);
    ClearScreen();
    DrawImageRegion(30, 30, c.srcX, c.srcY, c.width, c.height, picture, 0, c.mirrored);
    ExpectBlock(30, 30, c.expected);
    int lit = 0;
    for (const auto& row : c.expected) {
      for (uint32_t p : row) lit += p != 0;
    }
    EXPECT_EQ(LitPixels(), lit) << "nothing drawn outside the region";
  }
}

TEST_F(Compositor, PicturesAcrossTheScreenEdgesAreClipped) {
  const int picture = MarkerPicture(3, 3);
  DrawImage(-1, -2, picture, 0);
  DrawImageMirrored(kScreenWidth - 1, kScreenHeight - 1, picture, 0);
  DrawImage(INT_MIN, INT_MAX, picture, 0);
  DrawImageRegion(INT_MAX, 0, INT_MIN, 0, INT_MAX, INT_MAX, picture, 0, 1);
  ExpectBlock(0, 0, {{Marker(1, 2), Marker(2, 2), 0}});
  EXPECT_EQ(At(kScreenWidth - 1, kScreenHeight - 1), Marker(2, 0));
  EXPECT_EQ(LitPixels(), 3);
}

// ---- stretched ----------------------------------------------------------------------------------

struct StretchCase {
  const char* name;
  int width, height;  // of the marker picture
  int x1, y1, x2, y2;
  std::vector<std::vector<uint32_t>> expected;  // at (min x, min y)
};

TEST_F(Compositor, StretchedPicturesSampleTheNearestSourcePixelExactly) {
  const uint32_t a = Marker(0, 0), b = Marker(1, 0), c = Marker(0, 1), d = Marker(1, 1);
  const StretchCase cases[] = {
      {"doubled", 2, 2, 40, 40, 44, 44, {{a, a, b, b}, {a, a, b, b}, {c, c, d, d}, {c, c, d, d}}},
      {"three from two", 2, 1, 40, 40, 43, 41, {{a, b, b}}},
      {"halved keeps every other pixel", 4, 1, 40, 40, 42, 41, {{Marker(1, 0), Marker(3, 0)}}},
      {"shrunk to one pixel", 4, 4, 40, 40, 41, 41, {{Marker(2, 2)}}},
      {"backwards x flips", 2, 1, 44, 40, 40, 41, {{b, b, a, a}}},
      {"backwards y flips", 1, 2, 40, 42, 41, 40, {{c}, {a}}},
      {"same size is a copy", 2, 2, 40, 40, 42, 42, {{a, b}, {c, d}}},
  };
  for (const StretchCase& s : cases) {
    SCOPED_TRACE(s.name);
    DeleteAllImages();
    ClearScreen();
    DrawImageStretched(s.x1, s.y1, s.x2, s.y2, MarkerPicture(s.width, s.height), 0);
    ExpectBlock(std::min(s.x1, s.x2), std::min(s.y1, s.y2), s.expected);
    EXPECT_EQ(LitPixels(), std::abs(s.x2 - s.x1) * std::abs(s.y2 - s.y1));
  }
}

TEST_F(Compositor, StretchedPictureClipsAndHonoursTheKey) {
  const int picture = Picture(2, 1, {kOpaque | 0x0000FF, kOpaque | 0x00FF00});
  DrawImageStretched(-4, -4, 4, 4, picture, 1);
  EXPECT_EQ(LitPixels(), 0) << "the visible right half is the key colour";
  DrawImageStretched(kScreenWidth - 2, 0, kScreenWidth + 6, 2, picture, 0);
  EXPECT_EQ(At(kScreenWidth - 1, 1), 0x0000FFu);
  EXPECT_EQ(LitPixels(), 4);
  DrawImageStretched(INT_MIN, INT_MIN, INT_MAX, INT_MAX, picture, 0);
  EXPECT_EQ(At(0, 0), 0x00FF00u) << "the screen lies in the right half";
  EXPECT_EQ(At(kScreenWidth - 1, kScreenHeight - 1), 0x00FF00u);
}

// ---- rotated ------------------------------------------------------------------------------------

// A 3 x 2 picture: P(x, y) = Marker(x, y).
TEST_F(Compositor, RotatedQuarterTurnIsClockwiseAndExact) {
  DrawImageRotated(10, 10, 1.0, kPi / 2, MarkerPicture(3, 2), 0, 0);
  ExpectBlock(9, 8, {{Marker(0, 1), Marker(0, 0)},
                     {Marker(1, 1), Marker(1, 0)},
                     {Marker(2, 1), Marker(2, 0)}});
  EXPECT_EQ(LitPixels(), 6);
}

TEST_F(Compositor, RotatedHalfTurnAndUnturnedAreExact) {
  const int picture = MarkerPicture(3, 2);
  DrawImageRotated(10, 10, 1.0, kPi, picture, 0, 0);
  ExpectBlock(9, 9, {{Marker(2, 1), Marker(1, 1), Marker(0, 1)},
                     {Marker(2, 0), Marker(1, 0), Marker(0, 0)}});
  EXPECT_EQ(LitPixels(), 6);
  // Unturned, the picture's continuous centre sits on (centreX, centreY): an odd width starts
  // half a pixel left of a whole pixel, and the pixel whose centre is on the edge is inside.
  ClearScreen();
  DrawImageRotated(10, 10, 1.0, 0.0, picture, 0, 0);
  ExpectBlock(8, 9, {{Marker(0, 0), Marker(1, 0), Marker(2, 0)},
                     {Marker(0, 1), Marker(1, 1), Marker(2, 1)}});
  EXPECT_EQ(LitPixels(), 6);
}

TEST_F(Compositor, RotatedAtScaleTwoDoublesEveryPixelAndMirrors) {
  const uint32_t a = Marker(0, 0), b = Marker(1, 0), c = Marker(0, 1), d = Marker(1, 1);
  const int picture = MarkerPicture(2, 2);
  DrawImageRotated(10, 10, 2.0, 0.0, picture, 0, 0);
  ExpectBlock(8, 8, {{a, a, b, b}, {a, a, b, b}, {c, c, d, d}, {c, c, d, d}});
  EXPECT_EQ(LitPixels(), 16);
  ClearScreen();
  DrawImageRotated(10, 10, 2.0, 0.0, picture, 0, 1);
  ExpectBlock(8, 8, {{b, b, a, a}, {b, b, a, a}, {d, d, c, c}, {d, d, c, c}});
  EXPECT_EQ(LitPixels(), 16);
}

TEST_F(Compositor, RotatedDrawingIsClippedAndRefusesNonsenseScales) {
  const int picture = MarkerPicture(8, 8);
  for (double angle : {0.0, 0.3, 1.0, 2.5, -4.0}) {
    DrawImageRotated(0, 0, 3.0, angle, picture, 0, 0);
    DrawImageRotated(kScreenWidth, kScreenHeight, 1.5, angle, picture, 1, 1);
    DrawImageRotated(320, 240, 1000.0, angle, picture, 0, 0);
  }
  EXPECT_NE(At(320, 240), 0u);
  ClearScreen();
  DrawImageRotated(320, 240, 0.0, 0.0, picture, 0, 0);
  DrawImageRotated(320, 240, -1.0, 0.0, picture, 0, 0);
  DrawImageRotated(320, 240, std::nan(""), 0.0, picture, 0, 0);
  DrawImageRotated(320, 240, 1.0, INFINITY, picture, 0, 0);
  DrawImageRotated(320, 240, 1e300, 0.0, picture, 0, 0);
  DrawImageRotated(INT_MIN, INT_MAX, 1.0, 0.5, picture, 0, 0);
  EXPECT_EQ(LitPixels(), 0);
  DrawImageRotated(INT_MAX, INT_MIN, 60000.0, 0.0, picture, 0, 0);
  DrawImageRotated(INT_MIN, 240, 60000.0, 1.0, picture, 0, 0);
}

// ---- shapes -------------------------------------------------------------------------------------

TEST_F(Compositor, RectanglesExcludeTheirRightAndBottomEdges) {
  DrawRectangle(10, 10, 13, 12, 0xFFFFFF, 1);
  EXPECT_EQ(LitPixels(), 6);
  EXPECT_EQ(At(12, 11), 0xFFFFFFu);
  EXPECT_EQ(At(13, 11), 0u);
  EXPECT_EQ(At(12, 12), 0u);
  ClearScreen();
  DrawRectangle(10, 10, 14, 13, 0xFFFFFF, 0);
  const uint32_t w = 0xFFFFFF;
  ExpectBlock(10, 10, {{w, w, w, w}, {w, 0, 0, w}, {w, w, w, w}});
  EXPECT_EQ(LitPixels(), 10);
  ClearScreen();
  DrawRectangle(5, 5, 5, 9, w, 1);
  DrawRectangle(5, 5, 2, 9, w, 0);
  EXPECT_EQ(LitPixels(), 0) << "empty and backwards rectangles draw nothing";
}

TEST_F(Compositor, ColourValuesAreClampedAndPacked) {
  EXPECT_EQ(RgbColor(1, 2, 3), 0x010203u);
  EXPECT_EQ(RgbColor(300, -4, 255), 0xFF00FFu);
  DrawRectangle(0, 0, 1, 1, 0xAB123456u, 1);
  EXPECT_EQ(At(0, 0), 0x123456u) << "the top byte of a colour is ignored";
}

TEST_F(Compositor, CircleOfRadiusTwoIsTheMidpointCircle) {
  DrawCircleShape(20, 20, 2, 0xFFFFFF, 0);
  const uint32_t w = 0xFFFFFF;
  ExpectBlock(18, 18, {{0, w, w, w, 0},
                       {w, 0, 0, 0, w},
                       {w, 0, 0, 0, w},
                       {w, 0, 0, 0, w},
                       {0, w, w, w, 0}});
  EXPECT_EQ(LitPixels(), 12);
  ClearScreen();
  DrawCircleShape(20, 20, 2, w, 1);
  ExpectBlock(18, 18, {{0, w, w, w, 0}, {w, w, w, w, w}, {w, w, w, w, w}, {w, w, w, w, w},
                       {0, w, w, w, 0}});
  EXPECT_EQ(LitPixels(), 21);
  ClearScreen();
  DrawCircleShape(20, 20, 0, w, 0);
  EXPECT_EQ(LitPixels(), 1);
  EXPECT_EQ(At(20, 20), w);
  DrawCircleShape(20, 20, -3, w, 1);
  EXPECT_EQ(LitPixels(), 1);
}

// The outline and the filled disc are symmetric across both axes and the diagonals, the
// outline lies on the disc's edge, and the disc's rows are single runs.
TEST_F(Compositor, CirclesAreSymmetricAndTheOutlineBordersTheDisc) {
  constexpr int kCx = 100, kCy = 100;
  for (int radius : {1, 3, 7, 12, 31}) {
    SCOPED_TRACE("radius " + std::to_string(radius));
    ClearScreen();
    DrawCircleShape(kCx, kCy, radius, 0x0000FF, 1);
    DrawCircleShape(kCx, kCy, radius, 0xFF0000, 0);
    int outline = 0;
    for (int dy = -radius - 1; dy <= radius + 1; ++dy) {
      for (int dx = -radius - 1; dx <= radius + 1; ++dx) {
        const uint32_t p = At(kCx + dx, kCy + dy);
        ASSERT_EQ(p, At(kCx - dx, kCy + dy)) << dx << ", " << dy;
        ASSERT_EQ(p, At(kCx + dx, kCy - dy)) << dx << ", " << dy;
        ASSERT_EQ(p, At(kCx + dy, kCy + dx)) << dx << ", " << dy;
        if (p == 0xFF0000) {
          ++outline;
          const bool edge = At(kCx + dx + 1, kCy + dy) == 0 || At(kCx + dx - 1, kCy + dy) == 0 ||
                            At(kCx + dx, kCy + dy + 1) == 0 || At(kCx + dx, kCy + dy - 1) == 0;
          ASSERT_TRUE(edge) << "outline pixel inside the disc at " << dx << ", " << dy;
        }
      }
    }
    EXPECT_EQ(At(kCx + radius, kCy), 0xFF0000u);
    EXPECT_EQ(At(kCx + radius + 1, kCy), 0u);
    EXPECT_GE(outline, 4 * radius);
  }
}

TEST_F(Compositor, TrianglesSharingAnEdgeFillEveryPixelOnce) {
  SetBlendMode(kBlendAdd, 255);
  DrawTriangleShape(0, 0, 10, 0, 0, 10, 0x000001, 1);
  DrawTriangleShape(10, 0, 10, 10, 0, 10, 0x000001, 1);
  EXPECT_EQ(MaxBlue(), 1u) << "no pixel filled twice";
  EXPECT_EQ(LitPixels(), 100) << "the square [0, 10) x [0, 10) without gaps";
  EXPECT_EQ(At(9, 9), 1u);
  EXPECT_EQ(At(10, 0), 0u);
  ClearScreen();
  // The same square cut along the other diagonal, vertices given anticlockwise.
  DrawTriangleShape(20, 0, 20, 10, 30, 0, 0x000001, 1);
  DrawTriangleShape(30, 0, 20, 10, 30, 10, 0x000001, 1);
  EXPECT_EQ(MaxBlue(), 1u);
  EXPECT_EQ(LitPixels(), 100);
  ClearScreen();
  DrawTriangleShape(5, 5, 50, 5, 90, 5, 0xFFFFFF, 1);
  EXPECT_EQ(LitPixels(), 0) << "a flat triangle has no inside";
}

// A fan of triangles around a centre tiles a convex polygon: every point strictly inside the
// polygon, the shared slanted edges included, is filled exactly once.
TEST_F(Compositor, TriangleFanFillsItsPolygonWithoutOverlapsOrGaps) {
  std::mt19937 random(99);
  for (int round = 0; round < 4; ++round) {
    ClearScreen();
    constexpr int kCx = 200, kCy = 200, kPoints = 9;
    std::vector<std::pair<int, int>> rim;
    for (int i = 0; i < kPoints; ++i) {
      const double angle = 2 * kPi * (i + (random() % 50) / 100.0) / kPoints;
      const double radius = 60 + random() % 100;
      rim.emplace_back(kCx + static_cast<int>(std::lround(radius * std::cos(angle))),
                       kCy + static_cast<int>(std::lround(radius * std::sin(angle))));
    }
    SetBlendMode(kBlendAdd, 255);
    for (int i = 0; i < kPoints; ++i) {
      const auto [x1, y1] = rim[i];
      const auto [x2, y2] = rim[(i + 1) % kPoints];
      DrawTriangleShape(kCx, kCy, x1, y1, x2, y2, 0x000001, 1);
    }
    ASSERT_LE(MaxBlue(), 1u) << "round " << round;
    // Strictly inside every fan triangle's outer edge and on the centre's side of it.
    for (int y = 0; y < 420; ++y) {
      for (int x = 0; x < 420; ++x) {
        bool inside = true;
        for (int i = 0; i < kPoints && inside; ++i) {
          const auto [x1, y1] = rim[i];
          const auto [x2, y2] = rim[(i + 1) % kPoints];
          const long edge = long{x2 - x1} * (y - y1) - long{y2 - y1} * (x - x1);
          const long centre = long{x2 - x1} * (kCy - y1) - long{y2 - y1} * (kCx - x1);
          inside = (edge > 0) == (centre > 0) && edge != 0;
        }
        if (inside) {
          ASSERT_EQ(At(x, y), 1u) << "gap at " << x << ", " << y;
        }
      }
    }
  }
}

TEST_F(Compositor, OutlineShapesTouchEachPixelOnce) {
  SetBlendMode(kBlendAdd, 255);
  DrawTriangleShape(10, 10, 60, 25, 30, 70, 0x000001, 0);
  EXPECT_EQ(MaxBlue(), 1u);
  EXPECT_EQ(At(10, 10), 1u);
  EXPECT_EQ(At(60, 25), 1u);
  EXPECT_EQ(At(30, 70), 1u);
  DrawCircleShape(200, 200, 17, 0x000001, 0);
  DrawRectangle(300, 300, 301, 310, 0x000001, 0);
  DrawRectangle(400, 300, 420, 301, 0x000001, 0);
  DrawRectangle(450, 300, 470, 302, 0x000001, 0);
  EXPECT_EQ(MaxBlue(), 1u);
  ClearScreen();
  DrawTriangleShape(5, 5, 5, 5, 5, 5, 0x000001, 0);
  EXPECT_EQ(LitPixels(), 1) << "a triangle shrunk to a point is one pixel";
}

TEST_F(Compositor, TriangleOutlineIsThreeBresenhamLinesEachPixelOnce) {
  // From (0, 0) to (4, 2) the line passes exactly between two pixels at x 1 and 3 and takes the
  // upper one; (1, 0) also lies on the top edge and is still drawn once.
  SetBlendMode(kBlendAdd, 255);
  DrawTriangleShape(0, 0, 4, 2, 4, 0, 0x000001, 0);
  ExpectBlock(0, 0, {{1, 1, 1, 1, 1}, {0, 0, 1, 1, 1}, {0, 0, 0, 0, 1}});
  EXPECT_EQ(LitPixels(), 9);
  DrawTriangleShape(100, 100, 300, 101, 100, 102, 0x000001, 0);
  EXPECT_EQ(MaxBlue(), 1u) << "a sliver's edges run together";
}

TEST_F(Compositor, ShapesFarOffScreenNeverWriteOutsideTheBuffer) {
  DrawRectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0x0000FF, 0);
  EXPECT_EQ(LitPixels(), 0) << "the outline of a huge rectangle lies off screen";
  DrawRectangle(INT_MIN, -5, INT_MAX, 1, 0x0000FF, 0);
  EXPECT_EQ(LitPixels(), kScreenWidth) << "its bottom edge crosses row 0";
  ClearScreen();
  DrawCircleShape(-100, -100, 50, 0xFFFFFF, 1);
  DrawCircleShape(INT_MAX, INT_MIN, INT_MAX, 0xFFFFFF, 1);
  DrawCircleShape(INT_MIN, 0, INT_MAX, 0xFFFFFF, 0);
  DrawTriangleShape(INT_MIN, INT_MIN, INT_MAX, INT_MIN, INT_MIN, -1, 0xFFFFFF, 1);
  DrawTriangleShape(-1000, -1000, 2000, -500, 900, -2000, 0xFFFFFF, 0);
  EXPECT_EQ(LitPixels(), 0);
  DrawCircleShape(320, 240, INT_MAX, 0x0000FF, 1);
  EXPECT_EQ(LitPixels(), kScreenWidth * kScreenHeight) << "the screen is inside the disc";
  ClearScreen();
  DrawCircleShape(320, 240, INT_MAX, 0x0000FF, 0);
  DrawTriangleShape(INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MIN, INT_MAX, 0xFFFFFF, 0);
  DrawTriangleShape(INT_MIN, INT_MIN, INT_MAX, INT_MIN, 320, INT_MAX, 0x00FF00, 1);
  EXPECT_EQ(At(0, 0), 0x00FF00u);
  EXPECT_EQ(At(kScreenWidth - 1, kScreenHeight - 1), 0x00FF00u);
}

// ---- masks, capture, handles --------------------------------------------------------------------

TEST_F(Compositor, MaskDrawsItsSetBytesClipped) {
  const uint8_t mask[] = {1, 0, 255, 9,  //
                          0, 7, 0,   9};  // the last column lies outside the 3-wide mask
  const uint32_t c = 0x123456;
  platform::DrawMask(10, 10, mask, 3, 2, 4, c);
  ExpectBlock(10, 10, {{c, 0, c, 0}, {0, c, 0, 0}});
  ClearScreen();
  platform::DrawMask(-2, kScreenHeight - 1, mask, 3, 2, 4, c);
  EXPECT_EQ(At(0, kScreenHeight - 1), c);
  EXPECT_EQ(LitPixels(), 1);
}

// A mask's runs, found once, draw what the mask draws: at every blend, over a lit screen, with
// the mask inside the screen, across each edge and wholly off it; a pitch wider than the mask
// leaves the bytes past its width out.
TEST_F(Compositor, MaskRunsDrawExactlyWhatTheMaskDraws) {
  std::mt19937 random(3);
  const int width = 37, height = 11, pitch = 40;
  std::vector<uint8_t> mask(pitch * height);
  for (uint8_t& byte : mask) {
    byte = random() % 3 == 0 ? 0 : static_cast<uint8_t>(random() % 255 + 1);
  }
  std::vector<platform::MaskRun> runs;
  platform::FindMaskRuns(mask.data(), width, height, pitch, &runs);
  const int places[][2] = {{100, 100}, {-20, 50}, {kScreenWidth - 20, 60}, {300, -5},
                           {200, kScreenHeight - 4}, {-40, -20}, {kScreenWidth, 0}};
  const int blends[][2] = {{kBlendOpaque, 255}, {kBlendAlpha, 100}, {kBlendAdd, 200},
                           {kBlendSubtract, 90}};
  std::vector<uint32_t> lit;
  for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) {
    lit.push_back(kOpaque | (i * 2654435761u >> 8));
  }
  const int background = Picture(kScreenWidth, kScreenHeight, lit);
  for (const auto& place : places) {
    for (const auto& blend : blends) {
      SCOPED_TRACE("at (" + std::to_string(place[0]) + ", " + std::to_string(place[1]) +
                   "), blend " + std::to_string(blend[0]));
      const auto draw = [&](bool withRuns) {
        ClearScreen();
        SetBlendMode(kBlendOpaque, 255);
        DrawImage(0, 0, background, 0);
        SetBlendMode(blend[0], blend[1]);
        if (withRuns) {
          platform::DrawMaskRuns(place[0], place[1], runs, 0x80C040);
        } else {
          platform::DrawMask(place[0], place[1], mask.data(), width, height, pitch, 0x80C040);
        }
        SetBlendMode(kBlendOpaque, 255);
        const uint32_t* screen = platform::BackBufferPixels();
        return std::vector<uint32_t>(screen, screen + kScreenWidth * kScreenHeight);
      };
      const std::vector<uint32_t> expected = draw(false), actual = draw(true);
      for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) {
        ASSERT_EQ(actual[i], expected[i])
            << "screen pixel (" << i % kScreenWidth << ", " << i / kScreenWidth << ")";
      }
    }
  }
  platform::FindMaskRuns(mask.data(), 0, height, pitch, &runs);
  EXPECT_TRUE(runs.empty()) << "a mask without width has no runs";
}

TEST_F(Compositor, CaptureCopiesTheScreenRegionIntoTheImageAsOpaque) {
  DrawRectangle(2, 2, 4, 3, 0x445566, 1);
  const int image = CreateBlankImage(3, 3);
  ASSERT_NE(image, -1);
  EXPECT_EQ(CaptureScreen(2, 2, 5, 5, image), 0);
  int width = 0, height = 0;
  const uint32_t* pixels = platform::ImagePixels(image, &width, &height);
  ASSERT_NE(pixels, nullptr);
  ASSERT_EQ(width * height, 9);
  const uint32_t expected[] = {0xFF445566, 0xFF445566, kOpaque, kOpaque, kOpaque,
                               kOpaque,    kOpaque,    kOpaque, kOpaque};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(pixels[i], expected[i]) << "pixel " << i;
  // Black captured pixels stay visible with the transparent flag.
  DrawImage(100, 100, image, 1);
  EXPECT_EQ(At(100, 100), 0x445566u);
  EXPECT_EQ(CaptureScreen(0, 0, 640, 480, -1), -1);
  EXPECT_EQ(CaptureScreen(-5, -5, 700, 700, image), 0) << "clipped to the screen and image";
}

TEST_F(Compositor, HandlesAreNeverReusedAndBadOnesDoNothing) {
  const int first = CreateBlankImage(2, 2);
  ASSERT_GT(first, 0);
  int width = 0, height = 0;
  EXPECT_EQ(GetImageSize(first, &width, &height), 0);
  EXPECT_EQ(width, 2);
  EXPECT_EQ(height, 2);
  EXPECT_EQ(DeleteImage(first), 0);
  EXPECT_EQ(DeleteImage(first), -1);
  EXPECT_EQ(DeleteImage(-1), -1);
  EXPECT_EQ(GetImageSize(first, &width, &height), -1);
  const int second = CreateBlankImage(2, 2);
  EXPECT_NE(second, first);
  DeleteAllImages();
  EXPECT_EQ(platform::FindImage(second), nullptr);
  EXPECT_NE(CreateBlankImage(1, 1), second);
  for (int bad : {-1, 0, 999999, INT_MIN}) {
    DrawImage(0, 0, bad, 0);
    DrawImageRotated(0, 0, 1.0, 0.0, bad, 0, 0);
    DrawImageStretched(0, 0, 9, 9, bad, 0);
    EXPECT_EQ(GetImageSize(bad, &width, &height), -1);
  }
  EXPECT_EQ(CreateBlankImage(0, 5), -1);
  EXPECT_EQ(CreateBlankImage(5, -1), -1);
  EXPECT_EQ(CreateBlankImage(20000, 1), -1);
  EXPECT_EQ(CreateBlankImage(16384, 16384), -1) << "more than the pixel limit";
  EXPECT_EQ(LitPixels(), 0);
}

TEST_F(Compositor, ClearScreenBlacksOutTheBackBuffer) {
  FillScreen(0xFFFFFF);
  SetDrawTargetBack();
  ClearScreen();
  EXPECT_EQ(LitPixels(), 0);
}

// The presented frame and the back buffer trade places instead of being copied, and a clear is
// written late, or only around a copy that covers the rest: whatever the order of presents,
// clears, draws and reads, the frame shown and the screen drawn on must each read as if every
// step had been carried out at once.
TEST_F(Compositor, PresentedFrameAndBackBufferStayApartInEveryOrder) {
  const int sprite = MarkerPicture(3, 2);
  std::vector<uint32_t> opaque(100 * 50, kOpaque | 0x345678);
  const int wide = Picture(100, 50, opaque);
  const auto presented = [](int x, int y) {
    return platform::LastPresentedFrame()[y * kScreenWidth + x];
  };
  struct Step {
    const char* name;
    std::function<void()> run;
  };
  struct Pixel {
    int x, y;
    uint32_t colour;
  };
  struct Case {
    std::vector<Step> steps;
    std::vector<Pixel> back;  // what the screen drawn on holds at the end
  };
  const Case cases[] = {
      // Drawn on after a present without a clear: the shown frame keeps its pixels.
      {{{"fill white", [] { FillScreen(0xFFFFFF); }},
        {"present", [] { FlipScreen(); }},
        {"sprite", [&] { DrawImage(0, 0, sprite, 0); }}},
       {{0, 0, Marker(0, 0)}, {3, 0, 0xFFFFFF}, {0, 2, 0xFFFFFF}}},
      // Cleared after a present, then a copy over part of the screen: black around it, though
      // the buffer it draws on held an older frame.
      {{{"fill red", [] { FillScreen(0xFF0000); }},
        {"present", [] { FlipScreen(); }},
        {"fill white", [] { FillScreen(0xFFFFFF); }},
        {"present", [] { FlipScreen(); }},
        {"clear", [] { ClearScreen(); }},
        {"wide copy", [&] { DrawImage(200, 100, wide, 0); }}},
       {{199, 100, 0}, {200, 100, 0x345678}, {299, 149, 0x345678}, {300, 149, 0}, {0, 0, 0},
        {250, 150, 0}, {639, 479, 0}}},
      // The same copy partly off screen, and one keyed (which does not cover its rectangle).
      {{{"fill white", [] { FillScreen(0xFFFFFF); }},
        {"clear", [] { ClearScreen(); }},
        {"clipped copy", [&] { DrawImage(590, -20, wide, 0); }},
        {"keyed sprite", [&] { DrawImage(0, 0, sprite, 1); }}},
       {{590, 0, 0x345678}, {589, 0, 0}, {639, 29, 0x345678}, {639, 30, 0},
        {0, 0, Marker(0, 0)}, {5, 5, 0}}},
      // Cleared twice around a present, then presented with nothing drawn.
      {{{"fill white", [] { FillScreen(0xFFFFFF); }},
        {"present", [] { FlipScreen(); }},
        {"clear", [] { ClearScreen(); }},
        {"present", [] { FlipScreen(); }},
        {"clear", [] { ClearScreen(); }},
        {"present", [] { FlipScreen(); }}},
       {{0, 0, 0}, {320, 240, 0}}},
  };
  for (const Case& c : cases) {
    const std::vector<Step>& steps = c.steps;
    ClearScreen();
    FlipScreen();
    // What the shown frame must hold: a plain copy of the screen at each present (reading the
    // screen between other steps would write a pending clear early).
    std::vector<uint32_t> shown(kScreenWidth * kScreenHeight, 0u);
    std::string trace;
    for (const Step& step : steps) {
      trace += std::string(trace.empty() ? "" : ", ") + step.name;
      step.run();
      if (std::string(step.name) == "present") {
        const uint32_t* screen = platform::BackBufferPixels();
        shown.assign(screen, screen + kScreenWidth * kScreenHeight);
      }
    }
    SCOPED_TRACE(trace);
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        ASSERT_EQ(presented(x, y), shown[static_cast<size_t>(y) * kScreenWidth + x])
            << "shown pixel (" << x << ", " << y << ")";
      }
    }
    for (const Pixel& p : c.back) {
      EXPECT_EQ(At(p.x, p.y), p.colour) << "screen pixel (" << p.x << ", " << p.y << ")";
    }
  }
}

// The clear is owed row by row and each covering copy takes its columns off what a row owes,
// and plain copies of stored pictures are written later, row by row: copies that cut a row's
// owed columns at either end or in the middle, overlap, fall partly off screen, wrap around as
// the scrolling background's four pieces do, come more than the few that can wait, or are
// followed by a draw that does not cover, must leave the screen as drawing each at once would.
TEST_F(Compositor, CoveringCopiesOverALateClearReadAsAnEarlyClear) {
  std::mt19937 random(5);
  const auto below = [&random](int n) { return static_cast<int>(random() % n); };
  std::vector<uint32_t> wrapPixels;
  for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) {
    wrapPixels.push_back(kOpaque | (i * 7919u & 0xFFFFFF));
  }
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    DeleteAllImages();
    const int wrap = Picture(kScreenWidth, kScreenHeight, wrapPixels);
    const int sprite = MarkerPicture(3, 2);
    // Both buffers hold white, so any pixel the late clear misses shows.
    for (int i = 0; i < 2; ++i) {
      FillScreen(0xFFFFFF);
      FlipScreen();
    }
    ClearScreen();
    std::vector<uint32_t> expected(kScreenWidth * kScreenHeight, 0u);
    // Mirrored copies are written at once, plain ones may wait: their order must hold.
    const auto copy = [&](int x, int y, int w, int h, uint32_t colour, bool mirrored = false) {
      const int picture = Picture(w, h, std::vector<uint32_t>(w * h, kOpaque | colour));
      if (mirrored) {
        DrawImageMirrored(x, y, picture, 0);
      } else {
        DrawImage(x, y, picture, 0);
      }
      for (int sy = std::max(y, 0); sy < std::min(y + h, kScreenHeight); ++sy) {
        for (int sx = std::max(x, 0); sx < std::min(x + w, kScreenWidth); ++sx) {
          expected[sy * kScreenWidth + sx] = colour;
        }
      }
    };
    if (round % 4 == 0) {
      // The background's pieces, then one more copy.
      const int u = below(kScreenWidth), v = round % 8 == 0 ? 0 : below(kScreenHeight);
      DrawImageRegion(0, 0, u, v, kScreenWidth - u, kScreenHeight - v, wrap, 0, 0);
      DrawImageRegion(kScreenWidth - u, 0, 0, v, u, kScreenHeight - v, wrap, 0, 0);
      for (int y = 0; y < kScreenHeight - v; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
          expected[y * kScreenWidth + x] =
              wrapPixels[(y + v) * kScreenWidth + (x + u) % kScreenWidth] & 0xFFFFFF;
        }
      }
      if (v > 0 && round % 3 != 0) {  // without the lower pieces, their rows stay owed
        DrawImageRegion(0, kScreenHeight - v, u, 0, kScreenWidth - u, v, wrap, 0, 0);
        DrawImageRegion(kScreenWidth - u, kScreenHeight - v, 0, 0, u, v, wrap, 0, 0);
        for (int y = kScreenHeight - v; y < kScreenHeight; ++y) {
          for (int x = 0; x < kScreenWidth; ++x) {
            expected[y * kScreenWidth + x] =
                wrapPixels[(y - (kScreenHeight - v)) * kScreenWidth + (x + u) % kScreenWidth] &
                0xFFFFFF;
          }
        }
      }
    }
    if (round % 5 == 2) {
      // Rows emptied by a copy from the right and one from the left, then crossed by a third
      // copy: they owe nothing, and must not be counted twice while the lower rows still owe.
      copy(300, 0, 340, kScreenHeight, 0x102030);
      copy(0, 0, 400, 240, 0x203040);
      copy(250, 0, 100, 240, 0x304050);
    }
    const int copies = round % 5 == 2 ? 0 : 1 + below(8);
    for (int k = 0; k < copies; ++k) {
      copy(below(kScreenWidth + 100) - 50, below(kScreenHeight + 100) - 50, 1 + below(700),
           1 + below(400), 0x010101u * (k + 1), below(4) == 0);
    }
    if (round % 2 == 1) {
      // Keyed draws write what is still owed; copies after them start from a written screen.
      const auto keyed = [&](int left, int top) {
        DrawImage(left, top, sprite, 1);
        for (int y = 0; y < 2; ++y) {
          for (int x = 0; x < 3; ++x) expected[(top + y) * kScreenWidth + left + x] = Marker(x, y);
        }
      };
      keyed(below(kScreenWidth - 3), below(kScreenHeight - 2));
      copy(below(kScreenWidth), below(kScreenHeight), 1 + below(200), 1 + below(200), 0x0A0B0C);
      keyed(below(kScreenWidth - 3), below(kScreenHeight - 2));
      copy(below(kScreenWidth), below(kScreenHeight), 1 + below(300), 1 + below(300), 0x0D0E0F);
    }
    const uint32_t* screen = platform::BackBufferPixels();
    for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) {
      ASSERT_EQ(screen[i], expected[i])
          << "screen pixel (" << i % kScreenWidth << ", " << i / kScreenWidth << ")";
    }
  }
}

// A copy that has not been written yet still shows the picture as it was drawn, whatever then
// happens to the picture: deleted, all pictures released, or the screen captured into it.
TEST_F(Compositor, CopiesShowThePictureAsDrawnWhenItIsDeletedOrCapturedInto) {
  const auto solid = [](uint32_t colour) {
    return Picture(4, 3, std::vector<uint32_t>(4 * 3, kOpaque | colour));
  };
  const int deleted = solid(0x111111);
  DrawImage(10, 20, deleted, 0);
  ASSERT_EQ(DeleteImage(deleted), 0);
  DrawImage(30, 20, solid(0x222222), 0);
  DeleteAllImages();
  EXPECT_EQ(At(10, 20), 0x111111u);
  EXPECT_EQ(At(13, 22), 0x111111u);
  EXPECT_EQ(At(33, 22), 0x222222u);
  EXPECT_EQ(At(14, 20), 0u);

  ClearScreen();
  const int captured = solid(0x333333);
  DrawImage(0, 0, captured, 0);
  DrawImage(4, 0, solid(0x444444), 0);
  ASSERT_EQ(CaptureScreen(2, 0, 6, 3, captured), 0);
  DrawImage(0, 10, captured, 0);
  ExpectBlock(0, 0, {{0x333333, 0x333333, 0x333333, 0x333333, 0x444444}});
  ExpectBlock(0, 10, {{0x333333, 0x333333, 0x444444, 0x444444, 0}});
}

// Where the late clear and a covering copy meet, and a capture of a cleared screen.
TEST_F(Compositor, ClearWrittenLateLeavesBlackAroundACoveringCopy) {
  FillScreen(0xFF0000);
  FlipScreen();
  FillScreen(0xFFFFFF);
  FlipScreen();
  ClearScreen();
  std::vector<uint32_t> opaque(4 * 3, kOpaque | 0x345678);
  const int block = Picture(4, 3, opaque);
  DrawImage(10, 20, block, 0);
  for (int y = 18; y < 25; ++y) {
    for (int x = 8; x < 16; ++x) {
      const bool inside = x >= 10 && x < 14 && y >= 20 && y < 23;
      ASSERT_EQ(At(x, y), inside ? 0x345678u : 0u) << "screen pixel (" << x << ", " << y << ")";
    }
  }
  EXPECT_EQ(At(0, 0), 0u);
  EXPECT_EQ(At(kScreenWidth - 1, kScreenHeight - 1), 0u);
  EXPECT_EQ(platform::LastPresentedFrame()[20 * kScreenWidth + 10], 0xFFFFFFu)
      << "the frame shown before the clear";
  // A capture reads the cleared screen, not what the buffer held before.
  const int captured = CreateBlankImage(2, 1);
  ClearScreen();
  ASSERT_EQ(CaptureScreen(10, 20, 12, 21, captured), 0);
  DrawImage(0, 0, captured, 0);
  EXPECT_EQ(At(0, 0), 0u);
  EXPECT_EQ(At(1, 0), 0u);
}

}  // namespace
