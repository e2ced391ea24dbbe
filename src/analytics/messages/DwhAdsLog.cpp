/*
 * Checks the length of adWhere before storing anything, then writes the three members that stand
 * ahead of the common fields in the message's JSON.
 */
#include "analytics/messages/DwhAdsLog.h"

#include "analytics/messages/DwhChecks.h"

namespace orvex {

DwhAdsLog::DwhAdsLog(int maxPassedLevel, AdType type, const std::string& adWhere) {
  dwh::RequireLength(adWhere, 2, 50, "Ad Log where length must be between 2 and 50");
  type_ = ToString(type);
  adWhere_ = adWhere;
  level_ = maxPassedLevel;
}

void DwhAdsLog::WriteOwnFields(MessageJsonWriter& out) const {
  out.Member("type", type_);
  out.Member("adWhere", adWhere_);
  out.Member("level", level_);
}

}  // namespace orvex
