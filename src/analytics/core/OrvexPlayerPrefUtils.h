#pragma once
// The SDK's threaded preference store over the host's settings store.
//
// Values are typed on the API and stored as their JSON text (OrvexJson) under "Orvex_SDK_" + key.
// A cache keeps the last known text of every key seen (nullopt: known to be absent); each key is read
// from the settings store at most once per run. On the main thread calls act at once; on any other
// thread they queue a DataRequest that the component serves on its next frame (all pending requests in
// one frame, in queue order) and wait up to about 1 s (101 polls at 10 ms), then throw ThreadException
// "Orvex Player Pref loading|saving|deleting not responding". A timed-out request stays queued and is
// still carried out later. Every static operation may be called from any thread.
#include <atomic>
#include <functional>
#include <optional>
#include <string>

#include "analytics/core/DataRequest.h"
#include "analytics/core/IOrvexInit.h"
#include "analytics/core/OrvexBehaviour.h"
#include "analytics/core/OrvexJson.h"

namespace orvex {

class OrvexPlayerPrefUtils : public OrvexBehaviour, public IOrvexInit {
 public:
  static constexpr const char* OrvexPropertiesPrefix = "Orvex_SDK_";

  // True when the cached text is there and not empty after trimming white space.
  static bool HasKey(const std::string& key);

  // Absent: defaultValue. Present: the parsed value; unparsable: error line, key deleted, defaultValue.
  template <class T>
  static T GetOrDefault(const std::string& key, T defaultValue) {
    const auto text = PresentText(key);
    if (!text) return defaultValue;
    try {
      return OrvexJson::Decode<T>(*text);
    } catch (const std::exception& e) {
      LogParseFailure(key, e);
    }
    Delete(key);
    return defaultValue;
  }

  // Present and parsable: the parsed value. Otherwise (absent, or unparsable, which is logged but not
  // deleted) valueIfNotExist is saved under the key and returned.
  template <class T>
  static T GetOrSet(const std::string& key, T valueIfNotExist) {
    if (const auto text = PresentText(key)) {
      try {
        return OrvexJson::Decode<T>(*text);
      } catch (const std::exception& e) {
        LogParseFailure(key, e);
      }
    }
    Save(key, valueIfNotExist);
    return valueIfNotExist;
  }

  // Calls computation with the parsed value when the key is present; unparsable: logged, deleted, not
  // called. Exceptions of computation reach the caller.
  template <class T>
  static void ComputeIfPresent(const std::string& key, const std::function<void(T)>& computation) {
    if (!computation) return;
    const auto text = PresentText(key);
    if (!text) return;
    std::optional<T> value;
    try {
      value = OrvexJson::Decode<T>(*text);
    } catch (const std::exception& e) {
      LogParseFailure(key, e);
    }
    if (!value) {
      Delete(key);
      return;
    }
    computation(std::move(*value));
  }

  static void ComputeIfAbsent(const std::string& key, const std::function<void()>& computation);

  // Present: ifExist(parsed value), or nothing without ifExist; unparsable: logged, deleted, then the
  // absent branch. Absent: ifAbsent() when given.
  template <class T>
  static void Compute(const std::string& key, const std::function<void(T)>& ifExist,
                      const std::function<void()>& ifAbsent) {
    if (const auto text = PresentText(key)) {
      if (!ifExist) return;
      std::optional<T> value;
      try {
        value = OrvexJson::Decode<T>(*text);
      } catch (const std::exception& e) {
        LogParseFailure(key, e);
      }
      if (value) {
        ifExist(std::move(*value));
        return;
      }
      Delete(key);
    }
    if (ifAbsent) ifAbsent();
  }

  // Off the main thread the cache changes only when the main thread carries the save out.
  template <class T>
  static void Save(const std::string& key, const T& value) {
    SaveText(key, OrvexJson::Encode(value));
  }
  static void Save(const std::string& key, const char* value) { Save(key, std::string(value ? value : "")); }

  static void Delete(const std::string& key);

  // Initialiser (priority -3, pool worker): makes sure the component is on the host object.
  void Init() override;
  int GetPriority() override { return -3; }

  // Main thread: engine events.
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Main thread. Serves every queued request, in queue order, then runs its callback.
  static void SynchronizePrefAndCache();
  // Main thread, game stop (priority 99, after the SDK's other stop hooks): waits 100 ms for late
  // requests, serves the queue once, then makes the settings store durable.
  static void SavePref();

  static OrvexPlayerPrefUtils* InstanceIfKnown();
  static std::size_t PendingRequests();
  static void ResetForTests();

 private:
  static std::optional<std::string> PresentText(const std::string& key);
  static void SaveText(const std::string& key, const std::string& text);
  static void LogParseFailure(const std::string& key, const std::exception& e);
};

}  // namespace orvex
