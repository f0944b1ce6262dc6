// ReturnToTitle, the title frame with its menu, slot menu and mode switch, and StartGame.
#include "scenes/title.h"

#include "enemies/boss.h"
#include "enemies/enemy.h"
#include "items/progress.h"
#include "platform/kit.h"
#include "player/pools.h"
#include "savegame/high_scores.h"
#include "savegame/new_game.h"
#include "savegame/save_file.h"
#include "scenes/config.h"
#include "scenes/opening.h"
#include "scenes/windows.h"
#include "shell/assets.h"
#include "shell/cross_fade.h"
#include "shell/input.h"
#include "shell/language.h"
#include "shell/shell_state.h"
#include "world/map_load.h"
#include "world/world_state.h"

TitleState title;

namespace {

constexpr int kLogoX = 46;
constexpr int kLogoY = 4;
constexpr int kPanelX = 176;
constexpr int kPanelY = 280;
constexpr int kMenuTextX = 224;
constexpr int kMenuTextFirstY = 304;
constexpr int kMenuTextSpacing = 28;
constexpr int kBestScoreX = 4;
constexpr int kBestScoreY = 458;
constexpr int kCloudScrollMax = 640;   // pixels: one screen width
constexpr int kSkyScrollMax = 1280;    // half pixels: the sky moves at half the speed
constexpr int kQuitRow = 4;

// The slot window: the question window's picture, grown and shrunk by the title itself.
constexpr WindowRect kSlotWindow{80, 188, 560, 292};
constexpr int kSlotWindowLastStep = 15;
constexpr int kSlotOpenInset = 45;        // vertical inset of the first opening frame
constexpr int kSlotOpenInsetStep = 3;
constexpr int kSlotOpenWidthFactor = 5;   // the horizontal inset is 5 times the vertical one
constexpr int kSlotCloseStepX = 15;
constexpr int kSlotCloseStepY = 3;
constexpr int kSlotTextX = 152;
constexpr int kSlotTextY[kTitleSlotRows] = {206, 230, 254};
constexpr Words kSlotTexts[kTitleSlotRows] = {
    {"続きから始める", "Continue"}, {"最初から始める", "New game"}, {"キャンセル", "Cancel"}};
constexpr Words kSlotName{"データ", "File "};
constexpr Words kFixedRows[] = {{"設定", "Settings"}, {"ゲーム終了", "Quit game"}};
constexpr Words kBestScore{"最高管理人評価点 : ", "Best keeper rating : "};
constexpr Words kPoints{"点", " points"};
constexpr int kSlotCancelRow = 2;

int& TitleStateValue() { return saveState.saveSlot; }

void CaptureInto(int image) { CaptureScreen(0, 0, kScreenW, kScreenH, image); }

// The logo has words, so it comes in the shown language.
int LoadTitlePicture(const char* relative) {
  return LoadImage(ShownGamePath(relative).c_str(), 0);
}

void FreePicture(int* handle) {
  DeleteImage(*handle);
  *handle = -1;
}

const char* LogoFile() {
  return title.altMode == 1 ? "\\data\\bg_title04.png" : "\\data\\bg_title02.png";
}

void LoadTitlePictures() {
  TitlePictures& p = title.pictures;
  p.sky = LoadTitlePicture(title.altMode == 1 ? "\\data\\bg_sky2.png" : "\\data\\bg_sky.png");
  p.foreground = LoadTitlePicture("\\data\\bg_title01.png");
  p.logo = LoadTitlePicture(LogoFile());
  p.panelFrame = LoadTitlePicture("\\data\\st_title_window01.png");
  p.panelBody = LoadTitlePicture("\\data\\st_title_window02.png");
}

// The row is written again whenever it is drawn, so a language chosen in the configuration
// window shows at once.
void FormatSlotLine(int i) {
  TextBuffer line = Say(kSlotName) + FormatDecimal(i + 1) + " [";
  if (title.slotLifeMax[i] >= 0) {
    line += "LIFE:" + FormatDecimal(title.slotLifeMax[i]) + "]";
  } else {
    line += "NO DATA]";
  }
  title.slotLine[i] = line;
}

// Each row loads its slot into the live game; the game is reset or loaded again before play.
void BuildSlotLines() {
  for (int i = 0; i < kTitleSlotRows; ++i) {
    title.slotLifeMax[i] = LoadGame(i + 1) == 1 ? progress.lifeMax : -1;
    FormatSlotLine(i);
  }
}

void FadeScreenToBlack(int fadeType) {
  CaptureInto(shell.screenSnapshot);
  ClearScreen();
  CaptureInto(shell.fadeTarget);
  CrossFade(fadeType);
  CaptureInto(shell.screenSnapshot);
}

// A picture as wide as the screen, moved left by `offset` pixels and wrapped.
void DrawWrapped(int picture, int offset, int transparent) {
  if (offset == 0) {
    DrawImage(0, 0, picture, transparent);
    return;
  }
  DrawImageRegion(0, 0, offset, 0, kScreenW, kScreenH, picture, transparent, 0);
  DrawImageRegion(kScreenW - offset, 0, 0, 0, offset, kScreenH, picture, transparent, 0);
}

void DrawTitleBackground() {
  SetBlendMode(kBlendOpaque, 0);
  DrawWrapped(title.pictures.sky, title.skyScroll == 0 ? 0 : title.skyScroll / 2, 0);
  DrawWrapped(title.pictures.foreground, title.cloudScroll, 1);
  DrawImage(kLogoX, kLogoY, title.pictures.logo, 1);
  SetBlendMode(kBlendAlpha, kWindowAlpha);
  DrawImage(kPanelX, kPanelY, title.pictures.panelBody, 1);
  SetBlendMode(kBlendOpaque, 0);
  DrawImage(kPanelX, kPanelY, title.pictures.panelFrame, 1);
}

void DrawTitleRows() {
  for (int i = 0; i < kTitleRows; ++i) {
    const int y = kMenuTextFirstY + kMenuTextSpacing * i;
    if (i < kTitleSlotRows) {
      FormatSlotLine(i);
      DrawText(kMenuTextX, y, title.slotLine[i], 0);
    } else {
      DrawText(kMenuTextX, y, Say(kFixedRows[i - kTitleSlotRows]), 0);
    }
  }
  const int best = highScores.bestRating[title.altMode == 1 ? 1 : 0];
  if (best >= 0) {
    DrawText(kBestScoreX, kBestScoreY, Say(kBestScore) + FormatDecimal(best) + Say(kPoints), 0);
  }
}

void AdvanceTitleScroll() {
  title.cloudScroll += 1;
  if (title.cloudScroll > kCloudScrollMax) title.cloudScroll = 0;
  title.skyScroll += 1;
  if (title.skyScroll > kSkyScrollMax) title.skyScroll = 0;
}

// Left + ShotChange once a normal best score exists: the other game, its pictures and slots.
void SwitchAltMode() {
  title.altMode = title.altMode == 1 ? 0 : 1;
  FreeWindowCells();
  FreeTitlePictures();
  FadeScreenToBlack(1);
  shell.pendingFade = 2;
  shell.skipFadeOnce = 1;
  ReturnToTitle();
}

// Returns true when the frame must end here (the mode was switched).
bool RunTitleMenu() {
  DrawMenuCursor(mainCursor);
  if (mainCursor.moving == 1) {
    AdvanceCursorGlide(mainCursor, kTitleMenuCursor);
    return false;
  }
  if (actionFlags.decide == 1) {
    mainCursor.decided = 1;
  } else {
    MoveCursorByInput(mainCursor, kTitleMenuCursor);
  }
  const bool switchAsked = (padBits & kPadLeft) != 0 && actionFlags.shotChange == 1;
  if (highScores.bestRating[0] >= 0 && switchAsked) {
    SwitchAltMode();
    return true;
  }
  return false;
}

void OpenSlotWindowStep() {
  const int t = title.slotMenuTimer;
  if (t == 0) {
    LoadWindowCells(kQuestionWindow);
    PlaySoundEffect(se_ok);
    PlaySoundEffect(se_windowopen);
  }
  const int a = kSlotOpenInset - kSlotOpenInsetStep * t;
  DrawWindowCells({kSlotWindow.x1 + kSlotOpenWidthFactor * a, kSlotWindow.y1 + a,
                   kSlotWindow.x2 - kSlotOpenWidthFactor * a, kSlotWindow.y2 - a});
  title.slotMenuTimer = t + 1;
  if (t < kSlotWindowLastStep) return;
  title.slotMenuState = kSlotMenuChoosing;
  title.slotMenuTimer = 0;
  PlaceCursor(innerCursor, kSlotMenuCursor, 0);
}

void ChooseInSlotWindow() {
  DrawWindowCellsAt(kSlotWindow.x1, kSlotWindow.y1);
  for (int i = 0; i < kTitleSlotRows; ++i) {
    DrawText(kSlotTextX, kSlotTextY[i], Say(kSlotTexts[i]), 0);
  }
  DrawMenuCursor(innerCursor);
  if (innerCursor.moving == 1) {
    AdvanceCursorGlide(innerCursor, kSlotMenuCursor);
  } else if (actionFlags.decide == 1) {
    innerCursor.decided = 1;
  } else if (actionFlags.cancel == 1) {
    innerCursor.decided = 1;
    innerCursor.row = kSlotCancelRow;
  } else {
    MoveCursorByInput(innerCursor, kSlotMenuCursor);
  }
  if (innerCursor.decided != 1) return;
  title.slotMenuState = kSlotMenuClosing;
  title.slotMenuTimer = 0;
  PlaySoundEffect(se_ok);
  PlaySoundEffect(se_windowclose);
}

void CloseSlotWindowStep() {
  const int t = title.slotMenuTimer;
  DrawWindowCells({kSlotWindow.x1 + kSlotCloseStepX * t, kSlotWindow.y1 + kSlotCloseStepY * t,
                   kSlotWindow.x2 - kSlotCloseStepX * t, kSlotWindow.y2 - kSlotCloseStepY * t});
  title.slotMenuTimer = t + 1;
  if (t < kSlotWindowLastStep) return;
  title.slotMenuState = kSlotMenuOpening;
  title.slotMenuTimer = 0;
  title.slotMenuChoice = innerCursor.row < kSlotCancelRow ? innerCursor.row + 1 : kChoiceNone;
  TitleStateValue() = kTitleMenu;
  FreeWindowCells();
}

void RunSlotMenu() {
  switch (title.slotMenuState) {
    case kSlotMenuOpening: OpenSlotWindowStep(); break;
    case kSlotMenuChoosing: ChooseInSlotWindow(); break;
    case kSlotMenuClosing: CloseSlotWindowStep(); break;
    default: title.slotMenuState = kSlotMenuOpening; break;
  }
}

// StartGame step 3: a map from the save or the opening starts with no enemy and no bullet.
void EmptyEnemiesForStart() {
  pools.bullets.fill(EnemyBullet{});
  pools.liveBullets = 0;
  ClearEnemyPool();
  mapRecord.randomSpawnAllowed.fill(0);
  ResetEnemyTimers();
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

void ReloadTitleLogo() {
  FreePicture(&title.pictures.logo);
  title.pictures.logo = LoadTitlePicture(LogoFile());
}

void ReturnToTitle() {
  // 1. Fresh work images; nothing of a window or an opening page survives.
  RecreateScreenImage(&shell.screenSnapshot);
  RecreateScreenImage(&shell.fadeTarget);
  RecreateScreenImage(&shell.windowBackdrop);
  RecreateScreenImage(&shell.sceneBackdrop);
  FreeWindowCells();
  FreeTitlePictures();
  FreePicture(&title.openingPicture);
  // A boss defeat sequence of the game left (its player dead, or Esc) has no finale to come.
  EndBossDefeat();
  // 2. The pictures of the current mode.
  LoadTitlePictures();
  // 3. The slot rows, loading each slot in turn.
  BuildSlotLines();
  // 4. The title cursor on slot 1; the slot menu's decision cleared.
  PlaceCursor(mainCursor, kTitleMenuCursor, 0);
  innerCursor.decided = 0;
  // 5. Whatever was on screen fades to black.
  FadeScreenToBlack(0);
  // 6. The title is current and fades in from black after its first frame.
  title.cloudScroll = 0;
  title.skyScroll = 0;
  title.slotMenuState = kSlotMenuOpening;
  title.slotMenuTimer = 0;
  title.slotMenuChoice = kChoiceNone;
  shell.pendingFade = 1;
  shell.skipFadeOnce = 0;
  shell.currentScene = kSceneTitle;
  TitleStateValue() = kTitleMenu;
  // 7. The title music.
  PlayMusic(0, "BGM_Title.mp3");
}

void SceneTitle() {
  // 1-3. Sky, foreground, logo and the menu panel.
  DrawTitleBackground();
  // 4-5. The five rows and the best score of the current mode.
  DrawTitleRows();
  // 6. The sky and the foreground move on.
  AdvanceTitleScroll();
  // 7. The menu, the slot window or the configuration window.
  const int state = TitleStateValue();
  if (state == kTitleMenu) {
    if (RunTitleMenu()) return;
  } else if (state >= 1 && state <= kTitleSlotRows) {
    RunSlotMenu();
  } else if (state == kTitleConfig) {
    ConfigFrame();
  }
  // 8. A row chosen on the menu: its window opens next frame, or the game ends.
  if (mainCursor.decided == 1) {
    title.slotMenuState = kSlotMenuOpening;
    title.slotMenuTimer = 0;
    title.slotMenuChoice = kChoiceNone;
    TitleStateValue() = mainCursor.row + 1;
    if (mainCursor.row == kQuitRow) shell.quitRequested = 1;
    mainCursor.decided = 0;
    return;
  }
  // 9. The slot window closed with a choice.
  if (title.slotMenuChoice > kChoiceNone) StartGame();
}

void StartGame() {
  const int slot = mainCursor.row + 1;
  const int choice = title.slotMenuChoice;
  // 1. The title fades to black and its pictures go.
  FreeWindowCells();
  FreeTitlePictures();
  FadeScreenToBlack(1);
  shell.pendingFade = 2;
  shell.skipFadeOnce = 1;
  // 2-3. A fresh game with an empty enemy pool.
  shell.currentScene = kScenePlay;
  NewGame();
  EmptyEnemiesForStart();
  // 4. Every in-game save now writes this slot.
  TitleStateValue() = slot;
  // 5. The saved map, or a new game through the opening.
  if (choice == kChoiceContinue && LoadGame(slot) == 1) {
    LoadMap();
  } else {
    StartOpening();
  }
  // 6.
  title.slotMenuState = kSlotMenuOpening;
  title.slotMenuTimer = 0;
  title.slotMenuChoice = kChoiceNone;
  LoadWeaponSheets();
  SetEdgeLatches();
}

void ResetTitleState() { title = TitleState{}; }

ShownTexts TitleShownTexts() {
  // The title panel's pictures are a frame of 288 x 168 and its body.
  const WindowRect panel = WindowInside(kPanelX, kPanelY, 288, 168);
  const WindowRect slots =
      WindowInside(kSlotWindow.x1, kSlotWindow.y1, kSlotWindow.x2 - kSlotWindow.x1,
                   kSlotWindow.y2 - kSlotWindow.y1);
  const WindowRect screen{0, 0, kScreenW, kScreenH};
  ShownTexts out;
  const TitleState saved = title;
  title.slotLifeMax = {432, -1, 432};
  for (int i = 0; i < kTitleSlotRows; ++i) {
    FormatSlotLine(i);
    out.push_back({title.slotLine[i], kMenuTextX, kMenuTextFirstY + kMenuTextSpacing * i, panel});
  }
  title = saved;
  for (int i = 0; i < 2; ++i) {
    out.push_back({Say(kFixedRows[i]), kMenuTextX,
                   kMenuTextFirstY + kMenuTextSpacing * (kTitleSlotRows + i), panel});
  }
  for (int i = 0; i < kTitleSlotRows; ++i) {
    out.push_back({Say(kSlotTexts[i]), kSlotTextX, kSlotTextY[i], slots});
  }
  out.push_back({Say(kBestScore) + FormatDecimal(8000) + Say(kPoints), kBestScoreX, kBestScoreY,
                 screen});
  return out;
}
