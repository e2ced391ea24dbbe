/*
 * Runs jobs on worker threads and triggers repeating schedules from a routine on the host
 * component. Execute only queues a job: workers are created by the routine's tick, so a job queued
 * before the first worker exists waits for a tick. Each worker takes jobs under queueMutex, runs
 * them unlocked and stamps lastResponseTime, which the tick reads to decide whether the pool is
 * stuck. Where queueMutex and poolMutex are both needed, queueMutex is taken first. Shutdown needs
 * SignalQuit before JoinAll, because idle workers block without a time limit until they are woken.
 */
#include "analytics/core/OrvexThreadUtils.h"

#include <pthread.h>

#include <condition_variable>
#include <deque>
#include <list>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "analytics/core/OrvexClock.h"
#include "analytics/core/OrvexRuntime.h"
#include "analytics/core/OrvexHost.h"
#include "analytics/core/OrvexHostObjectUtils.h"
#include "analytics/core/OrvexLogUtils.h"
#include "analytics/core/OrvexTimeUtils.h"

namespace orvex {

namespace {

using Worker = PoolWorker;
using State = PoolState;

State& S() { return OrvexRuntime::Get().Pool(); }

// Clears the running flag when the host drops the scheduler routine (finished, or its owner destroyed).
struct SchedulerToken {
  // Copying is deleted because a destroyed copy would clear the running flag while the routine
  // still runs; the routine's closure shares one token through a shared_ptr instead.
  explicit SchedulerToken(std::uint64_t g) : generation(g) {}
  SchedulerToken(const SchedulerToken&) = delete;
  SchedulerToken& operator=(const SchedulerToken&) = delete;
  std::uint64_t generation;
  ~SchedulerToken() {
    // The generation check keeps a routine dropped after ResetForTests from clearing the flag of
    // its successor. With token 1 and current generation 2, nothing is stored.
    if (S().generation.load() == generation) S().schedulerRunning.store(false);
  }
};

thread_local bool tSdkThread = false;

// Linux allows thread names of at most 15 characters, and a longer one is refused; "orvex-worker"
// has 12.
void BeginSdkThread(const char* name) {
  tSdkThread = true;
  pthread_setname_np(pthread_self(), name);
}

// Must be the thread's last step. Once finished is set and poolMutex released, another thread may
// take the worker out of owned and join it, so self is not touched after that block. For a
// dedicated thread the erase finds nothing.
void MarkFinished(Worker* self) {
  State& s = S();
  {
    std::lock_guard pool(s.poolMutex);
    std::erase(s.threadPool, self);
    self->finished = true;
  }
  s.liveThreads.fetch_sub(1);
  s.finishedCv.notify_all();
  std::lock_guard ended(s.endedMutex);
  // Called with endedMutex held, so OnThreadEnded cannot swap the listener during a call; the
  // listener itself must not call OnThreadEnded.
  if (s.threadEnded) s.threadEnded();
}

bool KeepWorking() { return OrvexHostObjectUtils::ApplicationRunning() && !S().quitting.load(); }

void WorkerLoop(Worker* self) {
  BeginSdkThread("orvex-worker");
  State& s = S();
  try {
    while (KeepWorking()) {
      std::shared_ptr<ActionWarp> job;
      {
        std::unique_lock queue(s.queueMutex);
        if (s.actionQueue.empty()) {
          {
            // Checked and left under one lock, so two idle workers cannot both see 5 and leave 3.
            std::lock_guard pool(s.poolMutex);
            // With 5 workers, the first to find the queue empty removes itself, and the next one
            // sees 4 and waits. Erasing here rather than in MarkFinished makes the new size
            // visible at once.
            if (static_cast<int>(s.threadPool.size()) > OrvexThreadUtils::MaxPoolSize) {
              std::erase(s.threadPool, self);
              break;
            }
          }
          ++s.idle;
          s.idleWorkers.fetch_add(1);
          Clock().WaitFor(queue, s.queueCv, IOrvexClock::Forever,
                          [&] { return !s.actionQueue.empty() || !KeepWorking(); });
          --s.idle;
          s.idleWorkers.fetch_sub(1);
          if (s.actionQueue.empty()) continue;  // woken by quit: the loop condition ends it
        }
        job = std::move(s.actionQueue.front());
        s.actionQueue.pop_front();
        s.queuedJobs.fetch_sub(1);
      }
      // The idle wait that just ended counts as passes completed up to now.
      s.lastResponseTime.store(OrvexTimeUtils::MonotonicMillis());
      // Runs with no lock held, so the job may itself call Execute or Schedule.
      job->Invoke();
      s.lastResponseTime.store(OrvexTimeUtils::MonotonicMillis());
    }
  } catch (...) {
    // An exception that gets here ends this worker, yet MarkFinished still runs, so JoinAll does
    // not wait for a thread that is gone.
    OrvexLogUtils::Warning(std::current_exception(), OrvexLogUtils::CoreColor);
  }
  MarkFinished(self);
}

// One tick. An empty result tells the host to drop the routine, which happens when the generation
// is outdated or the application has stopped; 1.0 asks for the next tick in a second.
std::optional<double> CheckSchedule(std::uint64_t generation) {
  State& s = S();
  if (s.generation.load() != generation || !OrvexHostObjectUtils::ApplicationRunning()) return std::nullopt;
  std::vector<std::shared_ptr<ScheduleInfo>> infos;
  {
    std::lock_guard lock(s.scheduleMutex);
    // The shared pointers are copied so that the triggers below run without scheduleMutex, and
    // code they reach can call Schedule without locking it twice.
    for (const auto& [key, info] : s.scheduleMap) infos.push_back(info);
  }
  for (const auto& info : infos) {
    // Caught per schedule, so that one failing entry does not keep the later ones, or the worker
    // check, from running.
    try {
      if (info->CanInvoke()) info->Trigger();
    } catch (...) {
      OrvexLogUtils::Warning(std::current_exception(), OrvexLogUtils::CoreColor);
    }
  }
  if (OrvexThreadUtils::ShouldCreateThread()) OrvexThreadUtils::CreateNewThread();
  return 1.0;
}

// Main thread: starts the scheduler routine on the host component.
void StartSchedulerNow() {
  State& s = S();
  // Cleared before the start is tried, so a later EnsureScheduler off the main thread can queue a
  // new request if this one fails.
  s.schedulerStartQueued.store(false);
  // The exchange lets just one caller go on, even if a direct start and a queued one both arrive.
  if (s.schedulerRunning.exchange(true)) return;
  try {
    const std::uint64_t generation = s.generation.load();
    auto token = std::make_shared<SchedulerToken>(generation);
    OrvexBehaviour* owner = OrvexHostObjectUtils::InstanceIfKnown();
    if (!owner) owner = OrvexHostObjectUtils::Instance();
    if (!owner) throw std::runtime_error("No Orvex host component");
    Host().StartRoutine(owner, [token, generation] { return CheckSchedule(generation); });
  } catch (...) {
    s.schedulerRunning.store(false);
    OrvexLogUtils::Warning(std::current_exception(), OrvexLogUtils::CoreColor);
  }
}

}  // namespace

std::shared_ptr<ActionWarp> OrvexThreadUtils::Execute(std::function<void()> action) {
  State& s = S();
  auto warp = std::make_shared<ActionWarp>(std::move(action));
  {
    std::lock_guard queue(s.queueMutex);
    s.actionQueue.push_back(warp);
    s.queuedJobs.fetch_add(1);
  }
  s.queueCv.notify_one();
  // Needed because the scheduler tick is what creates workers; without it a job in an empty pool
  // would stay queued.
  EnsureScheduler();
  return warp;
}

void OrvexThreadUtils::Schedule(const ScheduleKey& key, std::function<void()> action,
                                std::chrono::milliseconds interval) {
  State& s = S();
  try {
    bool wasEmpty = false;
    {
      std::lock_guard lock(s.scheduleMutex);
      wasEmpty = s.scheduleMap.empty();
      auto it = s.scheduleMap.find(key);
      if (it != s.scheduleMap.end()) {
        // For a known key the new action is dropped and the first one stays in use.
        it->second->SetTimeSpan(interval);
      } else {
        s.scheduleMap.emplace(key, std::make_shared<ScheduleInfo>(std::move(action), interval));
      }
    }
    // Called after scheduleMutex is released, as on the main thread this can start the routine
    // directly and a tick locks that mutex.
    if (wasEmpty) EnsureScheduler();
  } catch (...) {
    OrvexLogUtils::Warning("Schedule fail", OrvexLogUtils::CoreColor);
  }
}

bool OrvexThreadUtils::ShouldCreateThread() {
  State& s = S();
  std::lock_guard queue(s.queueMutex);
  if (s.actionQueue.empty() || s.idle > 0) return false;
  // The comparison is strict: with a last response at 1000 ms, 3000 ms gives false and 3001 ms
  // gives true.
  return s.lastResponseTime.load() + NewThreadAfterMillis < OrvexTimeUtils::MonotonicMillis();
}

// Also reaps workers that have left. They are moved out under poolMutex but joined after it is
// released, since a finished thread may still be running its threadEnded listener.
void OrvexThreadUtils::CreateNewThread() {
  State& s = S();
  std::list<std::unique_ptr<Worker>> reaped;
  Worker* raw = nullptr;
  try {
    std::lock_guard pool(s.poolMutex);
    for (auto it = s.owned.begin(); it != s.owned.end();) {
      if ((*it)->finished) {
        reaped.push_back(std::move(*it));
        it = s.owned.erase(it);
      } else {
        ++it;
      }
    }
    auto worker = std::make_unique<Worker>();
    raw = worker.get();
    s.owned.push_back(std::move(worker));
    s.threadPool.push_back(raw);
    s.liveThreads.fetch_add(1);
    try {
      // poolMutex is held until the thread member is assigned. Even a worker that ends at once
      // blocks in MarkFinished until then, so no one can see finished set with the member still
      // empty.
      raw->thread = std::thread(WorkerLoop, raw);
    } catch (...) {
      s.liveThreads.fetch_sub(1);
      throw;
    }
  } catch (...) {
    {
      // The first lock was released when the exception left the try block, so locking again here
      // does not deadlock.
      std::lock_guard pool(s.poolMutex);
      std::erase(s.threadPool, raw);
      s.owned.remove_if([raw](const std::unique_ptr<Worker>& w) { return w.get() == raw; });
    }
    OrvexLogUtils::Warning(std::current_exception(), OrvexLogUtils::CoreColor);
  }
  for (auto& w : reaped) {
    if (w->thread.joinable()) w->thread.join();
  }
}

void OrvexThreadUtils::EnsureScheduler() {
  State& s = S();
  if (s.schedulerRunning.load()) return;
  bool onMain = false;
  try {
    onMain = OrvexHostObjectUtils::IsMainThread();
  } catch (...) {
    return;  // no main thread known yet: the host component starts the scheduler when it is created
  }
  if (onMain) {
    // The component must exist already on this path; a call made before then does nothing, and the
    // start is left to the component's creation.
    if (OrvexHostObjectUtils::InstanceIfKnown()) StartSchedulerNow();
  } else if (OrvexHostObjectUtils::HostObjectKnown() && !s.schedulerStartQueued.exchange(true)) {
    OrvexHostObjectUtils::Trigger(StartSchedulerNow, [](const std::exception& e) {
      S().schedulerStartQueued.store(false);
      OrvexLogUtils::Warning(e, OrvexLogUtils::CoreColor);
    });
  }
}

bool OrvexThreadUtils::SchedulerRunning() { return S().schedulerRunning.load(); }

void OrvexThreadUtils::CheckSchedulesNow() {
  State& s = S();
  if (s.schedulerRunning.load()) CheckSchedule(s.generation.load());
}

// The worker goes into owned but not into threadPool, so JoinAll waits for it while the
// MaxPoolSize check ignores it.
void OrvexThreadUtils::StartDedicatedThread(std::function<void()> body) {
  State& s = S();
  try {
    std::lock_guard pool(s.poolMutex);
    auto worker = std::make_unique<Worker>();
    Worker* raw = worker.get();
    s.owned.push_back(std::move(worker));
    s.liveThreads.fetch_add(1);
    try {
      raw->thread = std::thread([raw, body = std::move(body)] {
        BeginSdkThread("orvex-thread");
        try {
          body();
        } catch (...) {
          OrvexLogUtils::Error(std::current_exception(), OrvexLogUtils::CoreColor);
        }
        MarkFinished(raw);
      });
    } catch (...) {
      s.liveThreads.fetch_sub(1);
      // The new entry is still the last one because poolMutex has been held since it was added.
      s.owned.pop_back();
      throw;
    }
  } catch (...) {
    OrvexLogUtils::Warning(std::current_exception(), OrvexLogUtils::CoreColor);
  }
}

bool OrvexThreadUtils::IsQuitting() { return S().quitting.load(); }

bool OrvexThreadUtils::SleepUnlessQuit(std::chrono::milliseconds duration) {
  State& s = S();
  std::unique_lock lock(s.quitMutex);
  return !Clock().WaitFor(lock, s.quitCv, duration, [&] { return s.quitting.load(); });
}

void OrvexThreadUtils::SignalQuit() {
  State& s = S();
  {
    std::lock_guard lock(s.quitMutex);
    // Set under quitMutex so that a sleeper cannot test the flag, miss the notification and then
    // sleep its full duration.
    s.quitting.store(true);
  }
  s.quitCv.notify_all();
  std::vector<std::function<void()>> listeners;
  {
    std::lock_guard lock(s.quitMutex);
    // Listeners are copied and called unlocked, so a wake function may take its own locks or call
    // OnQuitSignal. One registered after this copy is not called for this signal.
    listeners = s.quitListeners;
  }
  for (const auto& wake : listeners) wake();
  { std::lock_guard queue(s.queueMutex); }  // a worker between its check and its wait sees the flag
  s.queueCv.notify_all();
}

void OrvexThreadUtils::OnQuitSignal(std::function<void()> wake) {
  State& s = S();
  std::lock_guard lock(s.quitMutex);
  s.quitListeners.push_back(std::move(wake));
}

// Threads still running at the timeout stay in owned, so a later call can join them. With no
// threads the result is true at once. Calling it from an SDK thread would wait for the caller
// itself until the timeout.
bool OrvexThreadUtils::JoinAll(std::chrono::milliseconds timeout) {
  State& s = S();
  std::list<std::unique_ptr<Worker>> done;
  bool allDone = false;
  {
    std::unique_lock pool(s.poolMutex);
    auto allFinished = [&] {
      for (const auto& w : s.owned)
        if (!w->finished) return false;
      return true;
    };
    allDone = s.finishedCv.wait_for(pool, timeout, allFinished);
    for (auto it = s.owned.begin(); it != s.owned.end();) {
      if ((*it)->finished) {
        done.push_back(std::move(*it));
        it = s.owned.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (auto& w : done) {
    if (w->thread.joinable()) w->thread.join();
  }
  return allDone;
}

int OrvexThreadUtils::PoolSize() {
  State& s = S();
  std::lock_guard pool(s.poolMutex);
  return static_cast<int>(s.threadPool.size());
}

int OrvexThreadUtils::IdleWorkers() {
  State& s = S();
  std::lock_guard queue(s.queueMutex);
  return s.idle;
}

std::size_t OrvexThreadUtils::QueuedJobs() {
  State& s = S();
  std::lock_guard queue(s.queueMutex);
  return s.actionQueue.size();
}

std::size_t OrvexThreadUtils::ScheduleCount() {
  State& s = S();
  std::lock_guard lock(s.scheduleMutex);
  return s.scheduleMap.size();
}

std::int64_t OrvexThreadUtils::LastResponseTime() { return S().lastResponseTime.load(); }

bool OrvexThreadUtils::OnSdkThread() { return tSdkThread; }
int OrvexThreadUtils::LiveThreads() { return S().liveThreads.load(); }
bool OrvexThreadUtils::JobWaitsForIdleWorker() {
  State& s = S();
  // Two separate atomic reads, not a joint snapshot; a worker may take the job between them.
  return s.queuedJobs.load() != 0 && s.idleWorkers.load() != 0;
}

void OrvexThreadUtils::OnThreadEnded(std::function<void()> ended) {
  State& s = S();
  std::lock_guard lock(s.endedMutex);
  s.threadEnded = std::move(ended);
}

void OrvexThreadUtils::ResetForTests() {
  State& s = S();
  // Raised first, so that a routine left from the previous run ends at its next tick and its token
  // no longer affects schedulerRunning.
  s.generation.fetch_add(1);
  {
    std::lock_guard queue(s.queueMutex);
    s.actionQueue.clear();
    s.queuedJobs.store(0);
    s.idle = 0;
    s.idleWorkers.store(0);
  }
  {
    std::lock_guard lock(s.scheduleMutex);
    s.scheduleMap.clear();
  }
  s.lastResponseTime.store(0);
  s.schedulerRunning.store(false);
  s.schedulerStartQueued.store(false);
  // Quit listeners are kept, and the thread lists are not touched here: JoinAll must have emptied
  // them beforehand.
  std::lock_guard lock(s.quitMutex);
  s.quitting.store(false);
}

}  // namespace orvex
