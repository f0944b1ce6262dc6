// The playing length of WAV and MP3 files, read from their headers and frames, so that sounds
// can be timed without decoding them (silent runs, blocking playback).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The longest sound the kit accepts. A header can claim any length (a byte rate of 1 makes a
// small file last for days); a sound that plays to its end blocks the game that long, so longer
// files are refused like damaged ones. Far above any music or effect the game plays.
constexpr int kMaxSoundLengthMs = 10 * 60 * 1000;

// False when the file is missing, not a regular file, neither a readable WAV (every chunk within
// the file) nor an MP3 with a valid frame, or longer than kMaxSoundLengthMs. The sound kit loads
// nothing that fails here, with or without an audio device.
bool MeasureSoundFile(const std::string& nativePath, int* lengthMs);
bool MeasureSoundBytes(const std::vector<uint8_t>& bytes, int* lengthMs);

}  // namespace platform
