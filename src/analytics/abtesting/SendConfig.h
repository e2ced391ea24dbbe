#pragma once
// The request of the A/B fetch and its exchange with the A/B service.
//
// Body (compact JSON, members in this order):
//   {"NumberOfVideo": -1, "Level": -1, "createdDate": <"CREATE_DATE">,
//    "runningABTesting": <the test identifier in force>,
//    "properties": [{"name": "deviceName", "value": <device model>},
//                   {"name": "numberOfVideos", "value": "-1"},
//                   {"name": "platform", "value": <platform name as the engine reports it>},
//                   {"name": "appversion", "value": <application version>},
//                   {"name": "level", "value": "-1"}],
//    "abTestingConfigs": [<the A/B-test entries in force>, ...]}
// posted to ServerURL() with the one header "Game-Id": <application package identifier>.
// "CREATE_DATE" is the seconds since 1970 UTC of the first request on the device, stored on first use
// and never changed.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "analytics/abtesting/ConfigObject.h"
#include "analytics/abtesting/ReceiveConfig.h"
#include "analytics/core/OrvexJson.h"

namespace orvex {

class SendConfig {
 public:
  static constexpr const char* CreateDateKey = "CREATE_DATE";
  static constexpr const char* Path = "/kapigateway/abtestingservice/rmconfigs/getRemoteConfigsByFilters";

  // The A/B service base address (OrvexEndpoints::AbUrl) followed by Path; "" when no address is set.
  static std::string ServerURL();

  // Set to -1 whenever a request is built; nothing else sets them.
  static inline std::atomic<int> NumberOfVideo{-1};
  static inline std::atomic<int> Level{-1};

  // Pool worker. Builds the request: reads (or stores) "CREATE_DATE" and asks the main thread for the
  // device properties. Throws ThreadException when the preference store or the main thread does not
  // answer within about a second.
  SendConfig();

  std::int64_t CreatedDate = 0;
  std::string RunningAbTesting;
  std::vector<ConfigObject> Properties;
  std::vector<ConfigObject> AbTestingConfigs;

  OrvexJson::Json ToJson() const;
  std::string Body() const;  // ToJson() as compact text

  // Pool worker; blocks up to the timeout (100 s). Asks the main thread for the header, writes the
  // body and then the answer as information lines, posts, and reads the answer. Throws on any
  // failure: ThreadException (main thread), OrvexConnectionException (no A/B address, no
  // connection, quitting; OrvexTimeoutException for the timeout), OrvexHttpStatusException (status
  // outside 2xx), OrvexResponseTooLargeException, or the reading error of an unreadable answer.
  ReceiveConfig Connect() const;

  // Any thread. The request's time limit; 0 (the default) means 100 seconds. Tests shorten it.
  static void SetTimeout(std::chrono::milliseconds timeout);
  static std::chrono::milliseconds Timeout();
};

}  // namespace orvex
