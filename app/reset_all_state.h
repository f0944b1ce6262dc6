// Puts the whole game back to its start values: every subsystem's records, by assignment. Tests
// call it between cases so that nothing survives a test by accident.
#pragma once

void ResetAllState();
