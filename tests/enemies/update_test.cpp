// The enemy pass: freezing and dropping far enemies, hit stun and its flash, animation with the
// shadow's two loops, the pass bound, body contact, drawing, and leaving the map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "enemies/enemy.h"
#include "enemies/enemy_attack.h"
#include "enemies/enemy_spawn.h"
#include "enemies/enemy_update.h"
#include "items/progress.h"
#include "platform/kit.h"
#include "platform/runner.h"
#include "player/pools.h"
#include "player/player_state.h"
#include "scenes/title.h"
#include "shell/assets.h"
#include "shell/shell_state.h"
#include "tests/enemies/enemy_fixture.h"
#include "world/world_state.h"

namespace {

using enemy_test::EnemyTest;

constexpr uint32_t kRed = 0xC80000;
constexpr uint32_t kBlue = 0x0000C8;
// kDim is small enough that an additive redraw doubles each channel without saturating: 0x64 +
// 0x64 = 0xC8, 0x32 + 0x32 = 0x64 and 0x14 + 0x14 = 0x28, which gives the 0xC86428 that the stun
// tests expect.
constexpr uint32_t kDim = 0x643214;

class UpdateTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    // Screen position is map position less the camera, so an enemy placed at 900, 350 is drawn
    // from 100, 30.
    camera = {800, 320};
    PutPlayer(1100, 500);
  }
  // Cell 0 of template slot k's sheet: left half red, right half blue (or one colour).
  void MakeCell(int k, int size, uint32_t left, uint32_t right) {
    const std::string name = "data/cell" + std::to_string(k) + ".png";
    WritePng(name, size, size, [=](int x, int) { return x < size / 2 ? left : right; });
    // The PNG is written under the temporary start directory, then loaded back through the game's
    // own backslash path form.
    const TextBuffer path = GamePath("\\data\\cell" + std::to_string(k) + ".png");
    enemySheets[k][0] = LoadImage(path.c_str(), 0);
    // A load that fails returns -1. Because ASSERT only leaves this helper, the calling test goes
    // on to its own checks.
    ASSERT_NE(enemySheets[k][0], -1);
  }
  // Returns 1 when each of the three 8-bit channels is within 2 of the expected value. Blended
  // pixels can round by a step.
  static int Near(uint32_t actual, uint32_t expected) {
    for (int shift : {0, 8, 16}) {
      const int a = static_cast<int>((actual >> shift) & 0xFF);
      const int b = static_cast<int>((expected >> shift) & 0xFF);
      if (std::abs(a - b) > 2) return 0;
    }
    return 1;
  }
};

TEST_F(UpdateTest, AnEnemyFarLeftOfTheViewFreezesAndResumes) {
  Enemy& t = PlainTemplate(0, 1);
  t.burstCount = 1;
  MakeCell(0, 32, kRed, kRed);
  // Right edge 330 pixels left of the view (the margin is 320).
  Enemy& e = Place(0, 0, 800 - 330 - 32, 400);
  e.facing = 1;
  for (int frame = 0; frame < 30; ++frame) {
    ClearScreen();
    UpdateEnemies();
  }
  EXPECT_EQ(e.exactX, 800.0 - 362);
  EXPECT_EQ(e.animTick, 0);
  EXPECT_EQ(e.fireTimer, 0);
  EXPECT_EQ(e.life, 100);
  camera.x = 790;  // right edge now 320 pixels left: still frozen
  UpdateEnemies();
  EXPECT_EQ(e.exactX, 800.0 - 362);
  // The right edge 470 is now 319 pixels left of the view, inside the margin, so this pass moves
  // the enemy one pixel right and advances its tick and fire timer.
  camera.x = 789;
  UpdateEnemies();
  EXPECT_EQ(e.exactX, 800.0 - 361);
  EXPECT_EQ(e.animTick, 1);
  EXPECT_EQ(e.fireTimer, 1);
}

// A random spawn is marked by despawnOffscreen. Removing one clears its life and takes one from
// both enemyCount and spawnedCount. The enemy without the flag, at the same distance, only
// freezes.
TEST_F(UpdateTest, ARandomSpawnFarFromTheViewIsRemoved) {
  PlainTemplate(0, 1);
  Enemy& kept = Place(0, 0, 800 - 330 - 32, 400);
  Enemy& dropped = Place(1, 0, 800 - 330 - 32, 500);
  dropped.despawnOffscreen = 1;
  spawnedCount = 1;
  UpdateEnemies();
  EXPECT_EQ(kept.life, 100);
  EXPECT_EQ(dropped.life, 0);
  EXPECT_EQ(enemyCount, 1);
  EXPECT_EQ(spawnedCount, 0);
}

TEST_F(UpdateTest, TheNearWindowReachesRoundTheView) {
  PlainTemplate(0, 0);  // stands; its animation shows whether it was updated
  struct Case {
    int x, y;
    int near;
  };
  // From these pairs, an enemy counts as near while its right edge is more than 320 left of
  // camera.x and its x is under camera.x + 960. Vertically, its bottom must be more than 240 above
  // camera.y and its y under camera.y + 720.
  const Case cases[] = {
      {800 + 959, 400, 1}, {800 + 960, 400, 0},        // right
      {800 - 351, 400, 1}, {800 - 352, 400, 0},        // left, 32 wide
      {1000, 320 + 719, 1}, {1000, 320 + 720, 0},      // below
      {1000, 320 - 271, 1}, {1000, 320 - 272, 0},      // above, 32 high
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    ClearEnemyPool();
    Enemy& e = Place(0, 0, c.x, c.y);
    EXPECT_EQ(EnemyNearView(0), c.near);
    UpdateEnemies();
    // animTick becomes 1 only if this pass updated the enemy, so the update follows EnemyNearView
    // exactly.
    EXPECT_EQ(e.animTick, c.near);
  }
}

TEST_F(UpdateTest, ABossFarFromTheViewKeepsMoving) {
  Enemy& t = PlainTemplate(0, 1);
  t.bossIndex = 2;
  t.burstCount = 1;
  // At 2200, 1300 the enemy is outside both the right and the lower bound, but the nonzero
  // bossIndex keeps it updated. It walks left one pixel and its fire timer still runs.
  Enemy& e = Place(0, 0, 2200, 1300);
  e.facing = -1;
  UpdateEnemies();
  EXPECT_EQ(e.exactX, 2199.0);
  EXPECT_EQ(e.fireTimer, 1);
}

TEST_F(UpdateTest, HitStunStopsAnEnemyWithoutSuperArmour) {
  PlainTemplate(0, 1);
  MakeCell(0, 32, kDim, kDim);
  Enemy& e = Place(0, 0, 1000, 400);
  e.facing = 1;
  // A stun of 2 blocks movement and animation for two passes. It counts down 2 to 1, then 1 to 0,
  // and the enemy moves only on the third pass.
  e.hitStun = 2;
  ClearScreen();
  UpdateEnemies();
  EXPECT_EQ(e.hitStun, 1);
  EXPECT_EQ(e.exactX, 1000.0);
  EXPECT_EQ(e.animTick, 0);
  // The enemy is drawn from 200, 80, so 210, 90 lies inside the cell.
  EXPECT_TRUE(Near(Pixel(210, 90), 0xC86428)) << "drawn again additively: it flashes";
  ClearScreen();
  UpdateEnemies();
  EXPECT_EQ(e.hitStun, 0);
  EXPECT_EQ(e.exactX, 1000.0);
  ClearScreen();
  UpdateEnemies();
  EXPECT_EQ(e.exactX, 1001.0);
  // The enemy moved one pixel, so 211 is the same spot in the cell.
  EXPECT_EQ(Pixel(211, 90), kDim) << "no flash once the stun is over";
}

TEST_F(UpdateTest, SuperArmourMovesThroughTheStun) {
  Enemy& t = PlainTemplate(0, 1);
  t.superArmour = 1;
  MakeCell(0, 32, kDim, kDim);
  Enemy& e = Place(0, 0, 1000, 400);
  e.facing = 1;
  e.hitStun = 1;
  ClearScreen();
  UpdateEnemies();
  EXPECT_EQ(e.hitStun, 0);
  EXPECT_EQ(e.exactX, 1001.0);
  EXPECT_EQ(e.animTick, 1);
  // The flash is still drawn while super armour lets the enemy move. It appears at 211, after the
  // one-pixel step.
  EXPECT_TRUE(Near(Pixel(211, 90), 0xC86428));
}

TEST_F(UpdateTest, AnimationLoopsBackToTheFirstFrame) {
  Enemy& t = PlainTemplate(0, 0);
  t.animCells = {3, 4};
  t.animDurations = {2, 1};
  Enemy& e = Place(0, 0, 1000, 400);
  // Traced: frame 0 for two passes, frame 1 for two, then frame 0 for three, then frame 1. The
  // cycle returns to the first frame after the second listed step.
  const int frames[] = {0, 0, 1, 1, 0, 0, 0, 1};
  for (int n = 0; n < 8; ++n) {
    UpdateEnemies();
    EXPECT_EQ(e.animFrame, frames[n]) << "frame " << n;
  }
}

TEST_F(UpdateTest, TheShadowBossesLoopTheirTwoLists) {
  for (int boss : {4, 13, 5}) {
    SCOPED_TRACE(boss);
    ClearEnemyPool();
    Enemy& t = PlainTemplate(0, 15);
    t.bossIndex = boss;
    t.animDurations = {1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 0};
    Enemy& e = Place(0, 0, 1000, 400);
    e.animFrame = 4;
    e.animTick = 1;
    AnimateEnemy(0);
    // Bosses 4 and 13 wrap from the end marker at 5 back to index 1, and from 11 back to 7. Boss 5
    // wraps both lists to 0.
    EXPECT_EQ(e.animFrame, boss == 5 ? 0 : 1) << "the end at index 5";
    e.animFrame = 10;
    e.animTick = 1;
    AnimateEnemy(0);
    EXPECT_EQ(e.animFrame, boss == 5 ? 0 : 7) << "the end at index 11";
  }
}

TEST_F(UpdateTest, ThePassVisitsOneMoreThanTheCountAtItsStart) {
  PlainTemplate(0, 1);
  Enemy& a = Place(3, 0, 1000, 400);
  Enemy& b = Place(10, 0, 1000, 450);
  Enemy& c = Place(20, 0, 1000, 500);
  a.facing = b.facing = c.facing = 1;
  // Place raised the count to 3. Forced to 1, the pass stops after two live enemies, at slots 3
  // and 10, and never reaches slot 20.
  enemyCount = 1;
  UpdateEnemies();
  EXPECT_EQ(a.exactX, 1001.0);
  EXPECT_EQ(b.exactX, 1001.0);
  EXPECT_EQ(c.exactX, 1000.0);
}

struct ContactCase {
  const char* what;
  int playerX, playerY, crouching;
  int hurt;
};

// The enemy: posX 1000, posY 400, hit box 1, 1, 31, 31 facing right: x 1001-1031, y 401-431.
const ContactCase kContactCases[] = {
    {"player's right edge exactly at the enemy's left edge", 1001 - 44, 380, 0, 0},
    {"one pixel in from the left", 1001 - 43, 380, 0, 1},
    {"player's left edge exactly at the enemy's right edge", 1031 - 20, 380, 0, 0},
    {"one pixel in from the right", 1031 - 21, 380, 0, 1},
    {"feet exactly on the enemy's top", 1000, 401 - 54, 0, 0},
    {"feet one pixel into the enemy", 1000, 401 - 53, 0, 1},
    {"head exactly at the enemy's bottom", 1000, 431 - 8, 0, 0},
    {"head one pixel above its bottom", 1000, 431 - 9, 0, 1},
    {"crouching lowers the head by 18", 1000, 431 - 9 - 17, 1, 0},
    {"crouching, one pixel more", 1000, 431 - 9 - 18, 1, 1},
};

// The player's box runs from posX + 20 to posX + 44 and from posY + 8 (posY + 26 crouching) to
// posY + 54. Touching edges do not count. Damage is contactDamage less defenseLevel: 14 - 3 = 11,
// with 64 frames of invulnerability after it.
TEST_F(UpdateTest, BodyContactNeedsAnOverlapOfTheBoxes) {
  for (const ContactCase& c : kContactCases) {
    SCOPED_TRACE(c.what);
    ClearEnemyPool();
    Enemy& t = PlainTemplate(0, 15);
    t.contactDamage = 14;
    Enemy& e = Place(0, 0, 1000, 400);
    e.facing = 1;
    PutPlayer(c.playerX, c.playerY);
    player.crouching = c.crouching;
    player.invulnTimer = 0;
    progress.life = 100;
    progress.defenseLevel = 3;
    EXPECT_EQ(EnemyTouchesPlayer(0), c.hurt);
    CheckEnemyContact(0);
    EXPECT_EQ(progress.life, c.hurt ? 100 - 11 : 100);
    EXPECT_EQ(player.invulnTimer, c.hurt ? 64 : 0);
  }
}

TEST_F(UpdateTest, ContactUsesTheMirroredBox) {
  Enemy& t = PlainTemplate(0, 15);
  t.width = 64;
  t.hitLeft = 40;
  // Mirrored, the box is measured from the right: 1000 + 64 - 60 = 1004 to 1000 + 64 - 40 = 1024.
  t.hitRight = 60;  // facing left: x 1004-1024
  Enemy& e = Place(0, 0, 1000, 400);
  e.facing = -1;
  // The player's right edge at 1004 - 43 + 44 = 1005 overlaps the mirrored box by one pixel.
  PutPlayer(1004 - 43, 380);
  EXPECT_EQ(EnemyTouchesPlayer(0), 1);
  e.facing = 1;  // x 1040-1060
  EXPECT_EQ(EnemyTouchesPlayer(0), 0);
}

TEST_F(UpdateTest, ContactHurtsAtLeastOnePointAndNotWhileInvulnerableOrFading) {
  Enemy& t = PlainTemplate(0, 15);
  t.contactDamage = 2;
  Enemy& e = Place(0, 0, 1000, 400);
  e.hitStun = 5;  // stunned enemies still hurt
  PutPlayer(990, 390);
  // 2 - 9 would be negative, yet the third pass still takes exactly one point.
  progress.defenseLevel = 9;
  progress.life = 50;
  shell.pendingFade = 2;
  UpdateEnemies();
  EXPECT_EQ(progress.life, 50) << "no contact while a fade is pending";
  shell.pendingFade = 0;
  player.invulnTimer = 1;
  UpdateEnemies();
  EXPECT_EQ(progress.life, 50);
  player.invulnTimer = 0;
  UpdateEnemies();
  EXPECT_EQ(progress.life, 49);
  EXPECT_EQ(SoundCount("se_hit01.wav"), 1);
}

TEST_F(UpdateTest, ScaledEnemiesAreDrawnLargeAboutTheirCentre) {
  ChangeEnemySet(1);  // slot 4: the slime boss, a 64 x 64 cell at scale 4
  MakeCell(4, 64, kRed, kBlue);
  enemyTemplates[4].drawAlpha = 0;
  Enemy& e = Place(0, 4, 900, 350);
  // 64 * 4 = 256. The hit box's right side is scaled with the cell.
  EXPECT_EQ(e.width, 256);
  EXPECT_EQ(e.height, 256);
  EXPECT_EQ(e.hitRight, 208);
  e.facing = 1;
  e.hitStun = 0;
  e.pattern = 15;
  e.burstCount = 0;
  e.flying = 1;
  e.verticalSpeed = 0.0;
  ClearScreen();
  UpdateEnemies();  // sx 100, sy 30
  // With sx 100 and sy 30, red covers x 100-227, blue covers 228-355, and the picture spans y
  // 30-285.
  EXPECT_EQ(Pixel(104, 150), kRed);
  EXPECT_EQ(Pixel(350, 150), kBlue);
  EXPECT_EQ(Pixel(360, 150), 0u) << "256 wide";
  EXPECT_EQ(Pixel(200, 284), kRed) << "256 high";
  EXPECT_EQ(Pixel(200, 290), 0u);
  e.facing = -1;
  ClearScreen();
  UpdateEnemies();
  EXPECT_EQ(Pixel(104, 150), kBlue) << "mirrored";
  EXPECT_EQ(Pixel(350, 150), kRed);
}

TEST_F(UpdateTest, PlainCellsAreMirroredAndBlended) {
  Enemy& t = PlainTemplate(0, 15);
  t.drawAlpha = 128;
  MakeCell(0, 32, 0xC86400, 0xC86400);
  Enemy& e = Place(0, 0, 900, 350);  // sx 100, sy 30
  ClearScreen();
  UpdateEnemies();
  // drawAlpha 128 halves each channel over the black screen: 0xC86400 becomes about 0x643200. The
  // 32-pixel cell ends before x 140.
  EXPECT_TRUE(Near(Pixel(110, 40), 0x643200)) << "half of the colour over black";
  EXPECT_EQ(Pixel(140, 40), 0u);
  SetBlendMode(kBlendOpaque, 0);
  e.drawAlpha = 0;
  MakeCell(0, 32, kRed, kBlue);
  e.facing = -1;
  ClearScreen();
  UpdateEnemies();
  EXPECT_EQ(Pixel(101, 40), kBlue);
  EXPECT_EQ(Pixel(130, 40), kRed);
  // The blend mode is back to normal for whatever is drawn next.
  DrawRectangle(0, 0, 4, 4, RgbColor(10, 20, 30), 1);
  EXPECT_EQ(Pixel(1, 1), 0x0A141Eu);
}

TEST_F(UpdateTest, NeedleTrapsUseTheirOwnPictureNeverMirrored) {
  WritePng("data/needle.png", 32, 32, [](int x, int) { return x < 16 ? kRed : kBlue; });
  pictures.enemyNeedleTrap = LoadImage(GamePath("\\data\\needle.png").c_str(), 0);
  // Template slot 11 takes its picture from pictures.enemyNeedleTrap and not from the enemy
  // sheets. It turns toward the player, yet red stays on the left.
  Enemy& e = Place(0, 11, 900, 350);
  PutPlayer(100, 350);  // to its left: it faces left
  ClearScreen();
  UpdateEnemies();
  EXPECT_EQ(e.facing, -1);
  EXPECT_EQ(Pixel(101, 40), kRed);
  EXPECT_EQ(Pixel(130, 40), kBlue);
}

TEST_F(UpdateTest, LeavingTheMapRemovesTheEnemy) {
  struct Case {
    int x, y, facing;
    int removed;
  };
  // A 32 x 32 flyer walking 1 pixel per frame (pattern 1) from just inside each limit.
  const Case cases[] = {
      {-64, 700, -1, 0}, {-64, 700, 1, 0}, {-65, 700, -1, 1},
      {2465, 700, 1, 1}, {2464, 700, 1, 0},
  };
  camera = {0, 400};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " facing " << c.facing);
    ClearEnemyPool();
    Enemy& t = PlainTemplate(0, 1);
    t.bossIndex = 0;  // updated wherever it is
    // The enemy starts one pixel behind each case's x, so the check applies to its position after
    // this pass's step. Starting at -65 facing right, it ends at -64 and is kept.
    Enemy& e = Place(0, 0, c.x + (c.facing > 0 ? -1 : 1), c.y);
    e.despawnOffscreen = 1;
    spawnedCount = 1;
    e.facing = c.facing;
    UpdateEnemies();
    EXPECT_EQ(e.life == 0, c.removed == 1);
    EXPECT_EQ(enemyCount, c.removed ? 0 : 1);
    EXPECT_EQ(spawnedCount, c.removed ? 0 : 1);
  }
  ClearEnemyPool();
  Enemy& t = PlainTemplate(0, 15);
  t.bossIndex = 0;
  t.verticalSpeed = 3.0;
  // A fall of 3 takes posY from 1534 to 1537, past the 1536 limit.
  Enemy& falling = Place(0, 0, 500, 1534);
  UpdateEnemies();
  EXPECT_EQ(falling.life, 0) << "below 1536";
  EXPECT_EQ(enemyCount, 0);
}

}  // namespace

namespace {

class WholeSetTest : public enemy_test::EnemyTest {};

// Every kind of every set, in both catalogues, lives through a stretch of play on a small room:
// counters stay true to the pool and nothing strays outside the limits of the field.
TEST_F(WholeSetTest, EverySetPlaysOnAWalledRoom) {
  MapBuilder room = BaseMap();
  // The room is walled along row 46 and columns 0 and 75, with a block at columns 30-34, rows
  // 40-45, and a one-way ledge on row 30.
  room.Fill(0, 46, 75, 46, enemy_test::kWallId).Fill(0, 0, 0, 46, enemy_test::kWallId);
  room.Fill(75, 0, 75, 46, enemy_test::kWallId).Fill(30, 40, 34, 45, enemy_test::kWallId);
  room.Fill(10, 30, 20, 30, enemy_test::kOneWayId);
  for (int k = 0; k < 9; ++k) room.RandomSpawn(k, 1);
  areaState.spawnInterval = 20;
  areaState.maxRandomSpawns = 4;
  for (int alt : {0, 1}) {
    for (int set = 1; set <= 12; ++set) {
      SCOPED_TRACE(testing::Message() << "set " << set << " alt " << alt);
      title.altMode = alt;
      UseGrid(room);
      ChangeEnemySet(set);
      for (int k = 0; k < 16; ++k) {
        // Placed enemy k stands at tile column 4 + 4k, on row 38, 30 or 22 in turn, and uses
        // template k.
        mapRecord.placedEnemies[k] = {4 + 4 * k, 38 - (k % 3) * 8, k};
      }
      mapRecord.placedEnemyCount = 16;
      ClearEnemyPool();
      SpawnPlacedEnemies();
      PutPlayer(600, 1400);
      for (int frame = 0; frame < 400; ++frame) {
        // The player sweeps right three pixels a frame from 400, wrapping after 1200, so the
        // camera crosses the room both ways.
        player.exactX = player.posX = 400 + (frame * 3) % 1200;
        camera.x = std::clamp(player.posX - 288, 0, 1792);
        camera.y = 1024;
        SpawnRandomEnemy(camera.x);
        UpdateEnemies();
        // Clearing invulnerability keeps contact damage possible on every frame.
        player.invulnTimer = 0;
        // Every 50 frames, the shared pools are replaced with fresh empty ones.
        if (frame % 50 == 0) pools = Pools{};
      }
      int live = 0;
      int spawned = 0;
      for (const Enemy& e : enemies) {
        if (e.life <= 0) continue;
        live += 1;
        spawned += e.despawnOffscreen;
        EXPECT_GE(e.posX, -32 - e.width);
        EXPECT_LE(e.posX, 2464);
        EXPECT_GE(e.animFrame, 0);
        EXPECT_LT(e.animFrame, kEnemyAnimSteps);
      }
      // enemyCount may exceed the live enemies, but by at most the 16 placed slots.
      EXPECT_GE(enemyCount, live) << "placed slots that stayed free still count";
      EXPECT_LE(enemyCount, live + 16);
      EXPECT_EQ(spawnedCount, spawned);
    }
  }
}

}  // namespace
