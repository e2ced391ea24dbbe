#pragma once
// What the host object keeps (OrvexHostObjectUtils): the live component and object, the main
// thread, the main-thread requests and the stop and continue hooks. One instance, owned by the
// runtime (OrvexRuntime).
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "analytics/core/ActionRequest.h"
#include "analytics/core/ConcurrentQueue.h"
#include "analytics/core/OrvexHost.h"
#include "analytics/core/OrvexLogUtils.h"

namespace orvex {

class OrvexHostObjectUtils;

// Hooks by priority, and the classes that have registered one.
struct HookTable {
  std::mutex mutex;
  std::map<int, std::vector<std::function<void()>>> actions;
  std::set<std::type_index> assigned;

  void Add(const std::type_info& owner, int priority, std::function<void()> action) {
    std::lock_guard lock(mutex);
    if (!assigned.insert(std::type_index(owner)).second) return;
    actions[priority].push_back(std::move(action));
  }
  // Runs a copy, so hooks may register hooks; one failing hook does not stop the others.
  void Run() {
    std::map<int, std::vector<std::function<void()>>> copy;
    {
      std::lock_guard lock(mutex);
      copy = actions;
    }
    for (auto& [priority, list] : copy) {
      for (auto& action : list) {
        try {
          action();
        } catch (...) {
          OrvexLogUtils::Error(std::current_exception(), OrvexLogUtils::CoreColor);
        }
      }
    }
  }
  void Clear() {
    std::lock_guard lock(mutex);
    actions.clear();
    assigned.clear();
  }
};

struct HostObjectState {
  std::atomic<OrvexHostObjectUtils*> instance{nullptr};
  std::atomic<HostObjectId> hostObject{0};
  std::atomic<std::thread::id> mainThread{};
  std::atomic<bool> applicationRunning{false};
  ConcurrentQueue<std::shared_ptr<ActionRequest>> waitingAction;
  HookTable gameStop;
  HookTable gameContinue;
};

}  // namespace orvex
