// Frame pacing, cross-fades and the scene loop: frame counts per fade type, the half fade's last
// picture, the one-frame hold of skipFadeOnce, scenes without a frame function, Esc and close.
#include <vector>

#include "platform/kit.h"
#include "scenes/title.h"
#include "shell/cross_fade.h"
#include "shell/input.h"
#include "game/scene_loop.h"
#include "shell/shell_state.h"
#include "tests/shell/shell_fixture.h"

namespace shell_test {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

uint32_t Rgb(uint32_t pixel) { return pixel & 0xFFFFFF; }
uint32_t PresentedPixel() { return Rgb(platform::LastPresentedFrame()[0]); }

void FillScreen(uint32_t rgb) {
  DrawRectangle(0, 0, kScreenW, kScreenH,
                RgbColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF), 1);
}

// screenSnapshot black, fadeTarget white.
void PrepareBlackToWhite() {
  RecreateScreenImage(&shell.screenSnapshot);
  RecreateScreenImage(&shell.fadeTarget);
  ClearScreen();
  CaptureScreen(0, 0, kScreenW, kScreenH, shell.screenSnapshot);
  FillScreen(kWhite);
  CaptureScreen(0, 0, kScreenW, kScreenH, shell.fadeTarget);
}

// ---- WaitFrame -------------------------------------------------------------------------------

using WaitFrameTest = ShellTest;

TEST_F(WaitFrameTest, WaitsSixteenMsPastTheLastFrameOrNotAtAll) {
  const int start = GetMilliseconds();
  shell.lastFrameTime = start;
  WaitFrame();
  EXPECT_EQ(GetMilliseconds(), start + 16);
  EXPECT_EQ(shell.lastFrameTime, start + 16);
  // A frame that already took longer than 16 ms is not delayed further.
  WaitMilliseconds(40);
  WaitFrame();
  EXPECT_EQ(GetMilliseconds(), start + 56);
  EXPECT_EQ(shell.lastFrameTime, start + 56);
}

// ---- CrossFade -------------------------------------------------------------------------------

class CrossFadeTest : public ShellTest {};

TEST_F(CrossFadeTest, PresentsAndReadsOncePerFadeFrame) {
  const struct {
    int type;
    long frames;
  } cases[] = {{0, 33}, {1, 17}, {2, 16}, {3, 9}, {4, 17}, {-1, 17}};
  for (const auto& c : cases) {
    PrepareBlackToWhite();
    ResetPresentCount();
    const long readsBefore = platform::InputReadCount();
    shell.lastFrameTime = GetMilliseconds();
    const int clockBefore = GetMilliseconds();
    CrossFade(c.type);
    EXPECT_EQ(presents(), c.frames) << "type " << c.type;
    EXPECT_EQ(platform::InputReadCount() - readsBefore, c.frames) << "type " << c.type;
    EXPECT_EQ(GetMilliseconds() - clockBefore, 16 * c.frames) << "type " << c.type;
  }
}

TEST_F(CrossFadeTest, FullFadeEndsOnTheTargetAndHalfFadeHalfWay) {
  PrepareBlackToWhite();
  CrossFade(0);
  EXPECT_EQ(PresentedPixel(), kWhite);

  PrepareBlackToWhite();
  std::vector<uint32_t> shown;
  platform::SetPresentHook([&](long, const uint32_t* pixels) { shown.push_back(Rgb(pixels[0])); });
  CrossFade(2);
  ASSERT_EQ(shown.size(), 16u);
  EXPECT_EQ(shown.front(), 0u);  // alpha 0: the snapshot alone
  // The last frame is the target at alpha 120 over black: about 120/255 of white.
  const int red = static_cast<int>(shown.back() >> 16);
  EXPECT_NEAR(red, 120, 2);
  EXPECT_EQ(shown.back(), static_cast<uint32_t>(red * 0x010101));
}

TEST_F(CrossFadeTest, LeavesFreshBlankImagesBehind) {
  PrepareBlackToWhite();
  const int oldSnapshot = shell.screenSnapshot;
  const int oldTarget = shell.fadeTarget;
  CrossFade(1);
  EXPECT_EQ(platform::ImagePixels(oldSnapshot, nullptr, nullptr), nullptr);
  EXPECT_EQ(platform::ImagePixels(oldTarget, nullptr, nullptr), nullptr);
  for (int image : {shell.screenSnapshot, shell.fadeTarget}) {
    int w = 0;
    int h = 0;
    const uint32_t* pixels = platform::ImagePixels(image, &w, &h);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, kScreenW);
    EXPECT_EQ(h, kScreenH);
    EXPECT_EQ(Rgb(pixels[w * h - 1]), 0u);
  }
}

// A fade never looks at Esc or the window, so it cannot leave the scene half-way.
TEST_F(CrossFadeTest, IgnoresEscAndClose) {
  ScriptText("40 ESC+CLOSE\n");
  shell.currentScene = kScenePlay;
  PrepareBlackToWhite();
  CrossFade(0);
  EXPECT_EQ(shell.currentScene, kScenePlay);
  EXPECT_EQ(shell.quitRequested, 0);
}

// ---- the scene loop ------------------------------------------------------------------------

// A scene that records what it sees; the tests drive it through the scene table.
struct FakeScene {
  int calls = 0;
  std::vector<long> presentsAtCall;
  std::vector<int> skipAtCall;
};
FakeScene fake;
long* presentCounter = nullptr;

void RecordCall() {
  ++fake.calls;
  fake.presentsAtCall.push_back(*presentCounter);
  fake.skipAtCall.push_back(shell.skipFadeOnce);
}

// Frame 1 switches "into" this scene and asks for a fade that must wait a frame; each frame
// paints its own colour, and frame 3 ends the game.
void SceneWithHeldFade() {
  RecordCall();
  const uint32_t colours[] = {0x800000, 0x000080, 0x008080};
  FillScreen(colours[(fake.calls - 1) % 3]);
  if (fake.calls == 1) {
    shell.pendingFade = 2;
    shell.skipFadeOnce = 1;
  }
  if (fake.calls == 3) shell.quitRequested = 1;
}

class SceneLoopTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    fake = FakeScene{};
    presentCounter = &loopPresents_;
    // Start-up has made the two capture images by the time the loop runs.
    RecreateScreenImage(&shell.screenSnapshot);
    RecreateScreenImage(&shell.fadeTarget);
    platform::SetPresentHook([this](long, const uint32_t*) { ++loopPresents_; });
    // A loop that fails to end must fail the test, not hang it.
    platform::SetInputReadHook([](long read) {
      if (read > kRunawayReads) shell.quitRequested = 1;
    });
  }
  static constexpr long kRunawayReads = 5000;
  long loopPresents_ = 0;
};

TEST_F(SceneLoopTest, HeldFadeRunsAfterTheNextFrameAndCapturesIt) {
  sceneTable[kScenePlay] = &SceneWithHeldFade;
  shell.currentScene = kScenePlay;
  std::vector<uint32_t> shown;
  platform::SetPresentHook([&](long, const uint32_t* pixels) {
    ++loopPresents_;
    shown.push_back(Rgb(pixels[0]));
  });
  RunSceneLoop();
  ASSERT_EQ(fake.calls, 3);
  // Frame 1 presents alone; frame 2 is followed by the 17 frames of fade type 1 and its own
  // present; frame 3 presents alone.
  EXPECT_EQ(fake.presentsAtCall, (std::vector<long>{0, 1, 19}));
  EXPECT_EQ(fake.skipAtCall, (std::vector<int>{0, 0, 0}));
  ASSERT_EQ(shown.size(), 20u);
  EXPECT_EQ(shown[0], 0x800000u);
  EXPECT_EQ(shown[17], 0x000080u);  // the fade settles on frame 2's picture
  EXPECT_EQ(shell.pendingFade, 0);
}

TEST_F(SceneLoopTest, SceneWithoutFrameFunctionIsStillPacedAndPresented) {
  for (const int scene : {int{kSceneGameMenu}, 42, -1}) {
    loopPresents_ = 0;
    shell.quitRequested = 0;
    shell.currentScene = scene;
    platform::SetPresentHook([&](long, const uint32_t*) {
      if (++loopPresents_ == 3) shell.quitRequested = 1;
    });
    const int clockBefore = GetMilliseconds();
    shell.lastFrameTime = clockBefore;
    const long readsBefore = platform::InputReadCount();
    RunSceneLoop();
    EXPECT_EQ(loopPresents_, 3) << "scene " << scene;
    EXPECT_EQ(platform::InputReadCount() - readsBefore, 3) << "scene " << scene;
    EXPECT_EQ(GetMilliseconds() - clockBefore, 48) << "scene " << scene;
  }
}

TEST_F(SceneLoopTest, EscHeldInPlayReturnsToTitleThenQuitsThere) {
  WriteFileBytes(dir_, "sound/BGM_Title.mp3", WavBytes(200));
  sceneTable[kScenePlay] = [] { RecordCall(); };
  shell.currentScene = kScenePlay;
  ScriptText("2 -\n500 ESC\n");
  RunSceneLoop();
  // Frames 1 and 2 play; the Esc read in frame 3 is seen by the next check, which goes back
  // to the title; the title's first frame fades in and the check after it quits.
  EXPECT_EQ(fake.calls, 3);
  EXPECT_EQ(shell.currentScene, kSceneTitle);
  EXPECT_EQ(shell.quitRequested, 1);
  ASSERT_FALSE(platform::PlayedSounds().empty());
  EXPECT_EQ(platform::PlayedSounds().back().file, "BGM_Title.mp3");
  // 3 play frames, the 33-frame fade to black, the title frame and its 33-frame fade-in.
  EXPECT_EQ(loopPresents_, 3 + 33 + 1 + 33);
}

TEST_F(SceneLoopTest, ClosingTheWindowEndsTheLoop) {
  sceneTable[kSceneTitle] = [] { RecordCall(); };
  ScriptText("2 -\n1 CLOSE\n");
  RunSceneLoop();
  EXPECT_EQ(fake.calls, 3);
  EXPECT_EQ(shell.quitRequested, 1);
  EXPECT_EQ(CheckQuit(), 1);  // a close stays seen
}

// The inner loop of a blocking window, as the window code writes it.
void SceneWithInnerLoop() {
  RecordCall();
  while (!NestedLoopMustEnd()) {
    WaitFrame();
    ReadInput();
    FlipScreen();
    CheckQuit();
  }
}

TEST_F(SceneLoopTest, InnerLoopEndsWhenEscReturnsToTheTitle) {
  sceneTable[kScenePlay] = &SceneWithInnerLoop;
  shell.currentScene = kScenePlay;
  ScriptText("1 -\n5 -\n1 ESC\n40 -\n1000 ESC\n");
  RunSceneLoop();
  EXPECT_EQ(fake.calls, 1);
  EXPECT_EQ(shell.currentScene, kSceneTitle);
  EXPECT_EQ(shell.quitRequested, 1);
}

TEST_F(SceneLoopTest, EscAtTheTitleQuitsWithoutLeavingIt) {
  ScriptText("1 ESC\n");
  ReadInput();
  EXPECT_EQ(CheckQuit(), 0);  // the loop's own quitRequested check ends it
  EXPECT_EQ(shell.quitRequested, 1);
  EXPECT_EQ(shell.currentScene, kSceneTitle);
  EXPECT_TRUE(NestedLoopMustEnd());
}

}  // namespace
}  // namespace shell_test
