/*
 * Drives a wallet counter and its flying icons. CountCoin tweens pre_coin and the label together,
 * so the number on screen and the start of the next count stay equal. Animated first fills
 * effectQueueCoin through SpawnEffect, and 0.2 s later launch takes the copies out of the queue
 * and moves them in two legs, to a random point and then to the icon.
 */
#include "meta/WalletPanel.h"

#include <vector>

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "foundation/Utils.h"

using namespace engine;

void WalletPanel::Start() { startRoutine(StartRoutine()); }

Routine WalletPanel::StartRoutine() {
  // Set before the wait, so that a CountCoin arriving during that frame counts from the stored
  // total and not from 0.
  pre_coin = storedTotal();
  co_await next_frame();
  Init();
}

void WalletPanel::CountCoin(int64_t totalValue) {
  // Two running counts would both write pre_coin, so the earlier one is stopped. A count stopped
  // at 150 on its way to 200 goes on from 150 to the new total.
  tween::kill(this);
  tween::to<int64_t>([this] { return pre_coin; },
                     [this](int64_t v) {
                       pre_coin = v;
                       if (txtCoin) txtCoin->text = Utils::GetNumberAroundString(v);
                     },
                     totalValue, 1.0)
      .target(this)
      .link(gameObject());
}

Vec2 WalletPanel::toLocal(Vec3 canvasPoint) const {
  auto* rt = gameObject()->getComponent<RectTransform>();
  Vec2 c = rt ? rt->canvasRect().center() : Vec2{};
  return {canvasPoint.x - c.x, canvasPoint.y - c.y};
}

void WalletPanel::AnimatedFrom(const GameObject* uiObject) {
  auto* rt = uiObject ? uiObject->getComponent<RectTransform>() : nullptr;
  if (!rt) return;
  Vec2 c = rt->canvasRect().center();
  Animated({c.x, c.y, 0});
}

void WalletPanel::SpawnEffect(Vec3 pos) {
  // Copies of earlier effects that have landed are not reused: they are removed here.
  for (int i = transform().childCount() - 1; i >= 0; --i) {
    GameObject* o = transform().getChild(i)->gameObject();
    if (o->name() == "fly_copy" && !o->activeSelf()) destroy(o);
  }
  // The loop above also destroys copies still waiting in the queue, as they are inactive too;
  // clearing it drops those pointers.
  effectQueueCoin.clear();
  if (!Coin) return;
  const Image* icon = Coin->getComponent<Image>();
  const auto* iconRt = Coin->getComponent<RectTransform>();
  Vec2 local = toLocal(pos);
  for (int i = 0; i < maxClone; ++i) {
    GameObject* copy = createUiObject("fly_copy", &transform(), local, iconRt ? iconRt->sizeDelta : Vec2{60, 60});
    auto* img = copy->addComponent<Image>();
    if (icon) {
      img->sprite = icon->sprite;
      img->color = icon->color;
    }
    img->raycastTarget = false;
    copy->setActive(false);
    effectQueueCoin.push_back(copy);
  }
}

void WalletPanel::Animated(Vec3 collectedPos) {
  SpawnEffect(collectedPos);
  if (effectQueueCoin.empty()) return;
  Ref<WalletPanel> self(this);
  tween::delayedCall(0.2, [self, collectedPos] {
    if (WalletPanel* p = self.get(); p) p->launch(collectedPos);
  });
}

// Every step runs on real time, whatever the game's time scale.
void WalletPanel::launch(Vec3 p) {
  Vec2 local = toLocal(p);
  auto* iconRt = Coin ? Coin->getComponent<RectTransform>() : nullptr;
  Vec2 goal = iconRt ? iconRt->anchoredPosition : Vec2{};
  for (int i = 0; i < maxClone && !effectQueueCoin.empty(); ++i) {
    GameObject* copy = effectQueueCoin.front();
    effectQueueCoin.pop_front();
    copy->setActive(true);
    Vec2 scatter{local.x + Random::Range(-distance, distance), local.y + Random::Range(-distance, distance)};
    float flight = Random::Range(minDuration, maxDuration);
    Ease ease = easeType;
    Ref<GameObject> ref(copy);
    auto* rt = copy->getComponent<RectTransform>();
    // Copy i starts i * 0.05 s late, so the last of eight starts 0.35 s after the first. The
    // callbacks hold values and a Ref, not the panel, and check the Ref because the copy can be
    // destroyed between the legs.
    tween::anchorPos(*rt, scatter, 0.3).delay(i * 0.05).unscaled().link(copy).onComplete([ref, goal, flight, ease] {
      tween::delayedCall(0.2, [ref, goal, flight, ease] {
        GameObject* c = ref.get();
        if (!c) return;
        tween::anchorPos(*c->getComponent<RectTransform>(), goal, flight).ease(ease).unscaled().link(c).onComplete([ref] {
          // Being inactive marks the copy as landed, which lets the next SpawnEffect remove it.
          if (GameObject* g = ref.get()) g->setActive(false);
        });
      });
    });
  }
}
