// The configuration window over the title (titleState 4): screen mode, music volume, the
// shot-change method, the button of each action, and "設定保存", which writes config.ini and
// closes the window.
#pragma once

constexpr int kConfigRows = 13;
constexpr int kConfigFirstButtonRow = 3;  // rows 3-11: the nine actions in KeyConfig order
constexpr int kConfigSaveRow = 12;

// Volume after one step up (Decide) or down (Cancel): by 1 near the ends, by 5 in between.
int VolumeStepUp(int volume);
int VolumeStepDown(int volume);

// The title frame runs this every frame while titleState is 4, after the title picture.
void ConfigFrame();
