/*
 * Derives the retention day from two stored dates, publishes it and reports a new day once. Decide
 * only reads and returns a decision; Init saves its dates, copies the result into the locked state
 * that the getters read, passes it to the common message fields and starts the routine that ends
 * in SendRetention.
 */
#include "analytics/counters/RetentionCounter.h"

#include <functional>
#include <mutex>
#include <optional>

#include "analytics/core/OrvexHostObjectUtils.h"
#include "analytics/core/OrvexInitRegistry.h"
#include "analytics/core/OrvexLogUtils.h"
#include "analytics/core/OrvexMain.h"
#include "analytics/core/OrvexPlayerPrefUtils.h"
#include "analytics/core/OrvexTesting.h"
#include "analytics/messages/RetentionState.h"
#include "analytics/core/OrvexRuntime.h"

namespace orvex {

namespace {

using Prefs = OrvexPlayerPrefUtils;

using State = RetentionCounterState;
State& S() { return OrvexRuntime::Get().RetentionCounter(); }

// Reads the stored dates; saves nothing.
RetentionDecision Decide() {
  const DateTime now = DateTime::Now();
  const DateTime today = now.Date();
  RetentionDecision d;
  Prefs::Compute<DateTime>(
      RetentionCounter::FirstLoginDateKey,
      [&](DateTime first) {
        d.firstLoginDate = first.ToLocal();
        const DateTime latest = Prefs::GetOrDefault<DateTime>(RetentionCounter::LatestLoginDateKey, now).ToLocal();
        // Calendar days, not elapsed hours: first day 19000 and today 19003 give 3. A clock set
        // back to day 18999 gives -1, which becomes 0.
        const std::int64_t days = today.DayNumber() - d.firstLoginDate.DayNumber();
        d.retention = days > 0 ? static_cast<int>(days) : 0;
        // A second run on the same day compares equal numbers, so it saves and reports nothing.
        d.changed = today.DayNumber() > latest.DayNumber();
        if (d.changed) d.saveLatest = now;
      },
      [&] {
        d.retention = 0;
        d.changed = true;
        d.firstLoginDate = today;
        d.saveFirst = today;
        d.saveLatest = today;
      });
  return d;
}

}  // namespace

const bool RetentionCounter::Registered = [] {
  testing::AddResetHook("counters.retention", &RetentionCounter::ResetForTests);
  return OrvexInitRegistry::AddType<RetentionCounter>("RetentionCounter");
}();

// Each getter locks on its own, so values from two calls may straddle Init's update.
int RetentionCounter::Retention() {
  std::lock_guard lock(S().mutex);
  return S().retention;
}

bool RetentionCounter::RetentionChanged() {
  std::lock_guard lock(S().mutex);
  return S().changed;
}

DateTime RetentionCounter::FirstLoginDate() {
  std::lock_guard lock(S().mutex);
  return S().firstLoginDate;
}

void RetentionCounter::Init() {
  State& s = S();
  std::optional<RetentionDecision> pending;
  {
    std::lock_guard lock(s.mutex);
    pending = s.pending;
  }
  // Decide runs outside the lock because its reads may wait for the main thread, which could
  // itself be blocked in a getter.
  const RetentionDecision d = pending ? *pending : Decide();
  {
    std::lock_guard lock(s.mutex);
    // Kept before the first save: if "FIRST_DATE" is stored and the next save times out, a fresh
    // Decide would find a first date, take now for the missing latest one and see no change.
    s.pending = d;
  }
  if (d.saveFirst) Prefs::Save(FirstLoginDateKey, *d.saveFirst);
  if (d.saveLatest) Prefs::Save(LatestLoginDateKey, *d.saveLatest);
  {
    std::lock_guard lock(s.mutex);
    s.pending.reset();
    s.retention = d.retention;
    s.changed = d.changed;
    s.firstLoginDate = d.firstLoginDate;
  }
  RetentionState::Set(d.retention, d.firstLoginDate);
  if (!d.changed) return;
  // Returning a number asks for another call after that many seconds; nullopt ends the routine.
  // The values are captured by copy because d is gone by then.
  OrvexHostObjectUtils::DoRoutine([day = d.retention, first = d.firstLoginDate]() -> std::optional<double> {
    if (!OrvexMain::InitComplete() && OrvexHostObjectUtils::ApplicationRunning()) return CheckIntervalSeconds;
    SendRetention(day, first);
    return std::nullopt;
  });
}

void RetentionCounter::SendRetention(int day, DateTime firstLoginDate) {
  // Start-up owns the initialiser instance; the routine reports through one of its own.
  static RetentionCounter* reporter = new RetentionCounter;
  try {
    reporter->RetentionLog(day, firstLoginDate);
  } catch (...) {
    OrvexLogUtils::Error(std::current_exception(), OrvexLogUtils::AnalyticsColor);
  }
}

// Leaves RetentionState alone; the "messages" reset hook clears that.
void RetentionCounter::ResetForTests() {
  std::lock_guard lock(S().mutex);
  S().retention = 0;
  S().changed = false;
  S().firstLoginDate = DateTime();
  S().pending.reset();
}

}  // namespace orvex
