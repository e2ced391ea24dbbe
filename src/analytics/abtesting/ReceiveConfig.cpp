/*
 * Reads an answer into a ReceiveConfig, checking the form as it goes, and writes one back for
 * storage. The reading helpers are templates because two JSON types arrive: nlohmann::json from
 * Parse and OrvexJson::Json from a stored answer. Read handles the outer object and passes each
 * entry to ReadEntry, which bounds the value with CheckValueShape before copying it. Any violation
 * throws, so no partly read answer is returned.
 */
#include "analytics/abtesting/ReceiveConfig.h"

#include <cctype>
#include <stdexcept>
#include <utility>

namespace orvex {

namespace {

using Json = OrvexJson::Json;

[[noreturn]] void Unreadable(const std::string& why) { throw std::invalid_argument("Unreadable A/B configuration: " + why); }

bool IsFlagKey(const std::string& key) {
  static constexpr char kFlag[] = "abtesting";
  // sizeof counts the terminating zero, so the length compared is 9.
  if (key.size() != sizeof(kFlag) - 1) return false;
  for (std::size_t i = 0; i < key.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(key[i])) != kFlag[i]) return false;
  return true;
}

// Iterative on purpose: the value comes from outside, and a recursive walk of a deep one would
// exhaust the stack.
template <class J>
void CheckValueShape(const J& value) {
  // Each stack item pairs a value with its level, starting at 1. In [[1]] the outer array is level
  // 1 and the inner one level 2, while the number is skipped because only arrays and objects
  // count.
  std::vector<std::pair<const J*, int>> stack{{&value, 1}};
  while (!stack.empty()) {
    const auto [v, depth] = stack.back();
    stack.pop_back();
    if (!v->is_structured()) continue;
    if (depth > ReceiveConfig::MaxValueDepth) Unreadable("an entry value nests deeper than 16 levels");
    if (v->is_object() && v->size() > ReceiveConfig::MaxValueMembers)
      Unreadable("an object in an entry value has more than 256 members");
    for (const auto& child : *v) stack.emplace_back(&child, depth + 1);
  }
}

template <class J>
std::string OptionalString(const J& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return {};
  if (!it->is_string()) Unreadable(std::string("\"") + key + "\" is not a string");
  return it->template get<std::string>();
}

template <class J>
ReceiveConfigObject ReadEntry(const J& entry) {
  if (!entry.is_object()) Unreadable("an entry of \"configs\" is not an object");
  ReceiveConfigObject out;
  out.Name = OptionalString(entry, "name");
  if (const auto it = entry.find("value"); it != entry.end()) {
    // Checked before the copy below, so a value that is too deep is refused before anything walks
    // it recursively.
    CheckValueShape(*it);
    out.Value = Json(*it);
  }
  // Every member is scanned because the flag's letter case varies. {"abTesting": false,
  // "ABTesting": true} is flagged, and since the loop does not stop at the first true, a later
  // flag of the wrong type still makes the answer unreadable.
  for (const auto& [key, flag] : entry.items()) {
    if (!IsFlagKey(key)) continue;
    if (flag.is_boolean()) {
      out.AbTesting = out.AbTesting || flag.template get<bool>();
    } else if (!flag.is_null()) {
      Unreadable("the A/B flag of an entry is not a boolean");
    }
  }
  return out;
}

template <class J>
ReceiveConfig Read(const J& j) {
  if (!j.is_object()) Unreadable("the answer is not a JSON object");
  ReceiveConfig out;
  out.RunningAbTesting = OptionalString(j, "runningABTesting");
  if (const auto it = j.find("configs"); it != j.end() && !it->is_null()) {
    if (!it->is_array()) Unreadable("\"configs\" is not an array");
    out.Configs.reserve(it->size());
    for (const auto& entry : *it) out.Configs.push_back(ReadEntry(entry));
  }
  return out;
}

}  // namespace

ReceiveConfig ReceiveConfig::Parse(const std::string& text) { return Read(nlohmann::json::parse(text)); }

void to_json(Json& j, const ReceiveConfig& config) {
  // These keys must stay the ones Read looks up, or a stored answer would come back empty.
  j = Json::object();
  j["runningABTesting"] = config.RunningAbTesting;
  j["configs"] = config.Configs;
}

// The assignment happens only after Read returns, so config is unchanged when it throws.
void from_json(const Json& j, ReceiveConfig& config) { config = Read(j); }

void from_json(const nlohmann::json& j, ReceiveConfig& config) { config = Read(j); }

}  // namespace orvex
