// The pack's small synthesiser: the oscillators, envelopes and filters that both the sound
// effects and the music are made of. Everything is deterministic (noise is seeded).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content {

constexpr int kSampleRate = 22050;

enum class Wave { kSquare, kTriangle, kSine, kSaw, kNoise };
bool ParseWave(const std::string& word, Wave* wave);

// One oscillator with its phase and noise state; `Next` returns a sample in -1 ... 1.
class Oscillator {
 public:
  Oscillator(Wave wave, double duty, uint32_t seed) : wave_(wave), duty_(duty), noise_(seed | 1) {}
  double Next(double frequency);

 private:
  Wave wave_;
  double duty_;
  double phase_ = 0;
  uint32_t noise_;
  double held_ = 0;  // noise holds a value for a period, so its pitch follows the frequency
};

// A one-pole low-pass filter (cutoff in Hz); 0 or above the Nyquist rate passes everything.
class LowPass {
 public:
  double Next(double in, double cutoff);

 private:
  double state_ = 0;
};

// Samples (-1 ... 1) to 16-bit PCM with a little headroom and clipping.
std::vector<int16_t> ToPcm(const std::vector<float>& samples, double gain);

}  // namespace content
