#pragma once
// What the coin and gem counters of the HUD share: the label counts to a new total over 1 s, and a
// fly-in effect scatters copies of the panel's icon around the point where a reward was earned and
// flies them into the icon, on real time. The panels display; they never store or check a wallet.
//
// Points are in canvas units (the centre of a UI element's canvasRect): AnimatedFrom(obj) starts
// the effect from a UI element.
#include <cstdint>
#include <deque>

#include "engine/core/Math.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"

namespace engine {
class Text;
}

class WalletPanel : public engine::Component {
 public:
  engine::Text* txtCoin = nullptr;     // the counter label
  engine::GameObject* Coin = nullptr;  // the icon: template of the flying copies and their goal
  int maxClone = 8;
  float distance = 90;  // half-width of the scatter square
  float maxDuration = 0.9f, minDuration = 0.5f;
  engine::Ease easeType = engine::Ease::InBack;
  std::deque<engine::GameObject*> effectQueueCoin;  // copies of the latest effect not yet launched
  int64_t pre_coin = 0;                             // the value the label shows

  void Start() override;
  // Writes the stored total into the label.
  virtual void Init() = 0;
  // Tweens the label from the shown value to total over 1 s.
  void CountCoin(int64_t totalValue);
  // The fly-in effect from a point in canvas units; Effect is the same operation.
  void Animated(engine::Vec3 collectedPos);
  void Effect(engine::Vec3 posCollect) { Animated(posCollect); }
  void AnimatedFrom(const engine::GameObject* uiObject);
  // Makes maxClone inactive copies of the icon at pos; they replace the previous queue.
  void SpawnEffect(engine::Vec3 pos);

 protected:
  virtual int64_t storedTotal() const = 0;

 private:
  engine::Routine StartRoutine();
  void launch(engine::Vec3 p);
  engine::Vec2 toLocal(engine::Vec3 canvasPoint) const;
};
