// The game menu (scene 2): the status screen over the dimmed play picture with every level,
// item and treasure, its gliding cursor with the entry descriptions, and the use of the four
// consumables.
#pragma once

#include "shell/text_buffer.h"
#include "scenes/windows.h"

constexpr int kGameMenuEntries = 28;
constexpr int kGameMenuFirstEntry = 4;  // life: the cursor always starts here

struct GameMenuState {
  int cursorX = 48;  // pixels, where "st_cursor2.png" is drawn
  int cursorY = 120;
  int entry = kGameMenuFirstEntry;  // 0-27
  int targetX = 48;
  int targetY = 120;
  int stepX = 0;  // pixels per glide frame
  int stepY = 0;
  int moving = 0;
  int counter = 0;  // glide frames done, 0-8
  int opened = 0;   // times the menu opened since the reset
};
extern GameMenuState gameMenu;

struct GameMenuEntryPos {
  int x;
  int y;
};
GameMenuEntryPos GameMenuEntryPosition(int entry);
// The entry a direction leads to from `entry` (Down wins over Up, Right over Left, a horizontal
// press over a vertical one); `entry` itself when the move leads nowhere.
int GameMenuNeighbour(int entry, int padBits);

// The description title of an entry as the menu shows it, levels filled in; "" while the entry
// is not described (an item not owned, a shot not learned).
TextBuffer GameMenuDescriptionTitle(int entry);

// The last three characters of the map file name (the whole name when shorter), Shift-JIS aware.
TextBuffer MapCode(const TextBuffer& mapName);

// Play step 21: composes the menu picture and switches to scene 2.
void OpenGameMenu();
// The frame function of scene 2.
void GameMenuFrame();
// The use question and its effect for consumable entries 0-3 (asked only when owned). Returns
// true when the game left the scene during it.
bool UseConsumable(int entry);

void ResetGameMenuState();
// The heading, the place line of every area, each entry's description at level 10, the use
// questions and their messages, each where the menu draws it.
ShownTexts GameMenuShownTexts();
