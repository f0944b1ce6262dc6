// Bosses: the hand-off when one dies (the room emptied at once, no drops from the others), the
// 256-frame defeat sequence with its explosions and finale, which goes on across a map change and
// ends early only with the game.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>

#include "enemies/boss.h"
#include "enemies/enemy_attack.h"
#include "enemies/enemy_update.h"
#include "items/progress.h"
#include "platform/kit.h"
#include "platform/runner.h"
#include "player/damage.h"
#include "player/player_state.h"
#include "player/pools.h"
#include "player/shots.h"
#include "savegame/new_game.h"
#include "scenes/scripts.h"
#include "scenes/title.h"
#include "shell/shell_state.h"
#include "tests/enemies/enemy_fixture.h"
#include "world/map_load.h"
#include "world/map_objects.h"
#include "world/tile_map.h"
#include "world/world_state.h"

namespace enemy_test {
namespace {

constexpr int kBoss = 10;  // the second turtle: its room is row 34, columns 68-71 of 封印の間 2-1
constexpr int kRoomRow = 34;
constexpr int kRoomFirstColumn = 68;
constexpr int kRoomLastColumn = 71;

class BossTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    // Decide now and then, for the boss message window and anything else that waits.
    std::vector<platform::InputLine> lines;
    std::string error;
    std::string script;
    for (int i = 0; i < 400; ++i) script += "3 -\n1 B0\n";
    ASSERT_TRUE(platform::ParseInputScript(script, &lines, &error)) << error;
    platform::SetScriptedInput(std::move(lines));
    RecreateScreenImage(&shell.screenSnapshot);
    RecreateScreenImage(&shell.fadeTarget);
    RecreateScreenImage(&shell.windowBackdrop);
    RecreateScreenImage(&shell.sceneBackdrop);
  }

  void WriteBytesForTest(const std::string& relative, const std::string& bytes) {
    const std::filesystem::path target = dir_ / platform::SjisToUtf8(relative);
    std::filesystem::create_directories(target.parent_path());
    std::ofstream(target, std::ios::binary) << bytes;
  }

  // The boss's room with its closed wall, the boss in slot 0 and three others behind it.
  void BuildBossRoom() {
    MapBuilder map = BaseMap();
    map.Fill(kRoomFirstColumn, kRoomRow, kRoomLastColumn, kRoomRow, kWallId);
    map.RandomSpawn(1, 1).RandomSpawn(4, 1);
    UseGrid(map);
    mapNames.currentMapName = "Seal_2-1";
    areaState.displayName = "封印の間";
    Enemy& boss = PlainTemplate(0, 0);
    boss.bossIndex = kBoss;
    boss.dropChance = 100;
    boss.life = boss.lifeMax = 40;  // one level-10 blast (48) kills it
    Enemy& other = PlainTemplate(1, 0);
    other.dropChance = 100;
    Place(0, 0, 1200, 700);
    for (int i = 1; i <= 3; ++i) Place(i, 1, 1200 + 20 * i, 700);
    enemies[3].despawnOffscreen = 1;
    spawnedCount = 1;
    for (int b = 0; b < 5; ++b) {
      pools.bullets[b * 7].active = 1;
      pools.bullets[b * 7].life = 255;
    }
    pools.liveBullets = 5;
    spawnTimer = 40;
  }

  static bool RoomClosed() {
    for (int column = kRoomFirstColumn; column <= kRoomLastColumn; ++column) {
      if (TileIdAt(column, kRoomRow) != kWallId) return false;
    }
    return true;
  }

  // Runs the sequence to its end; returns the frames it took.
  static int RunToTheEnd() {
    int frames = 0;
    while (bossDefeat.bossDefeatTimer > 0 && frames < 1000) {
      RunBossDefeat();
      ++frames;
    }
    return frames;
  }
};

TEST_F(BossTest, KillingTheBossEmptiesTheRoomAtOnceWithoutOtherDrops) {
  BuildBossRoom();
  // One blast over the boss and the others: the boss, first in the pool, dies first.
  progress.shotLevel[kShotBlast] = 10;
  enemyBarTimer = 100;
  BlastExplosion(1230, 716);
  EXPECT_EQ(progress.bossDefeated[kBoss], 1);
  EXPECT_EQ(bossDefeat.bossDefeatIndex, kBoss);
  EXPECT_EQ(bossDefeat.bossDefeatTimer, kBossDefeatFrames);
  for (int i = 0; i < kEnemyPoolSize; ++i) EXPECT_LE(enemies[i].life, 0) << "slot " << i;
  EXPECT_EQ(enemies[3].despawnOffscreen, 0);
  EXPECT_EQ(enemyCount, 0);
  EXPECT_EQ(spawnedCount, 0);
  EXPECT_EQ(spawnTimer, 0);
  EXPECT_EQ(pools.liveBullets, 0);
  for (const EnemyBullet& b : pools.bullets) EXPECT_EQ(b.active, 0);
  for (const int allowed : mapRecord.randomSpawnAllowed) EXPECT_EQ(allowed, 0);
  EXPECT_EQ(enemyBarTimer, 0);
  // Only the boss exploded and only the boss dropped something.
  EXPECT_EQ(SoundCount("se_bom01.wav"), 1);
  EXPECT_EQ(pools.liveItems, 1);
  // The others took no damage from the same blast.
  EXPECT_EQ(enemies[1].life, 0);
  EXPECT_EQ(enemies[1].hitStun, 0);
}

TEST_F(BossTest, FortyTwoExplosionsThenTheFlashOpensTheRoomAndTheMessageShows) {
  BuildBossRoom();
  WriteBytesForTest("text/[BOSS] 10.txt", "勝利\r\n");
  const int shown = scriptView.shown;
  ASSERT_EQ(HitEnemy(0, kWeaponGatling, 1000, 2), EnemyHitResult::kDamaged);
  const int bomsBefore = SoundCount("se_bom01.wav");
  const int effectsBefore = pools.liveEffects;
  // The first explosion's draws in their order: angle, scale, x twice, y twice.
  SeedRandom(77);
  const int angle = RandomUpTo(360);
  const int scale = RandomUpTo(6);
  const int x1 = RandomUpTo(360);
  const int x2 = RandomUpTo(360);
  const int y1 = RandomUpTo(240);
  const int y2 = RandomUpTo(240);
  SeedRandom(77);
  for (int frame = 0; frame < 4; ++frame) RunBossDefeat();  // 256 ... 253: nothing yet
  EXPECT_EQ(pools.liveEffects, effectsBefore);
  RunBossDefeat();  // 252
  ASSERT_EQ(pools.liveEffects, effectsBefore + 1);
  const Effect* first = nullptr;
  for (const Effect& e : pools.effects) {
    if (e.active == 1 && e.scale > 5.0) first = &e;
  }
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->kind, kEffectExplosion);
  EXPECT_EQ(first->frameCount, 24);
  EXPECT_DOUBLE_EQ(first->angle, angle * std::numbers::pi / 180.0);
  EXPECT_DOUBLE_EQ(first->scale, scale * 0.1 + 5.5);
  EXPECT_EQ(first->x, player.posX - x1 + x2);
  EXPECT_EQ(first->y, player.posY - y1 + y2);
  EXPECT_TRUE(RoomClosed());
  // The rest of the sequence, with play going on meanwhile.
  RunToTheEnd();
  EXPECT_EQ(SoundCount("se_bom01.wav") - bomsBefore, 42);
  EXPECT_EQ(pools.liveEffects, effectsBefore + 42);
  EXPECT_FALSE(RoomClosed());
  for (int column = kRoomFirstColumn; column <= kRoomLastColumn; ++column) {
    EXPECT_EQ(TileIdAt(column, kRoomRow), 0);
  }
  EXPECT_EQ(scriptView.shown, shown + 1);
  EXPECT_EQ(scriptView.file, "\\text\\[BOSS] 10.txt");
  EXPECT_EQ(shell.pendingFade, 2);
  EXPECT_EQ(shell.skipFadeOnce, 1);
  EXPECT_EQ(bossDefeat.bossDefeatTimer, 0);
  EXPECT_EQ(bossDefeat.bossDefeatIndex, 0);
  EXPECT_EQ(progress.bossDefeated[kBoss], 1);
}

TEST_F(BossTest, AFullEffectPoolLosesExplosionsButNotTheSoundsOrTheTiming) {
  BuildBossRoom();
  StartBossDefeat(kBoss);
  for (Effect& e : pools.effects) e.active = 1;
  pools.liveEffects = kEffectPoolSize;
  SeedRandom(5);
  const int before = SoundCount("se_bom01.wav");
  EXPECT_EQ(RunToTheEnd(), kBossDefeatFrames);
  EXPECT_EQ(SoundCount("se_bom01.wav") - before, 42);
  // No draws were made for the lost explosions.
  const int next = RandomUpTo(1000000);
  SeedRandom(5);
  EXPECT_EQ(next, RandomUpTo(1000000));
}

TEST_F(BossTest, AMissingMessageFileStillEndsTheSequence) {
  BuildBossRoom();
  const int shown = scriptView.shown;
  StartBossDefeat(kBoss);
  RunToTheEnd();
  EXPECT_EQ(bossDefeat.bossDefeatTimer, 0);
  EXPECT_EQ(scriptView.shown, shown);
  EXPECT_FALSE(RoomClosed());
}

TEST_F(BossTest, DyingDuringTheSequenceKeepsTheGameOverScreen) {
  BuildBossRoom();
  WriteBytesForTest("text/[BOSS] 10.txt", "勝利\r\n");
  const int shown = scriptView.shown;
  StartBossDefeat(kBoss);
  for (int frame = 0; frame < 100; ++frame) RunBossDefeat();
  player.gameOver = 1;
  gameOverState.counter = 150;
  RunToTheEnd();
  EXPECT_EQ(gameOverState.counter, 150);
  EXPECT_EQ(scriptView.shown, shown);
  EXPECT_EQ(shell.pendingFade, 0);
  EXPECT_TRUE(RoomClosed()) << "the room opens with the next load, not under the game over";
  EXPECT_EQ(bossDefeat.bossDefeatTimer, 0);
  EXPECT_EQ(progress.bossDefeated[kBoss], 1);
  ApplyBossClear(kBoss);  // as the next load of the map does
  EXPECT_FALSE(RoomClosed());
}

TEST_F(BossTest, WalkingOffTheMapKeepsTheSequenceGoing) {
  MapBuilder next = BaseMap();
  next.Fill(kRoomFirstColumn, kRoomRow, kRoomLastColumn, kRoomRow, kWallId);  // the same cells
  ASSERT_EQ(next.Save(GamePath("\\map\\Seal_3-1.map")), 1);
  BuildBossRoom();
  WriteBytesForTest("text/[BOSS] 10.txt", "勝利\r\n");
  const int shown = scriptView.shown;
  const int boms = SoundCount("se_bom01.wav");
  StartBossDefeat(kBoss);
  for (int frame = 0; frame < 100; ++frame) RunBossDefeat();
  player.posX = 2410;  // past the right edge
  ASSERT_EQ(ChangeMapAtEdge(0), 1);
  ASSERT_EQ(mapNames.currentMapName, "Seal_3-1");
  EXPECT_EQ(bossDefeat.bossDefeatTimer, kBossDefeatFrames - 100);
  EXPECT_EQ(bossDefeat.bossDefeatIndex, kBoss);
  EXPECT_EQ(RunToTheEnd(), kBossDefeatFrames - 100);
  EXPECT_EQ(SoundCount("se_bom01.wav") - boms, 42);
  EXPECT_EQ(scriptView.shown, shown + 1);
  EXPECT_EQ(scriptView.file, "\\text\\[BOSS] 10.txt");
  EXPECT_EQ(shell.pendingFade, 2);
  // The flash opens nothing here: the boss's room is on the map left behind.
  EXPECT_TRUE(RoomClosed());
  EXPECT_EQ(progress.bossDefeated[kBoss], 1);
}

TEST_F(BossTest, ANewGameOrTheReturnToTheTitleEndsTheSequence) {
  const struct {
    const char* what;
    void (*end)();
  } cases[] = {
      {"new game or continue", [] { NewGame(); }},
      {"return to the title (after a death or Esc)", [] { ReturnToTitle(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BuildBossRoom();
    StartBossDefeat(kBoss);
    for (int frame = 0; frame < 100; ++frame) RunBossDefeat();
    c.end();
    EXPECT_EQ(bossDefeat.bossDefeatTimer, 0);
    const int boms = SoundCount("se_bom01.wav");
    const int shown = scriptView.shown;
    for (int frame = 0; frame < 300; ++frame) RunBossDefeat();
    EXPECT_EQ(SoundCount("se_bom01.wav"), boms);
    EXPECT_EQ(scriptView.shown, shown);
  }
}

TEST_F(BossTest, ABossFarFromTheViewKeepsMovingAndFiring) {
  struct Case {
    int bossIndex;
    bool acts;
  };
  for (const Case c : {Case{-1, false}, Case{3, true}}) {
    ResetEnemies();
    pools.bullets.fill(EnemyBullet{});
    pools.liveBullets = 0;
    Enemy& t = PlainTemplate(0, 1);
    t.bossIndex = c.bossIndex;
    t.burstCount = 1;
    t.volleyCount = 1;
    t.bulletSpeed = 2.0;
    t.reloadDelay = 10;
    t.fireDelay = 10;
    PutPlayer(200, 700);
    camera.x = 0;
    camera.y = 400;
    // 1000 pixels right of the view's right edge.
    Enemy& e = Place(0, 0, 1640, 700);
    e.facing = -1;
    for (int frame = 0; frame < 30; ++frame) UpdateEnemies();
    EXPECT_EQ(e.exactX != 1640.0, c.acts) << "boss " << c.bossIndex;
    EXPECT_EQ(pools.liveBullets > 0, c.acts) << "boss " << c.bossIndex;
  }
}

}  // namespace
}  // namespace enemy_test
