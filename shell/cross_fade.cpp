// Cross-fades between the two screen captures, one paced frame per alpha step.
#include "shell/cross_fade.h"

#include "platform/kit.h"
#include "shell/input.h"
#include "shell/frame_pacing.h"
#include "shell/shell_state.h"

namespace {

struct FadeSteps {
  int step;
  int limit;  // highest alpha that may still be drawn
};

constexpr int kHalfFade = 2;

FadeSteps StepsFor(int type) {
  switch (type) {
    case 0: return {8, 255};
    case 2: return {8, 127};
    case 3: return {32, 255};
    default: return {16, 255};  // type 1 and anything unknown
  }
}

void PresentFadeFrame() {
  FlipScreen();
  WaitFrame();
  ReadInput();
}

}  // namespace

void CrossFade(int type) {
  const FadeSteps steps = StepsFor(type);
  for (int alpha = 0; alpha <= steps.limit; alpha += steps.step) {
    SetBlendMode(kBlendOpaque, 0);
    ClearScreen();
    DrawImage(0, 0, shell.screenSnapshot, 0);
    SetBlendMode(kBlendAlpha, alpha);
    DrawImage(0, 0, shell.fadeTarget, 0);
    PresentFadeFrame();
  }
  SetBlendMode(kBlendOpaque, 0);
  // The half fade stops on its last blended frame; the others settle on the target.
  if (type != kHalfFade) {
    DrawImage(0, 0, shell.fadeTarget, 0);
    PresentFadeFrame();
  }
  RecreateScreenImage(&shell.screenSnapshot);
  RecreateScreenImage(&shell.fadeTarget);
}
