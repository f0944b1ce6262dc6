// The state dump's script and menu sections: the last script window with its lines, the home
// and shop panel rows, and the last question asked with its answer.
#include "app/json_writer.h"
#include "player/player_state.h"
#include "scenes/home.h"
#include "scenes/scripts.h"
#include "scenes/windows.h"

namespace {

void DumpScript(JsonWriter& json) {
  json.Key("script");
  json.BeginObject();
  json.Key("file");
  json.SjisString(scriptView.file);
  json.Key("lines");
  json.BeginArray();
  // Bounded by both lineCount and kScriptMaxLines, so a lineCount larger than the lines array
  // stops at the array's end instead of reading past it.
  for (int j = 0; j < scriptView.lineCount && j < kScriptMaxLines; ++j) {
    json.SjisString(scriptView.lines[j]);
  }
  json.EndArray();
  json.Field("shown", scriptView.shown);
  // The same player.pendingEvent is also written under player; here it sits beside the script it
  // belongs with.
  json.Field("pendingEvent", player.pendingEvent);
  json.EndObject();
}

// Every one of the kMenuRows + 1 rows is written, empty ones included, so each of the three arrays
// always has kMenuRows + 1 strings.
void DumpTextRows(JsonWriter& json, const char* name,
                  const std::array<TextBuffer, kMenuRows + 1>& rows) {
  json.Key(name);
  json.BeginArray();
  for (const TextBuffer& row : rows) json.SjisString(row);
  json.EndArray();
}

void DumpMenu(JsonWriter& json) {
  json.Key("menu");
  json.BeginObject();
  DumpTextRows(json, "menuName", menuPanel.menuName);
  DumpTextRows(json, "menuHelp1", menuPanel.menuHelp1);
  DumpTextRows(json, "menuHelp2", menuPanel.menuHelp2);
  // These three come from mainCursor, which the scenes section also writes whole under
  // window.mainCursor.
  json.Field("cursorRow", mainCursor.row);
  json.Field("cursorY", mainCursor.y);
  json.Field("cursorMoving", mainCursor.moving);
  // The question is nested inside menu rather than being a top-level key.
  json.Key("question");
  json.BeginObject();
  json.Key("text");
  json.SjisString(questionView.question);
  json.Field("asked", questionView.asked);
  json.Field("answer", questionView.answer);
  json.EndObject();
  json.EndObject();
}

}  // namespace

void DumpMenusState(JsonWriter& json) {
  DumpScript(json);
  DumpMenu(json);
}
