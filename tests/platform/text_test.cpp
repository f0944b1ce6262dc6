// Text in the game's one font: widths, the byte-length argument, bad bytes, and drawing that
// stays inside the text's box, is not antialiased, follows the blend mode and repeats exactly.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/internal.h"
#include "platform/kit.h"
#include "platform/runner.h"

namespace {

constexpr int kSize = 18;
// A cleared screen reads as 0 in its RGB bits, so any other value counts as ink.
constexpr uint32_t kBlack = 0;

class TextTest : public ::testing::Test {
 protected:
  // Each test starts with the same font, size, thickness and opaque blend on a cleared screen,
  // whatever the previous test changed.
  void SetUp() override {
    SetFontName("ＭＳ ゴシック");  // normally not installed: a Japanese face stands in
    SetTextSize(kSize);
    SetTextThickness(1);
    SetBlendMode(kBlendOpaque, 255);
    ClearScreen();
  }
  // Puts back the opaque blend mode so a test that changed it does not reach the next one.
  void TearDown() override {
    SetBlendMode(kBlendOpaque, 255);
    ClearScreen();
  }

  // Copies the back buffer, so later drawing or clearing does not change the snapshot.
  static std::vector<uint32_t> Screen() {
    const uint32_t* pixels = platform::BackBufferPixels();
    return std::vector<uint32_t>(pixels, pixels + platform::kScreenWidth * platform::kScreenHeight);
  }
  // Drops the top byte so comparisons look at colour only.
  static uint32_t Rgb(uint32_t pixel) { return pixel & 0xFFFFFF; }
};

TEST_F(TextTest, WidthsArePositiveAndRepeatable) {
  for (const char* text : {"ABC", "スライム", "所持コイン数 12345", "ｱｲｳ"}) {
    // The length passed is in bytes; these strings hold no NUL, so size() covers all of each.
    const int width = MeasureTextWidth(text, static_cast<int>(std::string(text).size()));
    EXPECT_GT(width, 0) << text;
    EXPECT_EQ(MeasureTextWidth(text, static_cast<int>(std::string(text).size())), width);
  }
  // Each of these characters takes two bytes, so 8 bytes is スライム and 4 bytes is スラ.
  EXPECT_GT(MeasureTextWidth("スライム", 8), MeasureTextWidth("スラ", 4));
}

TEST_F(TextTest, ByteLengthChoosesThePrefix) {
  const int two = MeasureTextWidth("スラ", 4);
  EXPECT_EQ(MeasureTextWidth("スライム", 4), two);
  EXPECT_EQ(MeasureTextWidth("スライム", 100), MeasureTextWidth("スライム", 8));  // clamped
  EXPECT_EQ(MeasureTextWidth("スライム", 0), 0);
  EXPECT_EQ(MeasureTextWidth("スライム", -5), 0);
  EXPECT_EQ(MeasureTextWidth(nullptr, 5), 0);
  // Half a character: its lead byte alone is measured as a replacement glyph.
  EXPECT_GT(MeasureTextWidth("スライム", 3), MeasureTextWidth("ス", 2));
}

TEST_F(TextTest, InvalidBytesAreDrawnAndMeasuredSafely) {
  // Byte runs that are not whole characters; each must still measure above zero and draw without
  // crashing.
  for (const char* bad : {"\x83", "A\x83", "\xFF\xFE\xFD", "\x83\x20\xA0", "\x80"}) {
    const int length = static_cast<int>(std::string(bad).size());
    EXPECT_GT(MeasureTextWidth(bad, length), 0) << length;
    DrawTextString(10, 10, bad, RgbColor(255, 255, 255), 0);
  }
  DrawTextString(10, 10, "", RgbColor(255, 255, 255), 0);
  DrawTextString(10, 10, nullptr, RgbColor(255, 255, 255), 0);
  // Drawn far off the left edge and on the bottom row, so nearly all of it lies off-screen.
  DrawTextString(-5000, 479, "スライム", RgbColor(255, 255, 255), RgbColor(1, 2, 3));
}

TEST_F(TextTest, DrawsSolidInkOnlyInsideTheTextBox) {
  const char* text = "スライムを倒した！";
  const int width = MeasureTextWidth(text, static_cast<int>(std::string(text).size()));
  const uint32_t colour = RgbColor(255, 255, 0);
  constexpr int kX = 100;
  constexpr int kY = 200;
  DrawTextString(kX, kY, text, colour, 0);
  const std::vector<uint32_t> screen = Screen();
  int ink = 0;
  for (int y = 0; y < platform::kScreenHeight; ++y) {
    for (int x = 0; x < platform::kScreenWidth; ++x) {
      const uint32_t pixel = Rgb(screen[y * platform::kScreenWidth + x]);
      if (pixel == kBlack) continue;
      ++ink;
      // Any non-black pixel must be exactly the ink colour; one blended shade means antialiasing.
      ASSERT_EQ(pixel, Rgb(colour)) << "antialiased pixel at " << x << "," << y;
      // The allowed box is the measured width across and twice the text size down.
      ASSERT_TRUE(x >= kX && x < kX + width && y >= kY && y < kY + 2 * kSize)
          << "ink outside the text at " << x << "," << y;
    }
  }
  // More than 100 ink pixels, so drawing nothing cannot pass.
  EXPECT_GT(ink, 100);
}

TEST_F(TextTest, SameTextGivesSamePixels) {
  DrawTextString(33, 44, "ソード表示 LV3", RgbColor(255, 255, 255), 0);
  const std::vector<uint32_t> first = Screen();
  ClearScreen();
  // The size change drops the font, so the second draw rasterises afresh and must match the first
  // pixel for pixel.
  SetTextSize(kSize + 6);  // drop the font and its cache in between
  SetTextSize(kSize);
  DrawTextString(33, 44, "ソード表示 LV3", RgbColor(255, 255, 255), 0);
  EXPECT_EQ(Screen(), first);
}

TEST_F(TextTest, BiggerSizeGivesWiderText) {
  const int normal = MeasureTextWidth("スライム", 8);
  SetTextSize(kSize * 2);
  EXPECT_GT(MeasureTextWidth("スライム", 8), normal);
}

TEST_F(TextTest, EdgeColourOutlinesTheInk) {
  const uint32_t colour = RgbColor(255, 255, 255);
  const uint32_t edge = RgbColor(0, 0, 255);
  DrawTextString(50, 50, "能", colour, edge);
  const std::vector<uint32_t> screen = Screen();
  const auto at = [&](int x, int y) { return Rgb(screen[y * platform::kScreenWidth + x]); };
  int edges = 0;
  // The loops skip the border, so every 3 × 3 neighbourhood stays on the screen.
  for (int y = 1; y < platform::kScreenHeight - 1; ++y) {
    for (int x = 1; x < platform::kScreenWidth - 1; ++x) {
      if (at(x, y) != Rgb(edge)) continue;
      ++edges;
      bool nextToInk = false;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) nextToInk = nextToInk || at(x + dx, y + dy) == colour;
      }
      // Every edge-coloured pixel must touch ink in its 3 × 3 neighbourhood.
      ASSERT_TRUE(nextToInk) << "edge pixel away from the ink at " << x << "," << y;
    }
  }
  EXPECT_GT(edges, 0);
}

TEST_F(TextTest, TextFollowsTheBlendMode) {
  // White at alpha 128 over black should give channels near 128; the range 100 to 160 allows for
  // rounding.
  SetBlendMode(kBlendAlpha, 128);
  DrawTextString(20, 20, "表", RgbColor(255, 255, 255), 0);
  int blended = 0;
  for (const uint32_t pixel : Screen()) {
    if (Rgb(pixel) == kBlack) continue;
    const int red = (pixel >> 16) & 0xFF;
    EXPECT_GT(red, 100);
    EXPECT_LT(red, 160);
    ++blended;
  }
  EXPECT_GT(blended, 0);
}

// Runs in a fresh process (the font search happens once per process) whose fontconfig knows
// no fonts at all: text then draws nothing and measures half the size per byte.
void ExitWithoutAnyFont() {
  // An empty fontconfig file lists no fonts; FONTCONFIG_FILE must be set before anything searches
  // for a font.
  const std::string config = testing::TempDir() + "/no-fonts.conf";
  FILE* file = std::fopen(config.c_str(), "w");
  std::fputs("<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n", file);
  std::fclose(file);
  setenv("FONTCONFIG_FILE", config.c_str(), 1);
  SetTextSize(kSize);
  ClearScreen();
  DrawTextString(10, 10, "スライム", RgbColor(255, 255, 255), RgbColor(255, 0, 0));
  const uint32_t* pixels = platform::BackBufferPixels();
  int ink = 0;
  for (int i = 0; i < platform::kScreenWidth * platform::kScreenHeight; ++i) ink += pixels[i] != 0;
  // With no font, each byte is half the size wide: 8 × 18 / 2 = 72.
  const bool byBytes = MeasureTextWidth("スライム", 8) == 8 * kSize / 2;
  std::remove(config.c_str());
  // The exit code is the test's only result: 0 only when nothing was drawn and the width went by
  // bytes.
  std::exit(ink == 0 && byBytes ? 0 : 1);
}

TEST(TextWithoutFonts, DrawsNothingAndMeasuresByBytes) {
  const std::string style = GTEST_FLAG_GET(death_test_style);
  // The threadsafe style starts the binary again, so the child runs its font search from nothing.
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a new process, not a fork of this one
  EXPECT_EXIT(ExitWithoutAnyFont(), ::testing::ExitedWithCode(0), "");
  // Restores the previous style so later death tests run as before.
  GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace
