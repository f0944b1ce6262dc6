// The input of one frame: the raw pad bits and the nine logical buttons (actions) they map to
// through the key configuration.
#pragma once

// Direction bits of padBits; button n is kPadButton0 << n (n = 0-9).
constexpr int kPadDown = 0x0001;
constexpr int kPadLeft = 0x0002;
constexpr int kPadRight = 0x0004;
constexpr int kPadUp = 0x0008;
constexpr int kPadButton0 = 0x0010;
constexpr int kButtonCount = 10;
constexpr int kActionCount = 9;

constexpr int PadButtonBit(int button) { return kPadButton0 << button; }

// The button number (0-9) of each action, in the order of the settings file.
struct KeyConfig {
  int decide = 0;
  int cancel = 1;
  int jump = 0;
  int shot = 1;
  int shotChange = 2;
  int magicSword = 3;
  int dash = 4;
  int holdDown = 5;
  int status = 6;
};

// decide and cancel are 1 in the first frame of a press only; the other seven are 1 while the
// button is held. The two latches remember that the current press was already reported; they
// survive scene changes, so a button held into a new scene is not a new press there.
struct ActionFlags {
  int decide = 0;
  int cancel = 0;
  int jump = 0;
  int shot = 0;
  int shotChange = 0;
  int magicSword = 0;
  int dash = 0;
  int holdDown = 0;
  int status = 0;
  int decideLatch = 0;
  int cancelLatch = 0;
};

// The nine actions in declared order, for code that walks them (settings file, configuration
// window, state dump).
inline constexpr int KeyConfig::* kKeyConfigFields[kActionCount] = {
    &KeyConfig::decide,     &KeyConfig::cancel, &KeyConfig::jump,
    &KeyConfig::shot,       &KeyConfig::shotChange, &KeyConfig::magicSword,
    &KeyConfig::dash,       &KeyConfig::holdDown,   &KeyConfig::status};
inline constexpr const char* kActionNames[kActionCount] = {
    "Decide", "Cancel", "Jump", "Shot", "ShotChange", "MagicSword", "Dash", "HoldDown", "Status"};

extern int padBits;
extern KeyConfig keyConfig;
extern ActionFlags actionFlags;

// Samples the keyboard and first pad and sets padBits and actionFlags. Returns 0.
int ReadInput();
// Clears the Decide and Cancel latches (a new game starts with no press reported).
void ClearPressLatches();
void ResetInputState();
