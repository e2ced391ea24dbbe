/*
 * Serialises an error report and posts it directly from a pool job, without a wrapper or sequence
 * number.
 */
#include "analytics/messages/DwhException.h"

#include "analytics/core/OrvexThreadUtils.h"
#include "analytics/messages/OrvexEndpoints.h"
#include "analytics/messages/OrvexNetException.h"
#include "analytics/messages/OrvexNetUtils.h"

namespace orvex {

std::string DwhException::ToJsonText() const {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["message"] = Message;
  // Invalid UTF-8 is replaced; the default handler would throw here.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void DwhException::Send() const {
  // The job owns the finished body, so the report may be destroyed before it runs. The address is
  // read inside the job.
  OrvexThreadUtils::Execute([body = ToJsonText()] {
    const std::string base = OrvexEndpoints::WarehouseUrl();
    if (base.empty()) throw OrvexConnectionException("No warehouse address is set");
    OrvexNetUtils::DoRequest("POST", base + Path, OrvexNetUtils::Headers{}, body,
                             std::chrono::seconds(SendTimeoutSeconds));
  });
}

}  // namespace orvex
