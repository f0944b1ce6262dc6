// The game executable's command line and the JSON text of the state dump.
#include <gtest/gtest.h>

#include "app/json_writer.h"
#include "app/runner_options.h"

namespace {

// Passes every value-taking option once on a single command line, so each field is checked against
// the flag that set it. --dump-every and --dump-state-every each take a count and then a folder,
// and --start takes a map, then a column and a row. The seed 4294967295 is the largest 32-bit
// unsigned value; the refusal cases show that 4294967296 is rejected.
TEST(RunnerOptions, ReadsEveryOption) {
  RunnerOptions o;
  std::string error;
  ASSERT_TRUE(ParseRunnerOptions({"--headless", "--root", "r", "--input", "in.txt", "--seed",
                                  "4294967295", "--frames", "600", "--dump-state", "s.json",
                                  "--dump-frame", "f.png", "--dump-every", "10", "frames",
                                  "--dump-state-every", "5", "states", "--record", "rec.txt",
                                  "--draw-every-frame", "--verify", "run.replay", "--timer",
                                  "--start", "Slime_1-1", "12", "40"},
                                 &o, &error))
      << error;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.root, "r");
  EXPECT_EQ(o.inputScript, "in.txt");
  EXPECT_TRUE(o.seedGiven);
  EXPECT_EQ(o.seed, 4294967295u);
  EXPECT_EQ(o.frames, 600);
  EXPECT_EQ(o.dumpState, "s.json");
  EXPECT_EQ(o.dumpFrame, "f.png");
  EXPECT_EQ(o.dumpEvery, 10);
  EXPECT_EQ(o.dumpEveryDir, "frames");
  EXPECT_EQ(o.dumpStateEvery, 5);
  EXPECT_EQ(o.dumpStateEveryDir, "states");
  EXPECT_EQ(o.record, "rec.txt");
  EXPECT_TRUE(o.drawEveryFrame);
  EXPECT_EQ(o.verify, "run.replay");
  EXPECT_TRUE(o.timer);
  EXPECT_EQ(o.startMap, "Slime_1-1");
  EXPECT_EQ(o.startColumn, 12);
  EXPECT_EQ(o.startRow, 40);
  // Without --practice-boss on the command line, the field keeps -1.
  EXPECT_EQ(o.practiceBoss, -1);
  // Read on a command line of its own, because --start and --practice-boss given together are
  // refused (the "together" case below).
  RunnerOptions boss;
  ASSERT_TRUE(ParseRunnerOptions({"--practice-boss", "3"}, &boss, &error)) << error;
  EXPECT_EQ(boss.practiceBoss, 3);
}

TEST(RunnerOptions, ReadsTheWindowOptionsHelpAndVersion) {
  struct Case {
    std::vector<std::string> args;
    int scale;
    bool integer, help, version;
  };
  // With no flags the scale is 1 and nothing else is set. 8 is the top of the accepted 1 to 8
  // range. --integer-scale is a bare flag that takes no value.
  const Case cases[] = {
      {{}, 1, false, false, false},
      {{"--scale", "1"}, 1, false, false, false},
      {{"--scale", "3", "--integer-scale"}, 3, true, false, false},
      {{"--scale", "8"}, 8, false, false, false},
      {{"--integer-scale"}, 1, true, false, false},
      {{"--help"}, 1, false, true, false},
      {{"-h"}, 1, false, true, false},
      {{"--version"}, 1, false, false, true},
      {{"--scale", "2", "--scale", "4"}, 4, false, false, false},  // the last one counts
  };
  // Each case starts from a fresh RunnerOptions, so a value set by one case cannot leak into the
  // defaults the next case expects.
  for (const Case& c : cases) {
    RunnerOptions o;
    std::string error;
    ASSERT_TRUE(ParseRunnerOptions(c.args, &o, &error)) << error;
    EXPECT_EQ(o.windowScale, c.scale) << testing::PrintToString(c.args);
    EXPECT_EQ(o.integerScale, c.integer) << testing::PrintToString(c.args);
    EXPECT_EQ(o.help, c.help) << testing::PrintToString(c.args);
    EXPECT_EQ(o.version, c.version) << testing::PrintToString(c.args);
  }
}

TEST(RunnerOptions, ReadsTheLanguage) {
  struct Case {
    std::vector<std::string> args;
    int language;  // -1: as config.ini says
  };
  // "ja" reads as 0 and "en" as 1; without --lang the field stays -1.
  const Case cases[] = {
      {{}, -1},
      {{"--lang", "en"}, 1},
      {{"--lang", "ja"}, 0},
      {{"--lang", "ja", "--lang", "en"}, 1},  // the last one counts
  };
  for (const Case& c : cases) {
    RunnerOptions o;
    std::string error;
    ASSERT_TRUE(ParseRunnerOptions(c.args, &o, &error)) << error;
    EXPECT_EQ(o.language, c.language) << testing::PrintToString(c.args);
  }
}

// Each case must fail, and its error must contain the named text and hold no newline. "--frames"
// with nothing after it names the flag, but "-3" and "12x" name the bad value. "EN" is refused
// where "en" is accepted, so language names are case-sensitive. "--integer-scale=1" is refused
// because flags take no "=value" form.
TEST(RunnerOptions, RefusesBadCommandLinesWithOneLineThatNamesTheFault) {
  struct Case {
    std::vector<std::string> args;
    const char* named;  // the error must mention this
  };
  const Case cases[] = {
      {{"--frames"}, "--frames"},
      {{"--frames", "-3"}, "-3"},
      {{"--frames", "12x"}, "12x"},
      {{"--seed", "4294967296"}, "--seed"},
      {{"--dump-every", "0", "dir"}, "K"},
      {{"--dump-every", "5"}, "--dump-every"},
      {{"--bogus"}, "--bogus"},
      {{"--dump-state-every", "x", "d"}, "x"},
      {{"--scale"}, "--scale"},
      {{"--scale", "0"}, "1 to 8"},
      {{"--scale", "9"}, "1 to 8"},
      {{"--scale", "2.5"}, "2.5"},
      {{"--scale", "99999999999999"}, "--scale"},
      {{"--integer-scale=1"}, "--integer-scale=1"},
      {{"--headless", "extra"}, "extra"},
      {{"--start", "Slime_1-1", "12"}, "--start"},
      {{"--start", "Slime_1-1", "-1", "4"}, "-1"},
      {{"--practice-boss", "x"}, "x"},
      {{"--start", "Slime_1-1", "1", "2", "--practice-boss", "0"}, "together"},
      {{"--lang"}, "--lang"},
      {{"--lang", "fr"}, "fr"},
      {{"--lang", "EN"}, "EN"},
  };
  for (const Case& c : cases) {
    RunnerOptions o;
    std::string error;
    EXPECT_FALSE(ParseRunnerOptions(c.args, &o, &error)) << testing::PrintToString(c.args);
    // Naming the offending token or flag, for example "1 to 8" for a scale out of range, lets the
    // user see which argument to change.
    EXPECT_NE(error.find(c.named), std::string::npos)
        << testing::PrintToString(c.args) << ": " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

// The list mirrors the parser's flags and the game's keys, so an option left out of the usage text
// fails here by its own name.
TEST(RunnerOptions, UsageListsEveryOptionAndTheControls) {
  const std::string usage = RunnerUsage();
  for (const char* item :
       {"--headless", "--root", "--input", "--seed", "--frames", "--dump-state", "--dump-frame",
        "--dump-every", "--dump-state-every", "--draw-every-frame", "--record", "--scale", "--integer-scale", "--lang", "--help",
        "--verify", "--timer", "--start", "--practice-boss",
        "--version", "Alt+Enter", "F11", "F12", "Esc", "Z X C A S D Q W Space Enter"}) {
    EXPECT_NE(usage.find(item), std::string::npos) << item;
  }
}

TEST(JsonWriter, WritesNestedValuesExactly) {
  JsonWriter json;
  json.BeginObject();
  json.Field("frame", 400);
  json.FieldDouble("exactX", 160.0);
  json.FieldDouble("velY", -0.1);
  json.FieldDouble("tiny", 1e-300);
  json.FieldString("name", "a\"b\\c\n");
  json.Key("list");
  json.BeginArray();
  json.Int(1);
  json.BeginArray();
  json.EndArray();
  json.BeginObject();
  json.EndObject();
  json.EndArray();
  json.Key("area");
  // SjisString takes Shift-JIS bytes and writes them as UTF-8 inside the quotes.
  json.SjisString("スライム");
  json.EndObject();
  // The Japanese literal above is Shift-JIS in this program; the dump is UTF-8.
  EXPECT_EQ(json.Text(),
            "{\"frame\": 400, \"exactX\": 160.0, \"velY\": -0.1, \"tiny\": 1e-300, "
            "\"name\": \"a\\\"b\\\\c\\u000a\", \"list\": [1, [], {}], "
            "\"area\": \"\xe3\x82\xb9\xe3\x83\xa9\xe3\x82\xa4\xe3\x83\xa0\"}");
}

TEST(GameText, QuotedJapaneseIsShiftJisAtRunTime) {
  // Eight bytes for four characters means two bytes each, the Shift-JIS width for these
  // characters. UTF-8 needs three each, which is the twelve bytes the JSON expectation above
  // holds.
  EXPECT_EQ(std::string("スライム").size(), 8u);
  EXPECT_EQ(std::string("スライム"), "\x83\x58\x83\x89\x83\x43\x83\x80");
}

// Double must print enough digits for std::stod to read back the identical value. 0.1 + 0.2 is not
// 0.3, so a shortened print would lose the difference, and 2.2250738585072014e-308 is the smallest
// normal double.
TEST(JsonWriter, DoublesReadBackBitForBit) {
  const double values[] = {0.1 + 0.2, 1.0 / 3.0, -2.5e-7, 123456789.123456789, 2.2250738585072014e-308};
  for (double v : values) {
    JsonWriter json;
    json.Double(v);
    EXPECT_EQ(std::stod(json.Text()), v) << json.Text();
  }
}

}  // namespace
