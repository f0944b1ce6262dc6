// The shot selection window: opening, the gliding cursor, confirming with a fresh press or
// Decide, unlearned kinds, cancelling and the latches left for play.
#include <gtest/gtest.h>

#include "items/progress.h"
#include "platform/kit.h"
#include "player/player_state.h"
#include "player/pools.h"
#include "player/shot_select.h"
#include "shell/input.h"
#include "shell/shell_state.h"
#include "tests/player/player_fixture.h"

namespace {

using player_test::Input;
using player_test::PlayerTest;

// Each test starts with the window already open through OpenShotSelect, from the play scene with a
// request pending. The shot levels give kind 2 level 0, and AnUnlearnedKindSelectsGatling depends
// on that as its unlearned kind.
class ShotSelectTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    WriteSheets();
    progress.shotLevel = {1, 2, 0, 1, 1};
    shell.currentScene = kScenePlay;
    player.shotSelectRequest = 1;
    OpenShotSelect();
  }
  // Sets the held input for this one frame, clears the screen and runs one step of the selection
  // scene. The default Input holds nothing, so a bare Frame() releases every button and direction.
  void Frame(const Input& input = {}) {
    Hold(input);
    ClearScreen();
    SceneShotSelect();
  }
  // Presses a direction for one frame, releases, and lets the glide finish.
  void Move(int pad) {
    // One frame with the direction held, then eight idle frames. That is enough for the glides
    // here: the diagonal glide in FromTheTopLeftGlidesDiagonallyToStorm stops on the seventh frame
    // after its press.
    Frame(Input{.pad = pad});
    for (int i = 0; i < 8; ++i) Frame();
  }
};

// The scene switches in the same call with no fade queued. The direction lock and the shotChange
// latch are both set, so the press that opened the window cannot move the cursor or confirm before
// it is released.
TEST_F(ShotSelectTest, OpeningSwitchesAtOnceWithTheCursorOnGatling) {
  EXPECT_EQ(shell.currentScene, kSceneShotSelect);
  EXPECT_EQ(shell.pendingFade, 0);
  EXPECT_EQ(shotSelect.cursorX, 296);
  EXPECT_EQ(shotSelect.cursorY, 216);
  EXPECT_EQ(shotSelect.directionLock, 1);
  EXPECT_EQ(playerLatches.shotChange, 1);
}

// The first two held frames are still the opening press. Only the release on the bare frame and a
// new press confirm, which takes index 0 (gatling) over shot 3. The latch sum of 4 is every one of
// the four latches at 1, so buttons still held do not act on the first play frame.
TEST_F(ShotSelectTest, HoldingShotChangeDoesNotConfirmButASecondPressDoes) {
  player.currentShot = 3;
  Frame(Input{.shotChange = 1});
  Frame(Input{.shotChange = 1});
  EXPECT_EQ(shell.currentScene, kSceneShotSelect);
  Frame();
  Frame(Input{.shotChange = 1});
  EXPECT_EQ(shell.currentScene, kScenePlay);
  EXPECT_EQ(player.currentShot, 0);
  EXPECT_EQ(player.shotSelectRequest, 0);
  EXPECT_EQ(SoundCount("se_change.wav"), 1);
  EXPECT_EQ(pools.effects[0].kind, kEffectShotChange);
  EXPECT_EQ(playerLatches.shot + playerLatches.jump + playerLatches.shotChange +
                playerLatches.magicSword, 4);
}

// From (296,216) the Up press lands on index 3 at y 152. Left from there glides 10 pixels on each
// axis in the first frame, 296 to 286 and 152 to 162, and reaches index 1 at (232,216) six frames
// later. Each of the two moves plays one select sound.
TEST_F(ShotSelectTest, FromTheTopLeftGlidesDiagonallyToStorm) {
  Frame();  // the opening press's direction lock is released
  Move(kPadUp);
  EXPECT_EQ(shotSelect.cursorY, 152);
  EXPECT_EQ(shotSelect.index, 3);
  Frame(Input{.pad = kPadLeft});
  EXPECT_EQ(shotSelect.moving, 1);
  Frame();
  EXPECT_EQ(shotSelect.cursorX, 286);
  EXPECT_EQ(shotSelect.cursorY, 162);
  for (int i = 0; i < 6; ++i) Frame();
  EXPECT_EQ(shotSelect.cursorX, 232);
  EXPECT_EQ(shotSelect.cursorY, 216);
  EXPECT_EQ(shotSelect.moving, 0);
  EXPECT_EQ(shotSelect.index, 1);
  EXPECT_EQ(SoundCount("se_select.wav"), 2);
  Frame(Input{.decide = 1});
  EXPECT_EQ(player.currentShot, 1);
}

// A direction held for 21 frames moves one column (296 to 360, 64 pixels) and plays one sound,
// because the direction lock is only released when the pad is let go.
TEST_F(ShotSelectTest, AHeldDirectionMovesOnce) {
  Frame();
  Frame(Input{.pad = kPadRight});
  for (int i = 0; i < 20; ++i) Frame(Input{.pad = kPadRight});
  EXPECT_EQ(shotSelect.cursorX, 360);
  EXPECT_EQ(SoundCount("se_select.wav"), 1);
}

// Index 2 has shot level 0 in SetUp, so confirming it sets gatling (0) rather than keeping the
// current shot 1 or taking kind 2.
TEST_F(ShotSelectTest, AnUnlearnedKindSelectsGatling) {
  player.currentShot = 1;
  Frame();
  Move(kPadRight);  // wave, not learned
  EXPECT_EQ(shotSelect.index, 2);
  Frame(Input{.decide = 1});
  EXPECT_EQ(player.currentShot, 0);
}

// Confirming the shot already in use closes the window with no sound and no effect, and it leaves
// the gatling phase alone.
TEST_F(ShotSelectTest, ChoosingTheCurrentShotClosesQuietly) {
  player.currentShot = 0;
  player.gatlingPhase = 1;
  Frame(Input{.decide = 1});  // the opening press's latch: not yet
  EXPECT_EQ(shell.currentScene, kSceneShotSelect);
  Frame(Input{.decide = 1});
  EXPECT_EQ(shell.currentScene, kScenePlay);
  EXPECT_EQ(SoundCount("se_change.wav"), 0);
  EXPECT_EQ(pools.liveEffects, 0);
  EXPECT_EQ(player.gatlingPhase, 1);
}

// Cancel closes from any cursor position and keeps shot 4. The shot latch is set so that the held
// Cancel state does not fire on the first play frame.
TEST_F(ShotSelectTest, CancelClosesWithoutAChange) {
  player.currentShot = 4;
  Frame();
  Move(kPadUp);
  Frame(Input{.cancel = 1});
  EXPECT_EQ(shell.currentScene, kScenePlay);
  EXPECT_EQ(player.currentShot, 4);
  EXPECT_EQ(playerLatches.shot, 1);
}

}  // namespace
