#pragma once
// A play session: "/session-log". Kept in the send queue however often it fails.
//
// The session number is process-wide: -1 until the first session message of the run, which takes
// the stored "Session_Count" (0 when absent) + 1 and saves it back; later session messages of the
// run reuse it.
#include <string>

#include "analytics/messages/DwhMessage.h"

namespace orvex {

class DwhSessionLog final : public DwhMessageKind<DwhSessionLog> {
 public:
  static constexpr const char* KindPath = "/session-log";
  static constexpr const char* SessionCountKey = "Session_Count";
  static constexpr int MinSessionTime = 5;
  static constexpr int MaxSessionTime = 172800;  // two days in seconds, accepted itself

  // Checks in order: sessionTime at least 5, at most 172800. Any thread; the run's first session
  // message off the main thread may throw ThreadException while reading the stored count.
  DwhSessionLog(int maxPassedLevel, int sessionTime, const std::string& gameMode);

  const char* KindName() const override { return "DwhSessionLog"; }
  const char* Path() const override { return KindPath; }
  bool KeptWhenFailing() const override { return true; }

  int SessionTime() const { return sessionTime_; }
  const std::string& GameMode() const { return gameMode_; }
  int Level() const { return level_; }
  int MessageSessionId() const { return sessionId_; }

  // The run's session number (-1 before the first session message). Any thread.
  static int SessionId();
  static void ResetForTests();

 protected:
  void WriteOwnFields(MessageJsonWriter& out) const override;

 private:
  int sessionTime_;
  std::string gameMode_;
  int level_;
  int sessionId_;
};

}  // namespace orvex
