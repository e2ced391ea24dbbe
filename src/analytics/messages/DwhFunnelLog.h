#pragma once
// A step of a funnel: "/funnel-log". Steps are joined in order, once per device: step p needs step
// p - 1 (key funnelName + decimal (p - 1) in the preference store) and refuses a step already joined.
// "funnelDay" is the local day on which the device entered step 0.
#include <string>

#include "analytics/messages/DwhMessage.h"

namespace orvex {

class DwhFunnelLog final : public DwhMessageKind<DwhFunnelLog> {
 public:
  // Checks in order: funnelName 2..200, action 2..200 UTF-16 units, priority not negative, the
  // previous step joined, this step not joined. Then the step is recorded with the current UTC time.
  // Any thread; off the main thread a store read may throw ThreadException (nothing saved then).
  DwhFunnelLog(const std::string& funnelName, const std::string& action, int priority, int level);

  const char* KindName() const override { return "DwhFunnelLog"; }
  const char* Path() const override { return "/funnel-log"; }

  const std::string& Action() const { return action_; }
  const std::string& FunnelName() const { return funnelName_; }
  int Priority() const { return priority_; }
  const std::string& FunnelDay() const { return funnelDay_; }
  int Level() const { return level_; }

 protected:
  void WriteOwnFields(MessageJsonWriter& out) const override;

 private:
  std::string action_, funnelName_;
  int priority_;
  std::string funnelDay_;
  int level_;
};

}  // namespace orvex
