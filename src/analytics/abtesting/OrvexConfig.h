#pragma once
// The base of the game's configuration classes and the SDK initialiser (priority 0) that fills them.
//
// A configuration class derives from OrvexConfig, has a constructor without parameters, lists its
// fields in Fields() (names exactly like the remote entries) and registers itself with
// OrvexConfigRegistry::Register. Start-up then keeps one instance of each class in Configs and sets
// its fields from the A/B service's answer.
//
// Start-up (Init, on the pool worker that runs the initialisers; once per process, under the start-up
// lock, so the later initialisers and OrvexMain::InitComplete wait for it):
//  1. the A/B-test entries are emptied; every registered class gets one instance (a class that cannot
//     be made is written as an error line and skipped);
//  2. the stored answer ("ORVEX_CONFIG") is applied and its test identifier is in force; with none
//     (or an unreadable one, which the preference store logs and deletes) the identifier is "";
//  3. one fetch (SendConfig): on success its answer is applied and stored in place of the old one;
//     on any failure (no A/B address, no connection, timeout, a status outside 2xx, an unreadable
//     answer) an error line is written and the stored values stay in force;
//  4. UpdatedFromNet turns true: after the values are final, so a reader that sees it true reads them.
// A ThreadException (a preference-store or main-thread wait that timed out in step 2, or while the
// request of step 3 is being built) reaches the start-up, which calls Init again; the steps are
// safe to repeat until step 4.
#include <cstddef>
#include <string>
#include <typeinfo>
#include <vector>

#include "analytics/abtesting/ConfigField.h"
#include "analytics/abtesting/ConfigObject.h"
#include "analytics/abtesting/ReceiveConfigObject.h"
#include "analytics/core/IOrvexInit.h"
#include "analytics/core/OrvexJson.h"

namespace orvex {

class OrvexConfig : public IOrvexInit {
 public:
  static constexpr const char* Config = "ORVEX_CONFIG";  // the preference key of the stored answer

  OrvexConfig() = default;
  OrvexConfig(const OrvexConfig&) = delete;
  OrvexConfig& operator=(const OrvexConfig&) = delete;
  ~OrvexConfig() override = default;

  // Pool worker (start-up). See above; a second call returns at once.
  void Init() override;
  int GetPriority() override { return 0; }

  // The class's registration table: one entry per field, looked up by exact name.
  virtual const std::vector<ConfigField>& Fields() const = 0;

  // Sets every field named like an entry, in entry order, with the standard conversions; a value that
  // does not convert and an entry without a field are skipped without a log line. Does not lock:
  // start-up calls it under the values lock (a caller with an instance of its own needs none).
  void ApplyEntries(const std::vector<ReceiveConfigObject>& entries);

  // Any thread. The fields as one JSON object, in table order, read under the values lock.
  OrvexJson::Json ToJson() const;

  // Any thread. The instance in Configs whose exact type is T, or nullptr (before start-up, or when T
  // is not registered). It lives until the process ends.
  template <class T>
  static T* Instance() {
    return static_cast<T*>(FindInstance(typeid(T)));
  }

  // Any thread; see AbTestingState.
  static bool UpdatedFromNet();
  static std::string RunningAbTesting();
  static std::vector<ConfigObject> TestingConfigs();

  // Any thread. Applies the entries to every instance in Configs (under the values lock) and makes the
  // flagged ones, in answer order, the A/B-test entries.
  static void UpdateFromReceivedConfigObjList(const std::vector<ReceiveConfigObject>& entries);
  // The flagged entries, in answer order, as they travel in requests and messages.
  static std::vector<ConfigObject> TestingEntries(const std::vector<ReceiveConfigObject>& entries);

  static std::size_t ConfigCount();  // instances in Configs (any thread)

  // Tests only (run by orvex::testing::ResetForTests after every SDK thread has left): forgets the
  // instances, the start-up and the A/B state, and puts the request timeout back.
  static void ResetForTests();

 private:
  static OrvexConfig* FindInstance(const std::type_info& type);
  static void Discover();
  static void LoadStored();
  static void UpdateFromWeb();
};

}  // namespace orvex
