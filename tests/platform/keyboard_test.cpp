// The key names both backends share: SDL's own spelling, found in either case; the keys kept for
// their own jobs; the keys of the buttons as the headless kit presses them.
#include <gtest/gtest.h>

#include <string>

#include "platform/kit.h"
#include "platform/runner.h"

namespace {

TEST(KeyNames, AreSdlsOwnBothWays) {
  std::string why;
  EXPECT_TRUE(platform::KeyNamesMatchSdl(&why)) << why;
}

TEST(KeyNames, ReadInEitherCaseWithReservedAndUnknownNamesApart) {
  struct Case {
    const char* name;
    const char* canonical;  // "" for no key
    bool reserved;
  };
  // Name lookup ignores case ("z" gives "Z", "SPACE" gives "Space") but not extra spaces: "Z " is
  // unknown. Up, Escape, F11 and F12 come back as kReservedKey rather than kNoKey, while unknown
  // names, an empty name and bytes that are no name come back as kNoKey.
  const Case cases[] = {
      {"z", "Z", false},          {"SPACE", "Space", false},   {"left shift", "Left Shift", false},
      {"Keypad +", "Keypad +", false}, {"\\", "\\", false},    {"Up", "", true},
      {"escape", "", true},       {"F11", "", true},           {"f12", "", true},
      {"F13", "", false},         {",", "", false},            {"", "", false},
      {"Z ", "", false},          {"\x82\xa0", "", false},
  };
  for (const Case& c : cases) {
    const int key = KeyFromName(c.name);
    if (c.reserved) {
      EXPECT_EQ(key, kReservedKey) << c.name;
    } else {
      EXPECT_STREQ(KeyName(key), c.canonical) << c.name;
      // kNoKey must come back exactly when there is no canonical name, so an unknown name is never
      // taken for some other key.
      EXPECT_EQ(key == kNoKey, *c.canonical == '\0') << c.name;
    }
  }
  EXPECT_STREQ(KeyName(kNoKey), "");
  EXPECT_STREQ(KeyName(kReservedKey), "");
}

TEST(ButtonKeys, KeepAtMostEightKnownKeysOnceAndPressEveryButtonTheyAreOn) {
  ResetButtonKeys();
  // The list repeats A and holds kReservedKey and 12345, which are no known keys. Dropping those
  // three leaves A to H as the first eight that are kept, so got[0] is A and got[7] is H.
  const int keys[] = {KeyFromName("A"), KeyFromName("A"), kReservedKey, 12345, KeyFromName("B"),
                      KeyFromName("C"), KeyFromName("D"), KeyFromName("E"), KeyFromName("F"),
                      KeyFromName("G"), KeyFromName("H"), KeyFromName("I"), KeyFromName("J")};
  SetButtonKeys(5, keys, static_cast<int>(std::size(keys)));
  int got[16] = {};
  ASSERT_EQ(GetButtonKeys(5, got, 16), kMaxKeysPerButton);
  EXPECT_STREQ(KeyName(got[0]), "A");
  EXPECT_STREQ(KeyName(got[7]), "H");
  SetButtonKeys(10, keys, 1);  // no such button: nothing happens
  SetButtonKeys(-1, keys, 1);
  EXPECT_EQ(GetButtonKeys(10, got, 16), 0);

  platform::UseHeadlessBackend(true);
  platform::SetScriptedInput({});
  ASSERT_TRUE(platform::QueueKeyEvent("a", true, false));  // on button 3 by default and on 5 now
  // Each button sets bit 0x10 shifted by its index: button 3 gives 0x80 and button 5 gives 0x200,
  // so one key on both reads 0x280.
  EXPECT_EQ(ReadPadState(kPadKeyAndPad1), (0x10 << 3) | (0x10 << 5));
  ASSERT_TRUE(platform::QueueKeyEvent("a", false, false));
  EXPECT_EQ(ReadPadState(kPadKeyAndPad1), 0);
  EXPECT_FALSE(platform::QueueKeyEvent("No Such Key", true, false));
  // Only the successful press of "a" was queued; the refused name adds nothing, and a taken key is
  // not returned a second time.
  EXPECT_EQ(TakePressedKey(), KeyFromName("A"));
  EXPECT_EQ(TakePressedKey(), kNoKey);
  ResetButtonKeys();
  // The reset brings back the defaults, which for button 5 are the single key D.
  EXPECT_EQ(GetButtonKeys(5, got, 16), 1);
  EXPECT_STREQ(KeyName(got[0]), "D");
}

}  // namespace
