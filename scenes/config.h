// The configuration window over the title (titleState 4): screen mode, music volume, the
// shot-change method, the button of each action, "設定保存", which writes config.ini and
// closes the window, and the language of the game's texts.
#pragma once

#include "scenes/windows.h"

constexpr int kConfigRows = 13;
constexpr int kConfigFirstButtonRow = 3;  // rows 3-11: the nine actions in KeyConfig order
constexpr int kConfigSaveRow = 12;
constexpr int kConfigLanguageRow = 13;  // below "設定保存": Japanese or English, switched at once
constexpr int kConfigRowsShown = 14;

// Volume after one step up (Decide) or down (Cancel): by 1 near the ends, by 5 in between.
int VolumeStepUp(int volume);
int VolumeStepDown(int volume);

// The title frame runs this every frame while titleState is 4, after the title picture.
void ConfigFrame();

// Every label and value of the rows, each in the column it must keep to.
ShownTexts ConfigShownTexts();
