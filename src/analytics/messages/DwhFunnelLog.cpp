#include "analytics/messages/DwhFunnelLog.h"

#include <limits>
#include <optional>

#include "analytics/core/DateTime.h"
#include "analytics/core/OrvexPlayerPrefUtils.h"
#include "analytics/core/OrvexTimeUtils.h"
#include "analytics/messages/DwhChecks.h"

namespace orvex {

DwhFunnelLog::DwhFunnelLog(const std::string& funnelName, const std::string& action, int priority, int level) {
  dwh::RequireLength(funnelName, 2, 200, "Funnel Log funnelName length must be between 2 and 200");
  dwh::RequireLength(action, 2, 200, "Funnel Log action length must be between 2 and 200");
  if (priority < 0) dwh::Refuse("Funnel priority must not be negative");
  if (priority > 0 && !OrvexPlayerPrefUtils::HasKey(funnelName + std::to_string(priority - 1)))
    dwh::Refuse("Funnel not created in order in this device instance");
  const std::string stepKey = funnelName + std::to_string(priority);
  if (OrvexPlayerPrefUtils::HasKey(stepKey)) dwh::Refuse("This device already joined the funnel");

  // The day of step 0 is read before this step is saved (reads may still fail off the main thread;
  // nothing has been saved then). For step 0 it is the time saved below.
  const std::string firstStepKey = funnelName + "0";
  const DateTime absent = DateTime::FromUnixTicks(std::numeric_limits<std::int64_t>::min(), DateTime::Kind::Utc);
  std::optional<DateTime> firstStep;
  if (priority > 0) {
    const DateTime stored = OrvexPlayerPrefUtils::GetOrDefault<DateTime>(firstStepKey, absent);
    if (stored.UnixTicks() != absent.UnixTicks()) firstStep = stored;
  }

  const DateTime now = DateTime::UtcNow();
  dwh::SaveAfterChecks([&] { OrvexPlayerPrefUtils::Save(stepKey, now); });
  if (priority == 0) {
    firstStep = now;
  } else if (!firstStep) {
    // Step 0 is missing from the store (it was cleared): today counts as its day from now on.
    firstStep = DateTime::Today().ToUtc();
    dwh::SaveAfterChecks([&] { OrvexPlayerPrefUtils::Save(firstStepKey, *firstStep); });
  }
  funnelDay_ = OrvexTimeUtils::DateToString(firstStep->ToLocal());
  action_ = action;
  funnelName_ = funnelName;
  priority_ = priority;
  level_ = level;
}

void DwhFunnelLog::WriteOwnFields(MessageJsonWriter& out) const {
  out.Member("action", action_);
  out.Member("funnelName", funnelName_);
  out.Member("priority", priority_);
  out.Member("funnelDay", funnelDay_);
  out.Member("level", level_);
}

}  // namespace orvex
