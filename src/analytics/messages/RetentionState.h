#pragma once
// The retention values that every warehouse message carries: whole days since the first run and the
// first-run date. The retention counter writes them at start-up; the message initialiser reads them
// afterwards. Every method may be called from any thread.
#include <optional>

#include "analytics/core/DateTime.h"

namespace orvex {

class RetentionState {
 public:
  static void Set(int retentionDay, DateTime firstLoginDate);
  static int RetentionDay();                      // 0 until set
  static std::optional<DateTime> FirstLoginDate();  // nullopt until set (messages then carry "")
  static void Reset();                            // tests
};

}  // namespace orvex
