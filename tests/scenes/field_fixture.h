// Scaffolding for the field-event tests: a small map with a floor and one field icon under the
// standing player, the sounds and pictures the scripts and the home use, and frames of the scene
// loop fed by an input script.
#pragma once

#include <string>

#include "app/reset_all_state.h"
#include "game/scene_loop.h"
#include "savegame/new_game.h"
#include "shell/assets.h"
#include "shell/shell_state.h"
#include "tests/scenes/scene_fixture.h"
#include "world/map_file.h"
#include "world/map_load.h"
#include "world/world_state.h"

namespace scene_test {

constexpr int kFloorId = 1;
constexpr int kIconId = 2;  // its attribute is set per case
constexpr int kFloorRow = 45;
// Standing on row 45 at x 320: the icon probe and the script names see column 11, row 43.
constexpr int kStandX = 320;
constexpr int kStandY = kFloorRow * 32 - 64;
constexpr const char* kFieldMap = "Field_1-1";

class FieldTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    WriteDialogAssets();
    for (const char* sound : {"se_warp.wav", "se_recovery.wav", "se_fieldicon.wav"}) {
      WriteSound(sound);
    }
    LoadSharedAssets();
    WriteSound("BGM_Home.mp3", 200);
    WriteSound("BGM_Ending.mp3", 200);
    WriteMap("Home_1-1", 0);
    WriteMap("Dest_1-1", 0);
    saveState.saveSlot = 1;
    // Blocking windows leave at once on the title: these tests run from play.
    shell.currentScene = kScenePlay;
    SetFontName("ＭＳ ゴシック");
  }

  // A floor along row 45 and, when iconAttr is not 0, the icon tile under the standing player.
  void WriteMap(const std::string& name, int iconAttr) {
    MapBuilder map;
    map.Attr(kFloorId, 11).Fill(0, kFloorRow, 75, kFloorRow, kFloorId);
    if (iconAttr != 0) map.Attr(kIconId, iconAttr).Tile(11, 43, kIconId);
    SaveMap(name, map);
  }

  // Every record back to its start, keeping the files written so far.
  void ResetGame() {
    ResetAllState();
    ReadStartDirectory();
    for (int* slot : {&shell.screenSnapshot, &shell.fadeTarget, &shell.windowBackdrop,
                      &shell.sceneBackdrop}) {
      RecreateScreenImage(slot);
    }
    LoadSharedAssets();
    saveState.saveSlot = 1;
  }

  void EnterField(int iconAttr) {
    WriteMap(kFieldMap, iconAttr);
    mapNames.currentMapName = kFieldMap;
    ASSERT_EQ(LoadMap(), 1);
    shell.currentScene = kScenePlay;
    player.posX = kStandX;
    player.posY = kStandY;
    player.exactX = kStandX;
    player.exactY = kStandY;
  }

  void WriteText(const std::string& name, const std::string& bytes) {
    WriteFile("text/" + name, bytes);
  }

  // One frame of the scene loop; the script feeds it and every nested loop it runs.
  static void FrameWith(const std::string& script) {
    Script(script);
    RunSceneFrame();
  }

  static bool AtDestination(const std::string& map, int x, int y) {
    return mapNames.currentMapName == map && player.posX == x && player.posY == y;
  }
};

}  // namespace scene_test
