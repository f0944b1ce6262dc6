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
#include "shell/language.h"
#include "shell/shell_state.h"
#include "world/map_file.h"
#include "world/areas.h"
#include "world/play_frame.h"
#include "world/world_state.h"

// The menu state that every function below reads and writes; OpenGameMenu rebuilds it on each
// opening but carries `opened` over and adds one to it.
GameMenuState gameMenu;

namespace {

// Given to shell.pendingFade both when the menu opens and when it closes.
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
// Life the save crystal adds before saving, capped at lifeMax.
constexpr int kSaveCrystalLife = 64;
// The return crystal is refused while areaState.displayName equals this name.
constexpr const char* kSurfaceName = "地上";

// Indexed by entry. Entries 0-3 are consumables, 4-13 are status values in columns of two (the
// even entry on the upper row, the odd one below), 14-23 are upgrades and 24-27 are treasures. Up,
// Down and Horizontal tell rows apart by y alone, so every position must lie on kRowStatusTop,
// kRowStatusBottom, kRowItemsTop or kRowItemsBottom.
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
// Column for column under kItemsTopRow (0 over 2, 14 over 19, 24 over 26). Horizontal steps by
// index in whichever of the two rows holds the entry.
constexpr std::array<int, 9> kItemsBottomRow = {2, 3, 19, 20, 21, 22, 23, 26, 27};

// Icon cell of each entry in "st_itemicon.png".
constexpr std::array<int, kGameMenuEntries> kEntryIcon = {
    0, 1, 2, 3, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
    23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36};

// A title ending in "(LV" gets the current level and ")" appended by GameMenuDescriptionTitle.
struct EntryText {
  Words title;
  Words line1;
  Words line2;
};

// Indexed by entry, in the same order as kEntryPos.
constexpr std::array<EntryText, kGameMenuEntries> kEntryText = {{
    {{"ライフポーション [消費アイテム]", "Life Potion [Consumable]"},
     {"使用するとライフポイントが全回復します。", "Fully restores your life points when used."},
     {"一度使うと無くなる消耗品です。", "It is gone once you use it."}},
    {{"マジックポーション [消費アイテム]", "Magic Potion [Consumable]"},
     {"使用するとマジックポイントが全回復します。", "Fully restores your magic points when used."},
     {"一度使うと無くなる消耗品です。", "It is gone once you use it."}},
    {{"リターンクリスタル [消費アイテム]", "Return Crystal [Consumable]"},
     {"使用すると地上に戻ることができます。", "Takes you back to the surface when used."},
     {"一度使うと無くなる消耗品です。", "It is gone once you use it."}},
    {{"セーブクリスタル [消費アイテム]", "Save Crystal [Consumable]"},
     {"使用するとセーブできる高価アイテムです。", "A precious item that lets you save anywhere."},
     {"少量のライフポイントも同時に回復します。", "It also restores a little of your life."}},
    {{"ライフポイント", "Life Points"},
     {"この数値が0になると主人公は倒れてしまいます。", "If this reaches 0, the hero falls."},
     {"倒れるとセーブした場所からやり直しなので注意。", "You then restart from your last save. Beware!"}},
    {{"マジックポイント", "Magic Points"},
     {"攻撃したりすると消費します。", "Spent by attacks and the like."},
     {"常時少しずつ回復していきます。", "Recovers a little at a time."}},
    {{"マジックポイント回復力 (LV", "Magic Recovery (LV"},
     {"このLVが高いほどマジックポイントが早く回復します。", "The higher the level, the faster magic returns."},
     {"", ""}},
    {{"ディフェンスレベル (LV", "Defense Level (LV"},
     {"このLVが高いほど受けるダメージが減ります。", "The higher the level, the less damage you take."},
     {"", ""}},
    {{"ガトリングショット (LV", "Gatling Shot (LV"},
     {"一度に数発の弾を放つ連射重視のショットです。", "A rapid-fire shot of several bullets at once."},
     {"各弾の威力は低めですが集中攻撃ができます。", "Each is weak, but together they hit hard."}},
    {{"ストームショット (LV", "Storm Shot (LV"},
     {"数発のショットを同時に扇状に放ちます。", "Fires several shots at once in a fan."},
     {"敵に密着して発射すると非常に強力です。", "Devastating at point-blank range."}},
    {{"ウェイブショット (LV", "Wave Shot (LV"},
     {"波状に動く弾を同時に放ちます。", "Fires bullets that weave up and down."},
     {"飛距離が長く壁も透過するので便利です。", "Long range, and they pass through walls."}},
    {{"ブラストショット (LV", "Blast Shot (LV"},
     {"放物線を描く弾を放ちます。", "Fires bullets that fly in an arc."},
     {"威力が高く、着弾地点でさらに爆発します。", "Strong, and they explode where they land."}},
    {{"クリエイトショット (LV", "Create Shot (LV"},
     {"ショットの性能は最低で攻撃には向きません。", "The weakest shot, poor for fighting."},
     {"しかし弾を壁に当てるとブロックが出現します。", "But where it hits a wall, a block appears."}},
    {{"マジックソード (LV", "Magic Sword (LV"},
     {"MPを消費して高威力の魔力剣を出現させます。", "Spends MP to call up a mighty magic blade."},
     {"一部の敵弾も切り落とすことが可能です。", "It can also cut down some enemy bullets."}},
    {{"ホバーダッシュ [強化アイテム]", "Hover Dash [Upgrade]"},
     {"ダッシュボタンで高速移動ができます。", "Race along at high speed with the Dash button."},
     {"またダッシュ中は足元の影響を受けなくなります。", "While dashing, the floor has no effect on you."}},
    {{"スピードアップ [強化アイテム]", "Speed Up [Upgrade]"},
     {"主人公の移動速度がアップします。", "The hero moves faster."},
     {"", ""}},
    {{"ジャンプアップ [強化アイテム]", "Jump Up [Upgrade]"},
     {"主人公のジャンプ力がアップします。", "The hero jumps higher."},
     {"", ""}},
    {{"リフレクトソード [強化アイテム]", "Reflect Sword [Upgrade]"},
     {"マジックソードが強化されます。", "Strengthens the magic sword."},
     {"一部の敵弾を跳ね返すことが可能になります。", "It can now bounce back some enemy bullets."}},
    {{"ブレイクパワー [強化アイテム]", "Break Power [Upgrade]"},
     {"一部のショットで破壊可能な壁を壊すことができます。", "Some shots can now break cracked walls."},
     {"ウェイブ・クリエイトショットでは破壊できません。", "Wave and Create shots still cannot."}},
    {{"エターナルキャンドル [強化アイテム]", "Eternal Candle [Upgrade]"},
     {"永遠に消えない魔法のろうそくです。", "A magic candle that never goes out."},
     {"暗い迷宮を明るく照らします。", "It lights up the dark labyrinths."}},
    {{"ホーリークロス [強化アイテム]", "Holy Cross [Upgrade]"},
     {"主人公を魔力弱体の呪いから守ってくれます。", "Guards the hero from the curse of weak magic."},
     {"所持していることで呪いを無効化できます。", "Carrying it is enough to lift the curse."}},
    {{"ドレインリング [強化アイテム]", "Drain Ring [Upgrade]"},
     {"全ショットに魔力吸収効果を付加します。", "Lets every shot drain magic from enemies."},
     {"敵を倒した際に少しだけMPが回復します。", "Defeating an enemy restores a little MP."}},
    {{"ラッキースター [強化アイテム]", "Lucky Star [Upgrade]"},
     {"持っているだけで幸運が訪れます。", "Just carrying it brings good fortune."},
     {"敵がアイテムを落とす確率が上昇します。", "Enemies drop items more often."}},
    {{"ゴールドカード [強化アイテム]", "Gold Card [Upgrade]"},
     {"お得意様ご用達のメンバーカード。", "A membership card for valued customers."},
     {"全てのショップで2割引で買い物できます。", "20% off everything in every shop."}},
    {{"ファイアルビー [イベントアイテム]", "Fire Ruby [Treasure]"},
     {"四宝のひとつ。", "One of the Four Treasures."},
     {"紅に燃ゆる炎の象徴。", "The symbol of fire, burning crimson."}},
    {{"アクアサファイア [イベントアイテム]", "Aqua Sapphire [Treasure]"},
     {"四宝のひとつ。", "One of the Four Treasures."},
     {"蒼く透き通った水の象徴。", "The symbol of water, clear and blue."}},
    {{"ウィンドエメラルド [イベントアイテム]", "Wind Emerald [Treasure]"},
     {"四宝のひとつ。", "One of the Four Treasures."},
     {"翠輝く風の象徴。", "The symbol of wind, shining green."}},
    {{"アースダイヤ [イベントアイテム]", "Earth Diamond [Treasure]"},
     {"四宝のひとつ。", "One of the Four Treasures."},
     {"琥珀色に染まった大地の象徴。", "The symbol of the earth, tinged with amber."}},
}};

// Indexed by entry 0-3, which is also the item slot of each consumable.
constexpr std::array<Words, 4> kConsumableNames = {{{"ライフポーション", "Life Potion"},
                                                   {"マジックポーション", "Magic Potion"},
                                                   {"リターンクリスタル", "Return Crystal"},
                                                   {"セーブクリスタル", "Save Crystal"}}};

// The question is head + name + tail, so each language can place words before or after the name.
constexpr Words kUseQuestionHead{"", "Use the "};
constexpr Words kUseQuestionTail{"を使用しますか？", "?"};
constexpr Words kLifeFull{"ライフポイントは減っていません。", "Your life points are already full."};
constexpr Words kMagicFull{"マジックポイントは減っていません。", "Your magic points are already full."};
constexpr Words kOnTheSurface{"すでに地上にいます。", "You are already on the surface."};
constexpr Words kNoSaveHere{"この場所ではセーブできないようです。", "It seems you cannot save here."};
constexpr Words kSaved{"セーブ完了しました。", "Your progress has been saved."};
constexpr Words kSaveFailed{"セーブに失敗しました。", "The game could not be saved."};
constexpr Words kStatusHeading{"ステータス", "Status"};
constexpr Words kLocation{"現在地：", "Location: "};

// Copies the whole screen into the given image.
void CaptureInto(int image) { CaptureScreen(0, 0, kScreenW, kScreenH, image); }

// An item row is recognised only by its y, so any position placed on these two rows is treated as
// an item.
bool OnItemRow(int y) { return y == kRowItemsTop || y == kRowItemsBottom; }

// The item slot an entry shows (consumables, upgrades, treasures); -1 for the status entries.
int EntryItem(int entry) {
  // Entries 14-27 map to item slots 4-17. For example, entry 14 (Hover Dash) is item 4 and entry
  // 24 (Fire Ruby) is item 14.
  if (entry >= 0 && entry <= 3) return entry;
  if (entry >= 14 && entry < kGameMenuEntries) return entry - 10;
  return -1;
}

// The level a status entry shows; 0 for entries without one.
int EntryLevel(int entry) {
  // Entries 4 and 5 (life and magic) show numbers rather than a level, so they fall to 0.
  switch (entry) {
    case 6: return progress.magicRecoveryLevel;
    case 7: return progress.defenseLevel;
    case 8: case 9: case 10: case 11: case 12: return progress.shotLevel[entry - 8];
    case 13: return progress.magicSwordLevel;
    default: return 0;
  }
}

// Items are described only while owned. Entries 9-13 are described only once their level is above
// 0. Entries 4-8 are always described, so the gatling shot and the menu's first entry always have
// text.
bool EntryDescribed(int entry) {
  const int item = EntryItem(entry);
  if (item >= 0) return progress.items[item] == 1;
  if (entry >= 9) return EntryLevel(entry) != 0;  // storm ... the sword: once learned
  return true;
}

// No wrap. An entry missing from the row, or a step past either end, returns the entry unchanged.
int NeighbourAlong(const std::array<int, 9>& row, int entry, int delta) {
  const auto at = std::find(row.begin(), row.end(), entry);
  if (at == row.end()) return entry;
  const long index = (at - row.begin()) + delta;
  if (index < 0 || index >= static_cast<long>(row.size())) return entry;
  return row[index];
}

// Status entries are stacked in pairs, so ±2 moves a column while keeping the row. For example, 5
// moves right to 7, while 12 moving right gives 14, which is outside 4-13, so the cursor stays on
// 12.
int Horizontal(int entry, int delta) {
  const GameMenuEntryPos pos = GameMenuEntryPosition(entry);
  if (!OnItemRow(pos.y)) {
    const int moved = entry + 2 * delta;
    return moved >= 4 && moved <= 13 ? moved : entry;
  }
  return NeighbourAlong(pos.y == kRowItemsTop ? kItemsTopRow : kItemsBottomRow, entry, delta);
}

// From the lower status row, entry-1 is the value above it. From the lower item row, consumables
// and treasures sit 2 above (2→0, 26→24) and upgrades 5 above (19→14). From the upper item row the
// cursor goes to the lower status entry of the column the x falls under; for example, entry 16 at
// x 296 goes to 9. The upper status row has nothing above it.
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

// The mirror of Up. From the lower status row the column's x picks the first item below it (48→0,
// 184→14, 284→16, 384→18, any other x, that is 484, →24). The lower item row has nothing below it.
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

// Cells beyond the loaded icon list draw nothing, so no icon picture is indexed out of range.
void DrawIcon(int cell, int x, int y) {
  if (cell < 0 || cell >= static_cast<int>(pictures.stItemIcon.size())) return;
  DrawImage(x, y, pictures.stItemIcon[cell], 1);
}

// Five 10-pixel steps, each drawn from two 5-pixel halves. Lit steps use pictures 0 and 1, dark
// steps 2 and 3. For example, level 3 lights steps 1-3 and darkens 4-5; any level from 5 up lights
// all five.
void DrawFiveStepBar(int x, int y, int level) {
  for (int i = 1; i <= 5; ++i) {
    const bool lit = level >= i;
    const int left = x + 10 * (i - 1);
    DrawImage(left, y, pictures.stLevelBar[lit ? 0 : 2], 1);
    DrawImage(left + 5, y, pictures.stLevelBar[lit ? 1 : 3], 1);
  }
}

// Ten 5-pixel cells: picture 4 where level >= i, picture 5 otherwise.
void DrawTenStepBar(int x, int y, int level) {
  for (int i = 1; i <= 10; ++i) {
    DrawImage(x + 5 * (i - 1), y, pictures.stLevelBar[level >= i ? 4 : 5], 1);
  }
}

// Life and magic are drawn through DrawNumber; their places are set by the number ids, not here.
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
  // The x is where the bar starts; the icon goes 40 pixels to its left. A shot or sword at level 0
  // shows neither icon nor bar.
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
  // Entries 14-27, i.e. item slots 4-17, drawn once into the menu picture at 8,8 off their cursor
  // point.
  for (int entry = 14; entry < kGameMenuEntries; ++entry) {
    if (progress.items[EntryItem(entry)] != 1) continue;
    const GameMenuEntryPos pos = GameMenuEntryPosition(entry);
    DrawIcon(kEntryIcon[entry], pos.x + kIconOffset, pos.y + kIconOffset);
  }
}

void DrawConsumables() {
  // Drawn on every frame over the backdrop, so a potion used while the menu is open disappears at
  // once.
  for (int entry = 0; entry <= 3; ++entry) {
    if (progress.items[entry] != 1) continue;
    const GameMenuEntryPos pos = GameMenuEntryPosition(entry);
    DrawIcon(kEntryIcon[entry], pos.x + kIconOffset, pos.y + kIconOffset);
  }
}

// An empty title means the entry is not described, and then the two lines are hidden too.
void DrawDescription(int entry) {
  const TextBuffer title = GameMenuDescriptionTitle(entry);
  if (title.empty()) return;
  const EntryText& text = kEntryText[entry];
  DrawText(kDescX, kDescTitleY, title, kColourHighlight);
  DrawText(kDescX, kDescLine1Y, Say(text.line1), 0);
  DrawText(kDescX, kDescLine2Y, Say(text.line2), 0);
}

// The entry changes at once, so the description follows the target while the cursor is still
// gliding. The steps use integer division and can fall short; for example, 100 pixels over 8 steps
// gives 12 a step, 96 in all, and AdvanceGlide snaps the last few pixels.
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

// Snapping on the last step lands the cursor exactly on the target whatever remainder the division
// dropped.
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
  // The menu as last drawn, cursor included, becomes the picture the fade leaves from.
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
  // The crystal is removed and the life raised before SaveGame, so the written file already holds
  // both.
  const int lifeBefore = progress.life;
  progress.items[SaveCrystal] = 0;
  progress.life = std::min(progress.life + kSaveCrystalLife, progress.lifeMax);
  if (SaveGame(saveState.saveSlot) == 1) {
    ShowMessage(Say(kSaved));
    return;
  }
  progress.items[SaveCrystal] = 1;
  progress.life = lifeBefore;
  ShowMessage(Say(kSaveFailed));
}

}  // namespace

// Entries outside 0-27 are clamped, taking the position of entry 0 or 27.
GameMenuEntryPos GameMenuEntryPosition(int entry) {
  return kEntryPos[std::clamp(entry, 0, kGameMenuEntries - 1)];
}

// Only one direction is used per call, in the order Right, Left, Down, Up.
int GameMenuNeighbour(int entry, int pad) {
  if ((pad & kPadRight) != 0) return Horizontal(entry, 1);
  if ((pad & kPadLeft) != 0) return Horizontal(entry, -1);
  if ((pad & kPadDown) != 0) return Down(entry);
  if ((pad & kPadUp) != 0) return Up(entry);
  return entry;
}

// Only titles ending in "(LV" get a level. For example, "Magic Recovery (LV" at level 3 becomes
// "Magic Recovery (LV3)". The life and magic titles are returned as they stand.
TextBuffer GameMenuDescriptionTitle(int entry) {
  if (entry < 0 || entry >= kGameMenuEntries || !EntryDescribed(entry)) return {};
  TextBuffer title = Say(kEntryText[entry].title);
  if (title.size() >= 3 && title.compare(title.size() - 3, 3, "(LV") == 0) {
    title += FormatDecimal(EntryLevel(entry)) + ")";
  }
  return title;
}

// Walks the name one character at a time, taking two bytes after a Shift-JIS lead byte, so a
// double-byte character counts as one. For example, "map012" has starts 0-5; the third from the
// end is 3, giving "012". With three or fewer characters the whole name is returned.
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
  // The play screen must be captured before ClearScreen, as the dimmed copy is drawn from it.
  CaptureInto(shell.screenSnapshot);
  ClearScreen();
  SetBlendMode(kBlendAlpha, kPlayDimAlpha);
  DrawImage(0, 0, shell.screenSnapshot, 0);
  // The second panel is blended at window alpha, then the first is drawn opaque at the same place
  // over it.
  SetBlendMode(kBlendAlpha, kWindowAlpha);
  DrawImageFile(kPanelX, kPanelY, GamePath("\\data\\st_menu_window02.png").c_str(), 1);
  SetBlendMode(kBlendOpaque, 0);
  DrawImageFile(kPanelX, kPanelY, GamePath("\\data\\st_menu_window01.png").c_str(), 1);
  // 2. Where the player is.
  DrawText(43, 61, Say(kStatusHeading), kTextColorQuestion);
  DrawText(212, 61,
           Say(kLocation) + ShownAreaName(areaState.displayName) + " " +
               MapCode(mapNames.currentMapName),
           0);
  // 3-4. Values, levels and what is owned.
  DrawStatusValues();
  DrawOwnedItems();
  // 5. Kept as the scene's backdrop; the loop fades into it at the end of this frame.
  if (shell.sceneBackdrop == -1) RecreateScreenImage(&shell.sceneBackdrop);
  CaptureInto(shell.sceneBackdrop);
  const GameMenuEntryPos start = GameMenuEntryPosition(kGameMenuFirstEntry);
  const int opened = gameMenu.opened;
  // Resetting puts the cursor back on the first entry (life), while `opened` keeps counting.
  gameMenu = GameMenuState{};
  gameMenu.opened = opened + 1;
  gameMenu.cursorX = gameMenu.targetX = start.x;
  gameMenu.cursorY = gameMenu.targetY = start.y;
  // The switch to scene 2 takes effect after this frame; GameMenuFrame draws from the backdrop
  // captured just above.
  shell.pendingFade = kPendingFadeQuick;
  shell.currentScene = kSceneGameMenu;
}

void GameMenuFrame() {
  // Cancel is read before the use question: the press that answers it must not close the menu.
  const bool cancelPressed = actionFlags.cancel == 1;
  // 1. The menu picture, the consumables still owned, the HUD.
  DrawImage(0, 0, shell.sceneBackdrop, 0);
  // Consumables are drawn on top of the backdrop, which holds only upgrades and treasures.
  DrawConsumables();
  DrawHud();
  // 2. The glide, or a new move on a still cursor.
  if (gameMenu.moving == 1) {
    AdvanceGlide();
  } else {
    // A new move is read only while the cursor is still, so a held direction advances one entry
    // per finished glide.
    const int next = GameMenuNeighbour(gameMenu.entry, padBits);
    if (next != gameMenu.entry) StartGlide(next);
  }
  // 3. The cursor and the description of its entry.
  DrawImage(gameMenu.cursorX, gameMenu.cursorY, pictures.stCursor2, 1);
  DrawDescription(gameMenu.entry);
  // 4. A consumable in hand can be used.
  const int entry = gameMenu.entry;
  // Decide acts only on a cursor at rest on an owned consumable; during a glide it is ignored.
  if (actionFlags.decide == 1 && gameMenu.moving == 0 && entry >= 0 && entry <= 3 &&
      progress.items[entry] == 1) {
    PlaySoundEffect(se_ok);
    // A true result means the scene was left during the question or its effect, so nothing more of
    // this frame may run.
    if (UseConsumable(entry)) return;
    // The return crystal closes the menu itself; returning here keeps Cancel from closing it a
    // second time.
    if (shell.currentScene != kSceneGameMenu) return;
  }
  // 5. Back into play.
  if (cancelPressed) CloseGameMenu();
}

// Unowned or out-of-range entries return false before asking. A refusal (already full, on the
// surface, no save here) shows a message and keeps the item.
bool UseConsumable(int entry) {
  if (entry < 0 || entry > 3 || progress.items[entry] != 1) return false;
  const bool yes = AskQuestion(
      Say(kUseQuestionHead) + TextBuffer(Say(kConsumableNames[entry])) + Say(kUseQuestionTail),
      innerCursor, true);
  // The question runs its own loop; if the game must leave during it, no effect is applied.
  if (NestedLoopMustEnd()) return true;
  if (!yes) return false;
  switch (entry) {
    case LifePotion:
      if (progress.life == progress.lifeMax) {
        ShowMessage(Say(kLifeFull));
      } else {
        progress.items[LifePotion] = 0;
        progress.life = progress.lifeMax;
        PlaySoundEffect(se_recovery);
      }
      break;
    case MagicPotion:
      if (progress.magic == progress.magicMax) {
        ShowMessage(Say(kMagicFull));
      } else {
        progress.items[MagicPotion] = 0;
        progress.magic = progress.magicMax;
        PlaySoundEffect(se_recovery);
      }
      break;
    case ReturnCrystal:
      if (areaState.displayName == kSurfaceName) {
        ShowMessage(Say(kOnTheSurface));
      } else {
        progress.items[ReturnCrystal] = 0;
        // The menu is closed before the ground event is set, so the event starts in play.
        CloseGameMenu();
        player.pendingEvent = kGroundEvent;
      }
      break;
    case SaveCrystal:
      // A map flag can forbid the save crystal; the item is then kept.
      if (mapRecord.mapFlags[kMapFlagNoSaveCrystal] == 1) {
        ShowMessage(Say(kNoSaveHere));
      } else {
        UseSaveCrystal();
      }
      break;
    default:
      break;
  }
  // A shown message runs its own loop too, so the leave check is repeated after the effect.
  return NestedLoopMustEnd();
}

// Unlike OpenGameMenu, this also sets `opened` back to 0.
void ResetGameMenuState() { gameMenu = GameMenuState{}; }

// Every text is placed within the panel rectangle of 608 by 416 at 16,48, except the questions and
// messages, which take their own places.
ShownTexts GameMenuShownTexts() {
  const WindowRect panel = WindowInside(kPanelX, kPanelY, 608, 416);
  ShownTexts out;
  out.push_back({Say(kStatusHeading), 43, 61, panel});
  for (const AreaInfo& area : kAreaTable) {
    // MapCode gives at most three characters, so three follow the space here.
    out.push_back({Say(kLocation) + ShownAreaName(area.displayName) + " 9-9", 212, 61, panel});
  }
  for (const EntryText& text : kEntryText) {
    TextBuffer title = Say(text.title);
    // Level titles are measured with "10)", the widest level the bars show.
    if (title.size() >= 3 && title.compare(title.size() - 3, 3, "(LV") == 0) title += "10)";
    out.push_back({title, kDescX, kDescTitleY, panel});
    out.push_back({Say(text.line1), kDescX, kDescLine1Y, panel});
    out.push_back({Say(text.line2), kDescX, kDescLine2Y, panel});
  }
  for (const Words& name : kConsumableNames) {
    AddQuestionTexts(Say(kUseQuestionHead) + TextBuffer(Say(name)) + Say(kUseQuestionTail), &out);
  }
  for (const Words* message : {&kLifeFull, &kMagicFull, &kOnTheSurface, &kNoSaveHere, &kSaved,
                               &kSaveFailed}) {
    out.push_back(MessageText(Say(*message)));
  }
  return out;
}
