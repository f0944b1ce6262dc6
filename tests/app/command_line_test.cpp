// The engine's command line as a player meets it: --help and --version print and succeed, a
// bad command line is one line on standard error and exit status 2; and the whole-number
// scaling key in config.ini survives the game writing the file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/runner.h"
#include "platform/kit.h"
#include "platform/runner.h"
#include "game/game_main.h"
#include "shell/input.h"
#include "shell/settings.h"
#include "shell/shell_state.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Output files per test: ctest runs the tests of this program side by side.
Outcome RunEngine(const std::string& args) {
  const std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
  const fs::path dir = fs::path(testing::TempDir());
  const fs::path out = dir / ("engine_cli_" + test + "_out.txt");
  const fs::path err = dir / ("engine_cli_" + test + "_err.txt");
  const std::string command = std::string(ENGINE_BINARY_DIR) + "/engine " + args + " >" +
                              out.string() + " 2>" + err.string();
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(out), ReadAll(err)};
}

TEST(CommandLine, HelpAndVersionPrintAndSucceed) {
  const Outcome help = RunEngine("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--integer-scale"), std::string::npos);
  EXPECT_NE(help.out.find("F12"), std::string::npos);
  EXPECT_TRUE(help.err.empty()) << help.err;

  const Outcome version = RunEngine("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("engine ", 0), 0u) << version.out;
}

TEST(CommandLine, ABadCommandLineIsOneLineAndStatusTwo) {
  for (const char* args : {"--bogus", "--scale 0", "--scale", "--frames x --headless"}) {
    const Outcome run = RunEngine(args);
    EXPECT_EQ(run.status, 2) << args;
    EXPECT_TRUE(run.out.empty()) << args;
    ASSERT_FALSE(run.err.empty()) << args;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << args << ": " << run.err;
  }
}

class IntegerScaleKey : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(testing::TempDir()) / "integer_scale_key";
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "save");
    platform::SetStartDirectory(dir_.string());
    platform::UseHeadlessBackend(true);
    ASSERT_EQ(PlatformInit(), 0);
    ReadStartDirectory();
  }
  void TearDown() override {
    PlatformEnd();
    platform::SetStartDirectory("");
  }
  fs::path dir_;
};

TEST_F(IntegerScaleKey, OnlyExactlyOneAsksAndTheGameKeepsTheKey) {
  EXPECT_FALSE(ConfigAsksIntegerScale()) << "no file";
  struct Case {
    const char* text;
    bool asks;
  };
  const Case cases[] = {{"[Config]\nIntegerScale=1\n", true},
                        {"[Config]\nIntegerScale = 1 \n", true},
                        {"[Config]\nIntegerScale=0\n", false},
                        {"[Config]\nIntegerScale=2\n", false},
                        {"[Config]\nIntegerScale=yes\n", false},
                        {"[Other]\nIntegerScale=1\n", false}};
  for (const Case& c : cases) {
    std::ofstream(dir_ / "save" / "config.ini", std::ios::binary) << c.text;
    EXPECT_EQ(ConfigAsksIntegerScale(), c.asks) << c.text;
  }

  std::ofstream(dir_ / "save" / "config.ini", std::ios::binary) << "[Config]\nIntegerScale=1\n";
  settings.musicVolume = 40;
  WriteConfigFile();  // what the configuration window does on closing
  EXPECT_TRUE(ConfigAsksIntegerScale()) << ReadAll(dir_ / "save" / "config.ini");
}

// The option is remembered without moving a button: a config.ini made only for it would read
// every missing button key as the file's default (Decide 1, Cancel 2, Jump 2).
TEST_F(IntegerScaleKey, TheOptionIsRememberedWithoutTouchingTheButtons) {
  struct Case {
    const char* name;
    const char* file;  // nullptr: none yet
    KeyConfig keys;    // as the next start reads them
  };
  const Case cases[] = {
      {"no file yet", nullptr, KeyConfig{}},
      {"the game's file", "[Config]\r\n決定=5\r\nキャンセル=6\r\n", KeyConfig{5, 6, 2, 3, 0, 1, 4, 6, 8}},
      {"already asked", "[Config]\r\nIntegerScale=1\r\n決定=7\r\n", KeyConfig{7, 2, 2, 3, 0, 1, 4, 6, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(dir_ / "save" / "config.ini");
    if (c.file) std::ofstream(dir_ / "save" / "config.ini", std::ios::binary) << c.file;
    const std::string before = c.file ? c.file : "";
    ASSERT_TRUE(RememberIntegerScale());
    EXPECT_TRUE(ConfigAsksIntegerScale());
    const std::string after = ReadAll(dir_ / "save" / "config.ini");
    if (c.file) {
      EXPECT_EQ(after.substr(0, before.size()), before) << "only the one line is added";
      EXPECT_LE(after.size(), before.size() + 16);
    }
    keyConfig = KeyConfig{9, 9, 9, 9, 9, 9, 9, 9, 9};
    LoadSettingsAtStart();
    for (int i = 0; i < kActionCount; ++i) {
      EXPECT_EQ(keyConfig.*kKeyConfigFields[i], c.keys.*kKeyConfigFields[i]) << i;
    }
  }
}

}  // namespace
