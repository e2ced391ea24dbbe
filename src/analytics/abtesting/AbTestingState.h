#pragma once
// What the A/B start-up found out this run, for the rest of the SDK to read: the running
// test's identifier, the entries of the answer flagged as A/B-test entries, their "abTestingValue"
// form, and whether this run's fetch has finished. Written only by OrvexConfig's start-up; every
// getter may be called from any thread and returns a copy taken under one lock.
//
// Life in a run: before the A/B start-up everything is empty and UpdatedFromNet() false. Once the
// stored answer is read the stored values are in force; once the fetch has finished (successfully
// or not) UpdatedFromNet() is true and the values no longer change in this run. Start-up runs the
// A/B initialiser (priority 0) before the message fields (priority 5), so a reader at priority 5 or
// after OrvexMain::InitComplete() sees the final values.
#include <string>
#include <vector>

#include "analytics/abtesting/ConfigObject.h"

namespace orvex {

class AbTestingState {
 public:
  struct Snapshot {
    std::string RunningAbTesting;             // "" when no test is known
    std::vector<ConfigObject> TestingConfigs;  // in answer order
    std::string AbTestingValue;               // FormatAbTestingValue(TestingConfigs)
    bool UpdatedFromNet = false;
  };

  // The identifier of the running A/B test ("runningABTesting" of the answer in force); "" when none.
  static std::string RunningAbTesting();
  // The entries of the answer in force whose A/B flag is set, in answer order.
  static std::vector<ConfigObject> TestingConfigs();
  // FormatAbTestingValue(TestingConfigs()): "" when there are none.
  static std::string AbTestingValue();
  // This run's fetch has finished, successfully or not.
  static bool UpdatedFromNet();
  // All four at once, consistent with each other.
  static Snapshot Get();

  // The "abTestingValue" form: entry 0's name, ":", its value's invariant text
  // (ConfigValueConverter::Text), then for each further entry "_", name, ":", value. Entries a=1 and
  // b="x" give "a:1_b:x"; no entries give "".
  static std::string FormatAbTestingValue(const std::vector<ConfigObject>& entries);

 private:
  friend class OrvexConfig;
  static void SetRunningAbTesting(std::string id);
  static void SetTestingConfigs(std::vector<ConfigObject> entries);
  static void SetUpdatedFromNet(bool done);
  static void Reset();
};

}  // namespace orvex
