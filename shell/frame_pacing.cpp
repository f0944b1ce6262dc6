// The frame clock and the quit rule.
#include "shell/frame_pacing.h"

#include <climits>

#include "platform/kit.h"

namespace {

ReturnToTitleHandler returnToTitle = nullptr;

}  // namespace

void SetReturnToTitleHandler(ReturnToTitleHandler handler) { returnToTitle = handler; }

int CheckQuit() {
  // The key state, not a press: Esc still held when the title's first frame comes quits too.
  if (IsKeyDown(kKeyEscape) != 0) {
    if (shell.currentScene != kSceneTitle) {
      if (returnToTitle != nullptr) {
        returnToTitle();
      } else {
        shell.currentScene = kSceneTitle;
      }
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

bool NestedLoopMustEnd() {
  return shell.quitRequested == 1 || shell.currentScene == kSceneTitle;
}
