// The effect pass: every live effect drawn additively, one sheet cell per play frame.
#include <span>

#include "platform/kit.h"
#include "player/player_state.h"
#include "player/pools.h"
#include "shell/assets.h"
#include "world/world_state.h"

namespace {

constexpr int kShotFlashHalf = 20;  // half of the 40 x 40 muzzle-flash cell
constexpr int kShotChangeX = 4;     // over the HUD's shot icon
constexpr int kShotChangeY = 4;
constexpr int kRotatedTransparent = 1;

// The sheet of an effect kind; empty for a kind outside 0-14.
std::span<const int> EffectSheet(int kind) {
  // Kinds 0-4 index the shot-flash sheets directly. An empty span makes every frame fail the
  // bounds check in DrawOneEffect, so an unknown kind draws nothing but still runs out its frames.
  const SharedPictures& p = pictures;
  switch (kind) {
    case 0: case 1: case 2: case 3: case 4: return p.efShot[kind];
    case kEffectShotChange: return p.efBulletChange;
    case kEffectSwordHit: return p.efSwordHit01;
    case kEffectShotStop: return p.efHit01;
    case kEffectPlayerHurt: return p.efHit02;
    case kEffectEnemyHit: return p.efHit03;
    case kEffectExplosion: return p.efBom01;
    case kEffectBlast: return p.efHitBlast;
    case kEffectBlockBreak: return p.efBlockBreak;
    case kEffectBlockCreate: return p.efBlockCreate;
    case kEffectBulletChange: return p.efBulletChange;
    default: return {};
  }
}

void DrawOneEffect(const Effect& e) {
  const std::span<const int> sheet = EffectSheet(e.kind);
  if (e.frame < 0 || e.frame >= static_cast<int>(sheet.size())) return;
  const int cell = sheet[e.frame];
  // Kinds 0-4 store x relative to player.posX, so a muzzle flash follows the player sideways while
  // its y stays fixed.
  const bool followsPlayer = e.kind >= 0 && e.kind <= 4;
  const int sx = TruncPixel(e.x) + (followsPlayer ? player.posX : 0) - camera.x;
  const int sy = TruncPixel(e.y) - camera.y;
  if (followsPlayer) {
    // Level flashes (angle 0) keep the sheet's own look, mirrored for the left.
    if (e.angle != 0.0) {
      // The rotated draw takes a centre, so 20 is added to reach the middle of the 40 x 40 cell.
      DrawImageRotated(sx + kShotFlashHalf, sy + kShotFlashHalf, 1.0, e.angle, cell, 0, 0);
    } else if (e.dir > 0) {
      DrawImage(sx, sy, cell, 0);
    } else {
      DrawImageMirrored(sx, sy, cell, 0);
    }
    return;
  }
  switch (e.kind) {
    // Drawn at a fixed screen position, ignoring the camera and the effect's own position.
    case kEffectShotChange: DrawImage(kShotChangeX, kShotChangeY, cell, 1); return;
    case kEffectShotStop:
    case kEffectPlayerHurt: DrawImage(sx, sy, cell, 1); return;
    default: DrawImageRotated(sx, sy, e.scale, e.angle, cell, kRotatedTransparent, 0); return;
  }
}

}  // namespace

// Each call draws every live effect once, then advances it one frame. An effect retires when frame
// reaches frameCount, so an 8-frame spark is drawn on frames 0-7. The loop stops as soon as
// liveEffects reaches 0.
void DrawEffects() {
  if (pools.liveEffects < 1) return;
  SetBlendMode(kBlendAdd, 255);
  for (Effect& e : pools.effects) {
    if (pools.liveEffects <= 0) break;
    if (e.active == 0) continue;
    DrawOneEffect(e);
    e.frame += 1;
    if (e.frame >= e.frameCount) {
      e.active = 0;
      pools.liveEffects -= 1;
    }
  }
  // Restores opaque drawing for the passes that follow.
  SetBlendMode(kBlendOpaque, 0);
}

void SpawnHitSpark(int centreX, int centreY) {
  constexpr int kSparkFrames = 8;
  const int slot = FindFreeSlot(kPoolEffects);
  if (slot < 0) return;
  // Fields in order: kind, frame count, dir, angle, scale, x, y.
  EffectSpec spec{kEffectSwordHit, kSparkFrames, 1, 0.0, 1.0, 0.0, 0.0};
  spec.angle = RandomAngle();
  const int spread = RandomUpTo(3);  // two draws, in this order
  // Scale is 1.4 plus 0.1 times the difference of the two draws: draws of 3 then 0 give 1.7, and 0
  // then 3 give 1.1.
  spec.scale = 1.4 + 0.1 * (spread - RandomUpTo(3));
  spec.x = centreX;
  spec.y = centreY;
  ActivateEffect(slot, spec);
}
