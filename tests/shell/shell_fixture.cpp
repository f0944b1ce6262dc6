// Test scaffolding for the shell tests.
#include "tests/shell/shell_fixture.h"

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

void AppendLe(std::string* out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::filesystem::path MakeTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "shell_test_XXXXXX").string();
  char* made = mkdtemp(pattern.data());
  return made != nullptr ? std::filesystem::path(made) : std::filesystem::path();
}

}  // namespace

void ResetAllState() {
  ResetShellState();
  ResetProgress();
  ResetPlayerState();
  ResetSaveState();
  ResetTitleState();
  ResetWorldState();
}

void WriteFileBytes(const std::filesystem::path& dir, const std::string& relative,
                    const std::string& bytes) {
  const std::filesystem::path target = dir / platform::SjisToUtf8(relative);
  std::filesystem::create_directories(target.parent_path());
  std::ofstream out(target, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string WavBytes(int milliseconds) {
  constexpr uint32_t kRate = 8000;
  const uint32_t dataBytes = kRate * 2 * static_cast<uint32_t>(milliseconds) / 1000;
  std::string wav = "RIFF";
  AppendLe(&wav, 36 + dataBytes, 4);
  wav += "WAVEfmt ";
  AppendLe(&wav, 16, 4);
  AppendLe(&wav, 1, 2);          // PCM
  AppendLe(&wav, 1, 2);          // mono
  AppendLe(&wav, kRate, 4);
  AppendLe(&wav, kRate * 2, 4);  // byte rate
  AppendLe(&wav, 2, 2);          // block align
  AppendLe(&wav, 16, 2);         // bits
  wav += "data";
  AppendLe(&wav, dataBytes, 4);
  wav.append(dataBytes, '\0');
  return wav;
}

void WriteSolidPng(const std::filesystem::path& dir, const std::string& relative, int width,
                   int height, uint32_t colour) {
  const std::filesystem::path target = dir / platform::SjisToUtf8(relative);
  std::filesystem::create_directories(target.parent_path());
  const std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0xFF000000u | colour);
  ASSERT_TRUE(platform::WritePngFile(target.string(), pixels.data(), width, height));
}

void ScriptPadFrames(const std::vector<int>& padBitsPerFrame) {
  std::vector<platform::InputLine> lines;
  for (int bits : padBitsPerFrame) {
    platform::InputLine line;
    line.count = 1;
    line.frame.padBits = bits;
    lines.push_back(line);
  }
  platform::SetScriptedInput(std::move(lines));
}

void ScriptText(const std::string& text) {
  std::vector<platform::InputLine> lines;
  std::string error;
  ASSERT_TRUE(platform::ParseInputScript(text, &lines, &error)) << error;
  platform::SetScriptedInput(std::move(lines));
}

void ShellTest::SetUp() {
  dir_ = MakeTempDir();
  ASSERT_FALSE(dir_.empty());
  platform::UseHeadlessBackend(true);
  platform::SetStartDirectory(dir_.string());
  platform::SetScriptedInput({});
  ASSERT_EQ(PlatformInit(), 0);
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
  std::filesystem::remove_all(dir_, ignored);
}

}  // namespace shell_test
