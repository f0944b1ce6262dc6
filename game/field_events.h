// What each field event does: the signs, recovery and save points, the ground, shops, doors,
// the home and locked doors.
#pragma once

#include "scenes/windows.h"

// Fills the play frame's table of field-event handlers.
void InstallFieldEvents();
// The field's own texts where they are shown: the locked door's line in the message window and
// the demo caption along the bottom of the screen.
ShownTexts FieldShownTexts();
