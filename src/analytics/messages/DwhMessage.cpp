#include "analytics/messages/DwhMessage.h"

#include <mutex>

#include "analytics/messages/DataWrapper.h"
#include "analytics/messages/DwhSequence.h"
#include "analytics/messages/OrvexEndpoints.h"

namespace orvex {

namespace {

struct State {
  std::mutex mutex;
  std::shared_ptr<const DwhCommonFields> fields = std::make_shared<DwhCommonFields>();
};

State& S() {
  static State* state = new State;
  return *state;
}

void Put(DwhMessage::Json& out, const char* key, const std::optional<std::string>& value) {
  if (value) {
    out[key] = *value;
  } else {
    out[key] = nullptr;
  }
}

}  // namespace

std::shared_ptr<const DwhCommonFields> DwhMessage::CommonFields() {
  std::lock_guard lock(S().mutex);
  return S().fields;
}

void DwhMessage::SetCommonFields(DwhCommonFields fields) {
  auto shared = std::make_shared<const DwhCommonFields>(std::move(fields));
  std::lock_guard lock(S().mutex);
  S().fields = std::move(shared);
}

void DwhMessage::SetAccountId(std::string accountId) {
  std::lock_guard lock(S().mutex);
  auto copy = std::make_shared<DwhCommonFields>(*S().fields);
  copy->AccountId = std::move(accountId);
  S().fields = std::move(copy);
}

void DwhMessage::ResetCommonFields() { SetCommonFields({}); }

std::string DwhMessage::GetAPI() const { return OrvexEndpoints::WarehouseUrl() + Path(); }

DataWrapper DwhMessage::Wrap() {
  apiId_ = DwhSequence::Next(KindName());
  return DataWrapper(Clone(), GetAPI());
}

DwhMessage::Json DwhMessage::ToJson() const {
  Json out = Json::object();
  out.get_ref<Json::object_t&>().reserve(20);  // own fields (at most 7) and the 12 common ones
  WriteOwnFields(out);
  const auto common = CommonFields();
  const DwhCommonFields& c = *common;
  Put(out, "gameId", c.GameId);
  Put(out, "gameName", c.GameName);
  Put(out, "platform", c.Platform);
  Put(out, "appVersion", c.AppVersion);
  Put(out, "deviceId", c.DeviceId);
  Put(out, "abTestingVariable", c.AbTestingVariable);
  Put(out, "abTestingValue", c.AbTestingValue);
  Put(out, "accountId", c.AccountId);
  out["retentionDay"] = c.RetentionDay;
  Put(out, "sdkVersion", c.SDKVersion);
  Put(out, "installDay", c.InstallDay);
  out["apiId"] = apiId_;
  return out;
}

std::string DwhMessage::ToJsonText() const { return ToJson().dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace orvex
