// Replays and --verify: one short run recorded from the tutorial, then a table of replay files made
// from it (good, tampered, of another pack or engine, cut, broken) and the verdict each gets.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>

#include "tests/support/compile_content.h"

namespace {

namespace fs = std::filesystem;

// The header test expects checkpoints at frames 600 and 1200 and an end line at 1300, so changing
// this count changes those expectations.
constexpr long kRecordedFrames = 1300;  // two checkpoints, the second after the first map change

// Reads the whole file as bytes. A file that cannot be opened gives an empty string, which the
// tests then see as missing output.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteAll(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// exitCode stays -1 when the process did not exit normally, for example when it was ended by a
// signal.
struct Outcome {
  int exitCode = -1;
  std::string out;  // standard output
  std::string err;
};

class ReplayVerify : public ::testing::Test {
 protected:
  // Runs once for the whole suite. mkdtemp replaces the XXXXXX in place, which is why the string's
  // own buffer is passed. The pack compiled into root and the one recorded good.replay are shared
  // by every test, so a test must never overwrite good.replay.
  static void SetUpTestSuite() {
    std::string pattern = (fs::temp_directory_path() / "replay_verify_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    testsupport::CompileMapsAndScripts(dir_ / "root");
    const Outcome recorded =
        Engine("--headless --input " + std::string(ENGINE_SOURCE_DIR) +
               "/tests/content_maps/tutorial_run.txt --seed 7 --frames " +
               std::to_string(kRecordedFrames) + " --record " + (dir_ / "good.replay").string());
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    good_ = ReadAll(dir_ / "good.replay");
  }

  // Uses the error_code overload so a failed cleanup does not throw out of teardown.
  static void TearDownTestSuite() {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // Runs the engine through the shell with stdout and stderr sent to fixed files in dir_, then
  // reads both back. Each call overwrites those files, so only the latest Outcome holds valid
  // text. WEXITSTATUS is only taken after WIFEXITED confirms a normal exit.
  static Outcome Engine(const std::string& args, const fs::path& root = dir_ / "root") {
    const std::string command = std::string(ENGINE_BINARY_DIR) + "/engine --root " +
                                root.string() + " " + args + " > " + (dir_ / "out").string() +
                                " 2> " + (dir_ / "err").string();
    const int status = std::system(command.c_str());
    Outcome outcome;
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.out = ReadAll(dir_ / "out");
    outcome.err = ReadAll(dir_ / "err");
    return outcome;
  }

  static inline fs::path dir_;
  static inline std::string good_;
};

// The text with the first match of `pattern` replaced.
std::string Replace(const std::string& text, const std::string& pattern, const std::string& with) {
  // Replaces only the first match. With the default ECMAScript format, $1 in `with` stands for the
  // first capture group.
  return std::regex_replace(text, std::regex(pattern), with, std::regex_constants::format_first_only);
}

// rfind(prefix, 0) == 0 is a starts-with test. The ".part" checks confirm that no temporary name
// was left in the file or in the folder.
TEST_F(ReplayVerify, TheRecordingNamesWhatMadeItAndCarriesCheckpoints) {
  EXPECT_EQ(good_.rfind("# replay 1\n# engine ", 0), 0u) << good_.substr(0, 200);
  for (const char* line : {"\n# recorded headless\n", "\n# pack map ", "\n# pack text ",
                           "\n# seed 7\n", "\n# settings shotChangeMethod=", "\n# start title\n",
                           "\n# checkpoint frame=600 hash=", "\n# checkpoint frame=1200 hash=",
                           "\n# end frames=1300 igtFrames="}) {
    EXPECT_NE(good_.find(line), std::string::npos) << line;
  }
  EXPECT_NE(good_.find(" player="), std::string::npos);
  EXPECT_EQ(good_.find(".part"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir_ / "good.replay.part"));
}

// exitCode 0 is a replay that matches, 1 is a mismatch and 2 is a refusal. `saying` is searched in
// stdout for 0 and 1 and in stderr for 2, and an empty `saying` matches any text.
struct VerifyCase {
  const char* name;
  std::function<std::string(const std::string& good)> make;
  int exitCode;
  const char* saying;  // in the JSON (exit 0 and 1) or on stderr (exit 2)
};

TEST_F(ReplayVerify, EachReplayGetsItsVerdict) {
  // Three input lines of 999999999 frames each add up to about 3.0e9, more than 2^31 (2147483648),
  // while no single line is over the limit.
  const std::string tooLong = "999999999 -\n999999999 -\n999999999 -\n";
  const VerifyCase cases[] = {
      {"good", [](const std::string& g) { return g; }, 0, "\"ok\": true"},
      {"another engine", [](const std::string& g) { return Replace(g, "# engine [^\n]*", "# engine 0.0.1"); },
       0, "\"recorded_engine\": \"0.0.1\""},
      // Right instead of standing still, after the first checkpoint: the player ends elsewhere.
      // Left where the player walked right, after the first checkpoint.
      {"tampered input",
       [](const std::string& g) {
         // Only the text after the first checkpoint is edited, so frame 600 still matches. The
         // first "N R" line after it becomes "N L", and the difference is first caught at the 1200
         // checkpoint.
         const size_t at = g.find("# checkpoint frame=600");
         return g.substr(0, at) + Replace(g.substr(at), "\n([0-9]+) R\n", "\n$1 L\n");
       },
       1, "\"first_mismatch\": {\"frame\": 1200, \"fields\": ["},
      {"tampered checkpoint",
       [](const std::string& g) { return Replace(g, " player=[0-9a-f]{8}", " player=00000000"); }, 1,
       "\"first_mismatch\": {\"frame\": 600, \"fields\": [\"player\"]}"},
      {"another pack",
       [](const std::string& g) {
         // Finds the first '=' after "# pack map " and flips the character that follows it between
         // '0' and '1'. That alters exactly one recorded map value, which verify reports as one
         // changed file.
         const size_t file = g.find('=', g.find("# pack map ")) + 1;
         return g.substr(0, file) + (g[file] == '0' ? "1" : "0") + g.substr(file + 1);
       },
       2, "1 files differ (map: 1 changed"},
      {"cut", [](const std::string& g) { return g.substr(0, g.find("# checkpoint frame=1200")); }, 2,
       "cut short"},
      {"cut in the middle of a line", [](const std::string& g) { return g.substr(0, g.size() / 2); }, 2, ""},
      {"no seed", [](const std::string& g) { return Replace(g, "# seed 7\n", ""); }, 2, "broken header"},
      {"header of 10000 lines",
       [](const std::string& g) {
         std::string lines;
         for (int i = 0; i < 10000; ++i) lines += "# note\n";
         return Replace(g, "# start title\n", "# start title\n" + lines);
       },
       2, "more than 64 lines"},
      {"garbage checkpoint",
       [](const std::string& g) { return Replace(g, "# checkpoint frame=600 hash=[0-9a-f]+", "# checkpoint frame=600 hash=zz"); },
       2, "checkpoint line that cannot be read"},
      {"frames past 2^31",
       [&](const std::string& g) { return Replace(g, "# checkpoint frame=600", tooLong + "# checkpoint frame=600"); },
       2, "past 2^31"},
      {"a save it needs", [](const std::string& g) { return Replace(g, "# start title\n", "# start title\n# save SaveData01.sav 0123456789abcdef\n"); },
       2, "needs the save SaveData01.sav"},
      {"not a replay", [](const std::string&) { return std::string("30 R\n"); }, 2, "not a replay"},
  };
  // Every case rewrites the same case.replay, so each verdict comes only from that case's text.
  for (const VerifyCase& c : cases) {
    const fs::path file = dir_ / "case.replay";
    WriteAll(file, c.make(good_));
    const Outcome outcome = Engine("--verify " + file.string());
    EXPECT_EQ(outcome.exitCode, c.exitCode) << c.name << "\n" << outcome.out << outcome.err;
    const std::string& said = c.exitCode == 2 ? outcome.err : outcome.out;
    EXPECT_NE(said.find(c.saying), std::string::npos) << c.name << ": " << said;
    // Even a refused replay must write one JSON object to stdout, starting at its first byte.
    EXPECT_EQ(outcome.out.find('{'), 0u) << c.name << ": one JSON object on standard output";
    if (c.exitCode == 2) {
      // Refusals parse broken input, so the check also covers sanitizer reports in builds that use
      // one.
      EXPECT_EQ(outcome.err.find("ERROR: AddressSanitizer"), std::string::npos) << c.name;
    }
  }
}

// Verifying the good replay must leave the save folder exactly as it was: config.ini unchanged and
// no slot file created.
TEST_F(ReplayVerify, VerifyingTouchesNoFileOfThePlayers) {
  // A replay whose run saves would write here; verifying must leave the folder as it is.
  fs::create_directories(dir_ / "root" / "save");
  WriteAll(dir_ / "root" / "save" / "config.ini", "[Config]\n");
  const Outcome outcome = Engine("--verify " + (dir_ / "good.replay").string());
  EXPECT_EQ(outcome.exitCode, 0) << outcome.out << outcome.err;
  EXPECT_EQ(ReadAll(dir_ / "root" / "save" / "config.ini"), "[Config]\n");
  EXPECT_FALSE(fs::exists(dir_ / "root" / "save" / "SaveData01.sav"));
}

}  // namespace
