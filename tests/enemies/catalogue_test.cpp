// The catalogue as the templates receive it: every boss and a spread of ordinary rows in both
// catalogues after the set is loaded and post-processed, the defaults of unused slots, the sheets
// cut per kind, and the needle traps.
#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "enemies/enemy.h"
#include "enemies/enemy_catalogue.h"
#include "enemies/enemy_spawn.h"
#include "platform/kit.h"
#include "scenes/title.h"
#include "tests/enemies/enemy_fixture.h"

namespace {

using enemy_test::EnemyTest;

// One expected template: which set and slot it comes from, whether the alternative catalogue is on
// (copied into title.altMode), then its fields in the order the first test compares them. Sizes
// and hit boxes are the scaled values, and only life is given because lifeMax must equal it.
struct TemplateRow {
  const char* what;
  int set;
  int slot;
  int alt;
  int width, height, hitLeft, hitTop, hitRight, hitBottom, scale;
  int pattern;
  double moveSpeed, verticalSpeed;
  int life, contactDamage, bulletDamage;
  int burstCount, volleyCount, spreadDivisor, reloadDelay, aimMode;
  double bulletSpeed;
  int bulletShape, bulletKind;
  int dropChance, dropTable, bossIndex, superArmour, guard, drawAlpha, flying, ghost;
  std::vector<std::pair<int, double>> resist;  // classes whose factor is not 1.0
};

// Values after LoadEnemySet: sizes and hit boxes scaled, damage mirrored, lifeMax = life.
const TemplateRow kRows[] = {
    // The bosses, normal and alternative.
    {"slime boss", 1, 4, 0, 256, 256, 48, 112, 208, 256, 4, 10, 5, 5, 2500, 11, 8, 1, 3, 64, 60, 1, 2.8, 0, 0, 100, 2, 0, 1, 0, 176, 0, 0, {}},
    {"slime boss alt", 1, 4, 1, 256, 256, 48, 112, 208, 256, 4, 10, 5, 5, 3200, 18, 12, 1, 5, 64, 40, 1, 2.8, 0, 0, 100, 2, 0, 1, 0, 176, 0, 0, {}},
    {"turtle boss", 3, 10, 0, 384, 256, 40, 16, 328, 252, 4, 1, 0.8, 0, 3200, 18, 10, 32, 3, 64, 64, 1, 4.3, 3, 1, 100, 2, 1, 1, 0, 0, 0, 0, {{2, 0.3}}},
    {"turtle boss alt", 3, 10, 1, 384, 256, 40, 16, 328, 252, 4, 1, 1.2, 0, 3200, 24, 15, 32, 3, 64, 64, 1, 6.0, 3, 1, 100, 2, 1, 1, 0, 0, 0, 0, {{2, 0.3}}},
    {"butterfly", 4, 9, 0, 192, 192, 6, 6, 183, 183, 3, 20, 0, 0, 4400, 20, 13, 3, 5, 6, 105, 1, 2.8, 4, 2, 100, 2, 2, 1, 0, 0, 1, 1, {{1, 0.3}, {2, 0.5}, {3, 0.9}}},
    {"butterfly alt", 4, 9, 1, 192, 192, 6, 6, 183, 183, 3, 20, 0, 0, 4400, 21, 16, 3, 5, 6, 75, 1, 3.4, 4, 2, 100, 2, 2, 1, 0, 0, 1, 1, {{1, 0.3}, {2, 0.5}, {3, 0.9}}},
    {"witch 2", 5, 9, 0, 64, 96, 14, 36, 50, 95, 1, 23, 0, 0, 2600, 20, 18, 2, 0, 0, 80, 1, 2.4, 0, 4, 100, 2, 3, 1, 0, 0, 1, 1, {{1, 0.6}, {2, 0.9}}},
    {"witch 2 alt", 5, 9, 1, 64, 96, 14, 36, 50, 95, 1, 23, 0, 0, 3000, 22, 18, 2, 0, 0, 68, 1, 2.4, 0, 4, 100, 2, 3, 1, 0, 0, 1, 1, {{1, 0.6}, {2, 0.9}}},
    {"shadow", 6, 9, 0, 64, 64, 15, 4, 46, 63, 1, 24, 0, 0, 4600, 24, 19, 5, 7, 8, 60, 1, 3.5, 1, 3, 100, 2, 4, 1, 0, 0, 1, 1, {}},
    {"shadow alt", 6, 9, 1, 64, 64, 15, 4, 46, 63, 1, 24, 0, 0, 5000, 24, 19, 5, 7, 8, 60, 1, 3.5, 1, 3, 100, 2, 4, 1, 0, 0, 1, 1, {}},
    {"wisp boss", 8, 6, 0, 192, 192, 15, 15, 171, 171, 3, 1, 3, 3, 2800, 24, 20, 5, 0, 0, 18, 3, 4.0, 4, 2, 100, 2, 5, 1, 0, 176, 1, 0, {}},
    {"wisp boss alt", 8, 6, 1, 192, 192, 15, 15, 171, 171, 3, 1, 3, 3, 2800, 25, 21, 5, 0, 0, 10, 3, 4.0, 4, 2, 100, 2, 5, 1, 0, 176, 1, 0, {}},
    {"witch", 9, 6, 0, 64, 64, 14, 4, 50, 64, 1, 11, 0, 0, 2800, 22, 15, 2, 0, 0, 90, 1, 3.2, 4, 2, 100, 2, 6, 1, 0, 0, 1, 1, {}},
    {"witch alt", 9, 6, 1, 64, 64, 14, 4, 50, 64, 1, 11, 0, 0, 2600, 22, 16, 2, 0, 0, 80, 1, 3.2, 4, 2, 100, 2, 6, 1, 0, 0, 1, 1, {}},
    {"cat-bat", 10, 6, 0, 128, 128, 12, 40, 116, 120, 2, 12, 0, 0, 5000, 24, 20, 3, 7, 8, 70, 1, 4.0, 0, 3, 100, 2, 7, 1, 0, 0, 1, 1, {}},
    {"cat-bat alt", 10, 6, 1, 128, 128, 12, 40, 116, 120, 2, 12, 0, 0, 5500, 25, 22, 3, 7, 8, 60, 1, 4.0, 0, 3, 100, 2, 7, 1, 0, 0, 1, 1, {}},
    {"dragon head", 11, 6, 0, 320, 320, 30, 85, 290, 255, 5, 13, 0, 0, 9999, 50, 24, 5, 7, 8, 54, 1, 3.8, 1, 3, 100, 2, 8, 1, 0, 0, 1, 0, {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}}},
    {"dragon head alt", 11, 6, 1, 320, 320, 30, 85, 290, 255, 5, 13, 0, 0, 9999, 99, 32, 5, 7, 8, 48, 1, 5.0, 1, 3, 100, 2, 8, 1, 0, 0, 1, 0, {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}}},
    {"red slime boss", 12, 0, 0, 256, 256, 48, 112, 208, 256, 4, 10, 5, 5, 9999, 35, 32, 1, 7, 64, 38, 1, 3.0, 0, 0, 100, 2, 9, 1, 0, 176, 0, 0, {}},
    {"red slime boss alt", 12, 0, 1, 256, 256, 48, 112, 208, 256, 4, 10, 5, 5, 9999, 44, 42, 1, 7, 64, 36, 1, 3.0, 0, 0, 100, 2, 9, 1, 0, 176, 0, 0, {}},
    {"turtle boss R", 7, 2, 0, 384, 256, 40, 16, 328, 252, 4, 1, 0.8, 0, 3000, 24, 18, 32, 3, 64, 64, 1, 6.8, 3, 1, 100, 3, 10, 1, 0, 0, 0, 0, {{2, 0.3}}},
    {"turtle boss R alt", 7, 2, 1, 384, 256, 40, 16, 328, 252, 4, 1, 1.2, 0, 3000, 32, 21, 32, 3, 64, 64, 1, 7.5, 3, 1, 100, 3, 10, 1, 0, 0, 0, 0, {{2, 0.3}}},
    {"butterfly R", 7, 3, 0, 192, 192, 6, 6, 183, 183, 3, 20, 0, 0, 3500, 24, 18, 3, 5, 6, 95, 1, 4.0, 4, 2, 100, 3, 11, 1, 0, 0, 1, 1, {{1, 0.3}, {2, 0.4}, {3, 0.9}}},
    {"butterfly R alt", 7, 3, 1, 192, 192, 6, 6, 183, 183, 3, 20, 0, 0, 3500, 25, 20, 3, 5, 6, 66, 1, 4.4, 4, 2, 100, 3, 11, 1, 0, 0, 1, 1, {{1, 0.3}, {2, 0.5}, {3, 0.9}}},
    {"witch 2 R", 7, 4, 0, 64, 96, 14, 36, 50, 95, 1, 23, 0, 0, 1900, 22, 19, 2, 0, 0, 70, 1, 2.4, 0, 4, 100, 3, 12, 1, 0, 0, 1, 1, {{1, 0.5}, {2, 0.7}}},
    {"witch 2 R alt", 7, 4, 1, 64, 96, 14, 36, 50, 95, 1, 23, 0, 0, 2000, 24, 19, 2, 0, 0, 58, 1, 2.4, 0, 4, 100, 3, 12, 1, 0, 0, 1, 1, {{1, 0.6}, {2, 0.9}}},
    {"shadow R", 7, 5, 0, 64, 64, 15, 4, 46, 63, 1, 24, 0, 0, 2800, 24, 19, 5, 7, 8, 60, 1, 3.5, 1, 3, 100, 3, 13, 1, 0, 0, 1, 1, {}},
    {"shadow R alt", 7, 5, 1, 64, 64, 15, 4, 46, 63, 1, 24, 0, 0, 3000, 24, 19, 5, 7, 8, 60, 1, 3.5, 1, 3, 100, 3, 13, 1, 0, 0, 1, 1, {}},
    // Ordinary rows.
    {"blue slime", 1, 0, 0, 64, 64, 12, 28, 52, 64, 1, 0, 0, 0, 52, 12, 12, 0, 0, 0, 100, 0, 0.0, 0, 0, 60, 0, -1, 0, 0, 176, 0, 0, {}},
    {"blue slime alt", 1, 0, 1, 64, 64, 12, 28, 52, 64, 1, 0, 0, 0, 128, 16, 16, 0, 0, 0, 100, 0, 0.0, 0, 0, 60, 0, -1, 0, 0, 176, 0, 0, {}},
    {"green slime alt", 1, 1, 1, 64, 64, 12, 28, 52, 64, 1, 1, 0.8, 0, 72, 16, 11, 1, 0, 0, 60, 0, 1.5, 0, 0, 60, 0, -1, 0, 0, 176, 0, 0, {}},
    {"black bee", 2, 9, 0, 64, 64, 2, 2, 62, 62, 2, 2, 1, 1, 200, 26, 11, 1, 3, 20, 90, 1, 2.4, 1, 0, 80, 1, -1, 1, 0, 0, 1, 0, {}},
    {"black bee alt", 2, 9, 1, 64, 64, 2, 2, 62, 62, 2, 2, 1, 1, 240, 28, 14, 1, 3, 20, 70, 1, 2.4, 1, 0, 80, 1, -1, 1, 0, 0, 1, 0, {}},
    {"white shelder", 3, 8, 0, 192, 192, 33, 48, 150, 189, 3, 0, 1, 0, 380, 24, 12, 2, 3, 32, 80, 1, 1.8, 3, 1, 80, 1, -1, 1, 0, 0, 0, 0, {{2, 0.8}}},
    {"blue shelder alt", 3, 2, 1, 64, 64, 11, 16, 50, 63, 1, 16, 1, 0, 104, 20, 14, 1, 0, 0, 20, 3, 5.0, 0, 0, 60, 0, -1, 0, 0, 0, 0, 0, {{0, 0.8}}},
    {"water guardian alt", 3, 9, 1, 192, 192, 74, 6, 166, 190, 2, 17, 0, 0, 540, 24, 15, 5, 0, 0, 70, 1, 3.4, 0, 0, 90, 1, -1, 1, 0, 128, 1, 1, {{2, 0}}},
    {"blue cat alt", 5, 7, 1, 64, 32, 5, 2, 58, 31, 1, 22, 5.8, 1, 76, 23, 23, 0, 0, 0, 100, 0, 0.0, 0, 0, 60, 1, -1, 0, 0, 0, 0, 0, {{2, 0.7}}},
    {"purple lizard alt", 6, 5, 1, 64, 64, 12, 13, 51, 63, 1, 19, 2.4, 1, 160, 25, 19, 2, 0, 0, 65, 3, 3.5, 3, 3, 60, 1, -1, 0, 0, 0, 0, 0, {{0, 0.7}}},
    {"blue wisp", 8, 5, 0, 64, 64, 12, 12, 52, 52, 1, 4, 4, 0, 68, 13, 13, 1, 0, 0, 110, 1, 2.8, 0, 1, 60, 0, -1, 0, 0, 176, 1, 1, {}},
    {"green wisp", 8, 3, 0, 64, 64, 12, 12, 52, 52, 1, 4, 3.2, 0, 56, 18, 12, 1, 0, 0, 140, 2, 2.0, 2, 1, 60, 0, -1, 0, 0, 192, 1, 1, {}},
    {"witch copy", 9, 7, 0, 64, 64, 14, 4, 50, 64, 1, 11, 0, 0, 9999, 22, 15, 2, 0, 0, 90, 1, 3.2, 4, 2, 60, 0, -1, 0, 1, 0, 1, 1, {}},
    {"brown snake", 10, 1, 0, 64, 64, 10, 14, 54, 64, 1, 6, 2.2, 0, 116, 20, 15, 1, 0, 0, 76, 1, 2.4, 1, 0, 60, 0, -1, 0, 0, 0, 0, 0, {}},
    {"invisible summoner", 11, 7, 0, 32, 32, 15, 15, 16, 16, 1, 14, 0, 0, 9999, 1, 1, 1, 0, 0, 24, 4, 0.0, 0, 0, 60, 0, -1, 0, 2, 0, 1, 1, {}},
    {"shower", 11, 8, 0, 32, 160, 10, 22, 16, 153, 1, 15, 0, 0, 9999, 28, 28, 0, 0, 0, 100, 0, 0.0, 0, 0, 60, 0, -1, 0, 2, 192, 1, 1, {}},
    {"shower alt", 11, 8, 1, 38, 160, 10, 22, 16, 153, 1, 15, 0, 0, 9999, 36, 36, 0, 0, 0, 100, 0, 0.0, 0, 0, 60, 0, -1, 0, 2, 192, 1, 1, {}},
};

// Adds nothing to EnemyTest, so each test starts from the fixture's reset state, with
// SetupNeedleTraps already run and no enemy set loaded.
class CatalogueTest : public EnemyTest {};

// Each row sets altMode and enemySet and then calls LoadEnemySet, so every row is checked against
// a fresh load of its own set in its own mode.
TEST_F(CatalogueTest, TemplatesMatchTheCatalogueInBothModes) {
  for (const TemplateRow& row : kRows) {
    SCOPED_TRACE(row.what);
    title.altMode = row.alt;
    enemySet = row.set;
    LoadEnemySet();
    // The row's slot indexes enemyTemplates directly, and the template's kindSlot must name that
    // same slot.
    const Enemy& t = enemyTemplates[row.slot];
    EXPECT_EQ(t.kindSlot, row.slot);
    EXPECT_EQ(t.width, row.width);
    EXPECT_EQ(t.height, row.height);
    EXPECT_EQ(t.hitLeft, row.hitLeft);
    EXPECT_EQ(t.hitTop, row.hitTop);
    EXPECT_EQ(t.hitRight, row.hitRight);
    EXPECT_EQ(t.hitBottom, row.hitBottom);
    EXPECT_EQ(t.scale, row.scale);
    EXPECT_EQ(t.pattern, row.pattern);
    EXPECT_EQ(t.moveSpeed, row.moveSpeed);
    EXPECT_EQ(t.verticalSpeed, row.verticalSpeed);
    EXPECT_EQ(t.life, row.life);
    EXPECT_EQ(t.lifeMax, row.life);
    EXPECT_EQ(t.contactDamage, row.contactDamage);
    EXPECT_EQ(t.bulletDamage, row.bulletDamage);
    EXPECT_EQ(t.burstCount, row.burstCount);
    EXPECT_EQ(t.volleyCount, row.volleyCount);
    EXPECT_EQ(t.spreadDivisor, row.spreadDivisor);
    EXPECT_EQ(t.reloadDelay, row.reloadDelay);
    // The table has no fire delay column: the load must start fireDelay at reloadDelay, just as
    // lifeMax must start at life.
    EXPECT_EQ(t.fireDelay, row.reloadDelay);
    EXPECT_EQ(t.aimMode, row.aimMode);
    EXPECT_EQ(t.bulletSpeed, row.bulletSpeed);
    EXPECT_EQ(t.bulletShape, row.bulletShape);
    EXPECT_EQ(t.bulletKind, row.bulletKind);
    EXPECT_EQ(t.dropChance, row.dropChance);
    EXPECT_EQ(t.dropTable, row.dropTable);
    EXPECT_EQ(t.bossIndex, row.bossIndex);
    EXPECT_EQ(t.superArmour, row.superArmour);
    EXPECT_EQ(t.guard, row.guard);
    EXPECT_EQ(t.drawAlpha, row.drawAlpha);
    EXPECT_EQ(t.flying, row.flying);
    EXPECT_EQ(t.ghost, row.ghost);
    // Builds the full expected array with every weapon class at 1.0 and then applies the row's
    // exceptions. For example, the turtle boss's {{2, 0.3}} leaves class 2 at 0.3 and all the
    // others at 1.0.
    std::array<double, kWeaponClassCount> resist;
    resist.fill(1.0);
    for (const auto& [weaponClass, factor] : row.resist) resist[weaponClass] = factor;
    // The whole array is compared, so a factor that differs in any class fails the row, not only
    // in the listed ones.
    EXPECT_EQ(t.resist, resist);
  }
}

// Loads every set from 1 to kEnemySetCount in the mode the reset leaves and counts each boss index
// it meets. Every boss must have super armour, a certain drop and at least 1900 life, which is the
// lowest boss life in kRows (witch 2 R).
TEST_F(CatalogueTest, EveryBossOfTheCatalogueIsToughAndArmoured) {
  // One counter for each of the 14 boss indexes; the ASSERT_LT below stops an out-of-range index
  // before it is used as a subscript.
  std::array<int, 14> seen{};
  for (int set = 1; set <= kEnemySetCount; ++set) {
    enemySet = set;
    LoadEnemySet();
    for (int slot = 0; slot < kEnemySetSlots; ++slot) {
      const Enemy& t = enemyTemplates[slot];
      // A negative bossIndex marks an ordinary kind; the rows above use -1.
      if (t.bossIndex < 0) continue;
      SCOPED_TRACE(testing::Message() << "set " << set << " slot " << slot);
      ASSERT_LT(t.bossIndex, 14);
      seen[t.bossIndex] += 1;
      EXPECT_EQ(t.superArmour, 1);
      EXPECT_EQ(t.dropChance, 100);
      EXPECT_GE(t.life, 1900);
    }
  }
  // Exactly once: a boss that appears in two sets, or in none, fails here.
  for (int k = 0; k < 14; ++k) EXPECT_EQ(seen[k], 1) << "boss " << k;
}

// Set 1 fills slots 0 to 4 (the slimes up to the slime boss in slot 4). From slot 5 on, the
// templates must keep the defaults: no life, 100 frames of reload and fire delay, a 60 drop
// chance, scale 1, no boss and neutral resistances.
TEST_F(CatalogueTest, SlotsASetLeavesOutKeepTheDefaults) {
  enemySet = 1;
  LoadEnemySet();
  for (int slot = 5; slot < kEnemySetSlots; ++slot) {
    SCOPED_TRACE(slot);
    const Enemy& t = enemyTemplates[slot];
    EXPECT_EQ(t.life, 0);
    EXPECT_EQ(t.reloadDelay, 100);
    EXPECT_EQ(t.fireDelay, 100);
    EXPECT_EQ(t.dropChance, 60);
    EXPECT_EQ(t.scale, 1);
    EXPECT_EQ(t.bossIndex, -1);
    EXPECT_EQ(t.width, 0);
    EXPECT_EQ(t.pattern, 0);
    for (double factor : t.resist) EXPECT_EQ(factor, 1.0);
  }
}

// Tries 0, 13, a negative number and a very large one. Each case first loads the valid set 2 and
// marks pool slot 7 as live, with enemyCount at 1. This shows that a rejected set still empties
// the pool and the count, and leaves every template with 0 life.
TEST_F(CatalogueTest, SetNumbersOutsideTheTableFillNothing) {
  for (int set : {0, 13, -4, 1 << 30}) {
    SCOPED_TRACE(set);
    enemySet = 2;
    LoadEnemySet();
    enemies[7].life = 30;
    enemyCount = 1;
    enemySet = set;
    LoadEnemySet();
    EXPECT_EQ(enemies[7].life, 0);
    EXPECT_EQ(enemyCount, 0);
    for (int slot = 0; slot < kEnemySetSlots; ++slot) EXPECT_EQ(enemyTemplates[slot].life, 0);
  }
}

// Animation lists are stored as parallel cell and duration arrays, and a duration of 0 ends a
// list. The shadow's two lists of five frames have their end entries at indexes 5 and 11, and the
// test checks that these are kept.
TEST_F(CatalogueTest, AnimationListsKeepTheirEndEntries) {
  enemySet = 6;  // slot 9: the shadow, two lists
  LoadEnemySet();
  const Enemy& shadow = enemyTemplates[9];
  const std::array<int, 12> cells = {0, 1, 2, 3, 2, 0, 4, 5, 6, 7, 6, 0};
  const std::array<int, 12> durations = {5, 5, 5, 5, 3, 0, 2, 2, 2, 2, 1, 0};
  for (int k = 0; k < 12; ++k) {
    EXPECT_EQ(shadow.animCells[k], cells[k]) << k;
    EXPECT_EQ(shadow.animDurations[k], durations[k]) << k;
  }
  // A single frame lasting 8000, followed at once by its 0 end entry.
  enemySet = 11;  // slot 7: the invisible rider, one long frame
  LoadEnemySet();
  EXPECT_EQ(enemyTemplates[7].animDurations[0], 8000);
  EXPECT_EQ(enemyTemplates[7].animDurations[1], 0);
}

// Each sheet is cut into cells of the template's unscaled width and height, taken from the left of
// one row, up to kEnemySheetCells handles. Cells the image cannot fill are left at -1.
TEST_F(CatalogueTest, SheetsAreCutIntoOneRowOfUnscaledCells) {
  // The shower's sheet: three cells, 32 wide normally and 38 in the alternative catalogue.
  WritePng("data/enemy_シャワー.png", 38 * 3, 160, [](int, int) { return 0x3050A0u; });
  // 320 by 64 gives five 64-pixel cells: the slime boss's 256-wide template at scale 4 is 64 wide
  // unscaled.
  WritePng("data/enemy_スライムボス.png", 64 * 5, 64, [](int, int) { return 0x30A050u; });
  for (int alt : {0, 1}) {
    SCOPED_TRACE(alt);
    title.altMode = alt;
    enemySet = 11;
    LoadEnemySet();
    for (int cell = 0; cell < kEnemySheetCells; ++cell) {
      int w = 0;
      int h = 0;
      // GetImageSize returns 0 on success, which the asserts below rely on.
      const int ok = GetImageSize(enemySheets[8][cell], &w, &h);
      // The shower's 114-pixel sheet yields three cells in both modes: 38 wide in the alternative
      // catalogue, and 32 wide normally, with the rest of the width unused.
      if (cell < 3) {
        ASSERT_EQ(ok, 0) << cell;
        EXPECT_EQ(w, alt == 1 ? 38 : 32);
        EXPECT_EQ(h, 160);
      } else {
        EXPECT_EQ(enemySheets[8][cell], -1) << cell;
      }
    }
    // Slot 0 of set 11 has no image file in the temp directory, so it gets no handles at all.
    EXPECT_EQ(enemySheets[0][0], -1) << "a missing sheet leaves no cells";
  }
  // A scaled kind is cut at its unscaled size.
  enemySet = 1;
  LoadEnemySet();
  int w = 0;
  int h = 0;
  // Cell 4 is the fifth and last 64-pixel cell, so cell 5 must be -1.
  ASSERT_EQ(GetImageSize(enemySheets[4][4], &w, &h), 0);
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 64);
  EXPECT_EQ(enemySheets[4][5], -1);
  // Set 1 uses no sheet in slot 8, so the shower handles loaded for set 11 must have been released
  // rather than kept.
  EXPECT_EQ(enemySheets[8][0], -1) << "the previous set's sheets are freed";
}

// SetupEnemyTemplate takes a name, a variant and a slot. A name with an extra character, a cut-off
// name, variants 8 and -1, slot 11 (the first needle trap) and slot -1 must all leave the
// templates as they were.
TEST_F(CatalogueTest, UnknownNamesVariantsAndSlotsChangeNothing) {
  enemySet = 1;
  LoadEnemySet();
  const Enemy before = enemyTemplates[2];
  SetupEnemyTemplate("スライムX", 0, 2);
  SetupEnemyTemplate("スライ", 0, 2);
  SetupEnemyTemplate("スライム", 8, 2);
  SetupEnemyTemplate("スライム", -1, 2);
  EXPECT_EQ(enemyTemplates[2].life, before.life);
  EXPECT_EQ(enemyTemplates[2].pattern, before.pattern);
  EXPECT_EQ(enemyTemplates[2].kindSlot, before.kindSlot);
  // A known name aimed at slot 11 must not overwrite the trap that SetupNeedleTraps put there, and
  // slot -1 must not write anywhere.
  const Enemy trap = enemyTemplates[11];
  SetupEnemyTemplate("ビー", 0, 11);
  SetupEnemyTemplate("ビー", 0, -1);
  EXPECT_EQ(enemyTemplates[11].life, trap.life);
  EXPECT_EQ(enemyTemplates[11].pattern, trap.pattern);
}

// Slots 11 to 15 hold five traps that all share kind slot 11 and one 32 x 32 body with 999 life
// and 20 contact damage. They never attack or drop anything and take no damage from any class.
TEST_F(CatalogueTest, NeedleTrapsDifferInMotionOnly) {
  struct Motion {
    int pattern;
    double moveSpeed;
    double verticalSpeed;
  };
  // Indexed by trap number: for example, the fourth trap (slot 14) uses pattern 1 at moveSpeed 4.0
  // and the fifth rises or falls at verticalSpeed 4.0.
  const Motion motions[5] = {{0, 2.0, 0.0}, {1, 2.0, 0.0}, {0, 2.0, 2.0}, {1, 4.0, 0.0}, {0, 2.0, 4.0}};
  enemySet = 3;
  LoadEnemySet();  // a set change never touches the traps
  for (int n = 0; n < 5; ++n) {
    SCOPED_TRACE(n);
    const Enemy& t = enemyTemplates[11 + n];
    EXPECT_EQ(t.kindSlot, 11);
    EXPECT_EQ(t.width, 32);
    EXPECT_EQ(t.height, 32);
    EXPECT_EQ(t.hitLeft, 1);
    EXPECT_EQ(t.hitTop, 1);
    EXPECT_EQ(t.hitRight, 31);
    EXPECT_EQ(t.hitBottom, 31);
    EXPECT_EQ(t.life, 999);
    EXPECT_EQ(t.lifeMax, 999);
    EXPECT_EQ(t.contactDamage, 20);
    EXPECT_EQ(t.bulletDamage, 0);
    EXPECT_EQ(t.burstCount, 0);
    EXPECT_EQ(t.reloadDelay, 100);
    EXPECT_EQ(t.flying, 1);
    EXPECT_EQ(t.ghost, 0);
    EXPECT_EQ(t.bossIndex, -1);
    EXPECT_EQ(t.dropChance, 0);
    EXPECT_EQ(t.animDurations[0], 0);
    for (double factor : t.resist) EXPECT_EQ(factor, 0.0);
    EXPECT_EQ(t.pattern, motions[n].pattern);
    EXPECT_EQ(t.moveSpeed, motions[n].moveSpeed);
    EXPECT_EQ(t.verticalSpeed, motions[n].verticalSpeed);
  }
}

}  // namespace
