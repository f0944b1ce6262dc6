// Shift-JIS <-> UTF-8 conversions at the platform edge, game paths to native paths and the
// start directory. Plain literals here are Shift-JIS (the tests are built like the game);
// u8 literals are UTF-8.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/kit.h"
#include "platform/runner.h"

namespace {

// Copies the UTF-8 bytes of a u8 literal into a plain std::string for comparison.
std::string Utf8(std::u8string_view text) { return std::string(text.begin(), text.end()); }

// Bytes in a heap block of exactly their size: reading past them is an AddressSanitizer error.
std::vector<char> Exact(std::string_view bytes) {
  return std::vector<char>(bytes.begin(), bytes.end());
}
std::string_view View(const std::vector<char>& bytes) { return {bytes.data(), bytes.size()}; }

TEST(SjisConversion, LiteralsInGameSourcesAreShiftJis) {
  // Four katakana at two Shift-JIS bytes each make 8 bytes.
  EXPECT_EQ(std::string_view("スライム").size(), 8u);
  // The trail byte 0x5C has the same value as an ASCII backslash; the path tests below rely on
  // this character.
  EXPECT_EQ(std::string_view("ソ"), "\x83\x5C");
}

TEST(SjisConversion, RoundTripsGameTexts) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"スライム", Utf8(u8"スライム")},
      {"ソード表示能力", Utf8(u8"ソード表示能力")},
      {"ABC\\~ 123", "ABC\\~ 123"},
      {"ｱｲｳ", Utf8(u8"ｱｲｳ")},                  // half-width katakana: single bytes
      {"～①", Utf8(u8"～①")},                    // code page 932's own characters
      {"[U]チュートリアル", Utf8(u8"[U]チュートリアル")},
      {"", ""},
  };
  for (const auto& [sjis, utf8] : cases) {
    // Every case is checked in both directions, so each text must survive a round trip unchanged.
    EXPECT_EQ(platform::SjisToUtf8(sjis), utf8) << utf8;
    EXPECT_EQ(platform::Utf8ToSjis(utf8), sjis) << utf8;
  }
}

TEST(SjisConversion, InvalidShiftJisBecomesReplacementCharacters) {
  const std::string bad = Utf8(u8"\uFFFD");
  // A lead byte with no valid trail, whether cut off by the end or followed by a space, becomes
  // one U+FFFD. Bytes such as 0xA0, 0xFF and 0xFE become one each.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"\x83", bad},                              // lead byte cut off by the end
      {"A\x83", "A" + bad},
      {"\x83\x20Z", bad + " Z"},                  // a space is no trail byte
      {"\xA0", bad},
      {"\xFF\xFE", bad + bad},
      {"\x83\x5C\x83", Utf8(u8"ソ") + bad},
  };
  for (const auto& [sjis, utf8] : cases) {
    const std::vector<char> input = Exact(sjis);
    // The input sits in a block of its exact size, so a read past a cut-off lead byte is caught.
    EXPECT_EQ(platform::SjisToUtf8(View(input)), utf8) << utf8;
  }
}

TEST(SjisConversion, UnmappableOrInvalidUtf8BecomesQuestionMarks) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {Utf8(u8"a😀b"), "a?b"},          // no such character in code page 932
      {Utf8(u8"한글"), "??"},
      {"\xE3\x82", "??"},               // a three-byte sequence cut off: each byte refused
      {"\xC3", "?"},
      {"x\x80y", "x?y"},
      {Utf8(u8"ス") + "\xFF", "ス?"},
  };
  for (const auto& [utf8, sjis] : cases) {
    const std::vector<char> input = Exact(utf8);
    EXPECT_EQ(platform::Utf8ToSjis(View(input)), sjis) << utf8;
  }
}

TEST(SjisConversion, LongTextsConvertWhole) {
  std::string sjis;
  std::string utf8;
  // 5000 repetitions give 25,000 Shift-JIS bytes (2 + 2 + 1 each) and 35,000 UTF-8 bytes (3 + 3 +
  // 1 each).
  for (int i = 0; i < 5000; ++i) {
    sjis += "表示A";
    utf8 += Utf8(u8"表示A");
  }
  EXPECT_EQ(platform::SjisToUtf8(sjis), utf8);
  EXPECT_EQ(platform::Utf8ToSjis(utf8), sjis);
}

class NativePathTest : public ::testing::Test {
 protected:
  // Puts the start directory back to the process directory, so no test inherits another's setting.
  void TearDown() override { platform::SetStartDirectory(""); }

  static std::string CurrentDirectory() {
    char buffer[260];
    // The result is the length without the terminating zero, or 0 on failure; the string below is
    // empty in that case.
    const int length = GetCurrentDirectoryA(sizeof(buffer), buffer);
    EXPECT_GT(length, 0);
    return std::string(buffer, length > 0 ? length : 0);
  }
};

TEST_F(NativePathTest, ConvertsSeparatorsOutsideDoubleByteCharacters) {
  platform::SetStartDirectory("/games/run");
  const std::string root = CurrentDirectory();
  ASSERT_EQ(root, "/games/run");
  struct Case {
    std::string relative;  // Shift-JIS, as the game appends it
    std::string native;    // UTF-8
  };
  // Backslashes become '/', but not the 0x5C trail byte inside ソ, so ソード表 stays whole. Doubled
  // separators stay doubled, a cut-off lead byte becomes U+FFFD, and an empty relative part gives
  // the start directory itself.
  const std::vector<Case> cases = {
      {"\\data\\pat_item.png", "/games/run/data/pat_item.png"},
      {"\\data\\ソード表.png", Utf8(u8"/games/run/data/ソード表.png")},
      {"\\map\\[U]能力\\x.map", Utf8(u8"/games/run/map/[U]能力/x.map")},
      {"\\text\\[MSG] 表示.txt", Utf8(u8"/games/run/text/[MSG] 表示.txt")},
      {"\\save\\SaveData01.sav", "/games/run/save/SaveData01.sav"},
      {"\\a\\\\b", "/games/run/a//b"},
      {"\\data\\\x83", "/games/run/data/" + Utf8(u8"\uFFFD")},
      {"", "/games/run"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::NativePath(root + c.relative), c.native) << c.native;
  }
}

TEST_F(NativePathTest, PathsOutsideTheStartDirectoryAreConvertedWhole) {
  platform::SetStartDirectory("/games/run");
  // Even outside the start directory, backslashes are converted and the Shift-JIS is turned into
  // UTF-8.
  EXPECT_EQ(platform::NativePath("/other\\ソ\\x"), Utf8(u8"/other/ソ/x"));
  EXPECT_EQ(platform::NativePath("/games/runner\\x"), "/games/runner/x");
}

TEST_F(NativePathTest, StartDirectoryIsReportedInShiftJisAndJoinedBack) {
  // The trailing '/' is dropped and the directory is reported in Shift-JIS. Adding a game path to
  // that report must map back to the UTF-8 folder.
  platform::SetStartDirectory(Utf8(u8"/home/ユーザー/ゲーム/"));
  const std::string root = CurrentDirectory();
  EXPECT_EQ(root, "/home/ユーザー/ゲーム");  // Shift-JIS, no trailing separator
  EXPECT_EQ(platform::NativePath(root + "\\data\\表.png"),
            Utf8(u8"/home/ユーザー/ゲーム/data/表.png"));
}

TEST_F(NativePathTest, StartDirectoryOutsideCodePage932StillResolves) {
  const std::string native = Utf8(u8"/home/😀/한글");
  platform::SetStartDirectory(native);
  const std::string root = CurrentDirectory();
  // Each character missing from code page 932 is reported as '?', yet a path built on this lossy
  // report still resolves to the true UTF-8 folder.
  EXPECT_EQ(root, "/home/?/??");
  EXPECT_EQ(platform::NativePath(root + "\\data\\a.png"), native + "/data/a.png");
}

TEST_F(NativePathTest, RelativeStartDirectoryBecomesAbsolute) {
  platform::SetStartDirectory("run");
  const std::string root = CurrentDirectory();
  ASSERT_FALSE(root.empty());
  EXPECT_EQ(root.front(), '/');
  // A relative start directory is made absolute; only its ending, "/run", is known here.
  EXPECT_EQ(root.substr(root.size() - 4), "/run");
}

TEST_F(NativePathTest, EmptyStartDirectoryIsTheProcessDirectory) {
  platform::SetStartDirectory("");
  const std::string root = CurrentDirectory();
  ASSERT_FALSE(root.empty());
  EXPECT_EQ(root.front(), '/');
  EXPECT_NE(root.back(), '/');
}

TEST_F(NativePathTest, CurrentDirectoryNeedsRoomForItsZero) {
  platform::SetStartDirectory("/abc/def");  // 8 bytes
  char buffer[16] = "untouched";
  // The buffer needs room for the 8 bytes plus the terminating zero. A size of 8 gives 0 and
  // leaves an empty string, a size of 9 gives 8, and a zero size or a null buffer gives 0.
  EXPECT_EQ(GetCurrentDirectoryA(8, buffer), 0);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(GetCurrentDirectoryA(9, buffer), 8);
  EXPECT_STREQ(buffer, "/abc/def");
  EXPECT_EQ(GetCurrentDirectoryA(0, buffer), 0);
  EXPECT_EQ(GetCurrentDirectoryA(16, nullptr), 0);
}

}  // namespace
