// Text drawing, the animated windows, the blocking window pass, the message box, the Yes/No
// question and the gliding menu cursors.
#include "scenes/windows.h"

#include <algorithm>

#include "platform/kit.h"
#include "player/player_state.h"
#include "shell/assets.h"
#include "shell/input.h"
#include "shell/language.h"
#include "shell/frame_pacing.h"
#include "shell/shell_state.h"

// The cells of the one window now loaded; LoadWindowCells fills it, FreeWindowCells and
// ResetWindowState empty it.
WindowState windowState;
MenuCursor mainCursor;
MenuCursor innerCursor;

// Indexed by WindowKind (script, message, question). Each picture holds the frame cell above the
// body cell, each cell as wide and high as given here.
const WindowKindInfo kWindowKinds[kWindowKindCount] = {
    {"st_msg_window01.png", 544, 160},
    {"st_msg_window02.png", 480, 104},
    {"st_msg_window03.png", 480, 104},
};

namespace {

struct Rgb {
  int r;
  int g;
  int b;
};

// Index 4 is one step short of index 1's blue on purpose: the two read as different colours.
constexpr Rgb kTextColors[kTextColorCount] = {
    {255, 255, 255}, {0, 0, 255},   {255, 0, 0},     {255, 0, 255},   {0, 0, 254},
    {0, 255, 255},   {255, 255, 0}, {128, 128, 128}, {255, 160, 64}, {80, 224, 255},
};

constexpr int kScreenCentreX = kScreenW / 2;
// Integer division drops remainders. The message window (480x104) steps 15 across and 3 down, so
// 16 steps close its width fully but leave 8 rows of height.
constexpr int kWindowCentreSteps = 32;  // a window steps by 1/32 of its size per frame

// The Yes/No question's fixed places.
constexpr int kQuestionX = 96;
constexpr int kQuestionY = 206;
constexpr int kAnswerTextX = 152;
constexpr int kAnswerYesTextY = 230;
constexpr int kAnswerNoTextY = 254;
constexpr int kAnswerCursorX = 96;
// 8 frames at 3 pixels cover the 24 between kAnswerNoY (258) and kAnswerYesY (234).
constexpr int kAnswerStep = 3;  // pixels per glide frame; 8 frames cover the 24 between answers

constexpr int kMessageTextY = 230;

bool ValidKind(int kind) { return kind >= 0 && kind < kWindowKindCount; }

// Copies the whole back buffer, with whatever has been drawn to it but not yet presented.
void CaptureInto(int image) { CaptureScreen(0, 0, kScreenW, kScreenH, image); }

// Start-up creates the work images; a window opened before that (tests, tools) makes its own.
void EnsureScreenImage(int* slot) {
  int width = 0;
  int height = 0;
  // A nonzero result from GetImageSize is taken to mean the slot names no usable image, and a
  // fresh screen-sized one is made in it.
  if (GetImageSize(*slot, &width, &height) != 0) RecreateScreenImage(slot);
}

int WindowX0(const WindowKindInfo& info) { return (kScreenW - info.width) / 2; }
int WindowY0(const WindowKindInfo& info) { return (kScreenH - info.height) / 2; }

// One presented frame of an open or close animation; the input is read again on every one of the
// 16 frames.
void PresentWindowFrame() {
  FlipScreen();
  WaitFrame();
  ReadInput();
}

// The captured backdrop is drawn opaque over a cleared screen, then the window cells are stretched
// into the rectangle on top of it.
void DrawBackdropWithWindow(const WindowRect& rect) {
  SetBlendMode(kBlendOpaque, 0);
  ClearScreen();
  DrawImage(0, 0, shell.windowBackdrop, 0);
  DrawWindowCells(rect);
}

}  // namespace

// ---- text -------------------------------------------------------------------------------------

uint32_t TextColorValue(int colourIndex) {
  // Any index outside 0-9 falls back to entry 0, white.
  const Rgb& c = kTextColors[colourIndex >= 0 && colourIndex < kTextColorCount ? colourIndex : 0];
  return RgbColor(c.r, c.g, c.b);
}

void DrawText(int x, int y, const char* text, int colourIndex) {
  // The black shadow goes first so the coloured text covers it, leaving black showing only to the
  // lower right.
  DrawTextString(x + 1, y + 1, text, RgbColor(0, 0, 0), 0);
  DrawTextString(x, y, text, TextColorValue(colourIndex), 0);
}

void DrawText(int x, int y, const TextBuffer& text, int colourIndex) {
  DrawText(x, y, text.c_str(), colourIndex);
}

int CentredTextX(const TextBuffer& text) {
  const int width = MeasureTextWidth(text.c_str(), static_cast<int>(text.size()));
  // Text wider than the screen gives a negative x.
  return kScreenCentreX - width / 2;
}

// ---- windows ----------------------------------------------------------------------------------

WindowRect WindowRectAt(int kind, int steps) {
  // A bad kind yields the all-zero rectangle.
  if (!ValidKind(kind)) return {};
  const WindowKindInfo& info = kWindowKinds[kind];
  const int x0 = WindowX0(info);
  const int y0 = WindowY0(info);
  const int cw = info.width / kWindowCentreSteps;
  const int ch = info.height / kWindowCentreSteps;
  // Message window at 16 steps: cw 15, ch 3, so x1 = x2 = x0 + 240 and the height runs from y0 +
  // 48 to y0 + 56.
  return {x0 + steps * cw, y0 + steps * ch, x0 + info.width - steps * cw,
          y0 + info.height - steps * ch};
}

void LoadWindowCells(int kind) {
  // The old cells are freed first, so a bad kind leaves no cells loaded and openKind at -1.
  FreeWindowCells();
  if (!ValidKind(kind)) return;
  const WindowKindInfo& info = kWindowKinds[kind];
  int cells[2] = {-1, -1};
  LoadSpriteSheet(GamePath(TextBuffer("\\data\\") + info.file).c_str(), 2, 1, 2, info.width,
                  info.height, cells);
  // Cell 0 is the frame (upper) and cell 1 the body (lower).
  windowState.windowFrame = cells[0];
  windowState.windowBody = cells[1];
  windowState.openKind = kind;
}

void FreeWindowCells() {
  DeleteImage(windowState.windowFrame);
  DeleteImage(windowState.windowBody);
  windowState.windowFrame = -1;
  windowState.windowBody = -1;
  windowState.openKind = -1;
}

void DrawWindowCells(const WindowRect& rect) {
  // The translucent body goes first and the opaque frame over it; the final 1 draws with the
  // transparent colour. The blend is left opaque for later drawing.
  SetBlendMode(kBlendAlpha, kWindowAlpha);
  DrawImageStretched(rect.x1, rect.y1, rect.x2, rect.y2, windowState.windowBody, 1);
  SetBlendMode(kBlendOpaque, 0);
  DrawImageStretched(rect.x1, rect.y1, rect.x2, rect.y2, windowState.windowFrame, 1);
}

void DrawWindowCellsAt(int x, int y) {
  SetBlendMode(kBlendAlpha, kWindowAlpha);
  DrawImage(x, y, windowState.windowBody, 1);
  SetBlendMode(kBlendOpaque, 0);
  DrawImage(x, y, windowState.windowFrame, 1);
}

void OpenWindow(int kind) {
  if (!ValidKind(kind)) return;
  LoadWindowCells(kind);
  // The backdrop is captured before any window is drawn, so it holds only the scene under the
  // window. CloseWindow later shrinks the window over this same picture.
  EnsureScreenImage(&shell.windowBackdrop);
  CaptureInto(shell.windowBackdrop);
  PlaySoundEffect(se_windowopen);
  // k = 0..15 draws steps 16 down to 1. The full window (steps 0) is drawn after the loop and not
  // presented, so the caller can draw its text and then call CaptureSnapshot.
  for (int k = 0; k < kWindowAnimFrames; ++k) {
    DrawBackdropWithWindow(WindowRectAt(kind, kWindowAnimFrames - k));
    PresentWindowFrame();
  }
  const WindowKindInfo& info = kWindowKinds[kind];
  SetBlendMode(kBlendOpaque, 0);
  DrawImage(0, 0, shell.windowBackdrop, 0);
  DrawWindowCellsAt(WindowX0(info), WindowY0(info));
}

void CloseWindow(int kind) {
  if (!ValidKind(kind)) return;
  PlaySoundEffect(se_windowclose);
  // Steps 0..15: the last presented frame is one step larger than a sliver. This relies on
  // shell.windowBackdrop still holding the capture taken by OpenWindow.
  for (int k = 0; k < kWindowAnimFrames; ++k) {
    DrawBackdropWithWindow(WindowRectAt(kind, k));
    PresentWindowFrame();
  }
  // The backdrop becomes a blank image and the cells are freed, so the next OpenWindow starts from
  // nothing.
  RecreateScreenImage(&shell.windowBackdrop);
  FreeWindowCells();
}

void CaptureSnapshot() {
  // Taken after the window and its text are drawn; ModalFrame redraws this frozen picture on every
  // pass.
  EnsureScreenImage(&shell.screenSnapshot);
  CaptureInto(shell.screenSnapshot);
}

void ResetSnapshot() { RecreateScreenImage(&shell.screenSnapshot); }

void SetEdgeLatches() {
  // Each latch at 1 holds back its action until the button is released.
  playerLatches.jump = 1;
  playerLatches.shot = 1;
  playerLatches.shotChange = 1;
  playerLatches.magicSword = 1;
}

// ---- the blocking window pass -----------------------------------------------------------------

// The game leaving (window closed, Esc back to the title) is looked at before the window's own
// exit, so that a press read during the fade to the title can never carry out the window's
// effect (a purchase, a save, a move) after the player asked to leave.
ModalPass ModalFrame(const std::function<bool()>& exitNow) {
  // WaitFrame and ReadInput run only on the kContinue path. exitNow therefore tests the input read
  // in the previous pass, or before the loop on the first pass.
  const int windowClosed = CheckQuit();
  if (windowClosed == 1 || NestedLoopMustEnd()) return ModalPass::kAbort;
  if (exitNow()) return ModalPass::kExit;
  WaitFrame();
  ReadInput();
  SetBlendMode(kBlendOpaque, 0);
  ClearScreen();
  // Opaque, so the snapshot fully replaces the cleared screen.
  DrawImage(0, 0, shell.screenSnapshot, 0);
  return ModalPass::kContinue;
}

bool DecideOrCancelPressed() { return actionFlags.decide == 1 || actionFlags.cancel == 1; }

void ShowMessage(const TextBuffer& text) {
  // Stored before the window opens, so it is recorded even if the pass aborts.
  windowState.lastMessage = text;
  OpenWindow(kMessageWindow);
  DrawText(CentredTextX(text), kMessageTextY, text, 0);
  CaptureSnapshot();
  for (;;) {
    const ModalPass pass = ModalFrame(DecideOrCancelPressed);
    // On abort it returns at once: the window is not closed, the snapshot is not reset and no
    // latches are set.
    if (pass == ModalPass::kAbort) return;
    if (pass == ModalPass::kExit) break;
    FlipScreen();
  }
  CloseWindow(kMessageWindow);
  ResetSnapshot();
  // Without the latches, the Decide or Cancel press that closed the message could act in play on
  // the next frame.
  SetEdgeLatches();
}

// ---- menu cursors -----------------------------------------------------------------------------

void PlaceCursor(MenuCursor& cursor, const CursorStyle& style, int row) {
  // Rows of 0 or fewer clamp to row 0. In the title menu, row 7 becomes row 4 at y = 308 + 28 * 4
  // = 420.
  const int clamped = std::clamp(row, 0, std::max(style.rows - 1, 0));
  // Clears step, counter, moving and decided before the position is set.
  cursor = MenuCursor{};
  cursor.x = style.x;
  cursor.targetX = style.x;
  cursor.row = clamped;
  cursor.y = style.firstY + style.rowSpacing * clamped;
  cursor.targetY = cursor.y;
}

int CursorDirection() {
  // Down is tested first, so holding both keys moves down.
  if ((padBits & kPadDown) != 0) return 1;
  if ((padBits & kPadUp) != 0) return -1;
  return 0;
}

void StartCursorGlide(MenuCursor& cursor, const CursorStyle& style, int direction) {
  // No rows or no direction: nothing changes and no sound plays.
  if (style.rows <= 0 || direction == 0) return;
  const int from = std::clamp(cursor.row, 0, style.rows - 1);
  int row = from + (direction > 0 ? 1 : -1);
  const bool wraps = row < 0 || row >= style.rows;
  if (row < 0) row = style.rows - 1;
  if (row >= style.rows) row = 0;
  cursor.row = row;
  cursor.targetY = style.firstY + style.rowSpacing * row;
  cursor.targetX = cursor.x;
  cursor.stepX = 0;
  if (!wraps) {
    cursor.step = direction > 0 ? style.step : -style.step;
  } else if (style.wrapStep == 0) {
    // Seven steps nearly cover the way back; the eighth frame snaps onto the row.
    cursor.step = (cursor.targetY - cursor.y) / (kGlideSteps - 1);
  } else {
    // The wrap runs against the press, since Down past the last row goes back up to row 0. Home
    // menu from row 3 (282) to row 0 (162): -15 over 8 frames covers exactly 120.
    cursor.step = direction > 0 ? -style.wrapStep : style.wrapStep;
  }
  cursor.counter = 0;
  cursor.moving = 1;
  // Menus whose glide starts with the press play it on the first glide frame, which is this one.
  PlaySoundEffect(se_select);
}

void AdvanceCursorGlide(MenuCursor& cursor, const CursorStyle& style) {
  if (cursor.moving != 1) return;
  // With snapFrame 1, eight steps run first and a ninth call only snaps onto the row. The shop
  // list's 22 * 8 = 176 equals 4 rows of 44.
  if (style.snapFrame == 1 && cursor.counter >= kGlideSteps) {
    cursor.y = cursor.targetY;
    cursor.x = cursor.targetX;
    cursor.counter = 0;
    cursor.moving = 0;
    return;
  }
  cursor.y += cursor.step;
  cursor.x += cursor.stepX;
  cursor.counter += 1;
  // With snapFrame 0, the eighth call steps and then snaps in the same frame. In the title menu
  // the seven steps of 4 already cover the 28, and the eighth would overshoot without the snap.
  if (style.snapFrame == 0 && cursor.counter >= kGlideSteps) {
    cursor.y = cursor.targetY;
    cursor.x = cursor.targetX;
    cursor.moving = 0;
  }
}

int MoveCursorByInput(MenuCursor& cursor, const CursorStyle& style) {
  // A press while gliding is ignored; the glide has to finish first.
  if (cursor.moving == 1) return 0;
  const int direction = CursorDirection();
  if (direction == 0) return 0;
  StartCursorGlide(cursor, style, direction);
  // Only the home menu and the shop list, whose startsWithPress is 1, move the cursor on the frame
  // of the press.
  if (style.startsWithPress == 1) AdvanceCursorGlide(cursor, style);
  return 1;
}

void DrawMenuCursor(const MenuCursor& cursor) {
  DrawImage(cursor.x, cursor.y, pictures.stCursor1, 1);
}

// ---- the Yes/No question ----------------------------------------------------------------------

constexpr Words kAnswerYes{"はい", "Yes"};
constexpr Words kAnswerNo{"いいえ", "No"};

WindowRect WindowInside(int x, int y, int w, int h) {
  // Shrinks the picture's rectangle by the 5-pixel frame on every side.
  return {x + kWindowFrameWidth, y + kWindowFrameWidth, x + w - kWindowFrameWidth,
          y + h - kWindowFrameWidth};
}

WindowRect WindowInside(int kind) {
  // Steps 0 is the fully open window.
  const WindowRect open = WindowRectAt(kind, 0);
  return WindowInside(open.x1, open.y1, open.x2 - open.x1, open.y2 - open.y1);
}

ShownText MessageText(const TextBuffer& text) {
  // The same place ShowMessage draws the text.
  return {text, CentredTextX(text), kMessageTextY, WindowInside(kMessageWindow)};
}

void AddQuestionTexts(const TextBuffer& question, ShownTexts* out) {
  const WindowRect inside = WindowInside(kQuestionWindow);
  // The same places and window AskYesNo uses, so each listed text matches what the question draws.
  out->push_back({question, kQuestionX, kQuestionY, inside});
  out->push_back({Say(kAnswerYes), kAnswerTextX, kAnswerYesTextY, inside});
  out->push_back({Say(kAnswerNo), kAnswerTextX, kAnswerNoTextY, inside});
}

bool AskYesNo(const TextBuffer& question, MenuCursor& cursor, bool confirmSound) {
  OpenWindow(kQuestionWindow);
  DrawText(kQuestionX, kQuestionY, question, kTextColorQuestion);
  DrawText(kAnswerTextX, kAnswerYesTextY, Say(kAnswerYes), 0);
  DrawText(kAnswerTextX, kAnswerNoTextY, Say(kAnswerNo), 0);
  CaptureSnapshot();
  // The cursor always starts on "いいえ", whatever row it held before, so a careless Decide answers
  // No.
  cursor.x = kAnswerCursorX;
  cursor.y = kAnswerNoY;
  cursor.counter = 0;
  cursor.moving = 0;
  cursor.decided = 0;
  bool cancelled = false;
  for (;;) {
    // cancelled is rewritten on every pass, so it reflects only the latest input read.
    const ModalPass pass = ModalFrame([&cursor, &cancelled] {
      cancelled = actionFlags.cancel == 1;
      return cursor.decided == 1 || cancelled;
    });
    if (pass == ModalPass::kAbort) return false;
    if (pass == ModalPass::kExit) break;
    // The cursor is drawn before this frame's step, so the picture lags the stored y by one step.
    DrawImage(kAnswerCursorX, cursor.y, pictures.stCursor1, 1);
    if (cursor.moving == 0 && (padBits & (kPadUp | kPadDown)) != 0) {
      // The cursor is only ever still at 234 or 258: from No it steps up 3, from Yes down 3, and 8
      // steps land it exactly on the other answer.
      cursor.step = cursor.y == kAnswerNoY ? -kAnswerStep : kAnswerStep;
      cursor.counter = 0;
      cursor.moving = 1;
      PlaySoundEffect(se_select);
    }
    if (cursor.moving == 1) {
      cursor.y += cursor.step;
      cursor.counter += 1;
      if (cursor.counter >= kGlideSteps) cursor.moving = 0;
    }
    // decided is set here but only acted on in the next ModalFrame. With the cursor gliding up
    // from No, 4 frames give y = 246, which counts as Yes.
    if (actionFlags.decide == 1) {
      cursor.decided = 1;
      if (confirmSound) PlaySoundEffect(se_ok);
    }
    FlipScreen();
  }
  CloseWindow(kQuestionWindow);
  ResetSnapshot();
  // Cancel is No even when pressed together with Decide on "はい".
  return cursor.decided == 1 && !cancelled && cursor.y < kAnswerSplitY;
}

void ResetWindowState() {
  // Only the state is reset; the image handles in it are not deleted.
  windowState = WindowState{};
  mainCursor = MenuCursor{};
  innerCursor = MenuCursor{};
}
