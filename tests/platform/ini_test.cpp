// INI reading and writing as the settings files use them: Shift-JIS keys (some with '\' as a
// trail byte), defaults, cuts to the buffer, and writes that keep every other byte.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/paths.h"
#include "platform/runner.h"

namespace {

class IniTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "ini-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    platform::SetStartDirectory(folder_);
    char root[260];
    ASSERT_GT(GetCurrentDirectoryA(sizeof(root), root), 0);
    path_ = std::string(root) + "\\save\\config.ini";
  }
  void TearDown() override {
    platform::SetStartDirectory("");
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
  }

  void WriteIni(const std::string& bytes) const {
    std::filesystem::create_directories(folder_ + "/save");
    std::ofstream(folder_ + "/save/config.ini", std::ios::binary) << bytes;
  }
  std::string IniBytes() const {
    std::ifstream in(folder_ + "/save/config.ini", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string Read(const char* section, const char* key, const char* fallback = "def",
                   int size = 256) const {
    std::vector<char> buffer(size > 0 ? size : 1, '#');
    const int length = GetPrivateProfileStringA(section, key, fallback, buffer.data(), size,
                                                path_.c_str());
    const std::string text = size > 0 ? std::string(buffer.data()) : std::string();
    EXPECT_EQ(length, static_cast<int>(text.size())) << key;
    return text;
  }
  int Write(const char* section, const char* key, const char* value) const {
    return WritePrivateProfileStringA(section, key, value, path_.c_str());
  }

  std::string folder_;
  std::string path_;  // Shift-JIS game path of save\config.ini
};

TEST_F(IniTest, ReadsKeysByTheRulesOfTheSettingsFiles) {
  WriteIni(
      "; settings\r\n"
      "orphan=before any section\r\n"
      "[Config]\r\n"
      "スクリーンモード=1\r\n"
      "  BGMボリューム  =  80  \r\n"
      "Quoted=\"  padded  \"\r\n"
      "HalfQuote=\"open\r\n"
      "Empty=\r\n"
      ";決定=9\r\n"
      "決定=3\r\n"
      "決定=4\r\n"
      "no equals sign\r\n"
      "ア=katakana a\r\n"
      "[PlayerData]\n"
      "ソードLV=5\n"
      "ディフェンスLV=2\n"
      "表示=on\n"
      "Key = Player\n"
      "[ゾーン]\n"
      "能=ability\n"
      "[Config]\n"
      "late=second section of the same name\n");
  struct Case {
    const char* section;
    const char* key;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"Config", "スクリーンモード", "1"},
      {"config", "BGMボリューム", "80"},       // ASCII letters in any case
      {"CONFIG", "bgmボリューム", "80"},
      {" Config ", " BGMボリューム ", "80"},   // names are trimmed like the file's
      {"Config", "Quoted", "  padded  "},
      {"Config", "HalfQuote", "\"open"},
      {"Config", "Empty", ""},
      {"Config", "決定", "3"},                 // the first of duplicate keys; not the comment
      {"Config", "ア", "katakana a"},
      {"Config", "ヂ", "def"},                 // differs from ア only by a trail byte 'a'/'A'
      {"Config", "no equals sign", "def"},
      {"Config", "orphan", "def"},             // keys before any section belong to none
      {"Config", "late", "def"},               // only the first section of a name counts
      {"Config", "ソードLV", "def"},
      {"PlayerData", "ソードLV", "5"},
      {"PlayerData", "ディフェンスLV", "2"},
      {"PlayerData", "表示", "on"},
      {"playerdata", "KEY", "Player"},
      {"ゾーン", "能", "ability"},             // ']' and '[' as trail bytes in the name
      {"Missing", "Key", "def"},
      {"PlayerData", "Missing", "def"},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(c.section, c.key), c.expected) << c.key;
}

TEST_F(IniTest, MissingOrEmptyFilesGiveTheDefault) {
  EXPECT_EQ(Read("Config", "決定", "1"), "1");
  EXPECT_EQ(Read("Config", "決定", nullptr), "");
  WriteIni("");
  EXPECT_EQ(Read("Config", "決定", "2"), "2");
  std::filesystem::remove(folder_ + "/save/config.ini");
  std::filesystem::create_directory(folder_ + "/save/config.ini");
  EXPECT_EQ(Read("Config", "決定", "3"), "3");
}

TEST_F(IniTest, ValuesAreCutToTheBufferWithoutSplittingCharacters) {
  std::string wide;
  for (int i = 0; i < 200; ++i) wide += "ソ";
  WriteIni("[S]\nlong=" + std::string(300, 'x') + "\nwide=" + wide + "\nmixed=aソソ\n");
  EXPECT_EQ(Read("S", "long"), std::string(255, 'x'));
  EXPECT_EQ(Read("S", "wide").size(), 254u);  // a 255th byte would be half a character
  EXPECT_EQ(Read("S", "mixed", "", 4), "aソ");
  EXPECT_EQ(Read("S", "mixed", "", 3), "a");
  EXPECT_EQ(Read("S", "mixed", "", 1), "");
  EXPECT_EQ(Read("S", "missing", "ソソ", 4), "ソ");  // defaults are cut the same way

  char untouched[4] = "abc";
  EXPECT_EQ(GetPrivateProfileStringA("S", "long", "", untouched, 0, path_.c_str()), 0);
  EXPECT_STREQ(untouched, "abc");
  EXPECT_EQ(GetPrivateProfileStringA("S", "long", "", nullptr, 256, path_.c_str()), 0);
}

TEST_F(IniTest, HugeLinesDoNotHideTheKeysAfterThem) {
  WriteIni("[S]\nhuge=" + std::string(100000, 'h') + "\r\nafter=ok\r\n" +
           std::string(100000, ';') + "\nlast=yes");
  EXPECT_EQ(Read("S", "huge"), std::string(255, 'h'));
  EXPECT_EQ(Read("S", "after"), "ok");
  EXPECT_EQ(Read("S", "last"), "yes");
}

// Reading every key of a large file must not read and split it again for each key.
TEST_F(IniTest, FileIsReadOnceForManyKeysAndAgainWhenItChanges) {
  std::string big = "[Config]\r\n";
  for (int i = 0; i < 20000; ++i) big += "; padding line " + std::to_string(i) + "\r\n";
  for (int key = 0; key < 13; ++key) {
    big += "k" + std::to_string(key) + "=" + std::to_string(key) + "\r\n";
  }
  WriteIni(big);
  const long before = platform::IniFileReads();
  for (int key = 0; key < 13; ++key) {
    EXPECT_EQ(Read("Config", ("k" + std::to_string(key)).c_str()), std::to_string(key));
  }
  EXPECT_EQ(platform::IniFileReads() - before, 1);

  WriteIni("[Config]\nk0=changed\n");  // another size: seen at once
  EXPECT_EQ(Read("Config", "k0"), "changed");
  ASSERT_EQ(Write("Config", "k0", "written"), 1);
  EXPECT_EQ(Read("Config", "k0"), "written");
  WriteIni("[Config]\nk0=rewrite\n");  // same size as the last file, perhaps the same tick
  platform::UseHeadlessBackend(true);
  ReadPadState(kPadKeyAndPad1);         // a frame passes
  EXPECT_EQ(Read("Config", "k0"), "rewrite");
  EXPECT_EQ(platform::IniFileReads() - before, 4);
}

// What is kept is bounded: a file far larger than any settings file reads as defaults and is
// never rewritten, so it is not lost either.
TEST_F(IniTest, HugeFilesReadAsDefaultsAndAreKept) {
  const std::string huge = "[Config]\nk=1\n" + std::string(2 * 1024 * 1024, ';') + "\n";
  WriteIni(huge);
  EXPECT_EQ(Read("Config", "k"), "def");
  EXPECT_EQ(Write("Config", "k", "2"), 0);
  EXPECT_EQ(IniBytes(), huge);
}

// Several keys in one replacement: what the reader could not take (over 1 MiB) loses lines from
// its end until it fits, so that what was written reads back; the keys written always stay.
TEST_F(IniTest, KeysWrittenTogetherKeepWhatFitsOfAFileTooLargeToRead) {
  constexpr size_t kLimit = size_t{1} << 20;
  const std::string line = std::string(30, 'x') + "=" + std::string(68, 'y') + "\n";  // 100 bytes
  std::string filled = "[Config]\nk=1\n[Other]\nkeep=me\n";
  while (filled.size() + line.size() <= kLimit) filled += line;
  struct Case {
    const char* name;
    std::string file;
    bool otherKept;
  };
  const Case cases[] = {
      {"missing", "", false},
      {"small", "[Other]\nkeep=me\n", true},
      {"full to the last line", filled, true},
      {"3 MiB of lines", filled + filled + filled, true},
      {"one 2 MiB line after the keys", "[Other]\nkeep=me\n" + std::string(2 * kLimit, 'z'), true},
      {"[Config] only at the end", "[Other]\nkeep=me\n" + filled.substr(30) + "[Config]\nk=0\n", true},
  };
  const char* keys[] = {"k", "決定"};
  const char* values[] = {"2", "5"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(folder_ + "/save/config.ini");
    if (!c.file.empty()) WriteIni(c.file);
    ASSERT_EQ(WritePrivateProfileKeys("Config", keys, values, 2, path_.c_str()), 1);
    const std::string bytes = IniBytes();
    EXPECT_LE(bytes.size(), kLimit);
    EXPECT_EQ(bytes.back(), '\n');
    EXPECT_EQ(Read("Config", "k"), "2");
    EXPECT_EQ(Read("Config", "決定"), "5");
    EXPECT_EQ(Read("Other", "keep"), c.otherKept ? "me" : "def");
  }
  // Refused, like a single key: a line break, a null or a bad count writes nothing.
  const std::string before = IniBytes();
  const char* broken[] = {"k", "two\nlines"};
  EXPECT_EQ(WritePrivateProfileKeys("Config", keys, broken, 2, path_.c_str()), 0);
  EXPECT_EQ(WritePrivateProfileKeys("Config", keys, values, -1, path_.c_str()), 0);
  EXPECT_EQ(WritePrivateProfileKeys("Config", nullptr, values, 2, path_.c_str()), 0);
  EXPECT_EQ(IniBytes(), before);
}

// One key at a time never makes a file the reader would refuse: that write is refused instead.
TEST_F(IniTest, AKeyThatWouldGrowTheFilePastTheLimitIsNotWritten) {
  const std::string full = "[Config]\nk=1\n" + std::string((size_t{1} << 20) - 14, ';') + "\n";
  ASSERT_EQ(full.size(), size_t{1} << 20);
  WriteIni(full);
  EXPECT_EQ(Read("Config", "k"), "1");
  EXPECT_EQ(Write("Config", "k", "2"), 1) << "the same size";
  EXPECT_EQ(Write("Config", "k", "22"), 0);
  EXPECT_EQ(Write("Config", "new", "x"), 0);
  EXPECT_EQ(Read("Config", "k"), "2");
}

TEST_F(IniTest, WritesInPlaceKeepingEveryOtherByte) {
  WriteIni(
      "; 設定ファイル\r\n"
      "[Config]\r\n"
      "スクリーンモード=0\r\n"
      "  BGMボリューム = 80   \r\n"
      "\r\n"
      "ソードLV=1\r\n"
      "[Other]\r\n"
      "BGMボリューム=7\r\n");
  ASSERT_EQ(Write("Config", "bgmボリューム", "35"), 1);
  ASSERT_EQ(Write("Config", "ソードLV", "表示"), 1);
  EXPECT_EQ(IniBytes(),
            "; 設定ファイル\r\n"
            "[Config]\r\n"
            "スクリーンモード=0\r\n"
            "  BGMボリューム = 35\r\n"
            "\r\n"
            "ソードLV=表示\r\n"
            "[Other]\r\n"
            "BGMボリューム=7\r\n");
  EXPECT_EQ(Read("Config", "ソードLV"), "表示");
}

TEST_F(IniTest, NewKeysGoAfterTheLastKeyOfTheirSection) {
  WriteIni(
      "[Config]\n"
      "a=1\n"
      "; about b\n"
      "b=2\n"
      "\n"
      "\n"
      "[Empty]\n"
      "[Last]");
  ASSERT_EQ(Write("Config", "ディフェンスLV", "3"), 1);
  ASSERT_EQ(Write("Empty", "x", "y"), 1);
  ASSERT_EQ(Write("Last", "z", "w"), 1);
  EXPECT_EQ(IniBytes(),
            "[Config]\n"
            "a=1\n"
            "; about b\n"
            "b=2\n"
            "ディフェンスLV=3\n"
            "\n"
            "\n"
            "[Empty]\n"
            "x=y\n"
            "[Last]\n"
            "z=w\n");
}

TEST_F(IniTest, NewSectionsGoAtTheEndInTheFilesLineEnds) {
  WriteIni("[A]\r\nk=v");
  ASSERT_EQ(Write("B", "key", "value"), 1);
  ASSERT_EQ(Write("A", "k2", "v2"), 1);
  EXPECT_EQ(IniBytes(), "[A]\r\nk=v\r\nk2=v2\r\n[B]\r\nkey=value\r\n");
}

TEST_F(IniTest, MissingFileIsCreatedAndReadsBack) {
  const std::vector<std::pair<const char*, const char*>> keys = {
      {"スクリーンモード", "0"},
      {"BGMボリューム", "80"},
      {"ショットチェンジ方法", "2"},
      {"決定", "1"},
      {"ソードLV", "9"},
      {"3Dアクセラレータを使用しない", "0"},
  };
  for (const auto& [key, value] : keys) ASSERT_EQ(Write("Config", key, value), 1) << key;
  for (const auto& [key, value] : keys) EXPECT_EQ(Read("Config", key), value) << key;
  const std::string bytes = IniBytes();
  EXPECT_EQ(bytes.rfind("[Config]\r\nスクリーンモード=0\r\n", 0), 0u);
  EXPECT_EQ(std::filesystem::directory_iterator(folder_ + "/save")->path().filename(),
            "config.ini");  // no temporary file left beside it
}

TEST_F(IniTest, RefusedWritesChangeNothing) {
  const std::string original = "[Config]\nk=v\n";
  WriteIni(original);
  EXPECT_EQ(Write("Config", "k", "two\nlines"), 0);
  EXPECT_EQ(Write("Config", "k\rx", "v"), 0);
  EXPECT_EQ(Write("Sec\ntion", "k", "v"), 0);
  EXPECT_EQ(Write("Config", "a=b", "v"), 0);
  EXPECT_EQ(Write("Config", "k", nullptr), 0);
  EXPECT_EQ(Write(nullptr, "k", "v"), 0);
  EXPECT_EQ(IniBytes(), original);
  std::filesystem::remove(folder_ + "/save/config.ini");
  std::filesystem::create_directory(folder_ + "/save/config.ini");
  EXPECT_EQ(Write("Config", "k", "v"), 0);
  EXPECT_TRUE(std::filesystem::is_directory(folder_ + "/save/config.ini"));
}

}  // namespace
