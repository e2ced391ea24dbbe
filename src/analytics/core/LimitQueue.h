#pragma once
// A bounded FIFO queue that drops its oldest item to make room. Any thread.
// Enqueue first drops the head while the queue holds MORE than maxSize items, then appends, so the
// queue keeps at most maxSize + 1 items (a limit of 100 holds 101). Drop and append happen under one
// lock, so concurrent producers cannot push it past that bound.
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

namespace orvex {

template <class T>
class LimitQueue {
 public:
  explicit LimitQueue(int maxSize) : maxSize_(maxSize < 0 ? 0 : static_cast<std::size_t>(maxSize)) {}

  std::size_t Count() const {
    std::lock_guard lock(mutex_);
    return items_.size();
  }
  bool IsEmpty() const { return Count() == 0; }
  int MaxSize() const { return static_cast<int>(maxSize_); }

  void Enqueue(T item) {
    std::lock_guard lock(mutex_);
    while (items_.size() > maxSize_) items_.pop_front();
    items_.push_back(std::move(item));
  }
  // The head item, or nullopt when the queue is empty.
  std::optional<T> Dequeue() {
    std::lock_guard lock(mutex_);
    if (items_.empty()) return std::nullopt;
    T item = std::move(items_.front());
    items_.pop_front();
    return item;
  }
  // A copy of the queued items in queue order.
  std::vector<T> ToListInstance() const {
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
  std::size_t maxSize_;
};

}  // namespace orvex
