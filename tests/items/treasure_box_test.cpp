// Treasure boxes: the probe column, keys, the opening display with its sounds, the 38 contents
// and their texts, the treasure jingle and the abort rule.
#include <string>
#include <vector>

#include "items/progress.h"
#include "items/treasure_box.h"
#include "platform/kit.h"
#include "platform/runner.h"
#include "player/player_state.h"
#include "scenes/windows.h"
#include "shell/assets.h"
#include "shell/settings.h"
#include "shell/shell_state.h"
#include "tests/scenes/scene_fixture.h"
#include "world/tile_map.h"
#include "world/world_state.h"

namespace scene_test {
namespace {

constexpr int kBoxColumn = 10;
constexpr int kBoxRow = 20;
constexpr int kStage = 7;

class TreasureBoxTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    for (const char* sound : {"se_boxopen01.wav", "se_boxopen02.wav"}) WriteSound(sound, 300);
    WritePng("data/chip_itembox.png", 128, 32,
             [](int x, int) -> uint32_t { return 0x402000 + 0x30 * (x / 32); });
    WritePng("data/st_itemicon.png", 512, 96, [](int x, int y) -> uint32_t {
      return 0x101010 * ((x / 32 + y / 32 * 16) % 15 + 1);
    });
    WriteDialogAssets();
    shell.currentScene = kScenePlay;
    areaState.stageIndex = kStage;
    PlaceBox(0, kBoxColumn, kBoxRow, 8);
    mapObjects.boxCount = 1;
    // Standing still with the box in the probe column (x + 32) / 32 and rows 19-21.
    player.posX = kBoxColumn * 32 - 32;
    player.posY = kBoxRow * 32 - 32;
    player.velX = 0.0;
  }
  static void PlaceBox(int index, int column, int row, int contents) {
    mapObjects.boxes[index] = TreasureBox{column, row, contents, 1};
  }
};

// Three keys in the box: one is used to open it, so the player ends with two more.
TEST_F(TreasureBoxTest, ABoxWithThreeKeysLeavesTwoMore) {
  progress.keys = 4;
  Script("16 -\n1 B0\n");
  CheckTreasureBoxes();
  EXPECT_EQ(progress.keys, 6);
  EXPECT_EQ(mapObjects.boxes[0].closed, 0);
  EXPECT_EQ(progress.boxOpened[kStage][0], 1);
  EXPECT_EQ(playerLatches.shot, 1);
  EXPECT_EQ(playerLatches.magicSword, 1);
  EXPECT_EQ(treasureBoxState.openingBox, -1);
  EXPECT_EQ(PlayedSoundNames(), (std::vector<std::string>{"se_boxopen01.wav", "se_boxopen02.wav",
                                                          "se_windowopen.wav",
                                                          "se_windowclose.wav"}));
}

TEST_F(TreasureBoxTest, WithoutAKeyNothingHappens) {
  progress.keys = 0;
  const long reads = platform::InputReadCount();
  CheckTreasureBoxes();
  EXPECT_EQ(mapObjects.boxes[0].closed, 1);
  EXPECT_EQ(progress.boxOpened[kStage][0], 0);
  EXPECT_TRUE(platform::PlayedSounds().empty());
  EXPECT_EQ(platform::InputReadCount(), reads);
  EXPECT_EQ(presents(), 0);
}

TEST_F(TreasureBoxTest, TheLastKeyOpensABoxAndIsGone) {
  PlaceBox(0, kBoxColumn, kBoxRow, 37);
  progress.keys = 1;
  Script("16 -\n1 B1\n");
  CheckTreasureBoxes();
  EXPECT_EQ(progress.keys, 0);
  EXPECT_EQ(mapObjects.boxes[0].closed, 0);
}

// The probe column lies ahead of the player by its walking direction; the first closed box in
// table order on one of the three probe rows is opened, unless the wall hides it.
TEST_F(TreasureBoxTest, OpensTheFirstClosedBoxInTheProbeColumn) {
  const struct {
    const char* name;
    double velX;
    int posX;
    int posY;
    bool opens;
  } cases[] = {
      {"walking right, x + 48", 1.5, 272, 608, true},
      {"walking right, one pixel short", 1.5, 271, 608, false},
      {"walking left, x + 16", -1.5, 304, 608, true},
      {"walking left, past it", -1.5, 288, 608, false},
      {"standing, x + 32", 0.0, 288, 608, true},
      {"box at the feet row (y + 56)", 0.0, 288, 584, true},
      {"box at the head row (y + 8)", 0.0, 288, 663, true},
      {"box above the head row", 0.0, 288, 664, false},
      {"box below the feet", 0.0, 288, 583, false},
  };
  for (const auto& c : cases) {
    PlaceBox(0, kBoxColumn, kBoxRow, 0);
    progress.keys = 5;
    player.velX = c.velX;
    player.posX = c.posX;
    player.posY = c.posY;
    EXPECT_EQ(FindBoxAhead(), c.opens ? 0 : -1) << c.name;
  }
  // Table order: the opened first box is passed over, the next closed one is taken.
  player.velX = 0.0;
  player.posX = 288;
  player.posY = 608;  // probe rows 19, 20, 20
  PlaceBox(0, kBoxColumn, kBoxRow, 0);
  mapObjects.boxes[0].closed = 0;
  PlaceBox(1, kBoxColumn, kBoxRow - 1, 0);
  PlaceBox(2, kBoxColumn, kBoxRow, 0);
  mapObjects.boxCount = 3;
  EXPECT_EQ(FindBoxAhead(), 1);
  // The first box found decides: inside a wall (attribute above 10) it stays shut, and the
  // visible box after it is not looked for.
  SetTileId(kBoxColumn, kBoxRow - 1, 40);
  tileAttrTable.attr[40] = 11;
  EXPECT_EQ(FindBoxAhead(), -1);
  tileAttrTable.attr[40] = 10;
  EXPECT_EQ(FindBoxAhead(), 1);
  // Boxes past the map's count do not exist.
  mapObjects.boxCount = 1;
  EXPECT_EQ(FindBoxAhead(), -1);
}

// Every content's effect and the three lines it shows.
TEST_F(TreasureBoxTest, ContentsApplyTheirEffectAndText) {
  const struct {
    int contents;
    std::function<void()> before;
    std::function<bool()> applied;
    const char* line1;
    const char* line2;
    const char* line3;
  } cases[] = {
      {0, [] {}, [] { return progress.pendingCoins == 1; }, "Get : コイン 1枚",
       "コインが1枚増えました！", nullptr},
      {7, [] {}, [] { return progress.pendingCoins == 300; }, "Get : コイン 300枚",
       "コインが300枚増えました！", nullptr},
      {8, [] {}, [] { return progress.keys == 8; }, "Get : 鍵 × 3", "鍵を3つ獲得しました！",
       nullptr},
      {9, [] { progress.life = 10; }, [] { return progress.items[LifePotion] == 1 && progress.life == 10; },
       "Get : ライフポーション", "ライフポーションを獲得しました！",
       "使うと1回だけLPを回復できます。"},
      {9, [] { progress.life = 10; progress.items[LifePotion] = 1; },
       [] { return progress.life == 128; }, "Get : ライフポーション",
       "ライフポーションを獲得しました！", "使うと1回だけLPを回復できます。"},
      {10, [] { progress.magic = 2.5; progress.items[MagicPotion] = 1; },
       [] { return progress.magic == 128.0; }, "Get : マジックポーション",
       "マジックポーションを獲得しました！", "使うと1回だけMPを回復できます。"},
      {13, [] { progress.life = 100; },
       [] { return progress.lifeMax == 136 && progress.life == 108; }, "Get : ライフアップ",
       "ライフポイントの最大値が増えました！", nullptr},
      {14, [] { progress.magic = 100.5; },
       [] { return progress.magicMax == 136 && progress.magic == 108.5; }, "Get : マジックアップ",
       "マジックポイントの最大値が増えました！", nullptr},
      {16, [] {}, [] { return progress.defenseLevel == 2; }, "Get : ディフェンスアップ",
       "ディフェンスLVが上がりました！", nullptr},
      {17, [] {}, [] { return progress.shotLevel[0] == 2; }, "Get : ガトリングショット",
       "ガトリングショットLVが上がりました！", "ショットの威力と飛距離が強化されます。"},
      {18, [] {}, [] { return progress.shotLevel[1] == 1; }, "Get : ストームショット",
       "ストームショットを覚えました！", "扇状に弾を放つ広範囲型ショットです。"},
      {18, [] { progress.shotLevel[1] = 1; }, [] { return progress.shotLevel[1] == 2; },
       "Get : ストームショット", "ストームショットLVが上がりました！",
       "ショットの威力と飛距離が強化されます。"},
      {21, [] {}, [] { return progress.shotLevel[4] == 1; }, "Get : クリエイトショット",
       "クリエイトショットを覚えました！", "ブロックを作り出す特殊型ショットです。"},
      {21, [] { progress.shotLevel[4] = 3; }, [] { return progress.shotLevel[4] == 4; },
       "Get : クリエイトショット", "クリエイトショットLVが上がりました！",
       "ショットの性能と持続時間が強化されます。"},
      {22, [] {}, [] { return progress.magicSwordLevel == 1; }, "Get : マジックソード",
       "マジックソードを覚えました！", "敵の弾も消滅させる最高威力の魔力剣です。"},
      {22, [] { progress.magicSwordLevel = 2; }, [] { return progress.magicSwordLevel == 3; },
       "Get : マジックソード", "マジックソードLVが上がりました！", "魔力剣の威力が強化されます。"},
      {23, [] {}, [] { return progress.items[HoverDash] == 1; }, "Get : ホバーダッシュ",
       "ホバーダッシュを獲得しました！", "ダッシュボタンで高速移動ができます。"},
      {31, [] {}, [] { return progress.items[LuckyStar] == 1; }, "Get : ラッキースター",
       "ラッキースターを獲得しました！", "敵がアイテムを落とす確率が上昇します。"},
      {36, [] {}, [] { return progress.items[EarthDiamond] == 1; }, "Get : アースダイヤ",
       "四宝のひとつ、", "アースダイヤを取り返しました！"},
      {37, [] {}, [] { return progress.keys == 5 && progress.pendingCoins == 0; }, "Get : 無し",
       "残念、宝箱の中身は空でした・・・。", nullptr},
      {38, [] {}, [] { return progress.keys == 5; }, nullptr, nullptr, nullptr},
      {-1, [] {}, [] { return progress.keys == 5; }, nullptr, nullptr, nullptr},
  };
  auto same = [](const char* a, const char* b) {
    return (a == nullptr || b == nullptr) ? a == b : std::string(a) == b;
  };
  for (const auto& c : cases) {
    progress = Progress{};
    c.before();
    const BoxText text = ApplyBoxContents(c.contents);
    EXPECT_TRUE(c.applied()) << c.contents;
    EXPECT_TRUE(same(text.line1, c.line1)) << c.contents;
    EXPECT_TRUE(same(text.line2, c.line2)) << c.contents << " " << (text.line2 ? text.line2 : "");
    EXPECT_TRUE(same(text.line3, c.line3)) << c.contents;
  }
  // Items 23-36 fill the slots HoverDash ... EarthDiamond one to one.
  for (int contents = 23; contents <= 36; ++contents) {
    progress = Progress{};
    ApplyBoxContents(contents);
    for (int slot = 0; slot < kItemSlotCount; ++slot) {
      EXPECT_EQ(progress.items[slot], slot == contents - 23 + HoverDash ? 1 : 0) << contents;
    }
  }
}

// The reflect sword and the candle change the pictures at once.
TEST_F(TreasureBoxTest, SwordAndCandleReloadTheWeaponSheets) {
  WriteSolidPng("data/pat_player_sword2.png", 256, 256, 0x00C0C0);
  WriteSolidPng("data/mask_candle02.png", 480, 480, 0x808080);
  LoadWeaponSheets();
  ApplyBoxContents(26);
  EXPECT_NE(pictures.patPlayerSword[0], -1);
  ApplyBoxContents(28);
  EXPECT_NE(pictures.maskCandle, -1);
}

// A treasure stops the map music for the jingle above volume 60, and the music starts again.
TEST_F(TreasureBoxTest, TreasureJingleOnlyAboveVolumeSixty) {
  WriteSound("BGM_StoneGet.mp3", 500);
  WriteSound("Map_Music.mp3", 2000);
  for (const int volume : {61, 60}) {
    settings.musicVolume = volume;
    music.currentMusicName = "Map_Music.mp3";
    StartMusicFile(music.currentMusicName);
    PlaceBox(0, kBoxColumn, kBoxRow, 33);
    progress.keys = 1;
    const int before = CountPlayed("BGM_StoneGet.mp3");
    const int musicStarts = CountPlayed("Map_Music.mp3");
    Script("16 -\n1 B0\n");
    CheckTreasureBoxes();
    EXPECT_EQ(progress.items[FireRuby], 1);
    EXPECT_EQ(CountPlayed("BGM_StoneGet.mp3") - before, volume > 60 ? 1 : 0) << volume;
    EXPECT_EQ(CountPlayed("Map_Music.mp3") - musicStarts, volume > 60 ? 1 : 0) << volume;
    EXPECT_EQ(IsSoundPlaying(music.musicHandle), 1) << volume;
  }
}

// Esc while the content is shown: back to the title at once; the box is not marked.
TEST_F(TreasureBoxTest, EscDuringTheDisplayLeavesAtOnce) {
  progress.keys = 2;
  Script("20 -\n1 ESC\n");
  CheckTreasureBoxes();
  EXPECT_EQ(shell.currentScene, kSceneTitle);
  EXPECT_EQ(mapObjects.boxes[0].closed, 1);
  EXPECT_EQ(progress.boxOpened[kStage][0], 0);
  EXPECT_EQ(CountPlayed("se_windowclose.wav"), 0);
}

// The content window: icon at (96, 224), the first line in the score colour, the others white,
// over the open box.
TEST_F(TreasureBoxTest, ShowsTheIconAndTheLines) {
  PlaceBox(0, kBoxColumn, kBoxRow, 18);
  progress.keys = 1;
  camera.x = 0;
  camera.y = 480;  // the box shows at (320, 160), above the window
  SetBlendMode(kBlendOpaque, 0);
  DrawRectangle(0, 0, 640, 480, RgbColor(30, 60, 30), 1);
  const long start = platform::InputReadCount();
  std::vector<uint32_t> waiting;
  platform::SetPresentHook([&waiting, start](long, const uint32_t* pixels) {
    if (platform::InputReadCount() - start == 25) waiting.assign(pixels, pixels + kScreenW * kScreenH);
  });
  Script("30 -\n1 B0\n");
  CheckTreasureBoxes();
  ASSERT_FALSE(waiting.empty());
  ExpectMatchesGolden("treasure_box_storm", waiting.data());
}

}  // namespace
}  // namespace scene_test
