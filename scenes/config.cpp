// The configuration window: its opening and closing animations over the title and the editing
// of its rows: the thirteen of the game and the language below them. It shares the title's window timer and the inner cursor.
#include "scenes/config.h"

#include <algorithm>
#include <array>

#include "platform/kit.h"
#include "savegame/new_game.h"
#include "scenes/title.h"
#include "scenes/windows.h"
#include "shell/assets.h"
#include "shell/input.h"
#include "shell/key_text.h"
#include "shell/language.h"
#include "shell/settings.h"
#include "shell/shell_state.h"

ConfigKeyState configKeys;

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
// The key column: right of the widest button value ("Button 10" ends at x 424), inside the frame.
constexpr int kKeyX = 430;
constexpr int kKeyRight = 552;
constexpr int kKeyColour = 0;
constexpr int kPadColour = 7;       // grey: the pad's button, beside the keys
constexpr int kChosenKeyColour = 6;  // yellow: the key column under the cursor
constexpr int kDirectionBits = kPadDown | kPadLeft | kPadRight | kPadUp;
constexpr Words kNoKeyText{"なし", "none"};
constexpr Words kWaitingText{"キー入力待ち", "Press a key"};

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
    ResetConfigKeyState();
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

// The button's keys, as many as fit with the pad's button after them; "+" says more follow.
void DrawKeyCell(int row, int y, bool chosen) {
  if (chosen && configKeys.waitingForKey == 1) {
    DrawText(kKeyX, y, Say(kWaitingText), kChosenKeyColour);
    return;
  }
  const int button = ButtonOfRow(row);
  std::array<int, kMaxKeysPerButton> keys{};
  const int count = std::min(GetButtonKeys(button, keys.data(), kMaxKeysPerButton), kMaxKeysPerButton);
  const TextBuffer pad = TextBuffer(" ") + PadButtonName(button);
  const int room = kKeyRight - kKeyX;
  TextBuffer text = Say(kNoKeyText);
  bool withPad = true;
  for (int shown = count; shown >= 1; --shown) {
    text.clear();
    for (int i = 0; i < shown; ++i) text += TextBuffer(i > 0 ? "," : "") + KeyName(keys[i]);
    if (shown < count) text += "+";
    if (MeasureTextWidth((text + pad).c_str(), static_cast<int>((text + pad).size())) <= room) break;
    // One key alone that leaves no room for the pad's button goes without it.
    withPad = shown > 1;
  }
  const int colour = chosen ? kChosenKeyColour : kKeyColour;
  if (chosen) DrawRectangle(kKeyX - 4, y - 2, kKeyRight + 2, y + 20, RgbColor(255, 255, 0), 0);
  DrawText(kKeyX, y, text, colour);
  if (withPad) {
    DrawText(kKeyX + MeasureTextWidth(text.c_str(), static_cast<int>(text.size())), y, pad, kPadColour);
  }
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
      DrawKeyCell(row, y, configKeys.keyColumn == 1 && innerCursor.row == row);
    }
  }
}

bool IsButtonRow(int row) {
  return row >= kConfigFirstButtonRow && row < kConfigFirstButtonRow + kActionCount;
}

int ActionOfRow(int row) { return row - kConfigFirstButtonRow; }

// The message box takes the window's cells for its own; the window gets them back after it.
void SayKeyNeeded() {
  ShowMessage(Say(kKeyNeededMessage));
  if (title.slotMenuState == kSlotMenuChoosing) LoadConfigWindowCells();
}

// Rows 3-11: the highest button held this frame becomes the action's button. Decide and
// Cancel never move to a button without a key.
void AssignHeldButton(int row) {
  int held = -1;
  for (int n = 0; n < kButtonCount; ++n) {
    if ((padBits & PadButtonBit(n)) != 0) held = n;
  }
  if (configKeys.refusedButton >= 0 && held != configKeys.refusedButton) configKeys.refusedButton = -1;
  if (held < 0 || ButtonOfRow(row) == held) return;
  const int action = ActionOfRow(row);
  const bool needsKey = action == 0 || action == 1;  // Decide, Cancel
  if (needsKey && GetButtonKeys(held, nullptr, 0) == 0) {
    if (configKeys.refusedButton == held) return;
    configKeys.refusedButton = held;
    SayKeyNeeded();
    return;
  }
  ButtonOfRow(row) = held;
  PlaySoundEffect(se_ok);
}

// The key pressed becomes the row's button's only key and leaves the other buttons it was on,
// unless that would leave the button of Decide or Cancel without a key.
void SetRowKey(int row, int key) {
  const int button = ButtonOfRow(row);
  std::array<std::array<int, kMaxKeysPerButton>, kButtonCount> keys{};
  std::array<int, kButtonCount> counts{};
  std::array<bool, kButtonCount> changed{};
  for (int n = 0; n < kButtonCount; ++n) {
    std::array<int, kMaxKeysPerButton> had{};
    const int count = std::min(GetButtonKeys(n, had.data(), kMaxKeysPerButton), kMaxKeysPerButton);
    if (n == button) {
      keys[n][0] = key;
      counts[n] = 1;
      changed[n] = count != 1 || had[0] != key;
      continue;
    }
    for (int i = 0; i < count; ++i) {
      if (had[i] == key) {
        changed[n] = true;
      } else {
        keys[n][counts[n]++] = had[i];
      }
    }
  }
  for (const int needed : {keyConfig.decide, keyConfig.cancel}) {
    if (needed >= 0 && needed < kButtonCount && counts[needed] == 0) {
      SayKeyNeeded();
      return;
    }
  }
  bool any = false;
  for (int n = 0; n < kButtonCount; ++n) {
    if (!changed[n]) continue;
    SetButtonKeys(n, keys[n].data(), counts[n]);
    settings.keysEdited |= 1 << n;
    any = true;
  }
  if (any) PlaySoundEffect(se_ok);
}

// Waiting for a key: the first key pressed is taken; Left or Right gives up.
void WaitForKey(int row, int newDirections) {
  const int key = TakePressedKey();
  if ((newDirections & (kPadLeft | kPadRight)) != 0) {
    configKeys.waitingForKey = 0;
    return;
  }
  if (key == kNoKey) return;
  configKeys.waitingForKey = 0;
  SetRowKey(row, key);
}

// Right on an action's row moves to its keys, Left back; Decide there starts waiting for a key.
// Returns true when the key column took the frame's input instead of the row.
bool ActOnKeyColumn(int row, int newDirections) {
  if (!IsButtonRow(row)) {
    configKeys.keyColumn = 0;
    return false;
  }
  if ((newDirections & kPadRight) != 0) configKeys.keyColumn = 1;
  if ((newDirections & kPadLeft) != 0) configKeys.keyColumn = 0;
  if (configKeys.keyColumn == 0) return false;
  if (actionFlags.decide == 1) {
    TakePressedKey();  // the key that was Decide is no answer
    configKeys.waitingForKey = 1;
  }
  return true;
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
  const int directions = padBits & kDirectionBits;
  const int newDirections = directions & ~configKeys.lastDirections;
  configKeys.lastDirections = directions;
  DrawWindowCellsAt(kWindowX, kWindowY);
  DrawRows();
  DrawMenuCursor(innerCursor);
  if (innerCursor.moving == 1) {
    AdvanceCursorGlide(innerCursor, kConfigCursorWithLanguage);
    return;
  }
  // While a key is awaited every key is an answer, so nothing else reads the input.
  if (configKeys.waitingForKey == 1) {
    WaitForKey(innerCursor.row, newDirections);
    return;
  }
  // Up and Down are read after the row's action on every row, 設定保存 included: a glide started
  // as the window begins to close is forgotten when it next opens.
  if (!ActOnKeyColumn(innerCursor.row, newDirections)) ActOnRow(innerCursor.row);
  if (configKeys.waitingForKey == 1) return;
  const int row = innerCursor.row;
  if (MoveCursorByInput(innerCursor, StyleOfMove(row)) == 1) {
    AimGlideAtLanguageRow(row == kConfigLanguageRow);
  }
  if (innerCursor.moving == 1) configKeys.keyColumn = 0;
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

void ResetConfigKeyState() { configKeys = ConfigKeyState{}; }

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
  // On the action rows the button's value ends where its keys' column begins.
  const WindowRect buttonValue{kValueX, inside.y1, kKeyX - 1, inside.y2};
  out.push_back({widestButton, kValueX, y(3), buttonValue});
  const WindowRect keyColumn{kKeyX, inside.y1, kKeyRight, inside.y2};
  out.push_back({Say(kWaitingText), kKeyX, y(3), keyColumn});
  out.push_back({Say(kNoKeyText), kKeyX, y(3), keyColumn});
  out.push_back(MessageText(Say(kSaveFailedMessage)));
  out.push_back(MessageText(Say(kKeyNeededMessage)));
  return out;
}
