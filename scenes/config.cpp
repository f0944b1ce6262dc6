// The configuration window: its opening and closing animations over the title and the editing
// of its rows: the thirteen of the game and the language below them. It shares the title's window timer and the inner cursor.
#include "scenes/config.h"

#include <algorithm>

#include "platform/kit.h"
#include "savegame/new_game.h"
#include "scenes/title.h"
#include "scenes/windows.h"
#include "shell/assets.h"
#include "shell/input.h"
#include "shell/language.h"
#include "shell/settings.h"
#include "shell/shell_state.h"

namespace {

constexpr int kWindowX = 80;
constexpr int kWindowY = 80;
constexpr int kWindowW = 480;
constexpr int kWindowH = 320;
constexpr int kAnimLastStep = 15;
constexpr int kLabelX = 152;
constexpr int kValueX = 344;
constexpr int kFirstRowTextY = 96;
constexpr int kRowSpacing = 22;
constexpr int kVolumeMax = 100;
constexpr int kShotChangeMethods = 3;

// Labels and values, Japanese beside English; labels end at the value column (x 344).
constexpr Words kRowLabels[kConfigRows] = {
    {nullptr, nullptr},  // the screen mode: the label is its value
    {"BGMボリューム", "Music volume"},
    {"ショット変更方法", "Shot change mode"},
    {"決定", "Decide"},
    {"キャンセル", "Cancel"},
    {"ジャンプ", "Jump"},
    {"ショット", "Shot"},
    {"ショットチェンジ", "Shot change"},
    {"マジックソード", "Magic sword"},
    {"ダッシュ", "Dash"},
    {"下方向ホールド", "Hold down"},
    {"ステータス表示", "Show status"},
    {"設定保存", "Save settings"}};

constexpr Words kWindowedMode{"ウィンドウモード (再起動後適用)", "Window mode (after a restart)"};
constexpr Words kFullScreenMode{"フルスクリーンモード (再起動後適用)",
                                "Full screen mode (after a restart)"};
constexpr Words kButtonSuffix{"ボタン", ""};
constexpr Words kButtonPrefix{"", "Button "};
constexpr Words kSaveFailedMessage{"設定を保存できませんでした。",
                                   "The settings could not be saved."};

constexpr Words kMethodNames[kShotChangeMethods] = {
    {"選択タイプ", "Select"}, {"順送りタイプ", "Cycle"}, {"前作タイプ", "Classic"}};

// The Japanese label names the row in English too, so a player who reads no Japanese finds it.
constexpr Words kLanguageLabel{"言語 (Language)", "Language"};
constexpr Words kLanguageValue{"日本語", "English"};

// Every move walks all the rows, the language row below "設定保存" included, except Up on the
// first row: it still wraps to "設定保存", where players have always found it. A move read as
// "設定保存" closes the window also keeps to the game's own rows; it is forgotten at the next
// opening anyway.
constexpr CursorStyle kConfigCursorWithLanguage{kConfigCursor.x, kConfigCursor.firstY,
                                                kConfigCursor.rowSpacing, kConfigRowsShown,
                                                kConfigCursor.step, kConfigCursor.wrapStep,
                                                kConfigCursor.startsWithPress,
                                                kConfigCursor.snapFrame};

const CursorStyle& StyleOfMove(int row) {
  const bool upFromFirst = row == 0 && CursorDirection() < 0;
  return upFromFirst || title.slotMenuState == kSlotMenuClosing ? kConfigCursor
                                                                 : kConfigCursorWithLanguage;
}

// A fourteenth row at the others' spacing would run into the window's bottom frame (the window
// keeps its size), so the language row sits 17 pixels below "設定保存" instead of 22.
constexpr int kLanguageRowTextY = 377;
constexpr int kLanguageRowCursorY = 381;
constexpr int kLanguageRowStep = 2;  // 8 glide frames of 2 cover the 17 pixels; the last snaps

int RowTextY(int row) {
  return row == kConfigLanguageRow ? kLanguageRowTextY : kFirstRowTextY + kRowSpacing * row;
}

// A glide that has just started to or from the language row aims at its own place.
void AimGlideAtLanguageRow(bool fromLanguageRow) {
  if (innerCursor.moving != 1) return;
  if (innerCursor.row == kConfigLanguageRow) {
    innerCursor.targetY = kLanguageRowCursorY;
    innerCursor.step = kLanguageRowStep;
  } else if (fromLanguageRow && innerCursor.row == kConfigSaveRow) {
    innerCursor.step = -kLanguageRowStep;
  }
}

int& ButtonOfRow(int row) { return keyConfig.*kKeyConfigFields[row - kConfigFirstButtonRow]; }

void LoadConfigWindowCells() {
  FreeWindowCells();
  int cells[2] = {-1, -1};
  LoadSpriteSheet(GamePath("\\data\\st_config_window.png").c_str(), 2, 1, 2, kWindowW, kWindowH,
                  cells);
  windowState.windowFrame = cells[0];
  windowState.windowBody = cells[1];
}

void OpeningStep() {
  const int t = title.slotMenuTimer;
  if (t == 0) {
    LoadConfigWindowCells();
    PlaySoundEffect(se_ok);
    PlaySoundEffect(se_windowopen);
  }
  DrawWindowCells({305 - 15 * t, 230 - 10 * t, 335 + 15 * t, 250 + 10 * t});
  title.slotMenuTimer = t + 1;
  if (t < kAnimLastStep) return;
  title.slotMenuState = kSlotMenuChoosing;
  title.slotMenuTimer = 0;
  PlaceCursor(innerCursor, kConfigCursor, 0);
}

void DrawRows() {
  for (int row = 0; row < kConfigRowsShown; ++row) {
    const int y = RowTextY(row);
    if (row == 0) {
      DrawText(kLabelX, y, Say(settings.windowed == 1 ? kWindowedMode : kFullScreenMode), 0);
      continue;
    }
    if (row == kConfigLanguageRow) {
      DrawText(kLabelX, y, Say(kLanguageLabel), 0);
      DrawText(kValueX, y, Say(kLanguageValue), 0);
      continue;
    }
    DrawText(kLabelX, y, Say(kRowLabels[row]), 0);
    if (row == 1) {
      DrawText(kValueX, y, FormatDecimal(settings.musicVolume), 0);
    } else if (row == 2) {
      const int method = settings.shotChangeMethod;
      if (method >= 0 && method < kShotChangeMethods) {
        DrawText(kValueX, y, Say(kMethodNames[method]), 0);
      }
    } else if (row < kConfigSaveRow) {
      DrawText(kValueX, y,
               Say(kButtonPrefix) + FormatDecimal(ButtonOfRow(row) + 1) + Say(kButtonSuffix), 0);
    }
  }
}

// Rows 3-11: the highest button held this frame becomes the action's button.
void AssignHeldButton(int row) {
  int held = -1;
  for (int n = 0; n < kButtonCount; ++n) {
    if ((padBits & PadButtonBit(n)) != 0) held = n;
  }
  if (held < 0 || ButtonOfRow(row) == held) return;
  ButtonOfRow(row) = held;
  PlaySoundEffect(se_ok);
}

void SetVolume(int volume) {
  PlaySoundEffect(se_ok);
  settings.musicVolume = volume;
  ApplyVolume(volume, 0);
}

void SaveAndStartClosing() {
  ApplyVolume(settings.musicVolume, 1);
  title.slotMenuState = kSlotMenuClosing;
  title.slotMenuTimer = 0;
  PlaySoundEffect(se_ok);
  // Plays the close sound itself. The settings stay in use either way; the player hears of a
  // failure, since the next start would bring back the old ones.
  if (WriteConfigFile() != 1) ShowMessage(Say(kSaveFailedMessage));
}

void ActOnRow(int row) {
  const bool decide = actionFlags.decide == 1;
  switch (row) {
    case 0:
      if (!decide) return;
      PlaySoundEffect(se_ok);
      settings.windowed = settings.windowed == 1 ? 0 : 1;
      return;
    case 1:
      if (decide) {
        SetVolume(VolumeStepUp(settings.musicVolume));
      } else if (actionFlags.cancel == 1) {
        SetVolume(VolumeStepDown(settings.musicVolume));
      }
      return;
    case 2:
      if (!decide) return;
      PlaySoundEffect(se_ok);
      settings.shotChangeMethod = (std::clamp(settings.shotChangeMethod, 0, 2) + 1) % kShotChangeMethods;
      return;
    case kConfigSaveRow:
      if (decide) SaveAndStartClosing();
      return;
    case kConfigLanguageRow:
      // At once, like the volume: every text drawn from the next frame on is in the new language.
      if (!decide) return;
      PlaySoundEffect(se_ok);
      settings.language = settings.language == kEnglish ? kJapanese : kEnglish;
      ReloadTitleLogo();
      return;
    default:
      if (row >= kConfigFirstButtonRow && row < kConfigSaveRow) AssignHeldButton(row);
      return;
  }
}

void EditingStep() {
  DrawWindowCellsAt(kWindowX, kWindowY);
  DrawRows();
  DrawMenuCursor(innerCursor);
  if (innerCursor.moving == 1) {
    AdvanceCursorGlide(innerCursor, kConfigCursorWithLanguage);
    return;
  }
  // Up and Down are read after the row's action on every row, 設定保存 included: a glide started
  // as the window begins to close is forgotten when it next opens.
  ActOnRow(innerCursor.row);
  const int row = innerCursor.row;
  if (MoveCursorByInput(innerCursor, StyleOfMove(row)) == 1) {
    AimGlideAtLanguageRow(row == kConfigLanguageRow);
  }
}

void ClosingStep() {
  const int t = title.slotMenuTimer;
  DrawWindowCells({kWindowX + 15 * t, kWindowY + 10 * t, kWindowX + kWindowW - 15 * t,
                   kWindowY + kWindowH - 10 * t});
  title.slotMenuTimer = t + 1;
  if (t < kAnimLastStep) return;
  title.slotMenuState = kSlotMenuOpening;
  title.slotMenuTimer = 0;
  title.slotMenuChoice = kChoiceNone;
  saveState.saveSlot = kTitleMenu;  // titleState: the title menu is live again
  FreeWindowCells();
}

}  // namespace

int VolumeStepUp(int volume) {
  const int v = volume >= 5 && volume <= 94 ? volume + 5 : volume + 1;
  return std::clamp(v, 0, kVolumeMax);
}

int VolumeStepDown(int volume) {
  const int v = volume >= 6 && volume <= 95 ? volume - 5 : volume - 1;
  return std::clamp(v, 0, kVolumeMax);
}

void ConfigFrame() {
  switch (title.slotMenuState) {
    case kSlotMenuOpening: OpeningStep(); break;
    case kSlotMenuChoosing: EditingStep(); break;
    case kSlotMenuClosing: ClosingStep(); break;
    default: title.slotMenuState = kSlotMenuOpening; break;
  }
}

ShownTexts ConfigShownTexts() {
  const WindowRect inside = WindowInside(kWindowX, kWindowY, kWindowW, kWindowH);
  const WindowRect labels{kLabelX, inside.y1, kValueX - 8, inside.y2};
  const WindowRect values{kValueX, inside.y1, inside.x2, inside.y2};
  ShownTexts out;
  const auto y = [](int row) { return RowTextY(row); };
  out.push_back({Say(kWindowedMode), kLabelX, y(0), inside});
  out.push_back({Say(kFullScreenMode), kLabelX, y(0), inside});
  for (int row = 1; row < kConfigRows; ++row) {
    out.push_back({Say(kRowLabels[row]), kLabelX, y(row), labels});
  }
  out.push_back({Say(kLanguageLabel), kLabelX, y(kConfigLanguageRow), labels});
  out.push_back({Say(kLanguageValue), kValueX, y(kConfigLanguageRow), values});
  out.push_back({"100", kValueX, y(1), values});
  for (const Words& method : kMethodNames) out.push_back({Say(method), kValueX, y(2), values});
  const TextBuffer widestButton = Say(kButtonPrefix) + FormatDecimal(10) + Say(kButtonSuffix);
  out.push_back({widestButton, kValueX, y(3), values});
  out.push_back(MessageText(Say(kSaveFailedMessage)));
  return out;
}
