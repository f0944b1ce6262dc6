// FireShot: aim, origin, cost, the shots of each kind, the muzzle flash and the cooldown.
#include <algorithm>
#include <cmath>

#include "items/progress.h"
#include "platform/kit.h"
#include "player/player.h"
#include "player/player_state.h"
#include "player/pools.h"
#include "player/shots.h"
#include "shell/assets.h"
#include "shell/input.h"

namespace {

// The fan steps as the game stores them, in single precision.
constexpr double kFan30 = 0.5235987901687622;
constexpr double kFan60 = 1.0471975803375244;
constexpr int kStrongLevel = 4;    // from this level shots take the stronger look
constexpr int kMasterLevel = 8;    // from this level every kind fires more
constexpr int kStrongVariant = 3;
constexpr int kFlashFrames = 8;
constexpr int kShotPoseFrames = 20;
constexpr int kShotPoseRefire = 17;
constexpr int kWaveTimer = 8;
constexpr double kBlastFall = 0.25;

// angle is atan2(a, facing) in screen coordinates, where negative y is up: level and facing left
// gives pi, up and facing right gives -pi/4.
struct Aim {
  int a = 0;  // -1 up, 0 level, +1 down
  double angle = 0.0;
  int ox = 0;  // origin relative to (posX, posY)
  int oy = 0;
};

// One shot's own values; the position and look come from the aim.
struct ShotSpec {
  double angle = 0.0;
  double speed = 0.0;
  int power = 0;
  int life = 0;
  int stun = 0;
  int variant = 0;
  double accelX = 0.0;
  double accelY = 0.0;
  int waveTimer = 0;
};

Aim TakeAim() {
  Aim aim;
  // Down counts only while not crouching, but holdDown forces it even while crouching; either one
  // overrides Up because it is applied later.
  if ((padBits & kPadUp) != 0) aim.a = -1;
  if ((padBits & kPadDown) != 0 && player.crouching == 0) aim.a = 1;
  if (actionFlags.holdDown != 0) aim.a = 1;
  const int facing = player.facing;
  aim.angle = std::atan2(static_cast<double>(aim.a), static_cast<double>(facing));
  // Worked origins facing right, standing: level gives (56, 7), up gives (48, -11) and down gives
  // (43, 34). Running adds 5 forward and 2 down, the crouch pose 1 forward, and each unit of
  // player.crouching adds 14 to oy.
  aim.ox = facing > 0 ? 56 : -16;
  aim.oy = 14 * player.crouching + 18 * aim.a + 7;
  if (aim.a < 1) {
    aim.ox += 8 * aim.a * facing;
  } else {
    aim.ox -= 13 * facing;
    aim.oy += 9;
  }
  if (player.poseId == kPoseRun) {
    aim.ox += 5 * facing;
    aim.oy += 2;
  } else if (player.poseId == kPoseCrouch) {
    aim.ox += facing;
  }
  return aim;
}

// A full pool loses the shot; everything else about the firing still happens.
void MakeShot(int kind, const Aim& aim, const ShotSpec& spec) {
  const int slot = FindFreeSlot(kPoolShots);
  if (slot < 0) return;
  PlayerShot& s = pools.shots[slot];
  // The slot is reset before it is filled, so fields not set here start from PlayerShot's
  // defaults.
  s = PlayerShot{};
  s.x = player.posX + aim.ox;
  s.y = player.posY + aim.oy;
  s.angle = spec.angle;
  s.velX = spec.speed * std::cos(spec.angle);
  s.velY = spec.speed * std::sin(spec.angle);
  s.accelX = spec.accelX;
  s.accelY = spec.accelY;
  s.animFrame = RandomUpTo(2);
  s.animTick = 0;
  // Each kind owns a row of sprite cells, and spriteVariant picks the look within it.
  s.spriteBase = kShotSpriteRow * kind;
  s.spriteVariant = spec.variant;
  s.power = spec.power;
  s.life = spec.life;
  s.stun = spec.stun;
  s.waveTimer = spec.waveTimer;
  s.active = 1;
  pools.liveShots += 1;
}

int StrongVariant(int level) { return level >= kStrongLevel ? kStrongVariant : 0; }

// One burst step; returns the cooldown and leaves gatlingPhase and shotRepeat for the next.
int FireGatling(const Aim& aim, int level) {
  static constexpr double kSpeed[3] = {10.0, 9.0, 8.0};
  // By phase: speeds 10, 9 and 8 and powers 3L+15, 2L+14 and 2L+12, so level 8 gives 39, 30 and
  // 28.
  const int powers[3] = {3 * level + 15, 2 * level + 14, 2 * level + 12};
  int phase = player.gatlingPhase;
  // An out-of-range phase restarts the burst at its first shot.
  if (phase < 0 || phase > 2) phase = 0;
  ShotSpec spec;
  spec.angle = aim.angle;
  spec.speed = kSpeed[phase];
  spec.power = powers[phase];
  spec.life = level + 20;
  spec.stun = 2;
  spec.variant = phase == 0 ? StrongVariant(level) : 0;
  MakeShot(kShotGatling, aim, spec);
  // Phase 0 continues with cooldown 3. Phase 1 ends the burst with cooldown 6 below level 8; from
  // level 8 it goes on to phase 2 with 3, and phase 2 ends the burst with 3.
  if (phase == 0) {
    player.gatlingPhase = 1;
    return 3;
  }
  if (phase == 1 && level >= kMasterLevel) {
    player.gatlingPhase = 2;
    return 3;
  }
  player.gatlingPhase = 0;
  // Clearing shotRepeat ends the burst.
  player.shotRepeat = 0;
  return phase == 1 ? 6 : 3;
}

void FireStorm(const Aim& aim, int level) {
  ShotSpec spec;
  spec.speed = 8.0;
  spec.power = 2 * level + 20;
  spec.life = level + 20;
  spec.stun = 4;
  spec.variant = StrongVariant(level);
  const double fan5[5] = {-kFan60, -kFan30, 0.0, kFan30, kFan60};
  // Below level 8 only the middle three angles fire (-30, 0 and +30 degrees off the aim); from
  // level 8 all five fire, adding ±60.
  const int first = level >= kMasterLevel ? 0 : 1;
  const int last = level >= kMasterLevel ? 4 : 3;
  for (int i = first; i <= last; ++i) {
    spec.angle = aim.angle + fan5[i];
    MakeShot(kShotStorm, aim, spec);
  }
}

// Two shots drift apart and back; from the master level each pass adds a straight one.
void FireWave(const Aim& aim, int level) {
  // Each pass holds h, i and d, and the two passes mirror each other.
  static constexpr int kPasses[2][3] = {{-1, -4, -8}, {1, 4, 8}};
  const int facing = player.facing;
  for (const auto& pass : kPasses) {
    const int h = pass[0];
    const int i = pass[1];
    const int d = pass[2];
    ShotSpec spec;
    spec.angle = aim.angle;
    spec.speed = 8.0;
    spec.power = 2 * level + 18;
    spec.life = level + 44;
    spec.stun = 3;
    spec.variant = StrongVariant(level);
    spec.waveTimer = kWaveTimer;
    // For a level aim accelY is -8 on one pass and +8 on the other, so the pair splits up and
    // down. Aimed up or down, accelX is ±4 times facing times h and accelY is i: aimed up facing
    // right, the passes get (-4, -4) and (4, 4).
    if (aim.a == 0) {
      spec.accelY = d;
    } else {
      spec.accelX = (aim.a < 0 ? 4 : -4) * facing * h;
      spec.accelY = i;
    }
    MakeShot(kShotWave, aim, spec);
    if (level < kMasterLevel) continue;
    // The straight shot reuses the wave's spec with no acceleration, no wave timer and less power,
    // one per pass, so level 8 fires four shots.
    spec.power = 2 * level + 12;
    spec.accelX = 0.0;
    spec.accelY = 0.0;
    spec.waveTimer = 0;
    MakeShot(kShotWave, aim, spec);
  }
}

void FireBlast(const Aim& aim, int level) {
  ShotSpec spec;
  spec.angle = aim.angle;
  spec.speed = 8.0;
  spec.power = 5 * level + 24;
  spec.life = level + 128;
  spec.stun = 5;
  spec.variant = StrongVariant(level);
  // An accelY of 0.25 pulls the shot downward, positive y being down.
  spec.accelY = kBlastFall;
  MakeShot(kShotBlast, aim, spec);
}

void FireCreate(const Aim& aim, int level) {
  ShotSpec spec;
  spec.angle = aim.angle;
  spec.speed = 5.0;
  spec.power = 2 * level + 18;
  spec.life = 2 * level + 32;
  spec.stun = 20;
  spec.variant = StrongVariant(level);
  MakeShot(kShotCreate, aim, spec);
}

// Makes the kind's shots; returns its cooldown in frames.
int MakeShotsOfKind(int kind, const Aim& aim, int level) {
  switch (kind) {
    case kShotGatling: return FireGatling(aim, level);
    case kShotStorm: FireStorm(aim, level); return 9;
    case kShotWave: FireWave(aim, level); return 8;
    case kShotBlast: FireBlast(aim, level); return 16;
    // The default covers kShotCreate; FireShot passes only kinds in range.
    default: FireCreate(aim, level); return 14;
  }
}

void SpawnMuzzleFlash(int kind, const Aim& aim) {
  EffectSpec flash;
  // Flash kinds line up with shot kinds 0-4, which DrawOneEffect treats as following the player,
  // so x stays relative to posX while y is absolute.
  flash.kind = kEffectShotFlash + kind;
  flash.frameCount = kFlashFrames;
  flash.dir = player.facing;
  flash.angle = aim.angle;
  flash.scale = 1.0;
  flash.x = aim.ox - (player.facing > 0 ? 10 : 6);
  flash.y = player.posY + aim.oy - 8;
  SpawnEffect(flash);
}

}  // namespace

int ShotLevelOf(int kind) {
  // An out-of-range kind has level 0; stored levels are clamped to 0..kLevelCeiling.
  if (kind < kShotGatling || kind > kShotCreate) return 0;
  return std::clamp(progress.shotLevel[kind], 0, kLevelCeiling);
}

int SwordLevel() { return std::clamp(progress.magicSwordLevel, 0, kLevelCeiling); }

double ShotCost(int kind, int level) {
  switch (kind) {
    case kShotGatling: {
      // Gatling above level 7 costs 30% less: level 7 costs 2.95, and level 8 costs 3.1 * 0.7 =
      // 2.17.
      const double cost = 1.9 + 0.15 * level;
      return level > 7 ? cost * 0.7 : cost;
    }
    case kShotStorm: return 4.3 + 0.25 * level;
    case kShotWave: return 4.0 + 0.2 * level;
    case kShotBlast: return 7.2 + 0.3 * level;
    case kShotCreate: return 4.8 + 0.25 * level;
    default: return 0.0;
  }
}

void FireShot(int kind) {
  if (kind < kShotGatling || kind > kShotCreate) return;
  const int level = ShotLevelOf(kind);
  // shotRepeat is set before the cooldown check, so a press made during the cooldown stays
  // requested.
  player.shotRepeat = 1;                       // 1. wait out the cooldown, still requested
  if (player.shotCooldown > 0) return;
  const Aim aim = TakeAim();                   // 2-3. aim and origin
  const double cost = ShotCost(kind, level);   // 4. not enough magic: the press is spent
  // With magic below the cost, magic is left unchanged, the request is dropped and nothing is
  // fired or shown.
  if (progress.magic < cost) {
    player.shotRepeat = 0;
    return;
  }
  // Magic is spent before any shot is made, so a full shot pool still costs magic.
  progress.magic -= cost;
  if (kind != kShotGatling) player.shotRepeat = 0;
  const int cooldown = MakeShotsOfKind(kind, aim, level);  // 5. the shots
  SpawnMuzzleFlash(kind, aim);                 // 6. muzzle flash
  player.aimDir = aim.a < 0 ? 2 : (aim.a == 0 ? 1 : 3);    // 7. shooting pose
  // A refire while the pose is still showing restarts the timer at 17, a value BodySheet already
  // treats as the later shooting sheet, so the early frames are not shown again.
  player.shotPoseTimer = player.shotPoseTimer >= 1 ? kShotPoseRefire : kShotPoseFrames;
  player.shotCooldown = cooldown;              // 8. cooldown and sound
  // Shot sounds run in kind order from se_shot01.
  PlaySoundEffect(static_cast<SoundEffect>(se_shot01 + kind));
}

// A 16-frame effect drawn over the HUD's shot icon, plus the change sound.
void ShowShotChange() {
  EffectSpec spec;
  spec.kind = kEffectShotChange;
  spec.frameCount = 16;
  SpawnEffect(spec);
  PlaySoundEffect(se_change);
}
