// Treasure boxes: the box the player walks into with a key opens in its own blocking display,
// gives one of 38 contents and announces it with an icon and up to three lines of text.
#pragma once

#include "scenes/windows.h"

constexpr int kBoxContentCount = 38;  // contents 0-37; 33-36 are the four treasures
constexpr int kFirstTreasureContent = 33;
constexpr int kLastTreasureContent = 36;
constexpr int kJingleMinVolume = 60;  // the treasure jingle plays only above this volume

// The three lines a content shows, as the game draws them (Shift-JIS); nullptr = no line.
struct BoxText {
  const char* line1;
  const char* line2;
  const char* line3;
};

struct TreasureBoxState {
  int openingBox = -1;   // box index while its display runs, else -1
  int lastContents = -1; // contents of the last box opened (-1 before any)
};

extern TreasureBoxState treasureBoxState;

// Once per play frame near its end: opens the first closed box in the player's probe column
// when a key is held. Blocks while the box is displayed.
void CheckTreasureBoxes();
// Applies a content to Progress and returns its text; a weapon learned from level 0 gets its
// first-time text. Contents outside 0-37 change nothing and have no text.
BoxText ApplyBoxContents(int contents);
// Every content's lines (first-time lines included), each where the message window draws it.
ShownTexts BoxShownTexts();
// The box of the map the player's probe column meets, or -1.
int FindBoxAhead();

void ResetTreasureBoxState();
