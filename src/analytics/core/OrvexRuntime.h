#pragma once
// The SDK's one process-wide object. It owns the clock every wait and reading uses, the transport
// every HTTP exchange uses, the worker pool (its threads, job queue, schedules and quit signal),
// the start-up state, the host object's requests and hooks, the preference store's cache, the log
// facade's queues and sends, the message numbering and common fields, the call cache, the message
// journal, both counters and the A/B configuration.
// The static entry points (OrvexThreadUtils, OrvexTimeUtils, OrvexNetUtils, ...) reach it through
// Get(). Made on first use and never destroyed: SDK threads may still be leaving while the process
// runs its static destructors.
//
// The clock and the transport are injected: the real ones (steady_clock, libcurl) unless a test
// installs others (OrvexFakeClock, OrvexRecordingTransport), which it may do only while no SDK
// thread runs.
#include <atomic>
#include <memory>

#include "analytics/core/HostObjectState.h"
#include "analytics/core/MainState.h"
#include "analytics/core/OrvexClock.h"
#include "analytics/core/PoolState.h"
#include "analytics/core/PrefState.h"
#include "analytics/abtesting/AbTestState.h"
#include "analytics/abtesting/ConfigState.h"
#include "analytics/counters/PlayTimeState.h"
#include "analytics/counters/RetentionCounterState.h"
#include "analytics/messages/CommonFieldsState.h"
#include "analytics/messages/FacadeState.h"
#include "analytics/messages/JournalState.h"
#include "analytics/messages/LogCacheState.h"
#include "analytics/messages/RetentionDayState.h"
#include "analytics/messages/SequenceState.h"

namespace orvex {

class IOrvexTransport;

class OrvexRuntime {
 public:
  static OrvexRuntime& Get();

  IOrvexClock& Clock() {
    IOrvexClock* clock = clock_.load(std::memory_order_acquire);
    return clock ? *clock : realClock_;
  }
  void SetClock(IOrvexClock* clock) { clock_.store(clock, std::memory_order_release); }

  // The installed transport, nullptr for the real one (made by OrvexTransport.cpp).
  IOrvexTransport* InstalledTransport() const { return transport_.load(std::memory_order_acquire); }
  void SetTransport(IOrvexTransport* transport) { transport_.store(transport, std::memory_order_release); }

  PoolState& Pool() { return pool_; }
  MainState& Main() { return main_; }
  HostObjectState& HostObject() { return hostObject_; }
  PrefState& Prefs() { return prefs_; }
  FacadeState& Facade() { return facade_; }
  JournalState& Journal() { return journal_; }
  LogCacheState& LogCache() { return logCache_; }
  CommonFieldsState& CommonFields() { return commonFields_; }
  SequenceState& Sequences() { return sequences_; }
  RetentionDayState& RetentionDay() { return retentionDay_; }
  PlayTimeState& PlayTime() { return playTime_; }
  RetentionCounterState& RetentionCounter() { return retentionCounter_; }
  AbTestState& AbTests() { return abTests_; }
  ConfigState& Configs() { return configs_; }

 private:
  OrvexRuntime() = default;

  SteadyOrvexClock realClock_;
  std::atomic<IOrvexClock*> clock_{nullptr};
  std::atomic<IOrvexTransport*> transport_{nullptr};
  PoolState pool_;
  MainState main_;
  HostObjectState hostObject_;
  PrefState prefs_;
  FacadeState facade_;
  JournalState journal_;
  LogCacheState logCache_;
  CommonFieldsState commonFields_;
  SequenceState sequences_;
  RetentionDayState retentionDay_;
  PlayTimeState playTime_;
  RetentionCounterState retentionCounter_;
  AbTestState abTests_;
  ConfigState configs_;
};

}  // namespace orvex
