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
#include "shell/settings.h"
#include "shell/shell_state.h"
#include "world/tile_map.h"
#include "world/world_state.h"

TreasureBoxState treasureBoxState;

namespace {

// A content's text; the weapons (17-22) also have the lines shown when learned from level 0.
struct BoxContentText {
  const char* line1;
  const char* line2;
  const char* line3;
  const char* learnedLine2;  // nullptr: no first-time text
  const char* learnedLine3;
};

constexpr const char* kShotStronger = "ショットの威力と飛距離が強化されます。";

constexpr BoxContentText kContentTexts[kBoxContentCount] = {
    {"Get : コイン 1枚", "コインが1枚増えました！", nullptr, nullptr, nullptr},
    {"Get : コイン 5枚", "コインが5枚増えました！", nullptr, nullptr, nullptr},
    {"Get : コイン 20枚", "コインが20枚増えました！", nullptr, nullptr, nullptr},
    {"Get : コイン 30枚", "コインが30枚増えました！", nullptr, nullptr, nullptr},
    {"Get : コイン 50枚", "コインが50枚増えました！", nullptr, nullptr, nullptr},
    {"Get : コイン 100枚", "コインが100枚増えました！", nullptr, nullptr, nullptr},
    {"Get : コイン 200枚", "コインが200枚増えました！", nullptr, nullptr, nullptr},
    {"Get : コイン 300枚", "コインが300枚増えました！", nullptr, nullptr, nullptr},
    {"Get : 鍵 × 3", "鍵を3つ獲得しました！", nullptr, nullptr, nullptr},
    {"Get : ライフポーション", "ライフポーションを獲得しました！",
     "使うと1回だけLPを回復できます。", nullptr, nullptr},
    {"Get : マジックポーション", "マジックポーションを獲得しました！",
     "使うと1回だけMPを回復できます。", nullptr, nullptr},
    {"Get : リターンクリスタル", "リターンクリスタルを獲得しました！",
     "使うと1回だけ地上に帰還できます。", nullptr, nullptr},
    {"Get : セーブクリスタル", "セーブクリスタルを獲得しました！",
     "使うと1回だけ現状をセーブできます。", nullptr, nullptr},
    {"Get : ライフアップ", "ライフポイントの最大値が増えました！", nullptr, nullptr, nullptr},
    {"Get : マジックアップ", "マジックポイントの最大値が増えました！", nullptr, nullptr, nullptr},
    {"Get : マジックリカバリー", "マジック自然回復LVが上がりました！", nullptr, nullptr, nullptr},
    {"Get : ディフェンスアップ", "ディフェンスLVが上がりました！", nullptr, nullptr, nullptr},
    {"Get : ガトリングショット", "ガトリングショットLVが上がりました！", kShotStronger, nullptr,
     nullptr},
    {"Get : ストームショット", "ストームショットLVが上がりました！", kShotStronger,
     "ストームショットを覚えました！", "扇状に弾を放つ広範囲型ショットです。"},
    {"Get : ウェイブショット", "ウェイブショットLVが上がりました！", kShotStronger,
     "ウェイブショットを覚えました！", "波状に弾を放つ前方範囲型ショットです。"},
    {"Get : ブラストショット", "ブラストショットLVが上がりました！", kShotStronger,
     "ブラストショットを覚えました！", "放物線状に弾を放つ爆発型ショットです。"},
    {"Get : クリエイトショット", "クリエイトショットLVが上がりました！",
     "ショットの性能と持続時間が強化されます。", "クリエイトショットを覚えました！",
     "ブロックを作り出す特殊型ショットです。"},
    {"Get : マジックソード", "マジックソードLVが上がりました！", "魔力剣の威力が強化されます。",
     "マジックソードを覚えました！", "敵の弾も消滅させる最高威力の魔力剣です。"},
    {"Get : ホバーダッシュ", "ホバーダッシュを獲得しました！",
     "ダッシュボタンで高速移動ができます。", nullptr, nullptr},
    {"Get : スピードアップ", "スピードアップを獲得しました！", "主人公の走る速度が上昇します。",
     nullptr, nullptr},
    {"Get : ジャンプアップ", "ジャンプアップを獲得しました！",
     "主人公のジャンプ力が上昇します。", nullptr, nullptr},
    {"Get : リフレクトソード", "リフレクトソードを獲得しました！",
     "一部の敵弾を跳ね返す魔力剣です。", nullptr, nullptr},
    {"Get : ブレイクパワー", "ブレイクパワーを獲得しました！",
     "破壊可能な壁を破壊できるようになります。", nullptr, nullptr},
    {"Get : エターナルキャンドル", "エターナルキャンドルを獲得しました！",
     "暗い迷宮を明るく照らしてくれます。", nullptr, nullptr},
    {"Get : ホーリークロス", "ホーリークロスを獲得しました！",
     "魔力弱体の呪いを無効化してくれます。", nullptr, nullptr},
    {"Get : ドレインリング", "ドレインリングを獲得しました！",
     "敵を撃破の際にMPが少量回復します。", nullptr, nullptr},
    {"Get : ラッキースター", "ラッキースターを獲得しました！",
     "敵がアイテムを落とす確率が上昇します。", nullptr, nullptr},
    {"Get : ゴールドカード", "ゴールドカードを獲得しました！",
     "全てのショップで2割引で買い物できます。", nullptr, nullptr},
    {"Get : ファイアルビー", "四宝のひとつ、", "ファイアルビーを取り返しました！", nullptr, nullptr},
    {"Get : アクアサファイア", "四宝のひとつ、", "アクアサファイアを取り返しました！", nullptr,
     nullptr},
    {"Get : ウィンドエメラルド", "四宝のひとつ、", "ウィンドエメラルドを取り返しました！",
     nullptr, nullptr},
    {"Get : アースダイヤ", "四宝のひとつ、", "アースダイヤを取り返しました！", nullptr, nullptr},
    {"Get : 無し", "残念、宝箱の中身は空でした・・・。", nullptr, nullptr, nullptr},
};

constexpr int kCoinContents[] = {1, 5, 20, 30, 50, 100, 200, 300};  // contents 0-7
constexpr int kKeysContent = 8;
constexpr int kKeysInBox = 3;
constexpr int kMaxUpStep = 8;  // life-up and magic-up
constexpr int kFirstShotContent = 17;
constexpr int kMagicSwordContent = 22;
constexpr int kFirstItemContent = 23;  // 23-36 set the item slots HoverDash ... EarthDiamond

// Probe offsets: the column ahead of the player's 64-pixel cell, by its walking direction.
constexpr int kProbeAheadRight = 48;
constexpr int kProbeAheadLeft = 16;
constexpr int kProbeAheadStill = 32;
constexpr int kProbeRows[] = {8, 32, 56};
constexpr int kHiddenAttr = 10;  // a box under an attribute above this is hidden in the wall

constexpr int kBoxOpenPauseMs = 100;
constexpr int kBoxStepPauseMs = 64;
constexpr int kBoxCellClosed = 0;
constexpr int kBoxCellOpen = 3;
constexpr int kIconX = 96;
constexpr int kIconY = 224;
constexpr int kTextX = 136;
constexpr int kTextY[] = {206, 230, 254};

bool IsTreasure(int contents) {
  return contents >= kFirstTreasureContent && contents <= kLastTreasureContent;
}

void DrawSnapshotWithBox(const TreasureBox& box, int cell) {
  SetBlendMode(kBlendOpaque, 0);
  ClearScreen();
  DrawImage(0, 0, shell.screenSnapshot, 0);
  DrawImage(box.column * kTilePixels - camera.x, box.row * kTilePixels - camera.y,
            pictures.chipItemBox[cell], 1);
}

// Step 3: the lid lifts in three steps after the two opening sounds.
void AnimateOpening(const TreasureBox& box) {
  CaptureSnapshot();
  DrawSnapshotWithBox(box, kBoxCellClosed);
  FlipScreen();
  PlaySoundEffect(se_boxopen01, kPlayWait);
  WaitMilliseconds(kBoxOpenPauseMs);
  PlaySoundEffect(se_boxopen02);
  for (int cell = 1; cell <= kBoxCellOpen; ++cell) {
    DrawSnapshotWithBox(box, cell);
    FlipScreen();
    WaitFrame();
    WaitMilliseconds(kBoxStepPauseMs);
  }
}

void DrawContentText(const BoxText& text) {
  const char* lines[] = {text.line1, text.line2, text.line3};
  for (int i = 0; i < 3; ++i) {
    if (lines[i] != nullptr) DrawText(kTextX, kTextY[i], lines[i], i == 0 ? kTextColorScore : 0);
  }
}

// The map music stops for the jingle, which plays to its end, and then starts again.
void PlayTreasureJingle() {
  StopMusic();
  PlayMusicFile(GamePath("\\sound\\BGM_StoneGet.mp3").c_str(), 0);
  StartMusicFile(music.currentMusicName);
}

// Step 5: returns false when the game left the scene during the wait.
bool WaitForDismissal(int contents) {
  bool jinglePlayed = false;
  for (;;) {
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
  const int64_t sum = int64_t{*value} + amount;
  *value = static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

int LevelUp(int* level) {
  const int before = *level;
  AddSaturating(level, 1);
  return before;
}

}  // namespace

BoxText ApplyBoxContents(int contents) {
  if (contents < 0 || contents >= kBoxContentCount) return {};
  const BoxContentText& text = kContentTexts[contents];
  BoxText shown{text.line1, text.line2, text.line3};
  int levelBefore = 1;
  if (contents < kKeysContent) {
    AddSaturating(&progress.pendingCoins, kCoinContents[contents]);
  } else if (contents == kKeysContent) {
    AddSaturating(&progress.keys, kKeysInBox);  // clamped after the box takes its key
  } else if (contents == 9) {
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
    progress.magic += kMaxUpStep;
  } else if (contents == 15) {
    LevelUp(&progress.magicRecoveryLevel);
  } else if (contents == 16) {
    LevelUp(&progress.defenseLevel);
  } else if (contents < kMagicSwordContent) {
    levelBefore = LevelUp(&progress.shotLevel[contents - kFirstShotContent]);
  } else if (contents == kMagicSwordContent) {
    levelBefore = LevelUp(&progress.magicSwordLevel);
  } else if (contents < kBoxContentCount - 1) {
    // 23-36 are the item slots HoverDash (4) ... EarthDiamond (17) in order.
    progress.items[contents - kFirstItemContent + HoverDash] = 1;
    if (contents - kFirstItemContent + HoverDash == ReflectSword ||
        contents - kFirstItemContent + HoverDash == EternalCandle) {
      LoadWeaponSheets();
    }
  }
  if (levelBefore == 0 && text.learnedLine2 != nullptr) {
    shown.line2 = text.learnedLine2;
    shown.line3 = text.learnedLine3;
  }
  return shown;
}

int FindBoxAhead() {
  if (mapObjects.boxCount <= 0 || progress.keys <= 0) return -1;
  const int ahead = player.velX > 0.0 ? kProbeAheadRight
                                      : (player.velX < 0.0 ? kProbeAheadLeft : kProbeAheadStill);
  const int column = (player.posX + ahead) / kTilePixels;
  const int count = std::min(mapObjects.boxCount, static_cast<int>(mapObjects.boxes.size()));
  for (int i = 0; i < count; ++i) {
    const TreasureBox& box = mapObjects.boxes[i];
    if (box.closed != 1 || box.column != column) continue;
    for (const int dy : kProbeRows) {
      if (box.row != (player.posY + dy) / kTilePixels) continue;
      // The first box found decides, even when it is hidden in a wall.
      return CellAttr(box.column, box.row) > kHiddenAttr ? -1 : i;
    }
  }
  return -1;
}

void CheckTreasureBoxes() {
  // 1-2. A key, and a closed box in the probe column.
  const int index = FindBoxAhead();
  if (index < 0) return;
  TreasureBox& box = mapObjects.boxes[index];
  treasureBoxState.openingBox = index;
  // 3. The opening animation.
  AnimateOpening(box);
  // 4. The open box under the message window with the icon, the content and its text.
  DrawSnapshotWithBox(box, kBoxCellOpen);
  OpenWindow(kMessageWindow);
  if (box.contents >= 0 && box.contents < static_cast<int>(pictures.stItemIcon.size())) {
    DrawImage(kIconX, kIconY, pictures.stItemIcon[box.contents], 1);
  }
  treasureBoxState.lastContents = box.contents;
  DrawContentText(ApplyBoxContents(box.contents));
  // 5. Shown until Decide or Cancel, with the jingle for a treasure.
  CaptureSnapshot();
  if (!WaitForDismissal(box.contents)) {
    treasureBoxState.openingBox = -1;
    return;
  }
  // 6. Closed: the box stays open for good and the key is used.
  CloseWindow(kMessageWindow);
  ResetSnapshot();
  box.closed = 0;
  if (areaState.stageIndex >= 0 && areaState.stageIndex < kStageCount) {
    progress.boxOpened[areaState.stageIndex][index] = 1;
  }
  AddSaturating(&progress.keys, -1);
  progress.coins = std::min(progress.coins, kCoinCeiling);
  progress.keys = std::clamp(progress.keys, 0, kKeyCeiling);
  SetEdgeLatches();
  treasureBoxState.openingBox = -1;
}

void ResetTreasureBoxState() { treasureBoxState = TreasureBoxState{}; }
