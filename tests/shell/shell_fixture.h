// Shared test scaffolding: a headless kit started on a fresh temporary directory, every game
// record reset, and writers for the small files the tests build (INI text, WAV, PNG).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/test_support.h"
#include "platform/runner.h"

namespace shell_test {


// Writes bytes to dir/relative (folders created). relative uses '/' and may hold Shift-JIS
// bytes (test literals are Shift-JIS); it is converted to the native UTF-8 name.
void WriteFileBytes(const std::filesystem::path& dir, const std::string& relative,
                    const std::string& bytes);
using testsupport::WavBytes;
// A PNG of width x height where every pixel is colour (0xRRGGBB).
void WriteSolidPng(const std::filesystem::path& dir, const std::string& relative, int width,
                   int height, uint32_t colour);

// Scripted input from pad bits per frame (no Esc, no close).
void ScriptPadFrames(const std::vector<int>& padBitsPerFrame);
// Scripted input from script text ("3 B0\n1 ESC").
void ScriptText(const std::string& text);

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Number of FlipScreen calls since SetUp (or since the last ResetPresentCount).
  long presents() const { return presentCount_; }
  void ResetPresentCount() { presentCount_ = 0; }

  std::filesystem::path dir_;

 private:
  long presentCount_ = 0;
};

}  // namespace shell_test
