// The global progress record and the item catalogue.
#include "items/progress.h"

#include <algorithm>
#include <cstdint>

Progress progress;

const ItemInfo kItemCatalogue[kItemSlotCount] = {
    {"ライフポーション", "[消費アイテム]"},
    {"マジックポーション", "[消費アイテム]"},
    {"リターンクリスタル", "[消費アイテム]"},
    {"セーブクリスタル", "[消費アイテム]"},
    {"ホバーダッシュ", "[強化アイテム]"},
    {"スピードアップ", "[強化アイテム]"},
    {"ジャンプアップ", "[強化アイテム]"},
    {"リフレクトソード", "[強化アイテム]"},
    {"ブレイクパワー", "[強化アイテム]"},
    {"エターナルキャンドル", "[強化アイテム]"},
    {"ホーリークロス", "[強化アイテム]"},
    {"ドレインリング", "[強化アイテム]"},
    {"ラッキースター", "[強化アイテム]"},
    {"ゴールドカード", "[強化アイテム]"},
    {"ファイアルビー", "[イベントアイテム]"},
    {"アクアサファイア", "[イベントアイテム]"},
    {"ウィンドエメラルド", "[イベントアイテム]"},
    {"アースダイヤ", "[イベントアイテム]"},
};

// Restores every field to the defaults of a default-constructed Progress.
void ResetProgress() { progress = Progress{}; }

namespace {

// Adds in 64 bits so a large amount cannot overflow, then clamps to 0..ceiling; a negative ceiling
// counts as 0. Example: 120 + 16 with ceiling 128 gives 128.
int ClampedSum(int value, int amount, int ceiling) {
  const int64_t sum = int64_t{value} + amount;
  return static_cast<int>(std::clamp<int64_t>(sum, 0, std::max(ceiling, 0)));
}

}  // namespace

void GainLife(int amount) { progress.life = ClampedSum(progress.life, amount, progress.lifeMax); }

// The fractional counterpart of ClampedSum: the result is clamped to 0..magicMax, and a negative
// magicMax counts as 0.
void GainMagic(double amount) {
  const double ceiling = std::max(progress.magicMax, 0);
  progress.magic = std::clamp(progress.magic + amount, 0.0, ceiling);
}

void GainCoins(int amount) { progress.coins = ClampedSum(progress.coins, amount, kCoinCeiling); }

void GainKeys(int amount) { progress.keys = ClampedSum(progress.keys, amount, kKeyCeiling); }

// Adding zero applies each clamp to the current value, pulling life, magic, coins and keys back
// into 0..their ceilings.
void ClampProgress() {
  GainLife(0);
  GainMagic(0.0);
  GainCoins(0);
  GainKeys(0);
}
