#pragma once
// Clocks of the SDK. Any thread.
// Wall-clock readings come from the host (the game's clock, which tests may move); monotonic readings
// come from the SDK clock (OrvexClock.h) and are what every duration and timeout is measured with.
#include <cstdint>
#include <string>

#include "analytics/core/DateTime.h"

namespace orvex {

class OrvexTimeUtils {
 public:
  static std::int64_t CurrentTimeMillis();  // wall clock, milliseconds since 1970-01-01 UTC
  static std::int64_t CurrentTimeSec();     // wall clock, seconds since 1970-01-01 UTC
  static std::int64_t CurrentTimeTicks();   // wall clock, 100 ns ticks since 1970-01-01 UTC
  static std::int64_t NanoTime();           // monotonic, nanoseconds
  static std::int64_t MonotonicMillis();    // monotonic, milliseconds
  // "yyyy-MM-dd" of the date in its own view, month and day with two digits.
  static std::string DateToString(const DateTime& date);
};

}  // namespace orvex
