// The configuration window over the title (titleState 4): screen mode, music volume, the
// shot-change method, the button of each action, "設定保存", which writes config.ini and
// closes the window, and the language of the game's texts. Beside each action its button's keys
// and pad button are shown; Right on an action's row moves to those keys, and Decide there waits
// for the key the button should have.
#pragma once

#include "scenes/windows.h"
#include "shell/language.h"

constexpr int kConfigRows = 13;
constexpr int kConfigFirstButtonRow = 3;  // rows 3-11: the nine actions in KeyConfig order
constexpr int kConfigSaveRow = 12;
constexpr int kConfigLanguageRow = 13;  // below "設定保存": Japanese or English, switched at once
constexpr int kConfigRowsShown = 14;

// The key column of the action rows.
struct ConfigKeyState {
  int keyColumn = 0;       // 1: the cursor's row edits its button's keys (Right went there)
  int waitingForKey = 0;   // 1: the next key pressed becomes the button's key
  int lastDirections = 0;  // padBits' direction bits of the frame before, for new presses
  int refusedButton = -1;  // refused for Decide or Cancel; not refused again until let go
};
extern ConfigKeyState configKeys;
void ResetConfigKeyState();

// Said when a change would leave Decide or Cancel without a key.
inline constexpr Words kKeyNeededMessage{"決定とキャンセルには、キーが必要です。",
                                          "Decide and Cancel must each keep a key."};

// Volume after one step up (Decide) or down (Cancel): by 1 near the ends, by 5 in between.
int VolumeStepUp(int volume);
int VolumeStepDown(int volume);

// The title frame runs this every frame while titleState is 4, after the title picture.
void ConfigFrame();

// Every label and value of the rows, each in the column it must keep to.
ShownTexts ConfigShownTexts();
