#pragma once
// A unit of work for the main thread, queued by OrvexHostObjectUtils::Trigger/TriggerSync and run by
// the host component, one request per frame.
#include <atomic>
#include <exception>
#include <functional>

namespace orvex {

// Receives the exception of a failed request; may be empty.
using ErrorCallback = std::function<void(const std::exception&)>;

class ActionRequest {
 public:
  ActionRequest(std::function<void()> mainAction, ErrorCallback errorCallBack)
      : MainAction(std::move(mainAction)), ErrorCallBack(std::move(errorCallBack)) {}

  const std::function<void()> MainAction;
  const ErrorCallback ErrorCallBack;

  // Main thread: runs MainAction; an exception goes to ErrorCallBack (ignored without one). Finished
  // turns true only after both, so a waiter never sees the action half done.
  void Run();
  bool Finished() const { return finished_.load(std::memory_order_acquire); }

 private:
  std::atomic<bool> finished_{false};
};

}  // namespace orvex
