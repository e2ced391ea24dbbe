/*
 * Adds up four counters of the analytics SDK, read one after another and not as one snapshot, so
 * the sum can be slightly off while its threads move messages.
 */
#include "app/replay/AnalyticsBacklog.h"

#include "analytics/messages/DWHLog.h"
#include "analytics/messages/OrvexEndpoints.h"
#include "analytics/messages/ResourceCountMap.h"

namespace app {

int analyticsBacklog() {
  if (!orvex::DWHLog::Started()) return 0;
  return static_cast<int>(orvex::DWHLog::WaitingQueue().Count() + orvex::DWHLog::NoWaitingQueue().Count() +
                          orvex::ResourceCountMap::Shared().Count()) +
         orvex::DWHLog::SendsInFlight();
}

bool analyticsPosts() { return !orvex::OrvexEndpoints::WarehouseUrl().empty(); }

}  // namespace app
