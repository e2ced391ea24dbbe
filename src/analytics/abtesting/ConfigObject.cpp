/*
 * Builds configuration entries from a name and value or from a received entry, and writes them as
 * JSON.
 */
#include "analytics/abtesting/ConfigObject.h"

#include "analytics/abtesting/ReceiveConfigObject.h"

namespace orvex {

ConfigObject::ConfigObject(std::string name, OrvexJson::Json value) : Name(std::move(name)), Value(std::move(value)) {}

ConfigObject::ConfigObject(const ReceiveConfigObject& received) : Name(received.Name), Value(received.Value) {}

void to_json(OrvexJson::Json& j, const ConfigObject& o) {
  // Starting from a new object discards whatever j held before.
  j = OrvexJson::Json::object();
  j["name"] = o.Name;
  j["value"] = o.Value;
}

}  // namespace orvex
