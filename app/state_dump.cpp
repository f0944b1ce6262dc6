// Writes the game's global records as JSON under the game's own field names.
#include "app/state_dump.h"

#include "app/json_writer.h"
#include "platform/kit.h"
#include "platform/runner.h"
#include "shell/assets.h"
#include "shell/input.h"
#include "shell/settings.h"
#include "shell/shell_state.h"

// Each section dumper writes one or more keyed members into the object already open in json, so it
// may only be called between the top-level BeginObject and EndObject in BuildStateDump.
void DumpWorldState(JsonWriter& json);
void DumpEnemiesState(JsonWriter& json);
void DumpPlayerState(JsonWriter& json);
void DumpScenesState(JsonWriter& json);
void DumpMenusState(JsonWriter& json);
void DumpBossAndEndingState(JsonWriter& json);
void DumpShopState(JsonWriter& json);

namespace {

void DumpSettings(JsonWriter& json) {
  json.Key("settings");
  json.BeginObject();
  json.Field("windowed", settings.windowed);
  json.Field("musicVolume", settings.musicVolume);
  json.Field("shotChangeMethod", settings.shotChangeMethod);
  json.Field("no3D", settings.no3D);
  json.Field("demoPlay", settings.demoPlay);
  json.Key("KeyConfig");
  json.BeginObject();
  // kKeyConfigFields holds member pointers into keyConfig and is paired by index with
  // kActionNames, so field i is written under name i; both tables are read up to kActionCount.
  for (int i = 0; i < kActionCount; ++i) json.Field(kActionNames[i], keyConfig.*kKeyConfigFields[i]);
  json.EndObject();
  json.Key("keyboard");  // each button's keys as its [Keyboard] line would write them
  json.BeginArray();
  for (int button = 0; button < kButtonCount; ++button) json.SjisString(ButtonKeysLine(button));
  json.EndArray();
  json.EndObject();
}

void DumpInput(JsonWriter& json) {
  json.Key("input");
  json.BeginObject();
  json.Field("padBits", padBits);
  const ActionFlags& a = actionFlags;
  // The flags are copied into an array in the order of kActionNames so that one loop can name
  // them; an action added to kActionNames needs its flag at the same position here.
  const int values[kActionCount] = {a.decide,     a.cancel, a.jump,     a.shot,  a.shotChange,
                                    a.magicSword, a.dash,   a.holdDown, a.status};
  for (int i = 0; i < kActionCount; ++i) json.Field(kActionNames[i], values[i]);
  json.Field("decideLatch", a.decideLatch);
  json.Field("cancelLatch", a.cancelLatch);
  json.EndObject();
}

void DumpSounds(JsonWriter& json) {
  json.Key("music");
  // Only a handle the sound layer reports as playing (1) gives a file name; any other result
  // writes an empty string, while currentMusicName below is written as stored either way.
  if (IsSoundPlaying(music.musicHandle) == 1) {
    json.SjisString(platform::SoundFileName(music.musicHandle));
  } else {
    json.String("");
  }
  json.Key("currentMusicName");
  json.SjisString(music.currentMusicName);
  json.Key("sounds");
  json.BeginArray();
  // Each played sound becomes a two-element array [frame, file], in the order PlayedSounds returns
  // them.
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
  // The frame is the count of input reads so far, the same count the runner's frames limit is
  // measured in.
  json.Field("frame", platform::InputReadCount());
  json.Field("scene", shell.currentScene);
  json.Key("fade");
  json.BeginObject();
  json.Field("pendingFade", shell.pendingFade);
  json.Field("skipFadeOnce", shell.skipFadeOnce);
  json.EndObject();
  json.Field("quitRequested", shell.quitRequested);
  // The calls run in a fixed order, so the keys of the document always come out in the same order
  // and two dumps of the same state give the same text.
  DumpSettings(json);
  DumpInput(json);
  DumpSounds(json);
  DumpWorldState(json);
  DumpScenesState(json);
  DumpMenusState(json);
  DumpShopState(json);
  DumpPlayerState(json);
  DumpEnemiesState(json);
  DumpBossAndEndingState(json);
  json.EndObject();
  // The trailing newline makes a dump written to a file end with a complete line.
  return json.Text() + "\n";
}
