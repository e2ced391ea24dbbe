#pragma once
// The SDK's clock: every monotonic reading, sleep, interval and timed wait of the SDK goes through
// the installed clock. The real one (SteadyOrvexClock) reads std::chrono::steady_clock; tests
// install OrvexFakeClock, whose time moves only when the test advances it, so an SDK that waits
// seconds for a schedule or a timeout runs through them without sleeping.
//
// Wall-clock dates and timestamps are not the clock's: they come from the host (IOrvexHost::Now),
// which is the game's own clock and already under the test's control.
//
// Blocking rule: a timed wait blocks on the caller's condition variable (never polls), and a wait
// without timeout (Forever) blocks until its condition holds.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

namespace orvex {

class IOrvexClock {
 public:
  using Duration = std::chrono::nanoseconds;
  static constexpr Duration Forever = Duration::max();

  virtual ~IOrvexClock() = default;

  // Monotonic reading in nanoseconds. Any thread; never blocks.
  virtual std::int64_t NanoTime() = 0;
  // With `lock` held on entry and on return: waits on `cv` until pred() holds or `timeout` of this
  // clock's time has passed. Returns pred() as it is on return. The lock may be released and taken
  // again before pred() is first tested, as on a spurious wake-up.
  virtual bool WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, Duration timeout,
                       const std::function<bool()>& pred) = 0;
  // Sleeps for `duration` of this clock's time.
  virtual void Sleep(Duration duration) = 0;
};

// The real clock.
class SteadyOrvexClock final : public IOrvexClock {
 public:
  std::int64_t NanoTime() override;
  bool WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, Duration timeout,
               const std::function<bool()>& pred) override;
  void Sleep(Duration duration) override;
};

// The installed clock (the real one unless a test installed another). Any thread.
IOrvexClock& Clock();
// Installs `clock` (nullptr: the real one again). Only while no SDK thread runs (before start-up or
// after Shutdown); the clock must outlive its use.
void SetClock(IOrvexClock* clock);

}  // namespace orvex
