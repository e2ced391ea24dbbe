#pragma once
// One configuration entry as the SDK keeps and sends it: a name and any JSON value, written as
// {"name": ..., "value": ...}. Value type; any thread.
#include <string>

#include "analytics/core/OrvexJson.h"

namespace orvex {

class ReceiveConfigObject;

class ConfigObject {
 public:
  ConfigObject() = default;
  ConfigObject(std::string name, OrvexJson::Json value);
  // Copies the name and the value of a received entry (not its A/B flag).
  explicit ConfigObject(const ReceiveConfigObject& received);

  bool operator==(const ConfigObject& other) const { return Name == other.Name && Value == other.Value; }

  std::string Name;
  OrvexJson::Json Value;
};

void to_json(OrvexJson::Json& j, const ConfigObject& o);

}  // namespace orvex
