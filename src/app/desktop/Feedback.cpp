/*
 * Turns differences between successive frames into two effects. Update compares the coin texts and
 * fallen units of this frame with the sets kept from the last one, queues coins for new texts and
 * starts the shake for new deaths. Draw then ages the queue and records coin pictures into a draw
 * list. Both must be given times from one clock, since coin starts set in one are read in the
 * other.
 */
#include "app/desktop/Feedback.h"

#include <algorithm>
#include <cmath>

#include "app/desktop/DrawList.h"
#include "units/ModelPose.h"
#include "app/desktop/SceneContents.h"
#include "engine/anim/Animator.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "units/Ally.h"
#include "units/Enemy.h"

using namespace engine;

namespace app {
namespace {

template <class Unit>
bool strongDeath(const Unit* u) {
  return u && u->dead && static_cast<int>(u->evolution) >= Feedback::kStrongTier;
}

}  // namespace

SDL_FPoint Feedback::update(const SceneContents& contents, const CameraView& view, double now) {
  std::set<const void*> texts;
  for (const RectTransform* rt : contents.worldUi) {
    const GameObject* o = rt->gameObject();
    if (o->name().rfind("money", 0) != 0) continue;
    texts.insert(o);
    // The text is recorded before this test, so one present on the first frame, or behind the near
    // plane when it appears, launches no coins later either.
    if (shownTexts_.count(o) || !primed_) continue;
    Vec3 v = view.toView(o->transform().position());
    if (v.z < view.nearZ) continue;
    SDL_FPoint p = view.project(v);
    // Three coins start 10 pixels apart and 0.08 s after one another, so the last leaves at now +
    // 0.16.
    for (int i = 0; i < 3; ++i) coins_.push_back({{p.x + static_cast<float>(i - 1) * 10, p.y}, now + 0.08 * i});
  }
  // Replacing the set forgets texts that are gone; the kept pointers are only compared, never
  // dereferenced.
  shownTexts_ = std::move(texts);

  std::set<const void*> fallen;
  for (const ShapeRenderer* s : contents.shapes) {
    const GameObject* o = s->gameObject();
    if (o->name() != "body") continue;  // a unit's model
    const Ally* a = o->getComponentInParent<Ally>();
    const Enemy* e = a ? nullptr : o->getComponentInParent<Enemy>();
    if (!strongDeath(a) && !strongDeath(e)) continue;
    const void* unit = a ? static_cast<const void*>(a) : static_cast<const void*>(e);
    fallen.insert(unit);
    if (!fallen_.count(unit) && primed_) shakeFrom_ = now;
  }
  fallen_ = std::move(fallen);
  primed_ = true;

  double t = now - shakeFrom_;
  if (shakeFrom_ < 0 || t > kShake || t < 0) return {0, 0};
  // The strength fades linearly from 7 pixels: halfway, at t = 0.125, k is 3.5, which limits the
  // offset to 3.5 across and 2.1 down.
  float k = static_cast<float>(1 - t / kShake) * 7;
  return {k * static_cast<float>(std::sin(t * 90)), k * 0.6f * static_cast<float>(std::cos(t * 70))};
}

void Feedback::draw(DrawList& out, double now) {
  std::erase_if(coins_, [now](const Coin& c) { return now - c.start > kFlight; });
  if (coins_.empty()) return;
  const GameObject* wallet = GameObject::find("PanelMoney");
  const RectTransform* rt = wallet && wallet->activeInHierarchy() ? wallet->getComponent<RectTransform>() : nullptr;
  if (!rt) {
    coins_.clear();
    return;
  }
  Rect w = rt->screenRect();
  SDL_FPoint to{w.x + w.h / 2, w.y + w.h / 2};  // the wallet's coin icon, at its left end
  for (const Coin& c : coins_) {
    float u = static_cast<float>(std::clamp((now - c.start) / kFlight, 0.0, 1.0));
    if (now < c.start) continue;
    // Up first, then in a curve to the wallet.
    SDL_FPoint mid{c.from.x, c.from.y - 120};
    // Weights of a quadratic Bezier curve: at u = 0.5 they are 0.25, 0.5 and 0.25, and the coin
    // has shrunk from 30 to 25 pixels.
    float a = (1 - u) * (1 - u), b = 2 * u * (1 - u), d = u * u;
    SDL_FPoint p{a * c.from.x + b * mid.x + d * to.x, a * c.from.y + b * mid.y + d * to.y};
    float size = 30 - 10 * u;
    out.picture({"coin", {p.x - size / 2, p.y - size / 2, size, size}});
  }
}

}  // namespace app
