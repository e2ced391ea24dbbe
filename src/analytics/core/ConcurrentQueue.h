#pragma once
// A FIFO queue guarded by one mutex. Every operation is atomic with respect to the others; any thread.
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

namespace orvex {

template <class T>
class ConcurrentQueue {
 public:
  void Enqueue(T item) {
    std::lock_guard lock(mutex_);
    items_.push_back(std::move(item));
  }
  // Drops the head while more than `keep` items are queued, then appends, under one lock.
  void EnqueueDroppingOldest(T item, std::size_t keep) {
    std::lock_guard lock(mutex_);
    while (items_.size() > keep) items_.pop_front();
    items_.push_back(std::move(item));
  }
  // The same, handing back the dropped head. A queue filled only this way holds at most keep + 1
  // items, so one append drops at most one.
  std::optional<T> EnqueueDroppingOldestTaking(T item, std::size_t keep) {
    std::optional<T> dropped;
    std::lock_guard lock(mutex_);
    while (items_.size() > keep) {
      dropped = std::move(items_.front());
      items_.pop_front();
    }
    items_.push_back(std::move(item));
    return dropped;
  }
  // Calls visit(item) for each item in queue order under the queue's lock; visit must not use the queue.
  template <class Visit>
  void ForEach(Visit&& visit) const {
    std::lock_guard lock(mutex_);
    for (const T& item : items_) visit(item);
  }
  std::optional<T> TryDequeue() {
    std::lock_guard lock(mutex_);
    if (items_.empty()) return std::nullopt;
    T item = std::move(items_.front());
    items_.pop_front();
    return item;
  }
  std::size_t Count() const {
    std::lock_guard lock(mutex_);
    return items_.size();
  }
  bool IsEmpty() const { return Count() == 0; }
  std::vector<T> Snapshot() const {
    std::lock_guard lock(mutex_);
    return std::vector<T>(items_.begin(), items_.end());
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    items_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::deque<T> items_;
};

}  // namespace orvex
