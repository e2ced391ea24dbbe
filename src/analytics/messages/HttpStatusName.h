#pragma once
// The conventional enumeration name of an HTTP status code ("NotFound" for 404), used as the head
// of the SDK's status error texts; the decimal number for a code without a name.
#include <string>

namespace orvex {

std::string HttpStatusName(int status);

}  // namespace orvex
