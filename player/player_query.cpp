// The player-versus-tile probes, with what standing on a tile does: passing one-way floors,
// spikes and crumbling floors, and the field icons.
#include "items/progress.h"
#include "platform/kit.h"
#include "player/damage.h"
#include "player/player.h"
#include "player/player_state.h"
#include "player/pools.h"
#include "shell/assets.h"
#include "world/tile_map.h"

namespace {

constexpr int kSolidAbove = 10;  // attributes above this are solid
constexpr int kFootLeft = 18;    // feet and ceiling points, from the cell's left edge
constexpr int kFootRight = 44;
constexpr int kLeftWallX = 16;
constexpr int kRightWallX = 48;
constexpr int kWallPointsY[3] = {8, 32, 56};
constexpr int kHighAboveField = -48;  // the walls reach up indefinitely above the field
constexpr int kOneWayThreshold = 10;  // floor threshold in the row being passed
constexpr int kFloorThreshold = 9;
constexpr int kIconProbeX = 32;
constexpr int kIconProbeY = 16;
constexpr double kCrumbleEffectScale = 1.5;

bool Solid(int x, int y) { return TileAttrAt(x, y) > kSolidAbove; }

bool Wall(int x, int y, int wallX) {
  if (y < kHighAboveField) return true;
  for (const int dy : kWallPointsY) {
    if (Solid(x + wallX, y + dy)) return true;
  }
  return false;
}

// The other foot must stand on something for one spiked foot to hurt.
void CheckSpikes(int a, int b, int threshold) {
  if (a != kAttrSpikes && b != kAttrSpikes) return;
  if (player.invulnTimer >= 1 || player.dashState >= 1 || player.airborne != 0) return;
  const bool both = a == kAttrSpikes && b == kAttrSpikes;
  const int other = a == kAttrSpikes ? b : a;
  if (!both && other > threshold) return;
  HurtPlayer(kSpikeDamage, kSpikeInvulnFrames, 0, player.posX, player.posY + kTilePixels);
}

void CrumbleTile(int column, int row) {
  const int slot = FindFreeSlot(kPoolBlocks);
  if (slot < 0) return;
  pools.blocks[slot] = {column, row, kCrumbleFrames, kBlockCrumbled, 1};
  SetTileId(column, row, kTileBlock);
  pools.liveBlocks += 1;
  const int effect = FindFreeSlot(kPoolEffects);
  if (effect >= 0) {
    EffectSpec spec{kEffectBlockCreate, 16, 1, 0.0, kCrumbleEffectScale, 0.0, 0.0};
    spec.angle = RandomAngle();
    spec.x = column * kTilePixels + kTilePixels / 2;
    spec.y = row * kTilePixels + kTilePixels / 2;
    ActivateEffect(effect, spec);
  }
  PlaySoundEffect(se_blockchange);
}

void CheckCrumbling(int x, int y, int a, int b, int row) {
  if (player.dashState != 0 || player.airborne != 0) return;
  if (a == kAttrCrumbling) CrumbleTile((x + kFootLeft) / kTilePixels, row);
  if (b == kAttrCrumbling) CrumbleTile((x + kFootRight) / kTilePixels, row);
}

int Ground(int x, int y) {
  const int feetY = y + 2 * kTilePixels;
  const int a = TileAttrAt(x + kFootLeft, feetY);
  const int b = TileAttrAt(x + kFootRight, feetY);
  const int row = feetY / kTilePixels;
  // Rising through a one-way floor remembers its row, so it does not catch the feet there.
  if (player.velY < 0 && a <= kSolidAbove + 1 && b <= kSolidAbove + 1) player.passRow = row;
  int threshold = kOneWayThreshold;
  if (row != player.passRow) {
    threshold = kFloorThreshold;
    player.passRow = kNoPassRow;
  }
  const int result = (a > threshold || b > threshold) ? 1 : 0;
  CheckSpikes(a, b, threshold);
  CheckCrumbling(x, y, a, b, row);
  return result;
}

int FieldIcon(int x, int y) {
  const int t = TileAttrAt(x + kIconProbeX, y + kIconProbeY);
  if (t < kAttrFirstFieldIcon || t > kAttrLastFieldIcon) {
    fieldIcon.fieldIconType = 0;
    return 0;
  }
  if (t != fieldIcon.fieldIconType) {
    fieldIcon.fieldIconType = t;
    fieldIcon.growCounter = 0;
    PlaySoundEffect(se_fieldicon);
  }
  return 1;
}

}  // namespace

int PlayerQuery(int kind) {
  const int x = TruncPixel(player.exactX);
  const int y = TruncPixel(player.exactY);
  switch (kind) {
    case kQueryLeftWall: return Wall(x, y, kLeftWallX) ? 1 : 0;
    case kQueryRightWall: return Wall(x, y, kRightWallX) ? 1 : 0;
    case kQueryCeiling: return (Solid(x + kFootLeft, y) || Solid(x + kFootRight, y)) ? 1 : 0;
    case kQueryGround: return Ground(x, y);
    case kQueryMayDrop: {
      const int feetY = y + 2 * kTilePixels;
      return (!Solid(x + kFootLeft, feetY) && !Solid(x + kFootRight, feetY)) ? 1 : 0;
    }
    case kQueryFieldIcon: return FieldIcon(x, y);
    default: return 0;
  }
}
