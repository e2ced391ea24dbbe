#pragma once
// The SDK's HTTP utility: blocking requests on the calling thread (a pool worker, never the main
// thread), over the installed transport (OrvexTransport.h: libcurl unless a test installed
// another). Any thread may call any method.
//
// Errors (OrvexNetException.h): a status outside 2xx throws OrvexHttpStatusException whose text is
// the status name immediately followed by the body ("NotFound" + body); no answer throws
// OrvexConnectionException (OrvexTimeoutException when the timeout ran out); an answer above
// 1 MiB throws OrvexResponseTooLargeException.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvex {

class OrvexNetUtils {
 public:
  using Headers = std::vector<std::pair<std::string, std::string>>;

  static constexpr int kDefaultTimeoutSeconds = 100;        // what a timeout of 0 means
  static constexpr std::size_t kMaxResponseBytes = 1u << 20;  // DoRequest answers
  static constexpr std::size_t kMaxFileBytes = 64u << 20;     // GetFile downloads
  static constexpr std::size_t kMaxProbeBytes = 64u << 10;    // HasInternet reads no more

  // `jsonBody` is sent as "application/json; charset=utf-8" unless it is empty or white space
  // only (then no body). A timeout of 0 (or below) means 100 seconds. Redirects are not followed.
  static std::string DoRequest(const std::string& method, const std::string& url, const Headers& headers,
                               const std::string& jsonBody, int timeoutSeconds);
  static std::string DoRequest(const std::string& method, const std::string& url, const Headers& headers,
                               int timeoutSeconds);
  static std::string DoRequest(const std::string& method, const std::string& url, const std::string& jsonBody,
                               int timeoutSeconds);
  static std::string DoRequest(const std::string& method, const std::string& url, int timeoutSeconds);
  // The same with a finer timeout (0 or below: 100 seconds). While `abandon` is set and true the
  // request is given up (OrvexAbandonedException); WakeRequests() makes one in flight notice at once.
  static std::string DoRequest(const std::string& method, const std::string& url, const Headers& headers,
                               const std::string& jsonBody, std::chrono::milliseconds timeout,
                               const std::atomic<bool>* abandon = nullptr);

  // Downloads `url` (GET, up to 5 redirects, at most 64 MiB) into `destination`. The bytes go to a
  // temporary file beside it (mode 0600) that is renamed over `destination` only when the whole
  // answer arrived with a 2xx status, so a failed download leaves no file and keeps an older one.
  static void GetFile(const std::string& url, const std::string& destination,
                      std::chrono::milliseconds timeout = std::chrono::seconds(kDefaultTimeoutSeconds));

  // False at once for a null `url` (which is not requested itself). Otherwise one GET without
  // keep-alive to the probe address for the user-interface culture (OrvexEndpoints::ProbeUrlFor):
  // true for any answer, false for no answer within `timeoutMs` (0 or below: 100 s) or no probe.
  static bool HasInternet(int timeoutMs, const std::optional<std::string>& url);
  static bool HasInternet(int timeoutMs, const std::optional<std::string>& url, std::string_view cultureName);
  // From LC_ALL, LC_MESSAGES or LANG, as "zh-CN"; "" for the C locale or none.
  static std::string UiCultureName();

  // Quitting: every request in flight and every later one fails at once with
  // OrvexAbandonedException (an OrvexConnectionException), until Reset().
  static void AbortAll();
  static void WakeRequests();
  static bool IsAborting();
  static void Reset();
};

}  // namespace orvex
