/*
 * Numbers and wraps warehouse messages and writes their JSON. The common fields are one shared
 * snapshot, replaced under a mutex and not edited in place. Wrapping takes the kind's next
 * sequence number first, then builds the DataWrapper from the message and its address.
 */
#include "analytics/messages/DwhMessage.h"

#include <mutex>

#include "analytics/messages/DataWrapper.h"
#include "analytics/messages/DwhSequence.h"
#include "analytics/messages/OrvexEndpoints.h"
#include "analytics/core/OrvexRuntime.h"

namespace orvex {

namespace {

using State = CommonFieldsState;
State& S() { return OrvexRuntime::Get().CommonFields(); }

}  // namespace

std::shared_ptr<const DwhCommonFields> DwhMessage::CommonFields() {
  // The returned pointer keeps its snapshot alive after a later write replaces it.
  std::lock_guard lock(S().mutex);
  return S().fields;
}

void DwhMessage::SetCommonFields(DwhCommonFields fields) {
  auto shared = std::make_shared<const DwhCommonFields>(std::move(fields));
  std::lock_guard lock(S().mutex);
  S().fields = std::move(shared);
}

void DwhMessage::SetAccountId(std::string accountId) {
  // Copying and replacing under one lock keeps a concurrent SetCommonFields from being overwritten
  // with older values.
  std::lock_guard lock(S().mutex);
  auto copy = std::make_shared<DwhCommonFields>(*S().fields);
  copy->AccountId = std::move(accountId);
  S().fields = std::move(copy);
}

void DwhMessage::ResetCommonFields() { SetCommonFields({}); }

std::string DwhMessage::GetAPI() const { return OrvexEndpoints::WarehouseUrlWith(Path()); }

DataWrapper DwhMessage::Wrap() {
  // The number must be set before Clone, so that the wrapped copy carries it. If Next throws,
  // apiId_ keeps its previous value.
  apiId_ = DwhSequence::Next(KindName());
  return DataWrapper(Clone(), GetAPI());
}

DataWrapper DwhMessage::WrapOwned(const std::shared_ptr<DwhMessage>& message) {
  message->apiId_ = DwhSequence::Next(message->KindName());
  return DataWrapper(message, message->GetAPI());
}

DwhMessage::Json DwhMessage::ToJson() const { return Json::parse(ToJsonText()); }

std::string DwhMessage::ToJsonText() const {
  std::string text;
  text.reserve(512);  // a message with its common fields is about 350 bytes
  MessageJsonWriter out(text);
  WriteOwnFields(out);
  // Reading every common field from one snapshot keeps a concurrent write from mixing old and new
  // values in one message.
  const auto common = CommonFields();
  const DwhCommonFields& c = *common;
  out.MemberOrNull("gameId", c.GameId);
  out.MemberOrNull("gameName", c.GameName);
  out.MemberOrNull("platform", c.Platform);
  out.MemberOrNull("appVersion", c.AppVersion);
  out.MemberOrNull("deviceId", c.DeviceId);
  out.MemberOrNull("abTestingVariable", c.AbTestingVariable);
  out.MemberOrNull("abTestingValue", c.AbTestingValue);
  out.MemberOrNull("accountId", c.AccountId);
  out.Member("retentionDay", c.RetentionDay);
  out.MemberOrNull("sdkVersion", c.SDKVersion);
  out.MemberOrNull("installDay", c.InstallDay);
  out.Member("apiId", apiId_);
  out.Finish();
  return text;
}

}  // namespace orvex
