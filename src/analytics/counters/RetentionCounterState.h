#pragma once
// The retention counter's result and a decision not yet stored (RetentionCounter). One instance, owned by the runtime
// (OrvexRuntime).
#include <mutex>
#include <optional>

#include "analytics/core/DateTime.h"

namespace orvex {

struct RetentionDecision {
  int retention = 0;
  bool changed = false;
  DateTime firstLoginDate;
  std::optional<DateTime> saveFirst;   // value for "FIRST_DATE"
  std::optional<DateTime> saveLatest;  // value for "LATEST_DATE"
};

struct RetentionCounterState {
  std::mutex mutex;
  int retention = 0;
  bool changed = false;
  DateTime firstLoginDate;
  std::optional<RetentionDecision> pending;  // decided by an attempt whose store waits timed out
};

}  // namespace orvex
