// Test scaffolding for the shell tests.
#include "tests/shell/shell_fixture.h"
#include "app/reset_all_state.h"
#include "tests/support/test_support.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "items/progress.h"
#include "platform/kit.h"
#include "player/player_state.h"
#include "savegame/new_game.h"
#include "scenes/title.h"
#include "shell/shell_state.h"
#include "world/world_state.h"

namespace shell_test {
namespace {

}  // namespace

void WriteFileBytes(const std::filesystem::path& dir, const std::string& relative,
                    const std::string& bytes) {
  const std::filesystem::path target = dir / platform::SjisToUtf8(relative);
  // Parent folders are created first, so a relative name with subfolders can be opened.
  std::filesystem::create_directories(target.parent_path());
  std::ofstream out(target, std::ios::binary);
  // The write uses an explicit length in binary mode, so zero bytes and line endings pass through
  // unchanged.
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void WriteSolidPng(const std::filesystem::path& dir, const std::string& relative, int width,
                   int height, uint32_t colour) {
  const std::filesystem::path target = dir / platform::SjisToUtf8(relative);
  std::filesystem::create_directories(target.parent_path());
  // The count is widened to size_t before multiplying, and alpha is forced opaque: colour 0x00FF00
  // becomes pixel 0xFF00FF00.
  const std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0xFF000000u | colour);
  // A failed write records a fatal failure and returns from this helper only.
  ASSERT_TRUE(platform::WritePngFile(target.string(), pixels.data(), width, height));
}

void ScriptPadFrames(const std::vector<int>& padBitsPerFrame) {
  std::vector<platform::InputLine> lines;
  for (int bits : padBitsPerFrame) {
    platform::InputLine line;
    // Each entry lasts one frame, so element i of the vector is the pad state on frame i.
    line.count = 1;
    line.frame.padBits = bits;
    lines.push_back(line);
  }
  platform::SetScriptedInput(std::move(lines));
}

void ScriptText(const std::string& text) {
  std::vector<platform::InputLine> lines;
  std::string error;
  // On a parse failure the helper returns before replacing the current script.
  ASSERT_TRUE(platform::ParseInputScript(text, &lines, &error)) << error;
  platform::SetScriptedInput(std::move(lines));
}

void ShellTest::SetUp() {
  dir_ = testsupport::MakeTempDir("shell_test");
  ASSERT_FALSE(dir_.empty());
  platform::UseHeadlessBackend(true);
  platform::SetStartDirectory(dir_.string());
  // Clears any script left from an earlier test before the kit starts.
  platform::SetScriptedInput({});
  ASSERT_EQ(PlatformInit(), 0);
  // The hook captures this fixture, so TearDown clears it before the fixture goes away.
  platform::SetPresentHook([this](long, const uint32_t*) { ++presentCount_; });
  ResetAllState();
  ReadStartDirectory();
}

void ShellTest::TearDown() {
  platform::SetPresentHook(nullptr);
  platform::SetInputReadHook(nullptr);
  platform::SetScriptedInput({});
  PlatformEnd();
  ResetAllState();
  std::error_code ignored;
  // The error_code overload reports failure instead of throwing, so a leftover directory cannot
  // fail the test.
  std::filesystem::remove_all(dir_, ignored);
}

}  // namespace shell_test
