/*
 * Hands each address setting that is not empty to the SDK and, when the SDK's setter returns
 * false, asks it for the reason and logs that. The three settings are tried independently, so one
 * refusal does not hold back the others.
 */
#include "app/ServiceAddresses.h"

#include "analytics/messages/OrvexEndpoints.h"
#include "engine/core/Log.h"

namespace app {

void applyServiceAddresses(const AppSettings& settings) {
  using orvex::OrvexEndpoints;
  auto refused = [](const char* what, const char* setting, const std::string& why) {
    engine::Log::error(std::string("Bad ") + what + " (" + setting + "): " + why + "; it is not used");
  };
  // The empty test comes first, so a setting left out neither reaches the setter nor logs an
  // error.
  if (!settings.warehouseUrl.empty() && !OrvexEndpoints::SetWarehouseUrl(settings.warehouseUrl))
    refused("warehouse address", "--warehouse-url, PLONKO_WAREHOUSE_URL", OrvexEndpoints::RefusalReason(settings.warehouseUrl));
  if (!settings.abUrl.empty() && !OrvexEndpoints::SetAbUrl(settings.abUrl))
    refused("A/B address", "--ab-url, PLONKO_AB_URL", OrvexEndpoints::RefusalReason(settings.abUrl));
  if (!settings.probeUrls.empty() && !OrvexEndpoints::SetProbeUrls(settings.probeUrls))
    refused("probe addresses", "--probe-urls, PLONKO_PROBE_URLS", OrvexEndpoints::ProbeRefusalReason(settings.probeUrls));
}

}  // namespace app
