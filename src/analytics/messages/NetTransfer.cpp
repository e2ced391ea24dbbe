/*
 * Runs one HTTP request on the calling thread by driving a curl multi handle until the transfer
 * ends or is abandoned. Perform checks the request, sets the curl options, registers its multi
 * handle in a shared set and then alternates between moving data and waiting. curl hands the
 * answer to onData, which counts it and passes it to the caller's sink, while onProgress lets curl
 * notice an abandon in the middle of a transfer. AbortAll and WakeAll reach waiting threads
 * through the shared set, and the outcome becomes either a status code or an exception.
 */
#include "analytics/messages/NetTransfer.h"

#include <curl/curl.h>

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <unordered_set>

#include "analytics/messages/OrvexNetException.h"

namespace orvex {

namespace {

std::atomic<bool> gAborting{false};
// Guards gActive; gAborting is atomic and is read without it.
std::mutex gActiveMutex;
std::unordered_set<CURLM*> gActive;  // multi handles of the exchanges in flight, to wake on abort

constexpr int kPollSliceMs = 100;  // a safety net: AbortAll also wakes the wait at once

void ensureCurlGlobal() {
  // Never cleaned up: exchanges on other threads may still run while the process exits.
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  // The result is kept for the whole process, so after a failed initialisation each later call
  // throws here without trying again.
  if (!initialised) throw OrvexNetException("the HTTP library could not be initialised");
}

// Loopback is never proxied; the user's own no_proxy list still applies to other hosts.
const std::string& noProxyList() {
  // Built once, so later changes to the environment go unnoticed. Setting the option replaces
  // curl's own reading of the variable, hence the merge by hand: with no_proxy set to "a.test" the
  // list ends in ",a.test". The lower-case name wins when both are set.
  static const std::string list = [] {
    std::string l = "localhost,127.0.0.1,::1";
    for (const char* name : {"no_proxy", "NO_PROXY"}) {
      const char* v = std::getenv(name);
      if (v && *v) {
        l += ",";
        l += v;
        break;
      }
    }
    return l;
  }();
  return list;
}

// The address without its query, for error texts (a query may carry something private).
std::string shownUrl(const std::string& url) { return url.substr(0, url.find_first_of("?#")); }

// With upperOnly even digits and hyphens fail, so "GET" passes and "get" does not. Otherwise a
// header name like "X-Id" passes, but one with a space, colon or line break does not.
bool isToken(const std::string& s, bool upperOnly) {
  if (s.empty()) return false;
  for (unsigned char c : s) {
    bool ok = upperOnly ? (c >= 'A' && c <= 'Z') : (std::isalnum(c) || std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos);
    if (!ok) return false;
  }
  return true;
}

// A carriage return or line feed would end the header line and start another. Tabs, bytes from
// 0x80 up and an empty value pass.
bool isHeaderValue(const std::string& s) {
  for (unsigned char c : s)
    if ((c < 0x20 && c != '\t') || c == 0x7f) return false;
  return true;
}

// State shared with the curl callbacks. It only refers to the request and sink, so it must not
// outlive the Perform call. The two flags record why onData stopped, since curl reports the same
// write error for both.
struct Exchange {
  const NetRequest& request;
  const NetTransfer::Sink& sink;
  std::size_t received = 0;
  bool tooLarge = false;
  bool sinkStopped = false;
};

size_t onData(char* data, size_t size, size_t count, void* user) {
  auto* x = static_cast<Exchange*>(user);
  size_t len = size * count;
  // The piece that crosses the limit is not delivered at all, though earlier ones were: with a
  // limit of 1000 and 900 received, a piece of 200 is refused, while one of 100 still fits.
  if (x->received + len > x->request.maxBytes) {
    x->tooLarge = true;
    return 0;  // anything but len fails the transfer with CURLE_WRITE_ERROR
  }
  x->received += len;
  bool ok = false;
  // An exception must not pass through curl's C frames, so a throwing sink counts as one that
  // returned false.
  try {
    ok = x->sink(data, len);
  } catch (...) {
  }
  if (!ok) {
    x->sinkStopped = true;
    return 0;
  }
  return len;
}

bool abandoned(const NetRequest& request) {
  return gAborting.load() || (request.abandon && request.abandon->load());
}

// A nonzero return makes curl end the transfer with CURLE_ABORTED_BY_CALLBACK.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return abandoned(static_cast<Exchange*>(user)->request) ? 1 : 0;
}

struct Handles {
  CURL* easy = curl_easy_init();
  CURLM* multi = curl_multi_init();
  curl_slist* headers = nullptr;
  bool added = false;
  // The order matters: the multi handle leaves gActive first, so WakeAll cannot touch it once it
  // is being destroyed, and the header list goes last because curl uses it without copying.
  ~Handles() {
    if (added) {
      std::lock_guard<std::mutex> lock(gActiveMutex);
      gActive.erase(multi);
    }
    if (added) curl_multi_remove_handle(multi, easy);
    if (easy) curl_easy_cleanup(easy);
    if (multi) curl_multi_cleanup(multi);
    curl_slist_free_all(headers);
  }
  void addHeader(const std::string& line) {
    // A failed append returns null and leaves the old list intact, so the head is replaced only on
    // success and the destructor can still free it.
    curl_slist* next = curl_slist_append(headers, line.c_str());
    if (!next) throw OrvexNetException("out of memory building the request headers");
    headers = next;
  }
};

[[noreturn]] void throwAborted(const std::string& url) {
  throw OrvexAbandonedException("Request to " + shownUrl(url) + " abandoned: " +
                                (gAborting.load() ? "the application is quitting" : "the application stops"));
}

}  // namespace

long NetTransfer::Perform(const NetRequest& request, const Sink& sink) {
  ensureCurlGlobal();
  if (abandoned(request)) throwAborted(request.url);
  if (!isToken(request.method, true)) throw OrvexNetException("invalid HTTP method \"" + request.method + "\"");
  if (request.timeout.count() <= 0) throw OrvexNetException("the request timeout must be above 0");
  for (const auto& [name, value] : request.headers)
    if (!isToken(name, false) || !isHeaderValue(value))
      throw OrvexNetException("invalid HTTP header \"" + name + "\"");

  Handles h;
  if (!h.easy || !h.multi) throw OrvexNetException("the HTTP library could not create a request");
  Exchange x{request, sink};
  char error[CURL_ERROR_SIZE] = "";
  CURL* e = h.easy;
  curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_NOPROXY, noProxyList().c_str());
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onData);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &x);
  curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, onProgress);
  curl_easy_setopt(e, CURLOPT_XFERINFODATA, &x);
  // This refuses an answer whose announced length is too large; onData covers those that announce
  // none.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
  if (request.maxRedirects > 0) {
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, request.maxRedirects);
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  }
  if (request.freshConnection) {
    curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
    h.addHeader("Connection: close");
  }

  if (!request.body.empty()) {
    // curl does not copy these bytes, so the request's body must stay unchanged until the exchange
    // ends.
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    // Setting the post fields makes curl send a POST, so another method, such as PUT, only
    // replaces the name.
    if (request.method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    if (!request.contentType.empty()) h.addHeader("Content-Type: " + request.contentType);
  } else if (request.method == "GET") {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  } else if (request.method == "HEAD") {
    curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
  } else if (request.method == "POST") {
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, "");
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(0));
    h.addHeader("Content-Type:");  // no body, no media type (curl would name a form)
  } else {
    curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  }
  h.addHeader("Expect:");  // no 100-continue round trip before larger bodies
  for (const auto& [name, value] : request.headers) h.addHeader(name + ": " + value);
  // Set once the list is complete, because the first append changes the head from null.
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, h.headers);

  if (curl_multi_add_handle(h.multi, e) != CURLM_OK) throw OrvexNetException("the HTTP library could not start a request");
  // Set before the insert, so that the destructor detaches the easy handle even if the insert
  // throws.
  h.added = true;
  {
    std::lock_guard<std::mutex> lock(gActiveMutex);
    gActive.insert(h.multi);
  }

  // Checked after registering: an abandon before this point is seen here, one after it wakes the poll.
  int running = 1;
  while (!abandoned(request)) {
    if (curl_multi_perform(h.multi, &running) != CURLM_OK || running == 0) break;
    // A wake-up sent just before this call is not lost: it makes the poll return at once.
    if (curl_multi_poll(h.multi, nullptr, 0, kPollSliceMs, nullptr) != CURLM_OK) break;
  }

  CURLcode result = CURLE_GOT_NOTHING;
  bool done = false;
  int queued = 0;
  while (CURLMsg* msg = curl_multi_info_read(h.multi, &queued)) {
    if (msg->msg == CURLMSG_DONE && msg->easy_handle == e) {
      result = msg->data.result;
      done = true;
    }
  }
  // An answer that arrived in full counts even when the abandon came meanwhile: sending it again
  // would post it twice.
  if (result == CURLE_ABORTED_BY_CALLBACK || (!done && abandoned(request))) throwAborted(request.url);
  const std::string url = shownUrl(request.url);
  if (!done) throw OrvexConnectionException("Request to " + url + " did not complete");
  // This check and the next come before the general one, which would report onData's refusals as
  // connection failures.
  if (x.tooLarge || result == CURLE_FILESIZE_EXCEEDED)
    throw OrvexResponseTooLargeException("The answer from " + url + " is larger than " +
                                         std::to_string(request.maxBytes) + " bytes");
  if (x.sinkStopped) throw OrvexNetException("The answer from " + url + " could not be stored");
  if (result == CURLE_OPERATION_TIMEDOUT)
    throw OrvexTimeoutException("Request to " + url + " timed out after " + std::to_string(request.timeout.count()) + " ms");
  if (result != CURLE_OK)
    throw OrvexConnectionException("Request to " + url + " failed: " + (error[0] ? error : curl_easy_strerror(result)));
  // An error status such as 404 is returned like any other; judging it is left to the caller.
  long status = 0;
  curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
  return status;
}

void NetTransfer::AbortAll() {
  // The flag is set before the wake-up, or a woken exchange could find nothing changed and wait
  // again.
  gAborting = true;
  WakeAll();
}

void NetTransfer::WakeAll() {
  // Holding the lock keeps each handle alive while it is woken, since the destructor needs it to
  // unregister.
  std::lock_guard<std::mutex> lock(gActiveMutex);
  for (CURLM* m : gActive) curl_multi_wakeup(m);
}

bool NetTransfer::Aborting() { return gAborting.load(); }

void NetTransfer::Reset() { gAborting = false; }

}  // namespace orvex
