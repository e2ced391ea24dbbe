#pragma once
// The SDK's three counters register themselves from their own source files, which a static-library
// link leaves out when nothing refers to them. Code that needs the counters in the program (the
// retention state read by every message) refers to this one symbol.

namespace orvex {

struct OrvexCounters {
  static const bool* const Linked[3];
};

}  // namespace orvex
