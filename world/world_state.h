// The world's global records: the loaded map (names, flags, pictures, placed enemies), its
// objects (treasure boxes, gates, platforms), the current area and stage, the camera, the tile
// overlay animation and the area-name banner. The grid itself is in tile_map.h.
#pragma once

#include <array>

#include "shell/text_buffer.h"
#include "world/map_file.h"

constexpr int kUnnumberedStage = 1;  // stage of a map name outside the numbering (see areas.h)

struct TreasureBox {
  int column = 0;
  int row = 0;
  int contents = 0;  // 0-37
  int closed = 0;    // 1 = not yet opened
};

struct Gate {
  int column = 0;
  int row = 0;
  int closed = 0;  // 1 = a closed gate stands here; 0 = no gate or opened
};

struct MovingPlatform {
  int x = 0;        // pixels, left edge
  int y = 0;        // pixels, top edge
  int mode = 0;     // 0-3 moving left, right, up, down; 4-7 blinking
  int visible = 0;  // 1 after loading; blinking platforms switch it
};

struct MapObjects {
  std::array<TreasureBox, kMaxTreasureBoxes> boxes{};
  int boxCount = 0;
  std::array<Gate, kGateCount> gates{};
  std::array<MovingPlatform, kMaxPlatforms> platforms{};
  int platformCount = 0;
  int platformClock = 0;  // frames, 0-239
};

constexpr std::array<int, kTilePictureCount> NoTileHandles() {
  std::array<int, kTilePictureCount> handles{};
  handles.fill(-1);
  return handles;
}

// The loaded map besides its grid and objects. The tile handles index the tile-set sheet by
// tile id (ids 1-223); -1 is no picture.
struct MapRecord {
  std::array<int, kMapFlagCount> mapFlags{};  // 0/1
  // Cells, held within 2^20 of the field so that pixels made from them cannot overflow.
  std::array<PlacedEnemy, kMaxPlacedEnemies> placedEnemies{};
  int placedEnemyCount = 0;
  std::array<int, kRandomSpawnKinds> randomSpawnAllowed{};
  int enemySetNumber = 0;  // as the map names it, 1-12
  std::array<int, kTilePictureCount> tileHandles = NoTileHandles();
  int backgroundHandle = -1;  // 640 x 480, wraps; -1 none
  // The outcome of the last LoadMap: kOk, or why the map was refused and the world left empty.
  MapFileStatus loadStatus = MapFileStatus::kOk;
  // The neighbour last refused from the map loaded now: a player pressing against that edge
  // makes the move every frame, and the file is checked and the refusal said only once.
  TextBuffer refusedNeighbour;
};

// Names remembered between loads, so that pictures and music reload only when they change.
struct MapNames {
  TextBuffer currentMapName;  // "Prefix_X-Y"
  TextBuffer tileSetName;
  TextBuffer backgroundName;
};

struct AreaState {
  TextBuffer areaPrefix;   // prefix of the last area entered; "" makes the next load enter
  TextBuffer displayName;  // "" when the prefix is not a known area
  int firstStage = 0;
  int mapsPerRow = 0;
  int spawnInterval = 0;    // frames between random spawns
  int maxRandomSpawns = 0;  // random spawns alive at once
  int stageIndex = 0;       // 0-199: indexes the progress tables
  int mapX = 1;             // the map's column and row within its area
  int mapY = 1;
};

struct AreaBanner {
  int handle = -1;
  int width = 0;   // pixels
  int clock = -1;  // frames since the area was entered; -1 = not shown
};

// Map coordinates of the view's top-left corner: x 0-1792, y 0-1024.
struct Camera {
  int x = 0;
  int y = 0;
};

// The glow drawn over tiles with attributes 3-5: six frames and a slow vertical bob.
struct OverlayAnimation {
  int frame = 0;          // 0-5
  int tick = 0;           // frames, 0-5
  int waveOffset = 0;     // pixels
  int waveDirection = 1;  // +1 or -1
  int waveStep = 0;       // 0-8
};

extern MapRecord mapRecord;
extern MapNames mapNames;
extern MapObjects mapObjects;
extern AreaState areaState;
extern AreaBanner areaBanner;
extern Camera camera;
extern OverlayAnimation overlayAnim;

// A new game's world: empty grid and attribute table, map 1-1, stage 0, no remembered area,
// tile set, background or map name, no background picture, no banner.
void ResetWorldForNewGame();
// Every world record back to its start value (tests). Kit pictures are not freed here.
void ResetWorldState();
