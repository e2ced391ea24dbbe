#pragma once
// The start-up initialiser (priority 5, after the counters and the A/B configuration) that fills the
// messages' common fields once per run, on the main thread: the SDK version "2.0.4"; the
// application's identifier, product name, platform and version, and the device identifier (also
// the account id), each lower-cased; the retention day and install day (RetentionState); the
// running A/B test and the device's A/B values as the A/B configuration left them
// (AbTestingState). The fields are not refreshed later in the run.
#include <string>

#include "analytics/core/IOrvexInit.h"

namespace orvex {

class OrvexMessageInit final : public IOrvexInit {
 public:
  static constexpr int Priority = 5;

  // Pool worker (start-up). Waits for the main thread (about 1 s at most); a wait that timed out
  // throws ThreadException, so start-up runs it again.
  void Init() override;
  int GetPriority() override { return Priority; }

  // Main thread: the fill itself.
  static void FillCommonFields();
  // ASCII letters lower-cased; other bytes as they are.
  static std::string Lower(std::string text);

  // Makes sure the initialiser is registered with start-up (the game's bridge calls it).
  static bool Registered();
};

}  // namespace orvex
