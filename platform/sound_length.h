// The playing length of WAV and MP3 files, read from their headers and frames, so that sounds
// can be timed without decoding them (silent runs, blocking playback).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// False when the file is missing or is neither a readable WAV nor an MP3 with a valid frame.
bool MeasureSoundFile(const std::string& nativePath, int* lengthMs);
bool MeasureSoundBytes(const std::vector<uint8_t>& bytes, int* lengthMs);

}  // namespace platform
