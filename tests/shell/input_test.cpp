// The mapping of pad bits to actions: held flags, one-frame presses, shared buttons, the order
// among the seven held actions, and the press latches that outlive a frame.
#include <ostream>
#include <string>
#include <vector>

#include "shell/input.h"
#include "tests/shell/shell_fixture.h"

namespace shell_test {
namespace {

// One bit per action in declared order, for compact expectations.
constexpr int kD = 1 << 0;
constexpr int kC = 1 << 1;
constexpr int kJump = 1 << 2;
constexpr int kShot = 1 << 3;
constexpr int kChange = 1 << 4;
constexpr int kSword = 1 << 5;
constexpr int kDash = 1 << 6;
constexpr int kHold = 1 << 7;
constexpr int kStatus = 1 << 8;

int B(int button) { return PadButtonBit(button); }

int FlagMask() {
  const ActionFlags& f = actionFlags;
  const int flags[] = {f.decide, f.cancel,     f.jump,     f.shot,  f.shotChange,
                       f.magicSword, f.dash, f.holdDown, f.status};
  int mask = 0;
  for (int i = 0; i < kActionCount; ++i) {
    EXPECT_TRUE(flags[i] == 0 || flags[i] == 1) << kActionNames[i] << " = " << flags[i];
    if (flags[i] != 0) mask |= 1 << i;
  }
  return mask;
}

const KeyConfig kBuiltIn{};  // Decide 0, Cancel 1, Jump 0, Shot 1, ShotChange 2, ...
const KeyConfig kFileDefaults{1, 2, 2, 3, 0, 1, 4, 6, 8};

struct InputCase {
  std::string name;
  KeyConfig keys;
  std::vector<int> padPerFrame;
  std::vector<int> expectedPerFrame;  // FlagMask after each ReadInput
};

std::vector<InputCase> InputCases() {
  KeyConfig jumpAndShotOnZero = kBuiltIn;
  jumpAndShotOnZero.decide = 9;
  jumpAndShotOnZero.shot = 0;
  KeyConfig allOnSeven{7, 7, 7, 7, 7, 7, 7, 7, 7};
  KeyConfig statusLast = kBuiltIn;
  statusLast.status = 9;
  return {
      {"DecideHeldTenFramesPressesOnce", kBuiltIn,
       std::vector<int>(10, B(0)),
       {kD | kJump, kJump, kJump, kJump, kJump, kJump, kJump, kJump, kJump, kJump}},
      {"ReleaseForOneFrameThenPressAgain", kBuiltIn,
       {B(0), B(0), 0, B(0), B(0)},
       {kD | kJump, kJump, 0, kD | kJump, kJump}},
      {"CancelIsAOneFramePressToo", kBuiltIn,
       {B(1), B(1), B(1), 0, B(1)},
       {kC | kShot, kShot, kShot, 0, kC | kShot}},
      {"FileDefaultsShareDecideWithMagicSword", kFileDefaults, {B(1)}, {kD | kSword}},
      {"FileDefaultsShareCancelWithJump", kFileDefaults, {B(2)}, {kC | kJump}},
      {"FileDefaultsButtonZeroIsShotChange", kFileDefaults, {B(0)}, {kChange}},
      {"FirstOfTheSevenWins", jumpAndShotOnZero, {B(0)}, {kJump}},
      {"OneButtonForEverythingSetsDecideCancelAndJump", allOnSeven, {B(7)}, {kD | kC | kJump}},
      {"TwoButtonsSetBothActions", kBuiltIn, {B(3) | B(4)}, {kSword | kDash}},
      {"HoldDownAndStatus", kBuiltIn, {B(5) | B(6)}, {kHold | kStatus}},
      {"ButtonNineReachesStatus", statusLast, {B(9)}, {kStatus}},
      {"UnassignedButtonSetsNothing", kBuiltIn, {B(8)}, {0}},
      {"DirectionsAreNotActions", kBuiltIn,
       {kPadDown | kPadLeft | kPadRight | kPadUp}, {0}},
      {"DecideAndCancelOverlapIndependently", kBuiltIn,
       {B(0), B(0) | B(1), B(1), B(0) | B(1)},
       {kD | kJump, kJump | kC | kShot, kShot, kD | kJump | kShot}},
  };
}

// Failure messages name the case instead of dumping its bytes.
void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

class InputTable : public ShellTest, public ::testing::WithParamInterface<InputCase> {};

TEST_P(InputTable, FlagsPerFrame) {
  const InputCase& c = GetParam();
  ASSERT_EQ(c.padPerFrame.size(), c.expectedPerFrame.size());
  keyConfig = c.keys;
  ScriptPadFrames(c.padPerFrame);
  for (size_t frame = 0; frame < c.padPerFrame.size(); ++frame) {
    ReadInput();
    EXPECT_EQ(padBits, c.padPerFrame[frame]) << "frame " << frame;
    EXPECT_EQ(FlagMask(), c.expectedPerFrame[frame]) << "frame " << frame;
  }
}

INSTANTIATE_TEST_SUITE_P(Input, InputTable, ::testing::ValuesIn(InputCases()),
                         [](const auto& testInfo) { return testInfo.param.name; });

using InputLatches = ShellTest;

TEST_F(InputLatches, NothingHeldClearsFlagsAndBothLatches) {
  ScriptPadFrames({B(0) | B(1), 0});
  ReadInput();
  EXPECT_EQ(actionFlags.decideLatch, 1);
  EXPECT_EQ(actionFlags.cancelLatch, 1);
  ReadInput();
  EXPECT_EQ(FlagMask(), 0);
  EXPECT_EQ(actionFlags.decideLatch, 0);
  EXPECT_EQ(actionFlags.cancelLatch, 0);
}

// A button held from one scene into the next is not a new press there: nothing but the input
// itself touches the latches.
TEST_F(InputLatches, HeldPressCarriesAcrossCallsUntilLatchesAreCleared) {
  ScriptPadFrames({B(0), B(0), B(0), B(0)});
  ReadInput();
  EXPECT_EQ(actionFlags.decide, 1);
  ReadInput();
  EXPECT_EQ(actionFlags.decide, 0);
  // A consumer clearing the flag must not re-arm the press.
  actionFlags.decide = 0;
  ReadInput();
  EXPECT_EQ(actionFlags.decide, 0);
  // A new game clears the latches, so a button still held then counts as a fresh press.
  ClearPressLatches();
  ReadInput();
  EXPECT_EQ(actionFlags.decide, 1);
}

TEST_F(InputLatches, HeldFlagsDoNotLingerAfterRelease) {
  ScriptPadFrames({B(3), 0});
  ReadInput();
  EXPECT_EQ(actionFlags.magicSword, 1);
  ReadInput();
  EXPECT_EQ(actionFlags.magicSword, 0);
}

}  // namespace
}  // namespace shell_test
