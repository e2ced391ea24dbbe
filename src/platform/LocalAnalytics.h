#pragma once
// Analytics without a vendor: each event is recorded as {"event":name,"params":{key:value}} in
// analytics.jsonl. Ready at once unless a test says otherwise.
#include "platform/IAnalytics.h"
#include "platform/JsonLinesRecorder.h"

namespace platform {

class LocalAnalytics : public IAnalytics {
 public:
  bool initialized() const override { return initialized_; }
  void setInitialized(bool on) { initialized_ = on; }
  void logEvent(const std::string& name, const std::string& key, const std::string& value) override;
  const JsonLinesRecorder& recorder() const { return recorder_; }

 private:
  bool initialized_ = true;
  JsonLinesRecorder recorder_{"analytics.jsonl"};
};

}  // namespace platform
