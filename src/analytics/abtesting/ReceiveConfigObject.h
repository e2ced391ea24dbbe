#pragma once
// One entry of the A/B service's answer: a name, any JSON value and whether it belongs to the running
// A/B test. Read by ReceiveConfig (the flag under "abTesting" in any letter case); written back for
// the stored answer as {"name": ..., "value": ..., "AbTesting": ...}. Value type; any thread.
#include <string>

#include "analytics/core/OrvexJson.h"

namespace orvex {

class ReceiveConfigObject {
 public:
  ReceiveConfigObject() = default;
  ReceiveConfigObject(std::string name, OrvexJson::Json value, bool abTesting);

  std::string Name;
  OrvexJson::Json Value;
  bool AbTesting = false;
};

void to_json(OrvexJson::Json& j, const ReceiveConfigObject& o);

}  // namespace orvex
