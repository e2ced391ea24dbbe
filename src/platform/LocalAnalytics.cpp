/*
 * Answers the dependency check with a preset status and turns each logged event into a JSON
 * record. One name table serves both printing and parsing of statuses. Events go straight to the
 * recorder, while the check's answer travels through runLater().
 */
#include "platform/LocalAnalytics.h"

#include "platform/RunLater.h"

namespace platform {

namespace {
// A new status needs a row here; without one it prints as "UnavailableOther" and cannot be parsed.
constexpr std::pair<DependencyStatus, const char*> kStatusNames[] = {
    {DependencyStatus::Available, "Available"},
    {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
    {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
    {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
    {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
    {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
    {DependencyStatus::UnavailableUpdaterequired, "UnavailableUpdaterequired"},
    {DependencyStatus::UnavailableOther, "UnavailableOther"},
};
}  // namespace

const char* dependencyStatusName(DependencyStatus status) {
  for (const auto& [s, name] : kStatusNames)
    if (s == status) return name;
  return "UnavailableOther";
}

std::optional<DependencyStatus> parseDependencyStatus(std::string_view text) {
  for (const auto& [s, name] : kStatusNames)
    if (text == name) return s;
  return std::nullopt;
}

// The answer is copied when asked, so setCheckAnswer() affects only later checks. The callback
// holds nothing of this object and may outlive it.
void LocalAnalytics::checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  runLater(0, [done = std::move(done), answer = checkAnswer_] {
    if (done) done(answer);
  });
}

void LocalAnalytics::logEvent(const std::string& name, const std::string& key, const std::string& value) {
  recorder_.append({{"event", name}, {"params", {{key, value}}}});
}

void LocalAnalytics::logEvent(const std::string& name, const std::vector<AnalyticsParameter>& params) {
  nlohmann::ordered_json p = nlohmann::ordered_json::object();
  // Each alternative keeps its JSON type: the integer 5 is written as 5, the double as 5.0. A
  // repeated name keeps its first position and takes the last value.
  for (const auto& param : params) std::visit([&](const auto& v) { p[param.name] = v; }, param.value);
  recorder_.append({{"event", name}, {"params", p}});
}

}  // namespace platform
