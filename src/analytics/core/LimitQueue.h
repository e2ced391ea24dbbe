#pragma once
// A bounded FIFO queue that drops its oldest item to make room. Any thread.
// Enqueue first drops the head while the queue holds MORE than maxSize items, then appends, so the
// queue keeps at most maxSize + 1 items (a limit of 100 holds 101). Drop and append happen under one
// lock, so concurrent producers cannot push it past that bound.
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "analytics/core/ConcurrentQueue.h"

namespace orvex {

template <class T>
class LimitQueue {
 public:
  explicit LimitQueue(int maxSize) : maxSize_(maxSize < 0 ? 0 : static_cast<std::size_t>(maxSize)) {}

  std::size_t Count() const { return queue_.Count(); }
  bool IsEmpty() const { return queue_.IsEmpty(); }
  int MaxSize() const { return static_cast<int>(maxSize_); }

  void Enqueue(T item) { queue_.EnqueueDroppingOldest(std::move(item), maxSize_); }
  // The same, handing back the item dropped to make room, if any.
  std::optional<T> EnqueueTakingDropped(T item) { return queue_.EnqueueDroppingOldestTaking(std::move(item), maxSize_); }
  // Calls visit(item) for each queued item in order, under the queue's lock (see ConcurrentQueue).
  template <class Visit>
  void ForEach(Visit&& visit) const {
    queue_.ForEach(std::forward<Visit>(visit));
  }
  // The head item, or nullopt when the queue is empty.
  std::optional<T> Dequeue() { return queue_.TryDequeue(); }
  // A copy of the queued items in queue order.
  std::vector<T> ToListInstance() const { return queue_.Snapshot(); }
  void Clear() { queue_.Clear(); }

 private:
  ConcurrentQueue<T> queue_;
  std::size_t maxSize_;
};

}  // namespace orvex
