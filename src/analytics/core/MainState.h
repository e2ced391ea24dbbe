#pragma once
// What start-up keeps (OrvexMain): its flags, the main thread and the initialisers by priority.
// One instance, owned by the runtime (OrvexRuntime).
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "analytics/core/IOrvexInit.h"

namespace orvex {

struct MainInitialiser {
  std::string typeName;
  std::shared_ptr<IOrvexInit> instance;
};
using MainPriorityMap = std::map<int, std::vector<MainInitialiser>>;

struct MainState {
  std::atomic<bool> initStarted{false};
  std::atomic<bool> initComplete{false};
  std::atomic<std::thread::id> mainThreadId{};
  std::mutex mutex;
  MainPriorityMap priorityToInstances;
};

}  // namespace orvex
