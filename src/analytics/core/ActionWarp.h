#pragma once
// A job for the worker pool (OrvexThreadUtils::Execute). Shared between the queue, the worker that
// runs it and whoever holds the handle; IsDone and Exception may be read from any thread.
#include <atomic>
#include <exception>
#include <functional>

namespace orvex {

class ActionWarp {
 public:
  explicit ActionWarp(std::function<void()> action) : Action(std::move(action)) {}

  const std::function<void()> Action;

  // False until the action has run (successfully or not).
  bool IsDone() const { return isDone_.load(std::memory_order_acquire); }
  // The exception the action threw; null when it did not. Meaningful once IsDone is true.
  std::exception_ptr Exception() const { return IsDone() ? exception_ : nullptr; }

  // Worker thread: runs the action; an exception is kept and written as an error line. Sets IsDone.
  void Invoke();

 private:
  std::atomic<bool> isDone_{false};
  std::exception_ptr exception_;  // written before isDone_ is released
};

}  // namespace orvex
