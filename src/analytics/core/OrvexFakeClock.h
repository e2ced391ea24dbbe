#pragma once
// Virtual time for tests: the SDK's clock stands still until the driving thread (the one that made
// the clock: the test body, which is also the game's main thread) moves it.
//
// Advance(d) moves time forward in steps: to the earliest deadline of a waiting SDK thread, wakes
// the threads due then, lets every SDK thread settle (Settle), and so on up to now + d. So a worker
// that sleeps 10 ms a hundred times sees a hundred wake-ups whatever the speed of the machine, and a
// job queued before Advance has run and reached its next wait before time moves on.
//
// Settled means: no job is queued for an idle worker, and every live SDK thread is blocked in a
// wait of this clock that is not yet due and whose condition does not hold. A thread in real I/O
// (a test against the loopback dev server) is not settled until the I/O ends. A wait of the
// driving thread itself moves time (it cannot wait for itself), so the main thread's timed waits
// and sleeps end as they would in real time once the others have settled.
//
// SDK threads block on their condition variables throughout. Only the driving thread looks again
// (every millisecond) while another thread holds a waiter's lock, which frees without a notice.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "analytics/core/OrvexClock.h"

namespace orvex {

class OrvexFakeClock final : public IOrvexClock {
 public:
  // Starts far from 0, as a steady clock does, so "0 = never" readings stay apart from real ones.
  static constexpr std::int64_t StartNanos = 1'000'000'000'000'000;  // about 11.6 days

  OrvexFakeClock();
  ~OrvexFakeClock() override;
  OrvexFakeClock(const OrvexFakeClock&) = delete;
  OrvexFakeClock& operator=(const OrvexFakeClock&) = delete;

  std::int64_t NanoTime() override { return Now(); }
  bool WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, Duration timeout,
               const std::function<bool()>& pred) override;
  void Sleep(Duration duration) override;

  // Driving thread only.
  void Advance(Duration duration);
  // Blocks until the SDK threads have settled (see above). Throws std::runtime_error when they have
  // not after 20 s of real time: a thread then waits outside this clock, which is a fault.
  void Settle();

  // Moves time from deadline to deadline of the waiting threads, settling at each, until pred()
  // holds (true) or `limit` has passed (false). For a main thread that runs no frame meanwhile.
  bool AdvanceUntil(const std::function<bool()>& pred, Duration limit);

  // A thread of the test's own that calls into the SDK: counted as an SDK thread from the ticket's
  // making (on the spawning thread) until it is destroyed; the thread calls Enter() first.
  class Participant {
   public:
    explicit Participant(OrvexFakeClock& clock);
    ~Participant();
    Participant(const Participant&) = delete;
    Participant& operator=(const Participant&) = delete;
    void Enter();

   private:
    OrvexFakeClock& clock_;
  };

  // Virtual time since the clock was made.
  Duration Elapsed() const { return Duration(Now() - StartNanos); }
  bool OnDrivingThread() const { return std::this_thread::get_id() == driver_; }

 private:
  struct Waiter {
    std::mutex* mutex;
    std::condition_variable* cv;
    std::int64_t deadline;  // INT64_MAX: no timeout
    bool sdkThread;
    const std::function<bool()>* pred;  // tested under *mutex
  };
  enum class Settling { Settled, Busy, Contended };

  std::int64_t Now() const { return now_.load(std::memory_order_acquire); }
  Settling SettledLocked() const;
  void WakeDueLocked();
  // Driving thread: moves time to `target`, waking and settling at each deadline on the way.
  void AdvanceTo(std::int64_t target);

  const std::thread::id driver_;
  std::atomic<std::int64_t> now_{StartNanos};
  mutable std::mutex mutex_;         // waiters_; never taken while an SDK lock is held
  std::condition_variable changed_;  // a waiter came or went, or an SDK thread ended
  std::vector<Waiter*> waiters_;
  std::atomic<int> participants_{0};
};

}  // namespace orvex
