// The shop scene: the shop file at the player's tile, the article catalogue and its prices, the
// composed shop picture, the list with its gliding cursor, buying and leaving.
#include "scenes/shop.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "enemies/enemy.h"
#include "items/hud.h"
#include "items/progress.h"
#include "platform/kit.h"
#include "player/player_state.h"
#include "scenes/home.h"
#include "scenes/scripts.h"
#include "scenes/windows.h"
#include "shell/assets.h"
#include "shell/cross_fade.h"
#include "shell/frame_pacing.h"
#include "shell/input.h"
#include "shell/language.h"
#include "shell/shell_state.h"
#include "world/world_state.h"

ShopState shopState;

namespace {

constexpr ShopArticle kArticles[kLastArticleCode - kFirstArticleCode + 1] = {
    {{"鍵 × 3", "Keys x 3"},
     60,
     {"宝箱や鍵付扉を開けることができる鍵3つセット。", "A set of three keys for chests and locked doors."},
     {"一度使うと無くなる、使い捨てアイテム。", "Single-use: each one is gone once used."}},
    {{"ライフポーション", "Life Potion"},
     80,
     {"使うとプレイヤーのライフポイントが回復します。", "Restores the player's life points when used."},
     {"一度使うと無くなる、使い捨てアイテム。", "Single-use: it is gone once used."}},
    {{"マジックポーション", "Magic Potion"},
     72,
     {"使うとプレイヤーのマジックポイントが回復します。", "Restores the player's magic points when used."},
     {"一度使うと無くなる、使い捨てアイテム。", "Single-use: it is gone once used."}},
    {{"リターンクリスタル", "Return Crystal"},
     96,
     {"使うと地上に戻ることができます。", "Takes you back to the surface when used."},
     {"一度使うと無くなる、使い捨てアイテム。", "Single-use: it is gone once used."}},
    {{"セーブクリスタル", "Save Crystal"},
     1000,
     {"使うと少量のLPを回復後に現状をセーブできます。", "Restores a little LP, then saves your progress."},
     {"一度使うと無くなる、使い捨てアイテム。", "Single-use: it is gone once used."}},
    {{"ライフアップ", "Life Up"},
     300,
     {"ライフポイントの最大値が8増えます。", "Raises your maximum life points by 8."},
     {"", ""}},
    {{"マジックアップ", "Magic Up"},
     300,
     {"マジックポイントの最大値が8増えます。", "Raises your maximum magic points by 8."},
     {"", ""}},
    {{"マジックリカバリー", "Magic Recovery"},
     800,
     {"マジックポイントの回復速度が上昇します。", "Your magic points recover faster."},
     {"", ""}},
    {{"ディフェンスアップ", "Defense Up"},
     800,
     {"敵から受けるダメージが少し減少します。", "Enemies deal you a little less damage."},
     {"", ""}},
    {{"ガトリングショット", "Gatling Shot"},
     600,
     {"ガトリングショットの威力と飛距離が強化されます。", "Boosts the Gatling Shot's power and range."},
     {"", ""}},
    {{"ストームショット", "Storm Shot"},
     600,
     {"ストームショットの威力と飛距離が強化されます。", "Boosts the Storm Shot's power and range."},
     {"", ""}},
    {{"ウェイブショット", "Wave Shot"},
     600,
     {"ウェイブショットの威力と飛距離が強化されます。", "Boosts the Wave Shot's power and range."},
     {"", ""}},
    {{"ブラストショット", "Blast Shot"},
     600,
     {"ブラストショットの威力が強化されます。", "Boosts the Blast Shot's power."},
     {"", ""}},
    {{"クリエイトショット", "Create Shot"},
     600,
     {"クリエイトショットの威力と飛距離が強化されます。", "Boosts the Create Shot's power and range."},
     {"また、創造したブロックの持続時間も延びます。", "Its blocks also last longer."}},
    {{"マジックソード", "Magic Sword"},
     600,
     {"マジックソードの攻撃力が強化されます。", "Boosts the magic sword's attack power."},
     {"", ""}},
    {{"ホバーダッシュ", "Hover Dash"},
     800,
     {"ダッシュボタンで高速移動ができるようになります。", "Lets you race along with the Dash button."},
     {"", ""}},
    {{"スピードアップ", "Speed Up"},
     800,
     {"プレイヤーの移動速度が少し速くなります。", "The player moves a little faster."},
     {"", ""}},
    {{"ジャンプアップ", "Jump Up"},
     800,
     {"プレイヤーのジャンプ力が少し上昇します。", "The player jumps a little higher."},
     {"", ""}},
    {{"リフレクトソード", "Reflect Sword"},
     800,
     {"マジックソードが強化されます。", "Strengthens the magic sword."},
     {"一部の敵弾を反射できるようになります。", "It can now reflect some enemy bullets."}},
    {{"ブレイクパワー", "Break Power"},
     800,
     {"各ショットで破壊可能な壁を壊せるようになります。", "Your shots can now smash breakable walls."},
     {"", ""}},
    {{"エターナルキャンドル", "Eternal Candle"},
     800,
     {"暗い迷宮を明るく照らしてくれます。", "Lights up the dark labyrinths for you."},
     {"", ""}},
    {{"ホーリークロス", "Holy Cross"},
     800,
     {"主人公を魔力弱体の呪いから守ってくれます。", "Guards the hero from the curse of weak magic."},
     {"MP回復速度減少の呪いを無効化できます。", "Cancels the curse that slows MP recovery."}},
    {{"ドレインリング", "Drain Ring"},
     800,
     {"各ショットに魔力吸収効果を付加します。", "Lets every shot drain magic from enemies."},
     {"敵を倒した際に少しだけMPが回復します。", "Defeating an enemy restores a little MP."}},
    {{"ラッキースター", "Lucky Star"},
     800,
     {"所持しているだけで幸運になる不思議な星です。", "A strange star that brings luck to its owner."},
     {"敵がアイテムを落とす確率が上昇します。", "Enemies drop items more often."}},
    {{"ゴールドカード", "Gold Card"},
     800,
     {"お得意様ご用達のメンバーズカードです。", "A membership card for valued customers."},
     {"全てのショップで2割引で買い物できます。", "20% off everything in every shop."}},
};

constexpr Words kSoldOut{"売り切れ", "Sold out"};
constexpr Words kCoins{"コイン", " coins"};
constexpr Words kLeaveShop{"店を出る", "Leave shop"};
constexpr Words kBuyHead{"", "Buy "};
constexpr Words kBuyTail{"を購入しますか？", "?"};
constexpr Words kAlreadyOwnedHead{"", "You already have a "};
constexpr Words kAlreadyOwnedTail{"はすでに所持しています。", "."};
constexpr Words kNoMoreKeys{"鍵はこれ以上所持できません。", "You cannot carry any more keys."};
constexpr Words kNotEnoughCoins{"所持コインが足りません。", "You do not have enough coins."};
constexpr Words kSoldOutHead{"", ""};
constexpr Words kSoldOutTail{"は売り切れです。", " is sold out."};
constexpr Words kBoughtHead{"", "You bought "};
constexpr Words kBoughtTail{"を購入しました。", "."};


constexpr int kKeySetCode = 8;
constexpr int kKeysPerSet = 3;
constexpr int kFirstConsumableCode = 9;   // life potion ... save crystal, one of each at most
constexpr int kLastConsumableCode = 12;
constexpr int kFirstShotCode = 17;        // gatling ... create
constexpr int kGoldCardTenths = 8;        // the card's price: 8/10

constexpr int kFadeQuick = 1;
constexpr int kPendingFadeQuick = 2;
constexpr int kPanelX = 16;
constexpr int kPanelY = 48;
constexpr int kGreetingX = 32;
constexpr int kGreetingY = 61;
constexpr int kKeeperCentreX = 200;  // the shopkeeper stands on the bottom edge, centred here
constexpr int kIconX = 420;
constexpr int kIconRaise = 6;
constexpr int kPriceX = 464;
constexpr int kSoldOutX = 490;
constexpr int kFirstRowY = 134;
constexpr int kRowSpacing = 44;
constexpr int kLeaveY = 310;
constexpr int kHelpX = 32;
constexpr int kHelpNameY = 381;
constexpr int kHelp1Y = 405;
constexpr int kHelp2Y = 429;
constexpr int kMessageY = 230;
constexpr int kColourSoldOut = 2;
constexpr int kColourHighlight = 9;
constexpr int kMaxPriceWidth = 4;

void CaptureInto(int image) { CaptureScreen(0, 0, kScreenW, kScreenH, image); }

// Only the catalogue's codes have a cell in the item icon sheet.
bool HasIcon(int code) { return FindShopArticle(code) != nullptr; }

// A picture named by a shop file is looked up in the data folder only: a name that carries a
// folder or drive of its own is not drawn.
bool PlainFileName(const TextBuffer& name) {
  if (name.empty()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(name[i]);
    if (IsSjisLeadByte(byte)) {
      ++i;  // the trail byte may be 0x5C and is no separator
      continue;
    }
    if (byte == '\\' || byte == '/' || byte == ':') return false;
  }
  return name != "." && name != "..";
}

TextBuffer DataPath(const TextBuffer& name) { return GamePath("\\data\\" + name); }

void FillRow(int row, int code, int percent, int soldSlot) {
  shopState.articleCode[row] = code;
  shopState.articleSoldSlot[row] =
      soldSlot >= 0 && soldSlot < kShopArticleCount ? soldSlot : kNeverSoldOut;
  menuPanel.menuName[row].clear();
  menuPanel.menuHelp1[row].clear();
  menuPanel.menuHelp2[row].clear();
  // A code outside the catalogue is an article with no texts and no base price: it still stands
  // in the list, costs nothing and can be bought (with no effect).
  const ShopArticle* article = FindShopArticle(code);
  int basePrice = 0;
  if (article != nullptr) {
    menuPanel.menuName[row] = Say(article->name);
    menuPanel.menuHelp1[row] = Say(article->help1);
    menuPanel.menuHelp2[row] = Say(article->help2);
    basePrice = article->basePrice;
  }
  const int price = ShopArticlePrice(percent, basePrice, progress.items[GoldCard] == 1);
  shopState.articlePrice[row] = price;
  shopState.articlePriceText[row] = ShopPriceText(price);
}

// The shopkeeper is added onto the background (its black stays see-through), standing on the
// bottom edge. A picture that does not load is left out.
void DrawShopkeeper(const TextBuffer& name) {
  if (name == "-" || !PlainFileName(name)) return;
  const int keeper = LoadImage(DataPath(name).c_str(), 0);
  if (keeper < 0) return;
  int width = 0;
  int height = 0;
  if (GetImageSize(keeper, &width, &height) == 0) {
    SetBlendMode(kBlendAdd, 255);
    DrawImage(kKeeperCentreX - width / 2, kScreenH - height, keeper, 0);
    SetBlendMode(kBlendOpaque, 0);
  }
  DeleteImage(keeper);
}

void ComposeShopPicture(const TextBuffer& background, const TextBuffer& keeper,
                        const TextBuffer& greeting) {
  if (PlainFileName(background)) DrawImageFile(0, 0, DataPath(background).c_str(), 1);
  DrawShopkeeper(keeper);
  SetBlendMode(kBlendAlpha, kWindowAlpha);
  DrawImageFile(kPanelX, kPanelY, GamePath("\\data\\st_shop_window02.png").c_str(), 1);
  SetBlendMode(kBlendOpaque, 0);
  DrawImageFile(kPanelX, kPanelY, GamePath("\\data\\st_shop_window01.png").c_str(), 1);
  DrawText(kGreetingX, kGreetingY, greeting, 0);
}

void DrawArticles() {
  for (int i = 0; i < kShopRows; ++i) {
    const int y = kFirstRowY + kRowSpacing * i;
    const int code = shopState.articleCode[i];
    if (HasIcon(code)) DrawImage(kIconX, y - kIconRaise, pictures.stItemIcon[code], 1);
    const int slot = shopState.articleSoldSlot[i];
    if (slot != kNeverSoldOut && progress.shopSoldOut[slot] == 1) {
      DrawText(kSoldOutX, y, Say(kSoldOut), kColourSoldOut);
      shopState.articlePrice[i] = -1;
    } else {
      DrawText(kPriceX, y, shopState.articlePriceText[i] + Say(kCoins), 0);
    }
  }
  DrawText(kIconX, kLeaveY, Say(kLeaveShop), 0);
}

void DrawShopHelp(int row) {
  if (row < 0 || row >= kShopRows) return;
  DrawText(kHelpX, kHelpNameY, menuPanel.menuName[row], kColourHighlight);
  DrawText(kHelpX, kHelp1Y, menuPanel.menuHelp1[row], 0);
  DrawText(kHelpX, kHelp2Y, menuPanel.menuHelp2[row], 0);
}

void ApplyArticle(int code) {
  Progress& p = progress;
  switch (code) {
    case kKeySetCode: GainKeys(kKeysPerSet); break;
    case 9: p.items[LifePotion] = 1; break;
    case 10: p.items[MagicPotion] = 1; break;
    case 11: p.items[ReturnCrystal] = 1; break;
    case 12: p.items[SaveCrystal] = 1; break;
    case 13: p.lifeMax += 8; p.life += 8; break;
    case 14: p.magicMax += 8; p.magic += 8.0; break;
    case 15: p.magicRecoveryLevel += 1; break;
    case 16: p.defenseLevel += 1; break;
    case 17: case 18: case 19: case 20: case 21: p.shotLevel[code - kFirstShotCode] += 1; break;
    case 22: p.magicSwordLevel += 1; break;
    case 23: p.items[HoverDash] = 1; break;
    case 24: p.items[SpeedUp] = 1; break;
    case 25: p.items[JumpUp] = 1; break;
    case 26: p.items[ReflectSword] = 1; LoadWeaponSheets(); break;
    case 27: p.items[BreakPower] = 1; break;
    case 28: p.items[EternalCandle] = 1; LoadWeaponSheets(); break;
    case 29: p.items[HolyCross] = 1; break;
    case 30: p.items[DrainRing] = 1; break;
    case 31: p.items[LuckyStar] = 1; break;
    case 32: p.items[GoldCard] = 1; break;
    default: break;
  }
}

// The outcome in the message window; the purchase sound plays once the window is open.
void ShowOutcome(const TextBuffer& message, bool bought) {
  windowState.lastMessage = message;
  OpenWindow(kMessageWindow);
  DrawText(CentredTextX(message), kMessageY, message, 0);
  CaptureSnapshot();
  if (bought) PlaySoundEffect(se_shoping);
  for (;;) {
    const ModalPass pass = ModalFrame(DecideOrCancelPressed);
    if (pass == ModalPass::kAbort) return;
    if (pass == ModalPass::kExit) break;
    FlipScreen();
  }
  ResetSnapshot();
  CloseWindow(kMessageWindow);
  SetEdgeLatches();
}

// Returns true when the game left the scene during the question or the message.
bool RunPurchase(int row) {
  const bool yes = AskQuestion(Say(kBuyHead) + menuPanel.menuName[row] + Say(kBuyTail), innerCursor, true);
  if (NestedLoopMustEnd()) return true;
  if (!yes) return false;
  bool bought = false;
  const TextBuffer message = BuyShopArticle(row, &bought);
  ShowOutcome(message, bought);
  return NestedLoopMustEnd();
}

}  // namespace

const ShopArticle* FindShopArticle(int code) {
  if (code < kFirstArticleCode || code > kLastArticleCode) return nullptr;
  return &kArticles[code - kFirstArticleCode];
}

int ShopArticlePrice(int percent, int basePrice, bool goldCard) {
  // 64 bits hold any int percent times any int base; only the price is brought back into range.
  int64_t price = int64_t{percent} * basePrice / 100;
  if (goldCard) price = price * kGoldCardTenths / 10;
  return static_cast<int>(std::clamp<int64_t>(price, INT_MIN, INT_MAX));
}

TextBuffer ShopPriceText(int price) {
  TextBuffer text = FormatDecimal(price);
  if (text.size() < kMaxPriceWidth - 1) text.insert(0, "  ");
  if (text.size() < kMaxPriceWidth) text.insert(0, " ");
  return text;
}

TextBuffer ShopFileName() {
  return "\\text\\[SHOP] " + mapNames.currentMapName + "_" + TwoDigitNumber(ScriptColumn()) +
         "-" + TwoDigitNumber(ScriptRow()) + ".txt";
}

void OpenShop() {
  // 1-2. The request is used up whether or not a shop stands here.
  player.pendingEvent = 0;
  enemyBarTimer = 0;
  const TextBuffer name = ShopFileName();
  std::array<TextBuffer, kShopFileLines> lines;
  int count = 0;
  if (!ReadScriptLines(GamePath(name), kShopFileLines, lines.data(), &count)) return;
  // Only the greeting is taken from an English shop file: what is sold, and at what price, stays
  // the pack's own in every language.
  const TextBuffer shown = ShownGamePath(name);
  if (shown != GamePath(name)) {
    std::array<TextBuffer, 1> greeting;
    int greetingLines = 0;
    if (ReadScriptLines(shown, 1, greeting.data(), &greetingLines)) lines[0] = greeting[0];
  }
  // 3. Four rows of label, code, percent and sold-out slot after the three head lines; lines
  // missing at the end of the file read as empty.
  for (int i = 0; i < kShopRows; ++i) {
    const int first = 4 + 4 * i;
    FillRow(i, ParseDecimal(lines[first]), ParseDecimal(lines[first + 1]),
            ParseDecimal(lines[first + 2]));
  }
  shopState.file = name;
  shopState.opened += 1;
  // 4. The play picture fades to the HUD alone.
  CaptureInto(shell.screenSnapshot);
  ClearScreen();
  DrawHud();
  CaptureInto(shell.fadeTarget);
  CrossFade(kFadeQuick);
  CaptureInto(shell.screenSnapshot);
  // 5-6. The composed shop picture becomes the scene's backdrop.
  ComposeShopPicture(lines[1], lines[2], lines[0]);
  if (shell.sceneBackdrop == -1) RecreateScreenImage(&shell.sceneBackdrop);
  CaptureInto(shell.sceneBackdrop);
  ClearScreen();
  DrawHud();
  // 7-8.
  PlaceCursor(mainCursor, kShopListCursor, 0);
  shell.pendingFade = kPendingFadeQuick;
  shell.skipFadeOnce = 1;
  shell.currentScene = kSceneShop;
  PlayMusic(0, "BGM_Shop.mp3");
}

void SceneShop() {
  // Cancel is read before any question: the press that answers a question must not leave.
  const bool cancelPressed = actionFlags.cancel == 1;
  // 1-2. The shop picture, the articles with their prices, the HUD.
  DrawImage(0, 0, shell.sceneBackdrop, 0);
  DrawArticles();
  DrawHud();
  // 3. The cursor glides; a press starts the glide in the same frame.
  if (mainCursor.moving == 1) {
    AdvanceCursorGlide(mainCursor, kShopListCursor);
  } else {
    MoveCursorByInput(mainCursor, kShopListCursor);
  }
  DrawMenuCursor(mainCursor);
  // 4. The help of the article under the cursor.
  DrawShopHelp(mainCursor.row);
  // 5-6. Decide on a still cursor buys or leaves.
  bool leave = cancelPressed;
  if (mainCursor.moving == 0 && actionFlags.decide == 1) {
    const int row = mainCursor.row;
    if (row == kShopLeaveRow) {
      if (!cancelPressed) PlaySoundEffect(se_ok);
      leave = true;
    } else if (row >= 0 && row < kShopRows) {
      if (!cancelPressed) PlaySoundEffect(se_ok);
      if (RunPurchase(row)) return;
    }
  }
  // 7. Cancel (even while gliding) or "店を出る".
  if (leave) LeaveMenuScene();
}

TextBuffer BuyShopArticle(int row, bool* bought) {
  *bought = false;
  if (row < 0 || row >= kShopRows) return {};
  const int code = shopState.articleCode[row];
  const int price = shopState.articlePrice[row];
  const TextBuffer& name = menuPanel.menuName[row];
  // Each test overrides the message of the one before: the last refusal is the one shown.
  TextBuffer message;
  bool refused = false;
  if (code >= kFirstConsumableCode && code <= kLastConsumableCode &&
      progress.items[LifePotion + code - kFirstConsumableCode] == 1) {
    message = Say(kAlreadyOwnedHead) + name + Say(kAlreadyOwnedTail);
    refused = true;
  }
  if (code == kKeySetCode && progress.keys >= kKeyCeiling) {
    message = Say(kNoMoreKeys);
    refused = true;
  }
  if (progress.coins < price) {
    message = Say(kNotEnoughCoins);
    refused = true;
  }
  if (price < 0) {
    message = Say(kSoldOutHead) + name + Say(kSoldOutTail);
    refused = true;
  }
  if (refused) return message;
  progress.coins -= price;
  const int slot = shopState.articleSoldSlot[row];
  if (slot != kNeverSoldOut) {
    shopState.articlePrice[row] = -1;
    progress.shopSoldOut[slot] = 1;
  }
  ApplyArticle(code);
  *bought = true;
  return Say(kBoughtHead) + name + Say(kBoughtTail);
}

void ResetShopState() { shopState = ShopState{}; }

ShownTexts ShopShownTexts() {
  const WindowRect panel = WindowInside(kPanelX, kPanelY, 608, 416);
  ShownTexts out;
  for (const ShopArticle& article : kArticles) {
    const TextBuffer name = Say(article.name);
    out.push_back({name, kHelpX, kHelpNameY, panel});
    out.push_back({Say(article.help1), kHelpX, kHelp1Y, panel});
    out.push_back({Say(article.help2), kHelpX, kHelp2Y, panel});
    AddQuestionTexts(Say(kBuyHead) + name + Say(kBuyTail), &out);
    out.push_back(MessageText(Say(kAlreadyOwnedHead) + name + Say(kAlreadyOwnedTail)));
    out.push_back(MessageText(Say(kSoldOutHead) + name + Say(kSoldOutTail)));
    out.push_back(MessageText(Say(kBoughtHead) + name + Say(kBoughtTail)));
  }
  out.push_back({ShopPriceText(9999) + Say(kCoins), kPriceX, kFirstRowY, panel});
  out.push_back({Say(kSoldOut), kSoldOutX, kFirstRowY, panel});
  out.push_back({Say(kLeaveShop), kIconX, kLeaveY, panel});
  out.push_back(MessageText(Say(kNoMoreKeys)));
  out.push_back(MessageText(Say(kNotEnoughCoins)));
  return out;
}
