#pragma once
// The log facade: builds each message kind, wraps it and queues the wrapper; pool workers post the
// queues to the warehouse; unsent wrappers survive a pause or a restart in the preference store.
//
// Delivery rules (numbers are contract):
//  - Two queues of limit 100 (each keeps at most 101, dropping its oldest): WaitingQueue (retried
//    and stored) and NoWaitingQueue (resource messages: sent once, never retried; stored only
//    when a stop comes before they were sent, see below).
//  - The first use of Log(), or the end of start-up when an earlier run left messages, loads the stored wrappers (when WaitingQueue is empty), registers
//    SaveRequest at game stop (priority 2) and LoadRequests at game continue (priority 0), and
//    starts a pool job that waits 3 s and then schedules FlushWaitQueue and FlushNoWaitQueue every
//    1 s. A scheduled flush never runs twice at once.
//  - FlushWaitQueue posts one wrapper per pass and sleeps 200 ms after every pass; a run ends after
//    3 failures in a row ("The connection to server is unstable"). A failed wrapper's FailCount
//    grows by 1 and it goes back to the tail while legal (retention and session always; the other
//    kinds are dropped at their second failure).
//  - With no warehouse address set nothing is sent: wrappers stay queued (and stored at stop).
//  - At every stop (pause, focus lost, quit) SaveRequest abandons the posts in flight and waits up
//    to 500 ms for their wrappers to be back in their queues, so they are stored with the others
//    (a pause may be followed by the end of the process without another stop); no flush takes a
//    wrapper while the save runs. An abandoned attempt is not counted as a failure. At quit every
//    request of the process is abandoned (OrvexNetUtils::AbortAll).
//  - SaveRequest stores the resource messages not sent yet after the waiting wrappers (100 in all),
//    so the totals the resource counter flushes at stop are not lost; read back, they join the
//    waiting queue like every stored wrapper.
//  - Every queued wrapper is also journalled (MessageJournal) and leaves the journal when its post
//    succeeds or it is dropped, so a kill without a stop loses at most the journal's last batch; a
//    load takes the journal's rows of an earlier process together with the stored wrappers, each
//    message once.
//  - Wrappers are posted to the current warehouse address, whatever address they were made or
//    stored with (DataWrapper::Send).
//  - A preference-store wait that times out off the main thread (ThreadException) repeats the same
//    call on the main thread; a refused message (DwhMessageException) is a warning and is dropped.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "analytics/core/DateTime.h"
#include "analytics/core/LimitQueue.h"
#include "analytics/messages/DataWrapper.h"
#include "analytics/messages/ILog.h"

namespace orvex {

class DWHLog final : public LogOverloads {
 public:
  static constexpr const char* CachedRequestListPrefix = "Request_Queue_";
  static constexpr const char* CachedRequestSizeKey = "Request_Queue_size";
  // The journal identities of the stored wrappers, in their order (see MessageJournal).
  static constexpr const char* CachedRequestIdsKey = "Request_Queue_ids";
  static constexpr int QueueLimit = 100;
  static constexpr int MaxStoredRequests = 100;
  static constexpr std::chrono::milliseconds ScheduleDelay{3000};
  static constexpr std::chrono::milliseconds FlushInterval{1000};
  static constexpr std::chrono::milliseconds SendSpacing{200};
  static constexpr int FailsPerRun = 3;
  static constexpr std::chrono::milliseconds StopSendWait{500};

  // Any thread. The facade, started on first use. Writes the error line "Orvex SDK initialization
  // incomplete, please check the value of OrvexMain.InitComplete before calling!!!" when start-up
  // is not complete, and goes on.
  static ILog& Log();

  static LimitQueue<DataWrapper>& WaitingQueue();
  static LimitQueue<DataWrapper>& NoWaitingQueue();

  // ILog (any thread).
  void AdsLog(int maxPassedLevel, AdType type, const std::string& adWhere) override;
  void FunnelLog(int maxPassedLevel, const std::string& funnelName, const std::string& action, int priority) override;
  void InAppLog(int maxPassedLevel, const std::string& productId, const std::string& currencyCode,
                const std::string& price, const std::string& transactionId,
                const std::optional<std::string>& purchaseToken, const std::string& where) override;
  void PropertyLog(int maxPassedLevel, const std::string& name, const std::string& type) override;
  // Adds the amount to the resource counter's running total (ResourceCountMap); the counter's flush
  // turns the totals into resource messages through InternalLogManager. No message is built here.
  void ResourceLog(int maxPassedLevel, FlowType flowType, const std::string& itemType, const std::string& itemId,
                   const std::string& currency, int amount) override;
  using LogOverloads::LevelLog;
  using LogOverloads::SessionLog;

  // Pool workers (scheduled); see the delivery rules.
  static void FlushWaitQueue();
  static void FlushNoWaitQueue();
  // Main thread, game stop (priority 2), holding the WaitingQueue monitor: stores the first 100
  // waiting wrappers, then unsent resource messages, under "Request_Queue_" + 0.. and their number
  // under "Request_Queue_size".
  static void SaveRequest();
  // Any thread (facade start, game continue): puts the stored wrappers back at the tail of
  // WaitingQueue and deletes "Request_Queue_size". Off the main thread a timed-out store wait hands
  // the whole load to the main thread.
  static void LoadRequests();
  // Main thread, the end of start-up: starts the facade when an earlier run left messages (journal
  // rows, or wrappers stored at a stop), so they are sent even when this run logs nothing.
  static void StartIfWaiting();

  // Base of the SDK's own counters: their messages go through the facade.
  class InternalLogManager {
   public:
    virtual ~InternalLogManager() = 0;

   protected:
    InternalLogManager() = default;
    // Queue a retention message on WaitingQueue. Any thread.
    void RetentionLog(int day, const DateTime& localDate);
    void RetentionLog(std::int64_t day, const DateTime& localDate);  // day narrowed to 32 bits
    // Queue a resource message on NoWaitingQueue. Any thread.
    void ResourceLog(int maxPassedLevel, FlowType flowType, const std::string& itemType, const std::string& itemId,
                     const std::string& currency, int amount);
    // Obtains (and so starts) the facade.
    void CheckInstance();

   private:
    std::atomic<ILog*> log_{nullptr};  // a counter reports from pool workers and the main thread at once
  };

  // Observers and test support.
  static bool Started();
  static int SendsInFlight();
  // Tests: the delay before the flush schedules start (ScheduleDelay unless set; reset restores it).
  static void SetScheduleDelayForTests(std::chrono::milliseconds delay);
  static void ResetForTests();

 private:
  DWHLog() = default;
  static void Start();
  // Every level and session form: a time span counts its whole seconds, no level is level 0.
  void LevelLog(const LevelLogCall& call) override;
  void SessionLog(const SessionLogCall& call) override;
};

}  // namespace orvex
