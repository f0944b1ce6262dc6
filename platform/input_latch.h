// Inside platform/ only: presses seen as events between two input reads (input_latch.cpp).
#pragma once

namespace platform {

void NoteButtonsPressed(int bits);  // ReadPadState's bits
int TakeTappedButtons();            // the presses since the last call, then forgets them
void NoteEscapePressed();
bool EscapeTapped();                // without forgetting it
bool TakeEscapeTapped();
void ClearInputLatch();
int QueuedHeldButtons();            // headless: what queued events hold down

}  // namespace platform
