#include "analytics/messages/DwhAdsLog.h"

#include "analytics/messages/DwhChecks.h"

namespace orvex {

DwhAdsLog::DwhAdsLog(int maxPassedLevel, AdType type, const std::string& adWhere) {
  dwh::RequireLength(adWhere, 2, 50, "Ad Log where length must be between 2 and 50");
  type_ = ToString(type);
  adWhere_ = adWhere;
  level_ = maxPassedLevel;
}

void DwhAdsLog::WriteOwnFields(Json& out) const {
  out["type"] = type_;
  out["adWhere"] = adWhere_;
  out["level"] = level_;
}

}  // namespace orvex
