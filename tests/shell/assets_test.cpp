// The shared catalogue (files, cell layout and load order), the sound-effect table, the music
// player with its fallback, the volume rule and the item-dependent weapon sheets.
#include <climits>
#include <span>
#include <string>
#include <vector>

#include "items/progress.h"
#include "platform/kit.h"
#include "shell/assets.h"
#include "shell/settings.h"
#include "shell/shell_state.h"
#include "tests/shell/shell_fixture.h"

namespace shell_test {
namespace {

// The colour of cell `cell` in a fixture sheet: red carries the cell number, never pure green.
uint32_t CellColour(int cell) { return static_cast<uint32_t>(cell + 1) << 16 | 0x0000AA; }

// A sheet picture of columns x rows cells, each cell painted CellColour(its number).
void WriteSheet(const std::filesystem::path& dir, const std::string& relative, int columns,
                int rows, int cellW, int cellH) {
  // Each pixel is filled row-major by cell, so every cell is one solid colour with full alpha. For
  // example, with 5 columns of 64×64 cells, pixel (130, 70) lies in row 1, column 2, which is cell
  // 7 and gets CellColour(7) = 0x0800AA.
  const int width = columns * cellW;
  const int height = rows * cellH;
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int cell = (y / cellH) * columns + x / cellW;
      pixels[static_cast<size_t>(y) * width + x] = 0xFF000000u | CellColour(cell);
    }
  }
  // The relative path carries a folder such as "data/", which must exist before the PNG can be
  // written.
  const std::filesystem::path target = dir / relative;
  std::filesystem::create_directories(target.parent_path());
  // A failed write stops only this helper; gtest still records the failure against the calling
  // test.
  ASSERT_TRUE(platform::WritePngFile(target.string(), pixels.data(), width, height));
}

// Alpha is masked off so results compare against plain 24-bit colours. When the handle has no
// pixels, the returned sentinel has a high byte set, so it can never equal any masked colour a
// test expects.
uint32_t FirstPixel(int image, int* w, int* h) {
  const uint32_t* pixels = platform::ImagePixels(image, w, h);
  return pixels != nullptr ? pixels[0] & 0xFFFFFF : 0xDEADBEEF;
}

// One sheet's expected cut. `count` is how many cells are checked and can be fewer than columns ×
// rows. For example, pat_player is a 5×4 grid with 19 cells. `width` and `height` are the size of
// one cell, and `cells` views the handle array that loading fills.
struct SheetLayout {
  const char* file;
  int count;
  int columns;
  int rows;
  int width;
  int height;
  std::span<const int> cells;
};

// The shared sheets in load order, as the game's art is cut.
std::vector<SheetLayout> SharedSheets() {
  // The spans view the handle arrays inside `pictures` rather than holding handles. The same list
  // built before loading therefore sees the loaded handles when it is read afterwards.
  const SharedPictures& p = pictures;
  return {
      {"data/pat_player.png", 19, 5, 4, 64, 64, p.patPlayer},
      {"data/pat_player_shot1a.png", 19, 5, 4, 64, 64, p.patPlayerShot[0]},
      {"data/pat_player_shot1b.png", 19, 5, 4, 64, 64, p.patPlayerShot[1]},
      {"data/pat_player_shot2a.png", 19, 5, 4, 64, 64, p.patPlayerShot[2]},
      {"data/pat_player_shot2b.png", 19, 5, 4, 64, 64, p.patPlayerShot[3]},
      {"data/pat_player_shot3a.png", 19, 5, 4, 64, 64, p.patPlayerShot[4]},
      {"data/pat_player_shot3b.png", 19, 5, 4, 64, 64, p.patPlayerShot[5]},
      {"data/pat_player_dash.png", 14, 4, 4, 64, 64, p.patPlayerDash},
      {"data/pat_bullet01.png", 42, 6, 7, 24, 24, p.patBullet01},
      {"data/pat_bullet02.png", 66, 12, 6, 24, 24, p.patBullet02},
      {"data/chip_itembox.png", 4, 4, 1, 32, 32, p.chipItemBox},
      {"data/chip_cube.png", 18, 6, 3, 32, 32, p.chipCube},
      {"data/pat_item.png", 42, 6, 7, 32, 32, p.patItem},
      {"data/st_bullet.png", 5, 5, 1, 32, 32, p.stBullet},
      {"data/st_life_bar.png", 6, 6, 1, 8, 18, p.stLifeBar},
      {"data/st_magic_bar.png", 7, 7, 1, 8, 14, p.stMagicBar},
      {"data/st_enemy_bar.png", 6, 6, 1, 8, 16, p.stEnemyBar},
      {"data/st_level_bar.png", 6, 6, 1, 5, 24, p.stLevelBar},
      {"data/st_item.png", 2, 2, 1, 24, 24, p.stItem},
      {"data/st_itemicon.png", 41, 16, 3, 32, 32, p.stItemIcon},
      {"data/st_field_icon.png", 8, 8, 1, 32, 32, p.stFieldIcon},
      {"data/st_font.png", 11, 11, 1, 12, 18, p.stFont},
      {"data/st_change_window.png", 2, 1, 2, 192, 192, p.stChangeWindow},
      {"data/ef_shot1.bmp", 8, 8, 1, 40, 40, p.efShot[0]},
      {"data/ef_shot2.bmp", 8, 8, 1, 40, 40, p.efShot[1]},
      {"data/ef_shot3.bmp", 8, 8, 1, 40, 40, p.efShot[2]},
      {"data/ef_shot4.bmp", 8, 8, 1, 40, 40, p.efShot[3]},
      {"data/ef_shot5.bmp", 8, 8, 1, 40, 40, p.efShot[4]},
      {"data/ef_bullet_change.bmp", 16, 16, 1, 40, 40, p.efBulletChange},
      {"data/st_star.png", 6, 6, 1, 32, 32, p.stStar},
      {"data/ef_hit01.bmp", 8, 8, 1, 24, 24, p.efHit01},
      {"data/ef_hit02.bmp", 16, 13, 2, 48, 48, p.efHit02},
      {"data/ef_hit03.bmp", 12, 5, 3, 128, 128, p.efHit03},
      {"data/ef_hit_blast.bmp", 16, 8, 2, 80, 80, p.efHitBlast},
      {"data/ef_sword_hit01.bmp", 8, 8, 1, 80, 80, p.efSwordHit01},
      {"data/ef_bom01.bmp", 24, 8, 3, 80, 80, p.efBom01},
      {"data/ef_block_break.bmp", 16, 8, 2, 48, 48, p.efBlockBreak},
      {"data/ef_block_create.bmp", 16, 8, 2, 64, 64, p.efBlockCreate},
  };
}

// Each effect is paired with the file it must play. The test at 524 checks that this table covers
// all kSoundEffectCount effects.
const struct {
  SoundEffect effect;
  const char* file;
} kSounds[] = {
    {se_ok, "se_ok.wav"},
    {se_cansel, "se_cansel.wav"},
    {se_select, "se_select.wav"},
    {se_shot01, "se_shot01.wav"},
    {se_shot02, "se_shot02.wav"},
    {se_shot03, "se_shot03.wav"},
    {se_shot04, "se_shot04.wav"},
    {se_shot05, "se_shot05.wav"},
    {se_change, "se_change.wav"},
    {se_sword, "se_sword.wav"},
    {se_sword_hit, "se_sword_hit.wav"},
    {se_jump01, "se_jump01.wav"},
    {se_jump02, "se_jump02.wav"},
    {se_nodamage, "se_nodamage.wav"},
    {se_hit01, "se_hit01.wav"},
    {se_hit02, "se_hit02.wav"},
    {se_enemy_shot01, "se_enemy_shot01.wav"},
    {se_boxopen01, "se_boxopen01.wav"},
    {se_boxopen02, "se_boxopen02.wav"},
    {se_itemget01, "se_itemget01.wav"},
    {se_itemget02, "se_itemget02.wav"},
    {se_fieldicon, "se_fieldicon.wav"},
    {se_warp, "se_warp.wav"},
    {se_recovery, "se_recovery.wav"},
    {se_shoping, "se_shoping.wav"},
    {se_windowopen, "se_windowopen.wav"},
    {se_windowclose, "se_windowclose.wav"},
    {se_blockbreak, "se_blockbreak.wav"},
    {se_blast, "se_blast.wav"},
    {se_blockcreate, "se_blockcreate.wav"},
    {se_blockchange, "se_blockchange.wav"},
    {se_bom01, "se_bom01.wav"},
    {se_seal01, "se_seal01.wav"},
    {se_seal02, "se_seal02.wav"},
};

using Catalogue = ShellTest;

// Every sheet is written as a grid of distinct cell colours, plus four solid pictures whose
// colours identify them after loading.
TEST_F(Catalogue, EverySheetIsCutIntoItsCellsInLoadOrder) {
  for (const SheetLayout& sheet : SharedSheets()) {
    WriteSheet(dir_, sheet.file, sheet.columns, sheet.rows, sheet.width, sheet.height);
  }
  WriteSolidPng(dir_, "data/st_cursor1.png", 16, 16, 0x111111);
  WriteSolidPng(dir_, "data/st_cursor2.png", 16, 16, 0x222222);
  WriteSolidPng(dir_, "data/ef_seal.bmp", 16, 16, 0x333333);
  WriteSolidPng(dir_, "data/enemy_ニードルトラップ.png", 16, 16, 0x444444);
  // This single call loads the whole catalogue. The rest of the test checks cell colours, cell
  // sizes and the order in which handles were handed out.
  LoadSharedAssets();

  int previous = -1;
  for (const SheetLayout& sheet : SharedSheets()) {
    SCOPED_TRACE(sheet.file);
    // The span length must equal the expected cell count before individual cells are indexed.
    ASSERT_EQ(sheet.cells.size(), static_cast<size_t>(sheet.count));
    for (int cell = 0; cell < sheet.count; ++cell) {
      int w = 0;
      int h = 0;
      // The cell's top-left pixel must carry that cell's own number in its red channel. This
      // proves the sheet was cut row-major in the right order.
      EXPECT_EQ(FirstPixel(sheet.cells[cell], &w, &h), CellColour(cell)) << "cell " << cell;
      EXPECT_EQ(w, sheet.width);
      EXPECT_EQ(h, sheet.height);
      EXPECT_GT(sheet.cells[cell], previous) << "cell " << cell << " loaded out of order";
      previous = sheet.cells[cell];
    }
  }
  int w = 0;
  int h = 0;
  EXPECT_EQ(FirstPixel(pictures.stCursor1, &w, &h), 0x111111u);
  EXPECT_EQ(FirstPixel(pictures.stCursor2, &w, &h), 0x222222u);
  EXPECT_EQ(FirstPixel(pictures.efSeal, &w, &h), 0x333333u);
  EXPECT_EQ(FirstPixel(pictures.enemyNeedleTrap, &w, &h), 0x444444u);
  // The solid pictures are loaded after every sheet, the backdrop work image after efSeal, and the
  // needle-trap enemy last of those checked.
  EXPECT_GT(pictures.stCursor1, previous);
  EXPECT_GT(shell.sceneBackdrop, pictures.efSeal);
  EXPECT_GT(pictures.enemyNeedleTrap, shell.sceneBackdrop);
}

// No asset files are written here. Every picture and sound handle must stay -1, while the
// screen-sized backdrop image is still created.
TEST_F(Catalogue, MissingFilesLeaveEmptyHandles) {
  LoadSharedAssets();
  for (const SheetLayout& sheet : SharedSheets()) {
    for (int handle : sheet.cells) EXPECT_EQ(handle, -1) << sheet.file;
  }
  EXPECT_EQ(pictures.enemyNeedleTrap, -1);
  for (int handle : soundEffects) EXPECT_EQ(handle, -1);
  int w = 0;
  int h = 0;
  EXPECT_EQ(GetImageSize(shell.sceneBackdrop, &w, &h), 0);  // the work image is always made
  EXPECT_EQ(w, kScreenW);
}

// Each effect gets its own tiny WAV file. Playing an effect must report exactly that file as the
// most recent sound.
TEST_F(Catalogue, EverySoundEffectPlaysItsOwnFile) {
  for (const auto& sound : kSounds) {
    WriteFileBytes(dir_, std::string("sound/") + sound.file, WavBytes(20));
  }
  LoadSharedAssets();
  for (const auto& sound : kSounds) {
    PlaySoundEffect(sound.effect);
    ASSERT_FALSE(platform::PlayedSounds().empty());
    EXPECT_EQ(platform::PlayedSounds().back().file, sound.file);
  }
  EXPECT_EQ(std::size(kSounds), static_cast<size_t>(kSoundEffectCount));
}

// ---- music -----------------------------------------------------------------------------------

class Music : public ShellTest {
 protected:
  // Four music files are written, each 100 ms long. BGM_Main.mp3 is the file that mode 0 falls
  // back to.
  void SetUp() override {
    ShellTest::SetUp();
    for (const char* file : {"BGM_Main.mp3", "BGM_Title.mp3", "BGM_Shop.mp3", "Map_A.mp3"}) {
      WriteFileBytes(dir_, std::string("sound/") + file, WavBytes(100));
    }
  }
  // Returns an empty string when nothing has played yet.
  static std::string LastPlayed() {
    return platform::PlayedSounds().empty() ? "" : platform::PlayedSounds().back().file;
  }
};

// Mode 0 plays the file it is given, or BGM_Main.mp3 when that file is missing. It leaves
// currentMusicName untouched in both cases.
TEST_F(Music, ModeZeroPlaysTheNamedFileOrFallsBack) {
  music.currentMusicName = "Map_A.mp3";
  PlayMusic(0, "BGM_Shop.mp3");
  EXPECT_EQ(LastPlayed(), "BGM_Shop.mp3");
  const int shopHandle = music.musicHandle;
  PlayMusic(0, "BGM_Nowhere.mp3");
  EXPECT_EQ(LastPlayed(), "BGM_Main.mp3");
  EXPECT_EQ(music.currentMusicName, "Map_A.mp3");
  // Starting a new track frees the previous one. The old handle then reports -1 rather than 0.
  EXPECT_EQ(IsSoundPlaying(shopHandle), -1);  // the previous track is freed
  // Loops: still playing long after its 100 ms.
  WaitMilliseconds(1000);
  EXPECT_EQ(IsSoundPlaying(music.musicHandle), 1);
}

// Mode 1 ignores its name argument and replays currentMusicName.
TEST_F(Music, ModeOneReplaysTheMapMusicWithoutFallback) {
  music.currentMusicName = "Map_A.mp3";
  PlayMusic(0, "BGM_Shop.mp3");
  PlayMusic(1, "BGM_Title.mp3");
  EXPECT_EQ(LastPlayed(), "Map_A.mp3");
  EXPECT_EQ(music.currentMusicName, "Map_A.mp3");

  const size_t playedBefore = platform::PlayedSounds().size();
  // Unlike mode 0, mode 1 has no fallback: a missing map track plays nothing and leaves the music
  // handle at -1.
  music.currentMusicName = "Gone.mp3";
  PlayMusic(1, "");
  EXPECT_EQ(platform::PlayedSounds().size(), playedBefore);  // nothing plays
  EXPECT_EQ(music.musicHandle, -1);
}

// The percentage is clamped to 0–100 and scaled to 0–255 with truncation. For example, 55 × 255 /
// 100 = 140.25 gives 140, and 1 gives 2. The INT_MAX and INT_MIN cases require clamping without
// wrap-around.
TEST(VolumeLevel, ScalesPercentToKitLevel) {
  const struct {
    int volume;
    int level;
  } cases[] = {{55, 140}, {80, 204}, {100, 255}, {0, 0}, {1, 2}, {250, 255}, {-5, 0},
               {INT_MAX, 255}, {INT_MIN, 0}};
  for (const auto& c : cases) EXPECT_EQ(VolumeLevel(c.volume), c.level) << c.volume;
}

// ---- weapon sheets -----------------------------------------------------------------------------

class WeaponSheets : public ShellTest {
 protected:
  // Two candle masks and six sword sheets are written, each sword sheet a 2×4 grid of 64-high
  // cells in one colour. Set 2 differs from set 1 by 0x100000, and jump and squat sheets add
  // 0x010000 and 0x020000 to their set's colour.
  void SetUp() override {
    ShellTest::SetUp();
    WriteSolidPng(dir_, "data/mask_candle01.png", 8, 8, 0x000001);
    WriteSolidPng(dir_, "data/mask_candle02.png", 8, 8, 0x000002);
    const struct {
      const char* file;
      int cellW;
      uint32_t colour;
    } sheets[] = {
        {"data/pat_player_sword1.png", 128, 0x100000},
        {"data/pat_player_sword2.png", 128, 0x200000},
        {"data/pat_player_sword_jump1.png", 96, 0x110000},
        {"data/pat_player_sword_jump2.png", 96, 0x210000},
        {"data/pat_player_sword_squats1.png", 96, 0x120000},
        {"data/pat_player_sword_squats2.png", 96, 0x220000},
    };
    for (const auto& s : sheets) WriteSolidPng(dir_, s.file, 2 * s.cellW, 4 * 64, s.colour);
  }
  // Checks the mask colour and that every cell of the three sword spans carries the expected set's
  // colour at the right cell size.
  static void ExpectSheets(uint32_t mask, uint32_t swordSet) {
    int w = 0;
    int h = 0;
    // Sword cells are 128 wide while jump and squat cells are 96; all cells are 64 high.
    EXPECT_EQ(FirstPixel(pictures.maskCandle, &w, &h), mask);
    const struct {
      std::span<const int> cells;
      int cellW;
      uint32_t colour;
    } sheets[] = {{pictures.patPlayerSword, 128, swordSet},
                  {pictures.patPlayerSwordJump, 96, swordSet + 0x010000},
                  {pictures.patPlayerSwordSquats, 96, swordSet + 0x020000}};
    for (const auto& s : sheets) {
      for (int cell : s.cells) {
        EXPECT_EQ(FirstPixel(cell, &w, &h), s.colour);
        EXPECT_EQ(w, s.cellW);
        EXPECT_EQ(h, 64);
      }
    }
  }
};

// With no items owned, candle01 and sword set 1 load. EternalCandle switches only the mask, and
// ReflectSword switches only the sword sheets.
TEST_F(WeaponSheets, FollowTheOwnedItemsAndFreeThePreviousSheets) {
  LoadWeaponSheets();
  ExpectSheets(0x000001, 0x100000);
  // Handles are kept from the first load so the test can later check that they are freed.
  const int oldMask = pictures.maskCandle;
  // Index 7 is the last cell of the 2×4 grid.
  const int oldSword = pictures.patPlayerSword[7];

  progress.items[EternalCandle] = 1;
  LoadWeaponSheets();
  ExpectSheets(0x000002, 0x100000);

  progress.items[ReflectSword] = 1;
  LoadWeaponSheets();
  ExpectSheets(0x000002, 0x200000);
  // After reloading, the first load's mask and sword cell no longer have pixels, meaning each
  // reload frees the sheets it replaces.
  EXPECT_EQ(platform::ImagePixels(oldMask, nullptr, nullptr), nullptr);
  EXPECT_EQ(platform::ImagePixels(oldSword, nullptr, nullptr), nullptr);
}

}  // namespace
}  // namespace shell_test
