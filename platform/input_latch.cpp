// Quick taps: a key or button that went down and up again between two input reads was never
// down when the state was polled. The window's events note every press here, and the next
// read reports it once as held, so the game's own edge latches see the tap.
#include "platform/input_latch.h"

namespace platform {
namespace {

struct InputLatch {
  int tappedBits = 0;       // pressed since the last read, in ReadPadState's bits
  bool escapeTapped = false;
  int queuedHeldBits = 0;   // headless only: buttons held by queued events
};
InputLatch latch;

}  // namespace

void NoteButtonsPressed(int bits) { latch.tappedBits |= bits; }

int TakeTappedButtons() {
  const int bits = latch.tappedBits;
  latch.tappedBits = 0;
  return bits;
}

void NoteEscapePressed() { latch.escapeTapped = true; }

bool EscapeTapped() { return latch.escapeTapped; }

bool TakeEscapeTapped() {
  const bool tapped = latch.escapeTapped;
  latch.escapeTapped = false;
  return tapped;
}

void ClearInputLatch() { latch = InputLatch{}; }

void QueueButtonEvent(int bits, bool down) {
  if (down) {
    NoteButtonsPressed(bits);
    latch.queuedHeldBits |= bits;
  } else {
    latch.queuedHeldBits &= ~bits;
  }
}

int QueuedHeldButtons() { return latch.queuedHeldBits; }

}  // namespace platform
