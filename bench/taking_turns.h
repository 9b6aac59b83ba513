#pragma once
// What the benchmarks that run two sides in turns (host against bare Bullet, 100 cars against
// 40) measure their batches with, and how they sum them up.

#include <time.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace bench {

// Processor time of `clock` (CLOCK_THREAD_CPUTIME_ID, CLOCK_PROCESS_CPUTIME_ID), seconds.
inline double ProcessorSeconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The median of `v` (the upper one of an even count), 0 for none.
inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  auto middle = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
  std::nth_element(v.begin(), middle, v.end());
  return *middle;
}

}  // namespace bench
