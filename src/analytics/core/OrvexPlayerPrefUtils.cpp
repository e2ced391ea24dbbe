/*
 * Keeps settings text in the host's store with a cache in front, and serves other threads while
 * leaving the host's store calls to the main thread. A main-thread call works on store and cache
 * at once; a call from another thread queues a request and waits until Update, or SavePref when
 * the game stops, drains the queue. They share PrefState: the cache under its mutex, the request
 * queue, and an atomic pointer to the one live component whose Update does the draining.
 */
#include "analytics/core/OrvexPlayerPrefUtils.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "analytics/core/ConcurrentQueue.h"
#include "analytics/core/OrvexClock.h"
#include "analytics/core/OrvexFreezePreventor.h"
#include "analytics/core/OrvexHostObjectUtils.h"
#include "analytics/core/OrvexInitRegistry.h"
#include "analytics/core/OrvexLogUtils.h"
#include "analytics/core/OrvexRuntime.h"

namespace orvex {

ORVEX_REGISTER_INITIALISER(OrvexPlayerPrefUtils);

namespace {

constexpr const char* kCore = OrvexLogUtils::CoreColor;
constexpr int kPollMs = 10;

using State = PrefState;
State& S() { return OrvexRuntime::Get().Prefs(); }

// Only host keys carry the prefix; the cache uses the plain key.
std::string StoreKey(const std::string& key) { return std::string(OrvexPlayerPrefUtils::OrvexPropertiesPrefix) + key; }

// Main-thread primitives.
void GetPrimitive(const std::string& key) {
  std::string text = Host().GetString(StoreKey(key));
  std::lock_guard lock(S().cacheMutex);
  // Empty text is cached as nullopt, so a missing key is remembered and later reads skip the host.
  if (text.empty()) {
    S().cache[key] = std::nullopt;
  } else {
    S().cache[key] = std::move(text);
  }
}

void SavePrimitive(const std::string& key, const std::string& text) {
  // The prefixed key is made in one buffer kept by the main thread: messages save their sequence
  // number on every event.
  static thread_local std::string storeKey;
  storeKey.assign(OrvexPlayerPrefUtils::OrvexPropertiesPrefix);
  storeKey += key;
  Host().SetString(storeKey, text);
  std::lock_guard lock(S().cacheMutex);
  auto it = S().cache.find(key);
  if (it == S().cache.end()) {
    S().cache.emplace(key, text);
  } else {
    it->second = text;
  }
}

// Erasing the entry, rather than caching nullopt, makes the next read ask the host again.
void DeletePrimitive(const std::string& key) {
  Host().DeleteKey(StoreKey(key));
  std::lock_guard lock(S().cacheMutex);
  S().cache.erase(key);
}

// Off the main thread: queue the request and wait for the main thread to have carried it out.
void RequestAndWait(const std::string& key, const std::string& value, Request kind, const char* waitingFor) {
  // Shared with the callback because the request can outlive this call: if the wait ends with an
  // exception, the queued request still holds the flag it will set.
  auto done = std::make_shared<std::atomic<bool>>(false);
  S().requestQueue.Enqueue(std::make_shared<DataRequest>(key, value, kind, [done] { done->store(true); }));
  OrvexFreezePreventor::Wait([&done] { return done->load(); }, waitingFor, kPollMs);
}

bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\n\v\f\r") == std::string::npos; }

}  // namespace

bool OrvexPlayerPrefUtils::HasKey(const std::string& key) { return PresentText(key).has_value(); }

std::optional<std::string> OrvexPlayerPrefUtils::PresentText(const std::string& key) {
  State& s = S();
  bool cached = false;
  {
    std::lock_guard lock(s.cacheMutex);
    cached = s.cache.count(key) != 0;
  }
  // The lock is released before fetching: GetPrimitive takes the same mutex, here or on the main
  // thread while this one waits, so holding it would block the fetch.
  if (!cached) {
    if (OrvexHostObjectUtils::IsMainThread()) {
      GetPrimitive(key);
    } else {
      RequestAndWait(key, "", Request::Get, "Orvex Player Pref loading");
    }
  }
  std::lock_guard lock(s.cacheMutex);
  auto it = s.cache.find(key);
  // Text of only white space counts as absent although it stays cached: three spaces give nullopt
  // here and false from HasKey.
  if (it == s.cache.end() || !it->second || IsBlank(*it->second)) return std::nullopt;
  return it->second;
}

void OrvexPlayerPrefUtils::ComputeIfAbsent(const std::string& key, const std::function<void()>& computation) {
  if (computation && !HasKey(key)) computation();
}

void OrvexPlayerPrefUtils::SaveText(const std::string& key, const std::string& text) {
  if (OrvexHostObjectUtils::IsMainThread()) {
    SavePrimitive(key, text);
  } else {
    RequestAndWait(key, text, Request::Save, "Orvex Player Pref saving");
  }
}

void OrvexPlayerPrefUtils::Delete(const std::string& key) {
  if (OrvexHostObjectUtils::IsMainThread()) {
    DeletePrimitive(key);
  } else {
    RequestAndWait(key, "", Request::Delete, "Orvex Player Pref deleting");
  }
}

void OrvexPlayerPrefUtils::LogParseFailure(const std::string& key, const std::exception& e) {
  OrvexLogUtils::Error("Orvex Player Pref cannot parse the value of " + key + ": " + e.what(), kCore);
}

void OrvexPlayerPrefUtils::SynchronizePrefAndCache() {
  State& s = S();
  while (auto request = s.requestQueue.TryDequeue()) {
    const DataRequest& r = **request;
    try {
      switch (r.Request) {
        case Request::Save: SavePrimitive(r.Key, r.Value); break;
        case Request::Get: GetPrimitive(r.Key); break;
        case Request::Delete: DeletePrimitive(r.Key); break;
      }
      // Called only after the primitive has finished, so a released waiter finds the cache already
      // updated.
      if (r.CallBack) r.CallBack();
    } catch (...) {
      OrvexLogUtils::Error(std::current_exception(), kCore);
    }
  }
}

void OrvexPlayerPrefUtils::SavePref() {
  // The pause holds up this thread while others can still queue requests; those are drained next,
  // before the host saves, so that Save covers them.
  Clock().Sleep(std::chrono::milliseconds(100));
  SynchronizePrefAndCache();
  Host().Save();
}

void OrvexPlayerPrefUtils::Init() { OrvexHostObjectUtils::AddComponentIfNotExist<OrvexPlayerPrefUtils>(); }

void OrvexPlayerPrefUtils::Awake() {
  try {
    OrvexPlayerPrefUtils* expected = nullptr;
    if (!S().instance.compare_exchange_strong(expected, this)) return;  // a second store: goes next frame
    IOrvexHost& host = Host();
    if (host.IsPlaying()) host.KeepAcrossSceneLoads(Object());
    // Hooks run in ascending priority, so at 99 this one follows those with lower numbers and can
    // include what they saved.
    OrvexHostObjectUtils::OnGameStop(typeid(OrvexPlayerPrefUtils), 99, &OrvexPlayerPrefUtils::SavePref);
  } catch (...) {
    OrvexLogUtils::Error(std::current_exception(), kCore);
  }
}

void OrvexPlayerPrefUtils::Update() {
  try {
    OrvexPlayerPrefUtils* expected = nullptr;
    S().instance.compare_exchange_strong(expected, this);  // take over when the live store has gone
    // While another component is live the exchange fails, and this one asks the host to destroy
    // it. Nothing here may touch the object after that call.
    if (S().instance.load() != this) {
      IOrvexHost& host = Host();
      host.DestroyBehaviour(this, !host.IsPlaying());
      return;
    }
    SynchronizePrefAndCache();
  } catch (...) {
    OrvexLogUtils::Error(std::current_exception(), kCore);
  }
}

void OrvexPlayerPrefUtils::OnDestroy() {
  OrvexPlayerPrefUtils* self = this;
  // Clears the pointer only if it names this component, so a duplicate going away leaves the live
  // one in place.
  S().instance.compare_exchange_strong(self, nullptr);
}

OrvexPlayerPrefUtils* OrvexPlayerPrefUtils::InstanceIfKnown() { return S().instance.load(); }

std::size_t OrvexPlayerPrefUtils::PendingRequests() { return S().requestQueue.Count(); }

void OrvexPlayerPrefUtils::ResetForTests() {
  State& s = S();
  // Dropped requests do not run their callbacks, so no thread should be waiting on one here.
  s.requestQueue.Clear();
  s.instance.store(nullptr);
  std::lock_guard lock(s.cacheMutex);
  s.cache.clear();
}

}  // namespace orvex
