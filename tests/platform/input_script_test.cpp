// Input scripts: what the runner accepts, what it refuses, and that a recording reads back.
#include <gtest/gtest.h>

#include "platform/runner.h"

namespace {

struct ScriptCase {
  const char* text;
  bool ok;
  std::vector<platform::InputLine> lines;
};

TEST(InputScript, ParsesLinesAndRefusesBadOnes) {
  using platform::InputFrame;
  // Each pad bit maps to one token: R is 0x4 and Bn is 0x10 << n, so B9 is 0x2000 and U+D+L+R is
  // 0xF. ESC and CLOSE set the frame's second and third fields. A count of 0 is accepted, while
  // B10, a trailing '+', space-separated tokens and negative or oversized counts are refused.
  const ScriptCase cases[] = {
      {"30 R\n", true, {{30, InputFrame{0x4}}}},
      {"1 R+B0 # press shot while running\n", true, {{1, InputFrame{0x4 | 0x10}}}},
      {"# only a comment\n\n   \n", true, {}},
      {"2 -\r\n1 ESC\n1 CLOSE", true,
       {{2, InputFrame{}}, {1, InputFrame{0, true, false}}, {1, InputFrame{0, false, true}}}},
      {"5 U+D+L+R+B9\n", true, {{5, InputFrame{0xF | (0x10 << 9)}}}},
      {"0 B3\n", true, {{0, InputFrame{0x10 << 3}}}},
      {"R 30\n", false, {}},
      {"30\n", false, {}},
      {"30 X\n", false, {}},
      {"30 B10\n", false, {}},
      {"30 R+\n", false, {}},
      {"30 R B0\n", false, {}},
      {"-1 R\n", false, {}},
      {"99999999999 R\n", false, {}},
  };
  for (const ScriptCase& c : cases) {
    std::vector<platform::InputLine> lines;
    std::string error;
    EXPECT_EQ(platform::ParseInputScript(c.text, &lines, &error), c.ok) << c.text;
    // For refused text only the error is checked, and it must mention "line"; whatever is left in
    // lines is not compared.
    if (!c.ok) {
      EXPECT_NE(error.find("line"), std::string::npos) << "the error names the line: " << error;
      continue;
    }
    ASSERT_EQ(lines.size(), c.lines.size()) << c.text;
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].count, c.lines[i].count) << c.text;
      EXPECT_EQ(lines[i].frame.padBits, c.lines[i].frame.padBits) << c.text;
      EXPECT_EQ(lines[i].frame.escape, c.lines[i].frame.escape) << c.text;
      EXPECT_EQ(lines[i].frame.close, c.lines[i].frame.close) << c.text;
    }
  }
}

// Formatting writes an empty frame as "-" and U with escape as "U+ESC". Parsing that text and
// formatting it again must give the same text.
TEST(InputScript, FormattedScriptReadsBackTheSame) {
  const std::vector<platform::InputLine> lines = {
      {3, {0}}, {1, {0x4 | 0x10 | (0x10 << 9)}}, {2, {0x8, true, false}}, {1, {0, false, true}}};
  const std::string text = platform::FormatInputScript(lines);
  EXPECT_EQ(text, "3 -\n1 R+B0+B9\n2 U+ESC\n1 CLOSE\n");
  std::vector<platform::InputLine> back;
  std::string error;
  ASSERT_TRUE(platform::ParseInputScript(text, &back, &error)) << error;
  EXPECT_EQ(platform::FormatInputScript(back), text);
}

}  // namespace
