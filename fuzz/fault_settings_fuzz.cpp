// Reads arbitrary bytes as a POST /_faults body, as the development service does: a body that is
// refused sets nothing; one that is accepted sets its faults, and what the service then lists is
// itself a body it accepts, giving the same faults back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/Fault.h"
#include "devserver/FaultTable.h"

using devserver::FaultSetting;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string body(reinterpret_cast<const char*>(data), size);
  std::vector<FaultSetting> settings;
  std::string error;
  if (!devserver::parseFaultSettings(body, settings, error)) {
    if (error.empty() || !settings.empty()) std::abort();
    return 0;
  }
  devserver::FaultTable table;
  for (const auto& s : settings) {
    if (s.clear) table.clear(s.path);
    else table.set(s.path, s.fault);
  }
  const std::string listed = table.toJson();
  auto j = nlohmann::json::parse(listed, nullptr, false);
  if (!j.is_object()) std::abort();
  for (auto it = j.begin(); it != j.end(); ++it) {
    nlohmann::json entry = it.value();
    entry["path"] = it.key();
    FaultSetting again;
    if (!FaultSetting::parse(entry, again, error)) std::abort();  // what is listed can be posted back
    if (again.fault.toJson() != it.value()) std::abort();
    (void)table.take(it.key());
  }
  return 0;
}
