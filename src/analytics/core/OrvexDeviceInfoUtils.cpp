#include "analytics/core/OrvexDeviceInfoUtils.h"

#include <functional>
#include <memory>

#include "analytics/core/OrvexHost.h"
#include "analytics/core/OrvexHostObjectUtils.h"
#include "analytics/core/ThreadException.h"

namespace orvex {

namespace {

// Runs fn on the main thread and returns its result; off the main thread through TriggerSync, whose
// timeout or failure is thrown to the caller here (the caller needs a value).
std::string OnMainThread(std::function<std::string()> fn) {
  if (OrvexHostObjectUtils::IsMainThread()) return fn();
  auto result = std::make_shared<std::string>();
  auto failure = std::make_shared<std::string>();
  const bool ok = OrvexHostObjectUtils::TriggerSync([result, fn] { *result = fn(); },
                                                    [failure](const std::exception& e) { *failure = e.what(); });
  if (!ok) throw ThreadException(failure->empty() ? "Orvex Game Object processing not responding" : *failure);
  return *result;
}

}  // namespace

std::string OrvexDeviceInfoUtils::GetDeviceId() {
  return OnMainThread([] { return Host().GetAppInfo().deviceUniqueIdentifier; });
}

std::string OrvexDeviceInfoUtils::GetAccountID() {
  return OnMainThread([] {
    IOrvexHost& host = Host();
    if (host.HasKey(AccountIdKey)) return host.GetString(AccountIdKey);
    return host.GetAppInfo().deviceUniqueIdentifier;
  });
}

void OrvexDeviceInfoUtils::SetAccountId(const std::string& accountId) {
  OnMainThread([accountId] {
    Host().SetString(AccountIdKey, accountId);
    return std::string();
  });
}

}  // namespace orvex
