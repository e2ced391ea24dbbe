#pragma once
// The connection workers of the development service. Each accepted connection runs on an idle worker,
// or on a new one while there are fewer than `maxWorkers`; only beyond that does it wait in line.
// A fixed pool would let a handful of held requests (hang and delay faults) take every worker, and
// then even the control routes would wait for ever behind them.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <httplib.h>

namespace devserver {

class GrowingThreadPool : public httplib::TaskQueue {
 public:
  explicit GrowingThreadPool(std::size_t maxWorkers) : maxWorkers_(maxWorkers) {}
  ~GrowingThreadPool() override { shutdown(); }

  void enqueue(std::function<void()> fn) override;
  void shutdown() override;  // runs what is queued, then joins every worker

  std::size_t workers() const;

 private:
  void work();

  const std::size_t maxWorkers_;
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
  std::size_t idle_ = 0;
  bool shutdown_ = false;
};

}  // namespace devserver
