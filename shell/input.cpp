// Maps the kit's pad bits to the game's actions once per frame.
#include "shell/input.h"

#include "platform/kit.h"

int padBits = 0;
KeyConfig keyConfig;
ActionFlags actionFlags;

namespace {

struct HeldAction {
  int KeyConfig::* button;
  int ActionFlags::* flag;
};

// A button assigned to several of these sets only the first of them.
constexpr HeldAction kHeldActions[] = {
    {&KeyConfig::jump, &ActionFlags::jump},
    {&KeyConfig::shot, &ActionFlags::shot},
    {&KeyConfig::shotChange, &ActionFlags::shotChange},
    {&KeyConfig::magicSword, &ActionFlags::magicSword},
    {&KeyConfig::dash, &ActionFlags::dash},
    {&KeyConfig::holdDown, &ActionFlags::holdDown},
    {&KeyConfig::status, &ActionFlags::status},
};

void ApplyButton(int button) {
  // Decide and Cancel are matched on their own, so they can share a button with a held action.
  if (keyConfig.decide == button) actionFlags.decide = 1;
  if (keyConfig.cancel == button) actionFlags.cancel = 1;
  for (const HeldAction& held : kHeldActions) {
    if (keyConfig.*held.button == button) {
      actionFlags.*held.flag = 1;
      return;
    }
  }
}

// Turns a level into a one-frame press.
void KeepFirstFrameOnly(int* flag, int* latch) {
  if (*flag == 0) {
    *latch = 0;
  } else if (*latch == 1) {
    *flag = 0;
  } else {
    *latch = 1;
  }
}

}  // namespace

int ReadInput() {
  padBits = ReadPadState(kPadKeyAndPad1);
  const int decideLatch = actionFlags.decideLatch;
  const int cancelLatch = actionFlags.cancelLatch;
  actionFlags = ActionFlags{};
  actionFlags.decideLatch = decideLatch;
  actionFlags.cancelLatch = cancelLatch;
  for (int button = 0; button < kButtonCount; ++button) {
    if ((padBits & PadButtonBit(button)) != 0) ApplyButton(button);
  }
  KeepFirstFrameOnly(&actionFlags.decide, &actionFlags.decideLatch);
  KeepFirstFrameOnly(&actionFlags.cancel, &actionFlags.cancelLatch);
  return 0;
}

void ClearPressLatches() {
  actionFlags.decideLatch = 0;
  actionFlags.cancelLatch = 0;
}

void ResetInputState() {
  padBits = 0;
  keyConfig = KeyConfig{};
  actionFlags = ActionFlags{};
}
