// Inside platform/ only: the keys of the ten buttons as both backends see them (keyboard.cpp).
#pragma once

#include <string>

namespace platform {

// One name of the table both backends share: SDL's own spelling and key code.
struct KeyNameEntry {
  const char* name;
  int key;
  bool reserved;  // the arrows, Esc, F11 and F12: never a button's key
};
const KeyNameEntry* KeyNameTable(int* count);

int ButtonBitsOfKey(int key);  // ReadPadState's bits of every button the key is on
int ButtonKeyList(int button, const int** keys);  // the count
long ButtonKeysGeneration();   // changes whenever a button's keys change
void NotePressedKey(int key);  // a key went down (kept until TakePressedKey)
void ClearPressedKey();

// The headless QueueKeyEvent: the key's buttons go down or up. False for a name the table lacks.
bool QueueHeadlessKeyEvent(const std::string& keyName, bool down);

}  // namespace platform
