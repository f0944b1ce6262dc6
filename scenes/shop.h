// The shop (scene 3): the four articles of a shop file at the player's tile with their prices,
// the buying question, the refusals, the purchase and its sold-out slot, and the way out.
#pragma once

#include "shell/language.h"

#include <array>

#include "scenes/windows.h"
#include "shell/text_buffer.h"

constexpr int kShopRows = 4;  // articles; the fifth cursor row is "店を出る"
constexpr int kShopLeaveRow = 4;
constexpr int kShopFileLines = 19;
constexpr int kFirstArticleCode = 8;
constexpr int kLastArticleCode = 32;
constexpr int kNeverSoldOut = -1;

// One row of the fixed article catalogue. help2 may be empty.
struct ShopArticle {
  Words name;
  int basePrice;  // coins at 100 %
  Words help1;
  Words help2;
};
// nullptr for a code outside 8-32: such a row has empty texts, base price 0 and no icon.
const ShopArticle* FindShopArticle(int code);

// The open shop's rows (kept while the shop is open, for the frame and the state dump).
struct ShopState {
  std::array<int, kShopRows> articleCode{};
  std::array<int, kShopRows> articlePrice{};     // coins; -1 once sold out (any price below 0 is refused as sold out)
  std::array<int, kShopRows> articleSoldSlot{};  // index into shopSoldOut, or -1
  std::array<TextBuffer, kShopRows> articlePriceText;
  TextBuffer file;  // the shop file last opened, relative to the start directory
  int opened = 0;   // shops opened since the reset
};
extern ShopState shopState;

// percent x base / 100, then 20 % off with the gold card, each truncated toward zero; the result
// is held to the range of an int. A negative percent gives a negative price, which the purchase
// refuses as sold out.
int ShopArticlePrice(int percent, int basePrice, bool goldCard);
// At least four characters, padded with leading spaces: 60 -> "  60", 800 -> " 800".
TextBuffer ShopPriceText(int price);
// "\text\[SHOP] " + map + "_" + column + "-" + row + ".txt" for the player's tile.
TextBuffer ShopFileName();

// Play event 5: reads the shop file at the player's tile and opens scene 3; no file, no shop.
void OpenShop();
// The frame function of scene 3.
void SceneShop();
// Decides the outcome of buying row `row` after a Yes and carries out a purchase; returns the
// message to show. *bought is set to whether coins were taken.
TextBuffer BuyShopArticle(int row, bool* bought);

void ResetShopState();
// Every article's name and help, prices, questions and outcomes, each where the shop draws it.
ShownTexts ShopShownTexts();
