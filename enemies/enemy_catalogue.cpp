// Looking kinds up by name and writing a template slot from the catalogue tables; the needle
// traps of slots 11-15.
#include "enemies/enemy_catalogue.h"

#include "platform/kit.h"
#include "scenes/title.h"
#include "shell/shell_state.h"

namespace {

// Side of the square trap in pixels; the hit box set below runs from 1 to one pixel short of this
// on both axes.
constexpr int kNeedleTrapSize = 32;       // pixels
constexpr int kNeedleTrapLife = 999;
constexpr int kNeedleTrapContactDamage = 20;
constexpr int kNeedleTrapReloadDelay = 100;

// Each handle is deleted and then set to -1, so a slot freed twice or reloaded holds no stale
// image handle.
void FreeSheet(int slot) {
  for (int& handle : enemySheets[slot]) {
    DeleteImage(handle);
    handle = -1;
  }
}

// One row of `cells` unscaled cells.
void CutSheet(int slot, const char* file, int cells, int cellWidth, int cellHeight) {
  // The old images are freed first, so writing a slot again does not leave the previous kind's
  // sheet loaded.
  FreeSheet(slot);
  const TextBuffer path = GamePath(TextBuffer("\\data\\") + file);
  // The sheet is cut into a single row: `cells` cells across, all of them in that row, each
  // cellWidth by cellHeight.
  LoadSpriteSheet(path.c_str(), cells, cells, 1, cellWidth, cellHeight, enemySheets[slot].data());
}

void WriteKindValues(const EnemyKindInfo& kind, int altMode, Enemy& t) {
  // The alternative width is used only in mode 1 and only when it is set; for example, cellWidth
  // 48 and altCellWidth 64 give 64 in mode 1 and 48 otherwise.
  t.width = (altMode == 1 && kind.altCellWidth != 0) ? kind.altCellWidth : kind.cellWidth;
  t.height = kind.cellHeight;
  t.hitLeft = kind.hitLeft;
  t.hitTop = kind.hitTop;
  t.hitRight = kind.hitRight;
  t.hitBottom = kind.hitBottom;
  t.muzzleX = kind.muzzleX;
  t.muzzleY = kind.muzzleY;
  t.flying = kind.flying;
  t.ghost = kind.ghost;
  t.drawAlpha = kind.drawAlpha;
  for (int k = 0; k < kEnemyAnimSteps; ++k) {
    t.animCells[k] = kind.anim[k].cell;
    t.animDurations[k] = kind.anim[k].duration;
  }
}

// Every value takes the alt half in mode 1 and the normal half in any other mode.
void WriteVariantValues(const EnemyVariantInfo& v, int altMode, Enemy& t) {
  t.scale = v.scale.Get(altMode);
  t.pattern = v.pattern.Get(altMode);
  t.moveSpeed = v.moveSpeed.Get(altMode);
  t.verticalSpeed = v.verticalSpeed.Get(altMode);
  t.life = v.life.Get(altMode);
  t.contactDamage = v.contactDamage.Get(altMode);
  t.burstCount = v.burstCount.Get(altMode);
  t.volleyCount = v.volleyCount.Get(altMode);
  t.spreadDivisor = v.spreadDivisor.Get(altMode);
  t.reloadDelay = v.reloadDelay.Get(altMode);
  t.aimMode = v.aimMode.Get(altMode);
  t.bulletSpeed = v.bulletSpeed.Get(altMode);
  t.bulletShape = v.bulletShape.Get(altMode);
  t.bulletKind = v.bulletKind.Get(altMode);
  t.bulletDamage = v.bulletDamage.Get(altMode);
  t.dropChance = v.dropChance.Get(altMode);
  t.dropTable = v.dropTable.Get(altMode);
  t.bossIndex = v.bossIndex.Get(altMode);
  t.superArmour = v.superArmour.Get(altMode);
  t.guard = v.guard.Get(altMode);
  t.resist = v.resist.Get(altMode).factor;
  // A drawAlpha of -1 keeps the value the kind wrote, so this must run after WriteKindValues.
  if (v.drawAlpha >= 0) t.drawAlpha = v.drawAlpha;
}

}  // namespace

// A linear search that returns the first row whose name matches exactly.
const EnemyKindInfo* FindEnemyKind(std::string_view name) {
  for (const EnemyKindInfo& kind : EnemyKinds()) {
    if (name == kind.name) return &kind;
  }
  return nullptr;
}

const EnemyVariantInfo* FindEnemyVariant(std::string_view name, int variant) {
  for (const EnemyVariantInfo& row : EnemyVariants()) {
    // The variant number and the kind name must both match.
    if (row.variant == variant && name == row.kind) return &row;
  }
  return nullptr;
}

void SetupEnemyTemplate(std::string_view name, int variant, int slot) {
  // Slots from kEnemySetSlots upward are left untouched here, including the needle-trap slots.
  if (slot < 0 || slot >= kEnemySetSlots) return;
  const EnemyKindInfo* kind = FindEnemyKind(name);
  const EnemyVariantInfo* row = FindEnemyVariant(name, variant);
  if (kind == nullptr || row == nullptr) return;
  // The mode is read once so that the kind, the variant and the sheet width all come from the same
  // catalogue.
  const int altMode = title.altMode;
  Enemy& t = enemyTemplates[slot];
  t.kindSlot = slot;
  WriteKindValues(*kind, altMode, t);
  WriteVariantValues(*row, altMode, t);
  // Cut at the unscaled cell size: the scale only enlarges sizes and the drawing.
  CutSheet(slot, row->sheet, kind->cells, t.width, kind->cellHeight);
}

void SetupNeedleTraps() {
  // One trap row is read per slot, kNeedleTrapCount in all.
  const auto traps = NeedleTraps();
  for (int n = 0; n < kNeedleTrapCount; ++n) {
    // Each trap starts from a default Enemy, so nothing carries over from one trap to the next.
    Enemy t;
    // All five traps carry the first trap slot as their kindSlot, not their own slot.
    t.kindSlot = kNeedleTrapFirstSlot;
    t.width = kNeedleTrapSize;
    t.height = kNeedleTrapSize;
    t.hitLeft = 1;
    t.hitTop = 1;
    t.hitRight = kNeedleTrapSize - 1;
    t.hitBottom = kNeedleTrapSize - 1;
    t.life = kNeedleTrapLife;
    t.lifeMax = kNeedleTrapLife;
    t.contactDamage = kNeedleTrapContactDamage;
    t.reloadDelay = kNeedleTrapReloadDelay;
    t.pattern = traps[n].pattern;
    t.moveSpeed = traps[n].moveSpeed;
    t.verticalSpeed = traps[n].verticalSpeed;
    t.flying = 1;
    t.resist.fill(0.0);  // every weapon is blocked
    enemyTemplates[kNeedleTrapFirstSlot + n] = t;
  }
}
