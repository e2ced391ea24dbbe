/*
 * Init does the set-up on its calling thread: it records that thread, makes sure the host
 * component exists and builds one instance per registered type. The instances then go to one
 * queued job, which calls each one's Init in map order and marks completion at the end. Both
 * phases share MainState, whose started flag turns a second start away and is cleared again when
 * the queued phase fails as a whole.
 */
#include "analytics/core/OrvexMain.h"

#include <atomic>
#include <mutex>
#include <stdexcept>

#include "analytics/core/OrvexHostObjectUtils.h"
#include "analytics/core/OrvexInitRegistry.h"
#include "analytics/core/OrvexLogUtils.h"
#include "analytics/core/OrvexRuntime.h"
#include "analytics/core/OrvexThreadUtils.h"
#include "analytics/core/ThreadException.h"

namespace orvex {

namespace {

constexpr const char* kCore = OrvexLogUtils::CoreColor;

using State = MainState;
State& S() { return OrvexRuntime::Get().Main(); }

// Runs one initialiser; a ThreadException (a main-thread wait timed out) runs it again, until the
// application quits. Returns false when start-up must stop because of quit.
bool RunOne(const MainInitialiser& entry) {
  // Only a ThreadException with the application still running goes round again. Attempts are not
  // limited, so an Init that can time out must tolerate being run again from its beginning.
  for (;;) {
    try {
      entry.instance->Init();
      OrvexLogUtils::Info(entry.typeName + " init complete", kCore);
      return true;
    } catch (const ThreadException& e) {
      OrvexLogUtils::Warning(e, kCore);
      if (OrvexThreadUtils::IsQuitting() || !OrvexHostObjectUtils::ApplicationRunning()) {
        OrvexLogUtils::Warning("Orvex start-up stopped: the application is quitting", kCore);
        return false;
      }
    } catch (...) {
      // Any other failure is logged and counts as done, so later initialisers still run and
      // InitComplete can become true although this one failed.
      OrvexLogUtils::Error(std::current_exception(), kCore);
      return true;
    }
  }
}

void RunMainInitialisers(const MainPriorityMap& priorities) {
  State& s = S();
  try {
    OrvexLogUtils::Info("Orvex Main start initializing", kCore);
    for (const auto& [priority, list] : priorities) {
      for (const auto& entry : list) {
        // Stopping for quit leaves initStarted true and initComplete false, so a later Init call
        // returns at once.
        if (!RunOne(entry)) return;
      }
    }
    OrvexLogUtils::Info("Initialize complete", kCore);
    s.initComplete.store(true);
  } catch (...) {
    OrvexLogUtils::Error(std::current_exception(), kCore);
    s.initStarted.store(false);
  }
}

}  // namespace

void OrvexMain::Init() {
  State& s = S();
  try {
    if (s.initStarted.load()) return;
    OrvexLogUtils::Info("Sdk Initialize Started", kCore);
    // Recorded before the host lookup, because IsMainThread falls back on this id until the
    // component has seen its thread.
    s.mainThreadId.store(std::this_thread::get_id());
    s.initComplete.store(false);
    if (!OrvexHostObjectUtils::Instance()) throw std::runtime_error("Orvex host component missing");

    // Discovery: one instance per registered type, grouped by priority in registration order.
    MainPriorityMap found;
    for (const OrvexInitEntry& type : OrvexInitRegistry::Entries()) {
      // Each type has its own try, so one that cannot be built is logged and left out while the
      // rest still start.
      try {
        std::shared_ptr<IOrvexInit> instance = type.instantiate ? type.instantiate() : nullptr;
        if (!instance) throw std::runtime_error(type.typeName + " could not be instantiated");
        found[instance->GetPriority()].push_back({type.typeName, std::move(instance)});
      } catch (...) {
        OrvexLogUtils::Error(std::current_exception(), kCore);
      }
    }
    {
      std::lock_guard lock(s.mutex);
      // A copy, because the job takes the map itself; PriorityOrder can read this one under the
      // mutex while initialisers run. Both maps share the same instances.
      s.priorityToInstances = found;
    }
    // Set before queueing (not after) so that a job failing at once can reset it for a restart.
    s.initStarted.store(true);
    try {
      OrvexThreadUtils::Execute([found = std::move(found)] { RunMainInitialisers(found); });
    } catch (...) {
      s.initStarted.store(false);
      throw;
    }
  } catch (...) {
    OrvexLogUtils::Error(std::current_exception(), kCore);
  }
}

bool OrvexMain::InitStarted() { return S().initStarted.load(); }

bool OrvexMain::InitComplete() { return S().initComplete.load(); }

std::optional<std::thread::id> OrvexMain::MainThreadId() {
  const std::thread::id id = S().mainThreadId.load();
  // A default-constructed id stands for no thread, the state before Init.
  if (id == std::thread::id()) return std::nullopt;
  return id;
}

std::vector<std::pair<int, std::string>> OrvexMain::PriorityOrder() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  std::vector<std::pair<int, std::string>> order;
  for (const auto& [priority, list] : s.priorityToInstances)
    for (const auto& entry : list) order.emplace_back(priority, entry.typeName);
  return order;
}

void OrvexMain::ResetForTests() {
  State& s = S();
  s.initStarted.store(false);
  s.initComplete.store(false);
  s.mainThreadId.store(std::thread::id());
  std::lock_guard lock(s.mutex);
  s.priorityToInstances.clear();
}

}  // namespace orvex
