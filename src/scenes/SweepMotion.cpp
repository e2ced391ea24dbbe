/*
 * Runs an endless yoyo tween on the anchored x of the object's RectTransform, without which it
 * does nothing. Enabling kills the previous tween and restarts at `from`, so sweeps never stack
 * up.
 */
#include "scenes/SweepMotion.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace scenes {

void SweepMotion::OnEnable() {
  auto* rt = gameObject()->getComponent<RectTransform>();
  if (!rt) return;
  tween::kill(this);
  rt->anchoredPosition.x = from;
  tween::to<float>([rt] { return rt->anchoredPosition.x; }, [rt](float x) { rt->anchoredPosition.x = x; }, to, duration)
      .ease(Ease::InOutSine)
      .loops(-1, LoopType::Yoyo)
      .unscaled()
      .target(this)
      .link(gameObject());
}

void SweepMotion::OnDisable() { tween::kill(this); }

}  // namespace scenes
