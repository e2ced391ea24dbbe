#pragma once
// The installed vendor services and their local defaults, in one place:
//
//   service         interface        default              records to
//   AdNetwork       IAdNetwork       LocalAdNetwork       ads.jsonl
//   AppOpenAds      IAppOpenAds      LocalAppOpenAds      ads.jsonl
//   Attribution     IAttribution     LocalAttribution     attribution.jsonl
//   Analytics       IAnalytics       LocalAnalytics       analytics.jsonl
//   Notifications   INotifications   LocalNotifications   notifications.jsonl
//
//   platform::AdNetwork::current().isRewardedVideoAvailable();
//   platform::AdNetwork::install(std::make_shared<platform::LocalAdNetwork>(platform::AdPolicy::fail));
#include "platform/LocalAdNetwork.h"
#include "platform/LocalAnalytics.h"
#include "platform/LocalAppOpenAds.h"
#include "platform/LocalAttribution.h"
#include "platform/LocalNotifications.h"
#include "platform/ServiceSlot.h"

namespace platform {

using AdNetwork = ServiceSlot<IAdNetwork, LocalAdNetwork>;
using AppOpenAds = ServiceSlot<IAppOpenAds, LocalAppOpenAds>;
using Attribution = ServiceSlot<IAttribution, LocalAttribution>;
using Analytics = ServiceSlot<IAnalytics, LocalAnalytics>;
using Notifications = ServiceSlot<INotifications, LocalNotifications>;

}  // namespace platform
