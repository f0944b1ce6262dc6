// What each field event does: the signs, recovery and save points, the ground, shops, doors,
// the home and locked doors.
#pragma once

// Fills the play frame's table of field-event handlers.
void InstallFieldEvents();
