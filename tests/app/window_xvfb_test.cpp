// The real window on a virtual X server: quick taps, Alt+Enter, F12 and the caption, played
// with xdotool by tests/app/xvfb_window.sh. Skipped, with the reason, where Xvfb or xdotool
// is missing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

constexpr int kSkipped = 77;

TEST(RealWindow, TapsFullScreenScreenshotAndCaptionUnderXvfb) {
  const std::filesystem::path work = std::filesystem::path(testing::TempDir()) / "xvfb_window";
  const std::filesystem::path log = std::filesystem::path(testing::TempDir()) / "xvfb_window.log";
  const std::string command = std::string(ENGINE_SOURCE_DIR) + "/tests/app/xvfb_window.sh " +
                              ENGINE_BINARY_DIR + "/engine " + work.string() + " >" +
                              log.string() + " 2>&1";
  const int status = std::system(command.c_str());
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  if (code == kSkipped) GTEST_SKIP() << text.str();
  EXPECT_EQ(code, 0) << text.str();
}

}  // namespace
