// The synthesiser's building blocks.
#include "tools/make_content/synth.h"

#include <algorithm>
#include <cmath>

namespace content {

// On an unknown word, returns false and leaves *wave untouched.
bool ParseWave(const std::string& word, Wave* wave) {
  if (word == "square") *wave = Wave::kSquare;
  else if (word == "triangle") *wave = Wave::kTriangle;
  else if (word == "sine") *wave = Wave::kSine;
  else if (word == "saw") *wave = Wave::kSaw;
  else if (word == "noise") *wave = Wave::kNoise;
  else return false;
  return true;
}

double Oscillator::Next(double frequency) {
  // step is the fraction of a cycle advanced per sample, clamped to the Nyquist rate: 440 Hz gives
  // ≈ 0.01995. A negative frequency freezes the phase.
  const double step = std::clamp(frequency, 0.0, kSampleRate / 2.0) / kSampleRate;
  const double before = phase_;
  phase_ += step;
  if (phase_ >= 1) phase_ -= std::floor(phase_);
  switch (wave_) {
    case Wave::kSquare: {
      // A little smoothing at the edges keeps high notes from buzzing.
      double v = phase_ < duty_ ? 1.0 : -1.0;
      if (step > 0) {
        // When the phase has just wrapped, phase_/step is how far into this sample the rising edge
        // fell. A value below 1 blends the sample linearly across the edge, and 2.0 marks no edge.
        const double toRise = phase_ < before ? phase_ / step : 2.0;
        const double toFall = (phase_ >= duty_ && before < duty_) ? (phase_ - duty_) / step : 2.0;
        if (toRise < 1) v = -1 + 2 * toRise;
        if (toFall < 1) v = 1 - 2 * toFall;
      }
      return v;
    }
    case Wave::kTriangle:
      return phase_ < 0.5 ? phase_ * 4 - 1 : 3 - phase_ * 4;
    case Wave::kSine:
      return std::sin(2 * M_PI * phase_);
    case Wave::kSaw:
      return phase_ * 2 - 1;
    case Wave::kNoise:
      // A new random value comes on each wrap, or on every sample once the step reaches half a
      // cycle. It then holds, so the noise pitch follows the frequency.
      if (phase_ < before || step >= 0.5) {
        noise_ ^= noise_ << 13;
        noise_ ^= noise_ >> 17;
        noise_ ^= noise_ << 5;
        held_ = (noise_ & 0xFFFF) / 32767.5 - 1.0;
      }
      return held_;
  }
  return 0;
}

double LowPass::Next(double in, double cutoff) {
  if (cutoff <= 0 || cutoff >= kSampleRate / 2.0) {
    // Passing through also resets the state, so filtering resumes from the current signal without
    // a jump.
    state_ = in;
    return in;
  }
  // One-pole coefficient: a 1000 Hz cutoff gives a = 1 - e^-0.285 ≈ 0.248.
  const double a = 1 - std::exp(-2 * M_PI * cutoff / kSampleRate);
  state_ += a * (in - state_);
  return state_;
}

std::vector<int16_t> ToPcm(const std::vector<float>& samples, double gain) {
  std::vector<int16_t> pcm(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    const double v = std::clamp(samples[i] * gain, -1.0, 1.0);
    // Clamping before scaling makes gain above 1 clip. Scaling by 32000 rather than 32767 leaves a
    // little headroom.
    pcm[i] = static_cast<int16_t>(std::lround(v * 32000));
  }
  return pcm;
}

}  // namespace content
