// The scene loop, its frame pacing and the quit rule.
#include "shell/scene_loop.h"

#include <climits>

#include "platform/kit.h"
#include "scenes/opening.h"
#include "scenes/title.h"
#include "shell/cross_fade.h"
#include "shell/input.h"
#include "player/shot_select.h"
#include "world/play_frame.h"

namespace {

// Scenes join this table as they are built; until then their number runs no frame function.
constexpr std::array<SceneFrame, kSceneCount> kSceneFrames = {
    SceneTitle,  // kSceneTitle
    ScenePlay,  // kScenePlay
    nullptr,  // kSceneGameMenu
    nullptr,  // kSceneShop
    nullptr,  // kSceneHome
    SceneOpening,  // kSceneOpening
    nullptr,  // kSceneEnding
    SceneShotSelect,  // kSceneShotSelect
    nullptr,  // kSceneSealEnding
};

void RunCurrentScene() {
  const int scene = shell.currentScene;
  if (scene < 0 || scene >= kSceneCount) return;
  if (sceneTable[scene] != nullptr) sceneTable[scene]();
}

}  // namespace

std::array<SceneFrame, kSceneCount> sceneTable = kSceneFrames;

void ResetSceneTable() { sceneTable = kSceneFrames; }

int CheckQuit() {
  // The key state, not a press: Esc still held when the title's first frame comes quits too.
  if (IsKeyDown(kKeyEscape) != 0) {
    if (shell.currentScene != kSceneTitle) {
      ReturnToTitle();
    } else {
      shell.quitRequested = 1;
    }
  }
  if (ProcessWindowMessages() != 0) {
    shell.quitRequested = 1;
    return 1;
  }
  return 0;
}

void WaitFrame() {
  // The kit sleeps most of the way and spins only for the last moment, keeping the 16 ms
  // period exact without holding a core busy.
  const int deadline = shell.lastFrameTime > INT_MAX - kFrameMs ? INT_MAX
                                                                 : shell.lastFrameTime + kFrameMs;
  WaitUntilMilliseconds(deadline);
  shell.lastFrameTime = GetMilliseconds();
}

void RunSceneFrame() {
  WaitFrame();
  ReadInput();
  ClearScreen();
  RunCurrentScene();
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
    if (CheckQuit() == 1) return;
    if (shell.quitRequested == 1) return;
    RunSceneFrame();
  }
}

bool NestedLoopMustEnd() {
  return shell.quitRequested == 1 || shell.currentScene == kSceneTitle;
}
