#pragma once
// The requests the development service received, in arrival order, and counts per path that
// outlive dropped records. Any thread may call any method.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <limits>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "devserver/RecordedRequest.h"

namespace devserver {

class RequestRecorder {
 public:
  // Keeps the newest requests within both bounds; older ones are dropped and counted (dropped()).
  static constexpr std::size_t kMaxKept = 10000;
  static constexpr std::size_t kMaxKeptBytes = 64u << 20;

  // One record given up to stay within the bounds.
  struct Dropped {
    std::uint64_t seq;
    std::string method;
    std::string path;
    std::size_t bytes;
  };

  // Gives the request its arrival number, wakes waiters and returns the oldest records it pushed out.
  std::vector<Dropped> add(RecordedRequest r);
  std::vector<RecordedRequest> all() const;
  std::vector<RecordedRequest> forPath(const std::string& path) const;
  // Forgets every record and count, and hands the freed memory back to the system.
  void clear();
  std::uint64_t dropped() const;
  std::size_t keptBytes() const;

  // Waits until at least `count` requests (of `path`, when not empty) are held, or the timeout.
  bool waitFor(std::size_t count, std::chrono::milliseconds timeout, const std::string& path = {}) const;

  // A JSON array of the records, of one path when `path` is not empty, from arrival number `since`
  // on, the newest `limit` of them. Bytes that are not UTF-8 are replaced, so any body can be served
  // back. A body longer than `maxBody` is cut there, and its record says "body_bytes": its length.
  std::string toJson(const std::string& path = {}, std::uint64_t since = 0,
                     std::size_t limit = std::numeric_limits<std::size_t>::max(),
                     std::size_t maxBody = std::numeric_limits<std::size_t>::max()) const;

  // {"epoch": clears so far, "next": the next arrival number, "dropped": n, "kept": n, "kept_bytes": n,
  //  "paths": {"/level-log": {"received": n, "failed": n}, ...}}. A failure is an answer outside
  // 2xx or none at all.
  std::string summaryJson() const;

 private:
  struct PathCount {
    std::uint64_t received = 0;
    std::uint64_t failed = 0;
  };

  std::size_t countLocked(const std::string& path) const;

  mutable std::mutex mutex_;
  mutable std::condition_variable added_;
  std::deque<RecordedRequest> records_;
  std::map<std::string, PathCount> counts_;
  std::uint64_t next_ = 0;
  std::uint64_t dropped_ = 0;
  std::uint64_t epoch_ = 0;
  std::size_t bytes_ = 0;
  std::size_t droppedSinceTrim_ = 0;
};

}  // namespace devserver
