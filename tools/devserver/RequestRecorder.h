#pragma once
// The requests the development service received, in arrival order. Any thread may call any method.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "devserver/RecordedRequest.h"

namespace devserver {

class RequestRecorder {
 public:
  // Keeps the newest 10000 requests; older ones are dropped and counted (dropped()).
  static constexpr std::size_t kMaxKept = 10000;

  // Gives the request its arrival number and wakes waiters.
  void add(RecordedRequest r);
  std::vector<RecordedRequest> all() const;
  std::vector<RecordedRequest> forPath(const std::string& path) const;
  void clear();
  std::uint64_t dropped() const;

  // Waits until at least `count` requests (of `path`, when not empty) are held, or the timeout.
  bool waitFor(std::size_t count, std::chrono::milliseconds timeout, const std::string& path = {}) const;

  // A JSON array of the records, of one path when `path` is not empty. Bytes that are not UTF-8
  // are replaced, so any body can be served back.
  std::string toJson(const std::string& path = {}) const;

 private:
  std::size_t countLocked(const std::string& path) const;

  mutable std::mutex mutex_;
  mutable std::condition_variable added_;
  std::deque<RecordedRequest> records_;
  std::uint64_t next_ = 0;
  std::uint64_t dropped_ = 0;
};

}  // namespace devserver
