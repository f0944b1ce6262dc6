// The headless kit: scripted input, Esc and window closing, the virtual clock, the seeded
// random generator and the read hook that the runner stops on.
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "platform/internal.h"
#include "platform/kit.h"
#include "platform/runner.h"

namespace {

class HeadlessKit : public testing::Test {
 protected:
  void SetUp() override {
    platform::UseHeadlessBackend(true);
    ASSERT_EQ(PlatformInit(), 0);
  }
  void TearDown() override {
    platform::SetInputReadHook(nullptr);
    platform::SetScriptedInput({});
    PlatformEnd();
  }
  static std::vector<platform::InputLine> Script(const char* text) {
    std::vector<platform::InputLine> lines;
    std::string error;
    EXPECT_TRUE(platform::ParseInputScript(text, &lines, &error)) << error;
    return lines;
  }
};

TEST_F(HeadlessKit, EachReadConsumesOneFrameAndNothingIsHeldAfterTheScript) {
  platform::SetScriptedInput(Script("2 R\n1 R+B0\n0 L\n1 -\n1 U+B9\n"));
  const int expected[] = {0x4, 0x4, 0x4 | 0x10, 0, 0x8 | (0x10 << 9), 0, 0};
  for (int bits : expected) EXPECT_EQ(ReadPadState(kPadKeyAndPad1), bits);
}

TEST_F(HeadlessKit, EscapeIsSeenFromTheReadThatHeldItAndClosingSticks) {
  platform::SetScriptedInput(Script("1 -\n1 ESC\n1 CLOSE\n1 -\n"));
  EXPECT_EQ(IsKeyDown(kKeyEscape), 0);
  ReadPadState(kPadKeyAndPad1);
  EXPECT_EQ(IsKeyDown(kKeyEscape), 0);
  EXPECT_EQ(ProcessWindowMessages(), 0);
  ReadPadState(kPadKeyAndPad1);
  EXPECT_EQ(IsKeyDown(kKeyEscape), 1);
  EXPECT_EQ(ProcessWindowMessages(), 0);
  ReadPadState(kPadKeyAndPad1);
  EXPECT_EQ(IsKeyDown(kKeyEscape), 0);
  EXPECT_EQ(ProcessWindowMessages(), 1);
  ReadPadState(kPadKeyAndPad1);
  EXPECT_EQ(ProcessWindowMessages(), 1) << "a closed window stays closed";
}

TEST_F(HeadlessKit, VirtualClockMovesOnlyByWaits) {
  const int start = GetMilliseconds();
  EXPECT_EQ(GetMilliseconds(), start);
  WaitUntilMilliseconds(start + 16);
  EXPECT_EQ(GetMilliseconds(), start + 16);
  WaitUntilMilliseconds(start + 5);  // a deadline already passed does not go back
  EXPECT_EQ(GetMilliseconds(), start + 16);
  WaitMilliseconds(400);
  EXPECT_EQ(GetMilliseconds(), start + 416);
  EXPECT_EQ(GetTickCount(), static_cast<uint32_t>(start + 416));
}

TEST_F(HeadlessKit, ReadHookSeesEachReadNumberBeforeItsInput) {
  std::vector<long> seen;
  std::vector<long> completedAtHook;
  platform::SetInputReadHook([&](long number) {
    seen.push_back(number);
    completedAtHook.push_back(platform::InputReadCount());
  });
  const long before = platform::InputReadCount();
  for (int i = 0; i < 3; ++i) ReadPadState(kPadKeyAndPad1);
  ASSERT_EQ(seen.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(seen[i], before + i + 1);
    EXPECT_EQ(completedAtHook[i], before + i);
  }
  EXPECT_EQ(platform::InputReadCount(), before + 3);
}

// The game reads its clock as a wrapping int; a deadline must still mean the next moment with
// those low bits after 24.8 days (2^31 ms) of play, not one 49 days in the past or future.
TEST(UnwrapDeadline, NearestMomentWithTheDeadlinesLowBits) {
  struct Case {
    int64_t now;
    int deadline;
    int64_t moment;
  };
  constexpr int64_t k31 = int64_t{1} << 31, k32 = int64_t{1} << 32;
  for (const Case c : {
           Case{1000, 1016, 1016},                                      // a frame ahead
           Case{1000, 900, 900},                                        // already passed
           Case{k31 - 8, static_cast<int>(k31 - 8) + 0, k31 - 8},        // at the int's edge
           Case{k31 - 8, std::numeric_limits<int>::min() + 8, k31 + 8},  // the int wrapped
           Case{k32 + 100, 116, k32 + 116},                             // a full turn later
           Case{k32 + 100, 90, k32 + 90},
       }) {
    EXPECT_EQ(platform::UnwrapDeadline(c.now, c.deadline), c.moment) << c.now << " " << c.deadline;
  }
}

TEST(RandomUpTo, StaysInRangeAndCoversIt) {
  SeedRandom(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int r = RandomUpTo(9);
    ASSERT_GE(r, 0);
    ASSERT_LE(r, 9);
    seen.insert(r);
  }
  EXPECT_EQ(seen.size(), 10u);
  EXPECT_EQ(RandomUpTo(0), 0);
  EXPECT_EQ(RandomUpTo(-5), 0);
}

TEST(RandomUpTo, SameSeedSameSequenceAndPinnedValues) {
  SeedRandom(12345);
  std::vector<int> first;
  for (int i = 0; i < 8; ++i) first.push_back(RandomUpTo(100));
  SeedRandom(12345);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(RandomUpTo(100), first[i]);
  // Recorded games replay only while the generator stays the same: these values are pinned.
  SeedRandom(1);
  std::vector<int> pinned;
  for (int i = 0; i < 5; ++i) pinned.push_back(RandomUpTo(1000));
  EXPECT_EQ(pinned, (std::vector<int>{539, 542, 445, 66, 773}));
}

}  // namespace
