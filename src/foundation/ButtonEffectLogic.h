#pragma once
// The button of every game button: plays the click sound and squeezes while pressed.
#include "engine/core/Math.h"
#include "engine/ui/Button.h"

class ButtonEffectLogic : public engine::Button {
 public:
  bool hasEffect = true;  // animate the press
  engine::Event onEnter, onDown, onExit, onUp;  // onDown and onUp are raised here
  engine::Vec3 initScale = engine::Vec3::one();

  void Awake() override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
};
