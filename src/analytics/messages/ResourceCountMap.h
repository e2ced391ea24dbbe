#pragma once
// The running totals of resource events by key (ResourceInfo), between two flushes of the resource
// counter. Add is the game's hot path (every purchase and every enemy hit): one lock, one lookup
// with borrowed texts and no allocation when the key is already there. Totals are 32-bit and wrap
// around. Every method may be called from any thread; Add and TryRemove are atomic with respect to
// each other, so an amount lands in exactly one removed total.
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "analytics/messages/ResourceInfo.h"

namespace orvex {

class ResourceCountMap {
 public:
  // The map the log facade's ResourceLog adds to.
  static ResourceCountMap& Shared();

  void Add(const ResourceInfoView& key, int amount);
  // A snapshot of the keys present now.
  std::vector<ResourceInfo> Keys() const;
  // Removes the key's entry and returns its total; nullopt when there was none.
  std::optional<int> TryRemove(const ResourceInfo& key);
  std::optional<int> Get(const ResourceInfo& key) const;
  std::size_t Count() const;
  void Clear();

  // Runs hook once, on the next Add (before adding), on the thread of that Add: the resource counter
  // comes into being with its first use. Setting another hook replaces one not yet run.
  static void SetFirstUseHook(std::function<void()> hook);

 private:
  mutable std::mutex mutex_;
  std::unordered_map<ResourceInfo, int, ResourceInfoHasher, ResourceInfoEqual> totals_;
};

}  // namespace orvex
