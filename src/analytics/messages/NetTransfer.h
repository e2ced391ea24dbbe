#pragma once
// One HTTP exchange over libcurl, run on the calling thread: the shared transport under
// OrvexNetUtils. Every exchange has its own easy and multi handle (curl handles are never shared
// between threads); libcurl is initialised once, on first use, thread-safely.
//
// Safe defaults: only http and https, TLS peer and host verification on (TLS 1.2 at least),
// redirects off unless asked for, no proxy for loopback addresses (whatever the proxy variables
// say), no signals, a cap on the answer size.
//
// Quitting: AbortAll() makes every exchange in flight fail within a few milliseconds (the curl
// progress callback aborts the transfer and a wake-up ends the current wait) and every later one
// fail at once, all with OrvexAbandonedException, until Reset(). One exchange alone is abandoned
// the same way when its request's `abandon` flag is set and WakeAll() is called. An exchange whose
// answer had fully arrived is returned, not abandoned.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace orvex {

struct NetRequest {
  std::string method = "GET";  // an upper-case token: GET, POST, PUT, ...
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;         // sent when not empty
  std::string contentType;  // for the body
  std::chrono::milliseconds timeout{100000};  // for the whole exchange; must be above 0
  std::size_t maxBytes = 1u << 20;            // larger answers fail with OrvexResponseTooLargeException
  long maxRedirects = 0;                      // 0: a 3xx answer is returned as it is
  bool freshConnection = false;               // a new connection, closed afterwards
  const std::atomic<bool>* abandon = nullptr;  // when set and true: give up (OrvexAbandonedException)
};

class NetTransfer {
 public:
  // Receives the answer body in pieces; false stops the exchange (OrvexNetException). Must not throw.
  using Sink = std::function<bool(const char* data, std::size_t size)>;

  // Returns the status code of the answer. Throws OrvexConnectionException (no answer),
  // OrvexTimeoutException, OrvexResponseTooLargeException, or OrvexNetException for a request that
  // cannot be made (bad method or header) or a sink that stopped. Any thread may call it.
  static long Perform(const NetRequest& request, const Sink& sink);

  // Any thread may call these.
  static void AbortAll();
  static bool Aborting();
  // Ends the current wait of every exchange in flight, so each looks at its abandon flag at once.
  static void WakeAll();
  static void Reset();  // lets requests through again (tests; a continued application)
};

}  // namespace orvex
