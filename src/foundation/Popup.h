#pragma once
// Base of every game popup: opens with a short grow from 0.9 and closes with a shrink to 0.9.
// A popup counts as open while its object is active.
#include <any>
#include <functional>

#include "engine/scene/Component.h"

class Popup : public engine::Component {
 public:
  engine::Transform* main = nullptr;  // the animated panel

  // Scale main from 0.9 to 1 over 0.2 s, then activate. data is popup-specific.
  virtual void Show(std::any data = {});
  // Shrink main to 0.9 over 0.1 s, then deactivate; visible and clickable meanwhile.
  virtual void Hide();
  bool isOpen() const;
  // Open and not closing: a popup's buttons that pay, charge or grant act only then, so a second
  // tap during the closing animation does not run its action again for the same opening.
  bool acceptsActions() const;

 protected:
  // Activates the popup and grows main from `from` to 1 over `seconds`.
  void growIn(float from, double seconds);
  // Shrinks main to `to` over `seconds`, then deactivates the popup and runs `after` (even when the
  // popup is gone by then); without main both happen at once.
  void shrinkOut(float to, double seconds, std::function<void()> after = {});

 private:
  bool hiding_ = false;  // closing since the last Hide; cleared by the next Show
};
