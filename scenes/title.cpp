// ReturnToTitle and the title's pictures.
#include "scenes/title.h"

#include "platform/kit.h"
#include "savegame/new_game.h"
#include "shell/assets.h"
#include "shell/cross_fade.h"
#include "shell/shell_state.h"

TitleState title;

namespace {

int LoadTitlePicture(const char* relative) { return LoadImage(GamePath(relative).c_str(), 0); }

void FreePicture(int* handle) {
  DeleteImage(*handle);
  *handle = -1;
}

void LoadTitlePictures() {
  TitlePictures& p = title.pictures;
  p.sky = LoadTitlePicture(title.altMode == 1 ? "\\data\\bg_sky2.png" : "\\data\\bg_sky.png");
  p.foreground = LoadTitlePicture("\\data\\bg_title01.png");
  p.logo = LoadTitlePicture(title.altMode == 1 ? "\\data\\bg_title04.png"
                                                : "\\data\\bg_title02.png");
  p.panelFrame = LoadTitlePicture("\\data\\st_title_window01.png");
  p.panelBody = LoadTitlePicture("\\data\\st_title_window02.png");
}

void FadeScreenToBlack() {
  CaptureScreen(0, 0, kScreenW, kScreenH, shell.screenSnapshot);
  ClearScreen();
  CaptureScreen(0, 0, kScreenW, kScreenH, shell.fadeTarget);
  CrossFade(0);
  CaptureScreen(0, 0, kScreenW, kScreenH, shell.screenSnapshot);
}

}  // namespace

void FreeTitlePictures() {
  TitlePictures& p = title.pictures;
  FreePicture(&p.sky);
  FreePicture(&p.foreground);
  FreePicture(&p.logo);
  FreePicture(&p.panelFrame);
  FreePicture(&p.panelBody);
}

// Still to join as their subsystems land: freeing the window cells (windowFrame, windowBody)
// with the pictures, building the three slot rows from the save files after the pictures are
// loaded, and resetting the title and slot-menu cursors before the fade.
void ReturnToTitle() {
  RecreateScreenImage(&shell.screenSnapshot);
  RecreateScreenImage(&shell.fadeTarget);
  RecreateScreenImage(&shell.windowBackdrop);
  RecreateScreenImage(&shell.sceneBackdrop);
  FreeTitlePictures();
  LoadTitlePictures();
  FadeScreenToBlack();
  title.cloudScroll = 0;
  title.skyScroll = 0;
  title.slotMenuState = 0;
  title.slotMenuTimer = 0;
  title.slotMenuChoice = 0;
  shell.pendingFade = 1;  // the first title frame fades in from black
  shell.skipFadeOnce = 0;
  shell.currentScene = kSceneTitle;
  saveState.saveSlot = 0;  // the title's menu state
  PlayMusic(0, "BGM_Title.mp3");
}

void ResetTitleState() { title = TitleState{}; }
