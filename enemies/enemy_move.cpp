// The 25 movement patterns and the shared step that follows every one of them.
#include "enemies/enemy_move.h"

#include <array>
#include <cmath>
#include <numbers>

#include "enemies/enemy.h"
#include "enemies/enemy_attack.h"
#include "enemies/enemy_spawn.h"
#include "platform/kit.h"
#include "player/player_state.h"
#include "player/pools.h"
#include "scenes/title.h"
#include "world/tile_map.h"

// Pattern 11 indexes this table by the slot it stores in Enemy::spot.
const EnemySpot kWitchSpots[kWitchSpotCount] = {
    {416, 576}, {416, 768}, {416, 960}, {704, 672},
    {704, 960}, {992, 576}, {992, 768}, {992, 960}};

// Pattern 23 picks from this table at random and does not check whether the spot is already taken.
const EnemySpot kWitch2Spots[kWitch2SpotCount] = {
    {352, 608},  {832, 544},  {1024, 544}, {1504, 608}, {672, 832},
    {928, 800},  {1184, 832}, {416, 1056}, {928, 1120}, {1440, 1056},
    {544, 1344}, {928, 1376}, {1312, 1344}};

namespace {

constexpr double kPi = std::numbers::pi;
// Adding this to the player's left edge compares the enemy against the player's centre.
constexpr int kPlayerHalf = 32;  // the player's 64 x 64 cell is aimed at its centre

// Walkers.
constexpr double kJumpBase = -5.0;
// Added to fallSpeed every frame. With verticalSpeed 2, a jump starts at -7 and climbs for 28
// frames.
constexpr double kGravityStep = 0.25;
constexpr double kMaxFall = 12.0;
// The starting downward speed of a walker whose floor has vanished beneath it.
constexpr double kWalkOffSpeed = 1.0;
constexpr double kCeilingBounce = -1.0;
constexpr int kHopRange = 80;
// A grounded hopper waits more than this plus a random draw up to kHopRange frames between hops.
constexpr int kHopMin = 10;

// Chasers.
constexpr double kChaseSlow = 0.05;
// Chase acceleration per frame. At moveSpeed 1.5, the slow rate needs 30 frames to reach full
// speed and the fast rate needs 10.
constexpr double kChaseFast = 0.15;

// Pattern 4: hover, then dash.
constexpr int kDashStart = 60;
constexpr int kDashEnd = 120;

// Patterns 5 and 17: the sine bob.
constexpr double kBobPhaseStep = 0.025;
constexpr double kBobPhaseEnd = 4.0;
constexpr double kBobHigh = 2.0;
constexpr double kBobLow = 0.5;

// Pattern 6: the sprint once the player is close.
constexpr double kSprintRange = 128.0;
constexpr double kSprintFactor = 2.5;
// Frames the sprinter stands still after its speed is raised, before it turns into a plain walker.
constexpr int kSprintWindup = 20;

// Patterns 12, 13 and 20: glides.
constexpr int kGlideStart = 100;
constexpr int kGlideEnd = 200;
constexpr int kSlowGlideEnd = 300;
// Over the 100 frames from kGlideStart to kGlideEnd, this factor covers exactly the distance to
// the target; the slow factor covers it over 200 frames.
constexpr double kGlideFactor = 0.01;
constexpr double kSlowGlideFactor = 0.005;

// Pattern 14.
constexpr double kRiderRowY = 960.0;

// Pattern 16: spurts and pauses.
constexpr int kSpurtRange = 180;
constexpr int kSpurtMin = 60;
constexpr int kPauseRange = 120;
constexpr int kPauseMin = 30;

// Patterns 18 and 19: random turns.
constexpr int kTurnRange18 = 200;
constexpr int kTurnMin18 = 70;
constexpr int kTurnRange19 = 240;
constexpr int kTurnMin19 = 80;
constexpr int kHopRange19 = 120;
constexpr int kHopMin19 = 30;

// Patterns 11 and 23: teleports.
constexpr int kReappearTick = 1;
constexpr int kReappearFrame = 11;
constexpr int kVanishTick = 109;
constexpr int kVanishFrame = 6;
constexpr int kTeleportTick = 120;
// Only pool slots 0 to 4 are checked, so enemies in higher slots may land on a spot that is taken.
constexpr int kSpotGuardSlots = 5;  // pattern 11 never shares a spot among pool slots 0-4

// Pattern 24: the shifting element.
constexpr int kElementMoveTick = 200;
constexpr int kElementCycleEnd = 250;
constexpr int kElementMoveFrame = 6;
// Every weapon class below the magic sword gets this factor, except the class of the current
// element.
constexpr double kOffElementResist = 0.7;
constexpr int kElementSpread = 608;
constexpr int kElementMoveFrames = 50;
constexpr int kElementMinX = 128;
constexpr int kElementMaxX = 1664;
constexpr int kElementMinY = 224;
constexpr int kElementMaxY = 1312;
constexpr int kElementBulletKindBase = 5;
constexpr int kAltElementDamageBonus = 3;

struct ElementAttack {
  int burstCount;
  int aimMode;
  int reloadDelay;
  double bulletSpeed;
  int volleyCount;
  int spreadDivisor;
  int bulletDamage;
};
// The rows are indexed by element 0 to 3 and follow the field order of ElementAttack; the
// element's bullet kind is 5 plus its row.
constexpr ElementAttack kElementAttacks[4] = {
    {1, 2, 4, 6.5, 1, 1, 17},
    {5, 1, 60, 4.0, 9, 12, 18},
    {1, 1, 2, 10.0, 1, 1, 16},
    {1, 3, 8, 7.0, 1, 1, 19},
};

// Leaving the map.
constexpr int kMapLeftMargin = -32;
constexpr int kMapRight = 2464;
constexpr int kMapTopMargin = -32;
constexpr int kMapBottom = 1536;

// ---- shared moves ------------------------------------------------------------------------

void FacePlayer(Enemy& e) {
  // FacePlayer compares against the player's whole-pixel x; FacePlayerExact uses the exact x
  // instead.
  e.facing = player.posX + kPlayerHalf > e.exactX + e.width / 2 ? 1 : -1;
}

void FacePlayerExact(Enemy& e) {
  e.facing = player.exactX + kPlayerHalf > e.exactX + e.width / 2 ? 1 : -1;
}

void Walk(Enemy& e) { e.exactX += e.facing * e.moveSpeed; }

void Jump(Enemy& e) {
  e.airborne = 1;
  // The pattern's verticalSpeed adds to the base jump, so a larger value gives a higher hop.
  e.fallSpeed = kJumpBase - e.verticalSpeed;
}

// Returns true on the frame a hop starts.
bool HopCheck(int i, int& counter, int range, int minimum) {
  Enemy& e = enemies[i];
  // The counter advances only on the ground, so the time spent in the air never counts toward the
  // next hop.
  if (e.airborne != 0) return false;
  counter += 1;
  // A hop needs a clear head and a count above a fresh random threshold; the threshold is drawn
  // again every frame.
  if (ProbeEnemyTiles(kProbeTop, i) == 0 && counter > RandomUpTo(range) + minimum) {
    Jump(e);
    counter = 0;
    return true;
  }
  return false;
}

void ChaseStep(Enemy& e, double accel) {
  if (e.exactX + e.width / 2 < player.exactX + kPlayerHalf) {
    e.velX += accel;
    if (e.velX > e.moveSpeed) e.velX = e.moveSpeed;
  } else {
    e.velX -= accel;
    if (e.velX < -e.moveSpeed) e.velX = -e.moveSpeed;
  }
  // A velocity of exactly 0 counts as facing left.
  e.facing = e.velX > 0 ? 1 : -1;
  e.exactX += e.velX;
}

void Bob(Enemy& e, double amplitude) {
  // velX is free to act as the phase here, because Walk moves by moveSpeed. The phase runs from 0
  // to 4 in 160 frames, which is two full sine waves.
  e.verticalSpeed = amplitude * std::sin(e.velX * kPi);
  e.velX += kBobPhaseStep;
  if (e.velX > kBobPhaseEnd) e.velX = 0.0;
}

void RandomTurn(Enemy& e, int range, int minimum) {
  e.patternTimer += 1;
  Walk(e);
  // The turn threshold is drawn again every frame, so the timer crosses it earlier than its upper
  // bound.
  if (e.patternTimer >= RandomUpTo(range) + minimum) {
    e.facing = -e.facing;
    e.patternTimer = 0;
  }
}

struct GlideSpots {
  std::array<EnemySpot, 6> fixed;
  EnemySpot randomBase;
  int randomRangeX;
  int randomRangeY;
  double factor;
  int cycleEnd;
};

constexpr GlideSpots kGlide12 = {
    {{{448, 384}, {448, 864}, {928, 384}, {928, 864}, {1408, 384}, {1408, 864}}},
    {448, 384}, 960, 480, kGlideFactor, kGlideEnd};
constexpr GlideSpots kGlide20 = {
    {{{384, 480}, {384, 1184}, {1088, 480}, {1088, 1184}, {1792, 480}, {1792, 1184}}},
    {384, 480}, 1408, 704, kSlowGlideFactor, kSlowGlideEnd};

void Glide(Enemy& e, const GlideSpots& spots) {
  e.patternTimer += 1;
  if (e.patternTimer < kGlideStart) {
    e.velX = 0.0;
    e.verticalSpeed = 0.0;
  }
  // For example, starting at x 448 with target x 928 gives a velX of 4.8, which adds up to 480
  // pixels by frame 200. A pick below 6 takes a fixed spot; any other pick takes a random point in
  // the rectangle from randomBase.
  if (e.patternTimer == kGlideStart) {
    const int pick = RandomUpTo(6);
    EnemySpot target;
    if (pick < 6) {
      target = spots.fixed[pick];
    } else {
      target.x = spots.randomBase.x + RandomUpTo(spots.randomRangeX);
      target.y = spots.randomBase.y + RandomUpTo(spots.randomRangeY);
    }
    e.velX = (target.x - e.exactX) * spots.factor;
    e.verticalSpeed = (target.y - e.exactY) * spots.factor;
  }
  // Only x moves here; the verticalSpeed set above is applied by the flyer's vertical step in
  // MoveEnemy.
  if (e.patternTimer >= kGlideStart) e.exactX += e.velX;
  if (e.patternTimer >= spots.cycleEnd) e.patternTimer = 0;
  FacePlayer(e);
}

bool SpotTakenByOthers(int i, int spot) {
  for (int other = 0; other < kSpotGuardSlots; ++other) {
    if (other != i && enemies[other].spot == spot) return true;
  }
  return false;
}

void Teleport(int i, int pattern) {
  Enemy& e = enemies[i];
  e.patternTimer += 1;
  // Frame 1 starts the reappear animation at frame 11, frame 109 starts the vanish animation at
  // frame 6, and frame 120 moves the enemy.
  if (e.patternTimer == kReappearTick) {
    e.animTick = 0;
    e.animFrame = kReappearFrame;
  }
  if (e.patternTimer == kVanishTick) {
    e.animTick = 0;
    e.animFrame = kVanishFrame;
  }
  if (e.patternTimer >= kTeleportTick) {
    EnemySpot target;
    if (pattern == 11) {
      // The draw repeats until no other guarded slot holds the spot, so the witch never lands on a
      // spot another guarded slot already holds.
      do {
        e.spot = RandomUpTo(kWitchSpotCount - 1);
      } while (SpotTakenByOthers(i, e.spot));
      target = kWitchSpots[e.spot];
    } else {
      target = kWitch2Spots[RandomUpTo(kWitch2SpotCount - 1)];
    }
    e.patternTimer = 0;
    e.exactX = target.x;
    e.exactY = target.y;
    // The whole-pixel position is set together with the exact one, so the wall check in MoveEnemy
    // does not pull the enemy back to where it was.
    e.posX = target.x;
    e.posY = target.y;
  }
  FacePlayer(e);
}

void VerticalGlide(Enemy& e) {
  e.patternTimer += 1;
  if (e.patternTimer < kGlideStart) e.verticalSpeed = 0.0;
  if (e.patternTimer == kGlideStart) {
    static constexpr int kRows[3] = {896, 1024, 1152};
    const int pick = RandomUpTo(3);
    // A pick below 3 takes one of the three rows; any other pick takes a random height from 896 up
    // to 256 pixels lower.
    const int targetY = pick < 3 ? kRows[pick] : kRows[0] + RandomUpTo(256);
    e.verticalSpeed = (targetY - e.exactY) * kGlideFactor;
  }
  if (e.patternTimer >= kGlideEnd) e.patternTimer = 0;
  // This pattern always faces left.
  e.facing = -1;
}

void Spurts(Enemy& e) {
  e.patternTimer += 1;
  // patternTimer2 is the pause length, 0 right after spawning. The enemy walks once the timer
  // passes the pause and stops when a fresh random end is reached.
  if (e.patternTimer >= e.patternTimer2) {
    Walk(e);
    if (e.patternTimer >= RandomUpTo(kSpurtRange) + e.patternTimer2 + kSpurtMin) {
      e.patternTimer = 0;
      e.patternTimer2 = RandomUpTo(kPauseRange) + kPauseMin;
    }
  }
  FacePlayer(e);
}

void Sprinter(Enemy& e) {
  if (e.patternTimer == 0) {
    Walk(e);
    // Within 128 pixels of the player on either side, speed rises 2.5 times, for example from 2 to
    // 5. The raised speed stays once pattern 1 takes over.
    if (player.exactX - kSprintRange < e.exactX && e.exactX < player.exactX + kSprintRange) {
      e.moveSpeed *= kSprintFactor;
      e.patternTimer = 1;
    }
    return;
  }
  e.patternTimer += 1;
  if (e.patternTimer > kSprintWindup) e.pattern = 1;
}

void HoverDash(Enemy& e) {
  e.patternTimer += 1;
  if (e.patternTimer < kDashStart) {
    e.verticalSpeed = 0.0;
    FacePlayer(e);
  }
  if (e.patternTimer == kDashStart) {
    // The dash is aimed once, on frame 60, at the player's centre from the enemy's current
    // position.
    const double angle = std::atan2(player.posY - e.height / 2 - e.posY + kPlayerHalf,
                                    player.posX - e.width - e.posX + kPlayerHalf);
    e.velX = std::cos(angle) * e.moveSpeed;
    e.dashVelY = std::sin(angle) * e.moveSpeed;
  }
  if (e.patternTimer >= kDashStart) {
    e.exactX += e.velX;
    // The stored dash speed is written back every frame because the pattern keeps its vertical
    // motion in verticalSpeed.
    e.verticalSpeed = e.dashVelY;
    e.facing = e.velX > 0 ? 1 : -1;
    if (e.patternTimer >= kDashEnd) e.patternTimer = 0;
  }
}

void TakeElement(Enemy& e) {
  e.animTick = 0;
  e.animFrame = 0;
  e.verticalSpeed = 0.0;
  e.velX = 0.0;
  for (int c = 0; c < kWeaponMagicSword; ++c) e.resist[c] = kOffElementResist;
  // The element picks the bullet kind (5 to 8), the one weapon class that gets full damage, and
  // the matching row of kElementAttacks.
  const int element = RandomUpTo(3);
  e.bulletKind = element + kElementBulletKindBase;
  e.resist[element] = 1.0;
  const ElementAttack& attack = kElementAttacks[element];
  e.burstCount = attack.burstCount;
  e.aimMode = attack.aimMode;
  e.reloadDelay = attack.reloadDelay;
  e.bulletSpeed = attack.bulletSpeed;
  e.volleyCount = attack.volleyCount;
  e.spreadDivisor = attack.spreadDivisor;
  e.bulletDamage = attack.bulletDamage;
  // Both timers start at the new reload delay, so the first shot of the element waits one full
  // reload.
  e.fireDelay = e.reloadDelay;
  e.fireTimer = e.reloadDelay;
  if (title.altMode == 1) e.bulletDamage += kAltElementDamageBonus;
}

// Moves off in a random direction, bounced back from the edges of the room.
void StartElementMove(Enemy& e) {
  e.animTick = 0;
  e.animFrame = kElementMoveFrame;
  e.burstCount = 0;
  // The move is split between the axes so that the absolute values of dx and dy add up to 608. A
  // step that would end outside the room has its sign reversed.
  const int d = RandomUpTo(kElementSpread);
  int dx = d;
  int dy = kElementSpread - d;
  if (RandomUpTo(1) == 0) dx = -dx;
  const int x = TruncPixel(e.exactX) + dx;
  if (x < kElementMinX || x > kElementMaxX) dx = -dx;
  if (RandomUpTo(1) == 0) dy = -dy;
  const int y = TruncPixel(e.exactY) + dy;
  if (y < kElementMinY || y > kElementMaxY) dy = -dy;
  // The per-frame speed is a whole number of pixels; for example, d 208 gives 4 pixels per frame
  // across and 8 down or up over the 50 frames.
  e.velX = dx / kElementMoveFrames;
  e.verticalSpeed = dy / kElementMoveFrames;
}

void ShiftingElement(Enemy& e) {
  e.patternTimer += 1;
  // A new element is taken each time the cycle restarts at frame 1. The enemy faces the player
  // until frame 200, then moves until frame 250.
  if (e.patternTimer == 1) TakeElement(e);
  if (e.patternTimer < kElementMoveTick) FacePlayer(e);
  if (e.patternTimer == kElementMoveTick) StartElementMove(e);
  if (e.patternTimer >= kElementMoveTick) {
    e.exactX += e.velX;
    e.facing = e.velX > 0 ? 1 : -1;
    if (e.patternTimer >= kElementCycleEnd) e.patternTimer = 0;
  }
}

void RunPattern(int i) {
  Enemy& e = enemies[i];
  switch (e.pattern) {
    case 0: FacePlayer(e); break;
    case 1: Walk(e); break;
    case 2:
      if (ProbeEnemyTiles(kProbeTop, i) == 0 && e.airborne == 0) Jump(e);
      FacePlayer(e);
      break;
    case 3:
      HopCheck(i, e.patternTimer, kHopRange, kHopMin);
      Walk(e);
      break;
    case 4: HoverDash(e); break;
    case 5:
      Walk(e);
      Bob(e, kBobHigh);
      break;
    case 6: Sprinter(e); break;
    case 7:
      ChaseStep(e, kChaseSlow);
      if (e.flying == 1) {
        if (e.exactY + e.height / 2 < player.exactY + kPlayerHalf) {
          e.verticalSpeed += kChaseSlow;
          if (e.verticalSpeed > e.moveSpeed) e.verticalSpeed = e.moveSpeed;
        } else {
          e.verticalSpeed -= kChaseSlow;
          if (e.verticalSpeed < -e.moveSpeed) e.verticalSpeed = -e.moveSpeed;
        }
      }
      break;
    case 8:
      ChaseStep(e, kChaseSlow);
      HopCheck(i, e.patternTimer, kHopRange, kHopMin);
      break;
    case 9:
      HopCheck(i, e.patternTimer, kHopRange, kHopMin);
      if (e.airborne == 1) Walk(e);
      break;
    case 10:
      // Pattern 9, turning to the player as each jump starts.
      if (HopCheck(i, e.patternTimer, kHopRange, kHopMin)) FacePlayerExact(e);
      if (e.airborne == 1) Walk(e);
      break;
    case 11: Teleport(i, 11); break;
    case 12: Glide(e, kGlide12); break;
    case 13: VerticalGlide(e); break;
    case 14:
      // The rider copies the player's x and stays on a fixed row.
      e.exactX = player.exactX;
      e.exactY = kRiderRowY;
      break;
    case 15: break;
    case 16: Spurts(e); break;
    case 17:
      Walk(e);
      Bob(e, kBobLow);
      FacePlayer(e);
      break;
    case 18: RandomTurn(e, kTurnRange18, kTurnMin18); break;
    case 19:
      RandomTurn(e, kTurnRange19, kTurnMin19);
      HopCheck(i, e.patternTimer2, kHopRange19, kHopMin19);
      break;
    case 20: Glide(e, kGlide20); break;
    case 21: ChaseStep(e, kChaseFast); break;
    case 22:
      ChaseStep(e, kChaseFast);
      HopCheck(i, e.patternTimer, kHopRange, kHopMin);
      break;
    case 23: Teleport(i, 23); break;
    case 24: ShiftingElement(e); break;
    default: break;  // an unknown pattern stands still
  }
}

// The remainder with the sign of the dividend, as the tile snapping expects.
int TileRemainder(int y) { return y % kTilePixels; }

// How far a head in the ceiling moves back down. The game's rule measures from the picture's
// top, which is right while the hit box starts within the picture's first tile; the bosses drawn
// at scale have their box top far lower (112 pixels for the slime bosses), and there the rule
// moved them up by that much each frame, through the rock and out of the field, so that the
// boss was gone for the visit. For them the box top itself goes just below the ceiling tile.
double CeilingPush(const Enemy& e) {
  // For example, with hitTop 8 and posY 330 in 32-pixel tiles, the push is 33 - 8 - 10 = 15.
  if (e.hitTop <= kTilePixels) return 33 - e.hitTop - TileRemainder(e.posY);
  return 33 - TileRemainder(e.posY + e.hitTop);
}

void WalkerFall(int i) {
  Enemy& e = enemies[i];
  // A grounded walker with no floor under its box starts to fall slowly instead of jumping.
  if (ProbeEnemyTiles(kProbeBottom, i) == 0 && e.airborne == 0) {
    e.airborne = 1;
    e.fallSpeed = kWalkOffSpeed;
  }
  if (e.airborne != 1) return;
  e.exactY += e.fallSpeed;
  e.posY = TruncPixel(e.exactY);
  if (e.fallSpeed < 0 && ProbeEnemyTiles(kProbeTop, i) == 1) {
    e.exactY += CeilingPush(e);
    e.posY = TruncPixel(e.exactY);
    e.fallSpeed = kCeilingBounce;
  } else if (e.fallSpeed > 0 && ProbeEnemyTiles(kProbeBottom, i) == 1) {
    // This sets the box's bottom one pixel above the floor tile. For example, hitBottom 31, height
    // 32 and posY 330 subtract 10, moving 330 to 320, so the bottom sits at 351.
    e.exactY -= e.hitBottom - e.height + TileRemainder(e.posY) + 1;
    e.posY = TruncPixel(e.exactY);
    e.airborne = 0;
  }
  // Gravity is added even on a landing frame; fallSpeed is reset when the next jump or fall
  // starts.
  e.fallSpeed += kGravityStep;
  if (e.fallSpeed > kMaxFall) e.fallSpeed = kMaxFall;
}

void FlyerVertical(int i, bool turns) {
  Enemy& e = enemies[i];
  // A flyer that is not airborne does not move vertically at all.
  if (e.airborne != 1) return;
  e.exactY += e.verticalSpeed;
  e.posY = TruncPixel(e.exactY);
  bool hit = false;
  if (e.verticalSpeed < 0 && ProbeEnemyTiles(kProbeTop, i) == 1) {
    e.exactY += CeilingPush(e);
    hit = true;
  } else if (e.verticalSpeed >= 0 && ProbeEnemyTiles(kProbeBottom, i) == 1) {
    e.exactY -= e.hitBottom - e.height + TileRemainder(e.posY) + 1;
    hit = true;
  }
  if (!hit) return;
  e.posY = TruncPixel(e.exactY);
  // Patterns that turn at walls also reverse their vertical speed when they hit a ceiling or
  // floor.
  if (turns) e.verticalSpeed = -e.verticalSpeed;
}

void LeaveMapIfOutside(Enemy& e) {
  if (e.posX >= kMapLeftMargin - e.width && e.posX <= kMapRight &&
      e.posY >= kMapTopMargin - e.height && e.posY <= kMapBottom) {
    return;
  }
  e.life = 0;
  // A random spawn also frees its place in the spawner's count.
  enemyCount -= 1;
  if (e.despawnOffscreen == 1) spawnedCount -= 1;
}

// One entry per pattern. Walkers and hoppers turn at walls; chasers, gliders and teleporters keep
// their course, because they steer themselves.
constexpr std::array<int, kEnemyPatternCount> kTurnsAtWalls = {
    1, 1, 1, 1, 0, 1, 1, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};

}  // namespace

int PatternTurnsAtWalls(int pattern) {
  // Out-of-range patterns count as not turning.
  if (pattern < 0 || pattern >= kEnemyPatternCount) return 0;
  return kTurnsAtWalls[pattern];
}

void MoveEnemy(int i) {
  if (i < 0 || i >= kEnemyPoolSize) return;
  Enemy& e = enemies[i];
  RunPattern(i);
  // This is read after the pattern runs, because pattern 6 can switch the enemy to pattern 1 that
  // same frame.
  const bool turns = PatternTurnsAtWalls(e.pattern) == 1;
  // Walls: this frame's horizontal motion is undone.
  if (ProbeEnemyTiles(e.facing > 0 ? kProbeRight : kProbeLeft, i) == 1) {
    // The exact x goes back to the last whole-pixel position, which undoes this frame's horizontal
    // step.
    e.exactX = e.posX;
    if (turns) e.facing = -e.facing;
  }
  if (e.flying == 0) WalkerFall(i);
  else FlyerVertical(i, turns);
  // The whole-pixel position is taken only after all movement, so the wall check in the next frame
  // restores to it.
  e.posX = TruncPixel(e.exactX);
  e.posY = TruncPixel(e.exactY);
  // The attack runs after the move, so bullets leave from the new position.
  EnemyFire(i);
  LeaveMapIfOutside(e);
}
