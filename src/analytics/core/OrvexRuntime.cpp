#include "analytics/core/OrvexRuntime.h"

namespace orvex {

OrvexRuntime& OrvexRuntime::Get() {
  static OrvexRuntime* runtime = new OrvexRuntime;  // never destroyed, see the header
  return *runtime;
}

}  // namespace orvex
