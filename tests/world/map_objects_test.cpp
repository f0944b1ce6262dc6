// Map objects: platforms turning at walls and ceilings, blinking windows, riding and losing a
// platform, gates opening in front of the player, and the map edits of gates, bosses and
// progress applied on every load.
#include "world/map_objects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "enemies/enemy.h"
#include "items/progress.h"
#include "platform/kit.h"
#include "platform/runner.h"
#include "player/player_state.h"
#include "player/pools.h"
#include "shell/assets.h"
#include "shell/shell_state.h"
#include "tests/world/world_fixture.h"
#include "world/areas.h"
#include "world/tile_map.h"
#include "world/world_state.h"

namespace {

using world_test::WavBytes;
using world_test::WorldTest;

// The wall tile is given attribute 12 in every fixture here, which makes it block platforms,
// players and gates.
constexpr int kWallId = 50;

class PlatformTest : public WorldTest {
 protected:
  // Attributes 9 and 10 are set on their own ids so the platform tests can tell each kind of tile
  // apart.
  void SetUp() override {
    WorldTest::SetUp();
    tileAttrTable.attr[kWallId] = 12;
    tileAttrTable.attr[51] = 9;   // reverses platforms only
    tileAttrTable.attr[52] = 10;  // one-way floor
  }
  // Appends a platform as (x, y, mode, visible = 1) and returns a reference into
  // mapObjects.platforms for later checks.
  MovingPlatform& AddPlatform(int x, int y, int mode) {
    MovingPlatform& platform = mapObjects.platforms[mapObjects.platformCount++];
    platform = {x, y, mode, 1};
    return platform;
  }
  // The player falling onto the top of a platform whose top is at y (feet 5 px below it).
  void PlaceFallingPlayer(double x, double platformTop) {
    player.exactX = x;
    player.exactY = platformTop - 65 + 5;
    player.velY = 2.0;
    player.airborne = 1;
  }
  // se_jump02 is the landing sound. The count lets a test show that it plays once per landing.
  int JumpSounds() {
    int count = 0;
    for (const auto& sound : platform::PlayedSounds()) count += sound.file == "se_jump02.wav";
    return count;
  }
  // The sound has to be on disk and loaded into its soundEffects slot before the landing can play
  // it.
  void LoadJumpSound() {
    WriteFile("sound/se_jump02.wav", WavBytes(50));
    soundEffects[se_jump02] = LoadSound(GamePath("\\sound\\se_jump02.wav").c_str(), 3, -1);
  }
};

// Mode 0 moves left and mode 1 moves right, 2 px a frame. On meeting a wall or a tile with
// attribute 9, a platform returns to where it was and reverses, then moves the other way on the
// next frame.
TEST_F(PlatformTest, HorizontalPlatformsStepBackAtWallsAndTurn) {
  SetTileId(5, 2, 51);        // x 160-191
  SetTileId(10, 2, kWallId);  // x 320-351
  MovingPlatform& left = AddPlatform(192, 64, 0);
  MovingPlatform& right = AddPlatform(288, 64, 1);
  UpdatePlatforms();
  EXPECT_EQ(left.x, 192);
  EXPECT_EQ(left.mode, 1);
  EXPECT_EQ(right.x, 288);
  EXPECT_EQ(right.mode, 0);
  UpdatePlatforms();
  EXPECT_EQ(left.x, 194);
  EXPECT_EQ(right.x, 286);
}

// Mode 2 rises and mode 3 sinks. On meeting a tile, a vertical platform reverses but keeps the
// position where it met it (126 and 290), and moves back only on the next frame.
TEST_F(PlatformTest, VerticalPlatformsTurnWithoutSteppingBack) {
  SetTileId(2, 3, kWallId);   // ceiling, y 96-127
  SetTileId(4, 10, kWallId);  // floor, y 320-351
  MovingPlatform& rising = AddPlatform(64, 128, 2);
  MovingPlatform& sinking = AddPlatform(128, 288, 3);
  UpdatePlatforms();
  EXPECT_EQ(rising.y, 126) << "stays where it met the ceiling this frame";
  EXPECT_EQ(rising.mode, 3);
  EXPECT_EQ(sinking.y, 290);
  EXPECT_EQ(sinking.mode, 2);
  UpdatePlatforms();
  EXPECT_EQ(rising.y, 128);
  EXPECT_EQ(sinking.y, 288);
}

// After moving from 194 to 192, a rising platform looks two tiles above its top, at y 128 to 159.
// A one-way floor or a wall there turns it; the attribute-9 tile and an empty cell do not.
TEST_F(PlatformTest, RisingPlatformsKeepHeadroomAboveOneWayFloorsAndWalls) {
  const struct {
    int id;
    int turns;
  } cases[] = {{52, 1}, {kWallId, 1}, {51, 0}, {0, 0}};
  for (const auto& c : cases) {
    // Each case starts from empty objects so the previous platform does not count.
    mapObjects = MapObjects{};
    SetTileId(2, 4, c.id);  // y 128-159: two tiles above a top at y 192
    MovingPlatform& rising = AddPlatform(64, 194, 2);
    UpdatePlatforms();
    EXPECT_EQ(rising.y, 192) << c.id;
    EXPECT_EQ(rising.mode, c.turns ? 3 : 2) << c.id;
  }
}

// Over a 240-frame clock, mode 4 is present at 0 to 119, mode 5 at 60 to 179, mode 6 at 120 to
// 239, and mode 7 at 0 to 59 and 180 to 239. Modes 0 to 3 are always present.
TEST_F(PlatformTest, BlinkingPlatformsFollowTheClockWindows) {
  const struct {
    int mode, clock, present;
  } cases[] = {
      {4, 0, 1},   {4, 119, 1}, {4, 120, 0}, {4, 239, 0}, {5, 59, 0},  {5, 60, 1},
      {5, 179, 1}, {5, 180, 0}, {6, 119, 0}, {6, 120, 1}, {6, 239, 1}, {7, 0, 1},
      {7, 59, 1},  {7, 60, 0},  {7, 179, 0}, {7, 180, 1}, {0, 130, 1}, {3, 200, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PlatformPresentAt(c.mode, c.clock), c.present) << c.mode << " at " << c.clock;
  }
  for (int mode = 4; mode <= 7; ++mode) AddPlatform(32 * mode, 64, mode);
  for (int frame = 0; frame < 240; ++frame) {
    // The clock is read before the update. Visibility after the update must match that value, and
    // then the clock advances.
    const int clock = mapObjects.platformClock;
    ASSERT_EQ(clock, frame);
    UpdatePlatforms();
    for (int i = 0; i < 4; ++i) {
      ASSERT_EQ(mapObjects.platforms[i].visible, PlatformPresentAt(4 + i, clock))
          << "mode " << 4 + i << " at clock " << clock;
      ASSERT_EQ(mapObjects.platforms[i].x, 32 * (4 + i)) << "blinking platforms stand still";
    }
  }
  EXPECT_EQ(mapObjects.platformClock, 0) << "the clock wraps at 240";
}

// With no platforms, the clock and the riding index are left untouched.
TEST_F(PlatformTest, AMapWithoutPlatformsLeavesClockAndRidingAlone) {
  mapObjects.platformClock = 17;
  player.ridingPlatform = 5;
  UpdatePlatforms();
  EXPECT_EQ(mapObjects.platformClock, 17);
  EXPECT_EQ(player.ridingPlatform, 5);
}

// Mode 9 neither moves nor shows, and a player falling onto it is not taken.
TEST_F(PlatformTest, AnUnknownModeIsInert) {
  MovingPlatform& odd = AddPlatform(320, 640, 9);
  PlaceFallingPlayer(300, 640);
  UpdatePlatforms();
  EXPECT_EQ(odd.x, 320);
  EXPECT_EQ(odd.visible, 0);
  EXPECT_EQ(player.ridingPlatform, -1);
}

// Landing records platform index 0 as the one ridden, snaps the player to 576, zeroes the vertical
// speed and clears airborne. The same update carries the player 2 px right, from 300.5 to 302.5.
TEST_F(PlatformTest, LandingOnAPlatformHoldsAndCarriesThePlayer) {
  LoadJumpSound();
  AddPlatform(320, 640, 1);  // moving right
  PlaceFallingPlayer(300.5, 640);
  UpdatePlatforms();
  EXPECT_EQ(player.ridingPlatform, 0);
  EXPECT_EQ(player.exactY, 576.0);
  EXPECT_EQ(player.velY, 0.0);
  EXPECT_EQ(player.airborne, 0);
  EXPECT_DOUBLE_EQ(player.exactX, 302.5);
  EXPECT_EQ(JumpSounds(), 1);
  UpdatePlatforms();
  EXPECT_EQ(player.ridingPlatform, 0);
  EXPECT_DOUBLE_EQ(player.exactX, 304.5);
  EXPECT_EQ(JumpSounds(), 1) << "no landing sound while already riding";
}

// A rising platform moves to 638 before the landing, so the player is held at 638 − 64 and then
// carried 2 px up, ending at 572.
TEST_F(PlatformTest, VerticalPlatformsCarryThePlayerUpAndDown) {
  AddPlatform(320, 640, 2);
  AddPlatform(640, 640, 3);
  PlaceFallingPlayer(300, 640);
  UpdatePlatforms();
  EXPECT_EQ(player.ridingPlatform, 0);
  EXPECT_EQ(player.exactY, 638 - 64 - 2) << "held on the risen top, then carried up";
  // Clearing the riding index lets the player land on the sinking platform, which has moved twice
  // by now.
  PlaceFallingPlayer(620, 640);
  player.ridingPlatform = -1;
  UpdatePlatforms();
  EXPECT_EQ(player.ridingPlatform, 1);
  EXPECT_EQ(player.exactY, 644 - 64 + 2) << "the sinking platform has moved twice";
}

// The platform stands at x 320 and y 640. Only x from 277 to 331 is taken, and exactY from 575 to
// 591, which puts the feet from 640 to 656, at most 16 px below the top. Every case that is taken
// snaps exactY to 576.
TEST_F(PlatformTest, TheFeetMustBeOverThePlatformTop) {
  AddPlatform(320, 640, 4);  // standing still, present at clock 0
  const struct {
    double x, y;
    int taken;
  } cases[] = {
      {331, 580, 1}, {332, 580, 0}, {277, 580, 1}, {276, 580, 0},
      {300, 575, 1}, {300, 574, 0}, {300, 591, 1}, {300, 592, 0},
  };
  for (const auto& c : cases) {
    // Resetting the clock keeps this mode-4 platform present for every case.
    mapObjects.platformClock = 0;
    player = PlayerState{};
    player.exactX = c.x;
    player.exactY = c.y;
    player.velY = 1.0;
    player.airborne = 1;
    UpdatePlatforms();
    EXPECT_EQ(player.ridingPlatform, c.taken ? 0 : -1) << c.x << ", " << c.y;
    EXPECT_EQ(player.exactY, c.taken ? 576.0 : c.y) << c.x << ", " << c.y;
  }
}

// RidePlatforms decides the riding state alone. A grounded player with 1 passed is not taken, an
// existing rider is kept, and a rising player is dropped without any change to its speed.
TEST_F(PlatformTest, GroundAndRisingPlayersAreNotTaken) {
  AddPlatform(320, 640, 4);
  PlaceFallingPlayer(300, 640);
  player.airborne = 0;
  RidePlatforms(1);
  EXPECT_EQ(player.ridingPlatform, -1) << "standing on the tiles beside the platform";
  player.ridingPlatform = 0;
  RidePlatforms(1);
  EXPECT_EQ(player.ridingPlatform, 0) << "already riding: kept even with ground under the feet";
  PlaceFallingPlayer(300, 640);
  player.velY = -5.0;
  player.ridingPlatform = 0;
  RidePlatforms(0);
  EXPECT_EQ(player.ridingPlatform, -1) << "rising through the platform";
  EXPECT_EQ(player.velY, -5.0);
}

// Feet resting on wall tiles beside a platform top do not start a ride. A player already riding
// keeps the platform on the same tiles.
TEST_F(PlatformTest, APlayerOnTheTilesBesideAPlatformTopIsNotTaken) {
  SetTileId(9, 20, kWallId);  // the floor under both feet, top at y 640
  SetTileId(10, 20, kWallId);
  AddPlatform(340, 640, 4);
  player.exactX = 300;
  player.exactY = 576;
  player.airborne = 0;
  UpdatePlatforms();
  EXPECT_EQ(player.ridingPlatform, -1);
  player.ridingPlatform = 0;
  mapObjects.platformClock = 0;
  UpdatePlatforms();
  EXPECT_EQ(player.ridingPlatform, 0) << "a rider stays on its platform";
}

// Landing at clock 119 is the last present frame of mode 4. At clock 120 the platform hides and
// the rider is released where it stands, not snapped back to 576.
TEST_F(PlatformTest, ABlinkingPlatformThatVanishesDropsThePlayer) {
  AddPlatform(320, 640, 4);
  mapObjects.platformClock = 119;
  PlaceFallingPlayer(300, 640);
  UpdatePlatforms();
  ASSERT_EQ(player.ridingPlatform, 0);
  ASSERT_EQ(player.exactY, 576.0);
  player.exactY = 577.0;  // as if the player had moved a little since
  UpdatePlatforms();      // clock 120: the platform is gone
  EXPECT_EQ(mapObjects.platforms[0].visible, 0);
  EXPECT_EQ(player.ridingPlatform, -1);
  EXPECT_EQ(player.exactY, 577.0) << "no longer held";
}

// ---- gates -----------------------------------------------------------------------------------

class GateTest : public WorldTest {
 protected:
  // Ruins 1-4: gate 1 stands at (36, 8) in front of the wall at column 37, rows 5-12.
  void SaveRuinsMap(int gateCellAttr = 0) {
    // A wall fills column 37, rows 5 to 12. Gate 1 is registered at (36, 8) on tile 53, whose
    // attribute a test can choose.
    MapBuilder map;
    map.Attr(kWallId, 12).Attr(53, gateCellAttr).Fill(37, 5, 37, 12, kWallId).Tile(36, 8, 53);
    map.Gate(1, 36, 8);
    SaveMap("Ruins_1-4", map);
  }
  // Only velX's sign matters: positive faces right, negative faces left, and 0 uses its own range.
  void FacePlayer(double velX, int posX, int posY) {
    player.velX = velX;
    player.posX = posX;
    player.posY = posY;
  }
};

// Facing right, the gate opens from x 1104 but not at 1103 or 1136. Facing left, it opens from
// 1136 but not at 1135. Standing still, it opens from 1120 but not at 1119. Vertically, y 200 to
// 279 counts.
TEST_F(GateTest, AGateOpensWhenThePlayerFacesItAtCloseRange) {
  SaveRuinsMap();
  const struct {
    double velX;
    int posX, posY;
    int opens;
  } cases[] = {
      {1.0, 1104, 248, 1},  {1.0, 1103, 248, 0}, {1.0, 1136, 248, 0}, {-1.0, 1136, 248, 1},
      {-1.0, 1135, 248, 0}, {0.0, 1120, 248, 1}, {0.0, 1119, 248, 0}, {1.0, 1104, 200, 1},
      {1.0, 1104, 199, 0},  {1.0, 1104, 279, 1}, {1.0, 1104, 280, 0},
  };
  for (const auto& c : cases) {
    ResetGame();
    ASSERT_EQ(Load("Ruins_1-4"), 1);
    FacePlayer(c.velX, c.posX, c.posY);
    OpenGateAhead();
    EXPECT_EQ(mapObjects.gates[1].closed, c.opens ? 0 : 1)
        << "velX " << c.velX << " at " << c.posX << ", " << c.posY;
    // Opening is recorded in progress for the stage, and the wall cell behind it is cleared.
    EXPECT_EQ(progress.gateOpened[areaState.stageIndex][1], c.opens) << c.posX;
    EXPECT_EQ(TileIdAt(37, 8), c.opens ? 0 : kWallId) << c.posX;
  }
}

TEST_F(GateTest, OpeningFlashesWhiteAndStaysOpenAfterAReload) {
  // Both screen images must exist before OpenGateAhead draws the fade.
  RecreateScreenImage(&shell.screenSnapshot);  // made at start-up in the game
  RecreateScreenImage(&shell.fadeTarget);
  SaveRuinsMap();
  ASSERT_EQ(Load("Ruins_1-4"), 1);
  const int stage = areaState.stageIndex;
  // Ruins_1-4 is stage 119, which indexes gateOpened in the other tests.
  EXPECT_EQ(stage, 119);
  FacePlayer(2.0, 1104, 248);
  OpenGateAhead();
  // The whole column 37, rows 5 to 12, is cleared, not only the row in front of the gate.
  for (int row = 5; row <= 12; ++row) EXPECT_EQ(TileIdAt(37, row), 0) << row;
  EXPECT_EQ(TileIdAt(37, 4), 0);
  // The fade has run to white by the time OpenGateAhead returns. The snapshot also holds white, so
  // the next fade starts from it.
  EXPECT_EQ(shell.pendingFade, 2);
  EXPECT_EQ(shell.skipFadeOnce, 1);
  const uint32_t* frame = platform::BackBufferPixels();
  EXPECT_EQ(frame[240 * 640 + 320] & 0xFFFFFF, 0xFFFFFFu) << "the fade ends on white";
  int width = 0;
  int height = 0;
  const uint32_t* snapshot = platform::ImagePixels(shell.screenSnapshot, &width, &height);
  ASSERT_NE(snapshot, nullptr);
  EXPECT_EQ(snapshot[240 * 640 + 320] & 0xFFFFFF, 0xFFFFFFu) << "the next fade starts from white";
  // The reload reads gateOpened and clears the wall again.
  ASSERT_EQ(Load("Ruins_1-4"), 1);
  EXPECT_EQ(mapObjects.gates[1].closed, 0);
  EXPECT_EQ(TileIdAt(37, 12), 0);
  EXPECT_EQ(TileIdAt(37, 5), 0);
}

// With attribute 11 on the gate cell, nothing opens and no fade is queued.
TEST_F(GateTest, AGateInASolidCellNeitherOpensNorChangesTheMap) {
  SaveRuinsMap(11);
  ASSERT_EQ(Load("Ruins_1-4"), 1);
  FacePlayer(1.0, 1104, 248);
  OpenGateAhead();
  EXPECT_EQ(mapObjects.gates[1].closed, 1);
  EXPECT_EQ(TileIdAt(37, 8), kWallId);
  EXPECT_EQ(shell.pendingFade, 0);
}

// ---- map edits -------------------------------------------------------------------------------

struct CellRect {
  // Inclusive cell corners: the first and last column and row.
  int column0, row0, column1, row1;
};

class MapEditTest : public WorldTest {
 protected:
  // A map of wall tiles around and over the cells an edit touches.
  void SaveWalledMap(const std::string& name, const CellRect& rect) {
    MapBuilder map;
    map.Fill(rect.column0 - 1, rect.row0 - 1, rect.column1 + 1, rect.row1 + 1, kWallId);
    map.RandomSpawn(0, 1).RandomSpawn(8, 1);
    SaveMap(name, map);
  }
  // Cells in rect are 0, the ring around it still wall.
  void ExpectCleared(const CellRect& rect, const std::string& what) {
    for (int column = rect.column0 - 1; column <= rect.column1 + 1; ++column) {
      for (int row = rect.row0 - 1; row <= rect.row1 + 1; ++row) {
        const bool inside = column >= rect.column0 && column <= rect.column1 && row >= rect.row0 &&
                            row <= rect.row1;
        ASSERT_EQ(TileIdAt(column, row), inside ? 0 : kWallId)
            << what << ": cell (" << column << ", " << row << ")";
      }
    }
  }
};

// Each opened gate clears a fixed cell rectangle on its map whenever the map loads. Ruins_1-4 has
// two such gates.
TEST_F(MapEditTest, OpenedGatesClearTheirWallsOnEveryLoad) {
  const struct {
    const char* map;
    int gate;
    CellRect cleared;
  } cases[] = {
      {"Practice_2-2", 0, {21, 24, 21, 28}}, {"Slime_2-1", 0, {32, 15, 33, 15}},
      {"Slime_3-1", 0, {69, 45, 70, 45}},    {"Main_4-4", 0, {31, 45, 32, 45}},
      {"Blue_1-3", 0, {14, 26, 15, 26}},     {"Blue_1-5", 0, {62, 42, 62, 44}},
      {"Ruins_5-3", 0, {57, 39, 57, 45}},    {"Ruins_5-4", 0, {18, 22, 18, 28}},
      {"Ruins_1-4", 0, {65, 16, 65, 23}},    {"Ruins_1-4", 1, {37, 5, 37, 12}},
  };
  for (const auto& c : cases) {
    ResetGame();
    SaveWalledMap(c.map, c.cleared);
    ASSERT_EQ(Load(c.map), 1);
    const uint32_t untouched = TileMapHash();
    const int stage = StageIndexOf(c.map);
    // Gate 2 has no edit on any of these maps. Opening it must leave the grid hash unchanged.
    progress.gateOpened[stage][2] = 1;  // a gate without an edit changes nothing
    ASSERT_EQ(Load(c.map), 1);
    EXPECT_EQ(TileMapHash(), untouched) << c.map;
    progress.gateOpened[stage][c.gate] = 1;
    // Two loads show the edit is applied on every load of the map, not once.
    for (int load = 0; load < 2; ++load) {
      ASSERT_EQ(Load(c.map), 1);
      ExpectCleared(c.cleared, c.map);
      EXPECT_EQ(mapObjects.gates[c.gate].closed, 0);
    }
  }
}

// Besides clearing its wall, the opened Practice_2-2 gate appends a platform at cell (18, 29)
// moving right.
TEST_F(MapEditTest, TheTutorialGateAddsAMovingPlatform) {
  SaveWalledMap("Practice_2-2", {21, 24, 21, 28});
  progress.gateOpened[StageIndexOf("Practice_2-2")][0] = 1;
  ASSERT_EQ(Load("Practice_2-2"), 1);
  ASSERT_EQ(mapObjects.platformCount, 1);
  const MovingPlatform& platform = mapObjects.platforms[0];
  EXPECT_EQ(platform.x, 18 * 32);
  EXPECT_EQ(platform.y, 29 * 32);
  EXPECT_EQ(platform.mode, 1);
  EXPECT_EQ(platform.visible, 1);
  // With the platform table already full, the wall still opens and nothing overflows.
  MapBuilder full;
  full.Fill(20, 23, 22, 29, kWallId);
  for (int i = 0; i < kMaxPlatforms; ++i) full.Platform(i, 1, 0);
  SaveMap("Practice_2-2", full);
  ASSERT_EQ(Load("Practice_2-2"), 1);
  EXPECT_EQ(mapObjects.platformCount, kMaxPlatforms);
  EXPECT_EQ(TileIdAt(21, 26), 0);
}

// Every other boss being beaten must leave this room walled with spawn 8 still allowed. Only this
// boss's win clears the room and every random-spawn entry. Maps of the same layout share their
// rectangles.
TEST_F(MapEditTest, BeatenBossesOpenTheirRoomsAndKeepThemEmpty) {
  const struct {
    int boss;
    const char* map;
    CellRect cleared;
  } cases[] = {
      {0, "Slime_1-2", {21, 36, 21, 40}},   {1, "Blue_1-4", {68, 34, 71, 34}},
      {2, "Dark_1-1", {64, 29, 64, 32}},    {3, "Tower_3-1", {56, 38, 56, 42}},
      {4, "Ruins_5-1", {57, 41, 57, 44}},   {5, "Stone_4-4", {59, 24, 59, 28}},
      {6, "Fantasy_3-3", {34, 21, 34, 25}}, {7, "Temple_4-4", {49, 20, 49, 23}},
      {8, "Earth_1-4", {68, 40, 68, 45}},   {9, "Main_4-1", {21, 36, 21, 40}},
      {10, "Seal_2-1", {68, 34, 71, 34}},   {11, "Seal_3-1", {64, 29, 64, 32}},
      {12, "Seal_4-1", {56, 38, 56, 42}},   {13, "Seal_5-1", {57, 41, 57, 44}},
  };
  for (const auto& c : cases) {
    ResetGame();
    SaveWalledMap(c.map, c.cleared);
    progress.bossDefeated.fill(1);
    progress.bossDefeated[c.boss] = 0;
    ASSERT_EQ(Load(c.map), 1);
    EXPECT_EQ(TileIdAt(c.cleared.column0, c.cleared.row0), kWallId) << c.map << ": boss alive";
    EXPECT_EQ(mapRecord.randomSpawnAllowed[8], 1) << c.map;
    progress.bossDefeated.fill(0);
    progress.bossDefeated[c.boss] = 1;
    for (int load = 0; load < 2; ++load) {
      ASSERT_EQ(Load(c.map), 1);
      ExpectCleared(c.cleared, c.map);
      EXPECT_EQ(mapRecord.randomSpawnAllowed, decltype(mapRecord.randomSpawnAllowed){}) << c.map;
    }
  }
}

// ApplyBossClear clears the loaded room straight away. Its argument must match this map's boss, so
// boss 1 leaves the enemies and bullets of Slime_1-2 alone.
TEST_F(MapEditTest, ABeatenBossLeavesItsRoomEmpty) {
  SaveWalledMap("Slime_1-2", {21, 36, 21, 40});
  ASSERT_EQ(Load("Slime_1-2"), 1);
  enemies[3].life = 40;
  enemyCount = 1;
  spawnTimer = 30;
  pools.bullets[9].active = 1;
  pools.liveBullets = 1;
  progress.bossDefeated[1] = 1;
  ApplyBossClear(1);  // another boss's room
  EXPECT_EQ(enemyCount, 1);
  EXPECT_EQ(pools.liveBullets, 1);
  // Boss 0's clear removes the wall, every enemy and bullet, the spawn timer and spawn 0.
  progress.bossDefeated[0] = 1;
  ApplyBossClear(0);
  EXPECT_EQ(TileIdAt(21, 38), 0);
  EXPECT_EQ(enemies[3].life, 0);
  EXPECT_EQ(enemyCount, 0);
  EXPECT_EQ(spawnTimer, 0);
  EXPECT_EQ(pools.bullets[9].active, 0);
  EXPECT_EQ(pools.liveBullets, 0);
  EXPECT_EQ(mapRecord.randomSpawnAllowed[0], 0);
}

// Each case reaches one piece of progress and expects exactly these cells on its map on every
// load. Counting non-wall cells shows that nothing else in the grid changed.
TEST_F(MapEditTest, ProgressShowsOnItsMapsOnEveryLoad) {
  struct TileWrite {
    int column, row, id;
  };
  const struct {
    const char* map;
    std::function<void()> reach;
    std::vector<TileWrite> tiles;
  } cases[] = {
      {"Home_1-1",
       [] { progress.bossDefeated[0] = 1; },
       {{45, 45, 43},
        {46, 45, 4},
        {47, 45, 6},
        {48, 45, 40},
        {45, 46, 51},
        {46, 46, 0},
        {47, 46, 0},
        {48, 46, 48}}},
      {"Blue_2-1",
       [] { progress.bossDefeated[1] = 1; },
       {{71, 8, 209}, {71, 9, 217}, {68, 8, 192}, {68, 9, 200}}},
      {"Dark_1-2",
       [] { progress.bossDefeated[2] = 1; },
       {{72, 39, 209}, {72, 40, 217}, {70, 39, 192}, {70, 40, 200}}},
      {"Tower_2-5",
       [] { progress.bossDefeated[3] = 1; },
       {{45, 28, 209}, {45, 29, 217}, {43, 28, 192}, {43, 29, 200}}},
      {"Ruins_1-5",
       [] { progress.bossDefeated[4] = 1; },
       {{9, 20, 209}, {9, 21, 217}, {7, 20, 192}, {7, 21, 200}}},
      {"Practice_1-1", [] { progress.areaVisited[0] = 1; }, {{2, 43, 208}, {2, 44, 216}}},
      {"Main_4-4",
       [] { progress.areaVisited[1] = 1; },
       {{18, 16, 177}, {18, 17, 185}, {16, 16, 192}, {16, 17, 200}}},
      {"Main_4-4",
       [] { progress.areaVisited[2] = 1; },
       {{26, 16, 179}, {26, 17, 187}, {28, 16, 192}, {28, 17, 200}}},
      {"Main_4-4",
       [] { progress.areaVisited[3] = 1; },
       {{43, 16, 178}, {43, 17, 186}, {41, 16, 192}, {41, 17, 200}}},
      {"Main_4-4",
       [] { progress.areaVisited[4] = 1; },
       {{51, 16, 176}, {51, 17, 184}, {53, 16, 192}, {53, 17, 200}}},
      {"Main_4-4",
       [] {
         // The four treasures are reached together, because the bridge edit needs all of them.
         for (const ItemSlot item : {FireRuby, AquaSapphire, WindEmerald, EarthDiamond})
           progress.items[item] = 1;
       },
       {{32, 19, 23},
        {33, 19, 23},
        {34, 19, 23},
        {35, 19, 23},
        {36, 19, 23},
        {37, 19, 23},
        {36, 17, 209},
        {36, 18, 217},
        {33, 17, 192},
        {33, 18, 200}}},
  };
  for (const auto& c : cases) {
    ResetGame();
    MapBuilder map;
    // The whole field is wall, so any cell an edit writes differs from kWallId.
    map.Fill(0, 0, kMapColumns - 1, kMapRows - 1, kWallId);
    SaveMap(c.map, map);
    ASSERT_EQ(Load(c.map), 1);
    for (const TileWrite& write : c.tiles) {
      ASSERT_EQ(TileIdAt(write.column, write.row), kWallId) << c.map << ": not yet reached";
    }
    c.reach();
    int changed = 0;
    for (int load = 0; load < 2; ++load) {
      ASSERT_EQ(Load(c.map), 1);
      for (const TileWrite& write : c.tiles) {
        ASSERT_EQ(TileIdAt(write.column, write.row), write.id)
            << c.map << ": cell (" << write.column << ", " << write.row << ")";
      }
      changed = 0;
      // Counts over the whole grid. Listed writes whose id is kWallId would not count, so the
      // expected number filters them out.
      for (const int id : tileMap.cells) changed += id != kWallId;
    }
    EXPECT_EQ(changed,
              static_cast<int>(std::count_if(c.tiles.begin(), c.tiles.end(),
                                             [](const TileWrite& w) { return w.id != kWallId; })))
        << c.map << ": nothing else changes";
  }
}

// Three treasures are not enough for the bridge cell (32, 19).
TEST_F(MapEditTest, TheBridgeNeedsAllFourTreasures) {
  MapBuilder map;
  map.Fill(30, 15, 55, 20, kWallId);
  SaveMap("Main_4-4", map);
  progress.items[FireRuby] = 1;
  progress.items[AquaSapphire] = 1;
  progress.items[WindEmerald] = 1;
  ASSERT_EQ(Load("Main_4-4"), 1);
  EXPECT_EQ(TileIdAt(32, 19), kWallId);
  // All lines of one map apply together.
  progress.items[EarthDiamond] = 1;
  // With every area visited as well, the bridge and all four area marks land on the same load.
  progress.areaVisited.fill(1);
  ASSERT_EQ(Load("Main_4-4"), 1);
  EXPECT_EQ(TileIdAt(32, 19), 23);
  EXPECT_EQ(TileIdAt(18, 16), 177);
  EXPECT_EQ(TileIdAt(26, 16), 179);
  EXPECT_EQ(TileIdAt(43, 16), 178);
  EXPECT_EQ(TileIdAt(51, 16), 176);
}

}  // namespace
