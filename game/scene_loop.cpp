// The scene table and the scene loop.
#include "game/scene_loop.h"

#include "game/field_events.h"
#include "platform/kit.h"
#include "player/shot_select.h"
#include "scenes/ending.h"
#include "scenes/game_menu.h"
#include "scenes/home.h"
#include "scenes/opening.h"
#include "scenes/shop.h"
#include "scenes/title.h"
#include "shell/cross_fade.h"
#include "shell/input.h"
#include "world/play_frame.h"

namespace {

// One frame function per scene number, listed in the order of the scene constants. ResetSceneTable
// copies this back over sceneTable.
constexpr std::array<SceneFrame, kSceneCount> kSceneFrames = {
    SceneTitle,       // kSceneTitle
    ScenePlay,        // kScenePlay
    GameMenuFrame,    // kSceneGameMenu
    SceneShop,        // kSceneShop
    SceneHome,        // kSceneHome
    SceneOpening,     // kSceneOpening
    SceneEnding,      // kSceneEnding
    SceneShotSelect,  // kSceneShotSelect
    SceneSealEnding,  // kSceneSealEnding
};

// Reads the scene number each call, so a scene change made during a frame runs its new scene from
// the next frame.
void RunCurrentScene() {
  const int scene = shell.currentScene;
  if (scene < 0 || scene >= kSceneCount) return;
  if (sceneTable[scene] != nullptr) sceneTable[scene]();
}

}  // namespace

// Starts as kSceneFrames; ResetSceneTable restores it.
std::array<SceneFrame, kSceneCount> sceneTable = kSceneFrames;

void ResetSceneTable() {
  sceneTable = kSceneFrames;
  InstallFieldEvents();
  SetReturnToTitleHandler(ReturnToTitle);
}

void RunSceneFrame() {
  WaitFrame();
  ReadInput();
  ClearScreen();
  RunCurrentScene();
  // A pendingFade above 0 queues a fade, which runs with pendingFade - 1. skipFadeOnce is cleared
  // every frame and leaves pendingFade set, so a skipped fade runs on the next frame.
  if (shell.pendingFade > 0 && shell.skipFadeOnce == 0) {
    CaptureScreen(0, 0, kScreenW, kScreenH, shell.fadeTarget);
    CrossFade(shell.pendingFade - 1);
    shell.pendingFade = 0;
  }
  shell.skipFadeOnce = 0;
  FlipScreen();
}

void RunSceneLoop() {
  for (;;) {
    // Both quit checks run before each frame, so a quit requested during a frame ends the loop
    // before the next one starts.
    if (CheckQuit() == 1) return;
    if (shell.quitRequested == 1) return;
    RunSceneFrame();
  }
}
