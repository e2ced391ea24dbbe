/*
 * Extends the base button's press and release with events, a click sound and a scale tween based
 * on the scale saved in Awake.
 */
#include "foundation/ButtonEffectLogic.h"

#include "engine/tween/Tween.h"

using namespace engine;

void ButtonEffectLogic::Awake() { initScale = transform().localScale(); }

void ButtonEffectLogic::OnPointerDown(PointerEventData& e) {
  Button::OnPointerDown(e);
  onDown.invoke();
  if (clickSound) clickSound();
  if (hasEffect) {
    transform().setLocalScale(initScale);
    // Derived from the saved scale, so repeated presses do not compound: 2 goes to 1.8 each time.
    tween::scale(transform(), initScale * 0.9f, 0.1).ease(Ease::InBounce);
  }
}

void ButtonEffectLogic::OnPointerUp(PointerEventData& e) {
  Button::OnPointerUp(e);
  onUp.invoke();
  if (hasEffect) {
    transform().setLocalScale(initScale);
    tween::scale(transform(), initScale, 0.1).ease(Ease::OutBounce);
  }
}
