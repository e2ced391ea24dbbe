#pragma once
// Foreground play time of a run, reported as a session message at the next start.
//
// Rules (numbers are contract):
//  - Init (start-up, priority 2): the run's total starts at 0 and a foreground stretch starts now.
//    When "USER_TOTAL_TIME" is stored (the previous run's total in seconds), it is narrowed to 32 bits
//    and handed to the call cache as SessionLog(value, "USER_TOTAL_TIME"), sent once start-up is
//    complete; the session checks apply (under 5 s or over 172800 s: a warning, nothing is sent).
//    The key is not cleared: this run's first stop overwrites it.
//  - Game stop (priority 0): the stretch since the last start or continue is added to the total,
//    which is saved under "USER_TOTAL_TIME" with the line "Current session time : " + seconds.
//    Game continue (priority 0) starts a new stretch; time spent stopped is not counted.
//  - Durations come from the monotonic clock, so moving the game's wall clock changes no play time.
//    The total is kept in milliseconds and reported in whole seconds, so short stretches add up.
#include <chrono>
#include <cstdint>

#include "analytics/core/IOrvexInit.h"

namespace orvex {

class PlayTimeCounter final : public IOrvexInit {
 public:
  static constexpr const char* TotalTimeKey = "USER_TOTAL_TIME";
  static constexpr int MinReportedSeconds = 5;  // SendTotalTime reports stretches of at least this

  // Any thread. Foreground seconds of this run up to the last stop.
  static std::int64_t CurrentSessionTimeSec();

  // Pool worker (start-up). A timed-out store wait (ThreadException) makes start-up call it again.
  void Init() override;
  int GetPriority() override { return 2; }

  // Any thread; serialised. Reports the time since the previous call (or since the current stretch
  // began) as a session message when it is at least 5 s, and starts a new stretch. Not used by the
  // game: the stop hook and the next start report play time.
  static void SendTotalTime();
  // Main thread, game stop: adds the current stretch to the total and stores it.
  static void SaveTotalTime();

  static const bool Registered;

  // Tests: the counter's monotonic clock reads `reading` (must be above 0) until the reset.
  static void FreezeClockForTests(std::chrono::milliseconds reading);
  static void ResetForTests();

 private:
  static std::int64_t NowMillis();
  static void ContinueStretch();
};

}  // namespace orvex
