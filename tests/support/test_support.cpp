// Shared test helpers; see test_support.h.
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/kit.h"
#include "platform/runner.h"

namespace testsupport {
namespace {

// A frame must hold 640 × 480 = 307200 pixels, and the golden picture must have the same size.
constexpr int kWidth = 640;
constexpr int kHeight = 480;
// Only these 24 colour bits are compared, so the top byte of a pixel may differ without a failure.
constexpr uint32_t kRgb = 0xFFFFFF;

// Appends the low `bytes` bytes of value, least significant first: 8000 (0x1F40) with 4 bytes
// gives 40 1F 00 00.
void AppendLe(std::string* out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Only the exact value "1" rewrites the goldens; any other value, or none, compares.
bool UpdatingGoldens() {
  const char* update = std::getenv("UPDATE_GOLDEN");
  return update != nullptr && std::string(update) == "1";
}

}  // namespace

// mkdtemp fills in the XXXXXX in place, so the pattern must be a writable string.
std::filesystem::path MakeTempDir(const char* prefix) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / (std::string(prefix) + "_XXXXXX")).string();
  const char* made = mkdtemp(pattern.data());
  return made != nullptr ? std::filesystem::path(made) : std::filesystem::path();
}

std::string WavBytes(int milliseconds) {
  constexpr uint32_t kRate = 8000;
  // Two bytes per sample at 8000 samples a second: 250 ms gives 16000 × 250 / 1000 = 4000 data
  // bytes.
  const uint32_t dataBytes = kRate * 2 * static_cast<uint32_t>(milliseconds) / 1000;
  std::string wav = "RIFF";
  // The RIFF size counts what follows it: the 36 header bytes after this field plus the data.
  AppendLe(&wav, 36 + dataBytes, 4);
  wav += "WAVEfmt ";
  AppendLe(&wav, 16, 4);
  AppendLe(&wav, 1, 2);  // PCM
  AppendLe(&wav, 1, 2);  // mono
  AppendLe(&wav, kRate, 4);
  AppendLe(&wav, kRate * 2, 4);
  AppendLe(&wav, 2, 2);
  AppendLe(&wav, 16, 2);
  wav += "data";
  AppendLe(&wav, dataBytes, 4);
  wav.append(dataBytes, '\0');
  return wav;
}

void WriteFileBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void ExpectFrameMatchesGolden(const std::string& folder, const std::string& name,
                              const uint32_t* frame) {
  const std::filesystem::path golden =
      std::filesystem::path(ENGINE_SOURCE_DIR) / "tests" / folder / "golden" / (name + ".png");
  // Rewriting forces the top byte to 0xFF so the written PNG is opaque, and skips the comparison.
  if (UpdatingGoldens()) {
    std::vector<uint32_t> pixels(frame, frame + kWidth * kHeight);
    for (uint32_t& pixel : pixels) pixel |= 0xFF000000u;
    std::filesystem::create_directories(golden.parent_path());
    ASSERT_TRUE(platform::WritePngFile(golden.string(), pixels.data(), kWidth, kHeight));
    return;
  }
  // ASSERT so that a missing golden ends the test with this hint instead of a failed load.
  ASSERT_TRUE(std::filesystem::exists(golden))
      << golden << " is missing; run the test with UPDATE_GOLDEN=1 to write it";
  // The kit reads pictures by game path; an ASCII native path passes through unchanged.
  const int image = LoadImage(golden.string().c_str(), 0);
  int width = 0;
  int height = 0;
  const uint32_t* expected = platform::ImagePixels(image, &width, &height);
  ASSERT_NE(expected, nullptr) << golden;
  ASSERT_EQ(width, kWidth);
  ASSERT_EQ(height, kHeight);
  int differing = 0;
  int first = -1;
  for (int i = 0; i < kWidth * kHeight; ++i) {
    if ((expected[i] & kRgb) == (frame[i] & kRgb)) continue;
    if (first < 0) first = i;
    ++differing;
  }
  // The expected colour is taken before DeleteImage, so the message reads nothing from the deleted
  // picture.
  const uint32_t want = first >= 0 ? expected[first] & kRgb : 0;
  DeleteImage(image);
  if (first >= 0) {
    std::ostringstream message;
    // The index splits into x = first % 640 and y = first / 640, so index 1285 is reported as (5,
    // 2).
    message << name << ": " << differing << " pixels differ; the first at (" << first % kWidth
            << ", " << first / kWidth << "): expected 0x" << std::hex << want << ", drawn 0x"
            << (frame[first] & kRgb);
    // ADD_FAILURE rather than ASSERT: the mismatch is recorded and the test goes on.
    ADD_FAILURE() << message.str();
  }
}

}  // namespace testsupport
