// The world's global records and their resets.
#include "world/world_state.h"

#include "platform/kit.h"

MapRecord mapRecord;
MapNames mapNames;
MapObjects mapObjects;
AreaState areaState;
AreaBanner areaBanner;
Camera camera;
OverlayAnimation overlayAnim;

void ResetWorldForNewGame() {
  ResetTileMap();
  areaState.mapX = 1;
  areaState.mapY = 1;
  areaState.stageIndex = 0;
  areaState.areaPrefix.clear();
  mapNames = MapNames{};
  // Freed here rather than only forgotten: the next map loads its background afresh.
  DeleteImage(mapRecord.backgroundHandle);
  mapRecord.backgroundHandle = -1;
  areaBanner.clock = -1;
}

void ResetWorldState() {
  ResetTileMap();
  mapRecord = MapRecord{};
  mapNames = MapNames{};
  mapObjects = MapObjects{};
  areaState = AreaState{};
  areaBanner = AreaBanner{};
  camera = Camera{};
  overlayAnim = OverlayAnimation{};
}
