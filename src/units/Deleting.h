#pragma once
// The delete zone shown while a unit is dragged: a drop while the pointer is over it offers the
// unit for deletion. It lies off the "UI" layer, so the grid keeps following the pointer over it.
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

class Deleting : public engine::Component {
 public:
  static bool holding;

  bool wantsPointer() const override { return true; }
  void OnPointerEnter(engine::PointerEventData&) override;
  void OnPointerExit(engine::PointerEventData&) override;
  void OnDisable() override;

 private:
  void tint(bool red);
  engine::Routine releaseNextFrame();
};
