#include "analytics/messages/OrvexMessageInit.h"

#include <atomic>
#include <memory>
#include <string>

#include "analytics/abtesting/AbTestingState.h"
#include "analytics/core/OrvexDeviceInfoUtils.h"
#include "analytics/core/OrvexHost.h"
#include "analytics/core/OrvexHostObjectUtils.h"
#include "analytics/core/OrvexInitRegistry.h"
#include "analytics/core/OrvexLogUtils.h"
#include "analytics/core/OrvexTimeUtils.h"
#include "analytics/core/ThreadException.h"
#include "analytics/messages/DWHLog.h"
#include "analytics/messages/DwhMessage.h"
#include "analytics/messages/RetentionState.h"

namespace orvex {

ORVEX_REGISTER_INITIALISER(OrvexMessageInit);

bool OrvexMessageInit::Registered() { return OrvexMessageInitOrvexInitRegistered; }

std::string OrvexMessageInit::Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

void OrvexMessageInit::FillCommonFields() {
  const AppInfo app = Host().GetAppInfo();
  DwhCommonFields f;
  f.SDKVersion = DwhMessage::SdkVersion;
  f.GameId = Lower(app.identifier);
  f.GameName = Lower(app.productName);
  f.Platform = Lower(app.platform);
  f.AppVersion = Lower(app.version);
  const std::string device = Lower(OrvexDeviceInfoUtils::GetDeviceId());
  f.DeviceId = device;
  f.AccountId = device;
  f.RetentionDay = RetentionState::RetentionDay();
  const auto firstLogin = RetentionState::FirstLoginDate();
  f.InstallDay = firstLogin ? OrvexTimeUtils::DateToString(*firstLogin) : std::string();
  const AbTestingState::Snapshot ab = AbTestingState::Get();
  f.AbTestingVariable = ab.RunningAbTesting;
  f.AbTestingValue = ab.AbTestingValue;
  DwhMessage::SetCommonFields(std::move(f));
}

void OrvexMessageInit::Init() {
  // Shared with the callback, which the main thread may still call after this wait has given up.
  auto timedOut = std::make_shared<std::atomic<bool>>(false);
  const bool ok = OrvexHostObjectUtils::TriggerSync(&FillCommonFields, [timedOut](const std::exception& e) {
    if (dynamic_cast<const ThreadException*>(&e)) {
      timedOut->store(true);
    } else {
      OrvexLogUtils::Error(e, OrvexLogUtils::AnalyticsColor);
    }
  });
  if (!ok && timedOut->load()) throw ThreadException("Orvex message fields not responding");
  // Messages an earlier run left (killed, or stopped with posts unsent) go out even when this run
  // makes none; otherwise the facade starts with the run's first message.
  OrvexHostObjectUtils::Trigger(&DWHLog::StartIfWaiting,
                                [](const std::exception& e) { OrvexLogUtils::Warning(e, OrvexLogUtils::AnalyticsColor); });
}

}  // namespace orvex
