// Writes the game's global records as JSON under the game's own field names.
#include "app/state_dump.h"

#include "app/json_writer.h"
#include "platform/runner.h"

namespace {

void DumpSounds(JsonWriter& json) {
  json.Key("sounds");
  json.BeginArray();
  for (const platform::PlayedSound& sound : platform::PlayedSounds()) {
    json.BeginArray();
    json.Int(sound.frame);
    json.SjisString(sound.file);
    json.EndArray();
  }
  json.EndArray();
}

}  // namespace

std::string BuildStateDump() {
  JsonWriter json;
  json.BeginObject();
  json.Field("frame", platform::InputReadCount());
  DumpSounds(json);
  json.EndObject();
  return json.Text() + "\n";
}
