#pragma once
// Attribution without a vendor: each event is recorded as {"event":name,"params":{key:value,…}} in
// attribution.jsonl (parameters in key order). Never stopped unless a test stops it.
#include "platform/IAttribution.h"
#include "platform/JsonLinesRecorder.h"

namespace platform {

class LocalAttribution : public IAttribution {
 public:
  bool isStopped() const override { return stopped_; }
  void setStopped(bool stopped) { stopped_ = stopped; }
  void sendEvent(const std::string& name, const std::map<std::string, std::string>& params) override;
  const JsonLinesRecorder& recorder() const { return recorder_; }

 private:
  bool stopped_ = false;
  JsonLinesRecorder recorder_{"attribution.jsonl"};
};

}  // namespace platform
