/*
 * Shuts the SDK down by marking the application as quit and then joining its threads, and for
 * tests goes on to clear static state. Threads must be gone before anything is cleared, since they
 * use that state.
 */
#include "analytics/core/OrvexTesting.h"

#include <cstdio>
#include <map>
#include <mutex>

#include "analytics/core/OrvexHostObjectUtils.h"
#include "analytics/core/OrvexLogUtils.h"
#include "analytics/core/OrvexMain.h"
#include "analytics/core/OrvexPlayerPrefUtils.h"
#include "analytics/core/OrvexThreadUtils.h"

namespace orvex {

namespace {
struct Hooks {
  std::mutex mutex;
  std::map<std::string, std::function<void()>> hooks;
};
Hooks& H() {
  static Hooks* hooks = new Hooks;
  return *hooks;
}
}  // namespace

bool Shutdown(std::chrono::milliseconds timeout) {
  OrvexHostObjectUtils::MarkQuit();
  return OrvexThreadUtils::JoinAll(timeout);
}

namespace testing {

void ResetForTests() {
  if (!Shutdown(std::chrono::milliseconds(5000))) {
    std::fprintf(stderr, "orvex: SDK threads still running 5 s after quit; waiting for them\n");
    // Repeats without limit: a thread that never returns keeps the test here.
    while (!OrvexThreadUtils::JoinAll(std::chrono::milliseconds(1000))) {
    }
  }
  std::map<std::string, std::function<void()>> hooks;
  {
    // Hooks are copied so that they run unlocked and may call AddResetHook themselves; one added
    // then waits for the next reset.
    std::lock_guard lock(H().mutex);
    hooks = H().hooks;
  }
  for (auto& [name, hook] : hooks) hook();
  OrvexPlayerPrefUtils::ResetForTests();
  OrvexHostObjectUtils::ResetForTests();
  OrvexThreadUtils::ResetForTests();
  OrvexMain::ResetForTests();
  OrvexLogUtils::SetEnableLog(true);
}

void AddResetHook(const std::string& name, std::function<void()> hook) {
  std::lock_guard lock(H().mutex);
  H().hooks[name] = std::move(hook);
}

}  // namespace testing
}  // namespace orvex
