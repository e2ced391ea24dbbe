#include "analytics/messages/OrvexTransport.h"

#include <atomic>

namespace orvex {

namespace {
CurlTransport& Curl() {
  static CurlTransport* curl = new CurlTransport;  // used by SDK threads during static destruction
  return *curl;
}
std::atomic<IOrvexTransport*> installed{nullptr};
}  // namespace

IOrvexTransport& Transport() {
  IOrvexTransport* transport = installed.load(std::memory_order_acquire);
  return transport ? *transport : Curl();
}

void SetTransport(IOrvexTransport* transport) { installed.store(transport, std::memory_order_release); }

}  // namespace orvex
