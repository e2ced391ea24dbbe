#include "analytics/messages/OrvexTransport.h"

#include "analytics/core/OrvexRuntime.h"

namespace orvex {

namespace {
CurlTransport& Curl() {
  static CurlTransport* curl = new CurlTransport;  // used by SDK threads during static destruction
  return *curl;
}
}  // namespace

IOrvexTransport& Transport() {
  IOrvexTransport* transport = OrvexRuntime::Get().InstalledTransport();
  return transport ? *transport : Curl();
}

void SetTransport(IOrvexTransport* transport) { OrvexRuntime::Get().SetTransport(transport); }

}  // namespace orvex
