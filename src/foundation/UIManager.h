#pragma once
// The two popup roots: the scene's, and one that survives scene loads.
#include "foundation/Singleton.h"

class UIManager : public SingletonBehivour<UIManager> {};

class UIManagerDontDestroyOnload : public SingletonBehivour<UIManagerDontDestroyOnload> {
 public:
  // Replaces the base's duplicate check: the root only marks itself to survive.
  void Awake() override { gameObject()->dontDestroyOnLoad(); }
};
