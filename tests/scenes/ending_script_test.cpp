// The end of the story run headless from start-up with one input script: a continued save
// standing at the ending entrance, Up on its move icon, the seal ending, the eight ending
// pictures and the score screen, back to the title. Checked by state and golden frames at fixed
// points of the ending's own clock.
#include <map>
#include <string>
#include <vector>

#include "app/json_writer.h"
#include "app/state_dump.h"
#include "items/progress.h"
#include "platform/kit.h"
#include "platform/runner.h"
#include "player/player_state.h"
#include "savegame/high_scores.h"
#include "savegame/save_file.h"
#include "scenes/ending.h"
#include "game/game_main.h"
#include "shell/shell_state.h"
#include "tests/scenes/scene_fixture.h"
#include "world/map_file.h"
#include "world/world_state.h"

namespace scene_test {
namespace {

// The entrance: column 72, row 9 of 封印の間 1-1; the player stands on row 11 below it.
constexpr int kEntranceColumn = 72;
constexpr int kEntranceRow = 9;
constexpr int kStandX = kEntranceColumn * 32 - 32;
constexpr int kStandY = 11 * 32 - 64;
constexpr int kMoveIconId = 7;  // attribute 6: the move icon
constexpr int kFloorId = 5;

std::string EndingScript() {
  std::string script =
      "140 -\n"  // start-up and the title
      "1 B0\n"   // slot 1
      "20 -\n"   // the slot window opens on "続きから始める"
      "1 B0\n"   // continue
      "120 -\n"  // the window closes, the saved map fades in
      "3 U\n";   // Up on the move icon: the ending entrance
  // Decide every 50 frames from here on; the seal ending ignores it, the pictures take it.
  for (int i = 0; i < 120; ++i) script += "49 -\n1 B0\n";
  return script;
}

struct Shot {
  std::string dump;
  std::vector<uint32_t> frame;
};

class EndingScriptTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    WriteSolidPng("data/bg_sky.png", 640, 480, 0x203040);
    WriteSolidPng("data/bg_title01.png", 640, 480, 0x00FF00);
    WriteSolidPng("data/bg_title02.png", 64, 32, 0xF0A030);
    WriteSolidPng("data/st_title_window01.png", 288, 176, 0xC0C0C0);
    WriteSolidPng("data/st_title_window02.png", 288, 176, 0x203040);
    WritePng("data/bg_ending_demo_1.png", 640, 480, [](int x, int y) -> uint32_t {
      return (x / 64 + y / 64) % 2 ? 0x302818 : 0x403020;
    });
    WriteSolidPng("data/bg_ending_demo_2.png", 640, 480, 0x605040);
    for (int k = 1; k <= 8; ++k) {
      WriteSolidPng("data/bg_ending_0" + std::to_string(k) + ".png", 640, 480, 0x101010 * k);
    }
    WritePng("data/bg_score_01.png", 640, 480, [](int x, int y) -> uint32_t {
      return y < 100 ? 0x80A0C0 : 0xE0E8F0 - (x / 160) * 0x080808;
    });
    // The item icons: the four treasures red, blue, green and yellow discs on green.
    const uint32_t treasure[4] = {0xE02020, 0x2040E0, 0x20C040, 0xE0D020};
    WritePng("data/st_itemicon.png", 512, 96, [&treasure](int x, int y) -> uint32_t {
      const int cell = y / 32 * 16 + x / 32;
      const int dx = x % 32 - 16;
      const int dy = y % 32 - 16;
      if (cell < 33 || cell > 36 || dx * dx + dy * dy > 150) return 0x00FF00;
      return treasure[cell - 33];
    });
    // The seal: a ring, additive over the picture.
    WritePng("data/ef_seal.bmp", 64, 64, [](int x, int y) -> uint32_t {
      const int d = (x - 32) * (x - 32) + (y - 32) * (y - 32);
      return d < 900 && d > 500 ? 0x6080C0 : 0x000000;
    });
    for (const char* sound : {"BGM_Title.mp3", "BGM_Main.mp3", "BGM_Ending.mp3"}) {
      WriteSound(sound, 3000);
    }
    for (const char* sound : {"se_seal01.wav", "se_seal02.wav", "se_warp.wav"}) WriteSound(sound);
    // The seal room's first map with the entrance's move icon, and a save standing under it.
    MapBuilder map;
    map.Fill(0, 11, 75, 11, kFloorId).Tile(kEntranceColumn, kEntranceRow, kMoveIconId);
    map.Attr(kFloorId, 15).Attr(kMoveIconId, 6);
    SaveMap("Seal_1-1", map);
    WriteDialogAssets();
    progress.items[FireRuby] = progress.items[AquaSapphire] = 1;
    progress.items[WindEmerald] = progress.items[EarthDiamond] = 1;
    progress.boxOpened[3][4] = 1;
    progress.lifeMax = 160;
    mapNames.currentMapName = "Seal_1-1";
    player.posX = kStandX;
    player.posY = kStandY;
    saveState.playTimeMs = 3 * 3600 * 1000 + 25 * 60 * 1000;  // the run adds under a minute
    // The save folds the stretch since playTimeBase into the total: start it now, or the ticks of
    // tests run before this one in the same process land in the play time.
    saveState.playTimeBase = GetTickCount();
    ASSERT_EQ(SaveGame(1), 1);
    highScores.bestRating = {5000, -1};
    ASSERT_EQ(WriteHighScores(), 1);
    ResetAllState();
    ReadStartDirectory();
  }

  // Runs the game; takes the state and the frame whenever the ending's clock shows one of the
  // keys (scene, phase, frame), and closes the window once the title is back after the score.
  void Run(const std::vector<std::array<int, 3>>& keys) {
    std::string error;
    std::vector<platform::InputLine> lines;
    ASSERT_TRUE(platform::ParseInputScript(EndingScript(), &lines, &error)) << error;
    platform::SetScriptedInput(std::move(lines));
    const long base = platform::InputReadCount();
    platform::SetInputReadHook([this, keys, base](long absoluteRead) {
      const long read = absoluteRead - base;
      const int scene = shell.currentScene;
      if (scene == kSceneEnding && EndingPhase() == kScorePhase) sawScore_ = true;
      if (scene == kSceneSealEnding) sawSeal_ = true;
      const bool done = sawScore_ && scene == kSceneTitle;
      if (done || read == 8000) {
        if (!done) ADD_FAILURE() << "the ending never returned to the title";
        platform::InputLine close;
        close.count = 1000000;
        close.frame.close = true;
        platform::SetScriptedInput({close});
        return;
      }
      for (const auto& key : keys) {
        if (key[0] != scene || key[1] != EndingPhase() || key[2] != EndingFrame()) continue;
        if (shots_.count(key) != 0) continue;
        Shot& shot = shots_[key];
        shot.dump = BuildStateDump();
        shot.frame.assign(platform::LastPresentedFrame(),
                          platform::LastPresentedFrame() + kScreenW * kScreenH);
      }
    });
    ASSERT_EQ(RunGame(), 0);
  }

  static void ExpectHas(const Shot& shot, const std::string& part) {
    EXPECT_NE(shot.dump.find(part), std::string::npos) << "no " << part << " in\n" << shot.dump;
  }

  std::map<std::array<int, 3>, Shot> shots_;
  bool sawScore_ = false;
  bool sawSeal_ = false;
};

TEST_F(EndingScriptTest, FromTheEntranceThroughTheSealEndingPicturesAndScoreToTheTitle) {
  const std::array<int, 3> sealing = {kSceneSealEnding, 5, 60};
  const std::array<int, 3> sealed = {kSceneSealEnding, 8, 20};
  const std::array<int, 3> picture3 = {kSceneEnding, 2, 150};
  const std::array<int, 3> score = {kSceneEnding, kScorePhase, 30};
  Run({sealing, sealed, picture3, score});
  EXPECT_TRUE(sawSeal_);
  EXPECT_TRUE(sawScore_);
  ASSERT_EQ(shots_.size(), 4u);
  ExpectHas(shots_[sealing], "\"music\": \"BGM_Ending.mp3\"");
  ExpectMatchesGolden("ending_seal", shots_[sealing].frame.data());
  ExpectMatchesGolden("ending_sealed", shots_[sealed].frame.data());
  ExpectHas(shots_[picture3], "\"endingPhase\": 2");
  const Shot& s = shots_[score];
  ExpectHas(s, "\"playTimeLine\": \"" + platform::SjisToUtf8("総プレイ時間　　 : 3時間25分"));
  ExpectHas(s, "\"boxRateLine\": \"" + platform::SjisToUtf8("宝箱回収率 : 1 / 627") + "\"");
  // 8000 - 2 * 205 - 2 * 626 = 6338; U = -416 + 16 * 4 = -352.
  ExpectHas(s, "\"scoreBase\": 6338");
  ExpectHas(s, "\"scoreTotal\": 6690");
  ExpectHas(s, "\"bestRating\": [6690, -1]");
  ExpectMatchesGolden("ending_score", s.frame.data());
  // Back at the title with the new best score on disk.
  EXPECT_EQ(shell.currentScene, kSceneTitle);
  highScores.bestRating = {-1, -1};
  ReadHighScores();
  EXPECT_EQ(highScores.bestRating[0], 6690);
}

}  // namespace
}  // namespace scene_test
