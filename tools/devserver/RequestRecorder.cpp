#include "devserver/RequestRecorder.h"

#include <malloc.h>

#include <algorithm>

#include <nlohmann/json.hpp>

namespace devserver {

namespace {
bool failed(int status) { return status < 200 || status > 299; }
}  // namespace

std::vector<RequestRecorder::Dropped> RequestRecorder::add(RecordedRequest r) {
  std::vector<Dropped> out;
  bool trim = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    r.seq = next_++;
    PathCount& c = counts_[r.path];
    ++c.received;
    c.failed += failed(r.status);
    bytes_ += r.bytes();
    records_.push_back(std::move(r));
    // The newest record stays even when it alone is over the byte bound.
    while (records_.size() > 1 && (records_.size() > kMaxKept || bytes_ > kMaxKeptBytes)) {
      const RecordedRequest& old = records_.front();
      out.push_back({old.seq, old.method, old.path, old.bytes()});
      bytes_ -= old.bytes();
      droppedSinceTrim_ += old.bytes();
      records_.pop_front();
      ++dropped_;
    }
    if (droppedSinceTrim_ > kMaxKeptBytes) {
      droppedSinceTrim_ = 0;
      trim = true;
    }
  }
  added_.notify_all();
  // Bodies are freed on whichever serving thread posted them, into that thread's pool of the
  // allocator: hand them back now and then, or a run of large posts keeps many times the bound.
  if (trim) ::malloc_trim(0);
  return out;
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
  std::deque<RecordedRequest> gone;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    gone.swap(records_);
    counts_.clear();
    next_ = 0;
    dropped_ = 0;
    bytes_ = 0;
    droppedSinceTrim_ = 0;
    ++epoch_;
  }
  gone.clear();
  // The allocator keeps freed blocks of the serving threads for reuse; hand them back, or a
  // service that once held many large bodies keeps that memory for the rest of its run.
  ::malloc_trim(0);
}

std::uint64_t RequestRecorder::dropped() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return dropped_;
}

std::size_t RequestRecorder::keptBytes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return bytes_;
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

std::string RequestRecorder::toJson(const std::string& path, std::uint64_t since, std::size_t limit,
                                    std::size_t maxBody) const {
  nlohmann::json arr = nlohmann::json::array();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<const RecordedRequest*> picked;
    for (auto it = records_.rbegin(); it != records_.rend() && picked.size() < limit && it->seq >= since; ++it)
      if (path.empty() || it->path == path) picked.push_back(&*it);
    for (auto it = picked.rbegin(); it != picked.rend(); ++it) {
      nlohmann::json j = (*it)->toJson();
      if ((*it)->body.size() > maxBody) {
        j["body"] = (*it)->body.substr(0, maxBody);
        j["body_bytes"] = (*it)->body.size();
      }
      arr.push_back(std::move(j));
    }
  }
  return arr.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string RequestRecorder::summaryJson() const {
  nlohmann::json paths = nlohmann::json::object();
  nlohmann::json j;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [p, c] : counts_) paths[p] = {{"received", c.received}, {"failed", c.failed}};
    j = {{"epoch", epoch_},          {"next", next_},         {"dropped", dropped_},
         {"kept", records_.size()}, {"kept_bytes", bytes_}, {"paths", std::move(paths)}};
  }
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace devserver
