// The boss bot: one decision per input read, from the live game records only.
#include "tests/story/boss_bot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

#include "enemies/boss.h"
#include "enemies/enemy.h"
#include "items/progress.h"
#include "player/player_state.h"
#include "player/pools.h"
#include "player/weapon_hits.h"
#include "scenes/game_menu.h"
#include "scenes/title.h"
#include "shell/shell_state.h"
#include "scenes/windows.h"
#include "world/play_frame.h"
#include "world/tile_map.h"
#include "world/world_state.h"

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
constexpr double kSprayAbove = 0.5;  // share of the magic above which the bot fires blind
constexpr int kSwordHitFrames = 3;
constexpr int kJumpTopLift = 100;     // pixels a full jump rises
constexpr int kJumpTopFrames = 16;    // frames to the top
constexpr int kViewLeftOfPlayer = 288;  // the view's corner from the player's, unclamped
constexpr int kViewAbovePlayer = 208;
constexpr int kClimbReplanEvery = 8;  // frames between fresh plans of the way up
constexpr int kHealBelowPercent = 35;  // life share under which the bot goes to the fountain
// The person-like player: what a player's eyes and hands manage.
constexpr int kReactionFrames = 15;   // a new bullet or a change of the boss's move is seen then
constexpr int kLookAgainFrames = 10;  // the aim and the side are chosen again at most this often
constexpr int kTimingSlop = 4;        // a press lands up to this many frames early or late
constexpr int kDodgeAt = 12;          // frames before a hit at which a player starts to dodge
constexpr int kDodgeFrames = 8;       // a dodge once started is held this long
constexpr int kSaveMagicBelow = 20;   // percent of magic under which a player stops firing
constexpr int kFireAgainAbove = 50;   // ... until it is back above this
constexpr int kGiveUpBackingOff = 60;  // frames without a shot while backing off: turn and fight
constexpr int kStandFrames = 30;       // ... for this long before backing off again
constexpr double kChaseSpeed = 1.0;    // pixels a frame of a boss walking after the player
constexpr int kSeekAimAfter = 90;      // frames without a line on the boss before climbing to one
constexpr int kSpeedSeenOver = 10;
constexpr int kPerchColumns = 12;      // how far along the room a player looks for a ledge above
constexpr int kPerchRows = 4;          // ... no higher than this above its back, so not out of the room
constexpr int kPerchWait = 240;        // frames on a ledge without a line on the boss     // frames over which a person judges the boss's speed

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

BossBot::BossBot(int bossIndex, std::vector<WayPoint> way, bool climbs, PlayStyle style,
                 uint32_t seed, bool alt)
    : bossIndex_(bossIndex),
      way_(std::move(way)),
      climbs_(climbs),
      style_(style),
      alt_(alt),
      rng_(seed),
      bulletBorn_(kBulletPoolSize, 0),
      bulletLastX_(kBulletPoolSize, 0.0),
      bulletLastY_(kBulletPoolSize, 0.0) {}

// A press's error, -kTimingSlop ... +kTimingSlop frames.
int BossBot::Slop() {
  return std::uniform_int_distribution<int>(-kTimingSlop, kTimingSlop)(rng_);
}

// Every read: which bullets are new (a slot that came alive, or whose bullet jumped: another
// bullet took the slot) and how the boss moves, kept for the reaction time.
void BossBot::TakeIn(const Enemy& boss) {
  for (size_t slot = 0; slot < pools.bullets.size(); ++slot) {
    const EnemyBullet& b = pools.bullets[slot];
    if (b.active == 0) {
      bulletBorn_[slot] = -1;
      continue;
    }
    const bool jumped = std::abs(b.x - bulletLastX_[slot]) > 48.0 ||
                        std::abs(b.y - bulletLastY_[slot]) > 48.0;
    if (bulletBorn_[slot] < 0 || jumped) bulletBorn_[slot] = tick_;
    bulletLastX_[slot] = b.x;
    bulletLastY_[slot] = b.y;
  }
  const double vy = boss.flying != 0 ? boss.verticalSpeed : boss.fallSpeed;
  bossMotion_.push_back({boss.velX, vy});
  if (bossMotion_.size() > static_cast<size_t>(kReactionFrames) + 1) {
    bossMotion_.erase(bossMotion_.begin());
  }
  // A walk moves the boss without a speed in its record: its steps are seen on the screen.
  bossSeenX_.push_back(boss.exactX);
  if (bossSeenX_.size() > static_cast<size_t>(kReactionFrames + kSpeedSeenOver) + 1) {
    bossSeenX_.erase(bossSeenX_.begin());
  }
}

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
    frame.padBits = AfterTheWin() | KeepClear();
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

// The title: Left with ShotChange switches to the alternative world (offered once a game is
// finished), then Decide through the rows to continue slot 1.
int BossBot::AtTitle() {
  if (alt_ && title.altMode == 0) {
    return shell.currentScene == kSceneTitle && tick_ % 2 == 0 ? kPadLeft | kShotChangeButton : 0;
  }
  return tick_ % kPressEvery == 0 ? kDecideOrJump : 0;
}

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

// What the person-like player has taken in: which bullets it has seen (those older than its
// reaction time) and the boss's motion as it was when it last took it in.
struct Seen {
  const std::vector<long>* bulletBorn;  // the read each bullet slot's bullet appeared on
  long now;
  double bossVelX, bossVelY;
};

// The first frame on which a bullet or the boss's body would touch the player on this path;
// past the look-ahead when nothing does. With `seen`, from what the player has seen only.
int FramesToHit(const Path& path, const Enemy* boss, const Seen* seen = nullptr) {
  std::array<Body, kLookAhead + 1> bodies;
  for (int t = 0; t <= kLookAhead; ++t) bodies[t] = BodyAt(path, t);
  int first = kLookAhead + 1;
  for (size_t slot = 0; slot < pools.bullets.size(); ++slot) {
    const EnemyBullet& b = pools.bullets[slot];
    if (b.active == 0) continue;
    if (seen != nullptr && seen->now - (*seen->bulletBorn)[slot] < kReactionFrames) continue;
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
    const double vx = seen != nullptr ? seen->bossVelX : boss->velX;
    const double vy = seen != nullptr ? seen->bossVelY
                                      : (boss->flying != 0 ? boss->verticalSpeed : boss->fallSpeed);
    for (int t = 0; t < first; ++t) {
      const Body& body = bodies[t];
      const int dx = static_cast<int>(vx * t);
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

// Of standing, walking either way, jumping and crouching, the path that stays clear the longest
// (`plan` when none does better).
Path SafestPath(const Path& plan, const Enemy* boss, const Seen* seen) {
  Path chosen = plan;
  int best = FramesToHit(plan, boss, seen);
  for (const int h : {0, -1, 1}) {
    for (const bool jump : {false, true}) {
      for (const bool crouch : {false, true}) {
        if (crouch && (jump || h != 0)) continue;
        const Path path{h, jump, crouch};
        const int frames = FramesToHit(path, boss, seen);
        if (frames > best) {
          best = frames;
          chosen = path;
        }
      }
    }
  }
  return chosen;
}

// The boss's box over the next frames, from its own motion: a walker or a glider moves by its
// velocity, a bouncing flyer turns at the walls, floors and ceilings of the room, the shifting
// shadow moves only in the last 50 frames of its cycle.
class BossPath {
 public:
  explicit BossPath(const Enemy& boss) : start_(EnemyHitBox(boss)), box_(start_) {
    const bool walks = boss.pattern == 1 || boss.pattern == 3 || boss.pattern == 9 ||
                       boss.pattern == 10 || boss.pattern == 18 || boss.pattern == 19;
    // Hoppers of patterns 9 and 10 move forward only in the air.
    const bool hopsOnly = boss.pattern == 9 || boss.pattern == 10;
    vx_ = walks && (!hopsOnly || boss.airborne != 0) ? boss.facing * boss.moveSpeed : boss.velX;
    falls_ = boss.flying == 0 && boss.airborne != 0;
    vy_ = boss.flying != 0 ? boss.verticalSpeed : (falls_ ? boss.fallSpeed : 0.0);
    turns_ = boss.pattern == 1 && boss.flying != 0;
    if (boss.pattern == 24) movingFrames_ = boss.patternTimer >= 200 ? 250 - boss.patternTimer : 0;
    // The vertical glider rests 100 frames, then glides 100 to its new height.
    if (boss.pattern == 13) movingFrames_ = boss.patternTimer >= 100 ? 200 - boss.patternTimer : 0;
  }
  // The box t frames from now (t never goes back).
  const HitBox& At(int t) {
    while (t_ < t) Step();
    return box_;
  }

 private:
  static bool Solid(int x, int y) { return TileAttrAt(x, y) >= kAttrSolid; }
  HitBox Shifted(double dx, double dy) const {
    const int x = static_cast<int>(dx);
    const int y = static_cast<int>(dy);
    return {start_.left + x, start_.right + x, start_.top + y, start_.bottom + y};
  }
  void Step() {
    ++t_;
    if (movingFrames_ == 0) return;
    if (movingFrames_ > 0) --movingFrames_;
    const HitBox across = Shifted(dx_ + vx_, dy_);
    if (turns_ && Solid(vx_ > 0 ? across.right : across.left, (across.top + across.bottom) / 2)) {
      vx_ = -vx_;
    } else {
      dx_ += vx_;
    }
    const HitBox down = Shifted(dx_, dy_ + vy_);
    const bool blocked = Solid((down.left + down.right) / 2, vy_ > 0 ? down.bottom : down.top);
    if (turns_ && blocked) {
      vy_ = -vy_;
    } else if (falls_ && blocked && vy_ > 0) {
      falls_ = false;  // landed: it stands until its next hop
      vy_ = 0.0;
      vx_ = 0.0;
    } else {
      dy_ += vy_;
      if (falls_) vy_ = std::min(vy_ + 0.25, 12.0);
    }
    box_ = Shifted(dx_, dy_);
  }

  HitBox start_;
  HitBox box_;
  double dx_ = 0.0;  // motion so far, pixels
  double dy_ = 0.0;
  double vx_ = 0.0;
  double vy_ = 0.0;
  bool turns_ = false;
  bool falls_ = false;
  int movingFrames_ = -1;  // frames the boss still moves; -1 for ever
  int t_ = 0;
};

// Where a shot of this aim meets the boss's box from where the player stands, if it does: the
// level line, the crouching line, or the 45-degree lines up and down.
enum class Aim { kNone, kLevel, kCrouch, kUp, kDown };

// One shot of a kind as the shot pass moves it.
struct ShotFlight {
  double x, y, vx, vy, ax, ay;
  int life;
  int power;
  bool wave;
  int waveTimer;
};

// The shots one press makes, aimed with `aim` while facing `facing`, for the player where it
// stands: the origin, speeds, fan and drift of the firing rules.
std::vector<ShotFlight> PressShots(int kind, int level, Aim aim, int facing, int baseX,
                                   int baseY) {
  const int a = aim == Aim::kUp ? -1 : (aim == Aim::kDown ? 1 : 0);
  const int crouching = aim == Aim::kCrouch ? 1 : 0;
  double ox = facing > 0 ? 56 : -16;
  double oy = 14 * crouching + 18 * a + 7;
  if (a < 1) {
    ox += 8 * a * facing;
  } else {
    ox -= 13 * facing;
    oy += 9;
  }
  const double x = baseX + ox;
  const double y = baseY + oy;
  const double angle = std::atan2(static_cast<double>(a), static_cast<double>(facing));
  std::vector<ShotFlight> shots;
  auto add = [&](double speed, double turn, int life, int power) {
    shots.push_back({x, y, speed * std::cos(angle + turn), speed * std::sin(angle + turn), 0.0,
                     0.0, life, power, false, 0});
  };
  switch (kind) {
    case 0:
      add(10.0, 0.0, level + 20, 3 * level + 15);
      add(9.0, 0.0, level + 20, 2 * level + 14);
      if (level >= 8) add(8.0, 0.0, level + 20, 2 * level + 12);
      break;
    case 1: {
      const double step = 0.5235987901687622;
      for (int k = level >= 8 ? -2 : -1; k <= (level >= 8 ? 2 : 1); ++k) {
        add(8.0, k * step, level + 20, 2 * level + 20);
      }
      break;
    }
    case 2:
      for (const int h : {-1, 1}) {
        const int i = 4 * h;
        const int d = 8 * h;
        add(8.0, 0.0, level + 44, 2 * level + 18);
        ShotFlight& shot = shots.back();
        shot.wave = true;
        shot.waveTimer = 8;
        if (a == 0) {
          shot.ay = d;
        } else {
          shot.ax = (a < 0 ? 4 : -4) * facing * h;
          shot.ay = i;
        }
        if (level >= 8) add(8.0, 0.0, level + 44, 2 * level + 12);
      }
      break;
    default:
      break;
  }
  return shots;
}

// The damage the shots of one press would do to the boss, by those that meet it on their way.
// From a player standing at (baseX, baseY), `ahead` frames from now.
double PressDamage(const Enemy& boss, int kind, int level, Aim aim, int facing, int baseX,
                   int baseY, int ahead) {
  double hits = 0.0;
  const int viewX = std::clamp(baseX - kViewLeftOfPlayer, 0, kCameraMaxX);
  const int viewY = std::clamp(baseY - kViewAbovePlayer, 0, kCameraMaxY);
  for (ShotFlight shot : PressShots(kind, level, aim, facing, baseX, baseY)) {
    BossPath path(boss);
    path.At(ahead);
    for (int t = 1; t <= shot.life; ++t) {
      shot.x += shot.vx;
      shot.y += shot.vy;
      if (shot.wave) {
        shot.x += shot.ax;
        shot.y += shot.ay;
        if (--shot.waveTimer <= 0) {
          shot.waveTimer = 16;
          shot.ax = -shot.ax;
          shot.ay = -shot.ay;
        }
      }
      const int px = static_cast<int>(shot.x) + 12;
      const int py = static_cast<int>(shot.y) + 12;
      if (!shot.wave && TileAttrAt(px, py) >= kAttrSolid) break;
      // A shot fades 64 pixels past the edge of the view, which follows the player.
      if (px < viewX - 64 || px > viewX + 704 || py < viewY - 64 || py > viewY + 544) break;
      const HitBox& box = path.At(ahead + t + 1);
      if (px >= box.left && px <= box.right && py >= box.top && py <= box.bottom) {
        hits += boss.resist[kind] * shot.power;
        break;
      }
    }
  }
  return hits;
}

// Where a shot meets the boss's box as it stands now, along the level line, the crouching line
// or the 45-degree lines up and down: enough against a boss that keeps to its place or moves
// slowly.
bool DiagonalHits(const HitBox& box, int facing, int startX, int startY, int slope) {
  // Along the shot: y = startY + slope * |x - startX|, on the side the player faces.
  const int nearX = facing > 0 ? std::max(box.left, startX) : std::min(box.right, startX);
  const int farX = facing > 0 ? box.right : box.left;
  if ((farX - startX) * facing < 0) return false;
  const int yNear = startY + slope * std::abs(nearX - startX);
  const int yFar = startY + slope * std::abs(farX - startX);
  return std::max(yNear, yFar) >= box.top && std::min(yNear, yFar) <= box.bottom;
}

Aim LineAim(const HitBox& box, int facing) {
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

// A boss that bounces about the room or hovers out of the floor's reach needs more: each shot
// of the press followed frame by frame against the boss's own motion, so that the aim leads it
// and only shots that can arrive are fired.
// The aim whose press does the most to the boss from here (the level one first on a tie), and
// that damage.
// With a `lift`, from the top of a jump that starts now.
Aim AimAt(const Enemy& boss, int kind, int level, int facing, double* damage = nullptr,
          int lift = 0) {
  Aim best = Aim::kNone;
  double bestHits = 0.0;
  for (const Aim aim : {Aim::kLevel, Aim::kCrouch, Aim::kUp, Aim::kDown}) {
    if (aim == Aim::kCrouch && (player.airborne != 0 || lift != 0)) continue;
    const double hits = PressDamage(boss, kind, level, aim, facing, player.posX,
                                    player.posY - lift, lift != 0 ? kJumpTopFrames : 0);
    if (hits > bestHits) {
      best = aim;
      bestHits = hits;
    }
  }
  if (damage != nullptr) *damage = bestHits;
  return best;
}

// Standing places: a cell of floor (solid or one-way) with room for the player above it. The
// ways between them a player has: walking along a floor, walking off its end, dropping through a
// one-way floor, and jumping up to three rows up and three columns across.
constexpr int kOneWay = 10;
constexpr int kWalkCost = 1;
constexpr int kFallCost = 2;
constexpr int kJumpCost = 5;
constexpr int kJumpRows = 3;
constexpr int kJumpColumns = 3;

int CellAttr(int column, int row) {
  return TileAttrAt(column * kTilePixels + kTilePixels / 2, row * kTilePixels + kTilePixels / 2);
}
bool SolidCell(int column, int row) { return CellAttr(column, row) >= kAttrSolid; }
bool Standable(int column, int row) {
  if (column < 0 || column >= kFieldColumns || row < 2 || row >= kFieldRows) return false;
  const int attr = CellAttr(column, row);
  return (attr == kOneWay || attr >= kAttrSolid) && !SolidCell(column, row - 1) &&
         !SolidCell(column, row - 2);
}
// The first standing place below a falling player's feet in this column; -1 for none.
int LandingBelow(int column, int row) {
  for (int r = row + 1; r < kFieldRows; ++r) {
    if (Standable(column, r)) return r;
    if (SolidCell(column, r)) return -1;
  }
  return -1;
}

using Move = ClimbMove;
using Step = ClimbStep;

// The first step of the cheapest way from the player's standing place to a place `score` takes
// (a score of 0 or less), or when there is none to the one it scores lowest; kNone when the
// player already stands there. `score` gets the place's column, row and the cost of the way.
Step WayTo(const std::function<int(int, int, int)>& score) {
  const int startColumn = (player.posX + 32) / kTilePixels;
  const int startRow = (player.posY + 64) / kTilePixels;
  if (!Standable(startColumn, startRow)) return {};
  constexpr int kCells = kFieldColumns * kFieldRows;
  std::vector<int> cost(kCells, 1 << 30);
  std::vector<Step> first(kCells);
  using Entry = std::pair<int, int>;  // cost, cell
  std::vector<Entry> open;
  auto push = [&](int cell, int c, const Step& step) {
    if (c >= cost[cell]) return;
    cost[cell] = c;
    first[cell] = step;
    open.push_back({c, cell});
    std::push_heap(open.begin(), open.end(), std::greater<Entry>());
  };
  int nearest = 1 << 30;
  Step nearestStep;
  push(startRow * kFieldColumns + startColumn, 0, {});
  while (!open.empty()) {
    std::pop_heap(open.begin(), open.end(), std::greater<Entry>());
    const auto [c, cell] = open.back();
    open.pop_back();
    if (c > cost[cell]) continue;
    const int column = cell % kFieldColumns;
    const int row = cell / kFieldColumns;
    const int far = score(column, row, c);
    if (far <= 0) return first[cell];
    if (far < nearest) {
      nearest = far;
      nearestStep = first[cell];
    }
    auto next = [&](int toColumn, int toRow, Move move, int stepCost) {
      const Step step = c == 0 ? Step{move, toColumn, toRow} : first[cell];
      push(toRow * kFieldColumns + toColumn, c + stepCost, step);
    };
    for (const int side : {-1, 1}) {
      const int to = column + side;
      if (to < 0 || to >= kFieldColumns || SolidCell(to, row - 1) || SolidCell(to, row - 2)) {
        continue;
      }
      if (Standable(to, row)) {
        next(to, row, Move::kWalk, kWalkCost);
      } else if (!SolidCell(to, row)) {
        const int landing = LandingBelow(to, row);
        if (landing >= 0) next(to, landing, Move::kWalk, kFallCost + landing - row);
      }
    }
    if (CellAttr(column, row) == kOneWay) {
      const int landing = LandingBelow(column, row);
      if (landing >= 0) next(column, landing, Move::kDrop, kFallCost + landing - row);
    }
    for (int up = 1; up <= kJumpRows; ++up) {
      bool clear = true;
      for (int r = row - 1; r >= row - up - 2; --r) clear = clear && !SolidCell(column, r);
      if (!clear) break;
      for (int across = -kJumpColumns; across <= kJumpColumns; ++across) {
        const int to = column + across;
        if (!Standable(to, row - up)) continue;
        // Straight up only through a one-way floor; onto a solid step only from beside it.
        if (across == 0 && CellAttr(to, row - up) != kOneWay) continue;
        if (SolidCell(to, row - up - 1) || SolidCell(to, row - up - 2)) continue;
        next(to, row - up, Move::kJump, kJumpCost + std::abs(across));
      }
    }
  }
  return nearestStep;
}

// The way to a place from which the shot meets the boss, or when there is none to the place
// nearest to it, to wait there for its next move.
Step WayToAim(const Enemy& boss, int kind, int level) {
  const HitBox box = EnemyHitBox(boss);
  const int bossX = (box.left + box.right) / 2;
  const int bossY = (box.top + box.bottom) / 2;
  return WayTo([&](int column, int row, int c) {
    const int x = column * kTilePixels - kTilePixels / 2;
    const int y = row * kTilePixels - 64;
    const int facing = bossX >= x + 32 ? 1 : -1;
    for (const Aim aim : {Aim::kLevel, Aim::kUp, Aim::kDown}) {
      if (PressDamage(boss, kind, level, aim, facing, x, y, c * 4) > 0.0) return 0;
    }
    return 1 + std::abs(bossX - (x + 32)) + std::abs(bossY - (y + 32)) + 8 * c;
  });
}

// The recovery fountain of the map nearest the player: the standing place under its icon;
// column -1 for none.
constexpr int kRecoveryIcon = 3;
ClimbStep FindFountain() {
  ClimbStep nearest{Move::kNone, -1, 0};
  int nearestDistance = 1 << 30;
  const int playerColumn = (player.posX + 32) / kTilePixels;
  const int playerRow = (player.posY + 64) / kTilePixels;
  for (int row = 0; row < kFieldRows; ++row) {
    for (int column = 0; column < kFieldColumns; ++column) {
      if (CellAttr(column, row) != kRecoveryIcon) continue;
      const int floor = LandingBelow(column, row);
      const int distance = std::abs(column - playerColumn) + std::abs(floor - playerRow);
      if (floor >= 0 && distance < nearestDistance) {
        nearest = {Move::kWalk, column, floor};
        nearestDistance = distance;
      }
    }
  }
  return nearest;
}

}  // namespace

// The shot that does the most damage a frame against the boss's resistances of the moment (the
// shifting boss's weakness included); the blast and the create shot are left out.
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

// The sword only where it reaches: a boss hovering above the player's head is out of its range
// whatever it would do there.
bool BossBot::SwordIsBetter(int shot) const {
  const int level = progress.magicSwordLevel;
  if (level <= 0) return false;
  const Enemy* boss = FindBoss(bossIndex_);
  const HitBox box = EnemyHitBox(*boss);
  if (box.bottom < player.posY || box.top > player.posY + 64) return false;
  const double sword =
      boss->resist[kWeaponMagicSword] * (3 * level + 20) * kSwordHitFrames / kSwingFrames;
  return sword > ShotRate(shot, progress.shotLevel[shot], boss->resist[shot]);
}

namespace {

}  // namespace

int BossBot::Fight() {
  const Enemy* boss = FindBoss(bossIndex_);
  if (boss == nullptr) return 0;  // not placed yet
  if (fightStart_ < 0) fightStart_ = tick_;
  const HitBox box = EnemyHitBox(*boss);
  const Body body = PlayerBody();
  const int centre = player.posX + 32;
  const bool person = style_ == PlayStyle::kPerson;
  if (person) TakeIn(*boss);
  // A person looks again at the boss's side and the aim only now and then, from where it stands.
  const bool looksAgain = !person || tick_ >= lookAgain_;
  int dir = (box.left + box.right) / 2 >= centre ? 1 : -1;
  if (person && looksAgain) heldDir_ = dir;
  if (person) dir = heldDir_;
  const int gap = dir > 0 ? box.left - body.right : body.left - box.right;
  const int shot = BestShot();
  if (person && progress.magic * 100 < progress.magicMax * kSaveMagicBelow) savingMagic_ = true;
  if (person && progress.magic * 100 >= progress.magicMax * kFireAgainAbove) savingMagic_ = false;
  const bool swordReaches = box.bottom >= player.posY && box.top <= player.posY + 64;
  const bool sword = SwordIsBetter(shot) ||
                     (savingMagic_ && progress.magicSwordLevel > 0 && swordReaches);
  const bool leads = !person && ((boss->flying != 0 && boss->pattern == 1) ||
                                 boss->pattern == 24 || boss->pattern == 13);
  Aim aim = leads ? AimAt(*boss, shot, progress.shotLevel[shot], dir) : LineAim(box, dir);
  const int reach = std::min(kShotFar, ShotReach(shot, progress.shotLevel[shot]) - kShotNear);
  // A line the shot dies on before the boss is no line: a person sees its shots fall short and
  // moves in on a boss that keeps to its place.
  if (person && (boss->pattern == 13 || boss->pattern == 24) && aim != Aim::kNone &&
      gap > reach + kShotNear) {
    aim = Aim::kNone;
  }
  if (person && looksAgain) {
    heldAim_ = static_cast<int>(aim);
    lookAgain_ = tick_ + kLookAgainFrames;
  }
  if (person) aim = static_cast<Aim>(heldAim_);
  // The plan: the distance for the weapon, facing the boss, a jump when the boss is above the
  // level line but within a jump's reach.
  Path plan;
  const int near = sword ? -kSwordReach : kShotNear;
  const int far = sword ? kSwordReach / 2 : reach;
  const int behind = dir > 0 ? body.left - kRoomBehind : body.right + kRoomBehind;
  const bool cornered = TileAttrAt(behind, body.top + 16) >= kAttrSolid ||
                        TileAttrAt(behind, body.bottom - 8) >= kAttrSolid;
  // A person backing away from a boss that walks as fast as it does gains nothing and never
  // gets to fire: after a while it turns and fires point-blank, then backs off again.
  const double seenVelX =
      bossSeenX_.size() > static_cast<size_t>(kSpeedSeenOver)
          ? (bossSeenX_[kSpeedSeenOver] - bossSeenX_.front()) / kSpeedSeenOver
          : 0.0;
  const bool chases = seenVelX * dir <= -kChaseSpeed && box.bottom >= player.posY + 19;
  if (person && chases && !perching_ && !sword && !savingMagic_ && gap < near && tick_ >= standUntil_ &&
      tick_ - std::max(lastFired_, fightStart_) >= kGiveUpBackingOff) {
    standUntil_ = tick_ + kStandFrames;
  }
  const bool standing = person && tick_ < standUntil_;
  if (standing) {
    if (player.facing != dir) plan.horizontal = dir;
  } else if (gap < near) {
    plan.horizontal = cornered ? dir : -dir;  // cornered: under the boss while it is in the air
  } else if (gap > far || (!sword && aim == Aim::kNone && box.bottom < player.posY &&
                           gap > player.posY - box.bottom)) {
    plan.horizontal = dir;
  } else if (player.facing != dir) {
    plan.horizontal = dir;
  }
  // Into the air when a followed shot would meet the boss from the top of a jump; any other boss
  // when it stands just above the level line.
  if (!sword && aim == Aim::kNone && player.airborne == 0 &&
      (leads
           ? AimAt(*boss, shot, progress.shotLevel[shot], dir, nullptr, kJumpTopLift) != Aim::kNone
           : box.bottom < player.posY + 19 && box.bottom > player.posY + 19 - kJumpTopLift)) {
    plan.jump = true;
  }
  // A person's jump goes off a moment after the boss is seen up there, give or take.
  if (person && plan.jump) {
    if (jumpAt_ < 0) jumpAt_ = tick_ + kTimingSlop + Slop();
    plan.jump = tick_ >= jumpAt_;
    if (plan.jump) jumpAt_ = -1;
  } else if (person) {
    jumpAt_ = -1;
  }
  plan.crouch = aim == Aim::kCrouch && plan.horizontal == 0;
  int rawBits = 0;
  // A boss that keeps to its place (the dragon head glides only up and down): the way to a
  // place from which the shot meets it, over the ledges and one-way floors of the room, and no
  // step off that place once there.
  // The shifting shadow rests 200 frames of its 250 wherever its last move left it: in a tall
  // room the bot climbs to it the same way.
  const bool holdsStill = boss->pattern == 13 || (climbs_ && boss->pattern == 24);
  // A person who has had no line on a flying boss for a while climbs the room to where it has
  // one.
  if (aim != Aim::kNone || fightStart_ == tick_) lastAimed_ = tick_;
  // (A boss that walks or hops comes down to the player again; climbing after it only meets it
  // on a ledge.)
  const bool climbsToIt =
      holdsStill || (person && boss->flying != 0 && tick_ - lastAimed_ >= kSeekAimAfter);
  // Low on life with no potion left: up to the room's fountain, if it has one, and back (against
  // a boss that keeps to its place, where the way back to a shooting place is found the same way).
  if (!healing_) fountain_ = FindFountain();
  if (!healing_ && holdsStill && fountain_.column >= 0 && progress.items[LifePotion] == 0 &&
      progress.life * 100 < progress.lifeMax * kHealBelowPercent) {
    healing_ = true;
  }
  if (healing_ && progress.life >= progress.lifeMax) healing_ = false;
  // A walker too tall to jump that the player cannot outrun: up onto a ledge above its back,
  // to shoot down at it from there, and down again when it has long been out of the line.
  auto IsPerch = [&](int column, int row) {
    return Standable(column, row) && row * kTilePixels <= box.top &&
           row * kTilePixels > box.top - kPerchRows * kTilePixels;
  };
  if (person && !perching_ && boss->flying == 0 && chases && gap < near &&
      box.top < player.posY - kJumpTopLift) {
    perching_ = true;
  }
  if (perching_ && (sword || tick_ - lastAimed_ >= kPerchWait)) perching_ = false;
  const bool atPerch = perching_ && player.airborne == 0 &&
                       IsPerch(centre / kTilePixels, (player.posY + 64) / kTilePixels);
  bool atFountain = false;
  std::function<Step()> way;
  if (healing_) {
    way = [&] {
      return WayTo([&](int column, int row, int c) {
        if (column == fountain_.column && row == fountain_.row) return 0;
        return 1 + 32 * (std::abs(column - fountain_.column) + std::abs(row - fountain_.row)) +
               8 * c;
      });
    };
    atFountain = player.airborne == 0 && (player.posX + 32) / kTilePixels == fountain_.column &&
                 (player.posY + 64) / kTilePixels == fountain_.row;
  } else if (perching_ && !atPerch) {
    way = [&] {
      const int startColumn = centre / kTilePixels;
      return WayTo([&](int column, int row, int) {
        return IsPerch(column, row) && std::abs(column - startColumn) <= kPerchColumns ? 0
                                                                                        : 1 << 20;
      });
    };
  } else if (climbsToIt && !sword && !plan.jump && !(aim != Aim::kNone && player.airborne == 0)) {
    way = [&] { return WayToAim(*boss, shot, progress.shotLevel[shot]); };
  }
  if (atPerch) {
    plan = Path{};
    if (player.facing != dir) plan.horizontal = dir;
  }
  if (climbsToIt && !healing_ && !sword) {
    if (plan.jump) {
      plan = Path{};  // a jump in place reaches it
      plan.jump = true;
    } else if (aim != Aim::kNone && player.airborne == 0) {
      plan = Path{};
      if (player.facing != dir) plan.horizontal = dir;
      plan.crouch = aim == Aim::kCrouch;
    }
  }
  if (atFountain) {
    climbing_ = false;
    plan = Path{};
    rawBits = tick_ % 2 == 0 ? kPadUp : 0;
  } else if (!way) {
    climbing_ = false;
  } else {
    const bool arrived = (player.posX + 32) / kTilePixels == climb_.column &&
                         (player.posY + 64) / kTilePixels == climb_.row;
    const bool justLanded = wasAirborne_ && player.airborne == 0;
    wasAirborne_ = player.airborne != 0;
    if (player.airborne == 0 && (!climbing_ || landed_ || justLanded || arrived ||
                                 tick_ % kClimbReplanEvery == 0)) {
      climb_ = way();
      climbing_ = climb_.move != Move::kNone;
      landed_ = false;
    }
    if (climbing_) {
      plan = Path{};
      const int targetX = climb_.column * kTilePixels + kTilePixels / 2;
      const int off = targetX - centre;
      if (std::abs(off) > 4) plan.horizontal = off > 0 ? 1 : -1;
      if (climb_.move == Move::kJump && player.airborne == 0) {
        plan.jump = true;
      } else if (climb_.move == Move::kDrop && player.airborne == 0) {
        plan.horizontal = 0;
        rawBits = tick_ % 2 == 0 ? kPadDown | kDecideOrJump : 0;
        landed_ = true;
      } else if (climb_.move == Move::kWalk && plan.horizontal == 0 && player.airborne == 0) {
        landed_ = true;
      }
    }
  }

  // Safety first: when the plan runs into a bullet or the boss, the path that stays clear the
  // longest.
  // A person dodges only what it has seen, starts late or early by its slop, and once it has
  // started it carries the dodge through.
  Path chosen = plan;
  Seen seen{&bulletBorn_, tick_, boss->velX, 0.0};
  if (person && !bossMotion_.empty()) {
    seen.bossVelX = bossMotion_.front().first;
    seen.bossVelY = bossMotion_.front().second;
  }
  const Seen* sees = person ? &seen : nullptr;
  if (person && tick_ < dodgeUntil_) {
    chosen = Path{dodgeHorizontal_, dodgeJump_, dodgeCrouch_};
  } else {
    if (FramesToHit(plan, boss, sees) <= (person ? kDodgeAt + dodgeSlop_ : kLookAhead)) {
      chosen = SafestPath(plan, boss, sees);
      if (person) {
        dodgeUntil_ = tick_ + kDodgeFrames;
        dodgeHorizontal_ = chosen.horizontal;
        dodgeJump_ = chosen.jump;
        dodgeCrouch_ = chosen.crouch;
        dodgeSlop_ = Slop();
      }
    }
  }

  // Turning round takes one press; what the dodge picks goes on from there.
  if (standing && player.facing != dir && tick_ >= dodgeUntil_) chosen.horizontal = dir;

  // A step in the way stops the walk: jumped like on the way in (where the bot roams the room).
  stuckFrames_ = leads && chosen.horizontal != 0 && player.posX == lastX_ &&
                         player.airborne == 0
                     ? stuckFrames_ + 1
                     : 0;
  lastX_ = player.posX;
  if (stuckFrames_ >= kStuckFrames) {
    chosen.jump = true;
    stuckFrames_ = 0;
  }

  int bits = rawBits;
  if (chosen.horizontal != 0) bits |= chosen.horizontal > 0 ? kPadRight : kPadLeft;
  if (chosen.crouch) bits |= kPadDown;
  if (chosen.jump && player.airborne == 0 && jumpHold_ == 0 && tick_ % 2 == 0) {
    jumpHold_ = kFullJump;
    ++result_.jumps;
  }
  bits |= Jump();

  const bool facingBoss = chosen.horizontal == dir || (chosen.horizontal == 0 && player.facing == dir);
  if (!facingBoss || atFountain) return bits;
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
  const bool inView = box.right >= camera.x - 64 && box.left <= camera.x + 704 &&
                      box.bottom >= camera.y - 64 && box.top <= camera.y + 544;
  if (person && savingMagic_) return bits;  // waits for its magic to come back
  if (fire == Aim::kNone && !person && (inView || !leads) &&
      progress.magic > progress.magicMax * kSprayAbove) {
    fire = box.bottom < player.posY + 19 ? Aim::kUp : Aim::kLevel;
  }
  // A followed shot that meets the boss is fired from any distance.
  const bool followed = leads && aim != Aim::kNone;
  if (fire == Aim::kNone || (!followed && gap > reach + kShotNear)) return bits;
  // Up on a sign or a door would open it instead: from there only the other aims.
  if (fire == Aim::kUp && fieldIcon.fieldIconType != 0) return bits;
  if (fire == Aim::kUp) bits |= kPadUp;
  if (fire == Aim::kDown) bits |= kHoldDownButton;
  if (tick_ % 2 == 0) bits |= kShotButton;
  lastFired_ = tick_;
  return bits;
}

// A potion is worth its trip to the menu when life or magic is nearly spent.
int BossBot::PotionWanted() const {
  if (progress.items[LifePotion] == 1 && progress.life * 10 < progress.lifeMax * 3) {
    return LifePotion;
  }
  // A person drinks it as soon as it holds its fire for want of magic.
  const int magicPercent = style_ == PlayStyle::kPerson ? kSaveMagicBelow : 10;
  if (progress.items[MagicPotion] == 1 && progress.magic * 100 < progress.magicMax * magicPercent) {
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

// The boss's last bullets still fly after the kill: out of their way as in the fight.
int BossBot::KeepClear() {
  Path chosen;
  if (FramesToHit(chosen, nullptr) <= kDodgeAt) chosen = SafestPath(chosen, nullptr, nullptr);
  int bits = 0;
  if (chosen.horizontal != 0) bits |= chosen.horizontal > 0 ? kPadRight : kPadLeft;
  if (chosen.crouch) bits |= kPadDown;
  if (chosen.jump && player.airborne == 0 && jumpHold_ == 0 && tick_ % 2 == 0) {
    jumpHold_ = kFullJump;
  }
  return bits | Jump();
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
