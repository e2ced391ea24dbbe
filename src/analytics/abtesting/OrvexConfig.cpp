/*
 * Gives the registered configuration classes their values in two passes, stored answer first and
 * fetched answer second, so a failed fetch still leaves usable settings. Init runs Discover,
 * LoadStored and UpdateFromWeb in that order, and both sources go through
 * UpdateFromReceivedConfigObjList. That method writes the instances under valuesMutex and then
 * hands the flagged entries to AbTestingState. The instances, the two mutexes and the progress
 * flags live in the ConfigState held by OrvexRuntime.
 */
#include "analytics/abtesting/OrvexConfig.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "analytics/abtesting/AbTestingState.h"
#include "analytics/abtesting/OrvexConfigRegistry.h"
#include "analytics/abtesting/ReceiveConfig.h"
#include "analytics/abtesting/SendConfig.h"
#include "analytics/core/OrvexLogUtils.h"
#include "analytics/core/OrvexPlayerPrefUtils.h"
#include "analytics/core/OrvexTesting.h"
#include "analytics/core/ThreadException.h"
#include "analytics/core/OrvexRuntime.h"

namespace orvex {

namespace {

constexpr const char* kAnalytics = OrvexLogUtils::AnalyticsColor;

using State = ConfigState;
State& S() { return OrvexRuntime::Get().Configs(); }

// Tests start every SDK run afresh.
[[maybe_unused]] const bool kResetRegistered = [] {
  testing::AddResetHook("OrvexConfig", [] { OrvexConfig::ResetForTests(); });
  return true;
}();

}  // namespace

void OrvexConfig::Init() {
  State& s = S();
  std::lock_guard startup(s.startupMutex);
  // inited is set after the last step, so an exception from LoadStored or UpdateFromWeb leaves it
  // false and the next Init repeats the sequence. Discover has its own flag, which keeps a repeat
  // from replacing instances already handed out.
  if (s.inited) return;
  AbTestingState::SetTestingConfigs({});
  Discover();
  LoadStored();
  UpdateFromWeb();
  s.inited = true;
}

void OrvexConfig::Discover() {
  State& s = S();
  if (s.discovered) return;
  try {
    std::vector<std::unique_ptr<OrvexConfig>> found;
    for (const OrvexConfigType& type : OrvexConfigRegistry::Entries()) {
      try {
        std::unique_ptr<OrvexConfig> instance = type.create ? type.create() : nullptr;
        // A missing factory and a factory returning null both become an exception here, so they
        // share the log-and-skip path of a throwing constructor.
        if (!instance) throw std::runtime_error(type.typeName + " could not be made");
        found.push_back(std::move(instance));
      } catch (...) {
        OrvexLogUtils::Error("Configuration class " + type.typeName + " skipped: " +
                                 OrvexLogUtils::ExceptionPtrText(std::current_exception()),
                             kAnalytics);
      }
    }
    // The lock is taken once all constructors have run; a constructor calling ConfigCount, for
    // instance, would otherwise wait for a lock its own thread holds.
    std::lock_guard lock(s.valuesMutex);
    s.configs = std::move(found);
  } catch (...) {
    OrvexLogUtils::Warning("Configuration classes not all found: " + OrvexLogUtils::ExceptionPtrText(std::current_exception()),
                           kAnalytics);
  }
  s.discovered = true;
}

void OrvexConfig::LoadStored() {
  OrvexPlayerPrefUtils::Compute<ReceiveConfig>(
      Config,
      [](ReceiveConfig stored) {
        // This must precede the fetch, because the request carries the identifier and test entries
        // in force.
        AbTestingState::SetRunningAbTesting(stored.RunningAbTesting);
        UpdateFromReceivedConfigObjList(stored.Configs);
      },
      [] { AbTestingState::SetRunningAbTesting(""); });
}

void OrvexConfig::UpdateFromWeb() {
  try {
    const SendConfig request;
    const ReceiveConfig answer = request.Connect();
    AbTestingState::SetRunningAbTesting(answer.RunningAbTesting);
    UpdateFromReceivedConfigObjList(answer.Configs);
    // A failed save is caught here, even a ThreadException, so it never reaches the rethrow below
    // and the applied answer stays in force.
    try {
      OrvexPlayerPrefUtils::Save(Config, answer);
    } catch (...) {
      OrvexLogUtils::Error("A/B configuration applied but not stored: " +
                               OrvexLogUtils::ExceptionPtrText(std::current_exception()),
                           kAnalytics);
    }
  } catch (const ThreadException&) {
    // A store or main-thread wait timed out while the request was being built: start-up runs this
    // initialiser again, as it does every other one, instead of skipping the fetch for the run.
    throw;
  } catch (...) {
    OrvexLogUtils::Error("A/B configuration not updated, the stored values stay in force: " +
                             OrvexLogUtils::ExceptionPtrText(std::current_exception()),
                         kAnalytics);
  }
  // Reached after a logged failure as well as after success: true means the values are settled,
  // not that an answer arrived.
  AbTestingState::SetUpdatedFromNet(true);
}

void OrvexConfig::ApplyEntries(const std::vector<ReceiveConfigObject>& entries) {
  const std::vector<ConfigField>& fields = Fields();
  // Entries are applied in order, so a repeated name ends with its last assignable value: config1
  // sent as 3 and then 5 ends as 5.
  for (const ReceiveConfigObject& entry : entries) {
    for (const ConfigField& field : fields) {
      if (field.Name != entry.Name) continue;
      try {
        field.Set(*this, entry.Value);
      } catch (...) {
        // A value that cannot be assigned leaves the field as it was, like one that does not convert.
      }
      break;
    }
  }
}

OrvexJson::Json OrvexConfig::ToJson() const {
  std::lock_guard lock(S().valuesMutex);
  OrvexJson::Json out = OrvexJson::Json::object();
  for (const ConfigField& field : Fields()) out[field.Name] = field.Get(*this);
  return out;
}

bool OrvexConfig::UpdatedFromNet() { return AbTestingState::UpdatedFromNet(); }

std::string OrvexConfig::RunningAbTesting() { return AbTestingState::RunningAbTesting(); }

std::vector<ConfigObject> OrvexConfig::TestingConfigs() { return AbTestingState::TestingConfigs(); }

void OrvexConfig::UpdateFromReceivedConfigObjList(const std::vector<ReceiveConfigObject>& entries) {
  {
    State& s = S();
    std::lock_guard lock(s.valuesMutex);
    // One lock spans all instances, so ToJson on one of them sees the values from before or after
    // an answer, never a mixture.
    for (const auto& config : s.configs) config->ApplyEntries(entries);
  }
  // The list is replaced, not extended: an answer without flagged entries empties it.
  AbTestingState::SetTestingConfigs(TestingEntries(entries));
}

std::vector<ConfigObject> OrvexConfig::TestingEntries(const std::vector<ReceiveConfigObject>& entries) {
  std::vector<ConfigObject> out;
  for (const ReceiveConfigObject& entry : entries)
    if (entry.AbTesting) out.emplace_back(entry);
  return out;
}

std::size_t OrvexConfig::ConfigCount() {
  std::lock_guard lock(S().valuesMutex);
  return S().configs.size();
}

void OrvexConfig::ResetForTests() {
  State& s = S();
  // scoped_lock acquires both mutexes with deadlock avoidance, whatever order other code takes
  // them in.
  std::scoped_lock lock(s.startupMutex, s.valuesMutex);
  s.inited = false;
  s.discovered = false;
  s.configs.clear();
  SendConfig::SetTimeout(std::chrono::milliseconds(0));
  AbTestingState::Reset();
}

OrvexConfig* OrvexConfig::FindInstance(const std::type_info& type) {
  std::lock_guard lock(S().valuesMutex);
  for (const auto& config : S().configs) {
    const OrvexConfig& instance = *config;
    // typeid on a polymorphic reference gives the dynamic type. The exact match is what makes the
    // static_cast in Instance valid; a class derived from the requested one is not returned.
    if (typeid(instance) == type) return config.get();
  }
  return nullptr;
}

}  // namespace orvex
