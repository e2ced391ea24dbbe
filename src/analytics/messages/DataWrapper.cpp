/*
 * Turns a message into a value that can be queued, stored as text and posted. The message's JSON
 * is fixed at construction, and the same envelope text serves as both the stored form and the
 * request body. After a reload there is no message object, so the URL alone decides the retry rule
 * and the endpoint. Sending rebuilds the URL, so it changes the wrapper.
 */
#include "analytics/messages/DataWrapper.h"

#include <stdexcept>

#include "analytics/core/OrvexJson.h"
#include "analytics/core/OrvexLogUtils.h"
#include "analytics/messages/DwhMessage.h"
#include "analytics/messages/DwhRetentionLog.h"
#include "analytics/messages/DwhSessionLog.h"
#include "analytics/messages/OrvexEndpoints.h"
#include "analytics/messages/OrvexNetException.h"
#include "analytics/messages/OrvexNetUtils.h"

namespace orvex {

DataWrapper::DataWrapper(std::shared_ptr<const DwhMessage> message, std::string url)
    : Message(std::move(message)), URL(std::move(url)) {
  // A null message is accepted and leaves Data empty.
  if (Message) Data = Message->ToJsonText();
  OrvexLogUtils::InfoJoined("Message created : ", Data, OrvexLogUtils::AnalyticsColor);
}

bool DataWrapper::IsLegal() const {
  // The count must be raised before asking: after one failure 1 < 2 allows a retry, after the
  // second 2 < 2 does not.
  if (Message ? Message->KeptWhenFailing() : KeptWhenFailing(URL)) return true;
  return FailCount < 2;
}

bool DataWrapper::KeptWhenFailing(std::string_view url) {
  return url.ends_with(DwhRetentionLog::KindPath) || url.ends_with(DwhSessionLog::KindPath);
}

std::string DataWrapper::ToJsonText() const {
  const nlohmann::ordered_json j = *this;
  // The replace handler substitutes invalid UTF-8 bytes; the default strict handler would throw
  // here.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

DataWrapper DataWrapper::FromJsonText(const std::string& text) {
  return OrvexJson::Parse<nlohmann::ordered_json>(text).get<DataWrapper>();
}

std::string_view DataWrapper::EndpointPath(std::string_view url) {
  // Past the authority of an absolute address; a path alone is already that part.
  if (const auto scheme = url.find("://"); scheme != std::string_view::npos) {
    const auto path = url.find('/', scheme + 3);
    url = path == std::string_view::npos ? std::string_view{} : url.substr(path);
  }
  // Cut before the last slash is sought, since a query may contain slashes too.
  if (const auto end = url.find_first_of("?#"); end != std::string_view::npos) url = url.substr(0, end);
  const auto last = url.rfind('/');
  return last == std::string_view::npos ? std::string_view{} : url.substr(last);
}

void DataWrapper::Send(const std::atomic<bool>* abandon) {
  // Always the current warehouse address: a wrapper made or stored while the address was another
  // (a wrong setting, a moved service) would otherwise post to that address for ever.
  const std::string base = OrvexEndpoints::WarehouseUrl();
  // Thrown before URL is touched, so the wrapper keeps its endpoint path for a later attempt.
  if (base.empty()) throw OrvexConnectionException("No warehouse address is set");
  std::string target = base;
  target += Message ? std::string_view(Message->Path()) : EndpointPath(URL);
  // Assigned only now because EndpointPath returns a view into URL, and before ToJsonText so the
  // body carries the new address.
  URL = std::move(target);
  const std::string answer = OrvexNetUtils::DoRequest("POST", URL, OrvexNetUtils::Headers{}, ToJsonText(),
                                                      std::chrono::seconds(SendTimeoutSeconds), abandon);
  OrvexLogUtils::Info("Message is sent to " + URL + ":" + answer, OrvexLogUtils::AnalyticsColor);
}

void to_json(nlohmann::ordered_json& j, const DataWrapper& w) {
  j = nlohmann::ordered_json::object();
  j["data"] = w.Data;
  j["URL"] = w.URL;
  j["FailCount"] = w.FailCount;
}

void from_json(const nlohmann::ordered_json& j, DataWrapper& w) {
  if (!j.is_object()) throw std::invalid_argument("a stored wrapper must be a JSON object");
  const auto data = j.find("data");
  const auto url = j.find("URL");
  if (data == j.end() || !data->is_string()) throw std::invalid_argument("a stored wrapper needs a string \"data\"");
  if (url == j.end() || !url->is_string()) throw std::invalid_argument("a stored wrapper needs a string \"URL\"");
  // Clears any old message and journal identity, after the checks so that refused input leaves w
  // unchanged.
  w = DataWrapper();
  w.Data = data->get<std::string>();
  w.URL = OrvexEndpoints::WithoutCredentials(url->get<std::string>());
  w.FailCount = 0;  // the stored count is not applied
}

}  // namespace orvex
