#pragma once
// The play-time counter's running totals (PlayTimeCounter). One instance, owned by the runtime
// (OrvexRuntime).
#include <atomic>
#include <cstdint>
#include <mutex>

namespace orvex {

struct PlayTimeState {
  std::atomic<std::int64_t> totalMillis{0};  // foreground time of this run up to the last stop
  std::atomic<std::int64_t> startMillis{0};  // monotonic start of the current stretch, 0 before Init
  std::atomic<std::int64_t> frozenMillis{0};  // tests: a fixed clock reading, 0 when not frozen
  std::mutex locker;  // SendTotalTime
};

}  // namespace orvex
