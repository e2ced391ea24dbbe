#pragma once
// A list of entries keyed by their type name, in the order they were added; a name added twice is
// kept once. Entries are added from static initialisers of other files, so the state is created
// on first use. Any thread.
#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace orvex {

template <class Entry>
class NamedRegistry {
 public:
  static void Add(Entry entry) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    const bool known = std::any_of(s.entries.begin(), s.entries.end(),
                                   [&](const Entry& e) { return e.typeName == entry.typeName; });
    if (!known) s.entries.push_back(std::move(entry));
  }

  static std::vector<Entry> Entries() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.entries;
  }

  // Tests: replaces the entries while it lives.
  class ScopedOverride {
   public:
    explicit ScopedOverride(std::vector<Entry> entries) {
      State& s = S();
      std::lock_guard lock(s.mutex);
      saved_ = std::move(s.entries);
      s.entries = std::move(entries);
    }
    ~ScopedOverride() {
      State& s = S();
      std::lock_guard lock(s.mutex);
      s.entries = std::move(saved_);
    }
    ScopedOverride(const ScopedOverride&) = delete;
    ScopedOverride& operator=(const ScopedOverride&) = delete;

   private:
    std::vector<Entry> saved_;
  };

 private:
  struct State {
    std::mutex mutex;
    std::vector<Entry> entries;
  };
  static State& S() {
    static State* state = new State;  // never destroyed: static destructors may still register
    return *state;
  }
};

}  // namespace orvex
