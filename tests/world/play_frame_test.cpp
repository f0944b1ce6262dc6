// The play frame: camera clamps, the wrapping background, boxes and gates in the view window,
// the glow animation, the banner's fade, the locked door, golden frames of whole play frames
// (tiles, glow, objects, banner, darkness), and the world's part of the state dump.
#include "world/play_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/json_writer.h"
#include "items/progress.h"
#include "platform/kit.h"
#include "platform/runner.h"
#include "player/player_state.h"
#include "player/pools.h"
#include "shell/assets.h"
#include "shell/shell_state.h"
#include "tests/world/world_fixture.h"
#include "world/map_load.h"
#include "world/tile_map.h"
#include "world/world_state.h"

// Declared here so the dump test can call it directly; the test opens and closes the surrounding
// JSON object itself.
void DumpWorldState(JsonWriter& json);

namespace {

using world_test::WorldTest;

// It is the same colour the fixture passes to SetTransparentColor(0, 255, 0).
constexpr uint32_t kGreen = 0x00FF00;  // transparent in every picture

// Reads the back buffer as 640 pixels per row and masks off the top byte, so (2, 1) reads index
// 642 as 0xRRGGBB.
uint32_t ScreenAt(int x, int y) { return platform::BackBufferPixels()[y * 640 + x] & 0xFFFFFF; }

// Red follows x and green follows y, each scaled to 0-255, with blue fixed at 0x40; (639, 479)
// gives 0xFFFF40 and (320, 240) gives 0x7F7F40, so a shifted draw lands on a different colour.
uint32_t BackgroundColour(int x, int y) {
  return (static_cast<uint32_t>(x * 255 / 639) << 16) |
         (static_cast<uint32_t>(y * 255 / 479) << 8) | 0x40;
}

// A colour per sheet cell that is never the transparent green.
uint32_t CellColour(int cell, int salt) {
  const uint32_t r = (cell * 37 + salt * 71) % 256;
  // Green stays below 200, so no cell colour can equal 0x00FF00; for cell 0 and salt 2 the result
  // is r 142, g 76, b 148.
  const uint32_t g = (cell * 91 + 50 + salt * 13) % 200;
  const uint32_t b = (cell * 53 + 90 + salt * 29) % 256;
  return (r << 16) | (g << 8) | b;
}

// A sheet of cells, each its own colour with a transparent corner and a dark right edge, so
// that a golden frame shows which cell landed where and which way round.
std::function<uint32_t(int, int)> SheetPattern(int cellW, int cellH, int columns, int salt) {
  // Cells are numbered row by row, so a pixel maps to row * columns + column; with 32-pixel cells
  // and 6 columns, pixel (70, 40) is cell 1 * 6 + 2 = 8. Callers pass width / cellW as columns.
  return [=](int x, int y) -> uint32_t {
    const int cx = x % cellW;
    const int cy = y % cellH;
    if (cx < 4 && cy < 4) return kGreen;
    // The two dark columns sit on each cell's right edge, so a mirrored draw puts them on the
    // left.
    if (cx >= cellW - 2) return 0x101010;
    return CellColour((y / cellH) * columns + x / cellW, salt);
  };
}

class PlayFrameTest : public WorldTest {
 protected:
  // Sets both the whole and the exact position so that whichever one the code under test reads,
  // they agree.
  void PlacePlayer(int x, int y) {
    player.posX = x;
    player.posY = y;
    player.exactX = x;
    player.exactY = y;
  }
  // Each sheet gets its own salt, so equal cell numbers on different sheets still differ in
  // colour. The files must exist before the two loaders below run. For example, tiles.png holds 8
  // x 28 = 224 cells.
  void WriteSharedPictures() {
    WritePng("data/chip_cube.png", 192, 96, SheetPattern(32, 32, 6, 1));
    WritePng("data/chip_itembox.png", 128, 32, SheetPattern(32, 32, 4, 2));
    WritePng("data/st_itemicon.png", 512, 96, SheetPattern(32, 32, 16, 3));
    WritePng("data/st_field_icon.png", 256, 32, SheetPattern(32, 32, 8, 4));
    WritePng("data/tiles.png", 256, 896, SheetPattern(32, 32, 8, 5));
    WritePng("data/bg.png", 640, 480, BackgroundColour);
    // A checkerboard of 6-pixel squares, white and transparent.
    WritePng("data/MapName_Main.png", 120, 24,
             [](int x, int y) { return ((x / 6 + y / 6) % 2) ? 0xFFFFFFu : kGreen; });
    // The candle: dark in the middle, brightening outwards.
    WritePng("data/mask_candle01.png", 480, 480, [](int x, int y) {
      const int dx = x - 240;
      const int dy = y - 240;
      // The level is 0 at the centre and reaches 255 once the squared distance reaches 38250,
      // about 196 pixels out; multiplying by 0x010101 copies the level into all three channels.
      const int level = std::min(255, (dx * dx + dy * dy) / 150);
      return static_cast<uint32_t>(level * 0x010101);
    });
    LoadSharedAssets();
    LoadWeaponSheets();
  }
  void ExpectMatchesGolden(const std::string& name);
};

void PlayFrameTest::ExpectMatchesGolden(const std::string& name) {
  // Compares the whole back buffer with the stored golden picture of that name in the world set.
  testsupport::ExpectFrameMatchesGolden("world", name, platform::BackBufferPixels());
}

// The cases fix a follow offset of (288, 208) and limits of (1792, 1024). The limits are the 2432
// x 1504 field less the 640 x 480 screen. For example, (388, 258) gives (100, 50). (2080, 1232) is
// the first position at both limits, and (2079, 1231) is one short. Extreme ints must still clamp
// to the ends.
TEST_F(PlayFrameTest, CameraFollowsThePlayerInsideTheField) {
  const struct {
    int x, y, cameraX, cameraY;
  } cases[] = {
      {0, 0, 0, 0},           {2400, 1500, 1792, 1024},    {388, 258, 100, 50},
      {288, 208, 0, 0},       {2080, 1232, 1792, 1024},    {2079, 1231, 1791, 1023},
      {-5000, 9000, 0, 1024}, {INT_MAX, INT_MIN, 1792, 0}, {INT_MIN, INT_MAX, 0, 1024},
  };
  for (const auto& c : cases) {
    PlacePlayer(c.x, c.y);
    UpdateCamera();
    EXPECT_EQ(camera.x, c.cameraX) << c.x << ", " << c.y;
    EXPECT_EQ(camera.y, c.cameraY) << c.x << ", " << c.y;
  }
}

TEST_F(PlayFrameTest, BackgroundWrapsAtHalfTheCameraSpeed) {
  WritePng("data/bg.png", 640, 480, BackgroundColour);
  // LoadImage returns -1 when the picture cannot be loaded; the assert stops the test there.
  mapRecord.backgroundHandle = LoadImage(GamePath("\\data\\bg.png").c_str(), 0);
  ASSERT_NE(mapRecord.backgroundHandle, -1);
  const struct {
    int cameraX, cameraY, flat;
  } cases[] = {{0, 0, 0},      {412, 292, 0}, {1792, 1024, 0},
               {1280, 960, 0}, {412, 292, 1}, {1792, 1024, 1}};
  const int points[][2] = {{0, 0},   {639, 479}, {100, 50}, {500, 400},
                           {639, 0}, {0, 479},   {320, 240}};
  for (const auto& c : cases) {
    camera = {c.cameraX, c.cameraY};
    mapRecord.mapFlags[kMapFlagFlatBackground] = c.flat;
    ClearScreen();
    DrawBackground();
    // The expected source offset is half the camera, wrapped by the picture size; a flat
    // background keeps v at 0. For camera (1792, 1024), u = 896 % 640 = 256 and v = 512 % 480 =
    // 32, so screen (500, 400) shows source (116, 432).
    const int u = (c.cameraX / 2) % 640;
    const int v = c.flat ? 0 : (c.cameraY / 2) % 480;
    for (const auto& p : points) {
      EXPECT_EQ(ScreenAt(p[0], p[1]), BackgroundColour((p[0] + u) % 640, (p[1] + v) % 480))
          << "camera " << c.cameraX << ", " << c.cameraY << " flat " << c.flat << " at " << p[0]
          << ", " << p[1];
    }
  }
  // A handle of -1 means there is no background, so the screen keeps the 0 it was cleared to.
  mapRecord.backgroundHandle = -1;
  ClearScreen();
  DrawBackground();
  EXPECT_EQ(ScreenAt(320, 240), 0u) << "no background: the cleared screen shows";
}

TEST_F(PlayFrameTest, BoxesAndGatesShowOnlyInTheViewWindowAndInOpenCells) {
  WriteSharedPictures();
  // Tile id 11 becomes a solid cell and id 12 a one-way floor, matching the cell notes on the
  // boxes and gates below.
  tileAttrTable.attr[11] = 11;
  tileAttrTable.attr[12] = 10;
  SetTileId(4, 3, 11);
  SetTileId(5, 3, 12);
  SetTileId(4, 6, 11);
  mapObjects.boxCount = 7;
  mapObjects.boxes[0] = {0, 3, 0, 1};   // column 0: an unused slot
  mapObjects.boxes[1] = {2, 0, 0, 1};   // row 0 likewise
  mapObjects.boxes[2] = {2, 3, 0, 1};   // closed
  mapObjects.boxes[3] = {3, 3, 0, 0};   // opened
  mapObjects.boxes[4] = {4, 3, 0, 1};   // in a solid cell
  mapObjects.boxes[5] = {5, 3, 0, 1};   // on a one-way floor cell
  mapObjects.boxes[6] = {6, 15, 0, 1};  // on screen, but below the 15-row window
  mapObjects.gates[0] = {2, 6, 1};
  mapObjects.gates[1] = {3, 6, 0};  // opened
  mapObjects.gates[2] = {4, 6, 1};  // in a solid cell
  mapObjects.gates[3] = {5, 6, 1};
  // A y of 224 less the 208 offset puts the camera at (0, 16), so every row is drawn 16 pixels
  // higher.
  PlacePlayer(0, 224);  // camera (0, 16)
  UpdateCamera();
  ClearScreen();
  DrawTreasureBoxes();
  DrawGates();
  // Row 3 covers map y 96-127, which is screen y 80-111 at this camera; the helper samples its
  // middle at column * 32 + 16, 96.
  auto at = [](int column, int row) { return ScreenAt(column * 32 + 16, row * 32 - 16 + 16); };
  // The closed box is cell 0 of the item-box sheet (salt 2) and the opened box is cell 3.
  const uint32_t closedBox = CellColour(0, 2);
  const uint32_t openBox = CellColour(3, 2);
  EXPECT_EQ(at(0, 3), 0u);
  // A box in row 0 would cover screen y -16 to 15; y 8 is its visible part, and it must stay
  // clear.
  EXPECT_EQ(ScreenAt(2 * 32 + 16, 8), 0u);
  EXPECT_EQ(at(2, 3), closedBox);
  EXPECT_EQ(at(3, 3), openBox);
  EXPECT_EQ(at(4, 3), 0u);
  EXPECT_EQ(at(5, 3), closedBox);
  // Row 15 would cover screen y 464-495, so 472 is on screen, yet the test expects nothing there.
  EXPECT_EQ(ScreenAt(6 * 32 + 16, 472), 0u) << "row 15 is on screen but outside the window";
  // Cell 38 of the 16-wide item-icon sheet is row 2, column 6.
  EXPECT_EQ(at(2, 6), CellColour(38, 3));
  EXPECT_EQ(at(3, 6), 0u);
  EXPECT_EQ(at(4, 6), 0u);
  EXPECT_EQ(at(5, 6), CellColour(0, 4)) << "gate 3 is the first field icon";
  mapObjects.boxCount = 0;
  ClearScreen();
  DrawTreasureBoxes();
  EXPECT_EQ(at(2, 3), 0u) << "a map without boxes draws none";
}

// The frame counter is ((calls) / 6) % 6, and the offset moves one pixel every six calls. After 54
// calls it has made nine steps down. After 108 it is back at 0. Call 120 is the second step of a
// new descent, so the direction reads 1 again.
TEST_F(PlayFrameTest, GlowBobsOnePixelEverySixFramesAndTurnsAfterNine) {
  std::vector<int> offsets;
  for (int frame = 0; frame < 120; ++frame) {
    AdvanceOverlayAnimation();
    offsets.push_back(overlayAnim.waveOffset);
    ASSERT_EQ(overlayAnim.frame, ((frame + 1) / 6) % 6) << frame;
  }
  EXPECT_EQ(offsets[4], 0);
  EXPECT_EQ(offsets[5], 1);
  EXPECT_EQ(offsets[53], 9) << "nine steps down";
  EXPECT_EQ(offsets[59], 8) << "then back up";
  EXPECT_EQ(offsets[107], 0);
  EXPECT_EQ(overlayAnim.waveDirection, 1);
}

TEST_F(PlayFrameTest, BannerFadesInHoldsAndFadesOut) {
  WriteSolidPng("data/banner.png", 10, 10, 0xFFFFFF);
  areaBanner.handle = LoadImage(GamePath("\\data\\banner.png").c_str(), 0);
  areaBanner.width = 10;
  areaBanner.clock = 0;
  for (int clock = 1; clock <= 319; ++clock) {
    ClearScreen();
    DrawAreaBanner();
    // Each call advances the clock before drawing, so call one draws at 2. White over black shows
    // the alpha as grey: 2 * clock up to 254, then 255 from 128 to 191, then 639 - 2 * clock,
    // reaching 1 at 319 when the clock turns -1.
    const int expected = clock < 128 ? 2 * clock : (clock < 192 ? 255 : 639 - 2 * clock);
    ASSERT_EQ(ScreenAt(616, 445), static_cast<uint32_t>(expected * 0x010101)) << "clock " << clock;
    ASSERT_EQ(areaBanner.clock, clock == 319 ? -1 : clock);
  }
  ClearScreen();
  DrawAreaBanner();
  EXPECT_EQ(ScreenAt(616, 445), 0u) << "gone once the clock is -1";
  EXPECT_EQ(areaBanner.clock, -1);
}

TEST_F(PlayFrameTest, ABlockOnItsLastFrameVanishesBeforeTheTilesAreDrawn) {
  WriteSolidPng("data/tiles.png", 256, 896, 0xC08040);
  SaveMap("Main_1-1", MapBuilder().TileSet("tiles.png"));
  ASSERT_EQ(Load("Main_1-1"), 1);
  SetTileId(3, 4, kTileBlock);
  SetTileId(5, 4, kTileBlock);
  // Only block 0 has a third field of 1; the test expects it alone to be removed, its cell cleared
  // and both counters lowered by one.
  pools.blocks[0] = {3, 4, 1, kBlockCreated, 1};
  pools.blocks[1] = {5, 4, 2, kBlockCrumbled, 1};
  pools.liveBlocks = 2;
  pools.createdBlocks = 1;
  ClearScreen();
  ScenePlay();
  EXPECT_EQ(TileIdAt(3, 4), 0);
  // The cell must already be empty when the tiles are drawn, so the cleared screen shows through.
  EXPECT_EQ(ScreenAt(3 * 32 + 16, 4 * 32 + 16), 0u) << "not drawn in the frame it vanishes";
  EXPECT_EQ(TileIdAt(5, 4), kTileBlock);
  EXPECT_EQ(ScreenAt(5 * 32 + 16, 4 * 32 + 16), 0xC08040u);
  EXPECT_EQ(pools.liveBlocks, 1);
  EXPECT_EQ(pools.createdBlocks, 0);
}

// A namespace global, so capture-less handlers can record which event ran.
int handledEvent = 0;

TEST_F(PlayFrameTest, FieldEventsWaitOutAHeldBackFadeAndUnknownValuesDoNothing) {
  for (int e = 0; e < kFieldEventCount; ++e) {
    // Every handler records the pending event and clears it, so a case's results show both whether
    // a handler ran and what is left pending.
    fieldEventHandlers[e] = [] { handledEvent = player.pendingEvent; player.pendingEvent = 0; };
  }
  const struct {
    int skipFadeOnce, event;
    int handled, eventAfter;
  } cases[] = {
      {0, 9, 9, 0},
      {1, 9, 0, 9},  // the frame after a fade request holds events back
      {0, 1, 1, 0},
      {0, 0, 0, 0},
      {0, 10, 0, 10},  // no such event
      {0, -3, 0, -3},
  };
  // Event 0, 10 and -3 leave the value untouched. With skipFadeOnce set, even a valid event stays
  // pending for a later frame.
  for (const auto& c : cases) {
    handledEvent = 0;
    shell.skipFadeOnce = c.skipFadeOnce;
    player.pendingEvent = c.event;
    RunFieldEvent();
    EXPECT_EQ(handledEvent, c.handled) << "event " << c.event;
    EXPECT_EQ(player.pendingEvent, c.eventAfter) << "event " << c.event;
  }
}

TEST_F(PlayFrameTest, GoldenTilesGlowObjectsAndBanner) {
  WriteSharedPictures();
  MapBuilder map;
  map.TileSet("tiles.png").Background("bg.png");
  // Id 240 gets an attribute, though tile ids 224-255 have no picture. Id 300, placed below, is
  // outside the table.
  map.Attr(10, 11).Attr(11, 11).Attr(30, 3).Attr(31, 4).Attr(32, 5).Attr(240, 3);
  map.Fill(12, 20, 33, 21, 10);
  map.Tile(15, 12, 30).Tile(16, 12, 31).Tile(17, 12, 32).Tile(18, 12, 240).Tile(19, 12, 300);
  // At camera (412, 292), cells (12, 9) and (32, 24) lie under the screen's top-left and
  // bottom-right corners.
  map.Tile(12, 9, 5).Tile(32, 24, 6).Tile(33, 9, 7);  // view corners: partly off screen
  map.Box(20, 15, 1).Box(22, 15, 2).Box(24, 15, 3).Tile(24, 15, 11);
  map.Gate(0, 26, 14).Gate(1, 27, 14).Gate(2, 28, 14).Gate(3, 29, 14).Tile(28, 14, 11);
  map.Platform(14, 17, 1).Platform(16, 17, 4).Platform(18, 17, 5);
  SaveMap("Main_2-2", map);
  progress.boxOpened[18][1] = 1;
  ASSERT_EQ(Load("Main_2-2"), 1);
  // Loading a map starts the banner clock at 0.
  ASSERT_EQ(areaBanner.clock, 0);
  areaBanner.clock = 150;  // fully shown
  overlayAnim.frame = 2;
  overlayAnim.waveOffset = 3;
  // (700 - 288, 500 - 208) = (412, 292); 412 % 32 = 28 and 292 % 32 = 4 shift every tile within
  // its cell.
  PlacePlayer(700, 500);  // camera (412, 292): the tiles are offset inside their cells
  ClearScreen();
  ScenePlay();
  EXPECT_EQ(camera.x, 412);
  EXPECT_EQ(camera.y, 292);
  ExpectMatchesGolden("play_tiles_objects_banner");
}

TEST_F(PlayFrameTest, GoldenDarknessNearTheTopLeftAndBottomRight) {
  WriteSharedPictures();
  MapBuilder map;
  map.TileSet("tiles.png").Background("bg.png").Flag(kMapFlagDark);
  map.Attr(10, 11).Fill(0, 6, 20, 6, 10).Fill(56, 40, 76, 46, 10).Tile(3, 2, 9).Tile(70, 38, 9);
  SaveMap("Dark_1-1", map);
  ASSERT_EQ(Load("Dark_1-1"), 1);
  areaBanner.clock = -1;
  // The camera stays at (0, 0) here, so the player sits near the screen's top-left.
  PlacePlayer(100, 100);  // the mask reaches past the left and top edges
  ClearScreen();
  ScenePlay();
  ExpectMatchesGolden("play_dark_top_left");
  // (2300 - 288, 1400 - 208) = (2012, 1192) is past both limits, so the camera clamps to (1792,
  // 1024).
  PlacePlayer(2300, 1400);  // camera at its largest: white strips left and top
  ClearScreen();
  ScenePlay();
  EXPECT_EQ(camera.x, 1792);
  EXPECT_EQ(camera.y, 1024);
  ExpectMatchesGolden("play_dark_bottom_right");
}

TEST_F(PlayFrameTest, StateDumpNamesTheMapAreaAndObjects) {
  // Cell positions become pixels in the dump: platform cell (1, 2) is reported as x 32, y 64.
  // Flag(1) sets index 1 of the flag array.
  SaveMap("Main_3-2", MapBuilder().Box(4, 5, 6).Gate(2, 7, 8).Platform(1, 2, 3).Flag(1));
  ASSERT_EQ(Load("Main_3-2"), 1);
  // Set after loading, so the dump must report the current camera value rather than one derived
  // from the player.
  camera = {64, 32};
  JsonWriter json;
  json.BeginObject();
  DumpWorldState(json);
  json.EndObject();
  const std::string& text = json.Text();
  // The expected area name goes through the same SjisToUtf8 conversion the dump's output must
  // match.
  const std::string area = platform::SjisToUtf8("はじまりの迷宮");
  EXPECT_NE(
      text.find("\"map\": {\"name\": \"Main_3-2\", \"area\": \"" + area + "\", \"stageIndex\": 19"),
      std::string::npos)
      << text;
  EXPECT_NE(text.find("\"MapFlags\": [0, 1, 0, 0, 0, 0, 0, 0]"), std::string::npos) << text;
  EXPECT_NE(text.find("\"camera\": {\"x\": 64, \"y\": 32}"), std::string::npos) << text;
  EXPECT_NE(
      text.find(
          "\"boxes\": [{\"slot\": 0, \"column\": 4, \"row\": 5, \"contents\": 6, \"closed\": 1}]"),
      std::string::npos)
      << text;
  EXPECT_NE(text.find("{\"slot\": 2, \"column\": 7, \"row\": 8, \"closed\": 1}"), std::string::npos)
      << text;
  EXPECT_NE(
      text.find(
          "\"platforms\": [{\"slot\": 0, \"x\": 32, \"y\": 64, \"mode\": 3, \"visible\": 1}]"),
      std::string::npos)
      << text;
  // The grid hash must be the live TileMapHash value, tying the dump to the loaded cells.
  EXPECT_NE(text.find("\"gridHash\": " + std::to_string(TileMapHash())), std::string::npos) << text;
}

}  // namespace
