/*
 * Keeps one process-wide list of initialiser entries behind a mutex; Add appends to it, Entries
 * hands out a copy that can be walked without the lock, and ScopedOverride swaps the list out and
 * back.
 */
#include "analytics/core/OrvexInitRegistry.h"

#include <algorithm>
#include <mutex>

namespace orvex {

namespace {
struct State {
  std::mutex mutex;
  std::vector<OrvexInitEntry> entries;
};
State& S() {
  static State* state = new State;  // registrations run from static initialisers of other files
  return *state;
}
}  // namespace

void OrvexInitRegistry::Add(OrvexInitEntry entry) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  // Compared by name alone: the first entry stays, even if a later one has a different
  // instantiate.
  const bool known = std::any_of(s.entries.begin(), s.entries.end(),
                                 [&](const OrvexInitEntry& e) { return e.typeName == entry.typeName; });
  if (!known) s.entries.push_back(std::move(entry));
}

std::vector<OrvexInitEntry> OrvexInitRegistry::Entries() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return s.entries;
}

OrvexInitRegistry::ScopedOverride::ScopedOverride(std::vector<OrvexInitEntry> entries) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  saved_ = std::move(s.entries);
  s.entries = std::move(entries);
}

OrvexInitRegistry::ScopedOverride::~ScopedOverride() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  // Entries added while the override was alive are dropped with its list.
  s.entries = std::move(saved_);
}

}  // namespace orvex
