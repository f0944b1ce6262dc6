// Loading maps: the records a load fills, pictures and music that reload only when they change,
// refused maps that leave an empty world, moving to the neighbouring map at the field's edges,
// and the alternative mode's map files.
#include "world/map_load.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>

#include "enemies/enemy.h"
#include "items/progress.h"
#include "platform/kit.h"
#include "platform/runner.h"
#include "player/player_state.h"
#include "player/pools.h"
#include "scenes/title.h"
#include "shell/assets.h"
#include "shell/shell_state.h"
#include "tests/world/world_fixture.h"
#include "world/areas.h"
#include "world/play_frame.h"
#include "world/tile_map.h"
#include "world/world_state.h"

namespace {

using world_test::WavBytes;
using world_test::WorldTest;

// Colours are written as 0xRRGGBB so they compare directly with the 24-bit values that PixelOf
// returns.
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;

// Reads only the first pixel, because the test pictures are filled with one colour. The mask drops
// the top byte so alpha never affects a comparison. When the image has no pixels, the return value
// has bits above the low 24 set, so it can never equal kRed or kBlue.
uint32_t PixelOf(int image) {
  int width = 0;
  int height = 0;
  const uint32_t* pixels = platform::ImagePixels(image, &width, &height);
  return pixels == nullptr ? 0xDEADBEEF : (pixels[0] & 0xFFFFFF);
}

// Counts the entries in the platform's log of played sounds whose file matches. The music test
// uses this to tell a restarted track from one that kept playing.
int PlayedCount(const char* file) {
  int count = 0;
  for (const platform::PlayedSound& sound : platform::PlayedSounds()) count += sound.file == file;
  return count;
}

// Adds nothing to WorldTest. It only gives the load tests their own name.
class MapLoadTest : public WorldTest {};

// One map file exercises every record a load fills. It also covers the two value rules: clamping
// far enemy cells and treating only the value 1 as "on".
TEST_F(MapLoadTest, LoadFillsTheWorldRecords) {
  MapBuilder map;
  // The INT_MAX and INT_MIN enemy checks that out-of-range cells are clamped to plus or minus 1 <<
  // 20 rather than wrapped.
  map.Tile(3, 4, 17).Attr(17, 12).Enemy(5, 6, 11).Enemy(INT_MAX, INT_MIN, 0);
  map.RandomSpawn(2, 1).EnemySet(4);
  map.Box(1, 2, 30).Box(7, 8, 5);
  // Gate 1 is given 7 instead of 1, so it loads open.
  map.Gate(0, 20, 21, 1).Gate(1, 22, 23, 7);
  // Platform cells become pixels at 32 per cell: (10, 11) becomes (320, 352) and column -2 becomes
  // x -64. Each platform loads visible.
  map.Platform(10, 11, 1).Platform(-2, 3, 6);
  // Flag 1 is given 2, so it reads back as 0 and only flags 0 and 3 are on.
  map.Flag(0, 1).Flag(1, 2).Flag(3, 1);
  // The name Main_3-2 decides the area's display name and stage index 19, as the last two checks
  // expect.
  SaveMap("Main_3-2", map);
  ASSERT_EQ(Load("Main_3-2"), 1);
  EXPECT_EQ(mapRecord.loadStatus, MapFileStatus::kOk);
  EXPECT_EQ(TileIdAt(3, 4), 17);
  EXPECT_EQ(CellAttr(3, 4), 12);
  ASSERT_EQ(mapRecord.placedEnemyCount, 2);
  EXPECT_EQ(mapRecord.placedEnemies[0].column, 5);
  EXPECT_EQ(mapRecord.placedEnemies[0].row, 6);
  EXPECT_EQ(mapRecord.placedEnemies[0].templateSlot, 11);
  EXPECT_EQ(mapRecord.placedEnemies[1].column, 1 << 20) << "far cells are held near the field";
  EXPECT_EQ(mapRecord.placedEnemies[1].row, -(1 << 20));
  EXPECT_EQ(mapRecord.randomSpawnAllowed[2], 1);
  EXPECT_EQ(mapRecord.enemySetNumber, 4);
  ASSERT_EQ(mapObjects.boxCount, 2);
  EXPECT_EQ(mapObjects.boxes[1].column, 7);
  EXPECT_EQ(mapObjects.boxes[1].contents, 5);
  EXPECT_EQ(mapObjects.boxes[1].closed, 1);
  EXPECT_EQ(mapObjects.gates[0].closed, 1);
  EXPECT_EQ(mapObjects.gates[1].closed, 0) << "only 1 means a gate";
  ASSERT_EQ(mapObjects.platformCount, 2);
  EXPECT_EQ(mapObjects.platforms[0].x, 320);
  EXPECT_EQ(mapObjects.platforms[0].y, 352);
  EXPECT_EQ(mapObjects.platforms[1].x, -64);
  EXPECT_EQ(mapObjects.platforms[1].visible, 1);
  EXPECT_EQ(mapRecord.mapFlags, (std::array<int, 8>{1, 0, 0, 1, 0, 0, 0, 0})) << "only 1 is on";
  EXPECT_EQ(areaState.displayName, "はじまりの迷宮");
  EXPECT_EQ(areaState.stageIndex, 19);
}

// After the first load, every pool, counter, timer and animation field is dirtied by hand. Loading
// an empty second map must then clear all of them, not only what the new file mentions.
TEST_F(MapLoadTest, ALoadStartsFromEmptyRecords) {
  SaveMap("Main_1-1", MapBuilder().Tile(1, 1, 5).Box(2, 2, 0).Platform(3, 3, 0).Flag(1));
  SaveMap("Main_2-1", MapBuilder());
  ASSERT_EQ(Load("Main_1-1"), 1);
  mapObjects.platformClock = 100;
  // A non-default overlay state, so the reload visibly resets it to wave direction 1 and frame 0.
  overlayAnim = OverlayAnimation{4, 3, 5, -1, 7};
  pools.items[3].active = 1;
  pools.liveItems = 1;
  pools.blocks[2] = {1, 1, 30, kBlockCreated, 1};
  pools.liveBlocks = 1;
  pools.createdBlocks = 1;
  enemies[4].life = 20;
  enemyCount = 1;
  spawnTimer = 55;
  ASSERT_EQ(Load("Main_2-1"), 1);
  EXPECT_EQ(pools.items[3].active, 0);
  EXPECT_EQ(pools.liveItems, 0);
  EXPECT_EQ(pools.blocks[2].active, 0);
  EXPECT_EQ(pools.liveBlocks, 0);
  EXPECT_EQ(pools.createdBlocks, 0);
  EXPECT_EQ(enemies[4].life, 0);
  EXPECT_EQ(enemyCount, 0);
  EXPECT_EQ(spawnTimer, 0);
  EXPECT_EQ(TileIdAt(1, 1), 0);
  EXPECT_EQ(mapObjects.boxCount, 0);
  EXPECT_EQ(mapObjects.boxes[0].column, 0);
  EXPECT_EQ(mapObjects.platformCount, 0);
  EXPECT_EQ(mapObjects.platformClock, 0);
  EXPECT_EQ(overlayAnim.waveDirection, 1);
  EXPECT_EQ(overlayAnim.frame, 0);
  EXPECT_EQ(mapRecord.mapFlags[1], 0);
}

// Each refused map is loaded right after a good one. That shows a refusal wipes the previous map's
// tiles, objects, flags and spawns instead of keeping them, while the stage index stays as it was.
TEST_F(MapLoadTest, RefusedMapsLeaveAnEmptyWorld) {
  const MapBuilder good = MapBuilder()
                              .Tile(1, 1, 5)
                              .Attr(0, 10)
                              .Attr(5, 12)
                              .Box(2, 2, 0)
                              .Gate(0, 4, 4)
                              .Platform(3, 3, 0)
                              .Flag(1)
                              .RandomSpawn(0, 1);
  SaveMap("Main_1-1", good);
  // Dropping the last byte makes the file end in the middle of a record, which is reported as
  // kTruncated.
  std::string truncated = good.Bytes();
  truncated.resize(truncated.size() - 1);
  WriteFile("map/Main_2-1.map", truncated);
  // The offset in the next line counts back from the end of the file over the sections MapBuilder
  // writes after the box count. It has to change if that layout changes. Writing 17 there exceeds
  // the box table.
  std::string tooManyBoxes = good.Bytes();
  tooManyBoxes[tooManyBoxes.size() - 32 - 12 - 4 - 48 - 12 - 4] = 17;  // the box count
  WriteFile("map/Main_3-1.map", tooManyBoxes);
  // Main_4-1 really exists, so the unsafe names are refused for their form, not reported as
  // missing.
  SaveMap("Main_4-1", good);  // reachable only through a name that leaves the folder
  struct Case {
    const char* name;
    MapFileStatus expected;
  } cases[] = {
      {"Main_2-1", MapFileStatus::kTruncated},
      {"Main_3-1", MapFileStatus::kTooManyBoxes},
      {"Main_9-9", MapFileStatus::kMissing},
      {"../map/Main_4-1", MapFileStatus::kUnsafeName},
      {"..\\map\\Main_4-1", MapFileStatus::kUnsafeName},
      {"C:Main_4-1", MapFileStatus::kUnsafeName},
  };
  // The hash of a freshly reset grid is computed once and is the reference for "empty" in every
  // case.
  const uint32_t emptyGrid = [] {
    ResetTileMap();
    return TileMapHash();
  }();
  // Reloading Main_1-1 before each case puts tiles, attributes, a box, a gate, a platform, a flag
  // and a spawn in place for the refusal to remove.
  for (const Case& c : cases) {
    ASSERT_EQ(Load("Main_1-1"), 1);
    // Kept to show that a refused load does not change the stage index.
    const int stage = areaState.stageIndex;
    EXPECT_EQ(Load(c.name), 0) << c.name;
    EXPECT_EQ(mapRecord.loadStatus, c.expected) << c.name;
    EXPECT_EQ(TileMapHash(), emptyGrid) << c.name;
    EXPECT_EQ(TileAttrAt(100, 100), 0) << c.name << ": no attribute survives";
    EXPECT_EQ(mapObjects.boxCount, 0) << c.name;
    EXPECT_EQ(mapObjects.gates[0].closed, 0) << c.name;
    EXPECT_EQ(mapObjects.platformCount, 0) << c.name;
    EXPECT_EQ(mapRecord.mapFlags[1], 0) << c.name;
    EXPECT_EQ(mapRecord.randomSpawnAllowed[0], 0) << c.name;
    EXPECT_EQ(areaState.stageIndex, stage) << c.name;
    // The empty world still plays a frame safely.
    ScenePlay();
  }
}

// Every valid id gets attribute 11. An out-of-range id that still indexed the attribute table
// would therefore read 11 instead of the expected 0.
TEST_F(MapLoadTest, BadTileIdsLoadButIndexNothing) {
  MapBuilder map;
  // kTileIdCount bounds the ids that own an attribute. Id 240 later gets 12, which shows it lies
  // within that range.
  for (int id = 0; id < kTileIdCount; ++id) map.Attr(id, 11);
  map.TileSet("tiles.png")
      .Tile(1, 1, 256)
      .Tile(2, 1, -1)
      .Tile(3, 1, INT_MAX)
      .Tile(4, 1, INT_MIN)
      .Tile(5, 1, 240)
      .Attr(240, 12);
  // A fully red tile picture makes any tile that gets drawn show up as red in the back buffer.
  WriteSolidPng("data/tiles.png", 256, 896, kRed);
  SaveMap("Main_1-1", map);
  ASSERT_EQ(Load("Main_1-1"), 1);
  for (int column = 1; column <= 4; ++column) EXPECT_EQ(CellAttr(column, 1), 0) << column;
  EXPECT_EQ(CellAttr(5, 1), 12) << "224-255 have an attribute";
  // With the player at (0, 0), the view starts at the field's origin, so cell (c, r) appears at
  // screen pixel (32c, 32r).
  player.posX = 0;
  player.posY = 0;
  ClearScreen();
  ScenePlay();  // draws nothing for these cells and reads nothing outside the tables
  const uint32_t* frame = platform::BackBufferPixels();
  // Pixel (37, 37) lies inside cell (1, 1), which holds id 256, in a 640-pixel-wide back buffer.
  // It must stay black.
  EXPECT_EQ(frame[(32 + 5) * 640 + 32 + 5] & 0xFFFFFF, 0u) << "id 256 draws nothing";
  // Pixel (165, 37) lies in cell (5, 1). Cut into 32-pixel tiles, the 256 by 896 picture holds 8 ×
  // 28 = 224 of them, so id 240 has an attribute but no picture to draw.
  EXPECT_EQ(frame[(32 + 5) * 640 + 5 * 32 + 5] & 0xFFFFFF, 0u) << "id 240 draws nothing";
}

// Loads four maps in turn to show when the tile picture and the background are read again: same
// name, changed name, empty name.
TEST_F(MapLoadTest, TileSetAndBackgroundReloadOnlyWhenTheirNamesChange) {
  WriteSolidPng("data/tiles_a.png", 256, 896, kRed);
  WriteSolidPng("data/tiles_b.png", 256, 896, kBlue);
  WriteSolidPng("data/bg_a.png", 640, 480, kRed);
  SaveMap("Main_1-1", MapBuilder().TileSet("tiles_a.png").Background("bg_a.png"));
  SaveMap("Main_2-1", MapBuilder().TileSet("tiles_a.png").Background("bg_a.png"));
  SaveMap("Main_3-1", MapBuilder().TileSet("tiles_b.png").Background(""));
  SaveMap("Main_4-1", MapBuilder().TileSet(""));
  ASSERT_EQ(Load("Main_1-1"), 1);
  // Handle 5 stands for the tile handles. All of them come from the same one-colour picture.
  EXPECT_EQ(PixelOf(mapRecord.tileHandles[5]), kRed);
  EXPECT_EQ(PixelOf(mapRecord.backgroundHandle), kRed);
  // Changed on disk: a map with the same names must not read the files again.
  WriteSolidPng("data/tiles_a.png", 256, 896, kBlue);
  WriteSolidPng("data/bg_a.png", 640, 480, kBlue);
  // Same names as the loaded map: the handles stay red even though the files on disk are now blue.
  ASSERT_EQ(Load("Main_2-1"), 1);
  EXPECT_EQ(PixelOf(mapRecord.tileHandles[5]), kRed);
  EXPECT_EQ(PixelOf(mapRecord.backgroundHandle), kRed);
  // A new tile-set name is read from disk, so it shows blue.
  ASSERT_EQ(Load("Main_3-1"), 1);
  EXPECT_EQ(PixelOf(mapRecord.tileHandles[5]), kBlue);
  EXPECT_EQ(mapRecord.backgroundHandle, -1) << "an empty name means no background";
  // An empty tile-set name frees every tile handle to -1 and clears the stored name.
  ASSERT_EQ(Load("Main_4-1"), 1);
  for (const int handle : mapRecord.tileHandles) ASSERT_EQ(handle, -1);
  EXPECT_EQ(mapNames.tileSetName, "");
}

// Five maps show that music restarts only when the name changes. A missing file falls back to
// BGM_Main.mp3, and an empty name stops the music.
TEST_F(MapLoadTest, MusicRestartsOnlyWhenItChanges) {
  // Both files hold WAV bytes under .mp3 names. The test only needs the sound system to accept
  // them.
  WriteFile("sound/BGM_Main.mp3", WavBytes(200));
  WriteFile("sound/BGM_Cave.mp3", WavBytes(200));
  SaveMap("Main_1-1", MapBuilder().Music("BGM_Cave.mp3"));
  SaveMap("Main_2-1", MapBuilder().Music("BGM_Cave.mp3"));
  // Neither this file nor the next one exists. BGM_Main.mp3 is the only other music written.
  SaveMap("Main_3-1", MapBuilder().Music("BGM_Missing.mp3"));
  SaveMap("Main_4-1", MapBuilder().Music("BGM_Gone.mp3"));
  SaveMap("Main_5-1", MapBuilder().Music(""));
  ASSERT_EQ(Load("Main_1-1"), 1);
  EXPECT_EQ(PlayedCount("BGM_Cave.mp3"), 1);
  EXPECT_EQ(IsSoundPlaying(music.musicHandle), 1);
  ASSERT_EQ(Load("Main_2-1"), 1);
  EXPECT_EQ(PlayedCount("BGM_Cave.mp3"), 1) << "same music keeps playing";
  ASSERT_EQ(Load("Main_3-1"), 1);
  EXPECT_EQ(PlayedCount("BGM_Main.mp3"), 1) << "a missing file falls back";
  EXPECT_EQ(music.currentMusicName, "BGM_Main.mp3");
  ASSERT_EQ(Load("Main_4-1"), 1);
  // The fallback was already playing, so a second missing name does not start it again.
  EXPECT_EQ(PlayedCount("BGM_Main.mp3"), 1) << "another missing file means the same fallback";
  // The handle is kept so the next step can show that the old track stopped and was not just
  // forgotten.
  const int handle = music.musicHandle;
  ASSERT_EQ(Load("Main_5-1"), 1);
  EXPECT_NE(IsSoundPlaying(handle), 1);
  EXPECT_EQ(music.musicHandle, -1);
  EXPECT_EQ(music.currentMusicName, "");
}

// Map flag 2 comes from the file, but owning HolyCross clears it on every later load of the same
// map.
TEST_F(MapLoadTest, HolyCrossLiftsTheSlowMagicCurse) {
  SaveMap("Main_1-1", MapBuilder().Flag(2, 1));
  ASSERT_EQ(Load("Main_1-1"), 1);
  EXPECT_EQ(mapRecord.mapFlags[2], 1);
  progress.items[HolyCross] = 1;
  ASSERT_EQ(Load("Main_1-1"), 1);
  EXPECT_EQ(mapRecord.mapFlags[2], 0);
}

// Five boxes with the contents 0 to 4. Opening is recorded per stage and box index in
// progress.boxOpened.
TEST_F(MapLoadTest, OpenedBoxesStayOpenOnReload) {
  MapBuilder map;
  for (int i = 0; i < 5; ++i) map.Box(i + 1, 3, i);
  SaveMap("Main_3-2", map);
  ASSERT_EQ(Load("Main_3-2"), 1);
  EXPECT_EQ(mapObjects.boxes[3].closed, 1);
  // Stage 19 is Main_3-2, as the first test shows, so box 3 of this map loads open.
  progress.boxOpened[19][3] = 1;
  progress.boxOpened[18][2] = 1;  // another stage's box
  ASSERT_EQ(Load("Main_3-2"), 1);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(mapObjects.boxes[i].closed, i == 3 ? 0 : 1) << i;
}

// One edge crossing: the start map and position, then the expected map and position. A null map
// means the call must change nothing.
struct EdgeCase {
  const char* from;
  int posX, posY;
  const char* expectedMap;  // nullptr: nothing happens
  int expectedX, expectedY;
};

// The second number of a name grows downward and the first grows rightward, as the cases show.
// Leaving past x 2400 arrives at x -16, past x -32 at 2384, above y -64 at 1472, and below y 1504
// at -32. A diagonal exit moves both ways at once.
TEST_F(MapLoadTest, WalkingOffTheFieldLoadsTheNeighbourAndWraps) {
  for (const char* name :
       {"Main_2-3", "Main_3-3", "Main_2-2", "Main_1-3", "Main_2-4", "Main_3-4"}) {
    // Every neighbour the cases reach exists as an empty map. Main_0-3 is deliberately absent.
    SaveMap(name, MapBuilder());
  }
  const EdgeCase cases[] = {
      {"Main_2-3", 2401, 500, "Main_3-3", -16, 500},
      {"Main_2-3", 700, -65, "Main_2-2", 700, 1472},
      {"Main_2-3", -33, 500, "Main_1-3", 2384, 500},
      {"Main_2-3", 700, 1505, "Main_2-4", 700, -32},
      {"Main_2-3", 2401, 1505, "Main_3-4", -16, -32},
      {"Main_1-3", -33, 500, nullptr, -33, 500},  // Main_0-3 does not exist
  };
  for (const EdgeCase& c : cases) {
    ResetGame();
    ASSERT_EQ(Load(c.from), 1);
    player.posX = c.posX;
    player.posY = c.posY;
    // The half-pixel offsets show that a crossing overwrites the exact position with the new
    // integer one.
    player.exactX = c.posX + 0.5;
    player.exactY = c.posY + 0.5;
    // Shot timing, a live shot and a live effect are set up for a crossing to clear, and a refused
    // crossing to keep.
    player.velY = 3.0;
    player.shotCooldown = 9;
    player.shotRepeat = 1;
    pools.shots[7].active = 1;
    pools.liveShots = 1;
    pools.effects[0].active = 1;
    pools.liveEffects = 1;
    // The argument 0 asks for a neighbour; the keep-name test passes 1.
    const int changed = ChangeMapAtEdge(0);
    const TextBuffer expected = c.expectedMap != nullptr ? c.expectedMap : c.from;
    EXPECT_EQ(changed, c.expectedMap != nullptr ? 1 : 0)
        << c.from << " " << c.posX << "," << c.posY;
    EXPECT_EQ(mapNames.currentMapName, expected);
    EXPECT_EQ(player.posX, c.expectedX) << expected;
    EXPECT_EQ(player.posY, c.expectedY) << expected;
    if (c.expectedMap == nullptr) {
      EXPECT_EQ(player.shotCooldown, 9);
      EXPECT_EQ(pools.liveShots, 1);
      continue;
    }
    EXPECT_EQ(pools.shots[7].active, 0) << "no shot crosses into the next map";
    EXPECT_EQ(pools.liveShots, 0);
    EXPECT_EQ(pools.liveEffects, 0);
    EXPECT_EQ(player.exactX, c.expectedX) << "the exact position follows the integer one";
    EXPECT_EQ(player.exactY, c.expectedY);
    EXPECT_EQ(player.shotCooldown, 0);
    EXPECT_EQ(player.shotRepeat, 0);
    // Only leaving through the top counts as arriving from below. That case gets an upward speed
    // of -13 and is airborne with a carried jump, so the player rises into the new map. Other
    // crossings keep their vertical speed of 3.
    const bool fromBelow = c.posY < kEdgeTop;
    EXPECT_EQ(player.velY, fromBelow ? -13.0 : 3.0) << expected;
    EXPECT_EQ(player.airborne, fromBelow ? 1 : 0) << expected;
    EXPECT_EQ(player.carriedJump, fromBelow ? 1 : 0) << expected;
  }
}

// A neighbour that exists but cannot load is refused before the current map is left: the player
// stays at the edge of a whole field, as if against a wall, instead of falling through an empty
// one or walking on beyond the field.
TEST_F(MapLoadTest, ANeighbourThatCannotLoadKeepsThePlayerOnTheCurrentMap) {
  // EncodeMapFile of a default MapData gives a whole, valid file. Each damaged neighbour is cut
  // from it.
  const std::string whole = EncodeMapFile(MapData{});
  const struct {
    const char* name;
    std::string bytes;
  } neighbours[] = {
      {"empty", ""},
      {"cut in its first name", whole.substr(0, 4) + std::string("\x04\x00\x00\x00" "ab", 6)},
      {"a name length of 2^32-1", whole.substr(0, 4) + std::string(4, '\xFF') + whole.substr(8)},
      {"cut in its tiles", whole.substr(0, whole.size() / 2)},
  };
  for (const auto& neighbour : neighbours) {
    SCOPED_TRACE(neighbour.name);
    ResetGame();
    // Tile (4, 4) = 9 marks the current map, so the last checks can show its field was not
    // replaced.
    SaveMap("Main_2-3", MapBuilder().Tile(4, 4, 9));
    WriteFile("map/Main_3-3.map", neighbour.bytes);
    ASSERT_EQ(Load("Main_2-3"), 1);
    // Each frame pushes one pixel further, from x 2401 to 2403. Every refusal sets both positions
    // back to the right edge at 2384.
    for (int frame = 0; frame < 3; ++frame) {  // pressing against the edge: one refusal a frame
      player.posX = 2401 + frame;
      player.exactX = 2401.5 + frame;
      EXPECT_EQ(ChangeMapAtEdge(0), 0);
      EXPECT_EQ(player.posX, 2384) << "back at the edge";
      EXPECT_EQ(player.exactX, 2384.0);
    }
    // Falling into a damaged map below: held at the bottom edge, the fall stopped.
    WriteFile("map/Main_2-4.map", neighbour.bytes);
    // Below is Main_2-4. A refusal there sets y to the bottom edge at 1472 and stops the fall by
    // zeroing the vertical speed.
    player.posX = 700;
    player.posY = 1505;
    player.velY = 6.0;
    EXPECT_EQ(ChangeMapAtEdge(0), 0);
    EXPECT_EQ(player.posY, 1472);
    EXPECT_EQ(player.exactY, 1472.0);
    EXPECT_EQ(player.velY, 0.0);
    EXPECT_EQ(mapNames.currentMapName, "Main_2-3");
    // The current map's status stays kOk, because the damaged neighbour was rejected without
    // replacing the loaded records.
    EXPECT_EQ(mapRecord.loadStatus, MapFileStatus::kOk);
    EXPECT_EQ(TileIdAt(4, 4), 9) << "the field is still the current map's";
  }
  // Mended on the disk, the neighbour is taken (at the latest on the next visit to the map).
  SaveMap("Main_3-3", MapBuilder());
  // Main_2-3 is reloaded before the mended neighbour is tried.
  ASSERT_EQ(Load("Main_2-3"), 1);
  player.posX = 2401;
  player.posY = 500;
  EXPECT_EQ(ChangeMapAtEdge(0), 1);
  EXPECT_EQ(mapNames.currentMapName, "Main_3-3");
}

// ChangeMapAtEdge(1) reloads the map named by currentMapName and leaves the player's position
// alone.
TEST_F(MapLoadTest, KeepNameReloadsTheNamedMap) {
  SaveMap("Home_1-1", MapBuilder().Tile(40, 42, 8));
  mapNames.currentMapName = "Home_1-1";
  player.posX = 1280;
  player.posY = 1312;
  EXPECT_EQ(ChangeMapAtEdge(1), 1);
  EXPECT_EQ(TileIdAt(40, 42), 8);
  EXPECT_EQ(player.posX, 1280);
  // Home_1-2 has no file. The refusal leaves the field of Home_1-1 in place.
  mapNames.currentMapName = "Home_1-2";
  EXPECT_EQ(ChangeMapAtEdge(1), 0) << "a missing map is not loaded";
  EXPECT_EQ(TileIdAt(40, 42), 8);
  mapNames.currentMapName = "..\\map\\Home_1-1";
  EXPECT_EQ(ChangeMapAtEdge(1), 0) << "a name outside the map folder is refused";
}

// A name too short to carry a column and row gives no neighbour, even with the player far past the
// right edge.
TEST_F(MapLoadTest, ANameTooShortForANeighbourStaysPut) {
  SaveMap("ab", MapBuilder());
  mapNames.currentMapName = "ab";
  player.posX = 3000;
  EXPECT_EQ(ChangeMapAtEdge(0), 0);
  EXPECT_EQ(mapNames.currentMapName, "ab");
}

// In the alternative mode, files are read from names prefixed with [U]. Maps, neighbours and
// currentMapName still use the plain name.
TEST_F(MapLoadTest, AlternativeModeReadsTheMarkedFiles) {
  SaveMap("Main_1-1", MapBuilder().Tile(1, 1, 10));
  SaveMap("[U]Main_1-1", MapBuilder().Tile(1, 1, 20));
  SaveMap("[U]Main_2-1", MapBuilder().Tile(1, 1, 30));
  ASSERT_EQ(Load("Main_1-1"), 1);
  EXPECT_EQ(TileIdAt(1, 1), 10);
  title.altMode = 1;
  ASSERT_EQ(Load("Main_1-1"), 1);
  EXPECT_EQ(TileIdAt(1, 1), 20);
  EXPECT_EQ(mapNames.currentMapName, "Main_1-1") << "the mark is in the path, not the name";
  player.posX = 2401;
  ASSERT_EQ(ChangeMapAtEdge(0), 1);
  EXPECT_EQ(mapNames.currentMapName, "Main_2-1");
  EXPECT_EQ(TileIdAt(1, 1), 30);
  // Only the plain Main_3-1 exists. In the alternative mode, crossing into it is refused because
  // its [U] file is missing.
  SaveMap("Main_3-1", MapBuilder());
  player.posX = 2401;
  EXPECT_EQ(ChangeMapAtEdge(0), 0) << "only the normal file exists";
}

}  // namespace
