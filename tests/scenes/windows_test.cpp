// Text with its shadow and colours, the window animations, the blocking window pass with its
// abort rule, the message box, the Yes/No question and the gliding menu cursors.
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/runner.h"
#include "player/player_state.h"
#include "scenes/windows.h"
#include "shell/input.h"
#include "shell/shell_state.h"
#include "tests/scenes/scene_fixture.h"

namespace scene_test {
namespace {

constexpr uint32_t kBackdrop = 0x282828;

void FillScreen(uint32_t colour) {
  SetBlendMode(kBlendOpaque, 0);
  DrawRectangle(0, 0, kScreenW, kScreenH, RgbColor(colour >> 16, (colour >> 8) & 0xFF, colour & 0xFF),
                1);
}

struct Box {
  int left = kScreenW;
  int top = kScreenH;
  int right = -1;  // inclusive
  int bottom = -1;
  bool empty() const { return right < left; }
};

Box BoundsOfChange(const uint32_t* pixels, uint32_t background) {
  Box box;
  for (int y = 0; y < kScreenH; ++y) {
    for (int x = 0; x < kScreenW; ++x) {
      if ((pixels[y * kScreenW + x] & 0xFFFFFF) == background) continue;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

using TextTest = SceneTest;

// Every index draws its colour with a black copy one pixel down and right; indices outside
// 1-9 draw white.
TEST_F(TextTest, DrawsTheTenColoursWithAShadow) {
  const struct {
    int index;
    uint32_t colour;
  } cases[] = {{0, 0xFFFFFF}, {1, 0x0000FF}, {2, 0xFF0000}, {3, 0xFF00FF}, {4, 0x0000FE},
               {5, 0x00FFFF}, {6, 0xFFFF00}, {7, 0x808080}, {8, 0xFFA040}, {9, 0x50E0FF},
               {10, 0xFFFFFF}, {-1, 0xFFFFFF}};
  for (const auto& c : cases) {
    FillScreen(0x406040);
    DrawText(100, 100, "ロ", c.index);
    int coloured = 0;
    int lowestRight = -1;
    for (int y = 90; y < 140; ++y) {
      for (int x = 90; x < 140; ++x) {
        if (ScreenAt(x, y) != c.colour) continue;
        ++coloured;
        if (lowestRight < 0 || y * kScreenW + x > lowestRight) lowestRight = y * kScreenW + x;
      }
    }
    ASSERT_GT(coloured, 10) << "index " << c.index;
    const int x = lowestRight % kScreenW;
    const int y = lowestRight / kScreenW;
    EXPECT_EQ(ScreenAt(x + 1, y + 1), 0u) << "index " << c.index << ": no shadow below right";
  }
}

class WindowTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    WriteDialogAssets();
    shell.currentScene = kScenePlay;  // a blocking window on the title would end at once
  }
  // Records the bounds of what differs from the backdrop on every presented frame.
  void RecordBounds() {
    platform::SetPresentHook([this](long, const uint32_t* pixels) {
      bounds_.push_back(BoundsOfChange(pixels, kBackdrop));
    });
  }
  std::vector<Box> bounds_;
};

// Each window grows from a sliver at the centre by its step on every side per frame, and
// shrinks back the same way; 16 presented frames each way.
TEST_F(WindowTest, WindowsGrowFromTheCentreAndShrinkBackInSixteenFrames) {
  const struct {
    int kind;
    int x0, y0, width, height, cw, ch;
  } kinds[] = {{kScriptWindow, 48, 160, 544, 160, 17, 5},
               {kMessageWindow, 80, 188, 480, 104, 15, 3},
               {kQuestionWindow, 80, 188, 480, 104, 15, 3}};
  for (const auto& k : kinds) {
    bounds_.clear();
    RecordBounds();
    FillScreen(kBackdrop);
    OpenWindow(k.kind);
    EXPECT_EQ(windowState.openKind, k.kind);
    // Left drawn, not presented: the whole window at its place.
    const Box open = BoundsOfChange(platform::BackBufferPixels(), kBackdrop);
    EXPECT_EQ(open.left, k.x0);
    EXPECT_EQ(open.bottom, k.y0 + k.height - 1);
    CloseWindow(k.kind);
    ASSERT_EQ(bounds_.size(), 32u) << "kind " << k.kind;
    for (int frame = 0; frame < 32; ++frame) {
      const int steps = frame < 16 ? 16 - frame : frame - 16;
      const Box& b = bounds_[frame];
      if (steps == 16) {
        EXPECT_TRUE(b.empty()) << "kind " << k.kind << " frame " << frame;
        continue;
      }
      EXPECT_EQ(b.left, k.x0 + steps * k.cw) << "kind " << k.kind << " frame " << frame;
      EXPECT_EQ(b.right, k.x0 + k.width - steps * k.cw - 1) << "kind " << k.kind << " frame " << frame;
      EXPECT_EQ(b.top, k.y0 + steps * k.ch) << "kind " << k.kind << " frame " << frame;
      EXPECT_EQ(b.bottom, k.y0 + k.height - steps * k.ch - 1) << "kind " << k.kind << " frame " << frame;
    }
    EXPECT_EQ(windowState.windowFrame, -1);
    EXPECT_EQ(windowState.openKind, -1);
  }
  EXPECT_EQ(CountPlayed("se_windowopen.wav"), 3);
  EXPECT_EQ(CountPlayed("se_windowclose.wav"), 3);
}

// The body is translucent over the backdrop and the frame opaque over the body.
TEST_F(WindowTest, BodyIsBlendedAndFrameDrawnOverIt) {
  FillScreen(0x000000);
  OpenWindow(kMessageWindow);
  EXPECT_EQ(ScreenAt(82, 190), 0xE02020u);  // frame border
  const uint32_t inside = ScreenAt(320, 240);
  // Blue 0x2040C0 at 216 of 255 over black.
  EXPECT_EQ(inside, ((0x20 * 216 / 255) << 16 | (0x40 * 216 / 255) << 8 | (0xC0 * 216 / 255)))
      << std::hex << inside;
}

using MessageTest = WindowTest;

// A Decide still held from before the box opened closes nothing; the fresh press closes it,
// and the latches keep that press from acting in play.
TEST_F(MessageTest, ClosesOnAFreshPressAndLatchesTheHeldActions) {
  FillScreen(kBackdrop);
  Script("30 B0\n3 -\n1 B0\n");
  const long before = platform::InputReadCount();
  ShowMessage("テスト");
  const long readsToClose = platform::InputReadCount() - before;
  // 16 reads opening, 14 more held, 3 released, the press, then 16 closing.
  EXPECT_EQ(readsToClose, 30 + 3 + 1 + 16);
  EXPECT_EQ(playerLatches.jump, 1);
  EXPECT_EQ(playerLatches.shot, 1);
  EXPECT_EQ(playerLatches.shotChange, 1);
  EXPECT_EQ(playerLatches.magicSword, 1);
  EXPECT_EQ(windowState.openKind, -1);
}

TEST_F(MessageTest, CancelClosesItToo) {
  Script("17 -\n1 B1\n");
  const long before = platform::InputReadCount();
  ShowMessage("テスト");
  EXPECT_EQ(platform::InputReadCount() - before, 18 + 16);
}

// Esc or closing the game window leaves at once: no closing animation, no latches.
TEST_F(MessageTest, EscAndWindowCloseLeaveAtOnce) {
  const struct {
    const char* script;
    int scene;
    int quit;
  } cases[] = {{"20 -\n1 ESC\n", kSceneTitle, 0}, {"20 -\n1 CLOSE\n", kScenePlay, 1}};
  for (const auto& c : cases) {
    shell.currentScene = kScenePlay;
    shell.quitRequested = 0;
    playerLatches = PlayerLatches{};
    Script(c.script);
    const long before = platform::InputReadCount();
    ShowMessage("テスト");
    EXPECT_EQ(shell.currentScene, c.scene) << c.script;
    EXPECT_EQ(shell.quitRequested, c.quit) << c.script;
    EXPECT_EQ(playerLatches.jump, 0) << c.script;
    // Esc runs the title's fade to black (33 reads); a close adds nothing after the 21 reads.
    EXPECT_EQ(platform::InputReadCount() - before, c.quit == 1 ? 21 : 21 + 33) << c.script;
  }
}

class QuestionTest : public WindowTest {
 protected:
  // The first pass of the question's own loop reads input number 17 (16 opening frames first).
  bool Ask(const std::string& script, MenuCursor& cursor, bool confirmSound = false) {
    Script(script);
    return AskYesNo("はい？", cursor, confirmSound);
  }
};

// The answer follows the cursor's y at the moment of Decide, glide included.
TEST_F(QuestionTest, DecideTakesTheAnswerUnderTheGlidingCursor) {
  const struct {
    const char* script;
    bool yes;
    int finalY;
  } cases[] = {
      {"17 -\n1 B0\n", false, 258},                 // no move: "いいえ"
      {"16 -\n1 U+B0\n", false, 255},               // the very frame the glide starts
      {"16 -\n1 U\n1 -\n1 B0\n", false, 249},       // after three glide steps
      {"16 -\n1 U\n2 -\n1 B0\n", true, 246},        // after four
      {"16 -\n1 D\n12 -\n1 B0\n", true, 234},       // Down also goes to the other answer
      {"16 -\n1 U\n12 -\n1 U\n12 -\n1 B0\n", false, 258},  // and back
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Ask(c.script, mainCursor), c.yes) << c.script;
    EXPECT_EQ(mainCursor.y, c.finalY) << c.script;
  }
}

TEST_F(QuestionTest, CancelIsAlwaysNo) {
  for (const char* script : {"16 -\n1 U\n12 -\n1 B1\n", "16 -\n1 U\n12 -\n1 B0+B1\n",
                             "17 -\n1 B1\n"}) {
    EXPECT_FALSE(Ask(script, innerCursor)) << script;
  }
}

// The question moves only the cursor it is given; se_ok only when asked for.
TEST_F(QuestionTest, UsesItsCursorAndConfirmSound) {
  mainCursor.y = 308;
  EXPECT_TRUE(Ask("16 -\n1 U\n12 -\n1 B0\n", innerCursor, true));
  EXPECT_EQ(mainCursor.y, 308);
  EXPECT_EQ(innerCursor.y, 234);
  EXPECT_EQ(CountPlayed("se_ok.wav"), 1);
  EXPECT_EQ(CountPlayed("se_select.wav"), 1);
  EXPECT_TRUE(Ask("16 -\n1 U\n12 -\n1 B0\n", innerCursor, false));
  EXPECT_EQ(CountPlayed("se_ok.wav"), 1);
}

TEST_F(QuestionTest, EscAnswersNoWithoutClosing) {
  shell.currentScene = kSceneHome;
  ResetPresents();
  EXPECT_FALSE(Ask("16 -\n1 U\n12 -\n1 ESC+B0\n", innerCursor));
  EXPECT_EQ(shell.currentScene, kSceneTitle);
  EXPECT_EQ(CountPlayed("se_windowclose.wav"), 0);
}

// One menu's cursor run as the menus run it: a moving cursor glides, a still one takes the
// held direction. ys[0] is the frame of the press.
std::vector<int> GlideYs(const CursorStyle& style, int startRow, int padDirection, int frames) {
  MenuCursor cursor;
  PlaceCursor(cursor, style, startRow);
  std::vector<int> ys;
  for (int frame = 0; frame < frames; ++frame) {
    padBits = frame == 0 ? padDirection : 0;
    if (cursor.moving == 1) {
      AdvanceCursorGlide(cursor, style);
    } else {
      MoveCursorByInput(cursor, style);
    }
    ys.push_back(cursor.moving == 1 ? cursor.y : -cursor.y);  // negative: standing still
  }
  return ys;
}

using MenuCursorTest = WindowTest;

// Every row of the menus' glide table: its step, its wrap step, when the glide starts and
// whether the eighth step or a ninth frame lands on the row. Still frames show as -y.
TEST_F(MenuCursorTest, GlidesByEveryMenusParameters) {
  const struct {
    const char* name;
    CursorStyle style;
    int startRow;
    int pad;
    std::vector<int> ys;
  } cases[] = {
      {"title down", kTitleMenuCursor, 0, kPadDown,
       {308, 312, 316, 320, 324, 328, 332, 336, -336, -336}},
      {"title wrap down", kTitleMenuCursor, 4, kPadDown,
       {420, 404, 388, 372, 356, 340, 324, 308, -308, -308}},
      {"title wrap up", kTitleMenuCursor, 0, kPadUp,
       {308, 324, 340, 356, 372, 388, 404, 420, -420, -420}},
      {"slot up", kSlotMenuCursor, 2, kPadUp, {258, 255, 252, 249, 246, 243, 240, 237, -234}},
      {"slot wrap up", kSlotMenuCursor, 0, kPadUp, {210, 216, 222, 228, 234, 240, 246, 252, -258}},
      {"config down", kConfigCursor, 5, kPadDown, {210, 213, 216, 219, 222, 225, 228, 231, -232}},
      {"config wrap up", kConfigCursor, 0, kPadUp,
       {100, 137, 174, 211, 248, 285, 322, 359, -364}},
      {"home down", kHomeMenuCursor, 0, kPadDown,
       {167, 172, 177, 182, 187, 192, 197, 202, -202, -202}},
      {"home wrap up", kHomeMenuCursor, 0, kPadUp,
       {177, 192, 207, 222, 237, 252, 267, 282, -282, -282}},
      {"shop down", kShopListCursor, 1, kPadDown,
       {185, 190, 195, 200, 205, 210, 215, 220, -224, -224}},
      {"shop wrap down", kShopListCursor, 4, kPadDown,
       {290, 268, 246, 224, 202, 180, 158, 136, -136, -136}},
      {"up and down together", kTitleMenuCursor, 1, kPadUp | kPadDown,
       {336, 340, 344, 348, 352, 356, 360, 364, -364}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GlideYs(c.style, c.startRow, c.pad, static_cast<int>(c.ys.size())), c.ys) << c.name;
  }
}

// A held direction repeats the move once per glide; the press plays se_select.
TEST_F(MenuCursorTest, AHeldDirectionRepeatsOncePerGlide) {
  MenuCursor cursor;
  PlaceCursor(cursor, kTitleMenuCursor, 0);
  padBits = kPadDown;
  for (int frame = 0; frame < 18; ++frame) {
    if (cursor.moving == 1) {
      AdvanceCursorGlide(cursor, kTitleMenuCursor);
    } else {
      MoveCursorByInput(cursor, kTitleMenuCursor);
    }
  }
  EXPECT_EQ(cursor.row, 2);
  EXPECT_EQ(cursor.moving, 0);
  EXPECT_EQ(cursor.y, 364);
  EXPECT_EQ(CountPlayed("se_select.wav"), 2);
}

}  // namespace
}  // namespace scene_test
