// Drops: the chance roll with and without the lucky star, the four kind tables, the record
// placed on the enemy, and the item pass with its pickup box, effects, animation and lifetime.
#include <vector>

#include "enemies/enemy.h"
#include "items/drops.h"
#include "items/progress.h"
#include "platform/kit.h"
#include "player/player_state.h"
#include "player/pools.h"
#include "shell/assets.h"
#include "shell/shell_state.h"
#include "tests/scenes/scene_fixture.h"
#include "world/world_state.h"

namespace scene_test {
namespace {

Enemy DroppingEnemy(int chance, int table) {
  Enemy e;
  e.posX = 100;
  e.posY = 200;
  e.width = 64;
  e.height = 96;
  e.dropChance = chance;
  e.dropTable = table;
  e.life = 0;
  return e;
}

using DropTest = SceneTest;

// The kind is the last row whose threshold the roll exceeds; table 3 is always a large life.
TEST_F(DropTest, KindTablesByThreshold) {
  const struct {
    int table;
    int c;
    int kind;
  } cases[] = {
      {0, 0, kDropCoin},        {0, 58, kDropCoin},         {0, 59, kDropSmallLife},
      {0, 68, kDropSmallLife},  {0, 69, kDropMagic},        {0, 79, kDropFiveCoins},
      {0, 93, kDropFiveCoins},  {0, 94, kDropLargeLife},    {0, 99, kDropTwentyCoins},
      {0, 100, kDropKey},       {1, 30, kDropCoin},         {1, 31, kDropFiveCoins},
      {1, 71, kDropSmallLife},  {1, 81, kDropMagic},        {1, 91, kDropLargeLife},
      {1, 96, kDropTwentyCoins}, {1, 98, kDropTwentyCoins}, {1, 99, kDropKey},
      {2, 0, kDropFiveCoins},   {2, 50, kDropFiveCoins},    {2, 51, kDropSmallLife},
      {2, 66, kDropMagic},      {2, 81, kDropLargeLife},    {2, 89, kDropTwentyCoins},
      {2, 96, kDropTwentyCoins}, {2, 97, kDropKey},         {3, 0, kDropLargeLife},
      {3, 100, kDropLargeLife}, {4, 100, kDropCoin},        {-1, 100, kDropCoin},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DropKindFor(c.table, c.c), c.kind) << "table " << c.table << " roll " << c.c;
  }
}

// The two draws in their order: the chance roll (0-108 with the lucky star), then the kind.
// With the star, rolls of 101-108 fail even for an enemy that always drops.
TEST_F(DropTest, LuckyStarRollsAboveHundredFail) {
  progress.items[LuckyStar] = 1;
  const Enemy e = DroppingEnemy(100, 1);
  int failedHigh = 0;
  int dropped = 0;
  for (uint32_t seed = 0; seed < 300; ++seed) {
    SeedRandom(seed);
    const int r = RandomUpTo(108);
    const int c = RandomUpTo(100);
    ResetPools();
    SeedRandom(seed);
    RollDrop(e);
    if (r > 100) {
      EXPECT_EQ(pools.liveItems, 0) << "roll " << r;
      ++failedHigh;
      continue;
    }
    ASSERT_EQ(pools.liveItems, 1) << "roll " << r;
    EXPECT_EQ(pools.items[0].kind, DropKindFor(1, c));
    ++dropped;
  }
  EXPECT_GT(failedHigh, 5);
  EXPECT_GT(dropped, 200);
}

TEST_F(DropTest, ChanceRollWithoutTheStar) {
  for (const int chance : {100, 30, 0}) {
    int drops = 0;
    for (uint32_t seed = 0; seed < 200; ++seed) {
      SeedRandom(seed);
      const int r = RandomUpTo(100);
      ResetPools();
      SeedRandom(seed);
      RollDrop(DroppingEnemy(chance, 0));
      EXPECT_EQ(pools.liveItems, r <= chance ? 1 : 0) << "chance " << chance << " roll " << r;
      drops += pools.liveItems;
    }
    if (chance == 100) {
      EXPECT_EQ(drops, 200);
    }
  }
}

// Centred on the enemy, 1200 frames to live; with the pool full the kind is drawn anyway.
TEST_F(DropTest, PlacesTheItemOnTheEnemyAndDrawsBothRollsWhenFull) {
  RollDrop(DroppingEnemy(100, 3));
  ASSERT_EQ(pools.liveItems, 1);
  const DroppedItem& item = pools.items[0];
  EXPECT_EQ(item.x, 100 + 32 - 16);
  EXPECT_EQ(item.y, 200 + 48 - 16);
  EXPECT_EQ(item.life, 1200);
  EXPECT_EQ(item.kind, kDropLargeLife);
  EXPECT_EQ(item.active, 1);
  for (DroppedItem& slot : pools.items) slot.active = 1;
  pools.liveItems = kItemPoolSize;
  SeedRandom(9);
  RandomUpTo(100);
  RandomUpTo(100);
  const int third = RandomUpTo(1000);
  SeedRandom(9);
  RollDrop(DroppingEnemy(100, 0));
  EXPECT_EQ(RandomUpTo(1000), third);
  EXPECT_EQ(pools.liveItems, kItemPoolSize);
}

class ItemPassTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    WriteSound("se_itemget02.wav");
    // One colour per cell of the 6 x 7 item sheet.
    WritePng("data/pat_item.png", 192, 224, [](int x, int y) -> uint32_t {
      return 0x030507 * static_cast<uint32_t>((y / 32) * 6 + x / 32 + 1);
    });
    LoadSharedAssets();
    shell.currentScene = kScenePlay;
    player.posX = 500;
    player.posY = 600;
  }
  static int Drop(int x, int y, int kind) {
    const int slot = FindFreeSlot(kPoolItems);
    DroppedItem& item = pools.items[slot];
    item = DroppedItem{x, y, kind, 0, 0, 1200, 1};
    pools.liveItems += 1;
    return slot;
  }
};

// The pickup box: x < posX + 42, posX + 22 < x + 32, y < posY + 56, and the top
// posY + 4 (+ 16 crouching) < y + 32.
TEST_F(ItemPassTest, PickupBoxEdges) {
  const struct {
    int dx;
    int dy;
    int crouching;
    bool collected;
  } cases[] = {
      {-10, 0, 0, false}, {-9, 0, 0, true},  {41, 0, 0, true},   {42, 0, 0, false},
      {0, -28, 0, false}, {0, -27, 0, true}, {0, 55, 0, true},   {0, 56, 0, false},
      {0, -12, 1, false}, {0, -11, 1, true}, {0, -27, 1, false},
  };
  for (const auto& c : cases) {
    ResetPools();
    progress.pendingCoins = 0;
    player.crouching = c.crouching;
    Drop(500 + c.dx, 600 + c.dy, kDropCoin);
    UpdateDroppedItems();
    EXPECT_EQ(pools.liveItems, c.collected ? 0 : 1) << c.dx << "," << c.dy << " crouch " << c.crouching;
    EXPECT_EQ(progress.pendingCoins, c.collected ? 1 : 0) << c.dx << "," << c.dy;
  }
}

TEST_F(ItemPassTest, EachKindsEffectWithItsLimits) {
  const struct {
    int kind;
    std::function<void()> before;
    std::function<bool()> after;
    bool sound;
  } cases[] = {
      {kDropCoin, [] {}, [] { return progress.pendingCoins == 1; }, false},
      {kDropFiveCoins, [] {}, [] { return progress.pendingCoins == 5; }, false},
      {kDropTwentyCoins, [] {}, [] { return progress.pendingCoins == 20; }, false},
      {kDropSmallLife, [] { progress.life = 100; }, [] { return progress.life == 116; }, true},
      {kDropSmallLife, [] { progress.life = 120; }, [] { return progress.life == 128; }, true},
      {kDropLargeLife, [] { progress.life = 20; }, [] { return progress.life == 68; }, true},
      {kDropMagic, [] { progress.magic = 100.5; }, [] { return progress.magic == 128.0; }, true},
      {kDropMagic, [] { progress.magic = 10.5; }, [] { return progress.magic == 58.5; }, true},
      {kDropKey, [] { progress.keys = 99; }, [] { return progress.keys == 99; }, true},
      {kDropKey, [] { progress.keys = 3; }, [] { return progress.keys == 4; }, true},
  };
  for (const auto& c : cases) {
    ResetPools();
    progress = Progress{};
    c.before();
    const int sounds = CountPlayed("se_itemget02.wav");
    Drop(500, 600, c.kind);
    UpdateDroppedItems();
    EXPECT_TRUE(c.after()) << "kind " << c.kind;
    EXPECT_EQ(CountPlayed("se_itemget02.wav") - sounds, c.sound ? 1 : 0) << "kind " << c.kind;
    EXPECT_EQ(pools.liveItems, 0);
  }
}

TEST_F(ItemPassTest, NothingIsCollectedWhileAFadeIsPending) {
  Drop(500, 600, kDropKey);
  shell.pendingFade = 2;
  UpdateDroppedItems();
  EXPECT_EQ(pools.liveItems, 1);
  EXPECT_EQ(progress.keys, 5);
}

// Drawn at its map position less the camera, one cell of its kind's row per six frames; gone
// after 1200 frames on the ground.
TEST_F(ItemPassTest, AnimatesAndVanishesAfterTwelveHundredFrames) {
  camera.x = 100;
  camera.y = 300;
  const int slot = Drop(200, 400, kDropMagic);
  for (int frame = 0; frame < 1200; ++frame) {
    SetBlendMode(kBlendOpaque, 0);
    ClearScreen();
    const int expectedCell = kDropMagic * 6 + (frame / 6) % 6;
    UpdateDroppedItems();
    ASSERT_EQ(ScreenAt(100 + 16, 100 + 16), 0x030507u * (expectedCell + 1)) << "frame " << frame;
  }
  EXPECT_EQ(pools.items[slot].active, 1);
  EXPECT_EQ(pools.items[slot].life, 0);
  UpdateDroppedItems();
  EXPECT_EQ(pools.items[slot].active, 0);
  EXPECT_EQ(pools.liveItems, 0);
}

}  // namespace
}  // namespace scene_test
