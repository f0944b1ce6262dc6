// config.ini and debug.ini: defaults with and without the file, odd values, the write-back that
// keeps foreign content, the debug start values and the refusal of unsafe map names.
#include <climits>
#include <map>
#include <string>
#include <vector>

#include "items/progress.h"
#include "platform/kit.h"
#include "platform/runner.h"
#include "player/player_state.h"
#include "savegame/new_game.h"
#include "shell/assets.h"
#include "shell/input.h"
#include "shell/settings.h"
#include "game/game_main.h"
#include "shell/shell_state.h"
#include "tests/shell/shell_fixture.h"
#include "world/map_file.h"
#include "world/world_state.h"

namespace shell_test {
namespace {

// kKeyConfigFields is a table of pointers to KeyConfig members, so one loop compares all
// kActionCount fields and names the action that differs.
void ExpectKeys(const KeyConfig& expected) {
  for (int i = 0; i < kActionCount; ++i) {
    EXPECT_EQ(keyConfig.*kKeyConfigFields[i], expected.*kKeyConfigFields[i]) << kActionNames[i];
  }
}

// ---- decimal parse -------------------------------------------------------------------------

struct ParseCase {
  const char* text;
  int value;
};

// Leading blanks are skipped and one sign is accepted. Reading stops at the first non-digit, so
// "12 34" gives 12 and "0x10" gives 0. No digits gives 0, and overflow clamps to INT_MAX or
// INT_MIN instead of wrapping.
TEST(ParseDecimal, ReadsLikeTheGame) {
  const ParseCase cases[] = {
      {"42", 42},         {"  7", 7},         {"\t-3x", -3},       {"+15", 15},
      {"", 0},            {"abc", 0},         {"-", 0},            {"12 34", 12},
      {"2147483647", INT_MAX}, {"99999999999999999999", INT_MAX},
      {"-2147483648", INT_MIN}, {"-99999999999999999999", INT_MIN}, {"0x10", 0},
  };
  for (const ParseCase& c : cases) EXPECT_EQ(ParseDecimal(c.text), c.value) << '"' << c.text << '"';
}

// ---- config.ini --------------------------------------------------------------------------------

class ConfigFile : public ShellTest {
 protected:
  void WriteConfig(const std::string& text) { WriteFileBytes(dir_, "save/config.ini", text); }
};

// With no config.ini, the start-up load overwrites the 9s and the fullscreen flag set before it
// with the built-in button map, windowed mode and volume 80.
TEST_F(ConfigFile, MissingFileKeepsBuiltInDefaults) {
  keyConfig = KeyConfig{9, 9, 9, 9, 9, 9, 9, 9, 9};
  settings.windowed = 0;
  LoadSettingsAtStart();
  ExpectKeys(KeyConfig{0, 1, 0, 1, 2, 3, 4, 5, 6});
  EXPECT_EQ(settings.windowed, 1);
  EXPECT_EQ(settings.musicVolume, 80);
}

// A [Config] section without keys gives other button defaults than a missing file: {1, 2, 2, 3, 0,
// 1, 4, 6, 8} instead of the built-in {0, 1, 0, 1, 2, ...}. It also clears no3D.
TEST_F(ConfigFile, SectionWithoutKeysTakesPerKeyDefaults) {
  WriteConfig("[Config]\r\n");
  settings.no3D = 1;
  LoadSettingsAtStart();
  EXPECT_EQ(settings.windowed, 1);
  EXPECT_EQ(settings.musicVolume, 80);
  EXPECT_EQ(settings.shotChangeMethod, 0);
  EXPECT_EQ(settings.no3D, 0);
  ExpectKeys(KeyConfig{1, 2, 2, 3, 0, 1, 4, 6, 8});
}

// The nine button keys get 9 down to 1 in action order, so a key routed to the wrong field shows
// up as a mismatch.
TEST_F(ConfigFile, EveryKeyReachesItsTarget) {
  WriteConfig(
      "[Config]\r\n"
      "スクリーンモード=1\r\nBGMボリューム=35\r\nショットチェンジ方法=2\r\n"
      "決定=9\r\nキャンセル=8\r\nジャンプ=7\r\nショット=6\r\nショットチェンジ=5\r\n"
      "マジックソード=4\r\nダッシュ=3\r\n下方向ホールド=2\r\nステータス表示=1\r\n"
      "3Dアクセラレータを使用しない=1\r\n");
  LoadSettingsAtStart();
  // A screen mode of 1 turns windowed mode off.
  EXPECT_EQ(settings.windowed, 0);
  EXPECT_EQ(settings.musicVolume, 35);
  EXPECT_EQ(settings.shotChangeMethod, 2);
  EXPECT_EQ(settings.no3D, 1);
  ExpectKeys(KeyConfig{9, 8, 7, 6, 5, 4, 3, 2, 1});
}

TEST_F(ConfigFile, OnlyExactlyOneSelectsFullScreen) {
  const struct {
    const char* value;
    int windowed;
  } cases[] = {{"1", 0}, {" 1", 0}, {"1abc", 0}, {"2", 1}, {"0", 1}, {"-1", 1}, {"", 1},
               {"スクリーン", 1}};
  // The value goes through the decimal parse, so " 1" and "1abc" both read as 1 and select full
  // screen. Anything else, including an empty value or a non-numeric word, keeps windowed mode.
  for (const auto& c : cases) {
    WriteConfig(std::string("[Config]\r\nスクリーンモード=") + c.value + "\r\n");
    // Each case starts from the opposite of its expected result, so a read that changes nothing
    // fails.
    settings.windowed = 1 - c.windowed;
    ReadConfigFile();
    EXPECT_EQ(settings.windowed, c.windowed) << '"' << c.value << '"';
  }
}

// A value the game cannot use reads as that key's default, so the title always stays usable;
// values in range, even odd ones, are kept.
TEST_F(ConfigFile, OutOfRangeValuesReadAsTheirDefaults) {
  WriteConfig(
      "[Config]\r\nBGMボリューム=  250 loud\r\nショットチェンジ方法=3\r\n決定=-4\r\n"
      "キャンセル=banana\r\nジャンプ=99999999999999\r\nショット=10\r\nショットチェンジ=9\r\n");
  ReadConfigFile();
  // "  250 loud" parses as 250, which is above 100, so the volume falls back to 80. Method 3
  // likewise falls back to 0.
  EXPECT_EQ(settings.musicVolume, 80);
  EXPECT_EQ(settings.shotChangeMethod, 0);
  // A decide of -4 is out of range and takes its default of 1. Jump clamps to INT_MAX and takes 2.
  // A shot of 10 takes 3 while 9 is kept, so buttons run from 0 to 9.
  EXPECT_EQ(keyConfig.decide, 1);
  EXPECT_EQ(keyConfig.cancel, 0);  // no digits reads as 0, a button in range
  EXPECT_EQ(keyConfig.jump, 2);
  EXPECT_EQ(keyConfig.shot, 3);
  EXPECT_EQ(keyConfig.shotChange, 9);
  const struct {
    const char* value;
    int volume;
  } volumes[] = {{"0", 0}, {"100", 100}, {"101", 80}, {"-1", 80}, {"2147483647", 80}};
  for (const auto& c : volumes) {
    WriteConfig(std::string("[Config]\r\nBGMボリューム=") + c.value + "\r\n");
    ReadConfigFile();
    EXPECT_EQ(settings.musicVolume, c.volume) << c.value;
  }
}

// An empty file, a file of non-text bytes and a file with a value over 1 MiB long must all read
// exactly like a keyless section.
TEST_F(ConfigFile, EmptyBinaryOrHugeFilesReadAsDefaults) {
  std::string binary;
  for (int i = 0; i < 4096; ++i) binary.push_back(static_cast<char>((i * 37) & 0xFF));
  // Whether this line is refused or its value clamps to INT_MAX, the volume comes out as the
  // default 80.
  const std::string huge = "[Config]\r\nBGMボリューム=" + std::string(1 << 20, '9') + "\r\n";
  for (const std::string& bytes : {std::string(), binary, huge}) {
    WriteConfig(bytes);
    keyConfig = KeyConfig{9, 9, 9, 9, 9, 9, 9, 9, 9};
    ReadConfigFile();
    EXPECT_EQ(settings.musicVolume, 80);
    EXPECT_EQ(settings.shotChangeMethod, 0);
    ExpectKeys(KeyConfig{1, 2, 2, 3, 0, 1, 4, 6, 8});
  }
}

TEST_F(ConfigFile, WriteThenReadRoundTripsAndKeepsForeignContent) {
  // The hand-written comment and the [Other] section must survive the write. The old volume of 10
  // must be replaced.
  WriteConfig("; written by hand\r\n[Other]\r\nforeign=keep me\r\n[Config]\r\nBGMボリューム=10\r\n");
  WriteFileBytes(dir_, "sound/se_windowclose.wav", WavBytes(50));
  // WriteConfigFile plays the window-close sound on success. Loading the shared assets makes that
  // sound available for the check further down.
  LoadSharedAssets();
  settings.windowed = 0;
  settings.musicVolume = 65;
  settings.shotChangeMethod = 1;
  settings.no3D = 1;
  const KeyConfig written{3, 4, 5, 6, 7, 8, 9, 0, 1};
  keyConfig = written;
  WriteConfigFile();

  ASSERT_FALSE(platform::PlayedSounds().empty());
  EXPECT_EQ(platform::PlayedSounds().back().file, "se_windowclose.wav");

  // The file is read back through the profile API instead of the game's own reader, so the stored
  // text itself is checked.
  char raw[256] = {};
  GetPrivateProfileStringA("Config", "スクリーンモード", "?", raw, sizeof raw,
                           GamePath("\\save\\config.ini").c_str());
  EXPECT_STREQ(raw, "1");  // full screen is stored as screen mode 1
  GetPrivateProfileStringA("Other", "foreign", "", raw, sizeof raw,
                           GamePath("\\save\\config.ini").c_str());
  EXPECT_STREQ(raw, "keep me");

  // The in-memory settings and input state are cleared first, so every value that follows can only
  // have come from the file.
  ResetSettings();
  ResetInputState();
  LoadSettingsAtStart();
  EXPECT_EQ(settings.windowed, 0);
  EXPECT_EQ(settings.musicVolume, 65);
  EXPECT_EQ(settings.shotChangeMethod, 1);
  EXPECT_EQ(settings.no3D, 1);
  ExpectKeys(written);
}

TEST_F(ConfigFile, WriteCreatesTheFileWhenThereWasNone) {
  // The save folder must exist: the unwritable-save test shows that a blocked folder makes the
  // write fail.
  std::filesystem::create_directories(dir_ / "save");
  settings.musicVolume = 0;
  WriteConfigFile();
  ResetSettings();
  LoadSettingsAtStart();
  EXPECT_EQ(settings.windowed, 1);
  EXPECT_EQ(settings.musicVolume, 0);
  // Because the keys are now in the file, the read-back gives the built-in map rather than the
  // defaults for a keyless section.
  ExpectKeys(KeyConfig{});  // the built-in map, now read back from the file
}

// The settings are written whole or not at all: a file the reader would refuse (over 1 MiB) keeps
// the lines that fit, so the buttons read back; a file that cannot be replaced is left as it was
// and the writer says so.
TEST_F(ConfigFile, SavingOverAFileTooLargeToReadKeepsWhatFitsAndTheButtons) {
  const std::string head = "; mine\r\n[Other]\r\nforeign=keep me\r\n[Config]\r\nIntegerScale=1\r\n";
  // Each filler comment line is 102 bytes, so the three cases below are built from it by size: 3
  // MiB of filler, as much filler as stays within 1 MiB, and a single 2 MiB line.
  const std::string filler = "; " + std::string(98, 'x') + "\r\n";  // 102 bytes a line
  struct Case {
    const char* name;
    std::string file;
  };
  std::string huge = head;
  while (huge.size() < (size_t{3} << 20)) huge += filler;
  std::string atTheLimit = head;
  while (atTheLimit.size() + filler.size() <= (size_t{1} << 20)) atTheLimit += filler;
  const Case cases[] = {
      {"3 MiB", huge},
      {"1 MiB exactly less a line", atTheLimit},  // readable now, too large once the keys are in
      {"one line of 2 MiB", head + std::string(size_t{2} << 20, ';') + "\r\n"},
  };
  const KeyConfig written{3, 4, 5, 6, 7, 8, 9, 0, 1};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteConfig(c.file);
    keyConfig = written;
    settings.musicVolume = 33;
    // The write still reports success even when the old content cannot all be kept. The size check
    // then holds the result to 1 MiB, the limit the reader accepts.
    ASSERT_EQ(WriteConfigKeys(), 1);
    EXPECT_LE(std::filesystem::file_size(dir_ / "save/config.ini"), size_t{1} << 20);
    keyConfig = KeyConfig{};
    ResetSettings();
    LoadSettingsAtStart();
    // Only filler may be dropped: the buttons, the volume, the foreign key and the unknown
    // IntegerScale line must all read back.
    ExpectKeys(written);
    EXPECT_EQ(settings.musicVolume, 33);
    char raw[64] = {};
    const TextBuffer path = GamePath("\\save\\config.ini");
    GetPrivateProfileStringA("Other", "foreign", "", raw, sizeof raw, path.c_str());
    EXPECT_STREQ(raw, "keep me");
    GetPrivateProfileStringA("Config", "IntegerScale", "", raw, sizeof raw, path.c_str());
    EXPECT_STREQ(raw, "1");
  }
}

// A directory named config.ini cannot be replaced, and neither can a folder whose place is taken
// by a plain file called save. Both writes return 0 and leave the obstacle as it was.
TEST_F(ConfigFile, ASaveThatCannotBeWrittenSaysSoAndChangesNothing) {
  std::filesystem::create_directories(dir_ / "save" / "config.ini");
  EXPECT_EQ(WriteConfigFile(), 0);
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "save" / "config.ini"));
  std::filesystem::remove_all(dir_ / "save");
  WriteFileBytes(dir_, "save", "a file where the folder should be");
  EXPECT_EQ(WriteConfigFile(), 0);
  EXPECT_TRUE(std::filesystem::is_regular_file(dir_ / "save"));
}

// ---- [Keyboard] ----------------------------------------------------------------------------------

std::vector<std::string> KeysOf(int button) {
  int keys[kMaxKeysPerButton] = {};
  const int count = GetButtonKeys(button, keys, kMaxKeysPerButton);
  std::vector<std::string> names;
  // The loop is bounded both by the returned count and by the array size, so a count above
  // kMaxKeysPerButton cannot read past keys.
  for (int i = 0; i < count && i < kMaxKeysPerButton; ++i) names.push_back(KeyName(keys[i]));
  return names;
}

using Names = std::vector<std::string>;

struct KeyboardCase {
  const char* name;
  std::string lines;                  // of the [Keyboard] section; none at all when empty
  std::map<int, Names> keys;          // buttons that differ from Z X C A S D Q W Space Return
  std::vector<std::string> reported;  // in the one line said on standard error, in order
};

// Each file also sets Decide 0, Cancel 1 and the volume, and its [Keyboard] section ends with a
// good line and is followed by another section: whatever a bad line holds, those still read.
TEST_F(ConfigFile, KeyboardLinesGiveButtonsTheirKeys) {
  // The line is "Space", then ten thousand unknown names, then "X". Only Space is expected,
  // because reading stops before X, as the case's "only its start was read" report confirms.
  const std::string tenThousand = "Space," + [] {
    std::string names;
    for (int i = 0; i < 10000; ++i) names += "Nope" + std::to_string(i) + ",";
    return names;
  }() + "X";
  const KeyboardCase cases[] = {
      {"no section", "", {}, {}},
      {"several keys, any case, blanks", "Button0 = z , space\r\nbutton3=left shift,A\r\n",
       {{0, {"Z", "Space"}}, {3, {"Left Shift", "A"}}}, {}},
      {"unknown names ignored, each said once", "Button2=Foo,C,Foo,Bar\r\n", {{2, {"C"}}},
       {"Button2", "unknown key names ignored: Foo, Bar"}},
      {"only unknown names keep the default", "Button4=Nothing\r\n", {},
       {"Button4", "Nothing", "the default S kept"}},
      {"an empty line leaves the button without a key", "Button7=\r\n", {{7, {}}}, {}},
      {"the arrows, Esc, F11 and F12 keep their jobs", "Button5=Up,Escape,F11,F12,D\r\n",
       {{5, {"D"}}}, {"Button5", "own jobs", "Up, Escape, F11, F12"}},
      {"a key on two buttons is on both", "Button6=Z\r\n", {{6, {"Z"}}}, {}},
      {"at most eight keys", "Button1=A,B,C,D,E,F,G,H,I,J\r\n",
       {{1, {"A", "B", "C", "D", "E", "F", "G", "H"}}}, {"Button1", "2 more ignored"}},
      {"ten thousand names", "Button8=" + tenThousand + "\r\n", {{8, {"Space"}}},
       {"Button8", "only its start was read", "Nope0, Nope1, Nope2, Nope3 and"}},
      {"binary bytes", "Button3=\x01\xff\x81\x1b[31m,V\r\n", {{3, {"V"}}},
       {"Button3", "unknown key names ignored"}},
      {"Decide's button keeps a key", "Button0=\r\n", {}, {"Button0", "Decide", "keeps Z"}},
      {"Cancel's button keeps a key", "Button1=\r\n", {}, {"Button1", "Cancel", "keeps X"}},
  };
  for (const KeyboardCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string file = "[Config]\r\n決定=0\r\nキャンセル=1\r\nBGMボリューム=33\r\n";
    // After the case's own lines, every section ends with a good Button9 line and is followed by
    // another section. The Button9 line shows that later lines and sections still load after a bad
    // one.
    if (!c.lines.empty()) file += "[Keyboard]\r\n" + c.lines + "Button9=Keypad Enter\r\n";
    file += "[Other]\r\nforeign=1\r\n";
    WriteConfig(file);
    SetButtonKeys(2, nullptr, 0);  // what the last case left must not survive
    testing::internal::CaptureStderr();
    ReadConfigFile();
    const std::string said = testing::internal::GetCapturedStderr();

    const Names defaults[kButtonCount] = {{"Z"}, {"X"}, {"C"}, {"A"}, {"S"},
                                          {"D"}, {"Q"}, {"W"}, {"Space"}, {"Return"}};
    for (int button = 0; button < kButtonCount; ++button) {
      Names expected = defaults[button];
      // Button 9 takes Keypad Enter whenever a [Keyboard] section was written at all.
      if (button == 9 && !c.lines.empty()) expected = {"Keypad Enter"};
      if (c.keys.count(button)) expected = c.keys.at(button);
      EXPECT_EQ(KeysOf(button), expected) << "button " << button;
    }
    EXPECT_EQ(settings.musicVolume, 33);
    EXPECT_EQ(keyConfig.decide, 0);
    EXPECT_EQ(keyConfig.cancel, 1);
    if (c.reported.empty()) {
      EXPECT_EQ(said, "");
    } else {
      // All reports about one file must come out as a single line.
      EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
      // Each search starts where the previous part was found, so the parts must appear in the
      // listed order.
      size_t at = 0;
      for (const std::string& part : c.reported) {
        at = said.find(part, at);
        EXPECT_NE(at, std::string::npos) << "\"" << part << "\" not in: " << said;
        if (at == std::string::npos) break;
      }
      EXPECT_EQ(said.find('\x1b'), std::string::npos) << "a control byte reached the terminal";
      // Even the ten-thousand-name case must produce a short report.
      EXPECT_LT(said.size(), 400u);
    }
  }
}

// The "z" on Button6 matches Z regardless of case, so Z is on buttons 0 and 6. Pressing Z sets
// both bits, Q sets only bit 6, and releasing everything gives 0.
TEST_F(ConfigFile, AKeyNamedOnTwoButtonsPressesBoth) {
  WriteConfig("[Config]\r\n決定=0\r\n[Keyboard]\r\nButton0=Z\r\nButton6=z,Q\r\n");
  ReadConfigFile();
  ASSERT_TRUE(platform::QueueKeyEvent("Z", true, false));
  EXPECT_EQ(ReadPadState(kPadKeyAndPad1), PadButtonBit(0) | PadButtonBit(6));
  ASSERT_TRUE(platform::QueueKeyEvent("Z", false, false));
  ASSERT_TRUE(platform::QueueKeyEvent("Q", true, false));
  EXPECT_EQ(ReadPadState(kPadKeyAndPad1), PadButtonBit(6));
  ASSERT_TRUE(platform::QueueKeyEvent("Q", false, false));
  EXPECT_EQ(ReadPadState(kPadKeyAndPad1), 0);
}

// Only the lines of buttons the configuration window changed are written; everything else in
// the section (names this build does not know, lines of its own) stays as the player wrote it.
TEST_F(ConfigFile, WritingKeepsTheKeyboardLinesNobodyChanged) {
  // The section holds a key name this build does not know, a line that is not a button, and a
  // following section.
  const std::string before =
      "[Keyboard]\r\nButton0=Z,Future Key\r\nButton2=C\r\nnote=mine\r\n[Other]\r\nx=1\r\n";
  WriteConfig(before);
  ReadConfigFile();
  // keysEdited is zero here, so no Keyboard line is rewritten and Button0 keeps its unknown name
  // exactly as written.
  ASSERT_EQ(WriteConfigKeys(), 1);
  const TextBuffer path = GamePath("\\save\\config.ini");
  char raw[256] = {};
  GetPrivateProfileStringA("Keyboard", "Button0", "", raw, sizeof raw, path.c_str());
  EXPECT_STREQ(raw, "Z,Future Key") << "an untouched line is not rewritten";

  const int v = KeyFromName("V");
  SetButtonKeys(2, &v, 1);
  // keysEdited is a mask indexed by button number, so 1 << 2 marks only button 2 for rewriting.
  settings.keysEdited = 1 << 2;
  ASSERT_EQ(WriteConfigKeys(), 1);
  GetPrivateProfileStringA("Keyboard", "Button2", "", raw, sizeof raw, path.c_str());
  EXPECT_STREQ(raw, "V");
  GetPrivateProfileStringA("Keyboard", "Button0", "", raw, sizeof raw, path.c_str());
  EXPECT_STREQ(raw, "Z,Future Key");
  GetPrivateProfileStringA("Keyboard", "note", "", raw, sizeof raw, path.c_str());
  EXPECT_STREQ(raw, "mine");
  GetPrivateProfileStringA("Other", "x", "", raw, sizeof raw, path.c_str());
  EXPECT_STREQ(raw, "1");

  ResetSettings();
  ReadConfigFile();
  // On reading back, button 0 gets only Z because the unknown name is dropped in memory, even
  // though it stays in the file.
  EXPECT_EQ(KeysOf(2), Names{"V"});
  EXPECT_EQ(KeysOf(0), Names{"Z"});
}

// ---- debug.ini -----------------------------------------------------------------------------------

class DebugFile : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // Each test starts from a new game. Slot 0 lets the tests see a debug start change it to -1.
    NewGame();
    saveState.saveSlot = 0;
  }
  void WriteDebug(const std::string& text) { WriteFileBytes(dir_, "debug.ini", text); }
  // A debug start needs a map that loads.
  void SaveStartMap(const char* name) {
    // The map goes to map\<name>.map, and Save returns 1 when it was written.
    ASSERT_EQ(MapBuilder().Save(GamePath(TextBuffer("\\map\\") + name + ".map")), 1);
  }
};

TEST_F(DebugFile, FullFileSetsEveryTargetAndConvertsThePosition) {
  SaveStartMap("Home_1-1");
  WriteDebug(
      "[DebugUse]\r\ndebug.iniを使用するか=1\r\nDEMOプレイするか=1\r\n"
      "[MapData]\r\nマップファイル=Home_1-1\r\nX座標=5\r\nY座標=43\r\n"
      "[PlayerData]\r\nライフポイント=200\r\nマジックポイント=150\r\nディフェンスLV=3\r\n"
      "ソードLV=2\r\nマジック自然回復LV=4\r\nガトリングショットLV=5\r\nストームショットLV=6\r\n"
      "ウェイブショットLV=7\r\nブラストショットLV=8\r\nクリエイトショットLV=9\r\n"
      "所持コイン数=1234\r\n所持鍵数=12\r\nアイテムON=0\r\n");
  ASSERT_EQ(StartFromDebugFile(), 1);
  EXPECT_EQ(settings.demoPlay, 1);
  EXPECT_EQ(mapNames.currentMapName, "Home_1-1");
  // Each cell is 32 pixels: X 5 gives 5 × 32 = 160 and Y 43 gives 43 × 32 = 1376. The exact
  // positions carry the same values as doubles.
  EXPECT_EQ(player.posX, 160);
  EXPECT_EQ(player.posY, 1376);
  EXPECT_EQ(player.exactX, 160.0);
  EXPECT_EQ(player.exactY, 1376.0);
  EXPECT_EQ(progress.lifeMax, 200);
  // Life and magic both start at the maximums the file gives.
  EXPECT_EQ(progress.life, 200);
  EXPECT_EQ(progress.magicMax, 150);
  EXPECT_EQ(progress.magic, 150.0);
  EXPECT_EQ(progress.defenseLevel, 3);
  EXPECT_EQ(progress.magicSwordLevel, 2);
  EXPECT_EQ(progress.magicRecoveryLevel, 4);
  // The five shot-level keys fill shotLevel in file order, giving {5, 6, 7, 8, 9}.
  EXPECT_EQ(progress.shotLevel, (std::array<int, 5>{5, 6, 7, 8, 9}));
  EXPECT_EQ(progress.coins, 1234);
  EXPECT_EQ(progress.keys, 12);
  EXPECT_EQ(progress.items, (std::array<int, kItemSlotCount>{}));  // only 1 switches them on
  EXPECT_EQ(saveState.saveSlot, -1);
  // Only the first boss entry is marked defeated by a debug start.
  EXPECT_EQ(progress.bossDefeated[0], 1);
  EXPECT_EQ(progress.bossDefeated[1], 0);
  EXPECT_EQ(shell.currentScene, kScenePlay);
}

TEST_F(DebugFile, LoadsTheNamedMapWithItsMusic) {
  WriteFileBytes(dir_, "sound/Map_A.mp3", WavBytes(100));
  // The map names Map_A.mp3 as its music, so loading it must set the current music and play that
  // file.
  ASSERT_EQ(MapBuilder().Music("Map_A.mp3").Fill(0, 46, 75, 46, 1).Save(
                GamePath("\\map\\Practice_1-1.map")),
            1);
  WriteDebug("[DebugUse]\r\ndebug.iniを使用するか=1\r\n[MapData]\r\n"
             "マップファイル=Practice_1-1\r\n");
  ASSERT_EQ(StartFromDebugFile(), 1);
  EXPECT_EQ(mapRecord.loadStatus, MapFileStatus::kOk);
  EXPECT_EQ(music.currentMusicName, "Map_A.mp3");
  ASSERT_FALSE(platform::PlayedSounds().empty());
  EXPECT_EQ(platform::PlayedSounds().back().file, "Map_A.mp3");
}

// Unlike NewGame's values, every PlayerData number absent from the file reads as 0: for example
// lifeMax goes from 128 to 0 and keys from 5 to 0.
TEST_F(DebugFile, OnlyUseMapAndItemsKeysLeaveEverythingElseZero) {
  SaveStartMap("Home_1-1");
  WriteDebug("[DebugUse]\r\ndebug.iniを使用するか=1\r\n[MapData]\r\nマップファイル=Home_1-1\r\n"
             "[PlayerData]\r\nアイテムON=1\r\n");
  ASSERT_EQ(StartFromDebugFile(), 1);
  EXPECT_EQ(settings.demoPlay, 0);
  EXPECT_EQ(player.posX, 0);
  EXPECT_EQ(player.posY, 0);
  std::array<int, kItemSlotCount> allOwned;
  allOwned.fill(1);
  EXPECT_EQ(progress.items, allOwned);
  EXPECT_EQ(progress.lifeMax, 0);
  EXPECT_EQ(progress.life, 0);
  EXPECT_EQ(progress.magicMax, 0);
  EXPECT_EQ(progress.magic, 0.0);
  EXPECT_EQ(progress.defenseLevel, 0);
  EXPECT_EQ(progress.magicSwordLevel, 0);
  EXPECT_EQ(progress.magicRecoveryLevel, 0);
  EXPECT_EQ(progress.shotLevel, (std::array<int, 5>{}));
  EXPECT_EQ(progress.coins, 0);
  EXPECT_EQ(progress.keys, 0);
  EXPECT_EQ(saveState.saveSlot, -1);
  EXPECT_EQ(progress.bossDefeated[0], 1);
  EXPECT_EQ(shell.currentScene, kScenePlay);
}

// When the file is switched off or missing, the call returns 0 and the new game stays as it was:
// lifeMax 128, no potion, slot 0 and the title scene.
TEST_F(DebugFile, SwitchedOffOrMissingLeavesTheNewGame) {
  const std::string switchedOff =
      "[DebugUse]\r\ndebug.iniを使用するか=0\r\n[PlayerData]\r\nライフポイント=5\r\n"
      "アイテムON=1\r\n";
  for (const bool present : {true, false}) {
    if (present) WriteDebug(switchedOff);
    EXPECT_EQ(StartFromDebugFile(), 0) << (present ? "switched off" : "missing");
    EXPECT_EQ(progress.lifeMax, 128);
    EXPECT_EQ(progress.items[LifePotion], 0);
    EXPECT_EQ(progress.bossDefeated[0], 0);
    EXPECT_EQ(saveState.saveSlot, 0);
    EXPECT_EQ(shell.currentScene, kSceneTitle);
    // Removing the file here makes the second pass the missing-file case.
    std::filesystem::remove(dir_ / "debug.ini");
  }
}

TEST_F(DebugFile, AbsurdStartCellsStayFinite) {
  SaveStartMap("Home_1-1");
  WriteDebug("[DebugUse]\r\ndebug.iniを使用するか=1\r\n[MapData]\r\nマップファイル=Home_1-1\r\n"
             "X座標=2147483647\r\nY座標=-99999999999\r\n");
  ASSERT_EQ(StartFromDebugFile(), 1);
  // Only the signs and magnitudes are checked: a huge X must stay far right and a huge negative Y
  // must stay negative, with exactX matching posX.
  EXPECT_GT(player.posX, 2432);
  EXPECT_LT(player.posY, 0);
  EXPECT_EQ(player.exactX, player.posX);
}

// A start on a map that cannot load would leave the player falling through an empty field: the
// start is refused and everything the file set is undone, so the title offers a new game.
TEST_F(DebugFile, AStartOnAMapThatCannotLoadIsRefusedForTheTitle) {
  SaveStartMap("Home_1-1");
  // This file is too short to hold a whole map.
  WriteFileBytes(dir_, "map/Cut_1-1.map", std::string("\x04\x00\x00\x00" "ab", 6));
  const struct {
    const char* name;
    const char* mapLine;  // empty: no map key
  } cases[] = {
      {"no map key", ""},
      {"a missing map", "マップファイル=Nowhere_1-1\r\n"},
      {"a truncated map", "マップファイル=Cut_1-1\r\n"},
      {"a name that leaves the map folder", "マップファイル=..\\save\\SaveData01\r\n"},
      {"a name the INI cuts short", "マップファイル=Home_1-1\x83\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh new game, so the undo is compared against known values.
    NewGame();
    saveState.saveSlot = 0;
    WriteDebug(std::string("[DebugUse]\r\ndebug.iniを使用するか=1\r\nDEMOプレイするか=1\r\n"
                           "[MapData]\r\n") +
               c.mapLine + "[PlayerData]\r\nライフポイント=5\r\nアイテムON=1\r\n");
    EXPECT_EQ(StartFromDebugFile(), 0);
    EXPECT_EQ(shell.currentScene, kSceneTitle);
    EXPECT_EQ(saveState.saveSlot, 0);
    EXPECT_EQ(settings.demoPlay, 0);
    // The life of 5, the items and the demo flag that the file set must all be undone.
    EXPECT_EQ(progress.lifeMax, 128);
    EXPECT_EQ(progress.items[LifePotion], 0);
    EXPECT_EQ(progress.bossDefeated[0], 0);
  }
}

// An empty name and multibyte names pass. A ".." component, either slash, a drive colon, the
// control bytes 0x01 and 0x7F, and a name ending in half a character all fail. The length limit
// kMapNameMaxBytes is inclusive.
TEST(MapName, SafeNames) {
  const struct {
    std::string name;
    bool safe;
  } cases[] = {
      {"Home_1-1", true},
      {"", true},
      {"ソ表能_1-1", true},  // trail bytes 0x5C are part of their characters
      {"[U]Main_2-3", true},
      {"a.b", true},
      {"..", false},
      {"..\\save\\x", false},
      {"Main_1-1\\..", false},
      {"sub/Main", false},
      {"\\Main", false},
      {"C:Main", false},
      {"Main\x01", false},
      {"Main\x7F", false},
      {std::string("Main\x83", 5), false},  // cut in the middle of a character
      {std::string(kMapNameMaxBytes, 'a'), true},
      {std::string(kMapNameMaxBytes + 1, 'a'), false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsSafeMapName(c.name), c.safe) << c.name;
}

}  // namespace
}  // namespace shell_test
