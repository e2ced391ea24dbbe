#include "analytics/messages/RetentionState.h"

#include <mutex>

#include "analytics/counters/OrvexCounters.h"
#include "analytics/core/OrvexRuntime.h"

namespace orvex {

namespace {

using State = RetentionDayState;
State& S() { return OrvexRuntime::Get().RetentionDay(); }

// The retention counter sets these values; this reference keeps it (and the other counters) in a
// program linked from the static library.
[[gnu::used]] const void* const kKeepCounters = &OrvexCounters::Linked;

}  // namespace

void RetentionState::Set(int retentionDay, DateTime firstLoginDate) {
  std::lock_guard lock(S().mutex);
  S().retentionDay = retentionDay;
  S().firstLoginDate = firstLoginDate;
}

int RetentionState::RetentionDay() {
  std::lock_guard lock(S().mutex);
  return S().retentionDay;
}

std::optional<DateTime> RetentionState::FirstLoginDate() {
  std::lock_guard lock(S().mutex);
  return S().firstLoginDate;
}

void RetentionState::Reset() {
  std::lock_guard lock(S().mutex);
  S().retentionDay = 0;
  S().firstLoginDate.reset();
}

}  // namespace orvex
