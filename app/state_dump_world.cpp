// The world's part of the state dump: the map and its area, the camera, and the map objects
// with a hash of the tile grid.
#include "app/json_writer.h"
#include "world/map_file.h"
#include "world/tile_map.h"
#include "world/world_state.h"

namespace {

void DumpMap(JsonWriter& json) {
  json.Key("map");
  json.BeginObject();
  json.Key("name");
  json.SjisString(mapNames.currentMapName);
  json.Key("area");
  json.SjisString(areaState.displayName);
  json.Field("stageIndex", areaState.stageIndex);
  json.Field("mapX", areaState.mapX);
  json.Field("mapY", areaState.mapY);
  json.Key("MapFlags");
  json.BeginArray();
  // Every entry of mapFlags is written, whatever map is loaded.
  for (const int flag : mapRecord.mapFlags) json.Int(flag);
  json.EndArray();
  // The load status goes out as its text from MapFileStatusText rather than as a number, through
  // FieldString and not SjisString.
  json.FieldString("loadStatus", MapFileStatusText(mapRecord.loadStatus));
  json.EndObject();
}

void DumpCamera(JsonWriter& json) {
  json.Key("camera");
  json.BeginObject();
  json.Field("x", camera.x);
  json.Field("y", camera.y);
  json.EndObject();
}

// boxCount is written before the list; only the first boxCount entries are read, so boxCount must
// not exceed the boxes array, which is not checked here.
void DumpBoxes(JsonWriter& json) {
  json.Field("boxCount", mapObjects.boxCount);
  json.Key("boxes");
  json.BeginArray();
  for (int i = 0; i < mapObjects.boxCount; ++i) {
    const TreasureBox& box = mapObjects.boxes[i];
    json.BeginObject();
    json.Field("slot", i);
    json.Field("column", box.column);
    json.Field("row", box.row);
    json.Field("contents", box.contents);
    json.Field("closed", box.closed);
    json.EndObject();
  }
  json.EndArray();
}

void DumpGates(JsonWriter& json) {
  json.Key("gates");
  json.BeginArray();
  // All kGateCount gates are written, used or not, unlike boxes and platforms, which stop at their
  // counts.
  for (int i = 0; i < kGateCount; ++i) {
    const Gate& gate = mapObjects.gates[i];
    json.BeginObject();
    json.Field("slot", i);
    json.Field("column", gate.column);
    json.Field("row", gate.row);
    json.Field("closed", gate.closed);
    json.EndObject();
  }
  json.EndArray();
}

void DumpPlatforms(JsonWriter& json) {
  json.Field("platformCount", mapObjects.platformCount);
  json.Key("platforms");
  json.BeginArray();
  // As with boxes, platformCount bounds the loop and must stay within the platforms array.
  for (int i = 0; i < mapObjects.platformCount; ++i) {
    const MovingPlatform& platform = mapObjects.platforms[i];
    json.BeginObject();
    json.Field("slot", i);
    json.Field("x", platform.x);
    json.Field("y", platform.y);
    json.Field("mode", platform.mode);
    json.Field("visible", platform.visible);
    json.EndObject();
  }
  json.EndArray();
  json.Field("platformClock", mapObjects.platformClock);
}

void DumpWorld(JsonWriter& json) {
  json.Key("world");
  json.BeginObject();
  json.Key("tileSet");
  json.SjisString(mapNames.tileSetName);
  json.Key("background");
  json.SjisString(mapNames.backgroundName);
  DumpBoxes(json);
  DumpGates(json);
  DumpPlatforms(json);
  // The tile grid is written as one TileMapHash value instead of its tiles, so a dump shows
  // whether the grid changed but not which tiles.
  json.Field("gridHash", TileMapHash());
  json.Field("bannerClock", areaBanner.clock);
  json.EndObject();
}

}  // namespace

// map, camera and world are written in this order as three top-level keys.
void DumpWorldState(JsonWriter& json) {
  DumpMap(json);
  DumpCamera(json);
  DumpWorld(json);
}
