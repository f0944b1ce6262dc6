// What every test program shares: fresh temporary folders, tiny sound files, and golden-frame
// comparison that names the first differing pixel.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace testsupport {

// A new, empty, uniquely named folder under the system's temporary folder; empty on failure.
std::filesystem::path MakeTempDir(const char* prefix);

// A PCM WAV of silence: 16-bit mono at 8 kHz, so its length is exactly `milliseconds`.
std::string WavBytes(int milliseconds);

// Writes the bytes, creating the missing parent folders.
void WriteFileBytes(const std::filesystem::path& path, std::string_view bytes);

// Compares a 640 x 480 frame (0xXXRRGGBB) with tests/<folder>/golden/<name>.png and adds a
// failure naming how many pixels differ and the first of them. With UPDATE_GOLDEN=1 in the
// environment the golden picture is rewritten from the frame instead.
void ExpectFrameMatchesGolden(const std::string& folder, const std::string& name,
                              const uint32_t* frame);

}  // namespace testsupport
