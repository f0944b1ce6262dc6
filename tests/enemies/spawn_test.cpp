// Spawning: the map's own enemies, the resets and rules of SpawnEnemy, the tile probes, and the
// random spawner with its draws in their order.
#include <gtest/gtest.h>

#include "enemies/enemy.h"
#include "enemies/enemy_spawn.h"
#include "items/progress.h"
#include "platform/kit.h"
#include "player/player_state.h"
#include "player/pools.h"
#include "savegame/new_game.h"
#include "tests/enemies/enemy_fixture.h"
#include "world/tile_map.h"
#include "world/world_state.h"

namespace {

using enemy_test::EnemyTest;
using enemy_test::kDecorId;
using enemy_test::kOneWayId;
using enemy_test::kWallId;

class SpawnTest : public EnemyTest {
 protected:
  // Writes the entries from index 0 in list order and sets the count to the list's length.
  void PlaceList(std::initializer_list<PlacedEnemy> list) {
    int n = 0;
    for (const PlacedEnemy& entry : list) mapRecord.placedEnemies[n++] = entry;
    mapRecord.placedEnemyCount = n;
  }
};

TEST_F(SpawnTest, PlacedEnemiesFillSlotsInListOrder) {
  UseGrid(BaseMap());
  ChangeEnemySet(1);
  // Each entry is column, row and template slot; tiles are 32 pixels, so (10, 5) lands at x 320, y
  // 160, and entry n fills enemy slot n.
  PlaceList({{10, 5, 0}, {40, 6, 5}, {30, 7, 13}});
  // The player at x 800 stands between the first spawn (320) and the third (960), so they face
  // opposite ways.
  PutPlayer(800, 0);
  SpawnPlacedEnemies();
  EXPECT_EQ(enemyCount, 3) << "the list's count, also for the slot that stayed free";
  EXPECT_EQ(enemies[0].life, 52);
  EXPECT_EQ(enemies[0].posX, 320);
  EXPECT_EQ(enemies[0].exactY, 160.0);
  EXPECT_EQ(enemies[0].facing, 1) << "left of the player";
  EXPECT_EQ(enemies[1].life, 0) << "set 1 leaves slot 5 empty: nothing on screen";
  EXPECT_EQ(enemies[2].kindSlot, 11);
  EXPECT_EQ(enemies[2].verticalSpeed, 2.0);
  EXPECT_EQ(enemies[2].facing, -1);
}

TEST_F(SpawnTest, ChangingToTheSameSetKeepsTemplatesAndSheets) {
  // A 320 x 64 image is written under the sheet name that set 1 reads for its template 0, so the
  // first ChangeEnemySet gets a real handle.
  WritePng("data/enemy_スライム_青.png", 64 * 5, 64, [](int, int) { return 0x2040C0u; });
  ChangeEnemySet(1);
  const int handle = enemySheets[0][0];
  ASSERT_NE(handle, -1);
  enemyTemplates[0].life = 77;  // a mark that a reload would wipe
  ChangeEnemySet(1);
  EXPECT_EQ(enemyTemplates[0].life, 77);
  EXPECT_EQ(enemySheets[0][0], handle);
  ChangeEnemySet(2);
  EXPECT_EQ(enemySet, 2);
  EXPECT_EQ(enemyTemplates[0].life, 64) << "set 2 slot 0 is the red slime";
  EXPECT_EQ(enemySheets[0][0], -1) << "its sheet is not on disk";
  int w = 0;
  int h = 0;
  // After the switch to set 2 the old handle no longer gives a size, so its image was released.
  EXPECT_EQ(GetImageSize(handle, &w, &h), -1) << "the old cells were freed";
}

TEST_F(SpawnTest, SpawnCopiesTheTemplateAndResetsTheRest) {
  UseGrid(BaseMap());
  ChangeEnemySet(3);
  // Every field below gets a non-default value, so the expectations show which ones SpawnEnemy
  // resets and which it keeps.
  Enemy& e = enemies[9];
  e.patternTimer = 40;
  e.patternTimer2 = 3;
  e.velX = 1.5;
  e.dashVelY = -2.0;
  e.spot = 4;
  e.hitStun = 9;
  e.fallSpeed = 6.0;
  e.animTick = 3;
  e.animFrame = 2;
  e.airborne = 0;
  e.despawnOffscreen = 1;
  e.posX = e.posY = 600;
  e.exactX = e.exactY = 600.0;
  PutPlayer(100, 600);
  SpawnEnemy(9, 10);  // the turtle boss
  EXPECT_EQ(e.life, 3200);
  EXPECT_EQ(e.width, 384);
  EXPECT_EQ(e.fireDelay, 64);
  EXPECT_EQ(e.patternTimer, 0);
  EXPECT_EQ(e.patternTimer2, 0);
  EXPECT_EQ(e.velX, 0.0);
  EXPECT_EQ(e.dashVelY, 0.0);
  EXPECT_EQ(e.spot, -1);
  EXPECT_EQ(e.hitStun, 0);
  EXPECT_EQ(e.fallSpeed, 0.0);
  EXPECT_EQ(e.animTick, 0);
  EXPECT_EQ(e.animFrame, 0);
  EXPECT_EQ(e.airborne, 1);
  // The player at x 100 is to the left of x 600, so the boss faces left.
  EXPECT_EQ(e.facing, -1);
  EXPECT_EQ(e.despawnOffscreen, 1) << "the spawner that set it decides, not SpawnEnemy";
  EXPECT_EQ(e.posX, 600);
}

TEST_F(SpawnTest, ABeatenBossIsNeverPlacedAgain) {
  UseGrid(BaseMap());
  ChangeEnemySet(3);
  progress.bossDefeated[1] = 1;
  // With flag 1 set the entry for template 10 stays empty; flag 0 set on its own leaves it placed
  // with its full life.
  PlaceList({{5, 5, 0}, {20, 20, 10}, {30, 5, 1}});
  SpawnPlacedEnemies();
  EXPECT_GT(enemies[0].life, 0);
  EXPECT_EQ(enemies[1].life, 0);
  EXPECT_GT(enemies[2].life, 0);
  progress.bossDefeated[1] = 0;
  progress.bossDefeated[0] = 1;  // another boss's flag changes nothing here
  SpawnPlacedEnemies();
  EXPECT_EQ(enemies[1].life, 3200);
}

TEST_F(SpawnTest, FeetInTheGroundStepUpAboveTheTileEdge) {
  // Floor on row 10 (y 320). The slime's hit box bottom is at +64.
  UseGrid(BaseMap().Fill(0, 10, 20, 10, kWallId));
  ChangeEnemySet(1);
  enemies[0].posX = 64;
  enemies[0].posY = 260;  // bottom at 324: inside the floor
  enemies[0].exactX = 64;
  enemies[0].exactY = 260;
  SpawnEnemy(0, 0);
  // 260 - 260 % 32 - 1 = 255 puts the bottom at 255 + 64 = 319, one pixel above the floor tile.
  EXPECT_EQ(enemies[0].posY, 260 - 260 % 32 - 1);
  EXPECT_EQ(enemies[0].exactY, 260.0) << "the exact position is left as it was";
  enemies[1].posX = 64;
  enemies[1].posY = 250;  // bottom at 314: free
  enemies[1].exactX = 64;
  enemies[1].exactY = 250;
  SpawnEnemy(1, 0);
  EXPECT_EQ(enemies[1].posY, 250);
}

TEST_F(SpawnTest, SlotsAndTemplatesOutsideTheTablesLeaveTheSlotFree) {
  ChangeEnemySet(1);
  enemies[3].life = 20;
  SpawnEnemy(3, 16);
  EXPECT_EQ(enemies[3].life, 0);
  enemies[3].life = 20;
  SpawnEnemy(3, -1);
  EXPECT_EQ(enemies[3].life, 0);
  // Slot numbers outside the pool of 128 must return without writing anything.
  SpawnEnemy(-1, 0);
  SpawnEnemy(128, 0);  // nothing to write
}

// One probe case: a single tile at column and row, the side to probe, and the expected result of 1
// or 0.
struct ProbeCase {
  const char* what;
  int column, row, id;  // one tile
  int side;
  int expected;
};

// The enemy: hit box 1, 1, 31, 63 of a 32 x 64 cell at (64, 64): x 65-95, y 65-127.
const ProbeCase kProbeCases[] = {
    {"left edge, upper tile", 2, 2, kWallId, kProbeLeft, 1},
    {"left edge, lower tile", 2, 3, kWallId, kProbeLeft, 1},
    {"left edge, clear", 1, 2, kWallId, kProbeLeft, 0},
    {"right edge, bottom point", 2, 3, kWallId, kProbeRight, 1},
    {"right edge, tile beyond", 3, 2, kWallId, kProbeRight, 0},
    {"head in a ceiling", 2, 2, kWallId, kProbeTop, 1},
    {"head below a ceiling", 2, 1, kWallId, kProbeTop, 0},
    {"feet on a floor", 2, 3, kWallId, kProbeBottom, 1},
    {"feet above a floor", 2, 4, kWallId, kProbeBottom, 0},
    {"one-way floors carry feet", 2, 3, kOneWayId, kProbeBottom, 1},
    {"one-way floors are no wall", 2, 3, kOneWayId, kProbeLeft, 0},
    {"one-way floors are no ceiling", 2, 2, kOneWayId, kProbeTop, 0},
    {"decoration is never solid", 2, 3, kDecorId, kProbeBottom, 0},
    {"unknown side", 2, 3, kWallId, 4, 0},
};

// Columns and rows are 32 pixels: column 2 spans x 64-95 and rows 2 and 3 span y 64-95 and 96-127,
// so the right edge x 95 stays in column 2 and column 3 reads clear.
TEST_F(SpawnTest, ProbesTestTheSidesOfTheHitBox) {
  for (const ProbeCase& c : kProbeCases) {
    SCOPED_TRACE(c.what);
    UseGrid(BaseMap().Tile(c.column, c.row, c.id));
    Enemy& e = enemies[0];
    e = Enemy{};
    e.width = 32;
    e.height = 64;
    e.hitLeft = 1;
    e.hitTop = 1;
    e.hitRight = 31;
    e.hitBottom = 63;
    // posX and posY are left at 0, so a correct result shows the probes read only the exact
    // position.
    e.exactX = 64.9;  // probes use the exact position truncated
    e.exactY = 64.0;
    e.posX = 0;
    e.posY = 0;
    EXPECT_EQ(ProbeEnemyTiles(c.side, 0), c.expected);
    e.ghost = 1;
    EXPECT_EQ(ProbeEnemyTiles(c.side, 0), 0) << "ghosts ignore tiles";
  }
  // Slot numbers outside the pool report no contact.
  EXPECT_EQ(ProbeEnemyTiles(kProbeLeft, 128), 0);
  EXPECT_EQ(ProbeEnemyTiles(kProbeLeft, -1), 0);
}

TEST_F(SpawnTest, ProbesIgnoreTheFacing) {
  UseGrid(BaseMap().Tile(1, 2, kWallId));
  Enemy& e = enemies[0];
  e.width = 64;
  e.height = 32;
  e.hitLeft = 30;
  e.hitTop = 1;
  e.hitRight = 60;
  e.hitBottom = 31;
  e.exactX = 20.0;  // stored box x 50-80; mirrored it would be x 24-54
  e.exactY = 64.0;
  e.facing = -1;
  EXPECT_EQ(ProbeEnemyTiles(kProbeLeft, 0), 1) << "x 50 is in column 1";
  e.exactX = 40.0;  // stored box x 70-100; mirrored x 44-74
  EXPECT_EQ(ProbeEnemyTiles(kProbeLeft, 0), 0) << "the mirrored box would reach column 1";
}

TEST_F(SpawnTest, AreaEmptyTestsOneColumnMoreThanAsked) {
  UseGrid(BaseMap().Tile(12, 6, kDecorId));
  // The third argument counts rows, while the fourth covers the start column through start + n, so
  // (10, 5, 2, 2) spans rows 5-6 and columns 10-12 and meets the decoration at (12, 6); decoration
  // counts as filled here even though probes never find it solid.
  EXPECT_EQ(IsAreaEmpty(10, 5, 2, 2), 0);
  EXPECT_EQ(IsAreaEmpty(10, 5, 2, 1), 1) << "columns 10-11";
  EXPECT_EQ(IsAreaEmpty(10, 5, 1, 2), 1) << "row 5 only";
  EXPECT_EQ(IsAreaEmpty(12, 6, 1, 0), 0) << "columns 12-12";
  EXPECT_EQ(IsAreaEmpty(12, 6, 1, -1), 1) << "no column at all";
  EXPECT_EQ(IsAreaEmpty(12, 6, 0, 3), 1) << "no row at all";
  EXPECT_EQ(IsAreaEmpty(-3, -3, 2, 1), 1) << "outside the grid reads empty";
}

class RandomSpawnTest : public SpawnTest {
 protected:
  void SetUp() override {
    SpawnTest::SetUp();
    areaState.spawnInterval = 10;
    areaState.maxRandomSpawns = 3;
    // The camera's top-left is (800, 320); the player at (1100, 500) stands inside the view.
    camera = {800, 320};
    PutPlayer(1100, 500);
  }
  // Runs the spawner until it has spawned once (or gave up after a long while).
  int SpawnOnce() {
    const int before = enemyCount;
    // The 500-frame limit keeps the loop bounded; the return tells whether the enemy count rose.
    for (int frame = 0; frame < 500 && enemyCount == before; ++frame) SpawnRandomEnemy(camera.x);
    return enemyCount > before ? 1 : 0;
  }
};

TEST_F(RandomSpawnTest, ASpawnHappensJustPastTheViewAndIsMarked) {
  UseGrid(BaseMap());
  PlainTemplate(3, 1);
  mapRecord.randomSpawnAllowed[3] = 1;
  // Moving right puts the spawn on the right side at 800 + 639 = 1439.
  player.velX = 2.0;
  ASSERT_EQ(SpawnOnce(), 1);
  const Enemy& e = enemies[0];
  EXPECT_EQ(e.posX, 800 + 639);
  EXPECT_GE(e.posY, 320);
  EXPECT_LT(e.posY, 320 + 480);
  EXPECT_EQ(e.exactY, e.posY);
  EXPECT_EQ(e.despawnOffscreen, 1);
  EXPECT_EQ(spawnedCount, 1);
  EXPECT_EQ(enemyCount, 1);
  EXPECT_EQ(spawnTimer, 0);
  // Moving left puts it width - 1 pixels left of the camera: 800 - 32 + 1 = 769 for this 32-wide
  // template.
  player.velX = -2.0;
  ASSERT_EQ(SpawnOnce(), 1);
  EXPECT_EQ(enemies[1].posX, 800 - 32 + 1);
}

TEST_F(RandomSpawnTest, NeverOnTheBlockedSideNearTheFieldsEdges) {
  UseGrid(BaseMap());
  PlainTemplate(0, 1);
  mapRecord.randomSpawnAllowed[0] = 1;
  areaState.maxRandomSpawns = 200;
  struct Case {
    int cameraLeft;
    double playerVelX;
    int expectedX;
  };
  // A camera left edge of 64 or less rules out the left side and 1728 or more the right side,
  // whatever the speed; at 65 and 1727 the player's speed decides again.
  const Case cases[] = {
      {64, -3.0, 64 + 639}, {0, -3.0, 639}, {0, 0.0, 639},
      {1728, 3.0, 1728 - 31}, {1792, 0.0, 1792 - 31}, {65, -3.0, 65 - 31}, {1727, 3.0, 1727 + 639},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cameraLeft);
    for (int n = 0; n < 20; ++n) {  // a zero speed would pick a side at random
      ClearEnemyPool();
      camera.x = c.cameraLeft;
      player.velX = c.playerVelX;
      ASSERT_EQ(SpawnOnce(), 1);
      EXPECT_EQ(enemies[0].posX, c.expectedX);
    }
  }
}

TEST_F(RandomSpawnTest, TheDrawsComeInTheirOrder) {
  // Columns of the left spawn x = 800 - 63 = 737: column 23 (and 24 for a 64-wide enemy).
  UseGrid(BaseMap());
  for (int k : {5, 7}) {
    Enemy& t = PlainTemplate(k, 1);
    t.width = 64;
    t.height = 64;
  }
  mapRecord.randomSpawnAllowed[5] = 1;
  mapRecord.randomSpawnAllowed[7] = 1;
  player.velX = 0.0;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    ClearEnemyPool();
    // A timer of 100 is already past any interval the draw can give, so this call spawns.
    spawnTimer = 100;  // due whatever the interval draw says
    SeedRandom(seed);
    RandomUpTo(30);                         // 2. the interval draw
    const int start = RandomUpTo(8);        // 3. the template
    const bool right = RandomUpTo(100) > 50;  // 4. the side
    const int row = RandomUpTo(15 - 2) + 10;  // 5. the row
    // The search walks up from the drawn template to the first allowed one: a start of 0-5 finds
    // 5, a start of 6 or 7 finds 7.
    const int slot = (start == 6 || start == 7) ? 7 : 5;  // the search wraps from 8 to 0
    SeedRandom(seed);
    SpawnRandomEnemy(camera.x);
    ASSERT_EQ(enemyCount, 1);
    EXPECT_EQ(enemies[0].kindSlot, slot);
    const int width = enemyTemplates[slot].width;
    EXPECT_EQ(enemies[0].posX, right ? 800 + 639 : 800 - width + 1);
    EXPECT_EQ(width, 64);
    // The drawn row lands in whole tiles, at y row * 32.
    EXPECT_EQ(enemies[0].posY, row * 32);
  }
}

TEST_F(RandomSpawnTest, TheIntervalIsDrawnEveryFrame) {
  UseGrid(BaseMap());
  PlainTemplate(0, 1);
  mapRecord.randomSpawnAllowed[0] = 1;
  SeedRandom(9);
  int due = 0;
  for (int frame = 1;; ++frame) {
    // Replays the per-frame interval draw 10 + RandomUpTo(30); the spawn is due on the first frame
    // that reaches it, and spawnTimer counts the frames until then.
    if (frame >= 10 + RandomUpTo(30)) {
      due = frame;
      break;
    }
  }
  SeedRandom(9);
  for (int frame = 1; frame < due; ++frame) {
    SpawnRandomEnemy(camera.x);
    ASSERT_EQ(enemyCount, 0) << frame;
    EXPECT_EQ(spawnTimer, frame);
  }
  SpawnRandomEnemy(camera.x);
  EXPECT_EQ(enemyCount, 1);
}

TEST_F(RandomSpawnTest, NothingWhenNoKindIsAllowedOrTheLimitsAreReached) {
  UseGrid(BaseMap());
  PlainTemplate(0, 1);
  spawnTimer = 1000;
  SpawnRandomEnemy(camera.x);
  EXPECT_EQ(enemyCount, 0);
  EXPECT_EQ(spawnTimer, 0) << "the timer restarts even when no kind may appear";
  mapRecord.randomSpawnAllowed[0] = 1;
  spawnedCount = 3;
  spawnTimer = 1000;
  SpawnRandomEnemy(camera.x);
  EXPECT_EQ(enemyCount, 0);
  EXPECT_EQ(spawnTimer, 1000) << "a full quota stops before the timer";
  spawnedCount = 0;
  // A count of 128 fills the pool, and this call also returns before touching the timer.
  enemyCount = 128;
  SpawnRandomEnemy(camera.x);
  EXPECT_EQ(spawnTimer, 1000);
  // Every slot busy although the counter says otherwise: the free-slot search gives up.
  enemyCount = 0;
  for (Enemy& e : enemies) e.life = 5;
  SpawnRandomEnemy(camera.x);
  EXPECT_EQ(enemyCount, 0);
  EXPECT_EQ(spawnedCount, 0);
}

TEST_F(RandomSpawnTest, AWalkerStandsOnTheFirstGroundBelow) {
  // Ground on row 20 under the right spawn column (1439 / 32 = 44, and 45).
  UseGrid(BaseMap().Fill(40, 20, 50, 46, kWallId));
  Enemy& t = PlainTemplate(0, 1);
  t.flying = 0;
  mapRecord.randomSpawnAllowed[0] = 1;
  // Moving right makes the spawn use the right column, which has ground below it.
  player.velX = 1.0;
  for (int n = 0; n < 10; ++n) {
    ClearEnemyPool();
    ASSERT_EQ(SpawnOnce(), 1);
    // 19 * 32 = 608, the row just above the ground's top row 20.
    EXPECT_EQ(enemies[0].posY, 19 * 32) << "on the floor whatever row was drawn";
  }
}

TEST_F(RandomSpawnTest, AWalkerOverAPitHangsAtTheBottomOfTheScreen) {
  // The camera's top row is 320 / 32 = 10 and the view is 15 rows tall, so with no ground the
  // walker is put on row 24.
  UseGrid(BaseMap());
  Enemy& t = PlainTemplate(0, 1);
  t.flying = 0;
  mapRecord.randomSpawnAllowed[0] = 1;
  player.velX = 1.0;
  ASSERT_EQ(SpawnOnce(), 1);
  EXPECT_EQ(enemies[0].posY, (10 - 1 + 15) * 32) << "the screen's last row, falling from there";
}

TEST_F(RandomSpawnTest, BlockedRowsAreSkippedUpwardAndAFullColumnGivesUp) {
  // Every row of the right spawn column but row 12 is filled.
  MapBuilder map = BaseMap().Fill(44, 0, 45, 46, kDecorId);
  // Tile id 0 clears row 12 again, leaving it the only free row in columns 44-45.
  map.Fill(44, 12, 45, 12, 0);
  UseGrid(map);
  PlainTemplate(0, 1);  // flying: stays where it found room
  mapRecord.randomSpawnAllowed[0] = 1;
  player.velX = 1.0;
  int spawned = 0;
  for (int n = 0; n < 20; ++n) {
    ClearEnemyPool();
    spawnTimer = 1000;
    SpawnRandomEnemy(camera.x);
    if (enemyCount == 0) continue;  // drawn rows 10-11 search up and wrap without reaching 12
    spawned += 1;
    // Any drawn row below 12 searches upward and settles on the free row.
    EXPECT_EQ(enemies[0].posY, 12 * 32);
  }
  EXPECT_GT(spawned, 0);
  ClearEnemyPool();
  UseGrid(BaseMap().Fill(44, 0, 45, 46, kDecorId));
  mapRecord.randomSpawnAllowed[0] = 1;
  for (int n = 0; n < 10; ++n) {
    spawnTimer = 1000;
    SpawnRandomEnemy(camera.x);
    // With every row of the column filled, the search finds no room and nothing appears.
    EXPECT_EQ(enemyCount, 0);
  }
  // A ghost needs no room.
  enemyTemplates[0].ghost = 1;
  spawnTimer = 1000;
  SpawnRandomEnemy(camera.x);
  EXPECT_EQ(enemyCount, 1);
}

}  // namespace

namespace {

class NewGameEnemyTest : public enemy_test::EnemyTest {};

TEST_F(NewGameEnemyTest, ANewGameForgetsTheSetAndRestartsTheTimers) {
  ChangeEnemySet(5);
  enemyTemplates[0].pattern = 99;  // a mark that a reload wipes
  spawnTimer = 9;
  enemyBarTimer = 7;
  // NewGame sets the set number back to 0, so the next ChangeEnemySet(5) reloads the templates and
  // wipes the mark.
  NewGame();
  EXPECT_EQ(enemySet, 0);
  EXPECT_EQ(spawnTimer, 0);
  EXPECT_EQ(enemyBarTimer, 0);
  ChangeEnemySet(5);
  EXPECT_EQ(enemyTemplates[0].pattern, 1) << "the same set number loads again after a new game";
}

}  // namespace

namespace {

class EmptySlotSpawnTest : public enemy_test::EnemyTest {};

TEST_F(EmptySlotSpawnTest, AnEmptyTemplateSpawnsNothingAndCountsNothing) {
  UseGrid(BaseMap());
  ChangeEnemySet(12);  // only slot 0 is filled
  // Only template 3 may appear, but set 12 leaves it empty.
  mapRecord.randomSpawnAllowed[3] = 1;
  areaState.spawnInterval = 1;
  areaState.maxRandomSpawns = 2;
  camera = {800, 320};
  for (int frame = 0; frame < 200; ++frame) SpawnRandomEnemy(camera.x);
  EXPECT_EQ(enemyCount, 0);
  EXPECT_EQ(spawnedCount, 0);
  EXPECT_EQ(enemies[0].life, 0);
  // The empty template neither used slot 0 nor marked it for despawning.
  EXPECT_EQ(enemies[0].despawnOffscreen, 0);
  // The spawner is not choked: a kind that exists still appears.
  PutPlayer(1100, 500);
  player.velX = 1.0;
  mapRecord.randomSpawnAllowed[0] = 1;
  mapRecord.randomSpawnAllowed[3] = 0;
  // With template 0 allowed and the player moving right, the spawner still produces one enemy
  // within 200 frames.
  for (int frame = 0; frame < 200 && enemyCount == 0; ++frame) SpawnRandomEnemy(camera.x);
  EXPECT_EQ(enemyCount, 1);
  EXPECT_EQ(spawnedCount, 1);
}

}  // namespace
