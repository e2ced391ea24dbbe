#pragma once
// The wall clock every date and time-of-day reader uses: the system clock plus an offset, so time
// still flows at its real rate while the date can be moved for tests and QA (`--clock`, the
// automation's `clock` command). Durations (timeouts, thread waits) use the monotonic clock instead.
//
// Threads: now(), localTime(), localNow() and localMinutesSinceYearOne() may be called from any
// thread (the analytics SDK reads the clock on its workers); the setters are for the main thread.
#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>

namespace engine {

class WallClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  static TimePoint now();

  // Moves the clock so that now() reads `iso` ("2026-12-22T08:00:00", local time). Years 1970 to
  // 2199 are accepted; anything else, or malformed text, leaves the clock as it is, logs an error
  // line and returns false.
  static bool setLocalNow(const std::string& iso);

  // Moves the clock by `delta`. The total offset stays within 200 years of the system clock; a
  // step beyond that is refused with an error line and false.
  static bool advance(std::chrono::seconds delta);

  // "+30s", "+5m", "+2h", "+1d" (any count of at most 9 digits) advance the clock; anything else is
  // read as an ISO local time for setLocalNow. Returns false (with an error line) on bad text.
  static bool applyCommand(const std::string& command);

  // Back to the plain system clock.
  static void reset();

  // Local broken-down time (localtime_r) of a time point, and of now().
  static std::tm localTime(TimePoint t);
  static std::tm localNow();

  // Whole minutes from 0001-01-01 00:00 to the given local date and time (proleptic Gregorian
  // calendar, seconds truncated). The login stamp is this value for localNow().
  static int64_t minutesSinceYearOne(const std::tm& local);
  static int64_t localMinutesSinceYearOne();

  // Calendar days in local time: `days` days after t's local date, at t's local time of day
  // (addLocalDays) or at hour:minute (localDayAt). Across a daylight-saving change the local time
  // stays and the distance is 23 or 25 hours; a local time the change skips comes out an hour later.
  static TimePoint addLocalDays(TimePoint t, int days);
  static TimePoint localDayAt(TimePoint t, int days, int hour, int minute);

  // Whole minutes that have really passed from a stamp of minutesSinceYearOne (a local time) to
  // now(), so that a daylight-saving change in between does not add or take an hour. A stamp in
  // the hour a change repeats is read as its first pass; a stamp outside years 1 to 9999 is
  // compared as plain local minutes.
  static int64_t minutesSinceLocalStamp(int64_t stamp);
};

}  // namespace engine
