#include "analytics/messages/DwhSequence.h"

#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "analytics/core/OrvexHostObjectUtils.h"
#include "analytics/core/OrvexLogUtils.h"
#include "analytics/core/OrvexPlayerPrefUtils.h"
#include "analytics/core/OrvexRuntime.h"

namespace orvex {

namespace {

using State = SequenceState;
State& S() { return OrvexRuntime::Get().Sequences(); }

// Main thread. The entry's key is read without the lock: map entries stay where they are and the
// key is written once, before the entry is published.
void SaveLatest(std::string_view kindName) {
  const std::string* key = nullptr;
  int latest = 0;
  {
    std::lock_guard lock(S().mutex);
    auto it = S().kinds.find(kindName);
    if (it == S().kinds.end()) return;
    key = &it->second.key;
    latest = it->second.next;
  }
  OrvexPlayerPrefUtils::Save(*key, latest);
}

}  // namespace

int DwhSequence::Next(const std::string& kindName) {
  State& s = S();
  bool known = false;
  bool registerHook = false;
  {
    std::lock_guard lock(s.mutex);
    known = s.kinds.find(kindName) != s.kinds.end();
    registerHook = !s.hookRegistered;
    s.hookRegistered = true;
  }
  if (registerHook) OrvexHostObjectUtils::OnGameStop(typeid(DwhSequence), 1, &DwhSequence::SaveAll);
  if (!known) {
    // Read outside the lock: off the main thread this waits for the main thread, which may itself
    // be wrapping a message.
    const int stored = OrvexPlayerPrefUtils::GetOrDefault<int>(KeyOf(kindName), 0);
    std::lock_guard lock(s.mutex);
    s.kinds.emplace(kindName, SequenceKind{stored, KeyOf(kindName)});  // a concurrent first use that got there first wins
  }
  int number = 0;
  {
    std::lock_guard lock(s.mutex);
    int& next = s.kinds.find(kindName)->second.next;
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
  std::vector<std::pair<const std::string*, int>> latest;
  {
    std::lock_guard lock(S().mutex);
    for (const auto& [kind, entry] : S().kinds) latest.emplace_back(&entry.key, entry.next);
  }
  for (const auto& [key, number] : latest) OrvexPlayerPrefUtils::Save(*key, number);
}

void DwhSequence::ResetForTests() {
  std::lock_guard lock(S().mutex);
  S().kinds.clear();
  S().hookRegistered = false;
}

}  // namespace orvex
