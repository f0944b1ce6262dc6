// The pools: the free-slot search, the live counters that bound the passes, the effect pass,
// the map-change clearing and the temporary blocks.
#include <gtest/gtest.h>

#include <numbers>

#include "enemies/enemy.h"
#include "platform/kit.h"
#include "platform/runner.h"
#include "player/player_state.h"
#include "player/pools.h"
#include "shell/assets.h"
#include "tests/player/player_fixture.h"
#include "world/tile_map.h"

namespace {

using player_test::PlayerTest;

class PoolsTest : public PlayerTest {};

TEST_F(PoolsTest, FindFreeSlotGivesTheLowestFreeIndexOfEachPool) {
  const struct {
    int kind;
    int size;
  } cases[] = {{kPoolShots, kShotPoolSize},   {kPoolBullets, kBulletPoolSize},
               {kPoolEffects, kEffectPoolSize}, {kPoolEnemies, kEnemyPoolSize},
               {kPoolItems, kItemPoolSize},   {kPoolBlocks, kBlockPoolSize}};
  pools.shots[0].active = 1;
  pools.shots[2].active = 1;
  pools.bullets[0].active = 1;
  pools.effects[1].active = 1;
  enemies[0].life = 5;
  enemies[1].life = -3;  // a dead enemy's slot is free again
  pools.items[0].active = 1;
  pools.blocks[0].active = 1;
  pools.blocks[1].active = 1;
  const int expected[] = {1, 1, 0, 1, 1, 2};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(FindFreeSlot(cases[i].kind), expected[i]) << "kind " << i;

  // Full pools and unknown kinds give -1.
  for (auto& s : pools.shots) s.active = 1;
  for (auto& e : enemies) e.life = 1;
  for (auto& b : pools.blocks) b.active = 1;
  EXPECT_EQ(FindFreeSlot(kPoolShots), -1);
  EXPECT_EQ(FindFreeSlot(kPoolEnemies), -1);
  EXPECT_EQ(FindFreeSlot(kPoolBlocks), -1);
  EXPECT_EQ(FindFreeSlot(-1), -1);
  EXPECT_EQ(FindFreeSlot(6), -1);
}

TEST_F(PoolsTest, AnEffectIsDrawnByExactlyFrameCountPasses) {
  SpawnEffect({kEffectShotStop, 8, 1, 0.0, 1.0, 100.0, 100.0});
  SpawnEffect({kEffectPlayerHurt, 16, 1, 0.0, 1.0, 100.0, 100.0});
  ASSERT_EQ(pools.liveEffects, 2);
  for (int pass = 1; pass <= 16; ++pass) {
    DrawEffects();
    EXPECT_EQ(pools.effects[0].active, pass < 8 ? 1 : 0) << "pass " << pass;
    EXPECT_EQ(pools.effects[1].active, pass < 16 ? 1 : 0) << "pass " << pass;
    EXPECT_EQ(pools.liveEffects, (pass < 8) + (pass < 16));
  }
}

TEST_F(PoolsTest, TheEffectPassStopsWhenItsCounterRunsOut) {
  // A counter that says fewer than the records in use leaves the later ones unvisited.
  SpawnEffect({kEffectShotStop, 2, 1, 0.0, 1.0, 0.0, 0.0});
  SpawnEffect({kEffectShotStop, 2, 1, 0.0, 1.0, 0.0, 0.0});
  SpawnEffect({kEffectShotStop, 2, 1, 0.0, 1.0, 0.0, 0.0});
  pools.liveEffects = 1;
  DrawEffects();
  DrawEffects();
  // The first pass advances all three; in the second the first one ends and the pass stops.
  EXPECT_EQ(pools.effects[0].active, 0);
  EXPECT_EQ(pools.effects[1].active, 1);
  EXPECT_EQ(pools.effects[1].frame, 1);
  EXPECT_EQ(pools.effects[2].frame, 1);
  EXPECT_EQ(pools.liveEffects, 0);
}

TEST_F(PoolsTest, AFullEffectPoolSkipsTheSpawnAndItsRandomDraws) {
  for (auto& e : pools.effects) {
    e.active = 1;
    e.frameCount = 100;
  }
  pools.liveEffects = kEffectPoolSize;
  SeedRandom(7);
  const int expectedDraw = RandomUpTo(1000);
  SeedRandom(7);
  const int slot = FindFreeSlot(kPoolEffects);
  EXPECT_EQ(slot, -1);
  EXPECT_EQ(SpawnEffect({kEffectShotStop, 8, 1, 0.0, 1.0, 0.0, 0.0}), -1);
  EXPECT_EQ(pools.liveEffects, kEffectPoolSize);
  EXPECT_EQ(RandomUpTo(1000), expectedDraw);
}

TEST_F(PoolsTest, ClearTransientPoolsFreesShotsBulletsAndEffectsOnly) {
  pools.shots[3].active = 1;
  pools.bullets[5].active = 1;
  pools.effects[7].active = 1;
  pools.items[1].active = 1;
  pools.blocks[2].active = 1;
  pools.liveShots = pools.liveBullets = pools.liveEffects = 1;
  pools.liveItems = pools.liveBlocks = 1;
  ClearTransientPools();
  EXPECT_EQ(pools.shots[3].active + pools.bullets[5].active + pools.effects[7].active, 0);
  EXPECT_EQ(pools.liveShots + pools.liveBullets + pools.liveEffects, 0);
  EXPECT_EQ(pools.items[1].active, 1);
  EXPECT_EQ(pools.blocks[2].active, 1);
  ClearDroppedItems();
  ClearTempBlocks();
  EXPECT_EQ(pools.items[1].active + pools.blocks[2].active, 0);
  EXPECT_EQ(pools.liveItems + pools.liveBlocks + pools.createdBlocks, 0);
}

TEST_F(PoolsTest, ATemporaryBlockVanishesOnItsTimersLastFrame) {
  SetTileId(10, 20, player_test::kBlockId);
  SetTileId(11, 20, player_test::kBlockId);
  pools.blocks[0] = {10, 20, 50, kBlockCreated, 1};
  pools.blocks[1] = {11, 20, 1, kBlockCrumbled, 1};
  pools.liveBlocks = 2;
  pools.createdBlocks = 1;
  UpdateTempBlocks();  // a timer of 1 ends in the frame it is counted down
  EXPECT_EQ(TileIdAt(11, 20), 0);
  EXPECT_EQ(pools.liveBlocks, 1);
  EXPECT_EQ(pools.createdBlocks, 1);
  for (int frame = 2; frame <= 49; ++frame) UpdateTempBlocks();
  EXPECT_EQ(TileIdAt(10, 20), player_test::kBlockId);
  UpdateTempBlocks();
  EXPECT_EQ(TileIdAt(10, 20), 0);
  EXPECT_EQ(pools.liveBlocks, 0);
  EXPECT_EQ(pools.createdBlocks, 0);
}

TEST_F(PoolsTest, AShotFlashIsRotatedOnlyWhenItsOwnAngleIsNotZero) {
  WriteSheets();
  WritePng("data/ef_shot1.bmp", 320, 40, [](int x, int y) -> uint32_t {
    return (x % 40 < 20 ? 0x400000u : 0x000040u) + (y % 40 < 10 ? 0x004000u : 0u);
  });
  LoadSharedAssets();
  player.posX = 100;
  // Facing left, level: angle pi, drawn rotated (upside down), unlike the plain mirrored draw.
  SpawnEffect({0, 8, -1, std::numbers::pi, 1.0, 10.0, 50.0});
  ClearScreen();
  DrawEffects();
  const uint32_t* screen = platform::BackBufferPixels();
  const auto at = [screen](int x, int y) { return screen[y * 640 + x] & 0xFFFFFF; };
  // The top band of the cell ends up at the bottom: rotation, not mirroring.
  EXPECT_EQ(at(110 + 5, 50 + 35), 0x004040u);
  EXPECT_EQ(at(110 + 5, 50 + 5), 0x000040u);
  // Angle 0, dir -1: plain mirrored, the band stays on top.
  ResetPools();
  SpawnEffect({0, 8, -1, 0.0, 1.0, 10.0, 50.0});
  ClearScreen();
  DrawEffects();
  EXPECT_EQ(at(110 + 5, 50 + 5), 0x004040u);
  EXPECT_EQ(at(110 + 35, 50 + 5), 0x404000u);
}

}  // namespace
