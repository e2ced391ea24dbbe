#include "analytics/core/OrvexDeviceInfoUtils.h"

#include <functional>
#include <memory>
#include <mutex>

#include "analytics/core/OrvexHost.h"
#include "analytics/core/OrvexHostObjectUtils.h"
#include "analytics/core/ThreadException.h"

namespace orvex {

namespace {

// Runs fn on the main thread and returns its result; off the main thread through TriggerSync, whose
// timeout or failure is thrown to the caller here (the caller needs a value).
std::string OnMainThread(std::function<std::string()> fn) {
  if (OrvexHostObjectUtils::IsMainThread()) return fn();
  // Shared with the request, which may still run (on the main thread) after this wait gave up.
  struct Outcome {
    std::mutex mutex;
    std::string result;
    std::string failure;
  };
  auto outcome = std::make_shared<Outcome>();
  const bool ok = OrvexHostObjectUtils::TriggerSync(
      [outcome, fn] {
        std::string value = fn();
        std::lock_guard lock(outcome->mutex);
        outcome->result = std::move(value);
      },
      [outcome](const std::exception& e) {
        std::lock_guard lock(outcome->mutex);
        outcome->failure = e.what();
      });
  std::lock_guard lock(outcome->mutex);
  if (!ok) throw ThreadException(outcome->failure.empty() ? "Orvex Game Object processing not responding" : outcome->failure);
  return outcome->result;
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
