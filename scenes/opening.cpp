// The opening pages and the hand-over to the tutorial map with full life and magic.
#include "scenes/opening.h"

#include "items/hud.h"
#include "items/progress.h"
#include "platform/kit.h"
#include "player/player_state.h"
#include "scenes/title.h"
#include "scenes/windows.h"
#include "shell/cross_fade.h"
#include "shell/input.h"
#include "shell/language.h"
#include "shell/shell_state.h"
#include "world/map_load.h"
#include "world/world_state.h"

namespace {

struct OpeningPage {
  const char* first;   // fades in from the previous page
  const char* second;  // fades over the first one frame later and stays until Decide
};

constexpr OpeningPage kPages[kOpeningPages] = {
    {"\\data\\bg_opening1-1.png", "\\data\\bg_opening1-2.png"},
    {"\\data\\bg_opening2-1.png", "\\data\\bg_opening2-2.png"},
    {"\\data\\bg_opening3-1.png", "\\data\\bg_opening3-2.png"},
};

constexpr int kPageFadeIn = 1;      // pendingFade: CrossFade(0), 32 frames
constexpr int kFirstPageFadeIn = 2; // pendingFade: CrossFade(1), 16 frames

void CaptureInto(int image) { CaptureScreen(0, 0, kScreenW, kScreenH, image); }

int LoadPicture(const char* relative) { return LoadImage(ShownGamePath(relative).c_str(), 0); }

// The cross-fade ends on fadeTarget: the page's first picture takes its place.
void LoadFadeTarget(const char* relative) {
  DeleteImage(shell.fadeTarget);
  shell.fadeTarget = LoadPicture(relative);
}

void ShowPage(int page, int fadeType) {
  LoadFadeTarget(kPages[page].first);
  CrossFade(fadeType);
  CaptureInto(shell.screenSnapshot);
  DeleteImage(title.openingPicture);
  title.openingPicture = LoadPicture(kPages[page].second);
}

void EnterTutorialMap() {
  ClearScreen();
  CaptureInto(shell.fadeTarget);
  CrossFade(0);
  CaptureInto(shell.screenSnapshot);
  shell.currentScene = kScenePlay;
  mapNames.currentMapName = kTutorialMap;
  areaState.areaPrefix.clear();  // the tutorial's area is entered afresh, with its banner
  player.posX = kTutorialStartX;
  player.posY = kTutorialStartY;
  player.exactX = kTutorialStartX;
  player.exactY = kTutorialStartY;
  progress.magic = progress.magicMax;
  progress.life = progress.lifeMax;
  hud.lifeTrail = progress.lifeMax;
  LoadMap();
  SetEdgeLatches();
}

}  // namespace

void StartOpening() {
  CaptureInto(shell.screenSnapshot);  // black: the title has just faded out
  ShowPage(0, 1);
  shell.pendingFade = kFirstPageFadeIn;
  shell.skipFadeOnce = 1;
  shell.currentScene = kSceneOpening;
  title.openingPage = 0;
}

void SceneOpening() {
  SetBlendMode(kBlendOpaque, 0);
  DrawImage(0, 0, title.openingPicture, 0);
  if (actionFlags.decide != 1) return;
  DeleteImage(title.openingPicture);
  title.openingPicture = -1;
  CaptureInto(shell.screenSnapshot);
  const int page = title.openingPage;
  if (page >= 0 && page < kOpeningPages - 1) {
    ShowPage(page + 1, 0);
  } else {
    EnterTutorialMap();
  }
  shell.pendingFade = kPageFadeIn;
  shell.skipFadeOnce = 1;
  title.openingPage += 1;
}
