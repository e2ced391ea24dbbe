/*
 * Keeps arriving requests in a bounded queue under one mutex and wakes waiting threads on each
 * arrival. Readers get copies, so they can use them without the lock.
 */
#include "devserver/RequestRecorder.h"

#include <nlohmann/json.hpp>

namespace devserver {

void RequestRecorder::add(RecordedRequest r) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Numbered under the same lock as the append, so queue order and numbers agree.
    r.seq = next_++;
    records_.push_back(std::move(r));
    if (records_.size() > kMaxKept) {
      records_.pop_front();
      ++dropped_;
    }
  }
  // Wakes all waiters, since each may wait for another path or count.
  added_.notify_all();
}

std::vector<RecordedRequest> RequestRecorder::all() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return {records_.begin(), records_.end()};
}

std::vector<RecordedRequest> RequestRecorder::forPath(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<RecordedRequest> out;
  for (const auto& r : records_)
    if (r.path == path) out.push_back(r);
  return out;
}

void RequestRecorder::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  records_.clear();
  next_ = 0;
  dropped_ = 0;
}

std::uint64_t RequestRecorder::dropped() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return dropped_;
}

// The caller must hold mutex_. Only records still held count, so a wait for more than kMaxKept can
// only time out.
std::size_t RequestRecorder::countLocked(const std::string& path) const {
  if (path.empty()) return records_.size();
  std::size_t n = 0;
  for (const auto& r : records_) n += r.path == path;
  return n;
}

bool RequestRecorder::waitFor(std::size_t count, std::chrono::milliseconds timeout,
                              const std::string& path) const {
  std::unique_lock<std::mutex> lock(mutex_);
  // The condition is tested before sleeping, so requests that arrived earlier satisfy the wait at
  // once.
  return added_.wait_for(lock, timeout, [&] { return countLocked(path) >= count; });
}

std::string RequestRecorder::toJson(const std::string& path) const {
  nlohmann::json arr = nlohmann::json::array();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& r : records_)
      if (path.empty() || r.path == path) arr.push_back(r.toJson());
  }
  // Done after the lock is released, so that writing out a large array does not hold up add().
  return arr.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace devserver
