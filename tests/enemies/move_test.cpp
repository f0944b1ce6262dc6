// Movement: the shared step (walls, walkers with gravity and ceilings, flyers with bounces,
// ghosts) and the patterns, each over a tiny grid, with the random draws in their order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <utility>
#include <vector>

#include "enemies/enemy.h"
#include "enemies/enemy_move.h"
#include "enemies/enemy_spawn.h"
#include "platform/kit.h"
#include "player/player_state.h"
#include "player/pools.h"
#include "scenes/title.h"
#include "tests/enemies/enemy_fixture.h"

namespace {

using enemy_test::EnemyTest;
using enemy_test::kWallId;

// Tiles are 32 pixels, so row 20 begins at y 20 * 32 = 640.
constexpr int kFloorRow = 20;  // y 640
// 640 - 32 - 1 = 607, so the feet at 607 + 32 = 639 sit one pixel above the floor tile's top edge.
constexpr int kRestY = 640 - 32 - 1;  // a 32-high walker with its feet at +32 rests here

class MoveTest : public EnemyTest {
 protected:
  // A 32 x 32 walker (hit box 1, 1, 31, 32) of the pattern, standing on the floor at x.
  Enemy& Walker(int pattern, int x, int facing) {
    // The template is changed before Place, so the enemy placed in slot 0 from template 0 takes up
    // the changes; flying = 0 makes it subject to gravity and floors.
    Enemy& t = PlainTemplate(0, pattern);
    t.flying = 0;
    t.hitBottom = 32;
    Enemy& e = Place(0, 0, x, kRestY);
    // Cleared after placing because the spawn tests show a freshly spawned enemy starting
    // airborne, and these walkers must begin on the ground.
    e.airborne = 0;
    e.facing = facing;
    return e;
  }
  // Keeps the template's flying setting; ghost = 1 also lets the flyer pass through tiles.
  Enemy& Flyer(int pattern, int x, int y, int ghost = 0) {
    Enemy& t = PlainTemplate(0, pattern);
    t.ghost = ghost;
    return Place(0, 0, x, y);
  }
  // One MoveEnemy call per frame on enemy slot i.
  static void Frames(int count, int i = 0) {
    for (int n = 0; n < count; ++n) MoveEnemy(i);
  }
};

TEST_F(MoveTest, AWalkerRestsJustAboveTheFloor) {
  UseGrid(BaseMap().Fill(0, kFloorRow, 75, kFloorRow, kWallId));
  Enemy& e = Walker(15, 300, 1);
  // Ten frames of gravity and floor probing must leave it at the rest height, neither sinking nor
  // lifted.
  Frames(10);
  EXPECT_EQ(e.posY, kRestY);
  EXPECT_EQ(e.airborne, 0);
}

// Wall column 20 (x 640-671) stands on the floor, so the walker at x 600 meets it after a few
// steps to the right.
TEST_F(MoveTest, APatternOneWalkerTurnsAtAWallTheSameFrame) {
  // Wall column 20 (x 640-671) above the floor.
  UseGrid(BaseMap().Fill(0, kFloorRow, 75, kFloorRow, kWallId).Fill(20, 0, 20, kFloorRow, kWallId));
  Enemy& e = Walker(1, 600, 1);
  // Frame 9 would reach 609, where the right probe at 609 + 31 = 640 enters the wall; the step is
  // undone and the walker turns in that same frame, so 608 appears twice before the count runs
  // back down.
  std::vector<int> xs;
  for (int n = 0; n < 12; ++n) {
    MoveEnemy(0);
    xs.push_back(e.posX);
  }
  // The right probe is at x + 31: touching from x = 609 on.
  EXPECT_EQ(xs, (std::vector<int>{601, 602, 603, 604, 605, 606, 607, 608, 608, 607, 606, 605}));
  EXPECT_EQ(e.facing, -1);
}

TEST_F(MoveTest, AChaserStopsAtAWallWithoutTurning) {
  UseGrid(BaseMap().Fill(0, kFloorRow, 75, kFloorRow, kWallId).Fill(20, 0, 20, kFloorRow, kWallId));
  Enemy& e = Walker(21, 600, 1);
  e.moveSpeed = 2.0;
  PutPlayer(900, 580);  // beyond the wall
  Frames(40);
  EXPECT_EQ(e.facing, 1);
  EXPECT_EQ(e.velX, 2.0) << "still pushing at full speed";
  // Both the integer and the exact position stop at 608, the last x whose right probe (608 + 31 =
  // 639) is clear; 600 + 2 * 4 = 608 is reached on a whole step, and no turn follows because a
  // chaser keeps facing the player.
  EXPECT_EQ(e.posX, 608);
  EXPECT_EQ(e.exactX, 608.0);
}

TEST_F(MoveTest, AWalkerWalkingOffAnEdgeFallsWithGravity) {
  // Columns 0-10 carry floor, ending at x 11 * 32 = 352, so a walker at x 400 has nothing below
  // it.
  UseGrid(BaseMap().Fill(0, kFloorRow, 10, kFloorRow, kWallId));  // floor ends at x 352
  Enemy& e = Walker(15, 400, 1);  // nothing below
  MoveEnemy(0);
  EXPECT_EQ(e.airborne, 1);
  EXPECT_EQ(e.exactY, kRestY + 1.0);
  // The first two drops are 1 and then 1.25 pixels, since gravity adds 0.25 to the fall speed each
  // frame until it reaches the cap of 12.
  EXPECT_EQ(e.fallSpeed, 1.25);
  MoveEnemy(0);
  EXPECT_EQ(e.exactY, kRestY + 2.25);
  for (int n = 0; n < 100; ++n) MoveEnemy(0);
  EXPECT_EQ(e.fallSpeed, 12.0) << "capped";
}

TEST_F(MoveTest, AHeadInTheCeilingIsPushedBackBelowTheTile) {
  // Ceiling on row 17 (y 544-575); the walker hops with fall speed -5.
  UseGrid(BaseMap().Fill(0, kFloorRow, 75, kFloorRow, kWallId).Fill(0, 17, 75, 17, kWallId));
  Enemy& e = Walker(2, 300, 1);
  // Each frame rises by the current fall speed, which gravity lessens by 0.25: 607 - 5 = 602, then
  // steps of 4.75, 4.5, 4.25, 4, 3.75 and 3.5.
  const std::vector<double> rising = {602.0, 597.25, 592.75, 588.5, 584.5, 580.75, 577.25};
  for (double y : rising) {
    MoveEnemy(0);
    EXPECT_EQ(e.exactY, y);
  }
  MoveEnemy(0);  // 574: the head (y + 1) is in the ceiling
  // 576 is the first y whose head point 577 lies below the ceiling row's last pixel at 575.
  EXPECT_EQ(e.exactY, 576.0);
  EXPECT_EQ(e.posY, 576);
  EXPECT_EQ(e.fallSpeed, -0.75) << "-1, already turned by one step of gravity";
  // At most 30 frames to land, so the loop stays bounded if it never comes down.
  for (int n = 0; n < 30 && e.airborne == 1; ++n) MoveEnemy(0);
  EXPECT_EQ(e.airborne, 0) << "it comes back down";
  EXPECT_EQ(e.posY, kRestY);
}

// A boss drawn at scale 4 has its hit box top 112 pixels below its picture's top; its head in
// the ceiling must still put it below the ceiling, never above it (it used to climb through the
// rock a tile per frame and leave the field, gone for the visit).
TEST_F(MoveTest, AScaledBossHoppingIntoTheCeilingStaysBelowIt) {
  // Ceiling on row 10 covers y 320-351, so the hit box top may never rise above 11 * 32 = 352.
  UseGrid(BaseMap().Fill(0, kFloorRow, 75, kFloorRow, kWallId).Fill(0, 10, 75, 10, kWallId));
  Enemy& t = PlainTemplate(0, 0);
  t.flying = 0;
  t.width = t.height = 256;
  t.hitLeft = 48;
  t.hitTop = 112;
  t.hitRight = 208;
  t.hitBottom = 256;
  // 640 - 256 - 1 = 383 puts the boss's feet (hit box bottom +256) at 639, one pixel above the
  // floor, with the box top at 383 + 112 = 495.
  Enemy& e = Place(0, 0, 300, 640 - 256 - 1);
  e.airborne = 1;
  e.fallSpeed = -20.0;
  int highestBoxTop = e.posY + e.hitTop;
  for (int n = 0; n < 200; ++n) {
    MoveEnemy(0);
    // A life of zero counts as having left the field, so each frame must keep it positive.
    ASSERT_GT(e.life, 0) << "frame " << n << ": it left the field";
    highestBoxTop = std::min(highestBoxTop, e.posY + e.hitTop);
  }
  EXPECT_GE(highestBoxTop, 11 * 32) << "its box went up into the ceiling on row 10";
  EXPECT_EQ(e.airborne, 0) << "it comes back down";
  EXPECT_EQ(e.posY + e.hitBottom, 640 - 1);
}

TEST_F(MoveTest, AFlyerBouncesOffAFloorWhenItsPatternTurns) {
  UseGrid(BaseMap().Fill(0, kFloorRow, 75, kFloorRow, kWallId));
  for (int pattern : {1, 7}) {  // 1 turns at walls, 7 does not
    SCOPED_TRACE(pattern);
    ClearEnemyPool();
    Enemy& e = Flyer(pattern, 300, 606);
    e.verticalSpeed = 1.5;
    e.moveSpeed = pattern == 7 ? 1.5 : 0.0;  // pattern 7 keeps its vertical speed at the top
    PutPlayer(300, 700);  // below: pattern 7 keeps pressing down
    MoveEnemy(0);
    // 607.5: bottom point 607 + 31 = 638 is clear.
    EXPECT_EQ(e.exactY, 607.5);
    MoveEnemy(0);  // 609: 640 is floor; pushed up by 31 - 32 + 1 + 1
    EXPECT_EQ(e.exactY, 609.0 - 1);
    // Only the pattern that turns at walls reverses its vertical speed on the floor; pattern 7
    // keeps heading down toward the player below.
    if (pattern == 1) EXPECT_LT(e.verticalSpeed, 0.0);
    else EXPECT_GT(e.verticalSpeed, 0.0);
  }
}

TEST_F(MoveTest, APatternFiveFlyerBobsOnASine) {
  UseGrid(BaseMap());
  Enemy& e = Flyer(5, 300, 600);
  e.moveSpeed = 0.0;
  double y = 600.0;
  double phase = 0.0;
  // Replays the pattern step by step: speed from the current phase, then the phase advance with
  // its wrap past 4, then the move; ASSERT_EQ asks for identical doubles, so the order of these
  // steps matters.
  for (int n = 0; n < 160; ++n) {
    const double speed = 2.0 * std::sin(phase * std::numbers::pi);
    phase += 0.025;
    if (phase > 4.0) phase = 0.0;
    y += speed;
    MoveEnemy(0);
    ASSERT_EQ(e.exactY, y) << n;
  }
  EXPECT_NEAR(e.exactY, 600.0, 1e-9) << "a whole period of 80 frames, twice";
}

TEST_F(MoveTest, GhostsPassThroughEverything) {
  // Every tile of the grid is wall, so any probe would stop an enemy that is not a ghost; ten
  // frames at 1 across and 2 down reach 310, 320.
  UseGrid(BaseMap().Fill(0, 0, 75, 46, kWallId));
  Enemy& e = Flyer(1, 300, 300, 1);
  e.facing = 1;
  e.verticalSpeed = 2.0;
  Frames(10);
  EXPECT_EQ(e.exactX, 310.0);
  EXPECT_EQ(e.exactY, 320.0);
}

TEST_F(MoveTest, PatternFourDashesOncePer120Frames) {
  UseGrid(BaseMap());
  Enemy& e = Flyer(4, 600, 600, 1);
  e.moveSpeed = 3.0;
  PutPlayer(900, 200);
  std::vector<int> moving;
  double dashVelX = 0.0;
  for (int frame = 1; frame <= 240; ++frame) {
    const double x = e.exactX;
    const double y = e.exactY;
    // The expected dash speed replays the aim at the player's position as it stands on frame 60.
    if (frame == 60) {
      const double angle = std::atan2(200 - 16 - e.posY + 32, 900 - 32 - e.posX + 32);
      dashVelX = std::cos(angle) * 3.0;
    }
    if (frame == 61) PutPlayer(100, 1000);  // too late to change this dash
    MoveEnemy(0);
    if (e.exactX != x || e.exactY != y) moving.push_back(frame);
    if (frame == 60) {
      EXPECT_EQ(e.velX, dashVelX);
    }
  }
  // Two dashes of 61 moving frames each, frames 60-120 and 180-240, with the enemy still before
  // and in between.
  ASSERT_EQ(moving.size(), 2u * 61);
  EXPECT_EQ(moving.front(), 60);
  EXPECT_EQ(moving[60], 120);
  EXPECT_EQ(moving[61], 180);
  EXPECT_EQ(moving.back(), 240);
}

TEST_F(MoveTest, PatternSixSprintsOnceThePlayerIsClose) {
  UseGrid(BaseMap());
  Enemy& e = Flyer(6, 300, 600);
  e.facing = 1;
  e.moveSpeed = 2.0;
  PutPlayer(500, 600);
  Frames(36);  // to x 372, on the edge of the range
  // x 372 is not beyond 500 - 128 = 372, so the sprint counter has not started.
  EXPECT_EQ(e.patternTimer, 0);
  Frames(1);  // x 374 > 500 - 128: the sprint starts
  EXPECT_EQ(e.exactX, 374.0);
  EXPECT_EQ(e.patternTimer, 1);
  EXPECT_EQ(e.moveSpeed, 5.0);
  const double x = e.exactX;
  Frames(19);
  EXPECT_EQ(e.pattern, 6);
  MoveEnemy(0);  // the counter passes 20
  // Once the wind-up ends it becomes pattern 1, and its next step uses the sprint speed of 5.
  EXPECT_EQ(e.pattern, 1);
  EXPECT_EQ(e.exactX, x) << "it held still while it wound up";
  MoveEnemy(0);
  EXPECT_EQ(e.exactX, x + 5.0);
}

TEST_F(MoveTest, HopsDrawAFreshNumberEveryGroundedFrame) {
  UseGrid(BaseMap().Fill(0, kFloorRow, 75, kFloorRow, kWallId));
  Enemy& e = Walker(3, 300, 1);
  e.verticalSpeed = 1.0;
  SeedRandom(21);
  int jumpFrame = 0;
  // Replays the pattern's draw: each grounded frame draws RandomUpTo(80) + 10, and the hop comes
  // on the first frame whose count exceeds it; reseeding makes MoveEnemy see the same numbers.
  for (int frame = 1; frame < 200; ++frame) {
    if (frame > RandomUpTo(80) + 10) {
      jumpFrame = frame;
      break;
    }
  }
  ASSERT_GT(jumpFrame, 0);
  SeedRandom(21);
  for (int frame = 1; frame < jumpFrame; ++frame) {
    MoveEnemy(0);
    ASSERT_EQ(e.airborne, 0) << frame;
  }
  MoveEnemy(0);
  EXPECT_EQ(e.airborne, 1);
  EXPECT_EQ(e.patternTimer, 0);
  EXPECT_EQ(e.exactY, kRestY - 6.0) << "jump power -5 - verticalSpeed";
}

TEST_F(MoveTest, HoppersOfPatternsNineAndTenMoveOnlyInTheAir) {
  UseGrid(BaseMap().Fill(0, kFloorRow, 75, kFloorRow, kWallId));
  for (int pattern : {9, 10}) {
    SCOPED_TRACE(pattern);
    ClearEnemyPool();
    Enemy& e = Walker(pattern, 800, 1);
    PutPlayer(300, kRestY - 32);  // to the left
    int frames = 0;
    // The cap of 200 frames keeps the loop bounded, and the ASSERT after it fails if no jump came.
    while (e.airborne == 0 && frames < 200) {
      ASSERT_EQ(e.exactX, 800.0) << "no step on the ground";
      MoveEnemy(0);
      frames += 1;
    }
    ASSERT_EQ(e.airborne, 1);
    EXPECT_EQ(e.facing, pattern == 10 ? -1 : 1) << "pattern 10 turns as it jumps";
    EXPECT_EQ(e.exactX, 800.0 + e.facing) << "and steps in the air that same frame";
  }
}

TEST_F(MoveTest, APatternSeventeenFlyerBobsGentlyFacingThePlayer) {
  UseGrid(BaseMap());
  Enemy& e = Flyer(17, 700, 600, 1);
  PutPlayer(200, 600);
  e.facing = 1;
  MoveEnemy(0);
  // 700 + 1 = 701 shows the step goes by the old facing and the turn toward the player to the left
  // follows it.
  EXPECT_EQ(e.exactX, 701.0) << "walks first, then turns";
  EXPECT_EQ(e.facing, -1);
  MoveEnemy(0);
  EXPECT_EQ(e.exactX, 700.0);
  // On the second frame the speed is 0.5 * sin(0.025 * pi), one phase step of 0.025 past zero at
  // half the amplitude of pattern 5.
  EXPECT_DOUBLE_EQ(e.verticalSpeed, 0.5 * std::sin(0.025 * std::numbers::pi));
}

TEST_F(MoveTest, ChasersAccelerateTowardThePlayerAndFlyersFollowInHeight) {
  UseGrid(BaseMap());
  Enemy& e = Flyer(7, 300, 600, 1);
  e.moveSpeed = 0.1;
  PutPlayer(800, 200);
  MoveEnemy(0);
  // After one frame both speeds are half of moveSpeed toward the player, right and up; five more
  // frames leave them at exactly moveSpeed, the cap.
  EXPECT_DOUBLE_EQ(e.velX, 0.05);
  EXPECT_DOUBLE_EQ(e.verticalSpeed, -0.05);
  Frames(5);
  EXPECT_EQ(e.velX, 0.1);
  EXPECT_EQ(e.verticalSpeed, -0.1);
  EXPECT_EQ(e.facing, 1);
}

TEST_F(MoveTest, TeleportersNeverShareASpotAmongTheFirstSlots) {
  UseGrid(BaseMap());
  PlainTemplate(0, 11);
  Place(0, 0, 100, 100);
  Place(1, 0, 200, 100);
  Place(2, 0, 300, 100);
  // Each cycle is 120 frames; after every cycle the three enemies must hold three different spots
  // in the range 0-7 and sit exactly on them.
  for (int cycle = 0; cycle < 40; ++cycle) {
    for (int n = 0; n < 120; ++n) {
      MoveEnemy(0);
      MoveEnemy(1);
      MoveEnemy(2);
    }
    std::set<int> spots;
    for (int i = 0; i < 3; ++i) {
      const Enemy& e = enemies[i];
      ASSERT_GE(e.spot, 0);
      ASSERT_LT(e.spot, 8);
      spots.insert(e.spot);
      EXPECT_EQ(e.posX, kWitchSpots[e.spot].x);
      EXPECT_EQ(e.posY, kWitchSpots[e.spot].y);
    }
    EXPECT_EQ(spots.size(), 3u) << "cycle " << cycle;
  }
}

TEST_F(MoveTest, TeleportersShowTheirVanishingAndReappearingFrames) {
  UseGrid(BaseMap());
  PlainTemplate(0, 23);
  Enemy& e = Place(0, 0, 100, 100);
  // Cell 11 shows from the first frame through frame 108, cell 6 from frame 109, and after frame
  // 120 the cycle restarts with the enemy on one of the kWitch2Spots positions.
  MoveEnemy(0);
  EXPECT_EQ(e.animFrame, 11);
  Frames(107);
  EXPECT_EQ(e.animFrame, 11);
  MoveEnemy(0);  // 109
  EXPECT_EQ(e.animFrame, 6);
  Frames(11);  // 120
  EXPECT_EQ(e.patternTimer, 0);
  bool onSpot = false;
  for (const EnemySpot& spot : kWitch2Spots) onSpot |= e.posX == spot.x && e.posY == spot.y;
  EXPECT_TRUE(onSpot);
  EXPECT_EQ(e.spot, -1) << "only pattern 11 claims spots";
}

TEST_F(MoveTest, GlidersRestThenTravelToOneOfTheirTargets) {
  struct Case {
    int pattern;
    std::vector<std::pair<int, int>> fixed;
    int baseX, baseY, rangeX, rangeY;
    double factor;
    int cycle;
  };
  // Per pattern: the fixed targets, the random box (base plus range), the step factor and the
  // cycle length in frames.
  const Case cases[] = {
      {12, {{448, 384}, {448, 864}, {928, 384}, {928, 864}, {1408, 384}, {1408, 864}},
       448, 384, 960, 480, 0.01, 200},
      {20, {{384, 480}, {384, 1184}, {1088, 480}, {1088, 1184}, {1792, 480}, {1792, 1184}},
       384, 480, 1408, 704, 0.005, 300},
  };
  UseGrid(BaseMap());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    for (uint32_t seed = 1; seed <= 12; ++seed) {
      ClearEnemyPool();
      Enemy& e = Flyer(c.pattern, 700, 700, 1);
      SeedRandom(seed);
      Frames(99);
      ASSERT_EQ(e.exactX, 700.0);
      ASSERT_EQ(e.exactY, 700.0);
      MoveEnemy(0);  // 100: the target
      // The step is the distance to the target times the factor, so dividing gives the target
      // back: for pattern 12 a target x of 448 gives velX (448 - 700) * 0.01 = -2.52.
      const double tx = 700.0 + e.velX / c.factor;
      const double ty = 700.0 + e.verticalSpeed / c.factor;
      bool known = false;
      for (const auto& [x, y] : c.fixed) known |= std::abs(tx - x) < 1e-6 && std::abs(ty - y) < 1e-6;
      const bool inRange = tx >= c.baseX - 1e-6 && tx <= c.baseX + c.rangeX + 1e-6 &&
                           ty >= c.baseY - 1e-6 && ty <= c.baseY + c.rangeY + 1e-6;
      EXPECT_TRUE(known || inRange) << tx << ", " << ty;
      Frames(c.cycle - 100);
      EXPECT_EQ(e.patternTimer, 0);
      // Moving on every frame from 100 through the cycle's end is cycle - 99 steps, which is 1 /
      // factor + 1 (101 for pattern 12, 201 for pattern 20), hence one step past the target.
      EXPECT_NEAR(e.exactX, tx + e.velX, 1e-6) << "one step past the target at the cycle's end";
    }
  }
}

TEST_F(MoveTest, TheDragonHeadGlidesUpAndDownFacingLeft) {
  UseGrid(BaseMap());
  Enemy& e = Flyer(13, 1500, 1000, 1);
  PutPlayer(1800, 1000);
  for (int n = 0; n < 300; ++n) {
    const double x = e.exactX;
    MoveEnemy(0);
    ASSERT_EQ(e.exactX, x);
    ASSERT_EQ(e.facing, -1);
    if (e.patternTimer == 100) {
      // Subtracting the step already taken gives the start, and dividing the step by 0.01 gives
      // the distance to the target height.
      const double ty = e.exactY - e.verticalSpeed + e.verticalSpeed / 0.01;
      EXPECT_TRUE(std::abs(ty - 896) < 1e-6 || std::abs(ty - 1024) < 1e-6 ||
                  std::abs(ty - 1152) < 1e-6 || (ty >= 896 - 1e-6 && ty <= 1152 + 1e-6));
    }
  }
}

TEST_F(MoveTest, TheInvisibleRiderFollowsThePlayer) {
  UseGrid(BaseMap());
  Enemy& e = Flyer(14, 100, 100, 1);
  PutPlayer(777, 300);
  player.exactX = 777.5;
  MoveEnemy(0);
  EXPECT_EQ(e.exactX, 777.5);
  // It takes the player's exact x (777.5, truncated to 777 for posX) but a fixed height of 960
  // instead of the player's 300.
  EXPECT_EQ(e.exactY, 960.0);
  EXPECT_EQ(e.posX, 777);
}

TEST_F(MoveTest, SpurtsStartAtOnceAndPauseAfterwards) {
  UseGrid(BaseMap());
  Enemy& e = Flyer(16, 700, 600, 1);
  PutPlayer(1200, 600);
  SeedRandom(5);
  // Replays the draws: one per walking frame, plus the pause when a spurt ends.
  int walkUntil = 0;
  int pause = 0;
  for (int t = 1; walkUntil == 0; ++t) {
    if (t >= RandomUpTo(180) + 0 + 60) {
      walkUntil = t;
      pause = RandomUpTo(120) + 30;
    }
  }
  SeedRandom(5);
  Frames(walkUntil);
  // It steps one pixel on every walking frame, including the one whose draw ends the spurt.
  EXPECT_EQ(e.exactX, 700.0 + walkUntil);
  EXPECT_EQ(e.patternTimer, 0);
  EXPECT_EQ(e.patternTimer2, pause);
  // patternTimer2 holds the drawn pause: pause - 1 frames stand still and the next frame walks
  // again.
  Frames(pause - 1);
  EXPECT_EQ(e.exactX, 700.0 + walkUntil) << "resting";
  MoveEnemy(0);
  EXPECT_EQ(e.exactX, 700.0 + walkUntil + 1);
}

TEST_F(MoveTest, RandomTurnersTurnWithinTheirWindow) {
  UseGrid(BaseMap());
  for (int pattern : {18, 19}) {
    SCOPED_TRACE(pattern);
    ClearEnemyPool();
    Enemy& e = Flyer(pattern, 700, 600, 1);
    e.facing = 1;
    // Pattern 18 must turn within frames 70-270, pattern 19 within 80-320.
    const int latest = pattern == 18 ? 270 : 320;
    int turnedAt = 0;
    for (int frame = 1; frame <= latest && turnedAt == 0; ++frame) {
      MoveEnemy(0);
      if (e.facing == -1) turnedAt = frame;
    }
    EXPECT_GE(turnedAt, pattern == 18 ? 70 : 80);
    EXPECT_LE(turnedAt, latest);
  }
}

class ShiftingElementTest : public MoveTest {
 protected:
  void SetUp() override {
    MoveTest::SetUp();
    UseGrid(BaseMap());
    // ChangeEnemySet loads set 6, whose template 9 is placed in enemy slot 0 at (800, 700), with
    // the player to its left.
    ChangeEnemySet(6);  // slot 9: the shadow
    shadow_ = &Place(0, 9, 800, 700);
    PutPlayer(600, 700);
  }
  Enemy* shadow_ = nullptr;
};

TEST_F(ShiftingElementTest, EachCycleTakesAnElementAndItsAttack) {
  struct Attack {
    int burst, aim, reload;
    double speed;
    int volley, spread, damage;
  };
  // Per element: burst, aim mode, reload delay, bullet speed, volley count, spread divisor and
  // damage, in the order the expectations read them.
  const Attack attacks[4] = {{1, 2, 4, 6.5, 1, 1, 17}, {5, 1, 60, 4.0, 9, 12, 18},
                             {1, 1, 2, 10.0, 1, 1, 16}, {1, 3, 8, 7.0, 1, 1, 19}};
  Enemy& e = *shadow_;
  e.resist[7] = 0.25;
  std::set<int> elements;
  for (int cycle = 0; cycle < 12; ++cycle) {
    // Each loop is one cycle of 250 frames: this first frame chooses the element, and the 249
    // frames below finish the cycle.
    MoveEnemy(0);  // the cycle's first frame
    // bulletKind runs 5-8, so subtracting 5 gives the element index into the attack table.
    const int element = e.bulletKind - 5;
    ASSERT_GE(element, 0);
    ASSERT_LE(element, 3);
    elements.insert(element);
    for (int c = 0; c < 7; ++c) EXPECT_EQ(e.resist[c], c == element ? 1.0 : 0.7);
    EXPECT_EQ(e.resist[7], 0.25) << "the sword's factor is left alone";
    const Attack& a = attacks[element];
    EXPECT_EQ(e.burstCount, a.burst);
    EXPECT_EQ(e.aimMode, a.aim);
    EXPECT_EQ(e.reloadDelay, a.reload);
    EXPECT_EQ(e.bulletSpeed, a.speed);
    EXPECT_EQ(e.volleyCount, a.volley);
    EXPECT_EQ(e.spreadDivisor, a.spread);
    EXPECT_EQ(e.bulletDamage, a.damage);
    EXPECT_EQ(e.animFrame, 0);
    Frames(249);
  }
  EXPECT_EQ(elements.size(), 4u);
}

TEST_F(ShiftingElementTest, TheAlternativeModeHitsHarder) {
  title.altMode = 1;
  MoveEnemy(0);
  const int element = shadow_->bulletKind - 5;
  const int base[4] = {17, 18, 16, 19};
  // With the alternative mode on, every element's damage is its base plus 3.
  EXPECT_EQ(shadow_->bulletDamage, base[element] + 3);
}

TEST_F(ShiftingElementTest, ItNeverFiresWhileItMoves) {
  Enemy& e = *shadow_;
  int firedWhileMoving = 0;
  int firedWhileStill = 0;
  for (int frame = 1; frame <= 1000; ++frame) {
    const int before = pools.liveBullets;
    const double x = e.exactX;
    const double y = e.exactY;
    MoveEnemy(0);
    const bool moved = e.exactX != x || e.exactY != y;
    // The count is read after the move; the moving frames are counts of 200 and above plus the
    // frame on which it wraps to 0.
    const bool moveTicks = e.patternTimer >= 200 || e.patternTimer == 0;
    if (pools.liveBullets > before) (moveTicks ? firedWhileMoving : firedWhileStill) += 1;
    if (moved) {
      EXPECT_TRUE(moveTicks) << frame;
    }
    // The pools are emptied each frame, so a rise in liveBullets counts only this frame's shots.
    pools = Pools{};
  }
  EXPECT_EQ(firedWhileMoving, 0);
  EXPECT_GT(firedWhileStill, 0);
}

TEST_F(ShiftingElementTest, ItsMovesTurnBackFromTheEdgesOfTheRoom) {
  Enemy& e = *shadow_;
  struct Corner {
    double x, y;
    int signX, signY;  // the only allowed direction of motion
  };
  // One start near the room's top-left and one near its bottom-right; over 20 seeds the move drawn
  // at count 200 must never head further toward that corner.
  const Corner corners[] = {{150.0, 230.0, 1, 1}, {1650.0, 1300.0, -1, -1}};
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    for (const Corner& c : corners) {
      SeedRandom(seed);
      // A count of 199 makes this MoveEnemy the frame that starts a move, showing cell 6 and with
      // no burst.
      e.patternTimer = 199;
      e.exactX = c.x;
      e.exactY = c.y;
      MoveEnemy(0);
      ASSERT_EQ(e.patternTimer, 200);
      EXPECT_EQ(e.animFrame, 6);
      EXPECT_EQ(e.burstCount, 0);
      EXPECT_EQ(e.velX, std::trunc(e.velX)) << "whole pixels: an integer division by 50";
      EXPECT_GE(e.velX * c.signX, 0.0);
      EXPECT_GE(e.verticalSpeed * c.signY, 0.0);
      // The sum of both speeds stays within 608 / 50 + 1 = 13 pixels in integer arithmetic.
      EXPECT_LE(std::abs(e.velX) + std::abs(e.verticalSpeed), 608 / 50 + 1);
    }
  }
}

}  // namespace
