// The play HUD and the digit drawer. One pixel of bar length is one point, so the bars grow
// with lifeMax and magicMax.
#include "items/hud.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "enemies/enemy.h"
#include "items/progress.h"
#include "platform/kit.h"
#include "player/player_state.h"
#include "shell/assets.h"
#include "world/map_file.h"
#include "world/world_state.h"

HudState hud;

namespace {

constexpr int kHudAlpha = 224;
constexpr int kBarX = 48;  // bars start right of their 8-pixel left ends
constexpr int kLifeTop = 8;
constexpr int kLifeBottom = 26;
constexpr int kMagicTop = 26;
constexpr int kMagicBottom = 40;
constexpr int kEnemyBarTop = 456;
constexpr int kEnemyBarBottom = 472;
constexpr int kEnemyBarLeft = 16;
constexpr int kEnemyBarRight = 624;
constexpr int kEnemyBarScaledAbove = 592;  // longer bars are scaled to 608 pixels
constexpr int kEnemyBarScaledWidth = 608;
constexpr int kDigitWidth = 12;
constexpr int kSlashCell = 10;
constexpr int kSlashX = 132;

// Cells of the bar sheets.
enum LifeCell { kLifeEnd = 0, kLifeEmpty = 1, kLifeFull = 2, kLifeTrail = 3, kLifeLow = 4, kLifeRight = 5 };
enum MagicCell { kMagicEnd = 0, kMagicEmpty = 1, kMagicFull = 2, kMagicLow = 3, kMagicRight = 4,
                 kMagicCursed = 5, kMagicCursedLow = 6 };
enum EnemyCell { kEnemyEnd = 0, kEnemyEmpty = 1, kEnemyFull = 2, kEnemyLong = 3, kEnemyLow = 4,
                 kEnemyRight = 5 };

struct NumberPlace {
  int x;
  int y;
  int digits;  // padded with zeros to this many (keys: see PaddedText)
};
constexpr NumberPlace kPlaces[6] = {{527, 11, 2}, {583, 11, 4}, {96, 135, 3},
                                    {144, 135, 3}, {96, 183, 3}, {144, 183, 3}};

// A bar end in screen pixels. Debug starts may set any maximum, so the sum is kept in a range
// where it cannot overflow; such a bar runs off the screen anyway.
int BarX(int64_t points, int start = kBarX) {
  constexpr int64_t kLimit = 1 << 24;
  return static_cast<int>(std::clamp<int64_t>(points + start, -kLimit, kLimit));
}

int MagicPoints() {
  const double magic = std::clamp(progress.magic, -16777216.0, 16777216.0);
  return static_cast<int>(magic);
}

void Stretch(int left, int top, int right, int bottom, int image) {
  DrawImageStretched(left, top, right, bottom, image, 1);
}

void DrawLifeBar() {
  const int life = progress.life;
  const int lifeMax = progress.lifeMax;
  const auto& cells = pictures.stLifeBar;
  Stretch(kBarX, kLifeTop, BarX(life), kLifeBottom, cells[life < lifeMax / 4 ? kLifeLow : kLifeFull]);
  if (life < lifeMax) Stretch(BarX(life), kLifeTop, BarX(lifeMax), kLifeBottom, cells[kLifeEmpty]);
}

void DrawMagicBar() {
  const int magic = MagicPoints();
  const int magicMax = progress.magicMax;
  const auto& cells = pictures.stMagicBar;
  const bool cursed = mapRecord.mapFlags[kMapFlagSlowMagic] == 1;
  const bool low = magic < magicMax / 4;
  const int full = cursed ? (low ? kMagicCursedLow : kMagicCursed) : (low ? kMagicLow : kMagicFull);
  Stretch(kBarX, kMagicTop, BarX(magic), kMagicBottom, cells[full]);
  if (magic < magicMax) Stretch(BarX(magic), kMagicTop, BarX(magicMax), kMagicBottom, cells[kMagicEmpty]);
}

// Step 4: the trail waits, then shrinks a point per frame, never left of the life.
void DrawDamageTrail() {
  const int life = progress.life;
  if (life >= hud.lifeTrail) {
    hud.lifeTrail = life;
    return;
  }
  Stretch(BarX(life), kLifeTop, BarX(hud.lifeTrail), kLifeBottom, pictures.stLifeBar[kLifeTrail]);
  if (hud.lifeTrailDelay > 0) {
    hud.lifeTrailDelay -= 1;
  } else {
    hud.lifeTrail -= 1;
  }
  if (hud.lifeTrail < life) hud.lifeTrail = life;
}

void DrawEnemyBar() {
  if (enemyBarTimer <= 0) return;
  const int life = enemyBarLife;
  const int lifeMax = enemyBarLifeMax;
  const auto& cells = pictures.stEnemyBar;
  const bool low = life < lifeMax / 6;
  DrawImage(8, kEnemyBarTop, cells[kEnemyEnd], 1);
  if (lifeMax > kEnemyBarScaledAbove) {
    const int w = BarX(int64_t{life} * kEnemyBarScaledWidth / lifeMax, kEnemyBarLeft);
    Stretch(kEnemyBarLeft, kEnemyBarTop, w, kEnemyBarBottom, cells[low ? kEnemyLow : kEnemyLong]);
    if (life < lifeMax) Stretch(w, kEnemyBarTop, kEnemyBarRight, kEnemyBarBottom, cells[kEnemyEmpty]);
    DrawImage(kEnemyBarRight, kEnemyBarTop, cells[kEnemyRight], 1);
  } else {
    const int lifeEnd = BarX(life, kEnemyBarLeft);
    Stretch(kEnemyBarLeft, kEnemyBarTop, lifeEnd, kEnemyBarBottom, cells[low ? kEnemyLow : kEnemyFull]);
    const int maxEnd = BarX(lifeMax, kEnemyBarLeft);
    if (life < lifeMax) Stretch(lifeEnd, kEnemyBarTop, maxEnd, kEnemyBarBottom, cells[kEnemyEmpty]);
    DrawImage(maxEnd, kEnemyBarTop, cells[kEnemyRight], 1);
  }
  enemyBarTimer -= 1;
}

int NumberValue(int which) {
  switch (which) {
    case kNumberKeys: return progress.keys;
    case kNumberCoins: return progress.coins;
    case kNumberLife: return progress.life;
    case kNumberLifeMax: return progress.lifeMax;
    case kNumberMagic: return MagicPoints();
    default: return progress.magicMax;
  }
}

// Keys get one leading zero whenever they are not two characters long; the others are padded
// to their width.
std::string PaddedText(int which) {
  std::string text = std::to_string(NumberValue(which));
  if (which == kNumberKeys) {
    if (text.size() != 2) text.insert(0, "0");
    return text;
  }
  const size_t width = static_cast<size_t>(kPlaces[which].digits);
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  return text;
}

}  // namespace

void DrawHud() {
  SetBlendMode(kBlendAlpha, kHudAlpha);                       // 1. shot icon and left ends
  const int shot = player.currentShot;
  if (shot >= 0 && shot < static_cast<int>(pictures.stBullet.size())) {
    DrawImage(8, 8, pictures.stBullet[shot], 1);
  }
  DrawImage(40, kLifeTop, pictures.stLifeBar[kLifeEnd], 1);
  DrawImage(40, kMagicTop, pictures.stMagicBar[kMagicEnd], 1);
  DrawLifeBar();                                              // 2-3. full and empty parts
  DrawMagicBar();
  DrawDamageTrail();                                          // 4. damage trail
  DrawImage(BarX(progress.lifeMax), kLifeTop, pictures.stLifeBar[kLifeRight], 1);  // 5. right ends
  DrawImage(BarX(progress.magicMax), kMagicTop, pictures.stMagicBar[kMagicRight], 1);
  DrawEnemyBar();                                             // 6. the enemy hit last
  SetBlendMode(kBlendOpaque, 0);                              // 7. keys and coins
  DrawImage(502, 8, pictures.stItem[0], 1);
  DrawImage(558, 8, pictures.stItem[1], 1);
  DrawNumber(kNumberKeys);
  DrawNumber(kNumberCoins);
}

void DrawNumber(int which) {
  if (which < kNumberKeys || which > kNumberMagicMax) return;
  const NumberPlace& place = kPlaces[which];
  const std::string text = PaddedText(which);
  for (size_t i = 0; i < text.size(); ++i) {
    const int digit = text[i] - '0';
    if (digit < 0 || digit > 9) continue;
    DrawImage(place.x + kDigitWidth * static_cast<int>(i), place.y, pictures.stFont[digit], 1);
  }
  if (which == kNumberLife || which == kNumberMagic) {
    DrawImage(kSlashX, place.y, pictures.stFont[kSlashCell], 1);
  }
}

void ResetHud() { hud = HudState{}; }
