/*
 * Keeps one running total per key behind a mutex, and a process-wide hook behind a separate lock.
 * A flush can list the keys with Keys and then take each total with TryRemove; an Add in between
 * either joins the total taken or starts a new entry.
 */
#include "analytics/messages/ResourceCountMap.h"

#include <atomic>
#include <cstdint>

namespace orvex {

namespace {

struct Hook {
  std::mutex mutex;
  std::function<void()> hook;
  std::atomic<bool> pending{false};  // read on every Add without the lock
};

Hook& H() {
  static Hook* hook = new Hook;
  return *hook;
}

void RunFirstUseHook() {
  Hook& h = H();
  std::function<void()> hook;
  {
    std::lock_guard lock(h.mutex);
    // When several Adds saw the flag set, the exchange lets one through; the others go on to add,
    // perhaps before the hook has finished.
    if (!h.pending.exchange(false)) return;
    hook = std::move(h.hook);
    h.hook = nullptr;
  }
  // Called with the lock released and the flag already cleared, so a hook may itself call Add or
  // SetFirstUseHook without deadlock.
  if (hook) hook();
}

}  // namespace

ResourceCountMap& ResourceCountMap::Shared() {
  static ResourceCountMap* map = new ResourceCountMap;
  return *map;
}

void ResourceCountMap::SetFirstUseHook(std::function<void()> hook) {
  Hook& h = H();
  std::lock_guard lock(h.mutex);
  h.hook = std::move(hook);
  // An empty hook stores false, which cancels one still waiting.
  h.pending.store(static_cast<bool>(h.hook));
}

void ResourceCountMap::Add(const ResourceInfoView& key, int amount) {
  if (H().pending.load(std::memory_order_acquire)) RunFirstUseHook();
  std::lock_guard lock(mutex_);
  auto it = totals_.find(key);
  if (it != totals_.end()) {
    // Unsigned addition wraps where signed overflow would be undefined: 2147483647 + 1 gives
    // -2147483648.
    it->second = static_cast<int>(static_cast<std::uint32_t>(it->second) + static_cast<std::uint32_t>(amount));
    return;
  }
  totals_.emplace(ResourceInfo{key.MaxPassedLevel, key.Flow, std::string(key.ItemType), std::string(key.ItemId),
                               std::string(key.Currency)},
                  amount);
}

std::vector<ResourceInfo> ResourceCountMap::Keys() const {
  std::lock_guard lock(mutex_);
  std::vector<ResourceInfo> keys;
  keys.reserve(totals_.size());
  for (const auto& [key, total] : totals_) keys.push_back(key);
  return keys;
}

std::optional<int> ResourceCountMap::TryRemove(const ResourceInfo& key) {
  std::lock_guard lock(mutex_);
  auto it = totals_.find(key);
  if (it == totals_.end()) return std::nullopt;
  const int total = it->second;
  totals_.erase(it);
  return total;
}

std::optional<int> ResourceCountMap::Get(const ResourceInfo& key) const {
  std::lock_guard lock(mutex_);
  auto it = totals_.find(key);
  if (it == totals_.end()) return std::nullopt;
  return it->second;
}

std::size_t ResourceCountMap::Count() const {
  std::lock_guard lock(mutex_);
  return totals_.size();
}

void ResourceCountMap::Clear() {
  std::lock_guard lock(mutex_);
  totals_.clear();
}

}  // namespace orvex
