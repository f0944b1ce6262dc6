// The home scene and its menu, the way back into play from a menu scene, the return to the
// ground and the save question of a save point.
#include "scenes/home.h"

#include "enemies/enemy.h"
#include "items/hud.h"
#include "items/progress.h"
#include "platform/kit.h"
#include "player/player_state.h"
#include "savegame/new_game.h"
#include "savegame/save_file.h"
#include "scenes/scripts.h"
#include "scenes/title.h"
#include "scenes/windows.h"
#include "shell/assets.h"
#include "shell/cross_fade.h"
#include "shell/frame_pacing.h"
#include "shell/input.h"
#include "shell/language.h"
#include "shell/shell_state.h"
#include "world/map_load.h"
#include "world/world_state.h"

MenuPanel menuPanel;
QuestionView questionView;

namespace {

constexpr int kFadeQuick = 1;         // 16 frames
constexpr int kPendingFadeQuick = 2;  // pendingFade value of fade type 1

constexpr int kMenuTextX = 180;
constexpr int kMenuTextFirstY = 160;
constexpr int kMenuTextSpacing = 40;
constexpr int kGreetingX = 32;
constexpr int kGreetingY = 61;
constexpr int kPanelX = 16;
constexpr int kPanelY = 48;
constexpr int kHelpX = 32;
constexpr int kHelpNameY = 381;
constexpr int kHelp1Y = 405;
constexpr int kHelp2Y = 429;
constexpr int kTextColorHighlight = 9;

// The tutorial entered from home starts 16 pixels left of where a new game does.
constexpr const char* kTutorialMap = "Practice_1-1";
constexpr int kTutorialX = 80;
constexpr int kTutorialY = 1376;

struct HomeRowText {
  Words name;
  Words help;
  Words question;  // ja nullptr: the row acts without asking
};

constexpr HomeRowText kHomeRows[kMenuRows] = {
    {{"セーブする", "Save"},
     {"現在の状況を保存します。", "Saves your progress so far."},
     {"現在の状況をセーブしますか？", "Save your progress?"}},
    {{"操作説明ダンジョンに入る", "Enter the tutorial dungeon"},
     {"簡単な操作説明を行うマップに移動します。", "Go to a short dungeon that teaches the controls."},
     {"操作説明ダンジョンに入りますか？", "Enter the tutorial dungeon?"}},
    {{"タイトル画面に戻る", "Back to the title screen"},
     {"ゲームをやめてタイトル画面に戻ります。", "Stops playing and returns to the title screen."},
     {"タイトル画面に戻りますか？", "Return to the title screen?"}},
    {{"家を出る", "Leave the house"}, {"自宅を出ます。", "Head back outside."}, {nullptr, nullptr}},
};

constexpr Words kWelcomeHome{"自宅に帰ってきました。", "You are back home."};
constexpr Words kSaved{"セーブ完了しました。", "Your progress has been saved."};
constexpr Words kSaveFailed{"セーブに失敗しました。", "The game could not be saved."};
constexpr Words kAskReturnToGround{"ここから地上に戻れます。地上に戻りますか？",
                                   "A way up! Return to the surface?"};
constexpr Words kAskSaveHere{"現在のデータをセーブしますか？", "Save your progress here?"};

void CaptureInto(int image) { CaptureScreen(0, 0, kScreenW, kScreenH, image); }

// The current picture fades to a screen that is black (or white) but for the HUD.
void FadeToHudScreen(bool white) {
  CaptureInto(shell.screenSnapshot);
  ClearScreen();
  if (white) DrawRectangle(0, 0, kScreenW, kScreenH, RgbColor(255, 255, 255), 1);
  DrawHud();
  CaptureInto(shell.fadeTarget);
  CrossFade(kFadeQuick);
}

bool Ask(const char* question, MenuCursor& cursor, bool confirmSound) {
  return AskQuestion(question, cursor, confirmSound);
}

void FillHomeRows() {
  for (int i = 0; i < kMenuRows; ++i) {
    menuPanel.menuName[i] = Say(kHomeRows[i].name);
    menuPanel.menuHelp1[i] = Say(kHomeRows[i].help);
    menuPanel.menuHelp2[i].clear();
  }
}

// The home picture and its panel, drawn straight from their files and kept only as the backdrop.
void ComposeHomePicture() {
  DrawImageFile(0, 0, GamePath("\\data\\ev_shop02.jpg").c_str(), 1);
  SetBlendMode(kBlendAlpha, kWindowAlpha);
  DrawImageFile(kPanelX, kPanelY, GamePath("\\data\\st_home_window02.png").c_str(), 1);
  SetBlendMode(kBlendOpaque, 0);
  DrawImageFile(kPanelX, kPanelY, GamePath("\\data\\st_home_window01.png").c_str(), 1);
  for (int i = 0; i < kMenuRows; ++i) {
    DrawText(kMenuTextX, kMenuTextFirstY + kMenuTextSpacing * i, menuPanel.menuName[i], 0);
  }
  DrawText(kGreetingX, kGreetingY, Say(kWelcomeHome), 0);
}

void DrawHomeHelp(int row) {
  if (row < 0 || row >= kMenuRows || row == kHomeLeave) return;
  DrawText(kHelpX, kHelpNameY, menuPanel.menuName[row], kTextColorHighlight);
  DrawText(kHelpX, kHelp1Y, menuPanel.menuHelp1[row], 0);
  DrawText(kHelpX, kHelp2Y, menuPanel.menuHelp2[row], 0);
}

// "操作説明ダンジョンに入る": a white fade, then play from the tutorial's first map. A tutorial
// that cannot be loaded keeps the player at home.
bool EnterTutorial() {
  if (MapCanLoad(kTutorialMap) != 1) return false;
  PlaySoundEffect(se_warp);
  FadeToHudScreen(true);
  CaptureInto(shell.screenSnapshot);
  RecreateScreenImage(&shell.sceneBackdrop);
  mapNames.currentMapName = kTutorialMap;
  ChangeMapAtEdge(1);
  player.posX = kTutorialX;
  player.posY = kTutorialY;
  player.exactX = kTutorialX;
  player.exactY = kTutorialY;
  player.airborne = 0;
  player.velX = 0.0;
  shell.pendingFade = kPendingFadeQuick;
  shell.skipFadeOnce = 1;
  shell.currentScene = kScenePlay;
  SetEdgeLatches();
  return true;
}

// Rows 0-2 after Decide: the row's question, then what it does. Returns true when the scene
// was left (a Yes on rows 1 or 2) or the game is leaving it (Esc, window closed).
bool RunHomeRow(int row) {
  const bool yes = Ask(Say(kHomeRows[row].question), innerCursor, true);
  if (NestedLoopMustEnd()) return true;
  if (!yes) return false;
  switch (row) {
    case kHomeSave:
      SaveWithMessage();
      return NestedLoopMustEnd();
    case kHomeTutorial:
      return EnterTutorial();
    case kHomeTitle:
      ReturnToTitle();  // nothing is saved
      return true;
    default:
      return false;
  }
}

}  // namespace

bool AskQuestion(const TextBuffer& question, MenuCursor& cursor, bool confirmSound) {
  questionView.question = question;
  questionView.asked += 1;
  questionView.answer = -1;
  const bool yes = AskYesNo(question, cursor, confirmSound);
  if (!NestedLoopMustEnd()) questionView.answer = yes ? 1 : 0;
  return yes;
}

int SaveWithMessage() {
  const int saved = SaveGame(saveState.saveSlot);
  ShowMessage(Say(saved == 1 ? kSaved : kSaveFailed));
  return saved;
}

void EnterHome() {
  // 1. Home heals fully.
  progress.magic = progress.magicMax;
  progress.life = progress.lifeMax;
  player.pendingEvent = 0;
  enemyBarTimer = 0;
  // 2. The play screen fades to black with only the HUD left.
  FadeToHudScreen(false);
  CaptureInto(shell.screenSnapshot);
  // 3-6. The home picture with its menu becomes the scene's backdrop.
  FillHomeRows();
  ComposeHomePicture();
  if (shell.sceneBackdrop == -1) RecreateScreenImage(&shell.sceneBackdrop);
  CaptureInto(shell.sceneBackdrop);
  ClearScreen();
  DrawHud();
  // 7. The cursor on "セーブする".
  PlaceCursor(mainCursor, kHomeMenuCursor, kHomeSave);
  // 8. Drawn once, then faded in.
  shell.pendingFade = kPendingFadeQuick;
  shell.skipFadeOnce = 1;
  shell.currentScene = kSceneHome;
  PlayMusic(0, "BGM_Home.mp3");
}

void SceneHome() {
  // Cancel is read before any question: the press that answers a question must not leave home.
  const bool cancelPressed = actionFlags.cancel == 1;
  // 1. The home picture and the HUD.
  DrawImage(0, 0, shell.sceneBackdrop, 0);
  DrawHud();
  // 2. The cursor glides; a press starts the glide in the same frame.
  if (mainCursor.moving == 1) {
    AdvanceCursorGlide(mainCursor, kHomeMenuCursor);
  } else {
    MoveCursorByInput(mainCursor, kHomeMenuCursor);
  }
  // 3-4. The cursor and the help of its row.
  DrawMenuCursor(mainCursor);
  DrawHomeHelp(mainCursor.row);
  // 5. Decide on a still cursor.
  bool leave = cancelPressed;
  if (mainCursor.moving == 0 && actionFlags.decide == 1) {
    if (!cancelPressed) PlaySoundEffect(se_ok);
    if (mainCursor.row == kHomeLeave) {
      leave = true;
    } else if (RunHomeRow(mainCursor.row)) {
      return;
    }
  }
  // 6. Cancel (even while gliding) or "家を出る".
  if (leave) LeaveMenuScene();
}

void LeaveMenuScene() {
  FadeToHudScreen(false);
  CaptureInto(shell.screenSnapshot);
  RecreateScreenImage(&shell.sceneBackdrop);
  shell.pendingFade = kPendingFadeQuick;
  shell.skipFadeOnce = 1;
  shell.currentScene = kScenePlay;
  PlayMusic(1, "");
  SetEdgeLatches();
}

void AskReturnToGround(int direct) {
  player.pendingEvent = 0;
  SetEdgeLatches();
  if (direct == 1) {
    RunMoveScript(1);
    return;
  }
  if (Ask(Say(kAskReturnToGround), mainCursor, false)) RunMoveScript(1);
}

void AskSaveAtPoint() {
  player.pendingEvent = 0;
  SetEdgeLatches();
  DrawHud();
  if (Ask(Say(kAskSaveHere), mainCursor, false)) SaveWithMessage();
}

void ResetHomeState() {
  menuPanel = MenuPanel{};
  questionView = QuestionView{};
}

ShownTexts HomeShownTexts() {
  const WindowRect panel = WindowInside(kPanelX, kPanelY, 608, 416);
  ShownTexts out;
  for (int i = 0; i < kMenuRows; ++i) {
    const HomeRowText& row = kHomeRows[i];
    out.push_back({Say(row.name), kMenuTextX, kMenuTextFirstY + kMenuTextSpacing * i, panel});
    out.push_back({Say(row.name), kHelpX, kHelpNameY, panel});
    out.push_back({Say(row.help), kHelpX, kHelp1Y, panel});
    if (row.question.ja != nullptr) AddQuestionTexts(Say(row.question), &out);
  }
  out.push_back({Say(kWelcomeHome), kGreetingX, kGreetingY, panel});
  AddQuestionTexts(Say(kAskReturnToGround), &out);
  AddQuestionTexts(Say(kAskSaveHere), &out);
  out.push_back(MessageText(Say(kSaved)));
  out.push_back(MessageText(Say(kSaveFailed)));
  return out;
}
