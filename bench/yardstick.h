// The unit every benchmark figure is given in: one 640 x 480 x 4 memcpy, timed in the same run.
// On a shared machine the load changes from second to second, and a yardstick measured once at
// the start does not see what a frame measured a minute later sees. So a figure is taken in
// pairs: a few copies, then the work, back to back, and the ratio of the two is kept per pair;
// the median of the pairs' ratios is the figure.
#pragma once

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace yardstick {

inline double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The value that a share `fraction` of the values lie below (0.5: the median).
inline double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const size_t at = static_cast<size_t>(fraction * static_cast<double>(values.size()));
  return values[std::min(at, values.size() - 1)];
}

inline double Median(std::vector<double> values) { return Percentile(std::move(values), 0.5); }

// The copy itself, between two buffers of its own.
class Memcpy {
 public:
  Memcpy() : from_(kPixels, 0x12345678u), to_(kPixels) {}

  // Seconds of the fastest of `copies` copies in a row: the first may find its buffers evicted
  // by the work before it, the later ones stand for the copy itself.
  double Seconds(int copies) {
    double best = 1e9;
    for (int i = 0; i < copies; ++i) {
      from_[static_cast<size_t>(i) % kPixels] = static_cast<uint32_t>(i);
      const double t0 = CpuSeconds();
      std::memcpy(to_.data(), from_.data(), kPixels * 4);
      const double t1 = CpuSeconds();
      best = std::min(best, t1 - t0);
    }
    sink_ = sink_ + to_[static_cast<size_t>(copies) % kPixels];
    return best;
  }

 private:
  static constexpr size_t kPixels = size_t{640} * 480;
  std::vector<uint32_t> from_, to_;
  volatile uint32_t sink_ = 0;
};

inline constexpr int kCopiesPerPair = 3;

struct Paired {
  double memcpyEq = 0.0;       // median over the pairs of work time / copy time
  double lowEq = 0.0;          // the 10th percentile of the same ratios
  double highEq = 0.0;         // the 90th
  double workSeconds = 0.0;    // median work time
  double memcpySeconds = 0.0;  // median copy time
};

// before() runs untimed ahead of each pair (to refill a scene, say); work() is the timed part.
template <typename Before, typename Work>
Paired MeasurePaired(Memcpy* copy, int warmPairs, int pairs, Before before, Work work) {
  std::vector<double> ratios, works, copies;
  for (int i = 0; i < warmPairs + pairs; ++i) {
    before();
    const double copySeconds = copy->Seconds(kCopiesPerPair);
    const double t0 = CpuSeconds();
    work();
    const double workSeconds = CpuSeconds() - t0;
    if (i < warmPairs || copySeconds <= 0.0) continue;
    ratios.push_back(workSeconds / copySeconds);
    works.push_back(workSeconds);
    copies.push_back(copySeconds);
  }
  return {Median(ratios), Percentile(ratios, 0.1), Percentile(ratios, 0.9), Median(works),
          Median(copies)};
}

}  // namespace yardstick
