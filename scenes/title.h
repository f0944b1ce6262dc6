// The title scene's state and ReturnToTitle, which rebuilds the title from any state.
#pragma once

struct TitlePictures {
  int sky = -1;         // "\data\bg_sky.png", "\data\bg_sky2.png" in altMode
  int foreground = -1;  // "\data\bg_title01.png"
  int logo = -1;        // "\data\bg_title02.png", "\data\bg_title04.png" in altMode
  int panelFrame = -1;  // "\data\st_title_window01.png"
  int panelBody = -1;   // "\data\st_title_window02.png"
};

// The title's menu state is saveState.saveSlot itself: 0 menu, 1-3 slot menu open (and the slot
// every in-game save writes once a game starts), 4 configuration window, 5 quitting.
struct TitleState {
  int altMode = 0;          // 1: the alternative game (maps, enemies, slots, pictures, score)
  TitlePictures pictures;
  int cloudScroll = 0;      // 0-640, pixels
  int skyScroll = 0;        // 0-1280, half pixels
  int slotMenuState = 0;    // 0 opening, 1 choosing, 2 closing
  int slotMenuTimer = 0;    // frames, 0-15
  int slotMenuChoice = 0;   // 0 none or cancelled, 1 continue, 2 start from the beginning
  int openingPage = 0;      // 0-2
};

extern TitleState title;

// Fades whatever is on screen to black, reloads the title pictures, makes the title current
// with its fade-in queued and starts the title music.
void ReturnToTitle();
void FreeTitlePictures();
void ResetTitleState();
