// The configuration window: its opening and closing animations over the title and the editing
// of the thirteen rows. It shares the title's window timer and the inner cursor.
#include "scenes/config.h"

#include <algorithm>

#include "platform/kit.h"
#include "savegame/new_game.h"
#include "scenes/title.h"
#include "scenes/windows.h"
#include "shell/assets.h"
#include "shell/input.h"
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

constexpr const char* kRowLabels[kConfigRows] = {
    nullptr,  // the screen mode: the label is its value
    "BGMボリューム", "ショット変更方法", "決定", "キャンセル", "ジャンプ", "ショット",
    "ショットチェンジ", "マジックソード", "ダッシュ", "下方向ホールド", "ステータス表示", "設定保存"};

constexpr const char* kSaveFailedMessage = "設定を保存できませんでした。";

constexpr const char* kMethodNames[kShotChangeMethods] = {"選択タイプ", "順送りタイプ", "前作タイプ"};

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
  for (int row = 0; row < kConfigRows; ++row) {
    const int y = kFirstRowTextY + kRowSpacing * row;
    if (row == 0) {
      DrawText(kLabelX, y,
               settings.windowed == 1 ? "ウィンドウモード (再起動後適用)"
                                      : "フルスクリーンモード (再起動後適用)",
               0);
      continue;
    }
    DrawText(kLabelX, y, kRowLabels[row], 0);
    if (row == 1) {
      DrawText(kValueX, y, FormatDecimal(settings.musicVolume), 0);
    } else if (row == 2) {
      const int method = settings.shotChangeMethod;
      if (method >= 0 && method < kShotChangeMethods) DrawText(kValueX, y, kMethodNames[method], 0);
    } else if (row < kConfigSaveRow) {
      DrawText(kValueX, y, FormatDecimal(ButtonOfRow(row) + 1) + "ボタン", 0);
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
  if (WriteConfigFile() != 1) ShowMessage(kSaveFailedMessage);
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
    AdvanceCursorGlide(innerCursor, kConfigCursor);
    return;
  }
  // Up and Down are read after the row's action on every row, 設定保存 included: a glide started
  // as the window begins to close is forgotten when it next opens.
  ActOnRow(innerCursor.row);
  MoveCursorByInput(innerCursor, kConfigCursor);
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
