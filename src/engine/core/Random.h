#pragma once
// The seedable random source of the game (`--seed`). One 64-bit Mersenne Twister for the whole run;
// the draws below are computed from its raw output, so one seed gives the same sequence everywhere.
// Main thread only.
#include <cstdint>

namespace engine {

class Random {
 public:
  // Restarts the sequence. Until the first call the source is seeded from the system's entropy.
  static void seed(uint64_t value);

  // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);

  // Uniform float in [minInclusive, maxInclusive]; the bounds may come in either order.
  static float Range(float minInclusive, float maxInclusive);

  // Uniform float in [0, 1], both ends included.
  static float value();
};

}  // namespace engine
