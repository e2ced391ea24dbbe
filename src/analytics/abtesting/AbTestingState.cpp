#include "analytics/abtesting/AbTestingState.h"

#include <mutex>

#include "analytics/abtesting/ConfigValueConverter.h"
#include "analytics/abtesting/RealConfig.h"
#include "analytics/core/OrvexRuntime.h"

namespace orvex {

namespace {

using State = AbTestState;
State& S() { return OrvexRuntime::Get().AbTests(); }

// Whoever reads the A/B state needs the A/B start-up in the program. The configuration classes
// register themselves (and their initialiser) from their own source files, which a static library
// link would leave out when nothing refers to them; this reference keeps the program's class in.
[[gnu::used]] const bool* const kKeepConfigClasses = &RealConfig::Registered;

}  // namespace

std::string AbTestingState::RunningAbTesting() {
  std::lock_guard lock(S().mutex);
  return S().runningAbTesting;
}

std::vector<ConfigObject> AbTestingState::TestingConfigs() {
  std::lock_guard lock(S().mutex);
  return S().testingConfigs;
}

std::string AbTestingState::AbTestingValue() {
  std::lock_guard lock(S().mutex);
  return S().abTestingValue;
}

bool AbTestingState::UpdatedFromNet() {
  std::lock_guard lock(S().mutex);
  return S().updatedFromNet;
}

AbTestingState::Snapshot AbTestingState::Get() {
  std::lock_guard lock(S().mutex);
  return {S().runningAbTesting, S().testingConfigs, S().abTestingValue, S().updatedFromNet};
}

std::string AbTestingState::FormatAbTestingValue(const std::vector<ConfigObject>& entries) {
  std::string out;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i > 0) out += '_';
    out += entries[i].Name;
    out += ':';
    out += ConfigValueConverter::Text(entries[i].Value);
  }
  return out;
}

void AbTestingState::SetRunningAbTesting(std::string id) {
  std::lock_guard lock(S().mutex);
  S().runningAbTesting = std::move(id);
}

void AbTestingState::SetTestingConfigs(std::vector<ConfigObject> entries) {
  std::string value = FormatAbTestingValue(entries);
  std::lock_guard lock(S().mutex);
  S().testingConfigs = std::move(entries);
  S().abTestingValue = std::move(value);
}

void AbTestingState::SetUpdatedFromNet(bool done) {
  std::lock_guard lock(S().mutex);
  S().updatedFromNet = done;
}

void AbTestingState::Reset() {
  std::lock_guard lock(S().mutex);
  S().runningAbTesting.clear();
  S().testingConfigs.clear();
  S().abTestingValue.clear();
  S().updatedFromNet = false;
}

}  // namespace orvex
