#include "analytics/messages/DwhSessionLog.h"

#include <atomic>
#include <mutex>

#include "analytics/core/OrvexPlayerPrefUtils.h"
#include "analytics/messages/DwhChecks.h"

namespace orvex {

namespace {

std::mutex sessionMutex;
std::atomic<int> sessionId{-1};

// The run's session number, taking it on first use. The stored count is read outside the lock (off
// the main thread that waits for the main thread, which may be building a session message too).
int TakeSessionId() {
  if (const int known = sessionId.load(); known != -1) return known;
  const int stored = OrvexPlayerPrefUtils::GetOrDefault<int>(DwhSessionLog::SessionCountKey, 0);
  int taken = -1;
  {
    std::lock_guard lock(sessionMutex);
    if (sessionId.load() != -1) return sessionId.load();
    taken = static_cast<int>(static_cast<unsigned>(stored) + 1u);
    sessionId.store(taken);
  }
  dwh::SaveAfterChecks([&] { OrvexPlayerPrefUtils::Save(DwhSessionLog::SessionCountKey, taken); });
  return taken;
}

}  // namespace

DwhSessionLog::DwhSessionLog(int maxPassedLevel, int sessionTime, const std::string& gameMode) {
  if (sessionTime < MinSessionTime) dwh::Refuse("Session time must be greater than 5");
  if (sessionTime > MaxSessionTime) dwh::Refuse("Session time too large");
  gameMode_ = gameMode;
  level_ = maxPassedLevel;
  sessionTime_ = sessionTime;
  sessionId_ = TakeSessionId();
}

void DwhSessionLog::WriteOwnFields(MessageJsonWriter& out) const {
  out.Member("sessionTime", sessionTime_);
  out.Member("gameMode", gameMode_);
  out.Member("level", level_);
  out.Member("sessionId", sessionId_);
}

int DwhSessionLog::SessionId() { return sessionId.load(); }

void DwhSessionLog::ResetForTests() { sessionId.store(-1); }

}  // namespace orvex
