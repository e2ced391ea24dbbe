#pragma once
// Fuzz inputs are bad on purpose: the error lines they cause would drown libFuzzer's own output.
#include "engine/core/Log.h"

inline void fuzzQuietLog() {
  static const bool once = [] {
    engine::Log::setConsole(false);
    return true;
  }();
  (void)once;
}
