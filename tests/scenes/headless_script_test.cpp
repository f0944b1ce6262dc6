// The whole game run headless from start-up with one input script: the title, the slot
// window, a new game, the three opening pages and the first frames of play, back to the title
// with Esc and out with Esc. Checked at fixed input reads by state dumps and golden frames.
#include <map>
#include <string>
#include <vector>

#include "app/json_writer.h"
#include "app/state_dump.h"
#include "items/progress.h"
#include "platform/kit.h"
#include "platform/runner.h"
#include "player/player_state.h"
#include "game/game_main.h"
#include "shell/shell_state.h"
#include "tests/scenes/scene_fixture.h"
#include "world/map_file.h"
#include "world/world_state.h"

void DumpScenesState(JsonWriter& json);

namespace scene_test {
namespace {

// What the run looked like when the game asked for one input read.
struct Checkpoint {
  std::string dump;        // the shared state dump
  std::string scenesDump;  // title, save, window, treasure and drops
  std::vector<uint32_t> frame;  // the last frame presented before that read
  int posX = 0;
  int posY = 0;
  int life = 0;
  double magic = 0.0;
};

// The input, line by line, with the read each line starts on (start-up takes 99 reads: logo
// in and out, the title's own fade; the title's fade-in takes reads 101-133).
constexpr const char* kScript =
    "140 -\n"     // 1-140: start-up, the title fades in and scrolls
    "1 B0\n"      // 141: Decide on slot 1
    "20 -\n"      // 142-161: the slot window grows (142-157) and waits
    "1 D\n"       // 162: down to "最初から始める"
    "12 -\n"      // 163-174
    "1 B0\n"      // 175: chosen; the window shrinks over 176-191 and the game starts
    "100 -\n"     // 176-275: fades into the opening's first page
    "1 B0\n"      // 276: page 2
    "100 -\n"     // 277-376
    "1 B0\n"      // 377: page 3
    "100 -\n"     // 378-477
    "1 B0\n"      // 478: into the tutorial map
    "100 -\n"     // 479-578: play
    "1 ESC\n"     // 579: back to the title
    "100 -\n"     // 580-679
    "1 ESC\n";    // 680: quit

class HeadlessScriptTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    WritePng("data/circle_logo.png", 640, 480,
             [](int x, int y) -> uint32_t { return (x / 40 + y / 40) % 2 ? 0xE0C040 : 0x2040A0; });
    WritePng("data/bg_sky.png", 640, 480,
             [](int x, int y) -> uint32_t { return 0x102040 + ((x / 80) % 2) * 0x101010 + y / 60; });
    WritePng("data/bg_title01.png", 640, 480, [](int x, int y) -> uint32_t {
      return y > 430 && (x / 48) % 3 == 0 ? 0xD0D0E0 : 0x00FF00;
    });
    WritePng("data/bg_title02.png", 548, 120,
             [](int x, int y) -> uint32_t { return (x + y) % 24 < 12 ? 0xF0A030 : 0x00FF00; });
    WritePng("data/st_title_window01.png", 288, 176, [](int x, int y) -> uint32_t {
      return x < 3 || y < 3 || x > 284 || y > 172 ? 0xC0C0C0 : 0x00FF00;
    });
    WriteSolidPng("data/st_title_window02.png", 288, 176, 0x203040);
    for (int page = 1; page <= 3; ++page) {
      for (int half = 1; half <= 2; ++half) {
        const uint32_t base = 0x200000 * page + 0x002000 * half;
        WritePng("data/bg_opening" + std::to_string(page) + "-" + std::to_string(half) + ".png",
                 640, 480, [base, half](int x, int y) -> uint32_t {
                   return (x / (40 * half) + y / 40) % 2 ? base : base + 0x000060;
                 });
      }
    }
    // A tile set of numbered colours and the tutorial map: a floor under the start position.
    WritePng("data/tiles.png", 256, 896, [](int x, int y) -> uint32_t {
      return 0x081018 * static_cast<uint32_t>((y / 32 * 8 + x / 32) % 20 + 1);
    });
    MapBuilder map;
    map.TileSet("tiles.png").Fill(0, 45, 75, 46, 5).Fill(10, 40, 14, 40, 6).Attr(5, 11).Attr(6, 11);
    SaveMap("Practice_1-1", map);
    for (const char* sound : {"BGM_Title.mp3", "BGM_Main.mp3"}) WriteSound(sound, 3000);
    WriteDialogAssets();
  }

  void Run(const std::vector<long>& reads) {
    Script(kScript);
    // The kit counts reads for the whole process: the script's reads count from here.
    const long base = platform::InputReadCount();
    platform::SetInputReadHook([this, reads, base](long absoluteRead) {
      const long readNumber = absoluteRead - base;
      if (readNumber == kHangGuardReads) {
        ADD_FAILURE() << "still running after " << readNumber << " reads";
        platform::InputLine close;
        close.count = 1000000;
        close.frame.close = true;
        platform::SetScriptedInput({close});
      }
      for (const long at : reads) {
        if (at != readNumber) continue;
        Checkpoint& c = checkpoints_[at];
        c.dump = BuildStateDump();
        JsonWriter json;
        json.BeginObject();
        DumpScenesState(json);
        json.EndObject();
        c.scenesDump = json.Text();
        c.frame.assign(platform::LastPresentedFrame(),
                       platform::LastPresentedFrame() + kScreenW * kScreenH);
        c.posX = player.posX;
        c.posY = player.posY;
        c.life = progress.life;
        c.magic = progress.magic;
      }
    });
    ASSERT_EQ(RunGame(), 0);
  }

  static void ExpectHas(const std::string& text, const std::string& part, long read) {
    EXPECT_NE(text.find(part), std::string::npos) << "read " << read << ": no " << part << " in\n"
                                                  << text;
  }

  std::map<long, Checkpoint> checkpoints_;
};

TEST_F(HeadlessScriptTest, StartUpTitleNewGameOpeningAndPlay) {
  Run({140, 172, 260, 360, 470, 560, 650});
  ASSERT_EQ(checkpoints_.size(), 7u);
  // The title, its rows built from the (empty) slots.
  const Checkpoint& titleMenu = checkpoints_[140];
  ExpectHas(titleMenu.dump, "\"scene\": 0", 140);
  ExpectHas(titleMenu.scenesDump, "\"titleState\": 0", 140);
  ExpectHas(titleMenu.scenesDump,
            "\"slotLine\": [\"" + platform::SjisToUtf8("データ1 [NO DATA]") + "\"", 140);
  ExpectHas(titleMenu.dump, "\"music\": \"BGM_Title.mp3\"", 140);
  ExpectMatchesGolden("script_title", titleMenu.frame.data());
  // The slot window is open on slot 1 with its cursor on "最初から始める".
  const Checkpoint& slotWindow = checkpoints_[172];
  ExpectHas(slotWindow.scenesDump, "\"titleState\": 1", 172);
  ExpectHas(slotWindow.scenesDump, "\"slotMenuState\": 1", 172);
  ExpectHas(slotWindow.scenesDump, "\"kind\": 2", 172);
  ExpectHas(slotWindow.scenesDump, "\"innerCursor\": {\"x\": 96, \"y\": 234, \"row\": 1", 172);
  ExpectMatchesGolden("script_slot_window", slotWindow.frame.data());
  // The opening's pages, turned by Decide, in the slot chosen.
  for (const long read : {260L, 360L, 470L}) {
    const Checkpoint& page = checkpoints_[read];
    ExpectHas(page.dump, "\"scene\": 5", read);
    ExpectHas(page.scenesDump, "\"saveSlot\": 1", read);
  }
  ExpectHas(checkpoints_[260].scenesDump, "\"openingPage\": 0", 260);
  ExpectHas(checkpoints_[360].scenesDump, "\"openingPage\": 1", 360);
  ExpectHas(checkpoints_[470].scenesDump, "\"openingPage\": 2", 470);
  ExpectMatchesGolden("script_opening_page1", checkpoints_[260].frame.data());
  // Play on the tutorial map at its start with full life and magic.
  const Checkpoint& play = checkpoints_[560];
  ExpectHas(play.dump, "\"scene\": 1", 560);
  ExpectHas(play.dump, "\"name\": \"Practice_1-1\"", 560);
  ExpectHas(play.dump, "\"loadStatus\": \"ok\"", 560);
  EXPECT_EQ(play.posX, 96);
  EXPECT_EQ(play.life, 128);
  EXPECT_EQ(play.magic, 128.0);
  ExpectMatchesGolden("script_play", play.frame.data());
  // Esc went back to the title, and the second Esc ended the game.
  ExpectHas(checkpoints_[650].dump, "\"scene\": 0", 650);
  ExpectHas(checkpoints_[650].scenesDump, "\"titleState\": 0", 650);
  EXPECT_EQ(shell.quitRequested, 1);
  EXPECT_EQ(checkpoints_.size(), 7u);
}

}  // namespace
}  // namespace scene_test
