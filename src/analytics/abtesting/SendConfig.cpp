/*
 * Builds the A/B request in the constructor and sends it in Connect, which returns the parsed
 * answer. App and device facts are read on the main thread through OnMainThread, while the calling
 * thread blocks. Failures leave as exceptions, with ThreadException kept apart so that the caller
 * can tell a wait that timed out from a fetch that failed.
 */
#include "analytics/abtesting/SendConfig.h"

#include <atomic>
#include <memory>
#include <stdexcept>

#include "analytics/abtesting/AbTestingState.h"
#include "analytics/core/OrvexHost.h"
#include "analytics/core/OrvexHostObjectUtils.h"
#include "analytics/core/OrvexLogUtils.h"
#include "analytics/core/OrvexPlayerPrefUtils.h"
#include "analytics/core/OrvexTimeUtils.h"
#include "analytics/core/ThreadException.h"
#include "analytics/messages/OrvexEndpoints.h"
#include "analytics/messages/OrvexNetException.h"
#include "analytics/messages/OrvexNetUtils.h"

namespace orvex {

namespace {

constexpr const char* kAnalytics = OrvexLogUtils::AnalyticsColor;

// Shared by all requests, and atomic so that it can be set while another thread connects.
std::atomic<std::int64_t> gTimeoutMs{0};

// Runs action on the main thread and waits. A main thread that does not answer in time throws
// ThreadException, so start-up runs the initialiser again; an action that fails throws
// std::runtime_error (the fetch fails). The action runs later even after a timeout, so it owns what
// it writes (see TriggerSync).
void OnMainThread(std::function<void()> action, const char* what) {
  // Shared with the error callback, so the callback never refers to this function's stack frame.
  auto timedOut = std::make_shared<std::atomic<bool>>(false);
  const bool done = OrvexHostObjectUtils::TriggerSync(std::move(action), [what, timedOut](const std::exception& e) {
    if (dynamic_cast<const ThreadException*>(&e)) timedOut->store(true);
    OrvexLogUtils::Warning(std::string(what) + ": " + OrvexLogUtils::ExceptionText(e), kAnalytics);
  });
  if (done) return;
  if (timedOut->load()) throw ThreadException(std::string(what) + ": the main thread did not answer in time");
  throw std::runtime_error(std::string(what) + ": the main thread could not do it");
}

}  // namespace

std::string SendConfig::ServerURL() {
  const std::string base = OrvexEndpoints::AbUrl();
  // An empty base stays empty. Returning Path alone would get past the empty-address test in
  // Connect.
  return base.empty() ? std::string() : base + Path;
}

SendConfig::SendConfig() {
  NumberOfVideo = -1;
  Level = -1;
  CreatedDate = OrvexPlayerPrefUtils::GetOrSet<std::int64_t>(CreateDateKey, OrvexTimeUtils::CurrentTimeSec());
  // A single snapshot, so the identifier and the entries are read together and not in two separate
  // calls.
  const AbTestingState::Snapshot state = AbTestingState::Get();
  RunningAbTesting = state.RunningAbTesting;
  AbTestingConfigs = state.TestingConfigs;

  auto properties = std::make_shared<std::vector<ConfigObject>>();
  // Turned into text here so that the action captures copies and not this object, which may be
  // gone if the action runs after a timeout. Both values are -1 at this point, so "-1" is sent.
  const std::string videos = std::to_string(NumberOfVideo.load());
  const std::string level = std::to_string(Level.load());
  OnMainThread(
      [properties, videos, level] {
        const AppInfo app = Host().GetAppInfo();
        *properties = {{"deviceName", app.deviceModel},
                       {"numberOfVideos", videos},
                       {"platform", app.platform},
                       {"appversion", app.version},
                       {"level", level}};
      },
      "A/B request properties not read");
  // Reached only when the action has finished, because OnMainThread throws otherwise.
  Properties = *properties;
}

OrvexJson::Json SendConfig::ToJson() const {
  OrvexJson::Json j = OrvexJson::Json::object();
  // This number and Level also travel as text inside properties, so a change to one form needs the
  // same change in the other.
  j["NumberOfVideo"] = NumberOfVideo.load();
  j["Level"] = Level.load();
  j["createdDate"] = CreatedDate;
  j["runningABTesting"] = RunningAbTesting;
  j["properties"] = Properties;
  j["abTestingConfigs"] = AbTestingConfigs;
  return j;
}

// Invalid UTF-8, for instance in a device name, is replaced and does not make dump throw.
std::string SendConfig::Body() const { return ToJson().dump(-1, ' ', false, OrvexJson::Json::error_handler_t::replace); }

ReceiveConfig SendConfig::Connect() const {
  auto headers = std::make_shared<OrvexNetUtils::Headers>();
  // Comes before the address test, so a main-thread timeout throws ThreadException even when no
  // address is set.
  OnMainThread([headers] { *headers = {{"Game-Id", Host().GetAppInfo().identifier}}; }, "A/B request header not built");

  const std::string body = Body();
  OrvexLogUtils::Info(body, kAnalytics);
  const std::string url = ServerURL();
  if (url.empty()) throw OrvexConnectionException("No A/B service address is set");
  const std::string answer = OrvexNetUtils::DoRequest("POST", url, *headers, body, Timeout());
  OrvexLogUtils::Info(answer, kAnalytics);
  // Throws when the answer is unreadable. Nothing has been applied or stored by then, as both are
  // left to the caller.
  return ReceiveConfig::Parse(answer);
}

void SendConfig::SetTimeout(std::chrono::milliseconds timeout) { gTimeoutMs = timeout.count(); }

std::chrono::milliseconds SendConfig::Timeout() { return std::chrono::milliseconds(gTimeoutMs.load()); }

}  // namespace orvex
