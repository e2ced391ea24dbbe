#pragma once
// The installed vendor services and their local defaults, in one place:
//
//   service       interface      default             records to
//   AdNetwork     IAdNetwork     LocalAdNetwork      ads.jsonl
//   Attribution   IAttribution   LocalAttribution    attribution.jsonl
//   Analytics     IAnalytics     LocalAnalytics      analytics.jsonl
//
//   platform::AdNetwork::current().showRewarded(done, failed);
//   platform::AdNetwork::install(std::make_shared<platform::LocalAdNetwork>(platform::AdPolicy::fail));
#include "platform/LocalAdNetwork.h"
#include "platform/LocalAnalytics.h"
#include "platform/LocalAttribution.h"
#include "platform/ServiceSlot.h"

namespace platform {

using AdNetwork = ServiceSlot<IAdNetwork, LocalAdNetwork>;
using Attribution = ServiceSlot<IAttribution, LocalAttribution>;
using Analytics = ServiceSlot<IAnalytics, LocalAnalytics>;

}  // namespace platform
