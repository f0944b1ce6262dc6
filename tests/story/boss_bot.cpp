// The boss bot: one decision per input read, from the live game records only.
#include "tests/story/boss_bot.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "enemies/boss.h"
#include "enemies/enemy.h"
#include "items/progress.h"
#include "player/player_state.h"
#include "player/pools.h"
#include "player/weapon_hits.h"
#include "scenes/game_menu.h"
#include "shell/shell_state.h"
#include "scenes/windows.h"
#include "world/tile_map.h"

namespace story_test {
namespace {

constexpr int kTilePixels = 32;
constexpr int kPressEvery = 30;       // title rows: one Decide per half second
constexpr int kMessageEvery = 10;     // the boss's message: one Decide every ten frames
constexpr int kSettleFrames = 60;     // quiet play after the defeat sequence before closing
constexpr int kFullJump = 15;         // frames Jump is held: the whole rise
constexpr int kStuckFrames = 8;       // frames without moving before the bot jumps the step
constexpr int kLookAhead = 20;        // frames a bullet's path is followed
constexpr int kBodyMargin = 6;        // pixels around the player's hurt box
constexpr int kShotFar = 300;         // the farthest shooting distance, pixels between the boxes
constexpr int kMuzzleAhead = 16;      // the shot leaves this far past the front of the body
constexpr int kShotNear = 24;
constexpr int kRoomBehind = 160;     // pixels behind the player a retreat needs
constexpr int kSwordReach = 50;       // the standing swing reaches 62 pixels past the body
constexpr int kSwingFrames = 20;
constexpr double kSprayAbove = 0.5;  // share of the magic above which the bot fires blind      // one swing, start to end
constexpr int kSwordHitFrames = 3;

// The player's hurt box as the bullet pass tests it.
struct Body {
  int left, right, top, bottom;
};

Body PlayerBody() {
  const int top = player.posY + 18 * player.crouching + 8;
  return {player.posX + 20, player.posX + 44, top, player.posY + 56};
}

const Enemy* FindBoss(int bossIndex) {
  for (const Enemy& e : enemies) {
    if (e.life > 0 && e.bossIndex == bossIndex) return &e;
  }
  return nullptr;
}

// Damage per frame of a kind at its level against a target that takes `resist` of it, firing
// as fast as the cooldowns let a press every other frame.
double ShotRate(int kind, int level, double resist) {
  if (level <= 0) return 0.0;
  double perCycle = 0.0;
  double frames = 1.0;
  switch (kind) {
    case 0:  // two burst steps, three from level 8; 9 frames a press
      perCycle = (3 * level + 15) + (2 * level + 14) + (level >= 8 ? 2 * level + 12 : 0);
      frames = 9.0;
      break;
    case 1:  // a fan: the middle shot, and on a large target often one more
      perCycle = (2 * level + 20) * (level >= 8 ? 2.0 : 1.5);
      frames = 9.0;
      break;
    case 2:  // the drifting pair, from level 8 two straight shots as well
      perCycle = 2 * (2 * level + 18) + (level >= 8 ? 2 * (2 * level + 12) : 0);
      frames = 8.0;
      break;
    default:  // the blast falls short at a distance and the create shot builds walls
      return 0.0;
  }
  return resist * perCycle / frames;
}

// How far past the body a shot of this kind flies before it fades: its slowest step's speed for
// its frames of life. Shooting from farther only spends magic.
int ShotReach(int kind, int level) {
  switch (kind) {
    case 0: return 9 * (level + 20) + kMuzzleAhead;
    case 1: return 8 * (level + 20) + kMuzzleAhead;
    case 2: return 8 * (level + 44) + kMuzzleAhead;
    default: return 0;
  }
}

}  // namespace

BossBot::BossBot(int bossIndex, std::vector<WayPoint> way)
    : bossIndex_(bossIndex), way_(std::move(way)) {}

platform::InputFrame BossBot::Next() {
  ++tick_;
  ++result_.reads;
  platform::InputFrame frame;
  if (close_) {
    frame.close = true;
    return frame;
  }
  if (shell.currentScene == kSceneGameMenu) {
    frame.padBits = InTheMenu();
  } else if (shell.currentScene != kScenePlay) {
    frame.padBits = AtTitle();
  } else if (player.gameOver != 0 || progress.life <= 0) {
    result_.gameOver = true;
    close_ = true;
  } else if (windowState.openKind >= 0) {
    // A message holds the game (a box opened on the way, the boss's last words): Decide.
    frame.padBits = tick_ % kMessageEvery == 0 ? kDecideOrJump : 0;
    if (progress.bossDefeated[bossIndex_] == 1) AfterTheWin();
  } else if (progress.bossDefeated[bossIndex_] == 1) {
    frame.padBits = AfterTheWin();
  } else if (wayIndex_ < way_.size()) {
    frame.padBits = Walk();
  } else if (PotionWanted() >= 0 && potion_ < 0 && FindBoss(bossIndex_) != nullptr) {
    // One press of Status opens the menu at the end of this frame.
    potion_ = PotionWanted();
    menuStep_ = 0;
    frame.padBits = kStatusButton;
  } else {
    potion_ = -1;
    frame.padBits = Fight();
  }
  frame.close = close_;
  return frame;
}

int BossBot::AtTitle() { return tick_ % kPressEvery == 0 ? kDecideOrJump : 0; }

int BossBot::Jump() {
  if (jumpHold_ > 0) {
    --jumpHold_;
    return kDecideOrJump;
  }
  return 0;
}

// Towards the next cell of the way: walking, jumping a step that stops it, dropping through a
// one-way floor when the cell lies below.
int BossBot::Walk() {
  const WayPoint& to = way_[wayIndex_];
  const int centre = player.posX + 32;
  const int targetX = to.column * kTilePixels + kTilePixels / 2;
  const int targetY = to.row * kTilePixels;
  const bool there = std::abs(centre - targetX) <= 6;
  if (there && player.posY >= targetY - 8) {
    ++wayIndex_;
    return 0;
  }
  if (there) {
    // Down and Jump together drop through a one-way floor; released every other frame.
    return player.airborne == 0 && tick_ % 2 == 0 ? kPadDown | kDecideOrJump : 0;
  }
  const int toward = targetX > centre ? kPadRight : kPadLeft;
  if (jumpHold_ > 0) return toward | Jump();
  // Jump starts a frame after it is let go: a box's message on the way closes on that press.
  stuckFrames_ = player.posX == lastX_ && player.airborne == 0 ? stuckFrames_ + 1 : 0;
  lastX_ = player.posX;
  if (stuckFrames_ >= kStuckFrames) {
    jumpHold_ = kFullJump;
    stuckFrames_ = 0;
    ++result_.jumps;
  }
  return toward;
}

int BossBot::BestShot() const {
  const Enemy* boss = FindBoss(bossIndex_);
  int best = 0;
  double bestRate = -1.0;
  for (int kind = 0; kind < 3; ++kind) {
    const double rate = ShotRate(kind, progress.shotLevel[kind], boss->resist[kind]);
    if (progress.shotLevel[kind] > 0 && rate > bestRate) {
      best = kind;
      bestRate = rate;
    }
  }
  return best;
}

bool BossBot::SwordIsBetter(int shot) const {
  const int level = progress.magicSwordLevel;
  if (level <= 0) return false;
  const Enemy* boss = FindBoss(bossIndex_);
  const double sword =
      boss->resist[kWeaponMagicSword] * (3 * level + 20) * kSwordHitFrames / kSwingFrames;
  return sword > ShotRate(shot, progress.shotLevel[shot], boss->resist[shot]);
}

namespace {

// The player over the next frames for one choice of input, roughly as the player update moves
// it: 3 pixels a frame sideways unless a wall stands there, a jump of -13 falling by 0.8.
struct Path {
  int horizontal = 0;  // -1, 0, +1
  bool jump = false;
  bool crouch = false;
};

Body BodyAt(const Path& path, int t) {
  Body body = PlayerBody();
  int dx = 0;
  for (int step = 1; step <= t; ++step) {
    const int edge = path.horizontal > 0 ? body.right + dx + 3 : body.left + dx - 3;
    if (path.horizontal == 0 || TileAttrAt(edge, body.top + 16) >= kAttrSolid ||
        TileAttrAt(edge, body.bottom - 8) >= kAttrSolid) {
      break;
    }
    dx += 3 * path.horizontal;
  }
  double vy = player.airborne != 0 ? player.velY : (path.jump ? -13.0 : 0.0);
  double dy = 0.0;
  for (int step = 1; step <= t; ++step) {
    if (player.airborne == 0 && !path.jump) break;
    dy += vy;
    vy += 0.8;
    if (dy > 0.0 && player.airborne == 0) dy = 0.0;  // landed where it stood
  }
  if (path.crouch && player.airborne == 0) body.top = player.posY + 26;
  return {body.left + dx, body.right + dx, body.top + static_cast<int>(dy),
          body.bottom + static_cast<int>(dy)};
}

bool Inside(const Body& body, double x, double y, int margin) {
  return x >= body.left - margin && x <= body.right + margin && y >= body.top - margin &&
         y <= body.bottom + margin;
}

// The first frame on which a bullet or the boss's body would touch the player on this path;
// past the look-ahead when nothing does.
int FramesToHit(const Path& path, const Enemy* boss) {
  std::array<Body, kLookAhead + 1> bodies;
  for (int t = 0; t <= kLookAhead; ++t) bodies[t] = BodyAt(path, t);
  int first = kLookAhead + 1;
  for (const EnemyBullet& b : pools.bullets) {
    if (b.active == 0) continue;
    double x = b.x + 12.0;
    double y = b.y + 12.0;
    double vx = b.velX;
    double vy = b.velY;
    for (int t = 1; t < first; ++t) {
      x += vx;
      y += vy;
      vx += b.accelX;
      vy += b.accelY;
      if (Inside(bodies[t], x, y, kBodyMargin)) {
        first = t;
        break;
      }
    }
  }
  if (boss != nullptr) {
    const HitBox box = EnemyHitBox(*boss);
    const double vy = boss->flying != 0 ? boss->verticalSpeed : boss->fallSpeed;
    for (int t = 0; t < first; ++t) {
      const Body& body = bodies[t];
      const int dx = static_cast<int>(boss->velX * t);
      const int dy = static_cast<int>(vy * t);
      if (box.left + dx <= body.right + 8 && box.right + dx >= body.left - 8 &&
          box.top + dy <= body.bottom && box.bottom + dy >= body.top) {
        first = t;
        break;
      }
    }
  }
  return first;
}

// Where a shot of this aim meets the boss's box from where the player stands, if it does: the
// level line, the crouching line, or the 45-degree lines up and down.
enum class Aim { kNone, kLevel, kCrouch, kUp, kDown };

bool DiagonalHits(const HitBox& box, int facing, int startX, int startY, int slope) {
  // Along the shot: y = startY + slope * |x - startX|, on the side the player faces.
  const int nearX = facing > 0 ? std::max(box.left, startX) : std::min(box.right, startX);
  const int farX = facing > 0 ? box.right : box.left;
  if ((farX - startX) * facing < 0) return false;
  const int yNear = startY + slope * std::abs(nearX - startX);
  const int yFar = startY + slope * std::abs(farX - startX);
  return std::max(yNear, yFar) >= box.top && std::min(yNear, yFar) <= box.bottom;
}

Aim AimAt(const HitBox& box, int facing) {
  const int levelY = player.posY + 19;
  if (levelY >= box.top && levelY <= box.bottom) return Aim::kLevel;
  if (player.airborne == 0 && player.posY + 33 >= box.top && player.posY + 33 <= box.bottom) {
    return Aim::kCrouch;
  }
  const int x = player.posX + (facing > 0 ? 60 : -4);
  if (DiagonalHits(box, facing, x, player.posY + 1, -1)) return Aim::kUp;
  if (DiagonalHits(box, facing, x - 13 * facing, player.posY + 46, 1)) return Aim::kDown;
  return Aim::kNone;
}

}  // namespace

int BossBot::Fight() {
  const Enemy* boss = FindBoss(bossIndex_);
  if (boss == nullptr) return 0;  // not placed yet
  if (fightStart_ < 0) fightStart_ = tick_;
  const HitBox box = EnemyHitBox(*boss);
  const Body body = PlayerBody();
  const int centre = player.posX + 32;
  const int dir = (box.left + box.right) / 2 >= centre ? 1 : -1;
  const int gap = dir > 0 ? box.left - body.right : body.left - box.right;
  const int shot = BestShot();
  const bool sword = SwordIsBetter(shot);
  const Aim aim = AimAt(box, dir);
  // The plan: the distance for the weapon, facing the boss, a jump when the boss is above the
  // level line but within a jump's reach.
  Path plan;
  const int near = sword ? -kSwordReach : kShotNear;
  const int reach = std::min(kShotFar, ShotReach(shot, progress.shotLevel[shot]) - kShotNear);
  const int far = sword ? kSwordReach / 2 : reach;
  const int behind = dir > 0 ? body.left - kRoomBehind : body.right + kRoomBehind;
  const bool cornered = TileAttrAt(behind, body.top + 16) >= kAttrSolid ||
                        TileAttrAt(behind, body.bottom - 8) >= kAttrSolid;
  if (gap < near) {
    plan.horizontal = cornered ? dir : -dir;  // cornered: under the boss while it is in the air
  } else if (gap > far || (!sword && aim == Aim::kNone && box.bottom < player.posY &&
                           gap > player.posY - box.bottom)) {
    plan.horizontal = dir;
  } else if (player.facing != dir) {
    plan.horizontal = dir;
  }
  if (!sword && aim == Aim::kNone && box.bottom < player.posY + 19 &&
      box.bottom > player.posY + 19 - 100) {
    plan.jump = true;
  }
  plan.crouch = aim == Aim::kCrouch && plan.horizontal == 0;

  // Safety first: when the plan runs into a bullet or the boss, the path that stays clear the
  // longest.
  Path chosen = plan;
  int best = FramesToHit(plan, boss);
  if (best <= kLookAhead) {
    for (const int h : {0, -1, 1}) {
      for (const bool jump : {false, true}) {
        for (const bool crouch : {false, true}) {
          if (crouch && (jump || h != 0)) continue;
          const Path path{h, jump, crouch};
          const int frames = FramesToHit(path, boss);
          if (frames > best) {
            best = frames;
            chosen = path;
          }
        }
      }
    }
  }

  int bits = 0;
  if (chosen.horizontal != 0) bits |= chosen.horizontal > 0 ? kPadRight : kPadLeft;
  if (chosen.crouch) bits |= kPadDown;
  if (chosen.jump && player.airborne == 0 && jumpHold_ == 0 && tick_ % 2 == 0) {
    jumpHold_ = kFullJump;
    ++result_.jumps;
  }
  bits |= Jump();

  const bool facingBoss = chosen.horizontal == dir || (chosen.horizontal == 0 && player.facing == dir);
  if (!facingBoss) return bits;
  if (sword) {
    if (gap <= kSwordReach && tick_ % 2 == 0) {
      bits |= kSwordButton;
      if (player.swordState == 0) ++result_.swordSwings;
    }
    return bits;
  }
  if (player.currentShot != shot) return bits | (tick_ % 2 == 0 ? kShotChangeButton : 0);
  // Magic recovers only up to its maximum: with plenty left, shots that may miss cost nothing
  // that would not be lost anyway.
  Aim fire = aim;
  if (fire == Aim::kNone && progress.magic > progress.magicMax * kSprayAbove) {
    fire = box.bottom < player.posY + 19 ? Aim::kUp : Aim::kLevel;
  }
  if (fire == Aim::kNone || gap > reach + kShotNear) return bits;
  if (fire == Aim::kUp) bits |= kPadUp;
  if (fire == Aim::kDown) bits |= kHoldDownButton;
  if (tick_ % 2 == 0) bits |= kShotButton;
  return bits;
}

// A potion is worth its trip to the menu when life or magic is nearly spent.
int BossBot::PotionWanted() const {
  if (progress.items[LifePotion] == 1 && progress.life * 10 < progress.lifeMax * 3) {
    return LifePotion;
  }
  if (progress.items[MagicPotion] == 1 && progress.magic * 10 < progress.magicMax) {
    return MagicPotion;
  }
  return -1;
}

// The game menu: the cursor to the potion by the menu's own moves, Decide, Up to "はい" in the
// question (it opens on "いいえ"), Decide again; then Cancel back into play.
int BossBot::InTheMenu() {
  if (potion_ < 0 || progress.items[potion_] == 0 || menuStep_ > 0) {
    if (menuStep_ > 0) ++menuStep_;
    if (potion_ >= 0 && progress.items[potion_] == 0 && menuStep_ > 0) {
      ++result_.potions;
      menuStep_ = 0;
      potion_ = -2;  // drunk: only closing is left
    }
    if (menuStep_ == 0) return tick_ % 2 == 0 ? kCancelButton : 0;
    if (menuStep_ == 62) return kPadUp;  // once the question window has opened
    if (menuStep_ == 76) return kDecideOrJump;
    if (menuStep_ > 150) {  // the question did not take: close and try again later
      menuStep_ = 0;
      potion_ = -2;
    }
    return 0;
  }
  if (gameMenu.moving != 0) return 0;
  if (gameMenu.entry == potion_) {
    if (tick_ % 2 != 0) return 0;
    menuStep_ = 1;
    return kDecideOrJump;
  }
  // The first move of a shortest way to the potion over the menu's own neighbours.
  constexpr int kPads[] = {kPadUp, kPadLeft, kPadDown, kPadRight};
  std::array<int, kGameMenuEntries> firstPad{};
  firstPad.fill(-1);
  std::vector<int> queue = {gameMenu.entry};
  firstPad[gameMenu.entry] = 0;
  for (size_t i = 0; i < queue.size(); ++i) {
    for (const int pad : kPads) {
      const int next = GameMenuNeighbour(queue[i], pad);
      if (next < 0 || next >= kGameMenuEntries || firstPad[next] >= 0) continue;
      firstPad[next] = queue[i] == gameMenu.entry ? pad : firstPad[queue[i]];
      queue.push_back(next);
    }
  }
  if (firstPad[potion_] <= 0) {  // out of reach: give up and close
    potion_ = -2;
    return 0;
  }
  return tick_ % 2 == 0 ? firstPad[potion_] : 0;
}

int BossBot::AfterTheWin() {
  if (result_.fightReads == 0) result_.fightReads = tick_ - std::max(fightStart_, 0L);
  // The timer is 0 from the finale on, while the message waits for Decide too.
  if (bossDefeat.bossDefeatTimer == 0 && ++quietFrames_ >= kSettleFrames) {
    result_.bossBeaten = true;
    result_.lifeLeft = progress.life;
    close_ = true;
  }
  return tick_ % kMessageEvery == 0 ? kDecideOrJump : 0;
}

}  // namespace story_test
