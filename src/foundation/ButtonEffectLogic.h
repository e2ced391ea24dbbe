#pragma once
// The button of every game button: plays the click sound and squeezes while pressed.
#include <functional>

#include "engine/core/Math.h"
#include "engine/ui/Button.h"

class ButtonEffectLogic : public engine::Button {
 public:
  bool hasEffect = true;  // animate the press
  engine::Event onEnter, onDown, onExit, onUp;  // onDown and onUp are raised here
  engine::Vec3 initScale = engine::Vec3::one();
  // What a press plays: the game's sound service installs its click here (none: silent).
  static inline std::function<void()> clickSound;

  void Awake() override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
};
