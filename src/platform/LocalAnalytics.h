#pragma once
// Analytics without a vendor: each event is recorded as {"event":name,"params":{key:value,…}} in
// analytics.jsonl, parameters in the order given, numbers as numbers. The dependency check answers
// `checkAnswer` one frame after it is asked (the --analytics-check setting), or at once without a
// frame loop.
#include "platform/IAnalytics.h"
#include "platform/JsonLinesRecorder.h"

namespace platform {

class LocalAnalytics : public IAnalytics {
 public:
  explicit LocalAnalytics(DependencyStatus checkAnswer = DependencyStatus::Available) : checkAnswer_(checkAnswer) {}

  void setCheckAnswer(DependencyStatus status) { checkAnswer_ = status; }
  void checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
  void logEvent(const std::string& name, const std::string& key, const std::string& value) override;
  void logEvent(const std::string& name, const std::vector<AnalyticsParameter>& params) override;
  const JsonLinesRecorder& recorder() const { return recorder_; }

 private:
  DependencyStatus checkAnswer_;
  JsonLinesRecorder recorder_{"analytics.jsonl"};
};

}  // namespace platform
