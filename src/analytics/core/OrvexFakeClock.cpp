/*
 * Keeps virtual time in now_ and a list of the threads waiting for it. A waiting thread registers
 * a record from its own stack in WaitFor and blocks on its own condition variable. The driving
 * thread lets the others settle, raises now_ to the nearest deadline, wakes whoever is due and
 * settles again. mutex_ guards the list, and waiters' locks are taken while it is held, so a
 * thread gives up its own lock before taking mutex_.
 */
#include "analytics/core/OrvexFakeClock.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "analytics/core/OrvexThreadUtils.h"

namespace orvex {

namespace {
constexpr std::int64_t kNoDeadline = std::numeric_limits<std::int64_t>::max();
thread_local bool tParticipant = false;
constexpr auto kSettleGuard = std::chrono::seconds(20);

// Stops at kNoDeadline instead of overflowing and counts a negative timeout as zero: from now =
// 100, a timeout of 50 gives 150 and one of -5 gives 100.
std::int64_t DeadlineAfter(std::int64_t now, IOrvexClock::Duration timeout) {
  if (timeout == IOrvexClock::Forever || timeout.count() > kNoDeadline - now) return kNoDeadline;
  return now + std::max<std::int64_t>(0, timeout.count());
}
}  // namespace

OrvexFakeClock::OrvexFakeClock() : driver_(std::this_thread::get_id()) {
  OrvexThreadUtils::OnThreadEnded([this] {
    { std::lock_guard lock(mutex_); }
    // Passing through mutex_ first means Settle is not between its test and its wait, so this
    // notice cannot be lost.
    changed_.notify_all();
  });
}

// The callback captures this, so it must be gone before the clock is.
OrvexFakeClock::~OrvexFakeClock() { OrvexThreadUtils::OnThreadEnded(nullptr); }

bool OrvexFakeClock::WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, Duration timeout,
                             const std::function<bool()>& pred) {
  if (pred()) return true;
  if (OnDrivingThread()) {
    // The driving thread waits by letting the others run and moving time to its deadline.
    const std::int64_t deadline = DeadlineAfter(NanoTime(), timeout);
    for (;;) {
      // Other threads may need this lock to make progress, and SettledLocked tries the waiters'
      // locks from this same thread.
      lock.unlock();
      Settle();
      lock.lock();
      if (pred()) return true;
      if (NanoTime() >= deadline) return false;
      // A Forever wait here has to be met by settling alone; time is not moved for it.
      if (deadline == kNoDeadline) throw std::logic_error("The main thread waits forever for settled SDK threads");
      std::int64_t next = deadline;
      {
        std::lock_guard clock(mutex_);
        // Going only to the nearest deadline gives pred() a test after each wake-up: a 100 ms wait
        // with a worker due in 10 ms looks again at 10 ms.
        for (const Waiter* w : waiters_) next = std::min(next, w->deadline);
      }
      lock.unlock();
      AdvanceTo(next);
      lock.lock();
    }
  }
  const bool sdkThread = OrvexThreadUtils::OnSdkThread() || tParticipant;
  // The list holds a pointer to this local record, so it must be erased before the function
  // returns.
  Waiter self{lock.mutex(), &cv, DeadlineAfter(NanoTime(), timeout), sdkThread, &pred};
  // Registered and removed without the caller's lock: AdvanceTo takes the waiters' locks under mutex_.
  lock.unlock();
  {
    std::lock_guard clock(mutex_);
    waiters_.push_back(&self);
  }
  changed_.notify_all();
  lock.lock();
  while (!pred() && NanoTime() < self.deadline) cv.wait(lock);
  lock.unlock();
  {
    std::lock_guard clock(mutex_);
    std::erase(waiters_, &self);
  }
  changed_.notify_all();
  lock.lock();
  return pred();
}

void OrvexFakeClock::Sleep(Duration duration) {
  if (OnDrivingThread()) {
    Advance(duration);
    return;
  }
  std::mutex m;
  std::condition_variable cv;
  std::unique_lock lock(m);
  WaitFor(lock, cv, duration, [] { return false; });  // ends at its deadline only
}

void OrvexFakeClock::Advance(Duration duration) { AdvanceTo(DeadlineAfter(NanoTime(), duration)); }

void OrvexFakeClock::AdvanceTo(std::int64_t target) {
  for (;;) {
    Settle();
    std::lock_guard lock(mutex_);
    std::int64_t next = target;
    for (const Waiter* w : waiters_) next = std::min(next, w->deadline);
    // Time is only ever raised; a deadline already passed leaves it as it is. With a worker
    // waiting 10 ms at a time and a target 30 ms ahead, the loop stops at 10, 20 and 30 ms.
    if (next > NanoTime()) now_.store(next, std::memory_order_release);
    WakeDueLocked();
    if (next >= target) break;
  }
  Settle();
}

bool OrvexFakeClock::AdvanceUntil(const std::function<bool()>& pred, Duration limit) {
  const std::int64_t end = DeadlineAfter(NanoTime(), limit);
  for (;;) {
    Settle();
    if (pred()) return true;
    if (NanoTime() >= end) return false;
    std::int64_t next = end;
    {
      std::lock_guard lock(mutex_);
      for (const Waiter* w : waiters_) next = std::min(next, w->deadline);
    }
    AdvanceTo(next);
  }
}

OrvexFakeClock::Participant::Participant(OrvexFakeClock& clock) : clock_(clock) { clock_.participants_.fetch_add(1); }

OrvexFakeClock::Participant::~Participant() {
  clock_.participants_.fetch_sub(1);
  { std::lock_guard lock(clock_.mutex_); }
  clock_.changed_.notify_all();
}

void OrvexFakeClock::Participant::Enter() { tParticipant = true; }

void OrvexFakeClock::WakeDueLocked() {
  const std::int64_t now = NanoTime();
  for (Waiter* w : waiters_) {
    if (w->deadline > now) continue;
    // Taking the waiter's lock orders this wake-up after its last look at the time.
    { std::lock_guard waiterLock(*w->mutex); }
    w->cv->notify_all();
  }
}

OrvexFakeClock::Settling OrvexFakeClock::SettledLocked() const {
  if (OrvexThreadUtils::JobWaitsForIdleWorker()) return Settling::Busy;
  const std::int64_t now = Now();
  int blocked = 0;
  for (const Waiter* w : waiters_) {
    // Threads outside the SDK are woken like the rest but do not count towards settling.
    if (!w->sdkThread) continue;
    if (w->deadline <= now) return Settling::Busy;  // due: about to wake
    // A waiter whose condition holds has been (or is about to be) notified: about to wake too.
    std::unique_lock waiterLock(*w->mutex, std::try_to_lock);
    if (!waiterLock.owns_lock()) return Settling::Contended;
    // This runs the waiter's predicate on the driving thread, under the lock the waiter itself
    // would hold.
    if ((*w->pred)()) return Settling::Busy;
    ++blocked;
  }
  // Three live SDK threads and one participant need four blocked waiters here.
  return blocked >= OrvexThreadUtils::LiveThreads() + participants_.load() ? Settling::Settled : Settling::Busy;
}

void OrvexFakeClock::Settle() {
  // The limit uses real time, because virtual time stands still while threads settle.
  const auto giveUp = std::chrono::steady_clock::now() + kSettleGuard;
  std::unique_lock lock(mutex_);
  for (;;) {
    const Settling state = SettledLocked();
    if (state == Settling::Settled) return;
    if (std::chrono::steady_clock::now() >= giveUp)
      throw std::runtime_error("SDK threads did not settle: one waits outside the SDK clock");
    // A waiter's lock held by another thread frees without a notice to this clock: look again soon.
    if (state == Settling::Contended) {
      changed_.wait_for(lock, std::chrono::milliseconds(1));
    } else {
      changed_.wait_until(lock, giveUp);
    }
  }
}

}  // namespace orvex
