/*
 * Builds an entry by moving its parts in and writes it under keys that ReceiveConfig's reader
 * accepts again.
 */
#include "analytics/abtesting/ReceiveConfigObject.h"

namespace orvex {

ReceiveConfigObject::ReceiveConfigObject(std::string name, OrvexJson::Json value, bool abTesting)
    : Name(std::move(name)), Value(std::move(value)), AbTesting(abTesting) {}

void to_json(OrvexJson::Json& j, const ReceiveConfigObject& o) {
  j = OrvexJson::Json::object();
  j["name"] = o.Name;
  j["value"] = o.Value;
  j["AbTesting"] = o.AbTesting;
}

}  // namespace orvex
