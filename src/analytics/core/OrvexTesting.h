#pragma once
// Support for tests and for shutting the SDK down.
#include <chrono>
#include <functional>
#include <string>

namespace orvex {

// Main thread, when the application ends without a quit event reaching the SDK (or after it): marks
// the application as quitting, wakes every SDK thread and joins them. True when all had left within
// timeout.
bool Shutdown(std::chrono::milliseconds timeout = std::chrono::milliseconds(1000));

namespace testing {

// Main thread (the test's). Quits the SDK, joins every SDK thread, then clears the SDK's static state
// (queues, hooks, caches, start-up flags, registered reset hooks' state) so the next test starts fresh.
// The installed host is left alone.
void ResetForTests();

// Modules with static state of their own register how to clear it; run by ResetForTests after every
// thread has left. Registering a name again replaces its hook.
void AddResetHook(const std::string& name, std::function<void()> hook);

}  // namespace testing
}  // namespace orvex
