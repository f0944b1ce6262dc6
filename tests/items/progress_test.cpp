// The progress record's new-game values and the range every writer keeps.
#include <gtest/gtest.h>

#include <climits>

#include "items/progress.h"

namespace {

// Dirties life, an item and the last box flag (stage 199, box 15) so that ResetProgress must
// restore each table value and zero both arrays up to their far ends.
TEST(ProgressTest, ANewGameStartsWithTheTableValues) {
  progress.life = 3;
  progress.items[HolyCross] = 1;
  progress.boxOpened[199][15] = 1;
  ResetProgress();
  EXPECT_EQ(progress.life, 128);
  EXPECT_EQ(progress.lifeMax, 128);
  EXPECT_DOUBLE_EQ(progress.magic, 128.0);
  EXPECT_EQ(progress.keys, 5);
  EXPECT_EQ(progress.shotLevel, (std::array<int, 5>{1, 0, 0, 0, 0}));
  EXPECT_EQ(progress.items[HolyCross], 0);
  EXPECT_EQ(progress.boxOpened[199][15], 0);
}

// Life caps at lifeMax (120 + 48 = 168 gives 160), coins at 9999 and keys at 99, and each floors
// at 0; the INT_MAX and INT_MIN amounts must still land on a bound.
TEST(ProgressTest, GainsStayWithinTheirRanges) {
  const struct {
    void (*gain)(int);
    int* field;
    int start;
    int amount;
    int expected;
  } cases[] = {
      {GainLife, &progress.life, 100, 16, 116},      {GainLife, &progress.life, 120, 48, 160},
      {GainLife, &progress.life, 10, -30, 0},        {GainLife, &progress.life, 1, INT_MAX, 160},
      {GainCoins, &progress.coins, 9990, 20, 9999},  {GainCoins, &progress.coins, 5, INT_MAX, 9999},
      {GainCoins, &progress.coins, 5, INT_MIN, 0},   {GainKeys, &progress.keys, 98, 1, 99},
      {GainKeys, &progress.keys, 99, 1, 99},         {GainKeys, &progress.keys, 0, -1, 0},
  };
  for (const auto& c : cases) {
    ResetProgress();
    // Set after the reset, which leaves lifeMax at 128, because the life cases expect a cap of
    // 160.
    progress.lifeMax = 160;
    *c.field = c.start;
    c.gain(c.amount);
    EXPECT_EQ(*c.field, c.expected) << c.start << " + " << c.amount;
  }
}

TEST(ProgressTest, MagicGainsStopAtTheMaximumAndAtZero) {
  ResetProgress();
  progress.magicMax = 136;
  progress.magic = 100.5;
  // 100.5 + 48 = 148.5, clamped to magicMax 136.
  GainMagic(48.0);
  EXPECT_DOUBLE_EQ(progress.magic, 136.0);
  GainMagic(-500.0);
  EXPECT_DOUBLE_EQ(progress.magic, 0.0);
  GainMagic(4.0);
  EXPECT_DOUBLE_EQ(progress.magic, 4.0);
}

TEST(ProgressTest, ClampProgressMendsDirectWrites) {
  ResetProgress();
  progress.life = 500;
  progress.magic = 999.0;
  progress.coins = 12345;
  progress.keys = -4;
  // With the reset maxima, life 500 and magic 999 come down to 128, coins to 9999 and keys up to
  // 0.
  ClampProgress();
  EXPECT_EQ(progress.life, 128);
  EXPECT_DOUBLE_EQ(progress.magic, 128.0);
  EXPECT_EQ(progress.coins, 9999);
  EXPECT_EQ(progress.keys, 0);
}

}  // namespace
