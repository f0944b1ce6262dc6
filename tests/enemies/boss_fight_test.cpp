// Seeded fights with the catalogue's own bosses in their own rooms, run through the play frame:
// the slime boss of the first dungeon from a continued save, the dragon head that only the
// gatling (and the sword) hurts, and the witch with her unharmable copy. Each fight ends with
// the hand-off, 42 explosions, the opened room and the boss's message.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "enemies/boss.h"
#include "enemies/enemy_spawn.h"
#include "items/progress.h"
#include "platform/kit.h"
#include "platform/runner.h"
#include "player/player_state.h"
#include "player/pools.h"
#include "player/shots.h"
#include "player/weapon_hits.h"
#include "savegame/new_game.h"
#include "savegame/save_file.h"
#include "scenes/scripts.h"
#include "game/scene_loop.h"
#include "shell/shell_state.h"
#include "tests/enemies/enemy_fixture.h"
#include "world/map_load.h"
#include "world/tile_map.h"
#include "world/world_state.h"

namespace enemy_test {
namespace {

constexpr int kFloorRow = 46;
constexpr int kFightFrames = 6000;

struct BossRoom {
  const char* map;       // the boss's map, in its area
  int enemySet;
  int bossIndex;
  int wallColumn0;       // the cells its defeat clears
  int wallRow0;
  int wallColumn1;
  int wallRow1;
};

constexpr BossRoom kSlimeRoom{"Slime_1-2", 1, 0, 21, 36, 21, 40};
constexpr BossRoom kDragonRoom{"Earth_1-4", 11, 8, 68, 40, 68, 45};
constexpr BossRoom kWitchRoom{"Fantasy_3-3", 9, 6, 34, 21, 34, 25};

class BossFightTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    RecreateScreenImage(&shell.screenSnapshot);
    RecreateScreenImage(&shell.fadeTarget);
    RecreateScreenImage(&shell.windowBackdrop);
    RecreateScreenImage(&shell.sceneBackdrop);
    shell.currentScene = kScenePlay;
  }

  void WriteText(const std::string& relative, const std::string& bytes) {
    const std::filesystem::path target = dir_ / platform::SjisToUtf8(relative);
    std::filesystem::create_directories(target.parent_path());
    std::ofstream(target, std::ios::binary) << bytes;
  }

  // The template slot of the set that holds a kind with this boss index (or, with guard 1, the
  // unharmable copy); -1 when there is none.
  static int TemplateSlotOf(int bossIndex, int guard = -1) {
    for (int k = 0; k < kEnemySetSlots; ++k) {
      const Enemy& t = enemyTemplates[k];
      if (t.life <= 0) continue;
      if (guard >= 0 ? t.guard == guard : t.bossIndex == bossIndex) return k;
    }
    return -1;
  }

  // The room: a floor, the closed wall the defeat opens, the boss (and any extra slots) placed
  // in the middle of the field; the player strong enough to last the fight.
  void BuildRoom(const BossRoom& room, const std::vector<int>& extraSlots = {}) {
    ChangeEnemySet(room.enemySet);
    const int bossSlot = TemplateSlotOf(room.bossIndex);
    ASSERT_GE(bossSlot, 0);
    MapBuilder map = BaseMap();
    map.EnemySet(room.enemySet).Fill(0, kFloorRow, 75, kFloorRow, kWallId);
    map.Fill(room.wallColumn0, room.wallRow0, room.wallColumn1, room.wallRow1, kWallId);
    map.Enemy(45, 30, bossSlot);
    for (const int slot : extraSlots) map.Enemy(50, 30, slot);
    ASSERT_EQ(map.Save(GamePath(TextBuffer("\\map\\") + room.map + ".map")), 1);
    WriteText("text/[BOSS] 0" + std::to_string(room.bossIndex) + ".txt", "倒した\r\n");
    mapNames.currentMapName = room.map;
    progress.life = progress.lifeMax = 100000;
    progress.magic = progress.magicMax = 100000;
    progress.shotLevel = {10, 10, 0, 0, 0};
    progress.defenseLevel = 1000;
  }

  static bool RoomOpened(const BossRoom& room) {
    for (int c = room.wallColumn0; c <= room.wallColumn1; ++c) {
      for (int r = room.wallRow0; r <= room.wallRow1; ++r) {
        if (TileIdAt(c, r) != 0) return false;
      }
    }
    return true;
  }

  static void UseScript(const std::string& text) {
    std::vector<platform::InputLine> lines;
    std::string error;
    ASSERT_TRUE(platform::ParseInputScript(text, &lines, &error)) << error;
    platform::SetScriptedInput(std::move(lines));
  }

  static std::string Repeat(const std::string& line, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += line;
    return text;
  }

  // Before every frame the player stands 160 pixels left of the enemy in slot `target`, level
  // with its hit box and facing it, firing the current shot; the fight ends when the boss dies.
  // Returns the frames fought.
  int Fight(int target, int frameLimit, const std::function<bool()>& stop) {
    UseScript(Repeat("1 B1\n1 -\n", frameLimit));
    int frames = 0;
    while (frames < frameLimit && !stop()) {
      if (enemies[target].life > 0) {
        const HitBox box = EnemyHitBox(enemies[target]);
        PutPlayer(box.left - 160, (box.top + box.bottom) / 2 - 24);
        player.velY = 0.0;
        player.facing = 1;
      }
      RunSceneFrame();
      ++frames;
    }
    return frames;
  }

  // The defeat sequence to its end, with Decide now and then for the boss's message.
  static void FinishSequence() {
    UseScript(Repeat("5 -\n1 B0\n", 200));
    for (int frame = 0; frame < 400 && bossDefeat.bossDefeatTimer > 0; ++frame) RunSceneFrame();
  }

  void ExpectDefeated(const BossRoom& room, int bomsAtKill, int shownBefore) {
    EXPECT_EQ(progress.bossDefeated[room.bossIndex], 1);
    EXPECT_EQ(bossDefeat.bossDefeatTimer, 0);
    EXPECT_EQ(SoundCount("se_bom01.wav") - bomsAtKill, 42);
    EXPECT_TRUE(RoomOpened(room));
    EXPECT_EQ(scriptView.shown, shownBefore + 1);
    EXPECT_EQ(scriptView.file, "\\text\\[BOSS] 0" + std::to_string(room.bossIndex) + ".txt");
    EXPECT_EQ(enemyCount, 0);
    EXPECT_EQ(pools.liveBullets, 0);
  }

  static bool SequenceRuns() { return bossDefeat.bossDefeatTimer > 0; }
};

TEST_F(BossFightTest, TheSlimeBossFromAContinuedSave) {
  BuildRoom(kSlimeRoom);
  PutPlayer(400, kFloorRow * 32 - 64);
  saveState.saveSlot = 1;
  ASSERT_EQ(SaveGame(1), 1);
  progress = Progress{};
  ASSERT_EQ(LoadGame(1), 1);
  ASSERT_EQ(LoadMap(), 1);
  ASSERT_EQ(enemies[0].bossIndex, 0);
  const int shown = scriptView.shown;
  SeedRandom(2024);
  Fight(0, kFightFrames, SequenceRuns);
  ASSERT_TRUE(SequenceRuns()) << "the slime boss still has " << enemies[0].life << " life";
  const int boms = SoundCount("se_bom01.wav");
  FinishSequence();
  ExpectDefeated(kSlimeRoom, boms, shown);
  // Back in the room later: no boss, the room stays open.
  ASSERT_EQ(LoadMap(), 1);
  for (const Enemy& e : enemies) EXPECT_LE(e.life, 0);
  EXPECT_TRUE(RoomOpened(kSlimeRoom));
}

TEST_F(BossFightTest, TheDragonHeadTakesNothingFromStormShotsAndFallsToTheGatling) {
  BuildRoom(kDragonRoom);
  PutPlayer(400, kFloorRow * 32 - 64);
  ASSERT_EQ(LoadMap(), 1);
  ASSERT_EQ(enemies[0].bossIndex, 8);
  const int lifeMax = enemies[0].life;
  const int shown = scriptView.shown;
  SeedRandom(7);
  player.currentShot = kShotStorm;
  Fight(0, 300, [] { return false; });
  EXPECT_EQ(enemies[0].life, lifeMax);
  EXPECT_GT(SoundCount("se_nodamage.wav"), 0);
  player.currentShot = kShotGatling;
  Fight(0, kFightFrames, SequenceRuns);
  ASSERT_TRUE(SequenceRuns()) << "the dragon head still has " << enemies[0].life << " life";
  const int boms = SoundCount("se_bom01.wav");
  FinishSequence();
  ExpectDefeated(kDragonRoom, boms, shown);
}

TEST_F(BossFightTest, TheWitchsCopyBlocksShotsAndVanishesWithHer) {
  ChangeEnemySet(kWitchRoom.enemySet);
  const int copySlot = TemplateSlotOf(-1, 1);
  ASSERT_GE(copySlot, 0);
  BuildRoom(kWitchRoom, {copySlot});
  PutPlayer(400, kFloorRow * 32 - 64);
  ASSERT_EQ(LoadMap(), 1);
  ASSERT_EQ(enemies[0].bossIndex, 6);
  ASSERT_EQ(enemies[1].guard, 1);
  const int copyLife = enemies[1].life;
  const int shown = scriptView.shown;
  SeedRandom(99);
  // The copy first: every shot that reaches it is blocked.
  Fight(1, 200, [] { return false; });
  EXPECT_EQ(enemies[1].life, copyLife);
  EXPECT_GT(SoundCount("se_nodamage.wav"), 0);
  Fight(0, kFightFrames, SequenceRuns);
  ASSERT_TRUE(SequenceRuns()) << "the witch still has " << enemies[0].life << " life";
  EXPECT_LE(enemies[1].life, 0) << "the copy goes with her";
  const int boms = SoundCount("se_bom01.wav");
  FinishSequence();
  ExpectDefeated(kWitchRoom, boms, shown);
}

}  // namespace
}  // namespace enemy_test
