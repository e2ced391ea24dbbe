#include "analytics/messages/DWHLog.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "analytics/core/OrvexClock.h"
#include "analytics/core/OrvexHostObjectUtils.h"
#include "analytics/core/OrvexLogUtils.h"
#include "analytics/core/OrvexMain.h"
#include "analytics/core/OrvexPlayerPrefUtils.h"
#include "analytics/core/OrvexRuntime.h"
#include "analytics/core/OrvexTesting.h"
#include "analytics/core/OrvexThreadUtils.h"
#include "analytics/core/ThreadException.h"
#include "analytics/messages/DwhAdsLog.h"
#include "analytics/messages/DwhFunnelLog.h"
#include "analytics/messages/DwhInAppLog.h"
#include "analytics/messages/DwhLevelLog.h"
#include "analytics/messages/DwhLogCache.h"
#include "analytics/messages/DwhMessageException.h"
#include "analytics/messages/DwhPropertyLog.h"
#include "analytics/messages/DwhResourceLog.h"
#include "analytics/messages/DwhRetentionLog.h"
#include "analytics/messages/DwhSequence.h"
#include "analytics/messages/DwhSessionLog.h"
#include "analytics/messages/MessageJournal.h"
#include "analytics/messages/OrvexEndpoints.h"
#include "analytics/messages/OrvexNetException.h"
#include "analytics/messages/OrvexNetUtils.h"
#include "analytics/messages/ResourceCountMap.h"
#include "analytics/messages/RetentionState.h"

namespace orvex {

namespace {

constexpr const char* kColor = OrvexLogUtils::AnalyticsColor;

using State = FacadeState;
State& S() { return OrvexRuntime::Get().Facade(); }

// Counts a flush's wrapper from before it is taken until it is sent, re-queued or dropped. Not
// granted while a save holds the sends (then the flush run ends and the save sees every wrapper).
class InFlight {
 public:
  InFlight() {
    std::lock_guard lock(S().inFlightMutex);
    if (S().holdSends) return;
    ++S().inFlight;
    granted_ = true;
  }
  ~InFlight() {
    if (!granted_) return;
    {
      std::lock_guard lock(S().inFlightMutex);
      --S().inFlight;
    }
    S().inFlightCv.notify_all();
  }
  explicit operator bool() const { return granted_; }
  InFlight(const InFlight&) = delete;
  InFlight& operator=(const InFlight&) = delete;

 private:
  bool granted_ = false;
};

// While alive: no flush takes a wrapper, the posts in flight are abandoned (their wrappers go back
// to their queues, not counted as failures), and the end of those posts is awaited for a bounded
// time. At quit every request of the process is abandoned as well.
class SendsHeld {
 public:
  explicit SendsHeld(std::chrono::milliseconds wait) {
    State& s = S();
    {
      std::lock_guard lock(s.inFlightMutex);
      s.holdSends = true;
    }
    s.abandonSends.store(true);
    OrvexNetUtils::WakeRequests();
    if (!OrvexHostObjectUtils::ApplicationRunning()) OrvexNetUtils::AbortAll();
    std::unique_lock lock(s.inFlightMutex);
    Clock().WaitFor(lock, s.inFlightCv, wait, [&s] { return s.inFlight == 0; });
  }
  ~SendsHeld() {
    State& s = S();
    s.abandonSends.store(false);
    std::lock_guard lock(s.inFlightMutex);
    s.holdSends = false;
  }
  SendsHeld(const SendsHeld&) = delete;
  SendsHeld& operator=(const SendsHeld&) = delete;
};

bool Abandoned() { return OrvexNetUtils::IsAborting() || S().abandonSends.load(); }

// Runs action on the main thread later; when it cannot be queued the failure is a warning.
void OnMainLater(std::function<void()> action) {
  OrvexHostObjectUtils::Trigger(std::move(action), [](const std::exception& e) { OrvexLogUtils::Warning(e, kColor); });
}

// Queues a wrapper; one pushed out of the full queue leaves the journal too.
void Queue(LimitQueue<DataWrapper>& queue, DataWrapper wrapper) {
  if (const auto dropped = queue.EnqueueTakingDropped(std::move(wrapper)))
    MessageJournal::Settle(dropped->JournalId, false);
}

void WrapAndQueue(const std::shared_ptr<DwhMessage>& message, LimitQueue<DataWrapper>& queue) {
  try {
    DataWrapper wrapper = DwhMessage::WrapOwned(message);
    wrapper.JournalId = MessageJournal::NextId();
    Queue(queue, std::move(wrapper));
  } catch (const ThreadException& e) {
    // The sequence number could not be read in time: wrap the same message on the main thread.
    OrvexLogUtils::Warning(e, kColor);
    OnMainLater([message, &queue] { WrapAndQueue(message, queue); });
  } catch (...) {
    OrvexLogUtils::Error(std::current_exception(), kColor);
  }
}

// Builds a message, wraps it and queues it; the facade's error rules. `again` (the same call, run on
// the main thread after a store wait timed out) becomes a queued action only when it is needed.
template <class Make, class Again>
void Submit(Make make, Again&& again, LimitQueue<DataWrapper>& queue) {
  std::shared_ptr<DwhMessage> message;
  try {
    message = make();
  } catch (const DwhMessageException& e) {
    OrvexLogUtils::Warning(e.what(), kColor);
    return;
  } catch (const ThreadException& e) {
    OrvexLogUtils::Warning(e, kColor);
    OnMainLater(std::function<void()>(std::forward<Again>(again)));
    return;
  } catch (...) {
    OrvexLogUtils::Error(std::current_exception(), kColor);
    return;
  }
  WrapAndQueue(message, queue);
}

void LoadRequestsOrDefer() {
  try {
    if (OrvexHostObjectUtils::IsMainThread()) {
      DWHLog::LoadRequests();
      return;
    }
  } catch (const ThreadException&) {
    S().loadPending.store(true);  // no main thread known yet
    return;
  }
  OrvexHostObjectUtils::Trigger(&DWHLog::LoadRequests, [](const std::exception&) { S().loadPending.store(true); });
}

// Tests: the messages' and the delivery's static state goes with the rest of the SDK's.
[[maybe_unused]] const bool kResetRegistered = [] {
  testing::AddResetHook("messages", [] {
    DWHLog::ResetForTests();
    DwhLogCache::ResetForTests();
    DwhSequence::ResetForTests();
    MessageJournal::ResetForTests();
    DwhSessionLog::ResetForTests();
    DwhMessage::ResetCommonFields();
    RetentionState::Reset();
    ResourceCountMap::Shared().Clear();
    OrvexNetUtils::Reset();
  });
  return true;
}();

bool Quitting() { return OrvexThreadUtils::IsQuitting() || !OrvexHostObjectUtils::ApplicationRunning(); }

}  // namespace

ILog& DWHLog::Log() {
  if (!OrvexMain::InitComplete()) {
    OrvexLogUtils::Error(
        "Orvex SDK initialization incomplete, please check the value of OrvexMain.InitComplete before calling!!!",
        kColor);
  }
  static DWHLog* facade = new DWHLog;
  if (!S().started.load(std::memory_order_acquire)) Start();
  return *facade;
}

void DWHLog::Start() {
  State& s = S();
  std::lock_guard lock(s.startMutex);
  if (s.started.load()) return;
  try {
    MessageJournal::Start([](const MessageJournal::WrapperVisitor& visit) {
      S().waiting.ForEach(visit);
      S().noWaiting.ForEach(visit);
    });
    if (s.waiting.IsEmpty()) LoadRequestsOrDefer();
    OrvexHostObjectUtils::OnGameStop(typeid(DWHLog), 2, &DWHLog::SaveRequest);
    OrvexHostObjectUtils::OnGameContinue(typeid(DWHLog), 0, &DWHLog::LoadRequests);
    OrvexThreadUtils::Execute([delay = std::chrono::milliseconds(s.scheduleDelayMs.load())] {
      if (!OrvexThreadUtils::SleepUnlessQuit(delay)) return;
      static int scheduleOwner = 0;  // the schedules' identity: the facade's flushes
      OrvexThreadUtils::Schedule({&scheduleOwner, "DWHLog::FlushWaitQueue"}, &DWHLog::FlushWaitQueue, FlushInterval);
      OrvexThreadUtils::Schedule({&scheduleOwner, "DWHLog::FlushNoWaitQueue"}, &DWHLog::FlushNoWaitQueue,
                                 FlushInterval);
    });
  } catch (...) {
    OrvexLogUtils::Error(std::current_exception(), kColor);
  }
  s.started.store(true, std::memory_order_release);
}

void DWHLog::StartIfWaiting() {
  if (S().started.load(std::memory_order_acquire)) return;
  if (MessageJournal::HasLeftRows() || OrvexPlayerPrefUtils::GetOrDefault<int>(CachedRequestSizeKey, 0) > 0) Start();
}

LimitQueue<DataWrapper>& DWHLog::WaitingQueue() { return S().waiting; }
LimitQueue<DataWrapper>& DWHLog::NoWaitingQueue() { return S().noWaiting; }

void DWHLog::AdsLog(int maxPassedLevel, AdType type, const std::string& adWhere) {
  Submit([&] { return std::make_shared<DwhAdsLog>(maxPassedLevel, type, adWhere); },
         [=] { Log().AdsLog(maxPassedLevel, type, adWhere); }, S().waiting);
}

void DWHLog::FunnelLog(int maxPassedLevel, const std::string& funnelName, const std::string& action, int priority) {
  Submit([&] { return std::make_shared<DwhFunnelLog>(funnelName, action, priority, maxPassedLevel); },
         [=] { Log().FunnelLog(maxPassedLevel, funnelName, action, priority); }, S().waiting);
}

void DWHLog::InAppLog(int maxPassedLevel, const std::string& productId, const std::string& currencyCode,
                      const std::string& price, const std::string& transactionId,
                      const std::optional<std::string>& purchaseToken, const std::string& where) {
  Submit(
      [&] {
        return std::make_shared<DwhInAppLog>(maxPassedLevel, productId, currencyCode, price, transactionId,
                                             purchaseToken, where);
      },
      [=] { Log().InAppLog(maxPassedLevel, productId, currencyCode, price, transactionId, purchaseToken, where); },
      S().waiting);
}

void DWHLog::LevelLog(const LevelLogCall& call) {
  const int level = call.level, duration = call.DurationSeconds(), wave = call.wave;
  const std::string& difficulty = call.difficulty;
  const LevelStatus status = call.status;
  Submit([&] { return std::make_shared<DwhLevelLog>(level, duration, wave, difficulty, status); },
         [=] { Log().LevelLog(level, duration, wave, difficulty, status); }, S().waiting);
}

void DWHLog::PropertyLog(int /*maxPassedLevel*/, const std::string& name, const std::string& type) {
  Submit([&] { return std::make_shared<DwhPropertyLog>(name, type); },
         [=] {
           auto& facade = static_cast<DWHLog&>(Log());
           facade.PropertyLog(0, name, type);
         },
         S().waiting);
}

void DWHLog::ResourceLog(int maxPassedLevel, FlowType flowType, const std::string& itemType,
                         const std::string& itemId, const std::string& currency, int amount) {
  try {
    ResourceCountMap::Shared().Add({maxPassedLevel, flowType, itemType, itemId, currency}, amount);
  } catch (...) {
    OrvexLogUtils::Error(std::current_exception(), kColor);
  }
}

void DWHLog::SessionLog(const SessionLogCall& call) {
  const int maxPassedLevel = call.Level(), sessionTime = call.SessionSeconds();
  const std::string& gameMod = call.gameMod;
  Submit([&] { return std::make_shared<DwhSessionLog>(maxPassedLevel, sessionTime, gameMod); },
         [=] { Log().SessionLog(maxPassedLevel, sessionTime, gameMod); }, S().waiting);
}

void DWHLog::FlushWaitQueue() {
  State& s = S();
  if (s.loadPending.exchange(false)) LoadRequestsOrDefer();
  if (OrvexEndpoints::WarehouseUrl().empty()) return;  // nothing is sent; the wrappers stay queued
  if (const std::size_t count = s.waiting.Count(); count > 0)
    OrvexLogUtils::Info(std::to_string(count) + " requests is waiting in the main execute queue", kColor);
  int fails = 0;
  while (!s.waiting.IsEmpty() && fails < FailsPerRun && !Quitting()) {
    {
      InFlight counted;
      if (!counted) break;  // the queue is being stored
      std::optional<DataWrapper> wrapper = s.waiting.Dequeue();
      if (wrapper) {
        try {
          wrapper->Send(&s.abandonSends);
          MessageJournal::Settle(wrapper->JournalId, true);  // delivered: never sent again
          fails = 0;
        } catch (...) {
          if (Abandoned()) {
            // Abandoned because the game stops or quits: back in the queue to be stored, not a failure.
            Queue(s.waiting, std::move(*wrapper));
            break;
          }
          ++fails;
          try {
            throw;
          } catch (const OrvexConnectionException&) {
            OrvexLogUtils::Error("Sending message to server fail count " + std::to_string(fails), kColor);
          } catch (...) {
            OrvexLogUtils::Error(std::current_exception(), kColor);
          }
          wrapper->OnSendFail();
          if (wrapper->IsLegal()) {
            Queue(s.waiting, std::move(*wrapper));
          } else {
            MessageJournal::Settle(wrapper->JournalId, true);
          }
        }
      }
    }
    if (!OrvexThreadUtils::SleepUnlessQuit(SendSpacing)) break;
  }
  if (fails >= FailsPerRun) OrvexLogUtils::Warning("The connection to server is unstable", kColor);
}

void DWHLog::FlushNoWaitQueue() {
  State& s = S();
  if (OrvexEndpoints::WarehouseUrl().empty()) return;
  while (!s.noWaiting.IsEmpty() && !Quitting()) {
    InFlight counted;
    if (!counted) break;  // the queue is being stored
    std::optional<DataWrapper> wrapper = s.noWaiting.Dequeue();
    if (!wrapper) continue;
    try {
      wrapper->Send(&s.abandonSends);
    } catch (...) {
      if (Abandoned()) {
        Queue(s.noWaiting, std::move(*wrapper));  // not sent: stored with the others
        break;
      }
      OrvexLogUtils::Error(std::current_exception(), kColor);
    }
    MessageJournal::Settle(wrapper->JournalId, true);  // delivered, or dropped at its failure
  }
}

void DWHLog::SaveRequest() {
  State& s = S();
  std::lock_guard monitor(s.waitingMonitor);
  // The posts in flight are abandoned so their wrappers are back in the queues before the save: a
  // pause may be followed by the end of the process without another stop.
  const SendsHeld held(StopSendWait);
  // Stored wrappers that were never read must not be overwritten unread.
  if (s.loadPending.exchange(false)) LoadRequests();
  OrvexPlayerPrefUtils::Delete(CachedRequestSizeKey);
  int taken = 0;
  nlohmann::ordered_json ids = nlohmann::ordered_json::array();
  // The waiting wrappers first, then the resource messages not sent yet (the totals the counter has
  // just flushed among them): once stored they come back into the waiting queue.
  for (LimitQueue<DataWrapper>* queue : {&s.waiting, &s.noWaiting}) {
    for (; taken < MaxStoredRequests; ++taken) {
      std::optional<DataWrapper> wrapper = queue->Dequeue();
      if (!wrapper) break;
      OrvexPlayerPrefUtils::Save(CachedRequestListPrefix + std::to_string(taken), *wrapper);
      ids.push_back(wrapper->JournalId);
    }
  }
  // Their journal identities, committed with them: the next load takes a stored wrapper that the
  // journal holds as well only once.
  OrvexPlayerPrefUtils::Save(CachedRequestIdsKey, ids);
  // The number saved is the number actually taken (a flush may have taken some meanwhile), so the
  // next load never reads an older entry left under a higher index.
  OrvexPlayerPrefUtils::Save(CachedRequestSizeKey, taken);
  OrvexLogUtils::Info("Unsent requests Save success : " + std::to_string(taken) + " requests", kColor);
}

void DWHLog::LoadRequests() {
  State& s = S();
  try {
    // The journal's rows left by an earlier process (the first load of a process only) are queued
    // first, so nothing that follows can lose them.
    std::unordered_set<std::int64_t> recoveredIds;
    for (DataWrapper& w : MessageJournal::Recover()) {
      recoveredIds.insert(w.JournalId);
      Queue(s.waiting, std::move(w));
    }
    int size = -1;
    if (OrvexPlayerPrefUtils::HasKey(CachedRequestSizeKey)) {
      size = OrvexPlayerPrefUtils::GetOrDefault<int>(CachedRequestSizeKey, 0);
      const auto ids = OrvexPlayerPrefUtils::GetOrDefault<nlohmann::ordered_json>(CachedRequestIdsKey, {});
      // Read all before queueing any, so a load repeated after a timeout queues nothing twice. No
      // more than are ever stored is read, whatever the stored size says.
      std::vector<DataWrapper> loaded;
      const int readable = size < MaxStoredRequests ? size : MaxStoredRequests;
      for (int i = 0; i < readable; ++i) {
        std::int64_t id = DataWrapper::NoJournalId;
        if (ids.is_array() && static_cast<std::size_t>(i) < ids.size() && ids[i].is_number_integer())
          id = ids[i].get<std::int64_t>();
        OrvexPlayerPrefUtils::ComputeIfPresent<DataWrapper>(CachedRequestListPrefix + std::to_string(i),
                                                            [&loaded, id](DataWrapper w) {
                                                              w.JournalId = id;
                                                              loaded.push_back(std::move(w));
                                                            });
      }
      for (auto& w : loaded) {
        if (recoveredIds.count(w.JournalId)) continue;  // its journal row is queued already
        // Journalled under a new identity unless the journal holds a row for it (a pause and a
        // continue within one process).
        if (!MessageJournal::Holds(w.JournalId)) w.JournalId = MessageJournal::NextId();
        Queue(s.waiting, std::move(w));
      }
    }
    if (size >= 0)
      OrvexLogUtils::Info("Unsent requests load success : " + std::to_string(size) + " requests", kColor);
    OrvexPlayerPrefUtils::Delete(CachedRequestSizeKey);
  } catch (const ThreadException& e) {
    OrvexLogUtils::Warning(e, kColor);
    OrvexHostObjectUtils::Trigger(&DWHLog::LoadRequests, [](const std::exception&) { S().loadPending.store(true); });
  }
}

DWHLog::InternalLogManager::~InternalLogManager() = default;

void DWHLog::InternalLogManager::CheckInstance() { log_ = &DWHLog::Log(); }

// The counters' messages. The retry on the main thread needs no counter object: it only queues.
namespace {

void QueueRetention(int day, const DateTime& localDate) {
  Submit([&] { return std::make_shared<DwhRetentionLog>(day, localDate); },
         [day, localDate] {
           DWHLog::Log();
           QueueRetention(day, localDate);
         },
         S().waiting);
}

void QueueResource(int maxPassedLevel, FlowType flowType, const std::string& itemType, const std::string& itemId,
                   const std::string& currency, int amount) {
  Submit([&] { return std::make_shared<DwhResourceLog>(maxPassedLevel, flowType, itemType, itemId, currency, amount); },
         [=] {
           DWHLog::Log();
           QueueResource(maxPassedLevel, flowType, itemType, itemId, currency, amount);
         },
         S().noWaiting);
}

}  // namespace

void DWHLog::InternalLogManager::RetentionLog(int day, const DateTime& localDate) {
  CheckInstance();
  QueueRetention(day, localDate);
}

void DWHLog::InternalLogManager::RetentionLog(std::int64_t day, const DateTime& localDate) {
  RetentionLog(static_cast<int>(day), localDate);
}

void DWHLog::InternalLogManager::ResourceLog(int maxPassedLevel, FlowType flowType, const std::string& itemType,
                                             const std::string& itemId, const std::string& currency, int amount) {
  CheckInstance();
  QueueResource(maxPassedLevel, flowType, itemType, itemId, currency, amount);
}

bool DWHLog::Started() { return S().started.load(); }

int DWHLog::SendsInFlight() {
  std::lock_guard lock(S().inFlightMutex);
  return S().inFlight;
}

void DWHLog::SetScheduleDelayForTests(std::chrono::milliseconds delay) { S().scheduleDelayMs.store(delay.count()); }

void DWHLog::ResetForTests() {
  State& s = S();
  s.scheduleDelayMs.store(ScheduleDelay.count());
  s.waiting.Clear();
  s.noWaiting.Clear();
  s.started.store(false);
  s.loadPending.store(false);
}

}  // namespace orvex
