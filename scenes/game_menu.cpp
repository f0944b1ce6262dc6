// The game menu: the composed status picture, the 28 entries with their glide and descriptions,
// the use question of the consumables, and the way back into play.
#include "scenes/game_menu.h"

#include <algorithm>
#include <array>
#include <vector>

#include "enemies/enemy.h"
#include "items/hud.h"
#include "items/progress.h"
#include "platform/kit.h"
#include "player/player_state.h"
#include "savegame/new_game.h"
#include "savegame/save_file.h"
#include "scenes/home.h"
#include "scenes/windows.h"
#include "shell/assets.h"
#include "shell/frame_pacing.h"
#include "shell/input.h"
#include "shell/shell_state.h"
#include "world/map_file.h"
#include "world/play_frame.h"
#include "world/world_state.h"

GameMenuState gameMenu;

namespace {

constexpr int kPendingFadeQuick = 2;
constexpr int kPlayDimAlpha = 160;
constexpr int kPanelX = 16;
constexpr int kPanelY = 48;
constexpr int kIconOffset = 8;  // icons sit 8 right and 8 down of the cursor point
constexpr int kRowStatusTop = 120;
constexpr int kRowStatusBottom = 168;
constexpr int kRowItemsTop = 248;
constexpr int kRowItemsBottom = 296;
constexpr int kRowStep = 48;
constexpr int kDescX = 80;
constexpr int kDescTitleY = 381;
constexpr int kDescLine1Y = 405;
constexpr int kDescLine2Y = 429;
constexpr int kColourHighlight = 9;
constexpr int kSaveCrystalLife = 64;
constexpr const char* kSurfaceName = "地上";

constexpr std::array<GameMenuEntryPos, kGameMenuEntries> kEntryPos = {{
    {48, 248}, {96, 248}, {48, 296}, {96, 296},                                // consumables
    {48, 120}, {48, 168}, {184, 120}, {184, 168}, {284, 120}, {284, 168},      // status
    {384, 120}, {384, 168}, {484, 120}, {484, 168},
    {200, 248}, {248, 248}, {296, 248}, {344, 248}, {392, 248},                // upgrades
    {200, 296}, {248, 296}, {296, 296}, {344, 296}, {392, 296},
    {496, 248}, {544, 248}, {496, 296}, {544, 296},                            // treasures
}};

// Left to right along the two item rows, the gaps between the groups included.
constexpr std::array<int, 9> kItemsTopRow = {0, 1, 14, 15, 16, 17, 18, 24, 25};
constexpr std::array<int, 9> kItemsBottomRow = {2, 3, 19, 20, 21, 22, 23, 26, 27};

// Icon cell of each entry in "st_itemicon.png".
constexpr std::array<int, kGameMenuEntries> kEntryIcon = {
    0, 1, 2, 3, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
    23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36};

struct EntryText {
  const char* title;
  const char* line1;
  const char* line2;
};

constexpr std::array<EntryText, kGameMenuEntries> kEntryText = {{
    {"ライフポーション [消費アイテム]", "使用するとライフポイントが全回復します。", "一度使うと無くなる消耗品です。"},
    {"マジックポーション [消費アイテム]", "使用するとマジックポイントが全回復します。", "一度使うと無くなる消耗品です。"},
    {"リターンクリスタル [消費アイテム]", "使用すると地上に戻ることができます。", "一度使うと無くなる消耗品です。"},
    {"セーブクリスタル [消費アイテム]", "使用するとセーブできる高価アイテムです。", "少量のライフポイントも同時に回復します。"},
    {"ライフポイント", "この数値が0になると主人公は倒れてしまいます。", "倒れるとセーブした場所からやり直しなので注意。"},
    {"マジックポイント", "攻撃したりすると消費します。", "常時少しずつ回復していきます。"},
    {"マジックポイント回復力 (LV", "このLVが高いほどマジックポイントが早く回復します。", ""},
    {"ディフェンスレベル (LV", "このLVが高いほど受けるダメージが減ります。", ""},
    {"ガトリングショット (LV", "一度に数発の弾を放つ連射重視のショットです。", "各弾の威力は低めですが集中攻撃ができます。"},
    {"ストームショット (LV", "数発のショットを同時に扇状に放ちます。", "敵に密着して発射すると非常に強力です。"},
    {"ウェイブショット (LV", "波状に動く弾を同時に放ちます。", "飛距離が長く壁も透過するので便利です。"},
    {"ブラストショット (LV", "放物線を描く弾を放ちます。", "威力が高く、着弾地点でさらに爆発します。"},
    {"クリエイトショット (LV", "ショットの性能は最低で攻撃には向きません。", "しかし弾を壁に当てるとブロックが出現します。"},
    {"マジックソード (LV", "MPを消費して高威力の魔力剣を出現させます。", "一部の敵弾も切り落とすことが可能です。"},
    {"ホバーダッシュ [強化アイテム]", "ダッシュボタンで高速移動ができます。", "またダッシュ中は足元の影響を受けなくなります。"},
    {"スピードアップ [強化アイテム]", "主人公の移動速度がアップします。", ""},
    {"ジャンプアップ [強化アイテム]", "主人公のジャンプ力がアップします。", ""},
    {"リフレクトソード [強化アイテム]", "マジックソードが強化されます。", "一部の敵弾を跳ね返すことが可能になります。"},
    {"ブレイクパワー [強化アイテム]", "一部のショットで破壊可能な壁を壊すことができます。", "ウェイブ・クリエイトショットでは破壊できません。"},
    {"エターナルキャンドル [強化アイテム]", "永遠に消えない魔法のろうそくです。", "暗い迷宮を明るく照らします。"},
    {"ホーリークロス [強化アイテム]", "主人公を魔力弱体の呪いから守ってくれます。", "所持していることで呪いを無効化できます。"},
    {"ドレインリング [強化アイテム]", "全ショットに魔力吸収効果を付加します。", "敵を倒した際に少しだけMPが回復します。"},
    {"ラッキースター [強化アイテム]", "持っているだけで幸運が訪れます。", "敵がアイテムを落とす確率が上昇します。"},
    {"ゴールドカード [強化アイテム]", "お得意様ご用達のメンバーカード。", "全てのショップで2割引で買い物できます。"},
    {"ファイアルビー [イベントアイテム]", "四宝のひとつ。", "紅に燃ゆる炎の象徴。"},
    {"アクアサファイア [イベントアイテム]", "四宝のひとつ。", "蒼く透き通った水の象徴。"},
    {"ウィンドエメラルド [イベントアイテム]", "四宝のひとつ。", "翠輝く風の象徴。"},
    {"アースダイヤ [イベントアイテム]", "四宝のひとつ。", "琥珀色に染まった大地の象徴。"},
}};

constexpr std::array<const char*, 4> kConsumableNames = {
    "ライフポーション", "マジックポーション", "リターンクリスタル", "セーブクリスタル"};

void CaptureInto(int image) { CaptureScreen(0, 0, kScreenW, kScreenH, image); }

bool OnItemRow(int y) { return y == kRowItemsTop || y == kRowItemsBottom; }

// The item slot an entry shows (consumables, upgrades, treasures); -1 for the status entries.
int EntryItem(int entry) {
  if (entry >= 0 && entry <= 3) return entry;
  if (entry >= 14 && entry < kGameMenuEntries) return entry - 10;
  return -1;
}

// The level a status entry shows; 0 for entries without one.
int EntryLevel(int entry) {
  switch (entry) {
    case 6: return progress.magicRecoveryLevel;
    case 7: return progress.defenseLevel;
    case 8: case 9: case 10: case 11: case 12: return progress.shotLevel[entry - 8];
    case 13: return progress.magicSwordLevel;
    default: return 0;
  }
}

bool EntryDescribed(int entry) {
  const int item = EntryItem(entry);
  if (item >= 0) return progress.items[item] == 1;
  if (entry >= 9) return EntryLevel(entry) != 0;  // storm ... the sword: once learned
  return true;
}

int NeighbourAlong(const std::array<int, 9>& row, int entry, int delta) {
  const auto at = std::find(row.begin(), row.end(), entry);
  if (at == row.end()) return entry;
  const long index = (at - row.begin()) + delta;
  if (index < 0 || index >= static_cast<long>(row.size())) return entry;
  return row[index];
}

int Horizontal(int entry, int delta) {
  const GameMenuEntryPos pos = GameMenuEntryPosition(entry);
  if (!OnItemRow(pos.y)) {
    const int moved = entry + 2 * delta;
    return moved >= 4 && moved <= 13 ? moved : entry;
  }
  return NeighbourAlong(pos.y == kRowItemsTop ? kItemsTopRow : kItemsBottomRow, entry, delta);
}

int Up(int entry) {
  const GameMenuEntryPos pos = GameMenuEntryPosition(entry);
  if (pos.y == kRowStatusBottom) return entry - 1;
  if (pos.y == kRowItemsBottom) return (pos.x <= 96 || pos.x >= 484) ? entry - 2 : entry - 5;
  if (pos.y == kRowItemsTop) {
    if (pos.x <= 183) return 5;
    if (pos.x <= 247) return 7;
    if (pos.x <= 335) return 9;
    if (pos.x <= 477) return 11;
    return 13;
  }
  return entry;
}

int Down(int entry) {
  const GameMenuEntryPos pos = GameMenuEntryPosition(entry);
  if (pos.y == kRowStatusTop) return entry + 1;
  if (pos.y == kRowItemsTop) return (pos.x <= 96 || pos.x >= 484) ? entry + 2 : entry + 5;
  if (pos.y == kRowStatusBottom) {
    switch (pos.x) {
      case 48: return 0;
      case 184: return 14;
      case 284: return 16;
      case 384: return 18;
      default: return 24;
    }
  }
  return entry;
}

void DrawIcon(int cell, int x, int y) {
  if (cell < 0 || cell >= static_cast<int>(pictures.stItemIcon.size())) return;
  DrawImage(x, y, pictures.stItemIcon[cell], 1);
}

void DrawFiveStepBar(int x, int y, int level) {
  for (int i = 1; i <= 5; ++i) {
    const bool lit = level >= i;
    const int left = x + 10 * (i - 1);
    DrawImage(left, y, pictures.stLevelBar[lit ? 0 : 2], 1);
    DrawImage(left + 5, y, pictures.stLevelBar[lit ? 1 : 3], 1);
  }
}

void DrawTenStepBar(int x, int y, int level) {
  for (int i = 1; i <= 10; ++i) {
    DrawImage(x + 5 * (i - 1), y, pictures.stLevelBar[level >= i ? 4 : 5], 1);
  }
}

void DrawStatusValues() {
  DrawIcon(13, 56, 128);
  DrawNumber(kNumberLife);
  DrawNumber(kNumberLifeMax);
  DrawIcon(14, 56, 176);
  DrawNumber(kNumberMagic);
  DrawNumber(kNumberMagicMax);
  DrawIcon(15, 192, 128);
  DrawFiveStepBar(232, 132, progress.magicRecoveryLevel);
  DrawIcon(16, 192, 176);
  DrawFiveStepBar(232, 180, progress.defenseLevel);
  // Gatling, wave, create above; storm, blast, the sword below.
  struct Bar {
    int entry, x, y;
  };
  constexpr Bar kBars[] = {{8, 332, 128}, {10, 432, 128}, {12, 532, 128},
                           {9, 332, 176}, {11, 432, 176}, {13, 532, 176}};
  for (const Bar& bar : kBars) {
    const int level = EntryLevel(bar.entry);
    if (level == 0) continue;
    DrawIcon(kEntryIcon[bar.entry], bar.x - 40, bar.y);
    DrawTenStepBar(bar.x, bar.y + 4, level);
  }
}

// Upgrades and treasures go into the picture; the consumables are drawn each frame, as using
// one takes it away while the menu stays open.
void DrawOwnedItems() {
  for (int entry = 14; entry < kGameMenuEntries; ++entry) {
    if (progress.items[EntryItem(entry)] != 1) continue;
    const GameMenuEntryPos pos = GameMenuEntryPosition(entry);
    DrawIcon(kEntryIcon[entry], pos.x + kIconOffset, pos.y + kIconOffset);
  }
}

void DrawConsumables() {
  for (int entry = 0; entry <= 3; ++entry) {
    if (progress.items[entry] != 1) continue;
    const GameMenuEntryPos pos = GameMenuEntryPosition(entry);
    DrawIcon(kEntryIcon[entry], pos.x + kIconOffset, pos.y + kIconOffset);
  }
}

void DrawDescription(int entry) {
  const TextBuffer title = GameMenuDescriptionTitle(entry);
  if (title.empty()) return;
  const EntryText& text = kEntryText[entry];
  DrawText(kDescX, kDescTitleY, title, kColourHighlight);
  DrawText(kDescX, kDescLine1Y, text.line1, 0);
  DrawText(kDescX, kDescLine2Y, text.line2, 0);
}

void StartGlide(int entry) {
  const GameMenuEntryPos target = GameMenuEntryPosition(entry);
  gameMenu.entry = entry;
  gameMenu.targetX = target.x;
  gameMenu.targetY = target.y;
  gameMenu.stepX = (target.x - gameMenu.cursorX) / kGlideSteps;
  gameMenu.stepY = (target.y - gameMenu.cursorY) / kGlideSteps;
  gameMenu.counter = 0;
  gameMenu.moving = 1;
  PlaySoundEffect(se_select);
}

void AdvanceGlide() {
  gameMenu.cursorX += gameMenu.stepX;
  gameMenu.cursorY += gameMenu.stepY;
  gameMenu.counter += 1;
  if (gameMenu.counter >= kGlideSteps) {
    gameMenu.cursorX = gameMenu.targetX;
    gameMenu.cursorY = gameMenu.targetY;
    gameMenu.moving = 0;
  }
}

// Cancel, and the return crystal: back into play over a fade from the menu as it was shown.
void CloseGameMenu() {
  CaptureInto(shell.screenSnapshot);
  shell.pendingFade = kPendingFadeQuick;
  shell.skipFadeOnce = 1;
  shell.currentScene = kScenePlay;
  SetEdgeLatches();
  playerLatches.status = 1;  // a Status still held must not open the menu again at once
}

// The save crystal heals a little and saves. When the save cannot be written the crystal and
// the life it gave are handed back, so a failed save costs nothing; the message stays the
// game's plain one, as the player can see the crystal still in the menu.
void UseSaveCrystal() {
  const int lifeBefore = progress.life;
  progress.items[SaveCrystal] = 0;
  progress.life = std::min(progress.life + kSaveCrystalLife, progress.lifeMax);
  if (SaveGame(saveState.saveSlot) == 1) {
    ShowMessage("セーブ完了しました。");
    return;
  }
  progress.items[SaveCrystal] = 1;
  progress.life = lifeBefore;
  ShowMessage("セーブに失敗しました。");
}

}  // namespace

GameMenuEntryPos GameMenuEntryPosition(int entry) {
  return kEntryPos[std::clamp(entry, 0, kGameMenuEntries - 1)];
}

int GameMenuNeighbour(int entry, int pad) {
  if ((pad & kPadRight) != 0) return Horizontal(entry, 1);
  if ((pad & kPadLeft) != 0) return Horizontal(entry, -1);
  if ((pad & kPadDown) != 0) return Down(entry);
  if ((pad & kPadUp) != 0) return Up(entry);
  return entry;
}

TextBuffer GameMenuDescriptionTitle(int entry) {
  if (entry < 0 || entry >= kGameMenuEntries || !EntryDescribed(entry)) return {};
  TextBuffer title = kEntryText[entry].title;
  if (title.size() >= 3 && title.compare(title.size() - 3, 3, "(LV") == 0) {
    title += FormatDecimal(EntryLevel(entry)) + ")";
  }
  return title;
}

TextBuffer MapCode(const TextBuffer& mapName) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < mapName.size();) {
    starts.push_back(i);
    i += IsSjisLeadByte(static_cast<unsigned char>(mapName[i])) ? 2 : 1;
  }
  if (starts.size() <= 3) return mapName;
  return mapName.substr(starts[starts.size() - 3]);
}

void OpenGameMenu() {
  // 1. The play picture dimmed under the two panel pictures.
  enemyBarTimer = 0;
  CaptureInto(shell.screenSnapshot);
  ClearScreen();
  SetBlendMode(kBlendAlpha, kPlayDimAlpha);
  DrawImage(0, 0, shell.screenSnapshot, 0);
  SetBlendMode(kBlendAlpha, kWindowAlpha);
  DrawImageFile(kPanelX, kPanelY, GamePath("\\data\\st_menu_window02.png").c_str(), 1);
  SetBlendMode(kBlendOpaque, 0);
  DrawImageFile(kPanelX, kPanelY, GamePath("\\data\\st_menu_window01.png").c_str(), 1);
  // 2. Where the player is.
  DrawText(43, 61, "ステータス", kTextColorQuestion);
  DrawText(212, 61,
           "現在地：" + areaState.displayName + " " + MapCode(mapNames.currentMapName), 0);
  // 3-4. Values, levels and what is owned.
  DrawStatusValues();
  DrawOwnedItems();
  // 5. Kept as the scene's backdrop; the loop fades into it at the end of this frame.
  if (shell.sceneBackdrop == -1) RecreateScreenImage(&shell.sceneBackdrop);
  CaptureInto(shell.sceneBackdrop);
  const GameMenuEntryPos start = GameMenuEntryPosition(kGameMenuFirstEntry);
  const int opened = gameMenu.opened;
  gameMenu = GameMenuState{};
  gameMenu.opened = opened + 1;
  gameMenu.cursorX = gameMenu.targetX = start.x;
  gameMenu.cursorY = gameMenu.targetY = start.y;
  shell.pendingFade = kPendingFadeQuick;
  shell.currentScene = kSceneGameMenu;
}

void GameMenuFrame() {
  // Cancel is read before the use question: the press that answers it must not close the menu.
  const bool cancelPressed = actionFlags.cancel == 1;
  // 1. The menu picture, the consumables still owned, the HUD.
  DrawImage(0, 0, shell.sceneBackdrop, 0);
  DrawConsumables();
  DrawHud();
  // 2. The glide, or a new move on a still cursor.
  if (gameMenu.moving == 1) {
    AdvanceGlide();
  } else {
    const int next = GameMenuNeighbour(gameMenu.entry, padBits);
    if (next != gameMenu.entry) StartGlide(next);
  }
  // 3. The cursor and the description of its entry.
  DrawImage(gameMenu.cursorX, gameMenu.cursorY, pictures.stCursor2, 1);
  DrawDescription(gameMenu.entry);
  // 4. A consumable in hand can be used.
  const int entry = gameMenu.entry;
  if (actionFlags.decide == 1 && gameMenu.moving == 0 && entry >= 0 && entry <= 3 &&
      progress.items[entry] == 1) {
    PlaySoundEffect(se_ok);
    if (UseConsumable(entry)) return;
    if (shell.currentScene != kSceneGameMenu) return;
  }
  // 5. Back into play.
  if (cancelPressed) CloseGameMenu();
}

bool UseConsumable(int entry) {
  if (entry < 0 || entry > 3 || progress.items[entry] != 1) return false;
  const bool yes = AskQuestion(TextBuffer(kConsumableNames[entry]) + "を使用しますか？",
                               innerCursor, true);
  if (NestedLoopMustEnd()) return true;
  if (!yes) return false;
  switch (entry) {
    case LifePotion:
      if (progress.life == progress.lifeMax) {
        ShowMessage("ライフポイントは減っていません。");
      } else {
        progress.items[LifePotion] = 0;
        progress.life = progress.lifeMax;
        PlaySoundEffect(se_recovery);
      }
      break;
    case MagicPotion:
      if (progress.magic == progress.magicMax) {
        ShowMessage("マジックポイントは減っていません。");
      } else {
        progress.items[MagicPotion] = 0;
        progress.magic = progress.magicMax;
        PlaySoundEffect(se_recovery);
      }
      break;
    case ReturnCrystal:
      if (areaState.displayName == kSurfaceName) {
        ShowMessage("すでに地上にいます。");
      } else {
        progress.items[ReturnCrystal] = 0;
        CloseGameMenu();
        player.pendingEvent = kGroundEvent;
      }
      break;
    case SaveCrystal:
      if (mapRecord.mapFlags[kMapFlagNoSaveCrystal] == 1) {
        ShowMessage("この場所ではセーブできないようです。");
      } else {
        UseSaveCrystal();
      }
      break;
    default:
      break;
  }
  return NestedLoopMustEnd();
}

void ResetGameMenuState() { gameMenu = GameMenuState{}; }
