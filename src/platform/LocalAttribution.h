#pragma once
// Attribution without a vendor: each event is recorded as {"event":name,"params":{key:value,…}} in
// attribution.jsonl (parameters in key order), each ad-revenue entry as {"revenue":{"network":…,
// "network_type":…,"amount":…,"currency":…,"params":{…}}} and the module's start as
// {"ad_revenue_start":[types]}. Never stopped unless a test stops it.
#include "platform/IAttribution.h"
#include "platform/JsonLinesRecorder.h"

namespace platform {

class LocalAttribution : public IAttribution {
 public:
  bool isStopped() const override { return stopped_; }
  void setStopped(bool stopped) { stopped_ = stopped; }
  void sendEvent(const std::string& name, const std::map<std::string, std::string>& params) override;
  void startAdRevenue(const std::vector<std::string>& adTypes) override;
  void logAdRevenue(const std::string& networkLabel, MediationNetworkType networkType, double amount,
                    const std::string& currency, const std::vector<std::pair<std::string, std::string>>& params) override;
  bool adRevenueStarted() const { return adRevenueStarted_; }
  const JsonLinesRecorder& recorder() const { return recorder_; }

 private:
  bool stopped_ = false;
  bool adRevenueStarted_ = false;
  JsonLinesRecorder recorder_{"attribution.jsonl"};
};

}  // namespace platform
