// The headless kit: scripted input, Esc and window closing, the virtual clock, the seeded
// random generator and the read hook that the runner stops on.
#include <gtest/gtest.h>

#include <set>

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
