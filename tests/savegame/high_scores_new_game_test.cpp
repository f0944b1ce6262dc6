// The best-score file with its check words, and NewGame's own steps around them.
#include <string>

#include "items/hud.h"
#include "items/progress.h"
#include "platform/kit.h"
#include "player/pools.h"
#include "savegame/high_scores.h"
#include "savegame/new_game.h"
#include "tests/scenes/scene_fixture.h"

namespace scene_test {
namespace {

std::string Ints(std::initializer_list<int> values) {
  std::string bytes;
  for (const int value : values) {
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
  }
  return bytes;
}

using HighScoreTest = SceneTest;

TEST_F(HighScoreTest, WrittenRatingsReadBack) {
  for (const auto& ratings : {std::array<int, 2>{1234, -1}, std::array<int, 2>{0, 2147483647},
                              std::array<int, 2>{-2147483647 - 1, 99}}) {
    highScores.bestRating = ratings;
    ASSERT_EQ(WriteHighScores(), 1);
    EXPECT_EQ(ReadFile("save/SaveData99.sav").size(), 16u);
    highScores.bestRating = {5, 5};
    ReadHighScores();
    EXPECT_EQ(highScores.bestRating, ratings);
  }
}

// Each value stands or falls with its own check word; a missing or short file reads as none.
TEST_F(HighScoreTest, AValueWithoutItsCheckWordReadsAsNone) {
  const int word1234 = HighScoreCheckWord(1234);
  const int word50 = HighScoreCheckWord(50);
  const struct {
    const char* name;
    std::string file;
    std::array<int, 2> expected;
  } cases[] = {
      {"both good", Ints({1234, word1234, 50, word50}), {1234, 50}},
      {"edited normal value", Ints({1235, word1234, 50, word50}), {-1, 50}},
      {"edited alt check word", Ints({1234, word1234, 50, word50 ^ 1}), {1234, -1}},
      {"one pair only", Ints({1234, word1234}), {1234, -1}},
      {"cut inside the first pair", Ints({1234}), {-1, -1}},
      {"empty", "", {-1, -1}},
  };
  for (const auto& c : cases) {
    WriteFile("save/SaveData99.sav", c.file);
    highScores.bestRating = {7, 7};
    ReadHighScores();
    EXPECT_EQ(highScores.bestRating, c.expected) << c.name;
  }
  std::filesystem::remove(dir_ / "save" / "SaveData99.sav");
  ReadHighScores();
  EXPECT_EQ(highScores.bestRating, (std::array<int, 2>{-1, -1}));
}

TEST_F(HighScoreTest, CheckWordsDifferFromTheValues) {
  // A file of plain copies (value, value) must not pass.
  for (const int value : {0, 1, 1234, -1}) EXPECT_NE(HighScoreCheckWord(value), value) << value;
  EXPECT_NE(HighScoreCheckWord(1234), HighScoreCheckWord(1235));
}

using NewGameTest = SceneTest;

// The steps this folder owns and the order they meet the others: best scores read from the
// file, every pool empty, the HUD trail back at 128, the chosen slot kept.
TEST_F(NewGameTest, ReadsTheBestScoresAndEmptiesThePools) {
  WriteFile("save/SaveData99.sav",
            Ints({880, HighScoreCheckWord(880), -1, HighScoreCheckWord(-1)}));
  pools.items[3].active = 1;
  pools.liveItems = 1;
  pools.shots[10].active = 1;
  pools.liveShots = 1;
  hud.lifeTrail = 40;
  saveState.saveSlot = 3;
  progress.shopSoldOut[2] = 1;
  progress.areaVisited[1] = 1;
  NewGame();
  EXPECT_EQ(highScores.bestRating, (std::array<int, 2>{880, -1}));
  EXPECT_EQ(pools.items[3].active, 0);
  EXPECT_EQ(pools.liveItems, 0);
  EXPECT_EQ(pools.liveShots, 0);
  EXPECT_EQ(hud.lifeTrail, 128);
  EXPECT_EQ(saveState.saveSlot, 3);
  EXPECT_EQ(progress.shopSoldOut[2], 0);
  EXPECT_EQ(progress.areaVisited[1], 0);
}

}  // namespace
}  // namespace scene_test
