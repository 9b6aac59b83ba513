#pragma once

#include <cstdint>

#include "host/service.h"

namespace host {

// Random numbers for the game's scripts: engine.Get<Random>(). Seeded from the clock when the
// service is created; a test calls Seed() to get the same sequence every run.
class Random : public Service {
 public:
  Random();
  // Restarts the sequence: the same seed gives the same numbers.
  void Seed(uint64_t seed);
  // A uniformly distributed float between `min` and `max`, both inclusive (typical: -1, 2).
  // `min` > `max` is accepted and swaps the ends.
  float Range(float min, float max);
  // A uniformly distributed int from `min` (inclusive) to `max` (exclusive); `min` when the
  // range is empty.
  int Range(int min, int max);

 private:
  uint64_t Next();
  uint64_t state_ = 0;
};

}  // namespace host
