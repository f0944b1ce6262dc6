// The scenes' and saved games' part of the state dump: the title, the save slot and play time,
// the open window with the two menu cursors, the treasure box being opened and the dropped items.
#include "app/json_writer.h"
#include "items/treasure_box.h"
#include "player/pools.h"
#include "savegame/high_scores.h"
#include "savegame/new_game.h"
#include "scenes/title.h"
#include "scenes/windows.h"

namespace {

void DumpTitle(JsonWriter& json) {
  json.Key("title");
  json.BeginObject();
  json.Field("titleState", saveState.saveSlot);
  // altMode is written again under save.
  json.Field("altMode", title.altMode);
  json.Field("cloudScroll", title.cloudScroll);
  json.Field("skyScroll", title.skyScroll);
  json.Field("slotMenuState", title.slotMenuState);
  json.Field("slotMenuTimer", title.slotMenuTimer);
  json.Field("slotMenuChoice", title.slotMenuChoice);
  json.Field("openingPage", title.openingPage);
  json.Key("slotLine");
  json.BeginArray();
  // Every slot line is written, empty ones included.
  for (const TextBuffer& line : title.slotLine) json.SjisString(line);
  json.EndArray();
  json.EndObject();
}

void DumpSave(JsonWriter& json) {
  json.Key("save");
  json.BeginObject();
  json.Field("saveSlot", saveState.saveSlot);
  json.Field("altMode", title.altMode);
  json.Key("bestRating");
  json.BeginArray();
  // The same bestRating table is also written under ending.
  for (const int rating : highScores.bestRating) json.Int(rating);
  json.EndArray();
  json.Field("playTimeMs", saveState.playTimeMs);
  json.EndObject();
}

// Shared by the two cursors below, so mainCursor and innerCursor always carry the same eight keys.
void DumpCursor(JsonWriter& json, const char* name, const MenuCursor& cursor) {
  json.Key(name);
  json.BeginObject();
  json.Field("x", cursor.x);
  json.Field("y", cursor.y);
  json.Field("row", cursor.row);
  json.Field("step", cursor.step);
  json.Field("targetY", cursor.targetY);
  json.Field("counter", cursor.counter);
  json.Field("moving", cursor.moving);
  json.Field("decided", cursor.decided);
  json.EndObject();
}

void DumpWindow(JsonWriter& json) {
  json.Key("window");
  json.BeginObject();
  json.Field("kind", windowState.openKind);
  json.Key("lastMessage");
  json.SjisString(windowState.lastMessage);
  DumpCursor(json, "mainCursor", mainCursor);
  // innerCursor is read again by the shop section, which writes its y as questionY and its row and
  // y under config.
  DumpCursor(json, "innerCursor", innerCursor);
  json.EndObject();
}

void DumpTreasure(JsonWriter& json) {
  json.Key("treasure");
  json.BeginObject();
  json.Field("openingBox", treasureBoxState.openingBox);
  json.Field("lastContents", treasureBoxState.lastContents);
  json.EndObject();
}

// liveItems is the pool's counter as stored; the list below is built from the slots.
void DumpDrops(JsonWriter& json) {
  json.Key("drops");
  json.BeginObject();
  json.Field("liveItems", pools.liveItems);
  json.Key("items");
  json.BeginArray();
  for (int i = 0; i < kItemPoolSize; ++i) {
    const DroppedItem& item = pools.items[i];
    // Only items whose active is exactly 1 are listed, and unlike the DroppedItem list in pools
    // each entry adds animFrame.
    if (item.active != 1) continue;
    json.BeginObject();
    json.Field("slot", i);
    json.Field("x", item.x);
    json.Field("y", item.y);
    json.Field("kind", item.kind);
    json.Field("animFrame", item.animFrame);
    json.Field("life", item.life);
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
}

}  // namespace

// title, save, window, treasure and drops are written in this order, each under its own key.
void DumpScenesState(JsonWriter& json) {
  DumpTitle(json);
  DumpSave(json);
  DumpWindow(json);
  DumpTreasure(json);
  DumpDrops(json);
}
