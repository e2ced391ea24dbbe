#pragma once
// The first-run and latest-run dates of the device, the retention day derived from them, and one
// retention message on the first run of each new local day.
//
// Rules (numbers are contract):
//  - Init (start-up, priority -2, pool worker), on the host's wall clock in local time:
//    "FIRST_DATE" absent (or unreadable, which deletes it): first run. Retention 0, RetentionChanged
//    true, FirstLoginDate today at local midnight, saved under "FIRST_DATE" and "LATEST_DATE".
//    Present: FirstLoginDate is it in local time; Retention the whole calendar days from its date to
//    today's (0 when today is not later); when today's date is later than that of "LATEST_DATE"
//    (now when absent), RetentionChanged is true and now is saved under "LATEST_DATE".
//  - Then the values go to the common message fields (RetentionState) and, when RetentionChanged,
//    a main-thread routine checks every second and, once start-up is complete (or the application
//    has stopped running), queues one retention message (day Retention, localDate the date of
//    FirstLoginDate) on the stored, retried queue.
//  - A timed-out store wait makes start-up run Init again; the retry keeps the first attempt's
//    decision, so a first run whose saves timed out still reports itself as one.
#include "analytics/core/DateTime.h"
#include "analytics/core/IOrvexInit.h"
#include "analytics/messages/DWHLog.h"

namespace orvex {

class RetentionCounter final : public DWHLog::InternalLogManager, public IOrvexInit {
 public:
  static constexpr const char* FirstLoginDateKey = "FIRST_DATE";
  static constexpr const char* LatestLoginDateKey = "LATEST_DATE";
  static constexpr double CheckIntervalSeconds = 1.0;

  RetentionCounter() = default;

  // Any thread; the values computed by this run's Init (0, false and 1970-01-01 before it).
  static int Retention();
  static bool RetentionChanged();
  static DateTime FirstLoginDate();

  void Init() override;
  int GetPriority() override { return -2; }

  static const bool Registered;
  static void ResetForTests();

 private:
  // Main thread: queues the retention message through the counters' base.
  static void SendRetention(int day, DateTime firstLoginDate);
};

}  // namespace orvex
