#pragma once
// The A/B-testing values that every warehouse message carries, as the A/B configuration last applied
// them: the identifier of the running test and the device's test entries (name and value). The A/B
// configuration writes them (after applying the stored answer, and again after the fetch); the
// message initialiser reads them once at start-up. Every method may be called from any thread.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace orvex {

struct AbTestingEntry {
  std::string name;
  nlohmann::ordered_json value;  // any JSON value of the answer
};

class AbTestingState {
 public:
  // nullopt: no test known (messages then carry "").
  static void Set(std::optional<std::string> runningAbTesting, std::vector<AbTestingEntry> testingConfigs);
  static std::optional<std::string> RunningAbTesting();
  static std::vector<AbTestingEntry> TestingConfigs();

  // The message form of the entries: "name:value" joined by "_" in list order ("a:1_b:x"); "" for none.
  static std::string AbTestingValue(const std::vector<AbTestingEntry>& entries);
  // A value as invariant text: a string as it is (no quotes), an integer in decimal, a whole double
  // without fraction ("1"), another double in its shortest round-trip form, booleans "True"/"False",
  // null "", arrays and objects as compact JSON.
  static std::string InvariantText(const nlohmann::ordered_json& value);

  // Forgets both values (tests).
  static void Reset();
};

}  // namespace orvex
