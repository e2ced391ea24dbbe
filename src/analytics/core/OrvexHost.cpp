/*
 * Holds the one process-wide host pointer, without owning it; release and acquire let other
 * threads see a fully built host.
 */
#include "analytics/core/OrvexHost.h"

#include <atomic>
#include <stdexcept>

namespace orvex {

namespace {
std::atomic<IOrvexHost*> g_host{nullptr};
}

void SetHost(IOrvexHost* host) { g_host.store(host, std::memory_order_release); }

IOrvexHost* TryHost() { return g_host.load(std::memory_order_acquire); }

IOrvexHost& Host() {
  IOrvexHost* host = TryHost();
  if (!host) throw std::logic_error("No Orvex host installed");
  return *host;
}

}  // namespace orvex
