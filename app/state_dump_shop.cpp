// The state dump's shop and game-menu sections: the open shop's rows, the sold-out table of the
// progress, the menu's entry, glide and question cursor.
#include <array>

#include "app/json_writer.h"
#include "items/progress.h"
#include "player/player_state.h"
#include "scenes/config.h"
#include "scenes/game_menu.h"
#include "scenes/shop.h"
#include "scenes/title.h"
#include "scenes/windows.h"

namespace {

template <std::size_t N>
void IntArray(JsonWriter& json, const char* name, const std::array<int, N>& values) {
  json.Key(name);
  json.BeginArray();
  for (int value : values) json.Int(value);
  json.EndArray();
}

}  // namespace

void DumpShopState(JsonWriter& json) {
  json.Key("shop");
  json.BeginObject();
  json.Key("file");
  json.SjisString(shopState.file);
  json.Field("opened", shopState.opened);
  IntArray(json, "articleCode", shopState.articleCode);
  IntArray(json, "articlePrice", shopState.articlePrice);
  IntArray(json, "articleSoldSlot", shopState.articleSoldSlot);
  json.Key("articlePriceText");
  json.BeginArray();
  for (const TextBuffer& text : shopState.articlePriceText) json.SjisString(text);
  json.EndArray();
  IntArray(json, "shopSoldOut", progress.shopSoldOut);
  json.EndObject();

  json.Key("gameMenu");
  json.BeginObject();
  json.Field("entry", gameMenu.entry);
  json.Field("cursorX", gameMenu.cursorX);
  json.Field("cursorY", gameMenu.cursorY);
  json.Field("moving", gameMenu.moving);
  json.Field("counter", gameMenu.counter);
  json.Field("opened", gameMenu.opened);
  json.Field("questionY", innerCursor.y);
  json.Field("statusLatch", playerLatches.status);
  json.EndObject();

  // Only meaningful while titleState is 4; the slot window shares the timer and state.
  json.Key("config");
  json.BeginObject();
  json.Field("row", innerCursor.row);
  json.Field("cursorY", innerCursor.y);
  json.Field("windowState", title.slotMenuState);
  json.Field("windowTimer", title.slotMenuTimer);
  json.Field("keyColumn", configKeys.keyColumn);
  json.Field("waitingForKey", configKeys.waitingForKey);
  json.EndObject();
}
