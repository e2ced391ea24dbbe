/*
 * Keeps one mutex-guarded, process-wide list of named factories, which registrations extend,
 * start-up copies and a test override swaps out for its lifetime.
 */
#include "analytics/abtesting/OrvexConfigRegistry.h"

#include <algorithm>
#include <mutex>

namespace orvex {

namespace {
struct State {
  std::mutex mutex;
  std::vector<OrvexConfigType> types;
};
State& S() {
  static State* state = new State;  // registrations run from static initialisers of other files
  return *state;
}
}  // namespace

void OrvexConfigRegistry::Add(OrvexConfigType type) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  // Names decide what is a duplicate, and the factory registered first stays.
  const bool known = std::any_of(s.types.begin(), s.types.end(),
                                 [&](const OrvexConfigType& t) { return t.typeName == type.typeName; });
  if (!known) s.types.push_back(std::move(type));
}

std::vector<OrvexConfigType> OrvexConfigRegistry::Entries() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  // Returned as a copy, so callers run the factories without holding the mutex.
  return s.types;
}

OrvexConfigRegistry::ScopedOverride::ScopedOverride(std::vector<OrvexConfigType> types) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  saved_ = std::move(s.types);
  s.types = std::move(types);
}

OrvexConfigRegistry::ScopedOverride::~ScopedOverride() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  // Classes added during the override are dropped here. Nested overrides must end in reverse
  // order.
  s.types = std::move(saved_);
}

}  // namespace orvex
