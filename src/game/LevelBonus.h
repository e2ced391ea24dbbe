#pragma once
// The bonus level's controller; its instance exists only while a bonus level runs.
#include "engine/scene/Component.h"

class LevelBonus : public engine::Component {
 public:
  static LevelBonus* instance;
  bool merged = false;
  void Awake() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
};
