// The generated content pack: every file the game loads is there, in the size and cell layout
// the game cuts it with, readable by the kit; generation is repeatable byte for byte, skipped
// when up to date, repaired when a file is lost, and refuses broken sources with a clear message.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/runner.h"

namespace fs = std::filesystem;

namespace {

// The generator built beside the tests. It takes the pack folder as its first argument, followed
// by the optional --verbose, --content and --only used below.
const std::string kGenerator = std::string(ENGINE_BINARY_DIR) + "/make_content";
// Everything these tests write lives under the build tree: the shared pack, the lock file, and one
// scratch folder per Generator test.
const fs::path kWorkDir = fs::path(ENGINE_BINARY_DIR) / "content_test";
const fs::path kPackDir = kWorkDir / "pack";

struct RunResult {
  int exitCode = -1;
  std::string output;
};

// Runs the generator through the shell with stderr merged into stdout, so the error text the tests
// search for is in output. exitCode stays -1 when popen fails or the child ends by a signal.
RunResult RunGenerator(const std::string& arguments) {
  RunResult result;
  const std::string command = kGenerator + " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) result.output += buffer;
  const int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// The whole file as bytes; a path that cannot be opened gives an empty vector.
std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file of a pack by its path relative to the pack.
std::map<std::string, fs::path> PackFiles(const fs::path& root) {
  // Keys are paths relative to the root, written with '/' separators, so two packs in different
  // folders compare key by key. Only regular files are entries; folders are not.
  std::map<std::string, fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) files[fs::relative(entry.path(), root).generic_string()] = entry.path();
  }
  return files;
}

// Test programs run one test per process and several at once: the shared pack is made by the
// first one to take the lock; the others find it up to date.
void MakeSharedPack() {
  fs::create_directories(kWorkDir);
  // The lock file is created on first use and left in place; flock with LOCK_EX waits until no
  // other test process holds it.
  const int lock = open((kWorkDir / "lock").c_str(), O_CREAT | O_RDWR, 0644);
  ASSERT_GE(lock, 0);
  flock(lock, LOCK_EX);
  // Inside the lock, the first process builds the pack. Processes that waited then run the
  // generator again and find the pack up to date, which UpToDatePackIsLeftAlone checks leaves
  // every file untouched.
  const RunResult run = RunGenerator(kPackDir.string() + " --verbose");
  // The lock is released before the exit code is checked, so a failing run does not keep other
  // processes waiting on it.
  flock(lock, LOCK_UN);
  close(lock);
  ASSERT_EQ(run.exitCode, 0) << run.output;
}

class Pack : public testing::Test {
 protected:
  // Runs once for the whole suite. The pack must exist before the kit is pointed at it as the
  // start directory, and the headless backend is chosen before PlatformInit.
  static void SetUpTestSuite() {
    MakeSharedPack();
    platform::SetStartDirectory(kPackDir.string());
    platform::UseHeadlessBackend(true);
    ASSERT_EQ(PlatformInit(), 0);
  }
  // Undoes SetUpTestSuite in reverse order and clears the start directory for whatever runs next
  // in the process.
  static void TearDownTestSuite() {
    PlatformEnd();
    platform::SetStartDirectory("");
  }
  // The game's path of a file: start directory + "\data\" (or "\sound\") + name, Shift-JIS.
  static std::string GamePath(const char* folder, const std::string& name) {
    // Joins the kit's current directory and the name with backslashes, as the game writes paths.
    // For example, folder "data" and name "bg_sky.png" give <start>\data\bg_sky.png.
    char start[1024] = {};
    GetCurrentDirectoryA(sizeof start, start);
    return std::string(start) + "\\" + folder + "\\" + name;
  }
  // The same file as the host file system names it: the Shift-JIS name converted to UTF-8 under
  // the pack folder. It is used where a test reads the bytes itself.
  static fs::path DiskPath(const char* folder, const std::string& name) {
    return kPackDir / folder / platform::SjisToUtf8(name);
  }
  // True when the kit reported the picture's size. The handle is deleted either way.
  static bool SizeOf(const std::string& name, int* w, int* h) {
    const int image = LoadImage(GamePath("data", name).c_str(), 0);
    const bool ok = GetImageSize(image, w, h) == 0;
    DeleteImage(image);
    return ok;
  }
  // Cuts the sheet as the game does and expects every cell to be a real picture.
  static void ExpectCells(const std::string& name, int count, int columns, int rows, int w, int h) {
    // Handles start at -1 rather than arbitrary values, in case the loader fills in fewer than
    // count.
    std::vector<int> cells(static_cast<size_t>(count), -1);
    EXPECT_EQ(LoadSpriteSheet(GamePath("data", name).c_str(), count, columns, rows, w, h, cells.data()), 0)
        << name;
    // Every cell must come out exactly w by h, the size the game draws it at.
    for (int i = 0; i < count; ++i) {
      int cw = 0, ch = 0;
      EXPECT_EQ(GetImageSize(cells[i], &cw, &ch), 0) << name << " cell " << i;
      EXPECT_EQ(cw, w) << name << " cell " << i;
      EXPECT_EQ(ch, h) << name << " cell " << i;
      DeleteImage(cells[i]);
    }
  }
  // Copies width × height pixels, row by row, before DeleteImage, because the pointer comes from
  // the image itself. The result is empty when the kit returns no pixels.
  static std::vector<uint32_t> Pixels(const std::string& name, int* w, int* h) {
    const int image = LoadImage(GamePath("data", name).c_str(), 0);
    const uint32_t* pixels = platform::ImagePixels(image, w, h);
    std::vector<uint32_t> copy;
    if (pixels != nullptr) copy.assign(pixels, pixels + static_cast<size_t>(*w) * *h);
    DeleteImage(image);
    return copy;
  }
};

// Pure green is the transparent key. IsKey compares only the low 24 bits, so the top byte of a
// pixel plays no part.
constexpr uint32_t kKey = 0x00FF00;
bool IsKey(uint32_t pixel) { return (pixel & 0xFFFFFF) == kKey; }

// count may be less than columns × rows. pat_player has 19 cells in a 5 × 4 grid of 20 slots, so
// the last slot is unused.
struct SheetCase {
  const char* file;
  int count, columns, rows, cellWidth, cellHeight;
};

// The shared sheets the game loads at start-up, and the weapon sheets.
const SheetCase kSharedSheets[] = {
    {"pat_player.png", 19, 5, 4, 64, 64},
    {"pat_player_shot1a.png", 19, 5, 4, 64, 64},
    {"pat_player_shot1b.png", 19, 5, 4, 64, 64},
    {"pat_player_shot2a.png", 19, 5, 4, 64, 64},
    {"pat_player_shot2b.png", 19, 5, 4, 64, 64},
    {"pat_player_shot3a.png", 19, 5, 4, 64, 64},
    {"pat_player_shot3b.png", 19, 5, 4, 64, 64},
    {"pat_player_dash.png", 14, 4, 4, 64, 64},
    {"pat_bullet01.png", 42, 6, 7, 24, 24},
    {"pat_bullet02.png", 66, 12, 6, 24, 24},
    {"chip_itembox.png", 4, 4, 1, 32, 32},
    {"chip_cube.png", 18, 6, 3, 32, 32},
    {"pat_item.png", 42, 6, 7, 32, 32},
    {"st_bullet.png", 5, 5, 1, 32, 32},
    {"st_life_bar.png", 6, 6, 1, 8, 18},
    {"st_magic_bar.png", 7, 7, 1, 8, 14},
    {"st_enemy_bar.png", 6, 6, 1, 8, 16},
    {"st_level_bar.png", 6, 6, 1, 5, 24},
    {"st_item.png", 2, 2, 1, 24, 24},
    {"st_itemicon.png", 41, 16, 3, 32, 32},
    {"st_field_icon.png", 8, 8, 1, 32, 32},
    {"st_font.png", 11, 11, 1, 12, 18},
    {"st_change_window.png", 2, 1, 2, 192, 192},
    {"ef_shot1.bmp", 8, 8, 1, 40, 40},
    {"ef_shot2.bmp", 8, 8, 1, 40, 40},
    {"ef_shot3.bmp", 8, 8, 1, 40, 40},
    {"ef_shot4.bmp", 8, 8, 1, 40, 40},
    {"ef_shot5.bmp", 8, 8, 1, 40, 40},
    {"ef_bullet_change.bmp", 16, 16, 1, 40, 40},
    {"st_star.png", 6, 6, 1, 32, 32},
    {"ef_hit01.bmp", 8, 8, 1, 24, 24},
    {"ef_hit02.bmp", 16, 13, 2, 48, 48},
    {"ef_hit03.bmp", 12, 5, 3, 128, 128},
    {"ef_hit_blast.bmp", 16, 8, 2, 80, 80},
    {"ef_sword_hit01.bmp", 8, 8, 1, 80, 80},
    {"ef_bom01.bmp", 24, 8, 3, 80, 80},
    {"ef_block_break.bmp", 16, 8, 2, 48, 48},
    {"ef_block_create.bmp", 16, 8, 2, 64, 64},
    {"pat_player_sword1.png", 8, 2, 4, 128, 64},
    {"pat_player_sword2.png", 8, 2, 4, 128, 64},
    {"pat_player_sword_jump1.png", 8, 2, 4, 96, 64},
    {"pat_player_sword_jump2.png", 8, 2, 4, 96, 64},
    {"pat_player_sword_squats1.png", 8, 2, 4, 96, 64},
    {"pat_player_sword_squats2.png", 8, 2, 4, 96, 64},
    // Window pictures: frame above body.
    {"st_msg_window01.png", 2, 1, 2, 544, 160},
    {"st_msg_window02.png", 2, 1, 2, 480, 104},
    {"st_msg_window03.png", 2, 1, 2, 480, 104},
    {"st_config_window.png", 2, 1, 2, 480, 320},
};

// The sheet must be exactly the grid's size. For pat_player that is 5 × 64 = 320 wide and 4 × 64 =
// 256 high, with no slack that could shift where the cutter finds each cell.
TEST_F(Pack, SharedSheetsHaveExactlyTheGridTheGameCuts) {
  for (const SheetCase& s : kSharedSheets) {
    int w = 0, h = 0;
    ASSERT_TRUE(SizeOf(s.file, &w, &h)) << s.file;
    EXPECT_EQ(w, s.columns * s.cellWidth) << s.file;
    EXPECT_EQ(h, s.rows * s.cellHeight) << s.file;
    ExpectCells(s.file, s.count, s.columns, s.rows, s.cellWidth, s.cellHeight);
  }
}

// An enemy sheet is a single row of cells, so only a cell count and a cell size are needed.
struct EnemyCase {
  const char* file;
  int cells, cellWidth, cellHeight;
};

const EnemyCase kEnemySheets[] = {
    {"enemy_スライム_青.png", 5, 64, 64}, {"enemy_スライム_緑.png", 5, 64, 64},
    {"enemy_スライム_赤.png", 5, 64, 64}, {"enemy_スライム_金.png", 5, 64, 64},
    {"enemy_スライムボス.png", 5, 64, 64}, {"enemy_スライム_黒.png", 5, 64, 64},
    {"enemy_スライム_紫.png", 5, 64, 64}, {"enemy_スライムボス_赤.png", 5, 64, 64},
    {"enemy_ビー_黄.png", 2, 32, 32}, {"enemy_ビー_赤.png", 2, 32, 32},
    {"enemy_ビー_青.png", 2, 32, 32}, {"enemy_ビー_黒.png", 2, 32, 32},
    {"enemy_シェルダー_緑.png", 4, 64, 64}, {"enemy_シェルダー_赤.png", 4, 64, 64},
    {"enemy_シェルダー_青.png", 4, 64, 64}, {"enemy_シェルダー_白.png", 4, 64, 64},
    {"enemy_タートル_緑.png", 5, 64, 32}, {"enemy_タートル_赤.png", 5, 64, 32},
    {"enemy_タートル_青.png", 5, 64, 32}, {"enemy_タートルボス.png", 5, 96, 64},
    {"enemy_タートルボスR.png", 5, 96, 64}, {"enemy_クラゲ_青.png", 5, 32, 64},
    {"enemy_クラゲ_赤.png", 5, 32, 64}, {"enemy_ガーディアン_水.png", 5, 96, 96},
    {"enemy_ガーディアン_土.png", 5, 96, 96}, {"enemy_ガーディアン_風.png", 5, 96, 96},
    {"enemy_ガーディアン_火.png", 5, 96, 96}, {"enemy_ワーウルフ_茶.png", 5, 64, 64},
    {"enemy_ワーウルフ_青.png", 5, 64, 64}, {"enemy_ワーウルフ_赤.png", 5, 64, 64},
    {"enemy_モグラ_青.png", 4, 64, 64}, {"enemy_モグラ_茶.png", 4, 64, 64},
    {"enemy_モグラ_緑.png", 4, 64, 64}, {"enemy_バット_灰.png", 3, 32, 32},
    {"enemy_バット_青.png", 3, 32, 32}, {"enemy_バット_茶.png", 3, 32, 32},
    {"enemy_バタフライ.png", 5, 64, 64}, {"enemy_バタフライR.png", 5, 64, 64},
    {"enemy_スネーク_青.png", 3, 64, 64}, {"enemy_スネーク_茶.png", 3, 64, 64},
    {"enemy_スネーク_紫.png", 3, 64, 64}, {"enemy_モノリス_赤.png", 6, 64, 64},
    {"enemy_モノリス_緑.png", 6, 64, 64}, {"enemy_モノリス_青.png", 6, 64, 64},
    {"enemy_キャット_茶.png", 5, 64, 32}, {"enemy_キャット_青.png", 5, 64, 32},
    {"enemy_ウィッチ2.png", 9, 64, 96}, {"enemy_ウィッチ2R.png", 9, 64, 96},
    {"enemy_スケルトン_白.png", 5, 64, 64}, {"enemy_スケルトン_青.png", 5, 64, 64},
    {"enemy_スケルトン_赤.png", 5, 64, 64}, {"enemy_リザード_青.png", 4, 64, 64},
    {"enemy_リザード_黄.png", 4, 64, 64}, {"enemy_リザード_紫.png", 4, 64, 64},
    {"enemy_目玉_紫.png", 3, 64, 64}, {"enemy_目玉_青.png", 3, 64, 64},
    {"enemy_シャドウ.png", 8, 64, 64}, {"enemy_シャドウR.png", 8, 64, 64},
    {"enemy_ウィスプ_緑.png", 2, 64, 64}, {"enemy_ウィスプ_赤.png", 2, 64, 64},
    {"enemy_ウィスプ_青.png", 2, 64, 64}, {"enemy_ウィスプボス.png", 3, 64, 64},
    {"enemy_きのこ_茶.png", 5, 64, 64}, {"enemy_きのこ_青.png", 5, 64, 64},
    {"enemy_きのこ_緑.png", 5, 64, 64}, {"enemy_ウィッチ.png", 9, 64, 64},
    {"enemy_火の玉_赤.png", 4, 32, 32}, {"enemy_火の玉_緑.png", 4, 32, 32},
    {"enemy_火の玉_青.png", 4, 32, 32}, {"enemy_キャットバット_茶.png", 5, 64, 64},
    {"enemy_ラット_茶.png", 5, 64, 64}, {"enemy_ラット_紫.png", 5, 64, 64},
    {"enemy_ラット_青.png", 5, 64, 64}, {"enemy_ドラゴンヘッド.png", 9, 64, 64},
    {"enemy_透明.png", 1, 32, 32}, {"enemy_シャワー.png", 3, 32, 160},
};

// An enemy sheet may be wider than its cells need (≥), but must be exactly one cell high. The cut
// uses one column per cell in one row.
TEST_F(Pack, EnemySheetsCutIntoTheirRowOfCells) {
  for (const EnemyCase& e : kEnemySheets) {
    int w = 0, h = 0;
    ASSERT_TRUE(SizeOf(e.file, &w, &h)) << e.file;
    EXPECT_GE(w, e.cells * e.cellWidth) << e.file;
    EXPECT_EQ(h, e.cellHeight) << e.file;
    ExpectCells(e.file, e.cells, e.cells, 1, e.cellWidth, e.cellHeight);
  }
  // The alternative catalogue cuts the shower 38 wide from the same sheet.
  ExpectCells("enemy_シャワー.png", 3, 3, 1, 38, 160);
  // The needle trap picture is only checked for its 32 × 32 size; it is not cut.
  int w = 0, h = 0;
  EXPECT_TRUE(SizeOf("enemy_ニードルトラップ.png", &w, &h));
  EXPECT_EQ(w, 32);
  EXPECT_EQ(h, 32);
}

TEST_F(Pack, ScenePicturesFillTheScreenAndPanelsFitWhereTheyAreDrawn) {
  // Pictures that fill the screen must be exactly 640 × 480.
  const char* const kScreens[] = {
      "circle_logo.png",      "bg_sky.png",          "bg_sky2.png",         "bg_title01.png",
      "bg_opening1-1.png",    "bg_opening1-2.png",   "bg_opening2-1.png",   "bg_opening2-2.png",
      "bg_opening3-1.png",    "bg_opening3-2.png",   "bg_ending_demo_1.png", "bg_ending_demo_2.png",
      "bg_ending_01.png",     "bg_ending_02.png",    "bg_ending_03.png",    "bg_ending_04.png",
      "bg_ending_05.png",     "bg_ending_06.png",    "bg_ending_07.png",    "bg_ending_08.png",
      "bg_score_01.png",      "bg_score_02.png",     "ev_shop02.jpg"};
  for (const char* file : kScreens) {
    int w = 0, h = 0;
    ASSERT_TRUE(SizeOf(file, &w, &h)) << file;
    EXPECT_EQ(w, 640) << file;
    EXPECT_EQ(h, 480) << file;
  }
  // Pictures drawn at a fixed point must stay on the screen from there.
  const struct {
    const char* file;
    int x, y;
  } kPlaced[] = {{"bg_title02.png", 46, 4},         {"bg_title04.png", 46, 4},
                 {"st_title_window01.png", 176, 280}, {"st_title_window02.png", 176, 280},
                 {"st_home_window01.png", 16, 48},    {"st_home_window02.png", 16, 48},
                 {"st_shop_window01.png", 16, 48},    {"st_shop_window02.png", 16, 48},
                 {"st_menu_window01.png", 16, 48},    {"st_menu_window02.png", 16, 48},
                 {"st_gameover.png", 150, 200},       {"st_cursor1.png", 364, 312},
                 {"st_cursor2.png", 544, 296}};
  // Each placed picture must end inside the 640 × 480 screen. For example, st_cursor2 at x 544 may
  // be at most 96 wide, and st_cursor1 at y 312 at most 168 high.
  for (const auto& p : kPlaced) {
    int w = 0, h = 0;
    ASSERT_TRUE(SizeOf(p.file, &w, &h)) << p.file;
    EXPECT_LE(p.x + w, 640) << p.file;
    EXPECT_LE(p.y + h, 480) << p.file;
  }
  // Both candle masks are 480 square, which the pixel test below also relies on for its indexing.
  for (const char* mask : {"mask_candle01.png", "mask_candle02.png"}) {
    int w = 0, h = 0;
    ASSERT_TRUE(SizeOf(mask, &w, &h)) << mask;
    EXPECT_EQ(w, 480);
    EXPECT_EQ(h, 480);
  }
  // ef_seal only has to load; its size is not fixed here.
  int w = 0, h = 0;
  EXPECT_TRUE(SizeOf("ef_seal.bmp", &w, &h));
}

TEST_F(Pack, CandleMaskLeavesTheCentreLitAndDarkensTheEdgeFully) {
  for (const char* mask : {"mask_candle01.png", "mask_candle02.png"}) {
    int w = 0, h = 0;
    const std::vector<uint32_t> p = Pixels(mask, &w, &h);
    ASSERT_EQ(p.size(), 480u * 480u) << mask;
    // Index 240 × 480 + 240 is the pixel at (240, 240), the middle of the 480-square mask. It must
    // have every colour bit at zero.
    EXPECT_EQ(p[240 * 480 + 240] & 0xFFFFFF, 0u) << mask << ": the light's centre";
    // The rectangles drawn beside the mask are white: its border must be white too, or a seam
    // of light would show.
    for (int i = 0; i < 480; ++i) {
      // The top row, bottom row (y 479) and left column (x 0) are checked pixel by pixel against
      // pure white.
      ASSERT_EQ(p[i] & 0xFFFFFF, 0xFFFFFFu) << mask << " top row x " << i;
      ASSERT_EQ(p[479 * 480 + i] & 0xFFFFFF, 0xFFFFFFu) << mask << " bottom row x " << i;
      ASSERT_EQ(p[i * 480] & 0xFFFFFF, 0xFFFFFFu) << mask << " left column y " << i;
    }
  }
}

// The area table of the game (prefix and the name banner it looks for).
const char* const kAreaPrefixes[] = {"Home_",  "Practice_", "Slime_",  "Main_",    "Blue_",
                                     "Dark_",  "Tower_",    "Ruins_",  "Seal_",    "Stone_",
                                     "Fantasy_", "Temple_", "Earth_",  "Demo_"};

// One line of content/areas.txt: a prefix, a name word the tests skip, the theme that names both
// the tile set and the background, and the music file.
struct AreaSource {
  std::string prefix, theme, music;
};

// Reads the area list from the source tree, not the pack, so the pack is checked against what it
// was made from.
std::vector<AreaSource> ReadAreaSources() {
  std::vector<AreaSource> areas;
  std::ifstream file(std::string(ENGINE_SOURCE_DIR) + "/content/areas.txt");
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream words(line);
    AreaSource a;
    std::string name;
    // Skips blank lines, where the first read fails, and lines whose first word starts with '#'. A
    // successful read guarantees prefix[0] exists. A line with fewer than four words leaves theme
    // or music empty.
    if (!(words >> a.prefix) || a.prefix[0] == '#') continue;
    words >> name >> a.theme >> a.music;
    areas.push_back(a);
  }
  return areas;
}

TEST_F(Pack, EveryAreaHasItsBannerTileSetBackgroundAndMusic) {
  for (const char* prefix : kAreaPrefixes) {
    // Drops the trailing underscore, so "Slime_" gives the banner MapName_Slime.png.
    const std::string stem(prefix, std::strlen(prefix) - 1);
    int w = 0, h = 0;
    ASSERT_TRUE(SizeOf("MapName_" + stem + ".png", &w, &h)) << prefix;
    // The banner is drawn at x = 624 − width and y = 440. Width ≤ 624 keeps x from going negative,
    // and height ≤ 40 keeps the banner above the screen's bottom edge at 480.
    EXPECT_LE(w, 624) << prefix << ": drawn at (624 - width, 440)";
    EXPECT_LE(440 + h, 480) << prefix;
  }
  const std::vector<AreaSource> areas = ReadAreaSources();
  // areas.txt must list exactly as many areas as the game's prefix table, fourteen.
  ASSERT_EQ(areas.size(), std::size(kAreaPrefixes));
  SetSoundLoadMode(kSoundLoadStream);
  for (const AreaSource& a : areas) {
    int w = 0, h = 0;
    ASSERT_TRUE(SizeOf("chip_" + a.theme + ".png", &w, &h)) << a.prefix;
    EXPECT_EQ(w, 256) << a.prefix;
    EXPECT_EQ(h, 896) << a.prefix;
    // 256 × 896 is 8 columns by 28 rows of 32-pixel tiles, 224 tiles in all, cut the way the game
    // cuts them.
    ExpectCells("chip_" + a.theme + ".png", 224, 8, 28, 32, 32);
    ASSERT_TRUE(SizeOf("bg_" + a.theme + ".png", &w, &h)) << a.prefix;
    EXPECT_EQ(w, 640) << a.prefix;
    EXPECT_EQ(h, 480) << a.prefix;
    // Area music is loaded in the streaming mode set above, and must give a handle other than -1.
    const int music = LoadSound(GamePath("sound", a.music).c_str(), 3, -1);
    EXPECT_NE(music, -1) << a.prefix << " " << a.music;
    DeleteSound(music);
  }
}

// Tile ids run row by row through the 8-column sheet, so a tile's cell starts at column id % 8 and
// row id / 8.
TEST_F(Pack, TilesTheEngineWritesAreDrawnInEveryTileSet) {
  // Ids written by the engine's own map edits, and id 0, which is never drawn.
  const int kFixed[] = {1, 2, 3, 4, 6, 23, 40, 43, 48, 51, 176, 177, 178, 179, 184, 185, 186, 187, 192, 200,
                        208, 209, 216, 217};
  for (const AreaSource& a : ReadAreaSources()) {
    int w = 0, h = 0;
    const std::vector<uint32_t> p = Pixels("chip_" + a.theme + ".png", &w, &h);
    ASSERT_EQ(w, 256) << a.theme;
    const auto opaquePixels = [&](int id) {
      int count = 0;
      for (int y = 0; y < 32; ++y) {
        // For id 49, the row is 49 / 8 = 6 and the column is 49 % 8 = 1, so the cell's top-left
        // pixel is (32, 192). Every pixel of the 32 × 32 cell that is not the key counts as
        // painted.
        for (int x = 0; x < 32; ++x) count += IsKey(p[((id / 8) * 32 + y) * w + (id % 8) * 32 + x]) ? 0 : 1;
      }
      return count;
    };
    // Id 0 must be fully transparent.
    EXPECT_EQ(opaquePixels(0), 0) << a.theme << ": id 0 is empty";
    // More than 64 of a fixed tile's 1024 pixels must be painted, so a blank or nearly blank tile
    // fails.
    for (int id : kFixed) EXPECT_GT(opaquePixels(id), 64) << a.theme << ": tile " << id;
    // Solid ground is solid to the edge where neighbours join it.
    EXPECT_EQ(opaquePixels(49), 32 * 32) << a.theme << ": ground fill";
    // Lights stand in front of the wall: beside their flame the wall must show through, or the
    // light reads as a hole in the wall.
    struct Light {
      int id;
      int row;  // the height of the flame in the tile
    };
    // For tile 192 at flame row 14, x0 = 0 and y0 = 24 × 32 + 14 = 782. The pixels 1, 4, 27 and 30
    // across that row must be key, leaving the flame between them.
    for (const Light light : {Light{192, 14}, Light{103, 7}, Light{195, 17}}) {
      const int x0 = (light.id % 8) * 32, y0 = (light.id / 8) * 32 + light.row;
      for (const int dx : {1, 4, 27, 30}) {
        EXPECT_TRUE(IsKey(p[y0 * w + x0 + dx])) << a.theme << ": tile " << light.id << " is painted at ("
                                                << dx << ", " << light.row << ") beside its flame";
      }
    }
  }
}

TEST_F(Pack, KeyColourOnlyWhereThePictureIsDrawnTransparent) {
  // Sprites show the key around the figure, window frames inside the frame...
  for (const char* sprite : {"pat_player.png", "enemy_スライム_青.png", "st_itemicon.png"}) {
    int w = 0, h = 0;
    const std::vector<uint32_t> p = Pixels(sprite, &w, &h);
    ASSERT_FALSE(p.empty()) << sprite;
    // Each sprite's first pixel, its top-left corner, must be the key.
    EXPECT_TRUE(IsKey(p[0])) << sprite << ": the top-left corner is transparent";
  }
  int w = 0, h = 0;
  const std::vector<uint32_t> window = Pixels("st_msg_window01.png", &w, &h);
  // 544 × 320 is two 544 × 160 cells, frame above body. Pixel (272, 80) is the middle of the frame
  // cell.
  ASSERT_EQ(window.size(), 544u * 320u);
  EXPECT_TRUE(IsKey(window[80 * w + w / 2])) << "the frame's middle shows the body through it";
  // ...and pictures drawn opaque have none of it.
  const char* const kOpaque[] = {"bg_sky.png", "bg_home.png", "bg_main.png", "bg_dark.png", "bg_opening1-2.png",
                                 "bg_ending_01.png", "bg_score_01.png", "circle_logo.png", "ef_bom01.bmp",
                                 "mask_candle01.png", "st_msg_window02.png"};
  for (const char* file : kOpaque) {
    std::vector<uint32_t> p = Pixels(file, &w, &h);
    ASSERT_FALSE(p.empty()) << file;
    // For st_msg_window02, erasing the first w × h / 2 pixels removes the frame cell's rows and
    // leaves only the body to check, since the frame may contain key.
    if (std::string(file) == "st_msg_window02.png") p.erase(p.begin(), p.begin() + w * h / 2);  // the body
    size_t keyed = 0;
    for (uint32_t pixel : p) keyed += IsKey(pixel) ? 1 : 0;
    EXPECT_EQ(keyed, 0u) << file;
  }
}

// 16-bit mono PCM at one of the rates the kit expects.
void ExpectPcmWave(const fs::path& path) {
  // The offsets below assume the plain 44-byte header, with the fmt chunk right after "WAVE" and
  // the data size at byte 40.
  const std::vector<uint8_t> b = ReadBytes(path);
  ASSERT_GE(b.size(), 44u) << path;
  // WAV stores its numbers little-endian, so the low byte comes first.
  const auto u16 = [&](size_t at) { return b[at] | (b[at + 1] << 8); };
  const auto u32 = [&](size_t at) { return u16(at) | (static_cast<uint32_t>(u16(at + 2)) << 16); };
  EXPECT_EQ(std::memcmp(b.data(), "RIFF", 4), 0) << path;
  EXPECT_EQ(std::memcmp(b.data() + 8, "WAVEfmt ", 8), 0) << path;
  // Byte 20 is the format, where 1 means PCM. 22 is the channel count, 24 the sample rate, and 34
  // the bits per sample.
  EXPECT_EQ(u16(20), 1) << path << ": PCM";
  EXPECT_EQ(u16(22), 1) << path << ": mono";
  EXPECT_TRUE(u32(24) == 22050 || u32(24) == 44100) << path;
  EXPECT_EQ(u16(34), 16) << path;
  // The data size must equal every byte after the header, so nothing may follow the samples.
  EXPECT_EQ(u32(40), b.size() - 44) << path << ": the data fills the file";
  // 16-bit mono is 2 bytes per sample, so data / 2 is the sample count. It must be under two
  // seconds' worth, for example fewer than 44100 samples at 22050 Hz.
  EXPECT_LT(u32(40) / 2, u32(24) * 2u) << path << ": an effect is short";
}

TEST_F(Pack, EverySoundEffectIsShortPcmTheKitLoads) {
  const char* const kEffects[] = {
      "se_ok.wav",          "se_cansel.wav",      "se_select.wav",       "se_shot01.wav",
      "se_shot02.wav",      "se_shot03.wav",      "se_shot04.wav",       "se_shot05.wav",
      "se_change.wav",      "se_sword.wav",       "se_sword_hit.wav",    "se_jump01.wav",
      "se_jump02.wav",      "se_nodamage.wav",    "se_hit01.wav",        "se_hit02.wav",
      "se_enemy_shot01.wav", "se_boxopen01.wav",  "se_boxopen02.wav",    "se_itemget01.wav",
      "se_itemget02.wav",   "se_fieldicon.wav",   "se_warp.wav",         "se_recovery.wav",
      "se_shoping.wav",     "se_windowopen.wav",  "se_windowclose.wav",  "se_blockbreak.wav",
      "se_blast.wav",       "se_blockcreate.wav", "se_blockchange.wav",  "se_bom01.wav",
      "se_seal01.wav",      "se_seal02.wav"};
  // Effects are loaded in whole-file mode, unlike the streamed music.
  SetSoundLoadMode(kSoundLoadWhole);
  for (const char* file : kEffects) {
    // The header is read from disk under the UTF-8 name, then the kit loads the same file by the
    // game's path.
    ExpectPcmWave(DiskPath("sound", file));
    const int sound = LoadSound(GamePath("sound", file).c_str(), 3, -1);
    EXPECT_NE(sound, -1) << file;
    DeleteSound(sound);
  }
}

// Seconds of an MP3 from its frame headers (MPEG-1 and -2 layer III).
double Mp3Seconds(const std::vector<uint8_t>& b) {
  // These are the MPEG layer III bitrate tables in kbps, indexed by the header's 4-bit field.
  // Index 0 (free format) and 15 (invalid) end the walk. kHz is indexed by version row, then the
  // 2-bit rate field.
  static const int kRates1[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
  static const int kRates2[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
  static const int kHz[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};
  size_t at = 0;
  double seconds = 0;
  // Walks frame by frame from byte 0. Any bytes that are not a frame header, such as an ID3 tag,
  // end the walk before the file's end, which gives -1.
  while (at + 4 <= b.size()) {
    // A frame header starts with 11 set bits: 0xFF, then the top three bits of the next byte.
    if (b[at] != 0xFF || (b[at + 1] & 0xE0) != 0xE0) break;
    const int version = (b[at + 1] >> 3) & 3;  // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    const int rateIndex = (b[at + 2] >> 4) & 15, hzIndex = (b[at + 2] >> 2) & 3, padding = (b[at + 2] >> 1) & 1;
    // Version 1 and rate index 3 are reserved values, so no frame length can be computed from
    // them.
    if (version == 1 || hzIndex == 3 || rateIndex == 0 || rateIndex == 15) break;
    const bool mpeg1 = version == 3;
    const int hz = kHz[mpeg1 ? 0 : (version == 2 ? 1 : 2)][hzIndex];
    const int kbps = mpeg1 ? kRates1[rateIndex] : kRates2[rateIndex];
    const int samples = mpeg1 ? 1152 : 576;
    // Integer arithmetic, left to right. For MPEG-1 at 128 kbps and 44100 Hz, 1152 / 8 × 128 ×
    // 1000 / 44100 = 18432000 / 44100 = 417 bytes (418 when padded), and the frame adds 1152 /
    // 44100 ≈ 0.026 s.
    at += static_cast<size_t>(samples / 8 * kbps * 1000 / hz + padding);
    seconds += static_cast<double>(samples) / hz;
  }
  // The length counts only when the last frame ends exactly at the file's size.
  return at == b.size() ? seconds : -1;  // -1: the file is not all frames
}

TEST_F(Pack, MusicLoadsAndLoopsLastTwentyToFortySeconds) {
  // The fixed scene tracks plus every area's track from areas.txt. A track named in both places is
  // checked twice.
  std::vector<std::string> looping = {"BGM_Title.mp3", "BGM_Main.mp3", "BGM_Shop.mp3", "BGM_Home.mp3",
                                      "BGM_Ending.mp3", "BGM_Boss.mp3"};
  for (const AreaSource& a : ReadAreaSources()) looping.push_back(a.music);
  SetSoundLoadMode(kSoundLoadStream);
  for (const std::string& file : looping) {
    const double seconds = Mp3Seconds(ReadBytes(DiskPath("sound", file)));
    EXPECT_GE(seconds, 20.0) << file;
    // The upper bound is 40.5 rather than 40, which leaves room for the last frame to run slightly
    // past forty seconds.
    EXPECT_LE(seconds, 40.5) << file;
    const int music = LoadSound(GamePath("sound", file).c_str(), 3, -1);
    EXPECT_NE(music, -1) << file;
    DeleteSound(music);
  }
  // The treasure fanfare is played once, and the game waits for it.
  const double fanfare = Mp3Seconds(ReadBytes(DiskPath("sound", "BGM_StoneGet.mp3")));
  // The fanfare must last between 2 and 10 seconds.
  EXPECT_GT(fanfare, 2.0);
  EXPECT_LT(fanfare, 10.0);
}

// ---- the generator itself ------------------------------------------------------------------------

class Generator : public testing::Test {
 protected:
  // Each test makes sure the shared pack exists, then gets an empty scratch folder named after
  // itself. Tests running in different processes therefore never share files, and TearDown removes
  // the folder.
  void SetUp() override {
    MakeSharedPack();
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    scratch_ = kWorkDir / info->name();
    fs::remove_all(scratch_);
    fs::create_directories(scratch_);
  }
  void TearDown() override { fs::remove_all(scratch_); }
  // A copy of content/ that a test may break.
  fs::path CopyOfSources() {
    // A recursive copy of the content sources into the scratch folder, which the test may edit
    // without touching the real sources.
    const fs::path copy = scratch_ / "content";
    fs::copy(fs::path(ENGINE_SOURCE_DIR) / "content", copy, fs::copy_options::recursive);
    return copy;
  }
  fs::path scratch_;
};

TEST_F(Generator, UpToDatePackIsLeftAlone) {
  // Records every file's write time, runs the generator again on the same pack, then expects no
  // "making the pack" line and no changed time.
  const auto before = PackFiles(kPackDir);
  std::map<std::string, fs::file_time_type> times;
  for (const auto& [name, path] : before) times[name] = fs::last_write_time(path);
  const RunResult run = RunGenerator(kPackDir.string() + " --verbose");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output.find("making the pack"), std::string::npos) << run.output;
  for (const auto& [name, path] : PackFiles(kPackDir)) {
    EXPECT_EQ(fs::last_write_time(path), times[name]) << name << " was written again";
  }
}

TEST_F(Generator, LostFileIsMadeAgainAndEveryByteMatches) {
  const fs::path pack = scratch_ / "pack";
  // A copy of the shared pack with one file removed; the generator must rebuild it in place.
  fs::copy(kPackDir, pack, fs::copy_options::recursive);
  fs::remove(pack / "data" / "pat_player.png");
  const RunResult run = RunGenerator(pack.string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // The second run made the whole pack again from scratch: it must equal the first, byte for
  // byte, file for file.
  const auto first = PackFiles(kPackDir);
  const auto second = PackFiles(pack);
  // Both packs must hold the same number of files, every file of the first must exist in the
  // second, and each pair must be byte-identical.
  ASSERT_EQ(first.size(), second.size());
  for (const auto& [name, path] : first) {
    ASSERT_TRUE(second.count(name)) << name << " is missing from the second run";
    EXPECT_TRUE(ReadBytes(path) == ReadBytes(second.at(name))) << name << " differs between runs";
  }
}

TEST_F(Generator, BrokenSourcesAreRefusedWithTheReasonAndNoStamp) {
  const fs::path sources = CopyOfSources();
  const fs::path pack = scratch_ / "pack";
  // A score whose melody is one beat short of its bars (the only score, to keep the run short).
  const fs::path score = sources / "music" / "BGM_Title.txt";
  // Deletes every other score, so that --only music has a single file to process.
  for (const auto& entry : fs::directory_iterator(sources / "music")) {
    if (entry.path() != score) fs::remove(entry.path());
  }
  std::ifstream in(score);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  const size_t last = text.rfind("g4 r4");
  ASSERT_NE(last, std::string::npos);
  // The last "g4 r4" becomes "g4", dropping the rest so the melody falls a beat short. The error
  // must then name both the file and the "lead" part.
  text.replace(last, 5, "g4");
  std::ofstream(score) << text;
  // --content points the generator at the broken copy, and --only music limits the run to the
  // scores.
  RunResult run = RunGenerator(pack.string() + " --content " + sources.string() + " --only music");
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.output.find("BGM_Title.txt"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("lead"), std::string::npos) << run.output;

  // No palette: nothing can be painted.
  fs::remove(sources / "palette.txt");
  // A full run without palette.txt must fail, name the palette, and leave the pack without its
  // make_content.stamp file.
  run = RunGenerator(pack.string() + " --content " + sources.string());
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.output.find("palette"), std::string::npos) << run.output;
  EXPECT_FALSE(fs::exists(pack / "make_content.stamp"));

  // With no arguments at all, the generator must exit nonzero and print its usage text.
  run = RunGenerator("");
  EXPECT_NE(run.exitCode, 0) << "no run folder";
  EXPECT_NE(run.output.find("usage"), std::string::npos) << run.output;
}

}  // namespace
