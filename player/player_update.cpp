// The player update: the eighteen steps of one play frame, in the game's order. Later steps
// read what earlier ones changed, so the order is the behaviour.
#include <algorithm>

#include "items/progress.h"
#include "platform/kit.h"
#include "player/damage.h"
#include "player/player.h"
#include "player/player_state.h"
#include "player/pools.h"
#include "player/shots.h"
#include "shell/assets.h"
#include "shell/input.h"
#include "shell/settings.h"
#include "world/areas.h"
#include "world/map_file.h"
#include "world/map_load.h"
#include "world/world_state.h"

namespace {

constexpr int kShotKinds = kShotKindCount;
constexpr int kSelectWindowMethod = 0;
constexpr int kCycleMethod = 1;
constexpr int kDirectMethod = 2;
constexpr int kShotChangeEffectFrames = 16;
constexpr double kMagicRecoveryPerLevel = 0.02;
constexpr double kMagicRecoveryBase = 0.07;
constexpr double kCursedRecoveryPerLevel = 0.01;
constexpr int kDemoJumpDraw = 200;
constexpr int kDemoJumpBelow = 10;
constexpr int kDemoShotDraw = 20;
constexpr int kDemoShotAbove = 17;
constexpr int kDemoRareDraw = 1000;
constexpr int kDemoRareBelow = 12;
constexpr double kDemoTopSpeed = 3.75;
constexpr int kDemoLoopX = 2304;  // pixels: the end of the last demo map
constexpr int kDemoStartX = 64;
constexpr int kDemoStartY = 1376;

// The held actions and directions of this frame, as the steps below see them: a step may make
// an action count as not held for the steps after it.
struct HeldInput {
  int jump = 0;
  int shot = 0;
  int shotChange = 0;
  int magicSword = 0;
  int dash = 0;
  int holdDown = 0;
  int up = 0;
  int down = 0;
  int left = 0;
  int right = 0;
};

// What one update carries from step to step besides the player record.
struct UpdateFrame {
  HeldInput in;
  bool moving = false;
  bool wantsCrouch = false;
  bool noSteering = false;  // a swing on the ground
  bool skipDash = false;
};

bool Owns(ItemSlot slot) { return progress.items[slot] == 1; }
bool Airborne() { return player.airborne != 0; }
bool Riding() { return player.ridingPlatform != -1; }

HeldInput ReadHeldInput() {
  HeldInput in;
  in.jump = actionFlags.jump;
  in.shot = actionFlags.shot;
  in.shotChange = actionFlags.shotChange;
  in.magicSword = actionFlags.magicSword;
  in.dash = actionFlags.dash;
  in.holdDown = actionFlags.holdDown;
  in.up = (padBits & kPadUp) != 0;
  in.down = (padBits & kPadDown) != 0;
  in.left = (padBits & kPadLeft) != 0;
  in.right = (padBits & kPadRight) != 0;
  return in;
}

// After the last demo map the demo starts over on the first.
void LoopDemoMaps() {
  if (areaState.displayName != "デモマップ") return;
  if (MapCodeOf(mapNames.currentMapName) != "8-1" || player.posX <= kDemoLoopX) return;
  mapNames.currentMapName = "Demo_1-1";
  LoadMap();
  ClearTransientPools();  // as every map change does
  player.shotCooldown = 0;
  player.shotRepeat = 0;
  player.posX = kDemoStartX;
  player.posY = kDemoStartY;
  player.exactX = kDemoStartX;
  player.exactY = kDemoStartY;
}

// Step 2: the demo runs right, jumping, shooting and swinging at random.
void RunDemoPlay(UpdateFrame& f) {
  if (settings.demoPlay != 1) return;
  player.velX = std::min(player.velX + kRunAccel, kDemoTopSpeed);
  player.facing = 1;
  f.moving = true;
  if (!Airborne()) {
    f.in.jump = RandomUpTo(kDemoJumpDraw) < kDemoJumpBelow ? 1 : 0;
  } else {
    f.in.jump = 1;
  }
  f.in.shot = RandomUpTo(kDemoShotDraw) > kDemoShotAbove ? 1 : 0;
  f.in.magicSword = RandomUpTo(kDemoRareDraw) < kDemoRareBelow ? 1 : 0;
  if (RandomUpTo(kDemoRareDraw) < kDemoRareBelow) player.currentShot = RandomUpTo(3);
  GainLife(1);
  LoopDemoMaps();
}

// Step 3: one swing per press, paid up front.
void StartMagicSword(const UpdateFrame& f) {
  if (f.in.magicSword == 0) {
    playerLatches.magicSword = 0;
    return;
  }
  if (progress.magicSwordLevel > 0) {
    const int cost = MagicSwordCost();
    if (progress.magic > cost && playerLatches.magicSword == 0 && player.swordState == 0 &&
        player.dashState != 1) {
      player.swordState = 1;
      PlaySoundEffect(se_sword);
      progress.magic -= cost;
    }
  }
  playerLatches.magicSword = 1;
}

// Step 4: a swing on the ground roots the player.
void LockForSwing(UpdateFrame& f) {
  if (player.swordState <= 0) return;
  f.in.shot = 0;
  if (Airborne()) return;
  f.in.jump = 0;
  f.in.dash = 0;
  player.dashState = 0;
  f.noSteering = true;
  f.skipDash = true;
}

// Step 5: a dash starts only on the ground and carries on into a jump.
void UpdateDash(UpdateFrame& f) {
  if (f.skipDash) return;
  if (f.in.dash == 0 || !Owns(HoverDash)) {
    player.dashState = 0;
    return;
  }
  if (progress.magic < kDashMinMagic) {
    progress.magic = 0.0;
    player.dashState = 0;
  } else if (!Airborne()) {
    player.dashState = 1;
    f.in.shot = 0;
    player.velX = player.facing * kDashSpeed;
  }
}

// Step 6: Down + Jump drops through a one-way floor instead of jumping.
void StartJump(const UpdateFrame& f) {
  if (f.in.jump != 0 && !Airborne() && playerLatches.jump == 0) {
    player.airborne = 1;
    if (f.in.down != 0 && PlayerQuery(kQueryMayDrop) == 1) {
      player.velY = kFallStartSpeed;
      player.passRow = (player.posY + 2 * kTilePixels) / kTilePixels;
    } else {
      player.velY = Owns(JumpUp) ? kJumpSpeedJumpUp : kJumpSpeed;
      PlaySoundEffect(se_jump01);
      if (player.dashState > 0) player.dashState = 2;
    }
  }
  playerLatches.jump = f.in.jump != 0 ? 1 : 0;
}

// Step 7: letting go of Jump ends the rise, unless a map change gave the upward speed.
void CutJump(const UpdateFrame& f) {
  if (player.velY < 0 && f.in.jump == 0 && player.carriedJump == 0) player.velY = kJumpCutSpeed;
}

// Step 8.
void WalkOffLedge() {
  if (PlayerQuery(kQueryGround) == 0 && !Airborne()) {
    player.velY = kFallStartSpeed;
    player.airborne = 1;
    player.dashState = 0;
  }
}

void ApplyFriction() {
  if (std::abs(player.velX) < kRunAccel) {
    player.velX = 0.0;
  } else {
    player.velX += player.velX > 0 ? -kRunAccel : kRunAccel;
  }
}

// Step 9: a running dash ignores the controls entirely.
void SteerHorizontally(UpdateFrame& f) {
  if (player.dashState == 1) return;
  double top = Owns(SpeedUp) ? kTopSpeedSpeedUp : kTopSpeed;
  if (player.dashState == 2) top = kDashSpeed;
  if (!f.noSteering && f.in.left != 0) {
    player.velX = std::max(player.velX - kRunAccel, -top);
    player.facing = -1;
    f.moving = true;
  }
  if (!f.noSteering && f.in.right != 0) {
    player.velX = std::min(player.velX + kRunAccel, top);
    player.facing = 1;
    f.moving = true;
  }
  if (f.moving) return;
  f.wantsCrouch = f.in.down != 0 && (Riding() || !Airborne());
  ApplyFriction();
}

// Step 10: walls push the player back to the middle of its tile column.
void MoveHorizontally() {
  player.exactX += player.velX;
  if (PlayerQuery(kQueryLeftWall) == 1) {
    player.exactX += kTilePixels / 2 - TruncPixel(player.exactX) % kTilePixels;
  }
  if (PlayerQuery(kQueryRightWall) == 1) {
    player.exactX -= TruncPixel(player.exactX) % kTilePixels - kTilePixels / 2;
  }
}

// Step 11: velY is left as it is on landing; only a new fall or jump reads it again.
void MoveVertically() {
  if (!Airborne()) return;
  player.exactY += player.velY;
  if (player.velY < 0 && PlayerQuery(kQueryCeiling) == 1) {
    player.velY = kJumpCutSpeed;
    player.exactY += kTilePixels - TruncPixel(player.exactY) % kTilePixels;
  } else if (player.velY > 0 && PlayerQuery(kQueryGround) == 1) {
    player.exactY -= TruncPixel(player.exactY) % kTilePixels;
    player.airborne = 0;
    player.carriedJump = 0;
    player.swordState = 0;
    PlaySoundEffect(se_jump02);
  }
  player.velY = std::min(player.velY + kGravity, kMaxFallSpeed);
}

// Step 13.
void ChoosePose(const UpdateFrame& f) {
  const bool inAir = Airborne() && !Riding();
  if (player.swordState == 0) {
    if (player.dashState == 1) SetPose(kPoseDash);
    else if (inAir) SetPose(player.velY < 0 ? kPoseRise : kPoseFall);
    else if (f.wantsCrouch) SetPose(kPoseCrouch);
    else SetPose(f.moving ? kPoseRun : kPoseStand);
  } else if (player.poseId < kPoseSwing) {
    if (inAir) SetPose(kPoseJumpSwing);
    else if (f.wantsCrouch) SetPose(kPoseCrouchSwing);
    else SetPose(kPoseSwing);
  }
  if (player.dashState == 1) SetPose(kPoseDash);
}

int CycledShot(int direction) {
  int kind = player.currentShot;
  for (int i = 0; i < kShotKinds; ++i) {
    kind = ((kind + direction) % kShotKinds + kShotKinds) % kShotKinds;
    if (progress.shotLevel[kind] != 0) break;
  }
  return kind;
}

int DirectShot(const HeldInput& in) {
  int kind = 0;
  if (in.left != 0) kind = 1;
  if (in.right != 0) kind = 2;
  if (in.up != 0) kind = 3;
  if (in.down != 0) kind = 4;
  return progress.shotLevel[kind] != 0 ? kind : 0;
}

// Step 14.
void ChangeShot(const UpdateFrame& f) {
  if (f.in.shotChange == 0) {
    playerLatches.shotChange = 0;
    return;
  }
  if (playerLatches.shotChange != 0) return;
  const int previous = player.currentShot;
  switch (settings.shotChangeMethod) {
    case kSelectWindowMethod: player.shotSelectRequest = 1; break;
    case kCycleMethod: player.currentShot = CycledShot(f.in.holdDown != 0 ? -1 : 1); break;
    case kDirectMethod: player.currentShot = DirectShot(f.in); break;
    default: break;
  }
  playerLatches.shotChange = 1;
  if (player.currentShot != previous) ShowShotChange();
  player.gatlingPhase = 0;
  player.shotRepeat = 0;
}

// Step 15: a press during the cooldown stays requested (shotRepeat) and fires when it ends.
void Shoot(const UpdateFrame& f) {
  if (player.shotCooldown > 0) player.shotCooldown -= 1;
  if (f.in.shot == 0 && player.shotRepeat != 1) {
    playerLatches.shot = 0;
    return;
  }
  if (playerLatches.shot == 0 || player.shotRepeat == 1) {
    FireShot(player.currentShot);
    playerLatches.shot = 1;
  }
}

// Step 16.
void RecoverMagic() {
  if (player.dashState != 0) {
    progress.magic = std::max(progress.magic - kDashDrain, 0.0);
    return;
  }
  const int level = progress.magicRecoveryLevel;
  const double gain = mapRecord.mapFlags[kMapFlagSlowMagic] == 1
                          ? (level + 1) * kCursedRecoveryPerLevel
                          : level * kMagicRecoveryPerLevel + kMagicRecoveryBase;
  progress.magic = std::min(progress.magic + gain, static_cast<double>(progress.magicMax));
}

// Step 17: won coins are counted in one per frame, each with its sound.
void CountInCoin() {
  if (progress.pendingCoins <= 0) return;
  progress.pendingCoins -= 1;
  PlaySoundEffect(se_itemget01);
  GainCoins(1);
}

bool OutsideField() {
  return player.posX < kEdgeLeft || player.posX > kEdgeRight || player.posY < kEdgeTop ||
         player.posY > kEdgeBottom;
}

}  // namespace

int MagicSwordCost() { return SwordLevel() / 3 + kSwordBaseCost; }

void UpdatePlayer() {
  if (player.gameOver == 1) return;           // 1. frozen once dead
  UpdateFrame f;
  f.in = ReadHeldInput();
  RunDemoPlay(f);                             // 2. demo play drives the input
  StartMagicSword(f);                         // 3. the magic sword
  LockForSwing(f);                            // 4. a swing locks shots (and, grounded, more)
  UpdateDash(f);                              // 5. the dash
  StartJump(f);                               // 6. jump or drop through
  CutJump(f);                                 // 7. the jump cut
  WalkOffLedge();                             // 8. walking off a ledge
  SteerHorizontally(f);                       // 9. running, crouching and friction
  MoveHorizontally();                         // 10. walls
  MoveVertically();                           // 11. ceiling, landing and gravity
  player.posX = TruncPixel(player.exactX);    // 12. the integer position
  player.posY = TruncPixel(player.exactY);
  ChoosePose(f);                              // 13. the pose
  ChangeShot(f);                              // 14. shot change
  Shoot(f);                                   // 15. firing
  RecoverMagic();                             // 16. magic recovery or the dash's drain
  CountInCoin();                              // 17. coins
  if (progress.life <= 0 && player.gameOver == 0) {  // 18. death, or leaving the field
    StartDeath();
    return;
  }
  if (OutsideField()) ChangeMapAtEdge(0);
}
