#pragma once
// Easing curves as pure functions of normalised time (Penner's formulas). Every curve gives exactly
// 0 at t = 0 and exactly 1 at t = 1; back and elastic curves overshoot in between.
namespace engine {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
  InElastic, OutElastic,
};

float evaluateEase(Ease ease, float t);

}  // namespace engine
