// The shop: prices and their text, the shop file and its bad forms, the refusals in their
// order, purchases with sold-out slots shared between shops, the weapon sheets, leaving.
#include <climits>
#include <string>
#include <vector>

#include "items/progress.h"
#include "platform/kit.h"
#include "platform/runner.h"
#include "player/player_state.h"
#include "scenes/home.h"
#include "scenes/shop.h"
#include "scenes/windows.h"
#include "shell/input.h"
#include "tests/scenes/field_fixture.h"
#include "world/play_frame.h"

namespace scene_test {

// One article of a shop file, each field kept as text and written as given, so tests can put in
// negative, out-of-range or non-numeric values.
struct Article {
  std::string code;
  std::string percent;
  std::string slot;
};

// Puts the player on the field tile at column 11, row 43, with the field tune playing and 5000
// coins, ready for a shop file at that tile.
class ShopTest : public FieldTest {
 protected:
  // The purchase sound and both tunes are written before the shared assets load. The field tune is
  // started here so tests can check that opening switches to BGM_Shop.mp3 and leaving brings
  // BGM_Field.mp3 back.
  void SetUp() override {
    FieldTest::SetUp();
    WriteSound("se_shoping.wav");
    WriteSound("BGM_Shop.mp3", 200);
    WriteSound("BGM_Field.mp3", 200);
    LoadSharedAssets();
    EnterField(0);
    music.currentMusicName = "BGM_Field.mp3";
    PlayMusic(1, "");
    progress.coins = 5000;
  }

  // The shop file at the standing player's tile (column 11, row 43).
  void WriteShop(const std::vector<Article>& articles, const std::string& keeper = "-",
                 const std::string& tile = "11-43") {
    // Layout of a shop file: greeting, background picture, shopkeeper picture ("-" for none), then
    // four lines per article: label, code, percent, sold-out slot, all with CRLF ends.
    std::string text = "いらっしゃい\r\nshop_bg.png\r\n" + keeper + "\r\n";
    for (const Article& a : articles) {
      text += "label\r\n" + a.code + "\r\n" + a.percent + "\r\n" + a.slot + "\r\n";
    }
    // The name joins map and tile, so tile "13-43" gives "[SHOP] Field_1-1_13-43.txt", the file
    // the shared-slot test expects after stepping two columns right.
    WriteText("[SHOP] Field_1-1_" + tile + ".txt", text);
  }

  // The default script is one frame with no button held.
  static void Frame(const std::string& script = "1 -") { FrameWith(script); }
  static void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  // The cursor onto `row` (from row 0), still.
  static void GoToRow(int row) {
    // Each row is one Down press and nine still frames, so the cursor's glide ends before the next
    // press; the cursor must start on row 0.
    for (int i = 0; i < row; ++i) {
      Frame("1 D");
      Frames(9);
    }
  }
  // Decide on the cursor's row, Yes to the question, then the message closed.
  static void BuyHere() { Frame("1 B0\n60 -\n1 U\n12 -\n1 B0\n60 -\n1 B0\n"); }

  // Opens the shop directly rather than through the field event. The two frames let it draw once
  // and fade in before a test reads the menu or presses anything.
  void OpenWith(const std::vector<Article>& articles) {
    WriteShop(articles);
    OpenShop();
    ASSERT_EQ(shell.currentScene, kSceneShop);
    Frames(2);  // drawn once, then faded in
  }
};

// The cases expect the percent of the base, then 80% of that with the gold card, truncated toward
// zero. For example, 50% of 600 is 300, and with the card 300 becomes 240. With INT_MAX percent of
// 100 and the card, INT_MAX * 4 / 5 gives 1717986917. The text is right-aligned to four
// characters, and wider numbers are shown in full.
TEST(ShopPrice, PercentGoldCardAndText) {
  const struct {
    int percent, base;
    bool card;
    int price;
    const char* text;
  } cases[] = {
      {50, 600, false, 300, " 300"},   {50, 600, true, 240, " 240"},
      {100, 1000, true, 800, " 800"},  {100, 60, true, 48, "  48"},
      {100, 60, false, 60, "  60"},    {100, 1000, false, 1000, "1000"},
      {1, 80, false, 0, "   0"},       {10000, 1000, true, 80000, "80000"},
      // A negative percent gives a negative price, truncated toward zero like a positive one.
      {-50, 600, false, -300, "-300"}, {-50, 600, true, -240, "-240"},
      {-1, 80, true, 0, "   0"},       {-5, 60, false, -3, "  -3"},
      // The product is taken in 64 bits; only the price is held to the range of an int.
      {INT_MAX, 1000, false, INT_MAX, "2147483647"},
      {INT_MAX, 100, true, 1717986917, "1717986917"},
      {INT_MIN, 1000, false, INT_MIN, "-2147483648"},
      {INT_MAX, INT_MAX, true, INT_MAX, "2147483647"},
  };
  // Each case is labelled by its inputs, so a failure names the percent, base and card that broke.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.percent << "% of " << c.base << " card " << c.card);
    const int price = ShopArticlePrice(c.percent, c.base, c.card);
    EXPECT_EQ(price, c.price);
    EXPECT_EQ(ShopPriceText(price), c.text);
  }
}

// With GoldCard held, every row costs 80% of its percent price, so row 1 reads 48, padded to "
// 48". Slots are kept as written, -1 included. The cursor starts on the first row, and the shop
// tune replaces the field tune.
TEST_F(ShopTest, OpeningReadsTheRowsAndShowsThePrices) {
  progress.items[GoldCard] = 1;
  OpenWith({{"17", "50", "3"}, {"8", "100", "-1"}, {"12", "100", "-1"}, {"32", "100", "7"}});
  EXPECT_EQ(shopState.file, "\\text\\[SHOP] Field_1-1_11-43.txt");
  EXPECT_EQ(shopState.articleCode, (std::array<int, 4>{17, 8, 12, 32}));
  EXPECT_EQ(shopState.articlePrice, (std::array<int, 4>{240, 48, 800, 640}));
  EXPECT_EQ(shopState.articleSoldSlot, (std::array<int, 4>{3, -1, -1, 7}));
  EXPECT_EQ(shopState.articlePriceText[1], "  48");
  EXPECT_EQ(menuPanel.menuName[0], "ガトリングショット");
  EXPECT_EQ(menuPanel.menuHelp2[0], "");
  EXPECT_EQ(menuPanel.menuHelp2[3], "全てのショップで2割引で買い物できます。");
  EXPECT_EQ(mainCursor.x, 364);
  EXPECT_EQ(mainCursor.y, 136);
  EXPECT_EQ(player.pendingEvent, 0);
  EXPECT_EQ(platform::SoundFileName(music.musicHandle), "BGM_Shop.mp3");
}

// With no shop file at the tile, the handler still clears the pending event and play goes on.
TEST_F(ShopTest, NoShopFileDoesNothing) {
  player.pendingEvent = kShopEvent;
  fieldEventHandlers[kShopEvent]();
  EXPECT_EQ(shell.currentScene, kScenePlay);
  EXPECT_EQ(player.pendingEvent, 0);
  EXPECT_EQ(shopState.opened, 0);
}

// The field event handler opens the shop when a file is present.
TEST_F(ShopTest, ThePlayEventOpensTheShop) {
  WriteShop({{"8", "100", "-1"}, {"9", "100", "-1"}, {"10", "100", "-1"}, {"11", "100", "-1"}});
  player.pendingEvent = kShopEvent;
  fieldEventHandlers[kShopEvent]();
  EXPECT_EQ(shell.currentScene, kSceneShop);
}

// Every case is refused. Where several refusals apply, the message is the one checked last: too
// few coins beats a held potion, and sold out beats too few coins. Row 3 is priced at -100%, and a
// negative price reads as sold out, even with no coins.
TEST_F(ShopTest, RefusalsInOrderTheLastOneWins) {
  const struct {
    const char* what;
    int row;       // 0 key set, 1 life potion, 2 save crystal (slot 4), 3 life-up at -100 %
    int coins;
    int keys;
    bool potionHeld;
    bool soldOut;
    const char* message;
  } cases[] = {
      {"potion held", 1, 5000, 5, true, false, "ライフポーションはすでに所持しています。"},
      {"99 keys", 0, 5000, 99, false, false, "鍵はこれ以上所持できません。"},
      {"too few coins", 2, 999, 5, false, false, "所持コインが足りません。"},
      {"held and too few coins", 1, 10, 5, true, false, "所持コインが足りません。"},
      {"sold out and too few coins", 2, 10, 5, false, true, "セーブクリスタルは売り切れです。"},
      {"negative price", 3, 5000, 5, false, false, "ライフアップは売り切れです。"},
      {"negative price, no coins", 3, 0, 5, false, false, "ライフアップは売り切れです。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetGame();
    EnterField(0);
    WriteShop({{"8", "100", "-1"}, {"9", "100", "-1"}, {"12", "100", "4"}, {"13", "-100", "-1"}});
    progress.coins = c.coins;
    progress.keys = c.keys;
    progress.items[LifePotion] = c.potionHeld ? 1 : 0;
    progress.shopSoldOut[4] = c.soldOut ? 1 : 0;
    OpenShop();
    Frame();  // the frame marks sold-out rows
    // The snapshot and the flag first set to true show that a refusal clears bought and leaves
    // coins, keys and items untouched.
    const Progress before = progress;
    bool bought = true;
    EXPECT_EQ(BuyShopArticle(c.row, &bought), c.message);
    EXPECT_FALSE(bought);
    EXPECT_EQ(progress.coins, before.coins);
    EXPECT_EQ(progress.keys, before.keys);
    EXPECT_EQ(progress.items, before.items);
  }
}

// At 98 keys the key set is still sold and the count stops at 99, even though the message names 3
// keys; 60 coins are taken.
TEST_F(ShopTest, KeysAreSoldUpTo99) {
  progress.keys = 98;
  OpenWith({{"8", "100", "-1"}, {"9", "100", "-1"}, {"10", "100", "-1"}, {"11", "100", "-1"}});
  bool bought = false;
  EXPECT_EQ(BuyShopArticle(0, &bought), "鍵 × 3を購入しました。");
  EXPECT_TRUE(bought);
  EXPECT_EQ(progress.keys, 99);
  EXPECT_EQ(progress.coins, 5000 - 60);
}

// Life-up costs 300 and raises lifeMax by 8 each time. Its slot is -1, so buying it never sells it
// out.
TEST_F(ShopTest, BuyingThroughTheQuestionTakesCoinsAndStaysOpen) {
  OpenWith({{"13", "100", "-1"}, {"9", "100", "-1"}, {"10", "100", "-1"}, {"11", "100", "-1"}});
  const int lifeMax = progress.lifeMax;
  BuyHere();
  EXPECT_EQ(questionView.question, "ライフアップを購入しますか？");
  EXPECT_EQ(windowState.lastMessage, "ライフアップを購入しました。");
  EXPECT_EQ(CountPlayed("se_shoping.wav"), 1);
  EXPECT_EQ(progress.coins, 5000 - 300);
  EXPECT_EQ(progress.lifeMax, lifeMax + 8);
  EXPECT_EQ(shell.currentScene, kSceneShop);
  // A row that never sells out can be bought again at once.
  Frame();
  BuyHere();
  EXPECT_EQ(progress.lifeMax, lifeMax + 16);
  EXPECT_EQ(progress.coins, 5000 - 600);
}

// Both the No row and Cancel leave the answer at 0 and take no coins. The twenty frames let the
// windows close before the next answer.
TEST_F(ShopTest, NoOrCancelToTheQuestionBuysNothing) {
  OpenWith({{"13", "100", "-1"}, {"9", "100", "-1"}, {"10", "100", "-1"}, {"11", "100", "-1"}});
  for (const char* answer : {"1 B0", "1 B1"}) {
    SCOPED_TRACE(answer);
    Frame(std::string("1 B0\n60 -\n") + answer + "\n");
    EXPECT_EQ(questionView.answer, 0);
    EXPECT_EQ(progress.coins, 5000);
    EXPECT_EQ(shell.currentScene, kSceneShop);
    Frames(20);
  }
}

// Buying the article in slot 5 sets shopSoldOut[5] and sets that row's price to -1, so a second
// try is refused with the sold-out message.
TEST_F(ShopTest, ASoldOutSlotIsSharedByEveryShop) {
  WriteShop({{"9", "100", "-1"}, {"10", "100", "-1"}, {"11", "100", "-1"}, {"24", "100", "5"}},
            "-", "11-43");
  OpenShop();
  Frame();
  GoToRow(3);
  BuyHere();
  EXPECT_EQ(progress.items[SpeedUp], 1);
  EXPECT_EQ(progress.shopSoldOut[5], 1);
  EXPECT_EQ(shopState.articlePrice[3], -1);
  const int coins = progress.coins;
  BuyHere();
  EXPECT_EQ(windowState.lastMessage, "スピードアップは売り切れです。");
  EXPECT_EQ(progress.coins, coins);
  // Cancel leaves the shop before the player moves to the second shop's tile.
  Frame("1 B1");
  ASSERT_EQ(shell.currentScene, kScenePlay);

  // Another shop two columns on sells a different article under the same slot.
  WriteShop({{"25", "50", "5"}, {"9", "100", "-1"}, {"10", "100", "-1"}, {"11", "100", "-1"}},
            "-", "13-43");
  // 64 pixels is two 32-pixel columns, from tile 11-43 to 13-43.
  player.posX += 64;
  OpenShop();
  ASSERT_EQ(shopState.file, "\\text\\[SHOP] Field_1-1_13-43.txt");
  Frame();
  EXPECT_EQ(shopState.articlePrice[0], -1);
  bool bought = true;
  EXPECT_EQ(BuyShopArticle(0, &bought), "ジャンプアップは売り切れです。");
  EXPECT_EQ(progress.items[JumpUp], 0);
}

// The sheets stay unloaded while their item is not held; each purchase loads its sheet at once,
// without leaving the shop.
TEST_F(ShopTest, WeaponArticlesReloadTheSheetsAtOnce) {
  WritePng("data/pat_player_sword2.png", 256, 256, [](int, int) { return 0x808080u; });
  WritePng("data/mask_candle02.png", 64, 64, [](int, int) { return 0x808080u; });
  LoadWeaponSheets();
  ASSERT_EQ(pictures.patPlayerSword[0], -1);
  ASSERT_EQ(pictures.maskCandle, -1);
  OpenWith({{"26", "100", "1"}, {"28", "100", "2"}, {"10", "100", "-1"}, {"11", "100", "-1"}});
  bool bought = false;
  BuyShopArticle(0, &bought);
  EXPECT_EQ(progress.items[ReflectSword], 1);
  EXPECT_NE(pictures.patPlayerSword[0], -1);
  BuyShopArticle(1, &bought);
  EXPECT_EQ(progress.items[EternalCandle], 1);
  EXPECT_NE(pictures.maskCandle, -1);
}

TEST_F(ShopTest, BadSlotsNeverSellOutAndUnknownCodesAreFreeRowsWithoutAnIcon) {
  WriteSolidPng("data/st_itemicon.png", 512, 96, 0xC00000);
  LoadSharedAssets();
  // Slots outside the table never sell out; a code outside the catalogue is a row with empty
  // texts at price 0 that can be bought, only its icon (no cell of its own) is left out.
  OpenWith({{"9", "100", "32"}, {"10", "100", "-7"}, {"7", "100", "-1"}, {"33", "250", "1"}});
  Frames(20);
  EXPECT_EQ(shopState.articleSoldSlot, (std::array<int, 4>{-1, -1, -1, 1}));
  for (int row = 0; row < kShopRows; ++row) {
    SCOPED_TRACE(row);
    const bool known = row < 2;
    // The icon cell is probed in each row, 44 pixels apart; only known codes draw the red cell.
    EXPECT_EQ(ShownAt(436, 138 + 44 * row) == 0xC00000u, known);
    if (known) continue;
    EXPECT_EQ(menuPanel.menuName[row], "");
    EXPECT_EQ(menuPanel.menuHelp1[row], "");
    EXPECT_EQ(menuPanel.menuHelp2[row], "");
    EXPECT_EQ(shopState.articlePrice[row], 0);
    EXPECT_EQ(shopState.articlePriceText[row], "   0");
  }
  GoToRow(3);
  BuyHere();
  EXPECT_EQ(questionView.question, "を購入しますか？");
  EXPECT_EQ(windowState.lastMessage, "を購入しました。");
  EXPECT_EQ(progress.coins, 5000);
  // An unknown code at price 0 still marks its valid slot 1 as sold out.
  EXPECT_EQ(progress.shopSoldOut[1], 1);
  EXPECT_EQ(shopState.articlePrice[3], -1);
  bool bought = false;
  EXPECT_EQ(BuyShopArticle(2, &bought), "を購入しました。");
  EXPECT_TRUE(bought);
  const Progress before = progress;
  BuyShopArticle(0, &bought);
  EXPECT_TRUE(bought);
  EXPECT_EQ(progress.shopSoldOut, before.shopSoldOut);  // slot 32 is no slot
}

// Every case must open the shop and leave with Cancel. The first article's code comes from the
// file's fifth line and reads 0 when that line is missing or not a number. The ten-thousand-byte
// line still yields 10 from its leading digits.
TEST_F(ShopTest, BrokenShopFilesOpenWithoutHarm) {
  const std::string longLine(10000, 'x');
  const struct {
    const char* what;
    std::string bytes;
    int code0;
  } cases[] = {
      {"six lines", "hi\r\nbg.png\r\n-\r\nlabel\r\n9\r\n100\r\n", 9},
      {"empty", "", 0},
      {"binary", std::string("\x00\xff\x81\r\n\x9f\x00\x01\n\n\n\n\x85", 13) + "\n", 0},
      {"10000-byte lines", longLine + "\n" + longLine + "\n" + longLine + "\n" + longLine + "\n" +
                               "10" + longLine + "\n", 10},  // cut, still read
      {"folder in a picture name", "hi\n..\\..\\secret.png\n../keeper.png\nl\n11\n100\n-1\n", 11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetGame();
    EnterField(0);
    WriteText("[SHOP] Field_1-1_11-43.txt", c.bytes);
    OpenShop();
    EXPECT_EQ(shell.currentScene, kSceneShop);
    EXPECT_EQ(shopState.articleCode[0], c.code0);
    Frames(3);
    Frame("1 B1");
    EXPECT_EQ(shell.currentScene, kScenePlay);
  }
}

// The keeper is added onto the background: 0x102030 plus 0x200000 gives 0x302030. It is 100 pixels
// tall on the bottom edge, so row 370 sits above it and column 179 lies outside it.
TEST_F(ShopTest, TheShopkeeperIsAddedOnTheBottomEdge) {
  WriteSolidPng("data/shop_bg.png", 640, 480, 0x102030);
  WriteSolidPng("data/keeper.png", 40, 100, 0x200000);
  WriteShop({{"9", "100", "-1"}, {"10", "100", "-1"}, {"11", "100", "-1"}, {"12", "100", "-1"}},
            "keeper.png");
  OpenShop();
  Frames(20);
  EXPECT_EQ(ShownAt(200, 470), 0x302030u);  // added onto the background
  EXPECT_EQ(ShownAt(200, 370), 0x102030u);  // above it: the background alone
  EXPECT_EQ(ShownAt(179, 470), 0x102030u);
  // A shopkeeper that is missing leaves the background as it is.
  Frame("1 B1");
  WriteShop({{"9", "100", "-1"}, {"10", "100", "-1"}, {"11", "100", "-1"}, {"12", "100", "-1"}},
            "nobody.png");
  OpenShop();
  Frames(20);
  EXPECT_EQ(ShownAt(200, 470), 0x102030u);
}

// There are three ways out: Cancel, Cancel pressed while the cursor glides (which may take a
// second frame), and Decide on row 4, the row after the four articles. Jump is latched so the
// leaving press does not carry into play.
TEST_F(ShopTest, LeavingReturnsToPlayWithTheMapsMusic) {
  const struct {
    const char* what;
    const char* script;
  } cases[] = {{"cancel", "1 B1"}, {"cancel while gliding", "1 D\n1 B1"}, {"leave row", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OpenWith({{"9", "100", "-1"}, {"10", "100", "-1"}, {"11", "100", "-1"}, {"12", "100", "-1"}});
    if (std::string(c.script).empty()) {
      GoToRow(4);
      Frame("1 B0");
    } else {
      Script(c.script);
      RunSceneFrame();
      if (shell.currentScene == kSceneShop) RunSceneFrame();
    }
    EXPECT_EQ(shell.currentScene, kScenePlay);
    EXPECT_EQ(playerLatches.jump, 1);
    EXPECT_EQ(platform::SoundFileName(music.musicHandle), "BGM_Field.mp3");
    EXPECT_EQ(progress.coins, 5000);
    Frames(20);
  }
}

}  // namespace scene_test
