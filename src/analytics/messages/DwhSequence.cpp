#include "analytics/messages/DwhSequence.h"

#include <map>
#include <mutex>
#include <optional>

#include "analytics/core/OrvexHostObjectUtils.h"
#include "analytics/core/OrvexLogUtils.h"
#include "analytics/core/OrvexPlayerPrefUtils.h"

namespace orvex {

namespace {

struct State {
  std::mutex mutex;
  std::map<std::string, int> next;  // kinds read from the store in this run
  bool hookRegistered = false;
};

State& S() {
  static State* state = new State;
  return *state;
}

std::optional<int> Latest(const std::string& kindName) {
  std::lock_guard lock(S().mutex);
  auto it = S().next.find(kindName);
  if (it == S().next.end()) return std::nullopt;
  return it->second;
}

// Main thread.
void SaveLatest(const std::string& kindName) {
  if (const auto latest = Latest(kindName)) OrvexPlayerPrefUtils::Save(DwhSequence::KeyOf(kindName), *latest);
}

}  // namespace

int DwhSequence::Next(const std::string& kindName) {
  State& s = S();
  bool known = false;
  bool registerHook = false;
  {
    std::lock_guard lock(s.mutex);
    known = s.next.count(kindName) != 0;
    registerHook = !s.hookRegistered;
    s.hookRegistered = true;
  }
  if (registerHook) OrvexHostObjectUtils::OnGameStop(typeid(DwhSequence), 1, &DwhSequence::SaveAll);
  if (!known) {
    // Read outside the lock: off the main thread this waits for the main thread, which may itself
    // be wrapping a message.
    const int stored = OrvexPlayerPrefUtils::GetOrDefault<int>(KeyOf(kindName), 0);
    std::lock_guard lock(s.mutex);
    s.next.emplace(kindName, stored);  // a concurrent first use that got there first wins
  }
  int number = 0;
  {
    std::lock_guard lock(s.mutex);
    int& next = s.next[kindName];
    number = next;
    // Wraps around like the 32-bit counter it is instead of overflowing.
    next = static_cast<int>(static_cast<unsigned>(next) + 1u);
  }
  bool onMain = false;
  try {
    onMain = OrvexHostObjectUtils::IsMainThread();
  } catch (const std::exception&) {
    onMain = false;
  }
  if (onMain) {
    SaveLatest(kindName);
  } else {
    OrvexHostObjectUtils::Trigger([kindName] { SaveLatest(kindName); },
                                  [](const std::exception& e) { OrvexLogUtils::Warning(e, OrvexLogUtils::AnalyticsColor); });
  }
  return number;
}

void DwhSequence::SaveAll() {
  std::map<std::string, int> copy;
  {
    std::lock_guard lock(S().mutex);
    copy = S().next;
  }
  for (const auto& [kind, latest] : copy) OrvexPlayerPrefUtils::Save(KeyOf(kind), latest);
}

void DwhSequence::ResetForTests() {
  std::lock_guard lock(S().mutex);
  S().next.clear();
  S().hookRegistered = false;
}

}  // namespace orvex
