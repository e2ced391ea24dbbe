/*
 * Drains the shared ResourceCountMap into resource messages. A first-use hook, armed during static
 * initialisation, calls Instance, which registers the stop hook and the flush schedule. Both then
 * run FlushCountMap, possibly at the same moment, and TryRemove settles which of them reports a
 * total.
 */
#include "analytics/counters/ResourceCounter.h"

#include "analytics/core/OrvexHostObjectUtils.h"
#include "analytics/core/OrvexLogUtils.h"
#include "analytics/core/OrvexTesting.h"
#include "analytics/core/OrvexThreadUtils.h"
#include "analytics/messages/ResourceCountMap.h"
#include "analytics/messages/ResourceInfo.h"

namespace orvex {

namespace {

void ArmFirstUse() {
  ResourceCountMap::SetFirstUseHook([] { ResourceCounter::Instance(); });
}

}  // namespace

const bool ResourceCounter::Registered = [] {
  ArmFirstUse();
  testing::AddResetHook("counters.resource", &ResourceCounter::ResetForTests);
  return true;
}();

ResourceCounter& ResourceCounter::Object() {
  static ResourceCounter* counter = new ResourceCounter;  // used by SDK threads to the end
  return *counter;
}

ResourceCounter& ResourceCounter::Instance() {
  ResourceCounter& counter = Object();
  counter.EnsureStarted();
  return counter;
}

void ResourceCounter::EnsureStarted() {
  if (started_.load(std::memory_order_acquire)) return;
  std::lock_guard lock(startMutex_);
  // Checked again under the lock: another thread may have finished registering while this one
  // waited, and a second pass would register the hook and schedule twice.
  if (started_.load()) return;
  OrvexHostObjectUtils::OnGameStop(typeid(ResourceCounter), 0, [this] { FlushCountMap(); });
  OrvexThreadUtils::Schedule({this, "ResourceCounter::FlushCountMap"}, [this] { FlushCountMap(); }, FlushInterval);
  // Set last, so a caller on the fast path that reads true knows both registrations are done. If
  // one throws, the flag stays false and the next use tries again.
  started_.store(true, std::memory_order_release);
}

void ResourceCounter::Summarize(int maxPassedLevel, FlowType flowType, const std::string& itemType,
                                const std::string& itemId, const std::string& currency, int amount) {
  ResourceCountMap::Shared().Add({maxPassedLevel, flowType, itemType, itemId, currency}, amount);
}

void ResourceCounter::FlushCountMap() {
  ResourceCountMap& totals = ResourceCountMap::Shared();
  // Two flushes can hold the same key in their snapshots; when one removes a total of 30, the
  // other gets nothing and moves on.
  for (const ResourceInfo& key : totals.Keys()) {
    const auto total = totals.TryRemove(key);
    if (!total) continue;  // taken by a concurrent flush
    // The total has already left the map, so when reporting throws it is logged and not put back.
    try {
      ResourceLog(key.MaxPassedLevel, key.Flow, key.ItemType, key.ItemId, key.Currency, *total);
    } catch (...) {
      OrvexLogUtils::Error(std::current_exception(), OrvexLogUtils::AnalyticsColor);  // the next key follows
    }
  }
}

void ResourceCounter::ResetForTests() {
  // The hook and the schedule went with the SDK's state; the next use registers them again.
  Object().started_.store(false);
  ArmFirstUse();
}

}  // namespace orvex
