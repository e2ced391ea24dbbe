#include "analytics/core/OrvexClock.h"

#include <atomic>
#include <thread>

namespace orvex {

std::int64_t SteadyOrvexClock::NanoTime() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool SteadyOrvexClock::WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, Duration timeout,
                               const std::function<bool()>& pred) {
  if (timeout == Forever) {
    cv.wait(lock, pred);
    return true;
  }
  return cv.wait_for(lock, timeout, pred);
}

void SteadyOrvexClock::Sleep(Duration duration) { std::this_thread::sleep_for(duration); }

namespace {
SteadyOrvexClock& RealClock() {
  static SteadyOrvexClock* clock = new SteadyOrvexClock;  // used by SDK threads during static destruction
  return *clock;
}
std::atomic<IOrvexClock*> installed{nullptr};
}  // namespace

IOrvexClock& Clock() {
  IOrvexClock* clock = installed.load(std::memory_order_acquire);
  return clock ? *clock : RealClock();
}

void SetClock(IOrvexClock* clock) { installed.store(clock, std::memory_order_release); }

}  // namespace orvex
