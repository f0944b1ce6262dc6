// The pieces every text screen shares: shadowed text in the ten colours, the three animated
// windows that grow out of the screen centre, the blocking window pass (ModalFrame), the one-line
// message, the Yes/No question and the gliding menu cursors.
#pragma once

#include <vector>

#include <cstdint>
#include <functional>

#include "shell/text_buffer.h"

// ---- text -------------------------------------------------------------------------------------
constexpr int kTextColorCount = 10;  // indices 0-9; anything else draws as 0 (white)
constexpr int kTextColorQuestion = 6;
constexpr int kTextColorScore = 8;

uint32_t TextColorValue(int colourIndex);
// Black one pixel down and right, then the colour on top; both without an edge.
void DrawText(int x, int y, const char* text, int colourIndex);
void DrawText(int x, int y, const TextBuffer& text, int colourIndex);
// x that centres the text's pixel width on the screen's middle column.
int CentredTextX(const TextBuffer& text);

// ---- windows ----------------------------------------------------------------------------------
enum WindowKind : int {
  kScriptWindow = 0,
  kMessageWindow = 1,
  kQuestionWindow = 2,
  kWindowKindCount = 3,
};

struct WindowKindInfo {
  const char* file;  // under "\data\": two cells stacked, frame above body
  int width;         // pixels, one cell
  int height;
};
extern const WindowKindInfo kWindowKinds[kWindowKindCount];

constexpr int kWindowAlpha = 216;      // the body is drawn translucent, the frame opaque
constexpr int kWindowAnimFrames = 16;  // frames to open and to close

struct WindowRect {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
};

// A text as its scene draws it in the shown language, and the part of the screen it must stay
// within (a window's inside, within its frame). Scenes list their texts so that one check can
// draw every one of them where the game shows it.
struct ShownText {
  TextBuffer text;
  int x = 0;
  int y = 0;
  WindowRect area;
};
using ShownTexts = std::vector<ShownText>;

constexpr int kWindowFrameWidth = 5;  // pixels of frame on every side of the pack's windows
// The inside of a window whose picture covers (x, y) to (x + w, y + h).
WindowRect WindowInside(int x, int y, int w, int h);
WindowRect WindowInside(int kind);
// A one-line message as ShowMessage draws it; a question and its answers as AskYesNo does.
ShownText MessageText(const TextBuffer& text);
void AddQuestionTexts(const TextBuffer& question, ShownTexts* out);

// The window of that kind shrunk by `steps` of its per-frame step on every side: 0 is the open
// window, 16 a sliver at the centre. Opening frame k draws steps 16 - k, closing frame k steps k.
WindowRect WindowRectAt(int kind, int steps);

// The cells of the one window that is open (or opening, or closing).
struct WindowState {
  int windowFrame = -1;
  int windowBody = -1;
  int openKind = -1;  // kind whose cells are loaded; -1 none
  TextBuffer lastMessage;  // the last ShowMessage text, Shift-JIS (for the dump and tests)
};
extern WindowState windowState;

// Frees the two cells and loads the kind's picture into them (a bad kind loads nothing).
void LoadWindowCells(int kind);
void FreeWindowCells();
// Body (alpha 216) then frame, stretched into the rectangle or unscaled at (x, y).
void DrawWindowCells(const WindowRect& rect);
void DrawWindowCellsAt(int x, int y);

// Blocking: 16 presented frames each. OpenWindow leaves the open window drawn over the screen
// it started from, not yet presented; CloseWindow shrinks it over that same picture.
void OpenWindow(int kind);
void CloseWindow(int kind);
// The back buffer into screenSnapshot: the frozen picture a blocking window redraws each frame.
void CaptureSnapshot();
// Replaces screenSnapshot by a blank image; every normal end of a blocking window does this.
void ResetSnapshot();
// The jump, shot, shot-change and magic-sword latches: the press that closed a window does
// nothing in play until it is released.
void SetEdgeLatches();

// ---- the blocking window pass -----------------------------------------------------------------
enum class ModalPass {
  kContinue,  // the screenSnapshot is redrawn: the caller draws its overlay and presents
  kExit,      // the window's own exit condition held: close it the normal way
  kAbort,     // the game is quitting or Esc went back to the title: return at once, no effect
};

// One pass of a blocking window's loop: CheckQuit; abort when the game is leaving; exit when
// exitNow() holds; otherwise wait for the frame, read the input, clear and draw screenSnapshot.
ModalPass ModalFrame(const std::function<bool()>& exitNow);
// Decide or Cancel pressed in the last input read: the usual exit condition.
bool DecideOrCancelPressed();

// Measured, centred in the message window; returns when Decide or Cancel is pressed or the game
// is leaving the scene.
void ShowMessage(const TextBuffer& text);

// ---- menu cursors -----------------------------------------------------------------------------
struct MenuCursor {
  int x = 0;  // pixels, where the cursor picture is drawn
  int y = 0;
  int row = 0;
  int step = 0;     // pixels added to y per glide frame
  int targetY = 0;  // pixels
  int counter = 0;  // glide frames done
  int moving = 0;
  int decided = 0;
  int stepX = 0;    // home and shop only; always 0
  int targetX = 0;
};

// mainCursor: the title menu, the home menu, the shop list and the questions asked from play.
// innerCursor: the slot menu, the configuration list and the questions asked from inside the
// home menu and the shop, so that they do not disturb that menu's own cursor.
extern MenuCursor mainCursor;
extern MenuCursor innerCursor;

// How one menu glides its cursor between rows.
struct CursorStyle {
  int x;           // pixels
  int firstY;      // y of row 0
  int rowSpacing;  // pixels between rows
  int rows;
  int step;        // pixels per glide frame between neighbouring rows
  int wrapStep;    // pixels per glide frame when wrapping; 0: (target - y) / 7
  int startsWithPress;  // 1: the first glide frame is the frame of the press
  int snapFrame;        // 1: a ninth frame snaps onto the row; 0: the eighth step snaps
};

constexpr int kGlideSteps = 8;

constexpr CursorStyle kTitleMenuCursor{168, 308, 28, 5, 4, 0, 0, 0};
constexpr CursorStyle kSlotMenuCursor{96, 210, 24, 3, 3, 0, 0, 0};
constexpr CursorStyle kConfigCursor{96, 100, 22, 13, 3, 0, 0, 0};
constexpr CursorStyle kHomeMenuCursor{124, 162, 40, 4, 5, 15, 1, 1};
constexpr CursorStyle kShopListCursor{364, 136, 44, 5, 5, 22, 1, 1};

// The cursor on that row (clamped to the menu), still and undecided.
void PlaceCursor(MenuCursor& cursor, const CursorStyle& style, int row);
// +1 for Down (Up and Down together count as Down), -1 for Up, 0 for neither.
int CursorDirection();
// A new row, target and step for a move by one row in `direction` (wrapping), moving, glide
// counter 0. Plays se_select at once unless the menu plays it on the first glide frame.
void StartCursorGlide(MenuCursor& cursor, const CursorStyle& style, int direction);
void AdvanceCursorGlide(MenuCursor& cursor, const CursorStyle& style);
// For a cursor that is not moving: a held direction starts a glide (and runs its first frame
// where the glide starts with the press). Returns 1 when a glide started.
int MoveCursorByInput(MenuCursor& cursor, const CursorStyle& style);
// "\data\st_cursor1.png" at the cursor, with the transparent colour.
void DrawMenuCursor(const MenuCursor& cursor);

// ---- the Yes/No question ----------------------------------------------------------------------
constexpr int kAnswerYesY = 234;  // cursor y on "はい"
constexpr int kAnswerNoY = 258;   // cursor y on "いいえ"
constexpr int kAnswerSplitY = 248;  // the answer is Yes while the cursor is above this

// Returns true only when Decide was pressed while the cursor was on "はい" (y < 248, also in
// the middle of a glide). Cancel, Decide on "いいえ" and leaving the scene answer false.
bool AskYesNo(const TextBuffer& question, MenuCursor& cursor, bool confirmSound);

void ResetWindowState();
