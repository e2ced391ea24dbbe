#pragma once
// The A/B service's answer: {"runningABTesting": "<test id>", "configs": [entry, ...]}, each entry
// {"name": ..., "value": <any JSON>, "abTesting": true|false}. The same form, with the flag written
// "AbTesting", is what the SDK stores under "ORVEX_CONFIG". Value type; any thread.
//
// Reading (numbers are contract):
//  - the answer must be a JSON object; unknown members are ignored;
//  - "runningABTesting": a string, or absent/null for "" ; "configs": an array, or absent/null for none;
//  - each entry an object: "name" a string (absent/null: ""), "value" any JSON value (absent: null),
//    the flag a boolean (absent/null: false) under a key equal to "abTesting" in any letter case;
//    with several such keys the entry is flagged when any of them is true;
//  - an entry value nests arrays and objects at most MaxValueDepth (16) levels deep and no object in it
//    has more than MaxValueMembers (256) members: the values are configuration, not documents, and
//    the bounds keep every later copy, write and store of them cheap and shallow;
//  - anything else makes the whole answer unreadable (std::invalid_argument, or the JSON library's
//    parse error for text that is not JSON), so a malformed answer never half-applies.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analytics/abtesting/ReceiveConfigObject.h"
#include "analytics/core/OrvexJson.h"

namespace orvex {

class ReceiveConfig {
 public:
  static constexpr int MaxValueDepth = 16;
  static constexpr std::size_t MaxValueMembers = 256;

  // Reads an answer text. Objects are parsed into sorted maps (member lookup and insertion stay
  // logarithmic whatever the service sends), so the members of an object-valued entry come out in
  // name order. Throws std::exception when the text is unreadable (see above).
  static ReceiveConfig Parse(const std::string& text);

  std::string RunningAbTesting;
  std::vector<ReceiveConfigObject> Configs;
};

// For OrvexJson / the preference store: the stored answer is read and written through these.
void to_json(OrvexJson::Json& j, const ReceiveConfig& config);
void from_json(const OrvexJson::Json& j, ReceiveConfig& config);
void from_json(const nlohmann::json& j, ReceiveConfig& config);

}  // namespace orvex
