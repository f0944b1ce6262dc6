// The keyboard keys of the ten buttons: the one table of key names both backends use (SDL's
// names and key codes, so that the window and a headless run read config.ini the same way),
// the keys each button is on, and the key last pressed for the configuration window's prompt.
#include "platform/keyboard.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "platform/input_latch.h"
#include "platform/kit.h"
#include "platform/runner.h"

namespace platform {
namespace {

// SDL numbers the keys that type a character by that character and the others by their
// scancode with bit 30 set.
constexpr int Scan(int scancode) { return scancode | (1 << 30); }

// SDL's names. The comma key is left out: a comma separates the names of a config.ini line, so
// a button could never be given it there. Non-ASCII keys of other layouts are left out too.
constexpr KeyNameEntry kKeys[] = {
    {"A", 'a', false}, {"B", 'b', false}, {"C", 'c', false}, {"D", 'd', false},
    {"E", 'e', false}, {"F", 'f', false}, {"G", 'g', false}, {"H", 'h', false},
    {"I", 'i', false}, {"J", 'j', false}, {"K", 'k', false}, {"L", 'l', false},
    {"M", 'm', false}, {"N", 'n', false}, {"O", 'o', false}, {"P", 'p', false},
    {"Q", 'q', false}, {"R", 'r', false}, {"S", 's', false}, {"T", 't', false},
    {"U", 'u', false}, {"V", 'v', false}, {"W", 'w', false}, {"X", 'x', false},
    {"Y", 'y', false}, {"Z", 'z', false},
    {"0", '0', false}, {"1", '1', false}, {"2", '2', false}, {"3", '3', false},
    {"4", '4', false}, {"5", '5', false}, {"6", '6', false}, {"7", '7', false},
    {"8", '8', false}, {"9", '9', false},
    {"'", '\'', false}, {"-", '-', false}, {".", '.', false}, {"/", '/', false},
    {";", ';', false}, {"=", '=', false}, {"[", '[', false}, {"\\", '\\', false},
    {"]", ']', false}, {"`", '`', false},
    {"Return", '\r', false}, {"Escape", 27, true}, {"Backspace", '\b', false},
    {"Tab", '\t', false}, {"Space", ' ', false}, {"Delete", 127, false},
    {"CapsLock", Scan(57), false},
    {"F1", Scan(58), false}, {"F2", Scan(59), false}, {"F3", Scan(60), false},
    {"F4", Scan(61), false}, {"F5", Scan(62), false}, {"F6", Scan(63), false},
    {"F7", Scan(64), false}, {"F8", Scan(65), false}, {"F9", Scan(66), false},
    {"F10", Scan(67), false}, {"F11", Scan(68), true}, {"F12", Scan(69), true},
    {"PrintScreen", Scan(70), false}, {"ScrollLock", Scan(71), false},
    {"Pause", Scan(72), false}, {"Insert", Scan(73), false}, {"Home", Scan(74), false},
    {"PageUp", Scan(75), false}, {"End", Scan(77), false}, {"PageDown", Scan(78), false},
    {"Right", Scan(79), true}, {"Left", Scan(80), true}, {"Down", Scan(81), true},
    {"Up", Scan(82), true}, {"Numlock", Scan(83), false},
    {"Keypad /", Scan(84), false}, {"Keypad *", Scan(85), false},
    {"Keypad -", Scan(86), false}, {"Keypad +", Scan(87), false},
    {"Keypad Enter", Scan(88), false}, {"Keypad 1", Scan(89), false},
    {"Keypad 2", Scan(90), false}, {"Keypad 3", Scan(91), false},
    {"Keypad 4", Scan(92), false}, {"Keypad 5", Scan(93), false},
    {"Keypad 6", Scan(94), false}, {"Keypad 7", Scan(95), false},
    {"Keypad 8", Scan(96), false}, {"Keypad 9", Scan(97), false},
    {"Keypad 0", Scan(98), false}, {"Keypad .", Scan(99), false},
    {"Application", Scan(101), false},
    {"Left Ctrl", Scan(224), false}, {"Left Shift", Scan(225), false},
    {"Left Alt", Scan(226), false}, {"Left GUI", Scan(227), false},
    {"Right Ctrl", Scan(228), false}, {"Right Shift", Scan(229), false},
    {"Right Alt", Scan(230), false}, {"Right GUI", Scan(231), false},
};

// The keys of the buttons before config.ini says otherwise.
constexpr int kDefaultKeys[10] = {'z', 'x', 'c', 'a', 's', 'd', 'q', 'w', ' ', '\r'};

// The pad buttons the SDL backend reads as buttons 0-9, named as the pads print them.
constexpr const char* kPadButtonNames[10] = {"A", "B", "X", "Y", "LB", "RB", "Back", "Start",
                                             "LT", "RT"};

struct ButtonKeys {
  std::array<int, kMaxKeysPerButton> keys{};
  int count = 0;
};

struct Keyboard {
  std::array<ButtonKeys, 10> buttons;
  long generation = 0;
  int pressedKey = kNoKey;
};

Keyboard DefaultKeyboard() {
  Keyboard board;
  for (int n = 0; n < 10; ++n) {
    board.buttons[n].keys[0] = kDefaultKeys[n];
    board.buttons[n].count = 1;
  }
  return board;
}
Keyboard keyboard = DefaultKeyboard();

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

const KeyNameEntry* FindKey(int key) {
  for (const KeyNameEntry& entry : kKeys) {
    if (entry.key == key) return &entry;
  }
  return nullptr;
}

bool ValidButton(int button) { return button >= 0 && button < 10; }

}  // namespace

const KeyNameEntry* KeyNameTable(int* count) {
  *count = static_cast<int>(std::size(kKeys));
  return kKeys;
}

int ButtonBitsOfKey(int key) {
  int bits = 0;
  for (int n = 0; n < 10; ++n) {
    const ButtonKeys& button = keyboard.buttons[n];
    if (std::find(button.keys.begin(), button.keys.begin() + button.count, key) !=
        button.keys.begin() + button.count) {
      bits |= 0x10 << n;
    }
  }
  return bits;
}

int ButtonKeyList(int button, const int** keys) {
  if (!ValidButton(button)) {
    *keys = nullptr;
    return 0;
  }
  *keys = keyboard.buttons[button].keys.data();
  return keyboard.buttons[button].count;
}

long ButtonKeysGeneration() { return keyboard.generation; }

void NotePressedKey(int key) {
  const KeyNameEntry* entry = FindKey(key);
  // The first press since the prompt last looked is the one the player meant.
  if (entry != nullptr && !entry->reserved && keyboard.pressedKey == kNoKey) {
    keyboard.pressedKey = key;
  }
}

void ClearPressedKey() { keyboard.pressedKey = kNoKey; }

bool QueueHeadlessKeyEvent(const std::string& keyName, bool down) {
  const int key = KeyFromName(keyName.c_str());
  if (key == kNoKey || key == kReservedKey) return false;
  QueueButtonEvent(ButtonBitsOfKey(key), down);
  if (down) NotePressedKey(key);
  return true;
}

}  // namespace platform

int KeyFromName(const char* name) {
  if (name == nullptr) return kNoKey;
  for (const platform::KeyNameEntry& entry : platform::kKeys) {
    if (platform::SameNameIgnoringCase(name, entry.name)) {
      return entry.reserved ? kReservedKey : entry.key;
    }
  }
  return kNoKey;
}

const char* KeyName(int key) {
  const platform::KeyNameEntry* entry = platform::FindKey(key);
  return entry != nullptr ? entry->name : "";
}

int GetButtonKeys(int button, int* keys, int size) {
  const int* held = nullptr;
  const int count = platform::ButtonKeyList(button, &held);
  const int copied = std::min(count, std::max(size, 0));
  for (int i = 0; i < copied; ++i) keys[i] = held[i];
  return count;
}

void SetButtonKeys(int button, const int* keys, int count) {
  if (!platform::ValidButton(button)) return;
  platform::ButtonKeys set;
  for (int i = 0; i < count && keys != nullptr && set.count < kMaxKeysPerButton; ++i) {
    const platform::KeyNameEntry* entry = platform::FindKey(keys[i]);
    if (entry == nullptr || entry->reserved) continue;
    if (std::find(set.keys.begin(), set.keys.begin() + set.count, keys[i]) !=
        set.keys.begin() + set.count) {
      continue;
    }
    set.keys[set.count++] = keys[i];
  }
  platform::keyboard.buttons[button] = set;
  ++platform::keyboard.generation;
}

int DefaultButtonKey(int button) {
  return platform::ValidButton(button) ? platform::kDefaultKeys[button] : kNoKey;
}

void ResetButtonKeys() {
  for (int n = 0; n < 10; ++n) SetButtonKeys(n, &platform::kDefaultKeys[n], 1);
  platform::ClearPressedKey();
}

int TakePressedKey() {
  const int key = platform::keyboard.pressedKey;
  platform::keyboard.pressedKey = kNoKey;
  return key;
}

const char* PadButtonName(int button) {
  return platform::ValidButton(button) ? platform::kPadButtonNames[button] : "";
}
