// The enemy catalogue: the 29 kinds with their shared values, every colour variant in the
// normal and the alternative catalogue, the twelve enemy sets and the five needle traps.
// SetupEnemyTemplate reads these tables; nothing about an enemy kind lives in code.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "enemies/enemy.h"

// A value of the normal catalogue and of the alternative one (the same unless written twice).
template <typename T>
struct CatalogueValue {
  T normal{};
  T alt{};
  constexpr CatalogueValue() = default;
  // Implicit on purpose: a row writes 52 where both catalogues agree and {52, 128} where not.
  constexpr CatalogueValue(T both) : normal(both), alt(both) {}
  constexpr CatalogueValue(T normalValue, T altValue) : normal(normalValue), alt(altValue) {}
  constexpr T Get(int altMode) const { return altMode == 1 ? alt : normal; }
};

struct ResistSet {
  std::array<double, kWeaponClassCount> factor{};
};

struct EnemyAnimStep {
  int cell = 0;
  int duration = 0;  // frames; 0 ends a loop
};

// Values shared by every variant of a kind. Sizes and the hit box are unscaled cell pixels.
struct EnemyKindInfo {
  const char* name;
  int cells;
  int cellWidth;
  int cellHeight;
  int altCellWidth;  // 0 = cellWidth in both catalogues
  std::array<EnemyAnimStep, kEnemyAnimSteps> anim;
  int hitLeft;
  int hitTop;
  int hitRight;
  int hitBottom;
  int muzzleX;
  int muzzleY;
  int flying;
  int ghost;
  int drawAlpha;
};

// One colour variant. Damage values are those after the template post-processing.
struct EnemyVariantInfo {
  const char* kind;
  int variant;
  const char* sheet;  // file under "\data\"
  CatalogueValue<int> scale;
  CatalogueValue<int> pattern;
  CatalogueValue<double> moveSpeed;
  CatalogueValue<double> verticalSpeed;
  CatalogueValue<int> life;
  CatalogueValue<int> contactDamage;
  CatalogueValue<int> burstCount;
  CatalogueValue<int> volleyCount;
  CatalogueValue<int> spreadDivisor;
  CatalogueValue<int> reloadDelay;
  CatalogueValue<int> aimMode;
  CatalogueValue<double> bulletSpeed;
  CatalogueValue<int> bulletShape;
  CatalogueValue<int> bulletKind;
  CatalogueValue<int> bulletDamage;
  CatalogueValue<int> dropChance;
  CatalogueValue<int> dropTable;
  CatalogueValue<int> bossIndex;
  CatalogueValue<int> superArmour;
  CatalogueValue<int> guard;
  CatalogueValue<ResistSet> resist;
  int drawAlpha;  // -1 = the kind's
};

struct EnemySetEntry {
  const char* kind;
  int variant;
};

struct NeedleTrapInfo {
  int pattern;
  double moveSpeed;
  double verticalSpeed;
};

constexpr int kEnemySetCount = 12;
constexpr int kEnemyKindCount = 29;
constexpr int kNeedleTrapCount = 5;

std::span<const EnemyKindInfo> EnemyKinds();
std::span<const EnemyVariantInfo> EnemyVariants();
// The set's list in slot order; empty for a number outside 1-12.
std::span<const EnemySetEntry> EnemySetList(int set);
// Needle traps of template slots 11-15, in slot order.
std::span<const NeedleTrapInfo> NeedleTraps();

// nullptr when no kind has exactly that name (or no such variant exists).
const EnemyKindInfo* FindEnemyKind(std::string_view name);
const EnemyVariantInfo* FindEnemyVariant(std::string_view name, int variant);

// Writes template slot 0-10 from the catalogue of the current mode (title.altMode) and cuts the
// kind's sheet into the slot's cells. An unknown name or variant, or a slot outside 0-10,
// changes nothing.
void SetupEnemyTemplate(std::string_view name, int variant, int slot);

// Template slots 11-15: the needle traps, set once at start-up.
void SetupNeedleTraps();
