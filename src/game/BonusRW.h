#pragma once
// The multiplier bar of the result popup: zones (BoxRW) each carry a factor, an arrow (ArrowBonus)
// sweeps over them, and the bar (BonusRW) shows the reward of the zone the arrow last entered:
// that factor times the popup's bonus base WinPopup::coin. The sweep itself is scene animation.
#include <cstdint>
#include <functional>

#include "engine/scene/Component.h"

namespace engine {
class Text;
}

// One zone of the bar; its object carries the tag "reward" and a 2-D trigger collider.
class BoxRW : public engine::Component {
 public:
  int32_t RW = 1;
};

class ArrowBonus : public engine::Component {
 public:
  int32_t bonus = 1;  // the factor of the zone the arrow last entered
  std::function<void()> onChangeBonus;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

class BonusRW : public engine::Component {
 public:
  engine::Text* txtBonus = nullptr;
  ArrowBonus* arrow = nullptr;
  int64_t reward = 0;  // arrow.bonus x WinPopup::coin

  void Awake() override;
  void Change();
};
