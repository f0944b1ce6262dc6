// The player's home (scene 4) with its menu panel, the way back from a menu scene into play
// that the shop shares, and the two questions play asks without a scene of their own: the
// return to the ground and the save at a save point.
#pragma once

#include <array>

#include "scenes/windows.h"
#include "shell/text_buffer.h"

constexpr int kMenuRows = 4;  // the home's rows; the shop fills the same arrays with its goods

// The text rows of the home and shop panels.
struct MenuPanel {
  std::array<TextBuffer, kMenuRows + 1> menuName;
  std::array<TextBuffer, kMenuRows + 1> menuHelp1;
  std::array<TextBuffer, kMenuRows + 1> menuHelp2;
};
extern MenuPanel menuPanel;

enum HomeMenuRow : int {
  kHomeSave = 0,
  kHomeTutorial = 1,
  kHomeTitle = 2,
  kHomeLeave = 3,
};

// What the last question asked and how it was answered (for the state dump and the tests).
struct QuestionView {
  TextBuffer question;  // Shift-JIS; empty before the first question
  int asked = 0;        // questions asked since the reset
  int answer = -1;      // -1 none yet or aborted, 0 No, 1 Yes
};
extern QuestionView questionView;

struct MenuCursor;
// AskYesNo, recorded in questionView.
bool AskQuestion(const TextBuffer& question, MenuCursor& cursor, bool confirmSound);

// Play event 7: full life and magic, the fade to the HUD-only screen, the composed home picture,
// the menu, and scene 4.
void EnterHome();
// The frame function of scene 4.
void SceneHome();
// Back into play where the menu scene was entered: the fade through the HUD-only screen, the
// map's music again, the edge latches set.
void LeaveMenuScene();
// Play events 3 (direct 0: ask first) and 4 (direct 1: no question).
void AskReturnToGround(int direct);
// Play event 8 after RecoveryPoint: asks, then saves to saveSlot.
void AskSaveAtPoint();
// SaveGame(saveSlot) and the message that says whether it worked. Returns 1 when written.
int SaveWithMessage();

void ResetHomeState();
// The menu, its help, the greeting, questions and messages, each where home draws it.
ShownTexts HomeShownTexts();
