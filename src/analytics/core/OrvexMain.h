#pragma once
// SDK start-up: discovers the registered initialisers, orders them by priority and runs them one after
// another in a single pool job.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "analytics/core/IOrvexInit.h"

namespace orvex {

class OrvexMain {
 public:
  // Main thread. Starts the SDK once: a second call returns at once, unless the previous start-up
  // failed as a whole (InitStarted back to false), which starts over. Never throws: failures are
  // written as error lines.
  static void Init();

  // Any thread.
  static bool InitStarted();   // start-up was entered and its set-up finished
  static bool InitComplete();  // every initialiser has run
  static std::optional<std::thread::id> MainThreadId();  // the thread that called Init

  // The discovered initialisers as (priority, type name), in the order they run. Any thread.
  static std::vector<std::pair<int, std::string>> PriorityOrder();

  // Tests only.
  static void ResetForTests();
};

}  // namespace orvex
