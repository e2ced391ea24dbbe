#include "engine/core/Random.h"

#include <algorithm>
#include <random>

namespace engine {
namespace {

std::mt19937_64& engine() {
  static std::mt19937_64 e{std::random_device{}()};
  return e;
}

}  // namespace

void Random::seed(uint64_t value) { engine().seed(value); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const uint64_t span = static_cast<uint64_t>(int64_t{maxExclusive} - minInclusive);
  // Rejection keeps the draw unbiased: drop raw values below 2^64 mod span.
  const uint64_t threshold = (0 - span) % span;
  uint64_t r;
  do {
    r = engine()();
  } while (r < threshold);
  return static_cast<int>(int64_t{minInclusive} + static_cast<int64_t>(r % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
  const float lo = std::min(minInclusive, maxInclusive);
  const float hi = std::max(minInclusive, maxInclusive);
  const float v = lo + (hi - lo) * value();
  return std::clamp(v, lo, hi);  // rounding must not step outside the bounds
}

float Random::value() {
  // 53 random bits scaled so that both 0 and 1 are reachable.
  const double unit = static_cast<double>(engine()() >> 11) * (1.0 / 9007199254740991.0);
  return static_cast<float>(unit);
}

}  // namespace engine
