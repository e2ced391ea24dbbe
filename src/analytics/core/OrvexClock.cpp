/*
 * Passes readings, waits and sleeps to std::chrono::steady_clock and the standard waiting calls,
 * and takes the installed clock from the runtime.
 */
#include "analytics/core/OrvexClock.h"

#include <thread>

#include "analytics/core/OrvexRuntime.h"

namespace orvex {

std::int64_t SteadyOrvexClock::NanoTime() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool SteadyOrvexClock::WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, Duration timeout,
                               const std::function<bool()>& pred) {
  // Forever is Duration::max(), so adding it to the current time, as wait_for does, would
  // overflow.
  if (timeout == Forever) {
    cv.wait(lock, pred);
    return true;
  }
  return cv.wait_for(lock, timeout, pred);
}

void SteadyOrvexClock::Sleep(Duration duration) { std::this_thread::sleep_for(duration); }

IOrvexClock& Clock() { return OrvexRuntime::Get().Clock(); }

void SetClock(IOrvexClock* clock) { OrvexRuntime::Get().SetClock(clock); }

}  // namespace orvex
