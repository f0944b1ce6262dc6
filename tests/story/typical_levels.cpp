// The typical player's levels: the story's way to each boss as a list of stretches (hand-made
// maps, the generated maps of an area, shops), the box contents read from the map sources and the
// area plans, and the tally of what those boxes, keys and coins come to.
#include "tests/story/typical_levels.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <vector>

#include "items/progress.h"
#include "scenes/shop.h"

namespace story_test {
namespace {

namespace fs = std::filesystem;

constexpr int kContents = 38;        // box contents 0-37
constexpr int kKeysContent = 8;
constexpr int kLifePotionContent = 9;
constexpr int kFirstUpgradeContent = 13;  // life-up ... the sword (22)
constexpr int kLastUpgradeContent = 22;
constexpr int kFirstItemContent = 23;     // 23-36 are the item slots HoverDash ... EarthDiamond
constexpr int kKeysInBox = 3;
constexpr int kKeySetPrice = 60;
constexpr int kCoinValue[] = {1, 5, 20, 30, 50, 100, 200, 300};

// What a stretch of the way holds. kPath: every box is opened; kAside: the player passes by and
// opens half of them. A generated area's boxes are dealt over all its maps, most of them off the
// way to its boss, so they always count as passed by.
enum class Weight { kPath, kAside };
enum class Kind { kHandMap, kPlan, kShop };
struct Stretch {
  Kind kind;
  const char* name;  // a map ("Blue_1-3"), an area plan ("Blue"), a map whose script has the shop
  Weight weight = Weight::kPath;
};

// The way into the game: the tutorial, the surface's shop, the slime dungeon before its boss.
const std::vector<Stretch> kToTheSlimeBoss = {
    {Kind::kHandMap, "Practice_1-1"}, {Kind::kHandMap, "Practice_2-1"},
    {Kind::kHandMap, "Practice_2-2"}, {Kind::kHandMap, "Practice_1-2"},
    {Kind::kShop, "Home_1-1"},        {Kind::kHandMap, "Slime_1-1"},
    {Kind::kHandMap, "Slime_2-1"},    {Kind::kHandMap, "Slime_3-1"},
    {Kind::kHandMap, "Slime_3-2"},    {Kind::kHandMap, "Slime_2-2"},
};
// Behind the slime boss to the hall of four doors.
const std::vector<Stretch> kToTheHall = {
    {Kind::kHandMap, "Slime_1-2"}, {Kind::kHandMap, "Home_1-2"}, {Kind::kPlan, "Main"},
    {Kind::kShop, "Main_3-3"},     {Kind::kHandMap, "Main_4-4"},
};

// An area of the story: the stretches before its boss and those its boss opens.
struct Area {
  int boss;
  std::vector<Stretch> before;
  std::vector<Stretch> after;
};
const Area kLabyrinths[] = {
    {1,
     {{Kind::kPlan, "Blue"}, {Kind::kHandMap, "Blue_2-1"}, {Kind::kHandMap, "Blue_1-3"}},
     {{Kind::kHandMap, "Blue_1-4"}, {Kind::kHandMap, "Blue_1-5"}, {Kind::kHandMap, "Blue_2-9"}}},
    {2,
     {{Kind::kPlan, "Dark"}, {Kind::kShop, "Dark_3-2"}, {Kind::kHandMap, "Dark_1-2"}},
     {{Kind::kHandMap, "Dark_1-1"}, {Kind::kHandMap, "Dark_1-5"}}},
    {3,
     {{Kind::kPlan, "Tower"}, {Kind::kShop, "Tower_2-4"}},
     {{Kind::kHandMap, "Tower_3-1"}, {Kind::kHandMap, "Tower_1-1"}}},
    {4,
     {{Kind::kPlan, "Ruins"}, {Kind::kShop, "Ruins_3-2"}, {Kind::kHandMap, "Ruins_1-4"},
      {Kind::kHandMap, "Ruins_1-5"}},
     {{Kind::kHandMap, "Ruins_5-1"}, {Kind::kHandMap, "Ruins_5-5"}}},
};
// The optional areas, one after another from the hall.
const Area kOptional[] = {
    {5, {{Kind::kPlan, "Stone"}}, {{Kind::kHandMap, "Stone_4-4"}}},
    {6, {{Kind::kPlan, "Fantasy"}}, {{Kind::kHandMap, "Fantasy_3-3"}}},
    {7, {{Kind::kPlan, "Temple"}}, {{Kind::kHandMap, "Temple_4-4"}}},
    {8, {{Kind::kPlan, "Earth"}}, {{Kind::kHandMap, "Earth_1-4"}, {Kind::kHandMap, "Earth_1-6"}}},
};
// The seal's rooms, boss 10 to 13, and the room after them.
const char* const kSealRooms[] = {"Seal_2-1", "Seal_3-1", "Seal_4-1", "Seal_5-1", "Seal_6-1",
                                  "Seal_1-1"};

void Append(std::vector<Stretch>* way, const std::vector<Stretch>& more, Weight weight) {
  for (Stretch stretch : more) {
    if (weight == Weight::kAside) stretch.weight = Weight::kAside;
    way->push_back(stretch);
  }
}

// The way to a boss and the bosses beaten on it. A labyrinth's boss is met as the first of the
// four (the hall's levels and its own area: any of them may come first); the optional areas
// come after the four labyrinths; at the seal a player has passed the optional areas by (half
// of their boxes); the red slime, which a player may leave alone, is the fight for the end.
std::vector<Stretch> WayTo(int boss, std::array<int, 16>* beaten, int* labyrinth) {
  std::vector<Stretch> way = kToTheSlimeBoss;
  *labyrinth = 0;
  if (boss == 0) return way;
  (*beaten)[0] = 1;
  Append(&way, kToTheHall, Weight::kPath);
  if (boss <= 4) {
    Append(&way, kLabyrinths[boss - 1].before, Weight::kPath);
    *labyrinth = boss;
    return way;
  }
  for (const Area& area : kLabyrinths) {
    Append(&way, area.before, Weight::kPath);
    Append(&way, area.after, Weight::kPath);
    (*beaten)[area.boss] = 1;
  }
  if (boss >= 5 && boss <= 8) {
    for (const Area& area : kOptional) {
      Append(&way, area.before, Weight::kPath);
      if (area.boss == boss) return way;
      Append(&way, area.after, Weight::kPath);
      (*beaten)[area.boss] = 1;
    }
  }
  for (const Area& area : kOptional) {
    Append(&way, area.before, Weight::kAside);
    Append(&way, area.after, Weight::kAside);
  }
  for (int seal = 10; seal <= 13; ++seal) {
    if (seal == boss) return way;
    way.push_back({Kind::kHandMap, kSealRooms[seal - 10]});
    (*beaten)[seal] = 1;
  }
  way.push_back({Kind::kHandMap, kSealRooms[4]});
  way.push_back({Kind::kHandMap, kSealRooms[5]});
  return way;
}

std::vector<std::string> Lines(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The contents of a hand-made map's boxes, in the order they are written.
std::vector<int> HandMapBoxes(const fs::path& content, const std::string& map) {
  std::vector<int> boxes;
  for (const std::string& line : Lines(content / "maps" / (map + ".txt"))) {
    std::istringstream words(line);
    std::string word;
    int column = 0, row = 0, contents = -1;
    if (words >> word && word == "box" && words >> column >> row >> contents &&
        contents >= 0 && contents < kContents) {
      boxes.push_back(contents);
    }
  }
  return boxes;
}

// A plan's `contents` line (and in the alternative world its `altcontents`): "CxN" words.
std::vector<int> PlanBoxes(const fs::path& content, const std::string& area, bool alt) {
  std::vector<int> boxes;
  for (const std::string& line : Lines(content / "world" / (area + ".txt"))) {
    std::istringstream words(line);
    std::string key, word;
    if (!(words >> key) || !(key == "contents" || (alt && key == "altcontents"))) continue;
    while (words >> word) {
      int contents = 0, count = 1;
      const size_t x = word.find('x');
      try {
        contents = std::stoi(word.substr(0, x));
        if (x != std::string::npos) count = std::stoi(word.substr(x + 1));
      } catch (...) {
        continue;
      }
      if (contents < 0 || contents >= kContents) continue;
      for (int i = 0; i < count && i < 1000; ++i) boxes.push_back(contents);
    }
  }
  return boxes;
}

struct Article {
  int code;
  int percent;
};
// The goods of every [SHOP] of a map's script: code and price percent of each.
std::vector<Article> ShopGoods(const fs::path& content, const std::string& map) {
  const std::vector<std::string> lines = Lines(content / "text" / (map + ".txt"));
  std::vector<Article> goods;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("[SHOP]", 0) != 0) continue;
    // The greeting and two pictures, then four lines an article: label, code, percent, slot.
    for (size_t a = i + 4; a + 3 < lines.size() && !lines[a].empty(); a += 4) {
      try {
        goods.push_back({std::stoi(lines[a + 1]), std::stoi(lines[a + 2])});
      } catch (...) {
        break;
      }
    }
  }
  return goods;
}

// The tally of the way: boxes counted in halves (a box passed by counts one half).
struct Tally {
  std::array<int, kContents> halves{};
  std::vector<Article> goods;
};

void Count(Tally* tally, const std::vector<int>& boxes, bool aside, bool alt, int* keyBoxes,
           int* coinBoxes) {
  for (int contents : boxes) {
    // The alternative world: every third key box holds a life potion, every second coin box
    // one step less.
    if (alt && contents == kKeysContent && ++*keyBoxes % 3 == 0) contents = kLifePotionContent;
    if (alt && contents < kKeysContent && ++*coinBoxes % 2 == 0) contents = std::max(contents - 1, 0);
    tally->halves[contents] += aside ? 1 : 2;
  }
}

void ApplyUpgrade(Levels* levels, int contents) {
  if (contents == 13) levels->lifeMax += 8;
  if (contents == 14) levels->magicMax += 8;
  if (contents == 15) ++levels->magicRecoveryLevel;
  if (contents == 16) ++levels->defenseLevel;
  if (contents >= 17 && contents <= 21) ++levels->shotLevel[contents - 17];
  if (contents == kLastUpgradeContent) ++levels->magicSwordLevel;
  if (contents >= 9 && contents <= 12) levels->items[LifePotion + contents - 9] = 1;
  if (contents >= kFirstItemContent && contents < kContents - 1) {
    levels->items[HoverDash + contents - kFirstItemContent] = 1;
  }
}

// Coins left after the keys the opened boxes took buy the shops' upgrades, cheapest first, one of
// each article a shop sells; a potion not held comes first.
void Shop(Levels* levels, const std::vector<Article>& goods) {
  std::vector<std::pair<int, int>> wanted;  // price, code
  for (const Article& article : goods) {
    const ShopArticle* known = FindShopArticle(article.code);
    if (known == nullptr) continue;
    const int price = ShopArticlePrice(article.percent, known->basePrice, false);
    const bool potion = (article.code == 9 || article.code == 10) &&
                        levels->items[LifePotion + article.code - 9] == 0;
    const bool upgrade =
        article.code >= kFirstUpgradeContent && article.code <= kLastUpgradeContent;
    if (potion || upgrade) wanted.push_back({potion ? 0 : price, article.code});
  }
  std::sort(wanted.begin(), wanted.end());
  for (const auto& [order, code] : wanted) {
    const ShopArticle* known = FindShopArticle(code);
    int price = order;
    for (const Article& article : goods) {
      if (article.code == code) price = ShopArticlePrice(article.percent, known->basePrice, false);
    }
    if (levels->coins < price) continue;
    if (code <= 10 && levels->items[LifePotion + code - 9] == 1) continue;
    levels->coins -= price;
    ApplyUpgrade(levels, code);
  }
}

}  // namespace

Levels TypicalLevels(int boss, bool alt, const fs::path& content) {
  Levels levels;  // a new game's
  int labyrinth = 0;
  const std::vector<Stretch> way = WayTo(boss, &levels.bossDefeated, &labyrinth);
  if (labyrinth > 0) levels.areaVisited[labyrinth] = 1;
  if (boss > 0) levels.areaVisited[0] = 1;
  Tally tally;
  int keyBoxes = 0, coinBoxes = 0;
  for (const Stretch& stretch : way) {
    const bool aside = stretch.weight == Weight::kAside || stretch.kind == Kind::kPlan;
    switch (stretch.kind) {
      case Kind::kHandMap:
        Count(&tally, HandMapBoxes(content, stretch.name), aside, alt, &keyBoxes, &coinBoxes);
        break;
      case Kind::kPlan:
        Count(&tally, PlanBoxes(content, stretch.name, alt), aside, alt, &keyBoxes, &coinBoxes);
        break;
      case Kind::kShop:
        for (const Article& article : ShopGoods(content, stretch.name)) {
          tally.goods.push_back(article);
        }
        break;
    }
  }
  int opened = 0;
  int coins = 0;
  for (int contents = 0; contents < kContents; ++contents) {
    const int count = tally.halves[contents] / 2;
    opened += count;
    if (contents < kKeysContent) coins += count * kCoinValue[contents];
    if (contents == kKeysContent) levels.keys += count * kKeysInBox;
    for (int i = 0; i < count; ++i) ApplyUpgrade(&levels, contents);
  }
  // Every box takes a key; keys short are bought at the shops.
  levels.keys -= opened;
  while (levels.keys < 0) {
    levels.keys += kKeysInBox;
    coins -= kKeySetPrice;
  }
  levels.coins = std::max(coins, 0);
  Shop(&levels, tally.goods);
  levels.keys = std::max(levels.keys, 1);
  return levels;
}

std::string DescribeLevels(const Levels& levels) {
  std::ostringstream line;
  line << "life " << levels.lifeMax << " magic " << levels.magicMax << " recovery "
       << levels.magicRecoveryLevel << " defence " << levels.defenseLevel << " shots "
       << levels.shotLevel[0] << "/" << levels.shotLevel[1] << "/" << levels.shotLevel[2] << "/"
       << levels.shotLevel[3] << "/" << levels.shotLevel[4] << " sword "
       << levels.magicSwordLevel << " potions " << levels.items[LifePotion] << "/"
       << levels.items[MagicPotion] << " coins " << levels.coins;
  return line.str();
}

}  // namespace story_test
