// Reads arbitrary bytes as an A/B service answer, as start-up does with the fetched text: parse,
// apply the entries to a configuration instance, convert every value to every field type, build the
// A/B-test list and its message form, and store the answer. A stored answer must read back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "analytics/abtesting/AbTestingState.h"
#include "analytics/abtesting/ConfigValueConverter.h"
#include "analytics/abtesting/OrvexConfig.h"
#include "analytics/abtesting/RealConfig.h"
#include "analytics/abtesting/ReceiveConfig.h"
#include "analytics/core/OrvexJson.h"

using namespace orvex;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  ReceiveConfig answer;
  try {
    answer = ReceiveConfig::Parse(text);
  } catch (const std::exception&) {
    return 0;  // unreadable: start-up logs it and keeps the stored values
  }

  RealConfig config;
  config.ApplyEntries(answer.Configs);
  (void)config.ToJson().dump();
  for (const ReceiveConfigObject& entry : answer.Configs) {
    (void)ConfigValueConverter::To<int>(entry.Value);
    (void)ConfigValueConverter::To<std::int64_t>(entry.Value);
    (void)ConfigValueConverter::To<float>(entry.Value);
    (void)ConfigValueConverter::To<double>(entry.Value);
    (void)ConfigValueConverter::To<bool>(entry.Value);
    (void)ConfigValueConverter::To<std::string>(entry.Value);
    (void)ConfigValueConverter::To<std::optional<std::string>>(entry.Value);
  }
  (void)AbTestingState::FormatAbTestingValue(OrvexConfig::TestingEntries(answer.Configs));

  const std::string stored = OrvexJson::Encode(answer);
  try {
    if (OrvexJson::Encode(OrvexJson::Decode<ReceiveConfig>(stored)) != stored) std::abort();
  } catch (const std::exception&) {
    std::abort();  // what the SDK stored it must be able to read
  }
  return 0;
}
