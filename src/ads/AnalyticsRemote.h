#pragma once
// Starts the analytics SDK's dependency check when created and publishes whether the SDK is
// usable. Until `initialized` is set, the game's event logging skips the analytics SDK (events of
// that time are not sent later); a failed check leaves it off for the whole run. Main thread only.
#include "engine/scene/Component.h"

class AnalyticsRemote : public engine::Component {
 public:
  // Set at most once per run, never cleared (tests put it back by hand).
  static bool initialized;

  void Awake() override;
};
