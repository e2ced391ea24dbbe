#pragma once
// What the worker pool and the scheduler keep (OrvexThreadUtils): the threads, the job queue, the
// schedules, the quit signal. One instance, owned by the runtime (OrvexRuntime).
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "analytics/core/ActionWarp.h"
#include "analytics/core/OrvexThreadUtils.h"
#include "analytics/core/ScheduleInfo.h"

namespace orvex {

struct PoolWorker {
  std::thread thread;
  bool finished = false;  // guarded by PoolState::poolMutex
};

struct PoolState {
  // ActionQueue and the idle count. Lock order: queueMutex before poolMutex.
  std::mutex queueMutex;
  std::condition_variable queueCv;
  std::deque<std::shared_ptr<ActionWarp>> actionQueue;
  int idle = 0;

  // ThreadPool (live workers) and every SDK thread not yet joined.
  std::mutex poolMutex;
  std::condition_variable finishedCv;
  std::vector<PoolWorker*> threadPool;
  std::list<std::unique_ptr<PoolWorker>> owned;

  std::mutex scheduleMutex;
  std::map<ScheduleKey, std::shared_ptr<ScheduleInfo>> scheduleMap;

  std::atomic<std::int64_t> lastResponseTime{0};

  // Mirrors for observers that must not take the locks above (the fake clock's settle check).
  std::atomic<std::size_t> queuedJobs{0};  // actionQueue.size()
  std::atomic<int> idleWorkers{0};         // idle
  std::atomic<int> liveThreads{0};         // SDK threads started and not yet finished

  std::mutex endedMutex;
  std::function<void()> threadEnded;  // under endedMutex

  // The scheduler routine: at most one runs; generation tells a routine of an earlier test run apart.
  std::atomic<bool> schedulerRunning{false};
  std::atomic<bool> schedulerStartQueued{false};
  std::atomic<std::uint64_t> generation{1};

  std::mutex quitMutex;
  std::condition_variable quitCv;
  std::vector<std::function<void()>> quitListeners;  // under quitMutex
  std::atomic<bool> quitting{false};
};

}  // namespace orvex
