// CheckTreasureBoxes: the probe column, the opening animation with its sounds and waits, the
// content with its text in the message window, the treasure jingle and the key taken.
#include "items/treasure_box.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "items/progress.h"
#include "platform/kit.h"
#include "player/player_state.h"
#include "scenes/windows.h"
#include "shell/assets.h"
#include "shell/frame_pacing.h"
#include "shell/language.h"
#include "shell/settings.h"
#include "shell/shell_state.h"
#include "world/tile_map.h"
#include "world/world_state.h"

// Shared with the rest of the game: openingBox marks a display in progress, lastContents the most
// recent box shown.
TreasureBoxState treasureBoxState;

namespace {

// A content's text; the weapons (17-22) also have the lines shown when learned from level 0.
struct BoxContentText {
  // Shown in the message window's top line, in the score colour.
  Words line1;
  Words line2;
  Words line3;
  // Replace line2 and line3 only when the weapon's level was 0 before this box; ApplyBoxContents
  // checks only the ja text for nullptr.
  Words learnedLine2;  // ja nullptr: no first-time text
  Words learnedLine3;
};

// Shared as line3 by the Gatling, Storm, Wave and Blast Shot contents (17-21).
constexpr Words kShotStronger{"ショットの威力と飛距離が強化されます。",
                              "The shot's power and range are boosted."};

// Indexed by the box content number 0-37. The order must stay in step with the branches of
// ApplyBoxContents and the icons in pictures.stItemIcon.
constexpr BoxContentText kContentTexts[kBoxContentCount] = {
    {{"Get : コイン 1枚", "Get : 1 coin"},
     {"コインが1枚増えました！", "You gained 1 coin!"},
     {nullptr, nullptr},
     {nullptr, nullptr},
     {nullptr, nullptr}},
    {{"Get : コイン 5枚", "Get : 5 coins"},
     {"コインが5枚増えました！", "You gained 5 coins!"},
     {nullptr, nullptr},
     {nullptr, nullptr},
     {nullptr, nullptr}},
    {{"Get : コイン 20枚", "Get : 20 coins"},
     {"コインが20枚増えました！", "You gained 20 coins!"},
     {nullptr, nullptr},
     {nullptr, nullptr},
     {nullptr, nullptr}},
    {{"Get : コイン 30枚", "Get : 30 coins"},
     {"コインが30枚増えました！", "You gained 30 coins!"},
     {nullptr, nullptr},
     {nullptr, nullptr},
     {nullptr, nullptr}},
    {{"Get : コイン 50枚", "Get : 50 coins"},
     {"コインが50枚増えました！", "You gained 50 coins!"},
     {nullptr, nullptr},
     {nullptr, nullptr},
     {nullptr, nullptr}},
    {{"Get : コイン 100枚", "Get : 100 coins"},
     {"コインが100枚増えました！", "You gained 100 coins!"},
     {nullptr, nullptr},
     {nullptr, nullptr},
     {nullptr, nullptr}},
    {{"Get : コイン 200枚", "Get : 200 coins"},
     {"コインが200枚増えました！", "You gained 200 coins!"},
     {nullptr, nullptr},
     {nullptr, nullptr},
     {nullptr, nullptr}},
    {{"Get : コイン 300枚", "Get : 300 coins"},
     {"コインが300枚増えました！", "You gained 300 coins!"},
     {nullptr, nullptr},
     {nullptr, nullptr},
     {nullptr, nullptr}},
    {{"Get : 鍵 × 3", "Get : Keys x 3"},
     {"鍵を3つ獲得しました！", "You got three keys!"},
     {nullptr, nullptr},
     {nullptr, nullptr},
     {nullptr, nullptr}},
    {{"Get : ライフポーション", "Get : Life Potion"},
     {"ライフポーションを獲得しました！", "You got a Life Potion!"},
     {"使うと1回だけLPを回復できます。", "Use it to restore your LP once."},
     {nullptr, nullptr},
     {nullptr, nullptr}},
    {{"Get : マジックポーション", "Get : Magic Potion"},
     {"マジックポーションを獲得しました！", "You got a Magic Potion!"},
     {"使うと1回だけMPを回復できます。", "Use it to restore your MP once."},
     {nullptr, nullptr},
     {nullptr, nullptr}},
    {{"Get : リターンクリスタル", "Get : Return Crystal"},
     {"リターンクリスタルを獲得しました！", "You got a Return Crystal!"},
     {"使うと1回だけ地上に帰還できます。", "Use it once to go back to the surface."},
     {nullptr, nullptr},
     {nullptr, nullptr}},
    {{"Get : セーブクリスタル", "Get : Save Crystal"},
     {"セーブクリスタルを獲得しました！", "You got a Save Crystal!"},
     {"使うと1回だけ現状をセーブできます。", "Use it once to save your progress."},
     {nullptr, nullptr},
     {nullptr, nullptr}},
    {{"Get : ライフアップ", "Get : Life Up"},
     {"ライフポイントの最大値が増えました！", "Your maximum life points went up!"},
     {nullptr, nullptr},
     {nullptr, nullptr},
     {nullptr, nullptr}},
    {{"Get : マジックアップ", "Get : Magic Up"},
     {"マジックポイントの最大値が増えました！", "Your maximum magic points went up!"},
     {nullptr, nullptr},
     {nullptr, nullptr},
     {nullptr, nullptr}},
    {{"Get : マジックリカバリー", "Get : Magic Recovery"},
     {"マジック自然回復LVが上がりました！", "Your magic recovery level went up!"},
     {nullptr, nullptr},
     {nullptr, nullptr},
     {nullptr, nullptr}},
    {{"Get : ディフェンスアップ", "Get : Defense Up"},
     {"ディフェンスLVが上がりました！", "Your defense level went up!"},
     {nullptr, nullptr},
     {nullptr, nullptr},
     {nullptr, nullptr}},
    {{"Get : ガトリングショット", "Get : Gatling Shot"},
     {"ガトリングショットLVが上がりました！", "Your Gatling Shot level went up!"},
     kShotStronger,
     {nullptr, nullptr},
     {nullptr, nullptr}},
    {{"Get : ストームショット", "Get : Storm Shot"},
     {"ストームショットLVが上がりました！", "Your Storm Shot level went up!"},
     kShotStronger,
     {"ストームショットを覚えました！", "You learned the Storm Shot!"},
     {"扇状に弾を放つ広範囲型ショットです。", "A wide shot that fires bullets in a fan."}},
    {{"Get : ウェイブショット", "Get : Wave Shot"},
     {"ウェイブショットLVが上がりました！", "Your Wave Shot level went up!"},
     kShotStronger,
     {"ウェイブショットを覚えました！", "You learned the Wave Shot!"},
     {"波状に弾を放つ前方範囲型ショットです。", "A forward shot that fires bullets in waves."}},
    {{"Get : ブラストショット", "Get : Blast Shot"},
     {"ブラストショットLVが上がりました！", "Your Blast Shot level went up!"},
     kShotStronger,
     {"ブラストショットを覚えました！", "You learned the Blast Shot!"},
     {"放物線状に弾を放つ爆発型ショットです。", "An explosive shot that flies in an arc."}},
    {{"Get : クリエイトショット", "Get : Create Shot"},
     {"クリエイトショットLVが上がりました！", "Your Create Shot level went up!"},
     {"ショットの性能と持続時間が強化されます。", "Its power and duration are boosted."},
     {"クリエイトショットを覚えました！", "You learned the Create Shot!"},
     {"ブロックを作り出す特殊型ショットです。", "A special shot that makes blocks."}},
    {{"Get : マジックソード", "Get : Magic Sword"},
     {"マジックソードLVが上がりました！", "Your Magic Sword level went up!"},
     {"魔力剣の威力が強化されます。", "The magic blade grows stronger."},
     {"マジックソードを覚えました！", "You learned the Magic Sword!"},
     {"敵の弾も消滅させる最高威力の魔力剣です。", "The mightiest blade; it erases bullets too."}},
    {{"Get : ホバーダッシュ", "Get : Hover Dash"},
     {"ホバーダッシュを獲得しました！", "You got the Hover Dash!"},
     {"ダッシュボタンで高速移動ができます。", "Dash at high speed with the Dash button."},
     {nullptr, nullptr},
     {nullptr, nullptr}},
    {{"Get : スピードアップ", "Get : Speed Up"},
     {"スピードアップを獲得しました！", "You got the Speed Up!"},
     {"主人公の走る速度が上昇します。", "The hero runs faster."},
     {nullptr, nullptr},
     {nullptr, nullptr}},
    {{"Get : ジャンプアップ", "Get : Jump Up"},
     {"ジャンプアップを獲得しました！", "You got the Jump Up!"},
     {"主人公のジャンプ力が上昇します。", "The hero jumps higher."},
     {nullptr, nullptr},
     {nullptr, nullptr}},
    {{"Get : リフレクトソード", "Get : Reflect Sword"},
     {"リフレクトソードを獲得しました！", "You got the Reflect Sword!"},
     {"一部の敵弾を跳ね返す魔力剣です。", "A magic blade that returns some bullets."},
     {nullptr, nullptr},
     {nullptr, nullptr}},
    {{"Get : ブレイクパワー", "Get : Break Power"},
     {"ブレイクパワーを獲得しました！", "You got the Break Power!"},
     {"破壊可能な壁を破壊できるようになります。", "You can now smash breakable walls."},
     {nullptr, nullptr},
     {nullptr, nullptr}},
    {{"Get : エターナルキャンドル", "Get : Eternal Candle"},
     {"エターナルキャンドルを獲得しました！", "You got the Eternal Candle!"},
     {"暗い迷宮を明るく照らしてくれます。", "It lights up the dark labyrinths."},
     {nullptr, nullptr},
     {nullptr, nullptr}},
    {{"Get : ホーリークロス", "Get : Holy Cross"},
     {"ホーリークロスを獲得しました！", "You got the Holy Cross!"},
     {"魔力弱体の呪いを無効化してくれます。", "It wards off the curse of weak magic."},
     {nullptr, nullptr},
     {nullptr, nullptr}},
    {{"Get : ドレインリング", "Get : Drain Ring"},
     {"ドレインリングを獲得しました！", "You got the Drain Ring!"},
     {"敵を撃破の際にMPが少量回復します。", "Defeating enemies restores a little MP."},
     {nullptr, nullptr},
     {nullptr, nullptr}},
    {{"Get : ラッキースター", "Get : Lucky Star"},
     {"ラッキースターを獲得しました！", "You got the Lucky Star!"},
     {"敵がアイテムを落とす確率が上昇します。", "Enemies drop items more often."},
     {nullptr, nullptr},
     {nullptr, nullptr}},
    {{"Get : ゴールドカード", "Get : Gold Card"},
     {"ゴールドカードを獲得しました！", "You got the Gold Card!"},
     {"全てのショップで2割引で買い物できます。", "20% off everything in every shop."},
     {nullptr, nullptr},
     {nullptr, nullptr}},
    {{"Get : ファイアルビー", "Get : Fire Ruby"},
     {"四宝のひとつ、", "One of the Four Treasures:"},
     {"ファイアルビーを取り返しました！", "You took back the Fire Ruby!"},
     {nullptr, nullptr},
     {nullptr, nullptr}},
    {{"Get : アクアサファイア", "Get : Aqua Sapphire"},
     {"四宝のひとつ、", "One of the Four Treasures:"},
     {"アクアサファイアを取り返しました！", "You took back the Aqua Sapphire!"},
     {nullptr, nullptr},
     {nullptr, nullptr}},
    {{"Get : ウィンドエメラルド", "Get : Wind Emerald"},
     {"四宝のひとつ、", "One of the Four Treasures:"},
     {"ウィンドエメラルドを取り返しました！", "You took back the Wind Emerald!"},
     {nullptr, nullptr},
     {nullptr, nullptr}},
    {{"Get : アースダイヤ", "Get : Earth Diamond"},
     {"四宝のひとつ、", "One of the Four Treasures:"},
     {"アースダイヤを取り返しました！", "You took back the Earth Diamond!"},
     {nullptr, nullptr},
     {nullptr, nullptr}},
    {{"Get : 無し", "Get : Nothing"},
     {"残念、宝箱の中身は空でした・・・。", "Too bad, the chest was empty..."},
     {nullptr, nullptr},
     {nullptr, nullptr},
     {nullptr, nullptr}},
};

// Indexed directly by the content number, so content 3 adds 30 coins and content 7 adds 300.
constexpr int kCoinContents[] = {1, 5, 20, 30, 50, 100, 200, 300};  // contents 0-7
// Every content number below this one is a coin content.
constexpr int kKeysContent = 8;
constexpr int kKeysInBox = 3;
// Life Up raises both lifeMax and life by this step, so 120/128 becomes 128/136; Magic Up does the
// same for magicMax and magic.
constexpr int kMaxUpStep = 8;  // life-up and magic-up
constexpr int kFirstShotContent = 17;
constexpr int kMagicSwordContent = 22;
// Content 23 maps to slot 23 - 23 + 4 = 4 (HoverDash) and content 36 to slot 17 (EarthDiamond).
constexpr int kFirstItemContent = 23;  // 23-36 set the item slots HoverDash ... EarthDiamond

// Probe offsets: the column ahead of the player's 64-pixel cell, by its walking direction.
constexpr int kProbeAheadRight = 48;
// Added to player.posX before dividing by kTilePixels: moving right probes 48 pixels in, moving
// left 16, standing still 32.
constexpr int kProbeAheadLeft = 16;
constexpr int kProbeAheadStill = 32;
// Pixel offsets from player.posY; a box counts when its row is the tile row under any of the
// three.
constexpr int kProbeRows[] = {8, 32, 56};
// Compared with CellAttr of the box's own cell; a box found there stops the search with no result.
constexpr int kHiddenAttr = 10;  // a box under an attribute above this is hidden in the wall

// Pause between the first opening sound, which plays to its end, and the second.
constexpr int kBoxOpenPauseMs = 100;
// Extra hold after each lid frame's WaitFrame.
constexpr int kBoxStepPauseMs = 64;
// Cells of pictures.chipItemBox: 0 is shut, 1-2 the lifting lid, 3 fully open.
constexpr int kBoxCellClosed = 0;
constexpr int kBoxCellOpen = 3;
constexpr int kIconX = 96;
constexpr int kIconY = 224;
constexpr int kTextX = 136;
// One Y per text line, 24 pixels apart; BoxShownTexts uses the same positions.
constexpr int kTextY[] = {206, 230, 254};

// True only for contents 33-36, the four treasures that get the jingle.
bool IsTreasure(int contents) {
  return contents >= kFirstTreasureContent && contents <= kLastTreasureContent;
}

// Redraws the whole frame: the captured snapshot in opaque mode, then the box cell at its tile
// position minus the camera offset.
void DrawSnapshotWithBox(const TreasureBox& box, int cell) {
  SetBlendMode(kBlendOpaque, 0);
  ClearScreen();
  DrawImage(0, 0, shell.screenSnapshot, 0);
  DrawImage(box.column * kTilePixels - camera.x, box.row * kTilePixels - camera.y,
            pictures.chipItemBox[cell], 1);
}

// Step 3: the lid lifts in three steps after the two opening sounds.
void AnimateOpening(const TreasureBox& box) {
  // The snapshot is taken once, so each lid frame is drawn over the same still scene.
  CaptureSnapshot();
  DrawSnapshotWithBox(box, kBoxCellClosed);
  FlipScreen();
  // kPlayWait makes this call return only when the sound ends; the second sound is started without
  // waiting.
  PlaySoundEffect(se_boxopen01, kPlayWait);
  WaitMilliseconds(kBoxOpenPauseMs);
  PlaySoundEffect(se_boxopen02);
  // Cells 1, 2 and 3 are each shown for one frame plus 64 ms.
  for (int cell = 1; cell <= kBoxCellOpen; ++cell) {
    DrawSnapshotWithBox(box, cell);
    FlipScreen();
    WaitFrame();
    WaitMilliseconds(kBoxStepPauseMs);
  }
}

// Lines that are nullptr are skipped, so a content with only two lines leaves the third row empty.
void DrawContentText(const BoxText& text) {
  const char* lines[] = {text.line1, text.line2, text.line3};
  for (int i = 0; i < 3; ++i) {
    // Only the first line gets kTextColorScore; the others are drawn with colour 0.
    if (lines[i] != nullptr) DrawText(kTextX, kTextY[i], lines[i], i == 0 ? kTextColorScore : 0);
  }
}

// The map music stops for the jingle, which plays to its end, and then starts again.
void PlayTreasureJingle() {
  // The map music is stopped first; after the jingle, StartMusicFile restarts the track named in
  // music.currentMusicName.
  StopMusic();
  PlayMusicFile(GamePath("\\sound\\BGM_StoneGet.mp3").c_str(), 0);
  StartMusicFile(music.currentMusicName);
}

// Step 5: returns false when the game left the scene during the wait.
bool WaitForDismissal(int contents) {
  // Set after the first pass whatever happened, so the jingle is considered only on the first
  // shown frame, and only when the volume setting is above kJingleMinVolume.
  bool jinglePlayed = false;
  for (;;) {
    // Each pass runs one modal frame; Decide or Cancel yields kExit, while kAbort means the scene
    // was left.
    const ModalPass pass = ModalFrame(DecideOrCancelPressed);
    if (pass == ModalPass::kAbort) return false;
    if (pass == ModalPass::kExit) return true;
    FlipScreen();
    if (!jinglePlayed && IsTreasure(contents) && settings.musicVolume > kJingleMinVolume) {
      PlayTreasureJingle();
    }
    jinglePlayed = true;
  }
}

// Values come from saves and debug.ini as well: a gain never overflows.
void AddSaturating(int* value, int amount) {
  // The sum is taken in 64 bits and clamped to the int range, so INT_MAX + 1 stays INT_MAX and
  // INT_MIN - 1 stays INT_MIN.
  const int64_t sum = int64_t{*value} + amount;
  *value = static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

// Returns the level before the rise; ApplyBoxContents uses that value to tell a first-time
// learning (0) from an upgrade.
int LevelUp(int* level) {
  const int before = *level;
  AddSaturating(level, 1);
  return before;
}

}  // namespace

BoxText ApplyBoxContents(int contents) {
  // An out-of-range content returns a BoxText with every line nullptr, so DrawContentText draws
  // nothing.
  if (contents < 0 || contents >= kBoxContentCount) return {};
  const BoxContentText& text = kContentTexts[contents];
  BoxText shown{Say(text.line1), Say(text.line2), Say(text.line3)};
  // Starts at 1 so that only the weapon branches, which overwrite it, can ever select the
  // first-time text.
  int levelBefore = 1;
  if (contents < kKeysContent) {
    // Coins go to pendingCoins, which is counted in one per play frame, not to coins directly.
    AddSaturating(&progress.pendingCoins, kCoinContents[contents]);
  } else if (contents == kKeysContent) {
    // For example, 99 keys become 102 here, 101 after the box's key, and 99 after the clamp in
    // CheckTreasureBoxes.
    AddSaturating(&progress.keys, kKeysInBox);  // clamped after the box takes its key
  } else if (contents == 9) {
    // A potion already held is used up at once: life is refilled to lifeMax, and the slot stays 1.
    if (progress.items[LifePotion] == 1) progress.life = progress.lifeMax;
    progress.items[LifePotion] = 1;
  } else if (contents == 10) {
    if (progress.items[MagicPotion] == 1) progress.magic = progress.magicMax;
    progress.items[MagicPotion] = 1;
  } else if (contents == 11) {
    progress.items[ReturnCrystal] = 1;
  } else if (contents == 12) {
    progress.items[SaveCrystal] = 1;
  } else if (contents == 13) {
    AddSaturating(&progress.lifeMax, kMaxUpStep);
    AddSaturating(&progress.life, kMaxUpStep);
  } else if (contents == 14) {
    AddSaturating(&progress.magicMax, kMaxUpStep);
    // magic is a double and is raised directly rather than through AddSaturating.
    progress.magic += kMaxUpStep;
  } else if (contents == 15) {
    LevelUp(&progress.magicRecoveryLevel);
  } else if (contents == 16) {
    LevelUp(&progress.defenseLevel);
  } else if (contents < kMagicSwordContent) {
    // Contents 17-21 map to shotLevel[0-4]: Gatling, Storm, Wave, Blast, Create.
    levelBefore = LevelUp(&progress.shotLevel[contents - kFirstShotContent]);
  } else if (contents == kMagicSwordContent) {
    levelBefore = LevelUp(&progress.magicSwordLevel);
  } else if (contents < kBoxContentCount - 1) {
    // 23-36 are the item slots HoverDash (4) ... EarthDiamond (17) in order.
    progress.items[contents - kFirstItemContent + HoverDash] = 1;
    // Getting the Reflect Sword (content 30) or the Eternal Candle (content 32) also calls
    // LoadWeaponSheets.
    if (contents - kFirstItemContent + HoverDash == ReflectSword ||
        contents - kFirstItemContent + HoverDash == EternalCandle) {
      LoadWeaponSheets();
    }
  }
  // Gatling Shot has no learnedLine2, so it keeps its upgrade text even when learned from level 0.
  if (levelBefore == 0 && text.learnedLine2.ja != nullptr) {
    shown.line2 = Say(text.learnedLine2);
    shown.line3 = Say(text.learnedLine3);
  }
  return shown;
}

// With no boxes on the map or no key in hand there is nothing to open, so -1 comes back before any
// probing.
int FindBoxAhead() {
  if (mapObjects.boxCount <= 0 || progress.keys <= 0) return -1;
  const int ahead = player.velX > 0.0 ? kProbeAheadRight
                                      : (player.velX < 0.0 ? kProbeAheadLeft : kProbeAheadStill);
  const int column = (player.posX + ahead) / kTilePixels;
  // Never reads past the boxes array, even if boxCount is larger.
  const int count = std::min(mapObjects.boxCount, static_cast<int>(mapObjects.boxes.size()));
  for (int i = 0; i < count; ++i) {
    const TreasureBox& box = mapObjects.boxes[i];
    // Boxes with closed other than 1 are already open and are passed over.
    if (box.closed != 1 || box.column != column) continue;
    for (const int dy : kProbeRows) {
      // The tile row under posY + 8, + 32 or + 56 must equal the box's row.
      if (box.row != (player.posY + dy) / kTilePixels) continue;
      // The first box found decides, even when it is hidden in a wall.
      return CellAttr(box.column, box.row) > kHiddenAttr ? -1 : i;
    }
  }
  // No closed box meets the probe column at any of the three rows.
  return -1;
}

void CheckTreasureBoxes() {
  // 1-2. A key, and a closed box in the probe column.
  const int index = FindBoxAhead();
  // Nothing happens this frame unless a key is held and a reachable closed box lies ahead.
  if (index < 0) return;
  TreasureBox& box = mapObjects.boxes[index];
  // Set before the blocking display and cleared on both ways out.
  treasureBoxState.openingBox = index;
  // 3. The opening animation.
  AnimateOpening(box);
  // 4. The open box under the message window with the icon, the content and its text.
  DrawSnapshotWithBox(box, kBoxCellOpen);
  OpenWindow(kMessageWindow);
  // The icon is drawn only when pictures.stItemIcon has an entry for this content.
  if (box.contents >= 0 && box.contents < static_cast<int>(pictures.stItemIcon.size())) {
    DrawImage(kIconX, kIconY, pictures.stItemIcon[box.contents], 1);
  }
  // Recorded before the content is applied, including contents outside 0-37.
  treasureBoxState.lastContents = box.contents;
  DrawContentText(ApplyBoxContents(box.contents));
  // 5. Shown until Decide or Cancel, with the jingle for a treasure.
  CaptureSnapshot();
  // If the scene was left during the wait, the box stays closed and no key is taken.
  if (!WaitForDismissal(box.contents)) {
    treasureBoxState.openingBox = -1;
    return;
  }
  // 6. Closed: the box stays open for good and the key is used.
  CloseWindow(kMessageWindow);
  ResetSnapshot();
  // Closed on the live map here, and marked in boxOpened for the stage so the box stays open for
  // good.
  box.closed = 0;
  // Skipped when the area has no stage index in 0-199.
  if (areaState.stageIndex >= 0 && areaState.stageIndex < kStageCount) {
    progress.boxOpened[areaState.stageIndex][index] = 1;
  }
  // The box's cost: one key.
  AddSaturating(&progress.keys, -1);
  // Only an upper bound is needed for coins here, because a box adds to pendingCoins and never
  // takes coins away.
  progress.coins = std::min(progress.coins, kCoinCeiling);
  // Brings keys back into 0-99 after the box's +3 and -1.
  progress.keys = std::clamp(progress.keys, 0, kKeyCeiling);
  SetEdgeLatches();
  treasureBoxState.openingBox = -1;
}

// Returns both fields to -1.
void ResetTreasureBoxState() { treasureBoxState = TreasureBoxState{}; }

// Used to list every text the window can show, each at the position DrawContentText would use,
// clipped to the message window's inside.
ShownTexts BoxShownTexts() {
  const WindowRect inside = WindowInside(kMessageWindow);
  ShownTexts out;
  const auto add = [&](int line, const Words& words) {
    // Entries whose ja text is nullptr are left out, so coin contents add one entry per line they
    // have.
    if (words.ja != nullptr) out.push_back({Say(words), kTextX, kTextY[line], inside});
  };
  for (const BoxContentText& text : kContentTexts) {
    add(0, text.line1);
    add(1, text.line2);
    add(2, text.line3);
    // First-time lines are listed in the rows they replace: line2's and line3's.
    add(1, text.learnedLine2);
    add(2, text.learnedLine3);
  }
  return out;
}
