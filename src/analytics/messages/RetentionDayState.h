#pragma once
// The retention day and first login date the messages carry (RetentionState). One instance, owned by the runtime
// (OrvexRuntime).
#include <mutex>
#include <optional>

#include "analytics/core/DateTime.h"

namespace orvex {

struct RetentionDayState {
  std::mutex mutex;
  int retentionDay = 0;
  std::optional<DateTime> firstLoginDate;
};

}  // namespace orvex
