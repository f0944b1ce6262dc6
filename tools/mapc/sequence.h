// The deterministic randomness of the map tools: the same plan or map gives the same output on
// every machine, so it never comes from the C++ library's generators.
#pragma once

#include <cstdint>
#include <string_view>

namespace mapseq {

// A 64-bit LCG read from its top bits.
class Sequence {
 public:
  explicit Sequence(uint64_t seed) : state_(seed * 6364136223846793005ULL + 1442695040888963407ULL) {}
  int Below(int n) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return n <= 0 ? 0 : static_cast<int>((state_ >> 33) % static_cast<uint64_t>(n));
  }
  int Between(int low, int high) { return low + Below(high - low + 1); }

 private:
  uint64_t state_;
};

// FNV-1a: a map's or plan's name as a seed.
inline uint64_t HashText(std::string_view text) {
  uint64_t h = 1469598103934665603ULL;
  for (const char c : text) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
  return h;
}

}  // namespace mapseq
