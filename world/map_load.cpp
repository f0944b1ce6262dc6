// LoadMap and ChangeMapAtEdge: the map file into the world records, the pictures, music, area
// and stage that follow it, and the progress that is applied again on every load.
#include "world/map_load.h"

#include <algorithm>

#include "enemies/enemy.h"
#include "enemies/enemy_spawn.h"
#include "items/progress.h"
#include "platform/kit.h"
#include "player/player_state.h"
#include "player/pools.h"
#include "scenes/title.h"
#include "shell/assets.h"
#include "shell/settings.h"
#include "shell/shell_state.h"
#include "world/areas.h"
#include "world/map_file.h"
#include "world/map_objects.h"
#include "world/tile_map.h"
#include "world/world_state.h"

namespace {

constexpr const char* kFallbackMusic = "BGM_Main.mp3";
constexpr int kTileSheetColumns = 8;
constexpr int kTileSheetRows = 28;
// Object cells from a file are kept within this many cells of the field before they become
// pixels, so that no later pixel arithmetic on them can overflow.
constexpr int kMaxObjectCell = 1 << 20;

// Wrapped positions after a map change (pixels).
constexpr int kWrapToRight = 2384;
constexpr int kWrapToLeft = -16;
constexpr int kWrapToBottom = 1472;
constexpr int kWrapToTop = -32;
constexpr double kPopUpSpeed = -13.0;  // entering from below pops the player up through the floor

int ClampCell(int cell) { return std::clamp(cell, -kMaxObjectCell, kMaxObjectCell); }

int CellToPixels(int cell) { return ClampCell(cell) * kTilePixels; }

// Step 1: the records that the file refills, and the run-time state that belongs to one map.
void ClearMapRecords() {
  ResetTileMap();
  overlayAnim = OverlayAnimation{};
  ClearEnemyPool();
  // The enemy life bar is hidden. A boss defeat sequence goes on: a player who walks off the map
  // during its explosions still sees the flash and the message on the next one.
  spawnTimer = 0;
  enemyBarTimer = 0;
  ClearDroppedItems();
  mapObjects = MapObjects{};
  ClearTempBlocks();
  mapRecord.mapFlags.fill(0);
  mapRecord.placedEnemies = {};
  mapRecord.placedEnemyCount = 0;
  mapRecord.randomSpawnAllowed.fill(0);
  mapRecord.refusedNeighbour.clear();
}

// Step 2, after the file has been read and checked as a whole.
void TakeMapContents(const MapData& map) {
  tileMap = map.tiles;
  tileAttrTable = map.attrs;
  for (int i = 0; i < map.enemyCount; ++i) {
    const PlacedEnemy& entry = map.enemies[i];
    mapRecord.placedEnemies[i] = {ClampCell(entry.column), ClampCell(entry.row),
                                  entry.templateSlot};
  }
  mapRecord.placedEnemyCount = map.enemyCount;
  mapRecord.randomSpawnAllowed = map.randomSpawnAllowed;
  for (int i = 0; i < map.boxCount; ++i) {
    const MapBoxEntry& entry = map.boxes[i];
    mapObjects.boxes[i] = {entry.column, entry.row, entry.contents, 1};
  }
  mapObjects.boxCount = map.boxCount;
  for (int i = 0; i < kGateCount; ++i) {
    const MapGateEntry& entry = map.gates[i];
    mapObjects.gates[i] = {entry.column, entry.row, entry.closed == 1 ? 1 : 0};
  }
  // Cells for now; step 11 turns them into pixels.
  for (int i = 0; i < map.platformCount; ++i) {
    const MapPlatformEntry& entry = map.platforms[i];
    mapObjects.platforms[i] = {entry.column, entry.row, entry.mode, 0};
  }
  mapObjects.platformCount = map.platformCount;
  for (int i = 0; i < kMapFlagCount; ++i) mapRecord.mapFlags[i] = map.mapFlags[i] == 1 ? 1 : 0;
}

MapFileStatus ReadNamedMap(const TextBuffer& name, MapData* map) {
  if (!IsSafeMapName(name)) return MapFileStatus::kUnsafeName;
  return ReadMapFile(MapFilePath(name), map);
}

void FreeTileSet() {
  for (int& handle : mapRecord.tileHandles) {
    DeleteImage(handle);
    handle = -1;
  }
}

// Step 3.
void ApplyTileSet(const TextBuffer& name) {
  if (name == mapNames.tileSetName) return;
  mapNames.tileSetName = name;
  FreeTileSet();
  if (name.empty()) return;
  LoadSpriteSheet(GamePath("\\data\\" + name).c_str(), kTilePictureCount, kTileSheetColumns,
                  kTileSheetRows, kTilePixels, kTilePixels, mapRecord.tileHandles.data());
}

// Step 4.
void ApplyBackground(const TextBuffer& name) {
  if (name == mapNames.backgroundName) return;
  mapNames.backgroundName = name;
  DeleteImage(mapRecord.backgroundHandle);
  mapRecord.backgroundHandle = -1;
  if (name.empty()) return;
  mapRecord.backgroundHandle = LoadImage(GamePath("\\data\\" + name).c_str(), 0);
}

// Step 5: maps that share their music never restart it.
void ApplyMusic(const TextBuffer& name) {
  if (name == music.currentMusicName) return;
  if (name.empty()) {
    StopMusic();
    music.currentMusicName.clear();
    return;
  }
  TextBuffer file = name;
  if (!FileExists(GamePath("\\sound\\" + file))) file = kFallbackMusic;
  if (file == music.currentMusicName) return;
  music.currentMusicName = file;
  StopMusic();
  StartMusicFile(file);
}

// Step 11.
void PlacePlatforms() {
  for (int i = 0; i < mapObjects.platformCount; ++i) {
    MovingPlatform& platform = mapObjects.platforms[i];
    platform.x = CellToPixels(platform.x);
    platform.y = CellToPixels(platform.y);
    platform.visible = 1;
  }
}

// Step 12.
void RestoreOpenedBoxes() {
  const auto& opened = progress.boxOpened[areaState.stageIndex];
  for (int i = 0; i < kMaxTreasureBoxes; ++i) {
    if (opened[i] == 1) mapObjects.boxes[i].closed = 0;
  }
}

// Step 13.
void RestoreOpenedGates() {
  const auto& opened = progress.gateOpened[areaState.stageIndex];
  for (int i = 0; i < kGateCount; ++i) {
    if (opened[i] != 1) continue;
    mapObjects.gates[i].closed = 0;
    ApplyGateEdit(i);
  }
}

// The name of the map beside the current one, in the direction the player has left the field.
bool NeighbourMapName(TextBuffer* name) {
  const TextBuffer code = MapCodeOf(mapNames.currentMapName);
  if (code.empty()) return false;
  int x = ParseDecimal(code.substr(0, 1));
  int y = ParseDecimal(code.substr(2, 1));
  if (player.posX > kEdgeRight)
    ++x;
  else if (player.posX < kEdgeLeft)
    --x;
  if (player.posY > kEdgeBottom)
    ++y;
  else if (player.posY < kEdgeTop)
    --y;
  *name = AreaPrefixOf(mapNames.currentMapName) + FormatDecimal(x) + "-" + FormatDecimal(y);
  return true;
}

void WrapPlayer() {
  if (player.posX < kEdgeLeft)
    player.posX = kWrapToRight;
  else if (player.posX > kEdgeRight)
    player.posX = kWrapToLeft;
  if (player.posY < kEdgeTop) {
    player.posY = kWrapToBottom;
    player.velY = kPopUpSpeed;
    player.airborne = 1;
    player.carriedJump = 1;
  } else if (player.posY > kEdgeBottom) {
    player.posY = kWrapToTop;
  }
  player.exactX = player.posX;
  player.exactY = player.posY;
}

// A refused neighbour is a wall: the player is put back at the edge they pressed against, where
// a player coming from that side would arrive, so that they never walk on beyond the field.
void HoldAtEdge() {
  if (player.posX > kEdgeRight)
    player.posX = kWrapToRight;
  else if (player.posX < kEdgeLeft)
    player.posX = kWrapToLeft;
  if (player.posY > kEdgeBottom) {
    player.posY = kWrapToBottom;
    player.velY = 0;
  } else if (player.posY < kEdgeTop) {
    player.posY = kWrapToTop;
    player.velY = 0;
  }
  player.exactX = player.posX;
  player.exactY = player.posY;
}

}  // namespace

TextBuffer MapFilePath(const TextBuffer& name) {
  return GamePath(TextBuffer("\\map\\") + (title.altMode == 1 ? "[U]" : "") + name + ".map");
}

int LoadMap() {
  // 1. Empty world records, pools and counters.
  ClearMapRecords();
  // 2. The whole file, read and checked before any of it is used.
  MapData map;
  mapRecord.loadStatus = ReadNamedMap(mapNames.currentMapName, &map);
  if (mapRecord.loadStatus != MapFileStatus::kOk) return 0;
  TakeMapContents(map);
  // 3-5. Tile set, background and music, each only when it changed.
  ApplyTileSet(map.tileSetName);
  ApplyBackground(map.backgroundName);
  ApplyMusic(map.musicName);
  // 6. Enemy set: new pictures and templates only when the number differs.
  mapRecord.enemySetNumber = map.enemySet;
  ChangeEnemySet(map.enemySet);
  // 7. The holy cross lifts the slow-magic curse.
  if (progress.items[HolyCross] == 1) mapRecord.mapFlags[kMapFlagSlowMagic] = 0;
  // 8. A new area when the prefix changed.
  const TextBuffer prefix = AreaPrefixOf(mapNames.currentMapName);
  if (prefix != areaState.areaPrefix) EnterArea(prefix);
  // 9. Stage index and map position within the area.
  UpdateStageIndex();
  // 10. Placed enemies, in file order.
  SpawnPlacedEnemies();
  // 11. Platforms from cells to pixels.
  PlacePlatforms();
  // 12-15. The progress this map remembers: opened boxes and gates, beaten bosses, the rest.
  RestoreOpenedBoxes();
  RestoreOpenedGates();
  for (int k = 0; k < kBossCount; ++k) ApplyBossClear(k);
  ApplyProgressEdits();
  return 1;
}

MapFileStatus MapLoadStatus(const TextBuffer& name) {
  MapData map;
  return ReadNamedMap(name, &map);
}

int MapCanLoad(const TextBuffer& name) { return MapLoadStatus(name) == MapFileStatus::kOk ? 1 : 0; }

int ChangeMapAtEdge(int keepName) {
  TextBuffer target = mapNames.currentMapName;
  if (keepName == 0 && !NeighbourMapName(&target)) return 0;
  if (keepName == 0 && target == mapRecord.refusedNeighbour) {
    HoldAtEdge();
    return 0;
  }
  // Checked whole before anything changes: leaving for a map that then fails to load would
  // leave the player in an empty field.
  const MapFileStatus status = MapLoadStatus(target);
  // The callers that name their map check it first and say why; a missing neighbour is the
  // world's border, where the game lets the player be.
  if (status != MapFileStatus::kOk && (keepName == 1 || status == MapFileStatus::kMissing)) {
    return 0;
  }
  if (status != MapFileStatus::kOk) {
    // A damaged neighbour is news to the player: said once, then a wall at that edge.
    mapRecord.refusedNeighbour = target;
    ReportProblem((TextBuffer("cannot enter the map ") + target + " (" +
                   MapFileStatusText(status) + "); staying on " + mapNames.currentMapName)
                      .c_str());
    HoldAtEdge();
    return 0;
  }
  mapNames.currentMapName = target;
  LoadMap();
  WrapPlayer();
  ClearTransientPools();
  player.shotCooldown = 0;
  player.shotRepeat = 0;
  return 1;
}
