// The play HUD: the damage trail's timing, the enemy bar's scaling, the padded numbers, and a
// golden frame of the whole HUD.
#include <gtest/gtest.h>

#include <climits>

#include "enemies/enemy.h"
#include "items/hud.h"
#include "items/progress.h"
#include "platform/kit.h"
#include "player/player_state.h"
#include "tests/items/items_fixture.h"
#include "world/map_file.h"
#include "world/world_state.h"

namespace {

using items_test::CellColour;
using items_test::ItemsTest;

// This is the salt that WriteHudSheets gives st_font.png, so expected digit colours match the
// loaded font.
constexpr int kFontSalt = 6;

class HudTest : public ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    WriteHudSheets();
  }
  // Each call is one HUD frame, and the trail's delay and shrink advance once per call.
  void Draw() {
    ClearScreen();
    DrawHud();
  }
};

TEST_F(HudTest, TheDamageTrailWaitsFortyFramesThenShrinksAPointPerFrame) {
  hud.lifeTrail = 128;
  progress.life = 98;  // a hit of 30
  hud.lifeTrailDelay = 40;
  for (int frame = 1; frame <= 40; ++frame) {
    Draw();
    ASSERT_EQ(hud.lifeTrail, 128) << "frame " << frame;
  }
  // The pixel just right of the life's end lies on the trail between 98 and 128.
  EXPECT_NE(ScreenAt(48 + 98 + 2, 16), 0u);  // the trail itself is drawn
  Draw();
  EXPECT_EQ(hud.lifeTrail, 127);
  // Draws 41 through 70 take the trail from 128 down to 98, one point each. The next draw leaves
  // it at the life.
  for (int frame = 42; frame <= 70; ++frame) Draw();
  EXPECT_EQ(hud.lifeTrail, 98);
  Draw();
  EXPECT_EQ(hud.lifeTrail, 98);
}

TEST_F(HudTest, ASecondHitRestartsTheDelayAndTheTrailNeverLiesLeftOfTheLife) {
  hud.lifeTrail = 128;
  progress.life = 98;
  hud.lifeTrailDelay = 40;
  for (int frame = 0; frame < 45; ++frame) Draw();
  // There are 40 frames of delay, then 5 frames of shrinking: 128 - 5 = 123.
  EXPECT_EQ(hud.lifeTrail, 123);
  progress.life = 80;  // the second hit
  hud.lifeTrailDelay = 40;
  for (int frame = 0; frame < 40; ++frame) Draw();
  EXPECT_EQ(hud.lifeTrail, 123);
  progress.life = 128;  // a potion: the trail follows the life up at once
  Draw();
  EXPECT_EQ(hud.lifeTrail, 128);
  progress.life = 100;
  hud.lifeTrailDelay = 0;
  hud.lifeTrail = 100 + 1;
  Draw();
  EXPECT_EQ(hud.lifeTrail, 100);
}

// A maximum of 300 fits, so the bar ends at 16 + 300 = 316. A maximum of 1000 is scaled to 608,
// ending at 624. The end depends only on lifeMax, not on life.
TEST_F(HudTest, TheEnemyBarIsOnePixelAPointUpTo592AndScaledTo608Beyond) {
  const struct {
    int life;
    int lifeMax;
    int rightEnd;  // x of the bar's right end piece
  } cases[] = {{300, 300, 316}, {150, 300, 316}, {1000, 1000, 624}, {500, 1000, 624}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.life << "/" << c.lifeMax);
    enemyBarLife = c.life;
    enemyBarLifeMax = c.lifeMax;
    enemyBarTimer = 250;
    Draw();
    EXPECT_EQ(enemyBarTimer, 249);
    EXPECT_NE(ScreenAt(c.rightEnd + 3, 464), 0u);
    EXPECT_EQ(ScreenAt(c.rightEnd + 12, 464), 0u);
    EXPECT_NE(ScreenAt(20, 464), 0u);
  }
  // With the timer at 0, the bar is not drawn and the timer stays at 0, not negative.
  enemyBarTimer = 0;
  Draw();
  EXPECT_EQ(ScreenAt(20, 464), 0u);
  EXPECT_EQ(enemyBarTimer, 0);
}

TEST_F(HudTest, NumbersArePaddedAndDrawnInTheHudFont) {
  const struct {
    int which;
    int value;
    const char* text;
    int x;
    int y;
  } cases[] = {
      {kNumberKeys, 5, "05", 527, 11},      {kNumberKeys, 12, "12", 527, 11},
      {kNumberCoins, 42, "0042", 583, 11},  {kNumberCoins, 9999, "9999", 583, 11},
      {kNumberLife, 98, "098", 96, 135},    {kNumberLifeMax, 160, "160", 144, 135},
      {kNumberMagic, 7, "007", 96, 183},    {kNumberMagicMax, 128, "128", 144, 183},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    progress.keys = progress.coins = progress.life = progress.lifeMax = progress.magicMax = c.value;
    // 7.75 is drawn as 007, since the fraction is dropped.
    progress.magic = c.value + 0.75;  // truncated
    ClearScreen();
    DrawNumber(c.which);
    for (int i = 0; c.text[i] != 0; ++i) {
      // Characters sit 12 pixels apart, and each digit uses the font cell of the same index.
      EXPECT_EQ(ScreenAt(c.x + 12 * i + 5, c.y + 8), CellColour(c.text[i] - '0', kFontSalt))
          << "character " << i;
    }
    const bool slash = c.which == kNumberLife || c.which == kNumberMagic;
    // Only the life and magic lines draw font cell 10 at x 132, between the value and its maximum.
    EXPECT_EQ(ScreenAt(132 + 5, c.y + 8), slash ? CellColour(10, kFontSalt) : 0u);
  }
  ClearScreen();
  DrawNumber(6);  // not a number of the HUD: nothing
  DrawNumber(-1);
  EXPECT_EQ(ScreenAt(527 + 5, 19), 0u);
}

TEST_F(HudTest, GoldenHud) {
  progress.lifeMax = 160;
  // A quarter of 160 is 40, so a life of 30 counts as low.
  progress.life = 30;  // low: below a quarter
  hud.lifeTrail = 70;
  hud.lifeTrailDelay = 10;
  progress.magicMax = 144;
  progress.magic = 100.9;
  progress.keys = 7;
  progress.coins = 315;
  player.currentShot = 3;
  enemyBarLife = 90;
  enemyBarLifeMax = 1200;
  enemyBarTimer = 10;
  Draw();
  ExpectMatchesGolden("hud_low_life_long_enemy_bar");

  // A cursed map's magic bar (low), a short enemy bar, and the game menu's numbers.
  progress.life = 150;
  // This map flag gives the magic bar its cursed look.
  mapRecord.mapFlags[kMapFlagSlowMagic] = 1;
  progress.magic = 20.0;
  enemyBarLife = 200;
  enemyBarLifeMax = 280;
  enemyBarTimer = 10;
  Draw();
  for (int which = kNumberLife; which <= kNumberMagicMax; ++which) DrawNumber(which);
  ExpectMatchesGolden("hud_cursed_short_enemy_bar");
}

}  // namespace

namespace {

TEST_F(HudTest, HugeMaximaFromADebugStartDrawWithoutOverflow) {
  progress.lifeMax = INT_MAX;
  progress.life = INT_MAX - 1;
  progress.magicMax = INT_MAX;
  progress.magic = 3e9;
  hud.lifeTrail = INT_MAX;
  enemyBarLife = INT_MAX;
  enemyBarLifeMax = INT_MAX;
  enemyBarTimer = 5;
  Draw();
  // lifeTrailDelay is left at its reset value, so the trail drops by one to meet the life even at
  // INT_MAX.
  EXPECT_EQ(hud.lifeTrail, INT_MAX - 1);  // no delay left: one point a frame
  for (int which = 0; which < 6; ++which) DrawNumber(which);
}

}  // namespace
