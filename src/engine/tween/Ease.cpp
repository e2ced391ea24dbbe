/*
 * Maps a time fraction to an eased fraction, with no state between calls. evaluateEase() settles
 * both ends first and then picks one formula; the three bounce curves all derive from outBounce().
 * Results may leave the range 0 to 1, so callers that need a bound must clamp.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {
namespace {

constexpr float kBack = 1.70158f;
constexpr float kPiF = 3.14159265358979f;

float outBounce(float t) {
  // Four arcs that meet at height 1. At t = 1 / 2.75 the second arc gives 0.25 + 0.75 = 1.
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

}  // namespace

float evaluateEase(Ease ease, float t) {
  // Pins the ends, which some formulas miss: OutElastic at t = 1 would give about 1.0005.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPiF / 2);
    case Ease::OutSine: return std::sin(t * kPiF / 2);
    case Ease::InOutSine: return -0.5f * (std::cos(kPiF * t) - 1);
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return -t * (t - 2);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      float u = t - 1;
      return u * u * u + 1;
    }
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1;
    case Ease::InBack: return t * t * ((kBack + 1) * t - kBack);
    case Ease::OutBack: {
      float u = t - 1;
      return u * u * ((kBack + 1) * u + kBack) + 1;
    }
    case Ease::InOutBack: {
      float s = kBack * 1.525f;
      float u = t * 2;
      if (u < 1) return 0.5f * (u * u * ((s + 1) * u - s));
      u -= 2;
      return 0.5f * (u * u * ((s + 1) * u + s) + 2);
    }
    // The out curve turned around, in time and in value.
    case Ease::InBounce: return 1 - outBounce(1 - t);
    case Ease::OutBounce: return outBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - outBounce(1 - 2 * t)) * 0.5f : outBounce(2 * t - 1) * 0.5f + 0.5f;
    case Ease::InElastic: {
      float p = 0.3f, s = p / 4, u = t - 1;
      return -(std::pow(2.0f, 10 * u) * std::sin((u - s) * (2 * kPiF) / p));
    }
    case Ease::OutElastic: {
      float p = 0.3f, s = p / 4;
      return std::pow(2.0f, -10 * t) * std::sin((t - s) * (2 * kPiF) / p) + 1;
    }
  }
  // Reached only by a value outside the enumerators.
  return t;
}

}  // namespace engine
