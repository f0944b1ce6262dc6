// The title scene: ReturnToTitle, which rebuilds the title from any state, the title frame with
// its slot rows, best score, mode switch and slot menu, and StartGame, which leaves the title
// for the chosen slot.
#pragma once

#include <array>

#include "scenes/windows.h"
#include "shell/text_buffer.h"

struct TitlePictures {
  int sky = -1;         // "\data\bg_sky.png", "\data\bg_sky2.png" in altMode
  int foreground = -1;  // "\data\bg_title01.png"
  int logo = -1;        // "\data\bg_title02.png", "\data\bg_title04.png" in altMode
  int panelFrame = -1;  // "\data\st_title_window01.png"
  int panelBody = -1;   // "\data\st_title_window02.png"
};

// The title's menu state (titleState) is saveState.saveSlot itself: 0 menu, 1-3 slot menu open
// (and the slot every in-game save writes once a game starts), 4 configuration window,
// 5 quitting.
constexpr int kTitleMenu = 0;
constexpr int kTitleConfig = 4;
constexpr int kTitleQuitting = 5;

constexpr int kSlotMenuOpening = 0;
constexpr int kSlotMenuChoosing = 1;
constexpr int kSlotMenuClosing = 2;

constexpr int kChoiceNone = 0;
constexpr int kChoiceContinue = 1;
constexpr int kChoiceNewGame = 2;

constexpr int kTitleRows = 5;  // three slots, "設定", "ゲーム終了"
constexpr int kTitleSlotRows = 3;

struct TitleState {
  int altMode = 0;          // 1: the alternative game (maps, enemies, slots, pictures, score)
  TitlePictures pictures;
  int cloudScroll = 0;      // 0-640, pixels
  int skyScroll = 0;        // 0-1280, half pixels
  int slotMenuState = 0;    // 0 opening, 1 choosing, 2 closing
  int slotMenuTimer = 0;    // frames, 0-15
  int slotMenuChoice = 0;   // 0 none or cancelled, 1 continue, 2 start from the beginning
  int openingPage = 0;      // 0-2
  int openingPicture = -1;  // the page's second picture, shown until Decide
  std::array<TextBuffer, kTitleSlotRows> slotLine;  // "データ1 [LIFE:160]" / "データ1 [NO DATA]"
  std::array<int, kTitleSlotRows> slotLifeMax{-1, -1, -1};  // points; -1: the slot has no data
};

extern TitleState title;

// Fades whatever is on screen to black, reloads the title pictures, loads each slot to build
// its row, makes the title current with its fade-in queued and starts the title music.
void ReturnToTitle();
void FreeTitlePictures();
// The logo again, in the language now shown (its words are painted in).
void ReloadTitleLogo();
// The frame function of the title scene.
void SceneTitle();
// Leaves the title for slot mainCursor.row + 1 with slotMenuChoice: the saved map when the
// continue loads, otherwise a new game through the opening.
void StartGame();
void ResetTitleState();
// The menu rows, the slot window's rows and the best score, each where the title draws it.
ShownTexts TitleShownTexts();
