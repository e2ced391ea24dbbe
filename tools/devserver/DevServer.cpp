/*
 * Runs an HTTP listener on its own thread and answers requests on pool workers. A check before
 * routing guards the page and control routes; what those routes do not match goes to serve(),
 * which takes the fault for the path, settles the answer, records it, and only then waits, drops
 * the connection or replies. The recorder, the fault table and the A/B source are shared by all
 * workers and outlive a stop. start() and stop() exclude each other through one mutex, and
 * stopping raises a flag that waiting requests watch before the listener is joined.
 */
#include "devserver/DevServer.h"

#include <strings.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "devserver/DevPage.h"
#include "devserver/GrowingThreadPool.h"
#include "devserver/LoopbackAddress.h"
#include "devserver/LoopbackHttpServer.h"
#include "devserver/WarehousePaths.h"

namespace devserver {

namespace {

constexpr std::size_t kMaxBodyBytes = 8u << 20;  // larger requests get 413
constexpr std::size_t kLoggedBodyBytes = 300;

// Headers the HTTP library adds to every request for its handlers; they were not sent.
constexpr const char* kPseudoHeaders[] = {"REMOTE_ADDR", "REMOTE_PORT", "LOCAL_ADDR", "LOCAL_PORT"};

// Fills in what the client sent; serve() adds the status and the fault mark later. The query is
// cut from the raw target, so it stays as sent: "/a?x=%20" gives "x=%20".
RecordedRequest recordOf(const httplib::Request& req) {
  RecordedRequest r;
  r.method = req.method;
  r.path = req.path;
  auto q = req.target.find('?');
  if (q != std::string::npos) r.query = req.target.substr(q + 1);
  for (const auto& [k, v] : req.headers) r.headers.emplace_back(k, v);
  // The library appends its own entries after any sent under the same name: drop the last of each.
  for (const char* pseudo : kPseudoHeaders) {
    for (auto it = r.headers.rbegin(); it != r.headers.rend(); ++it) {
      if (strcasecmp(it->first.c_str(), pseudo) == 0) {
        // A reverse iterator refers to the element before its base(), so the base of the next one
        // points at the entry itself. The erase invalidates the iterators in use, hence the break
        // right after it.
        r.headers.erase(std::next(it).base());
        break;
      }
    }
  }
  r.body = req.body;
  r.timeMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                 std::chrono::system_clock::now().time_since_epoch()).count();
  return r;
}

// A query value as a count; `fallback` when absent or not a plain decimal number.
std::uint64_t countParam(const httplib::Request& req, const char* key, std::uint64_t fallback) {
  if (!req.has_param(key)) return fallback;
  const std::string v = req.get_param_value(key);
  // Nineteen digits reach at most 9999999999999999999, below the 64-bit maximum of
  // 18446744073709551615, so the conversion cannot overflow. The digit test also turns away "-1"
  // and " 5", which strtoull would accept.
  if (v.empty() || v.size() > 19 || v.find_first_not_of("0123456789") != std::string::npos) return fallback;
  return std::strtoull(v.c_str(), nullptr, 10);
}

// Gives the start of a body as a quoted JSON string with a space in front, ready to append to a
// log line. Quoting escapes line breaks, so one request stays on one line.
std::string shortBody(const std::string& body) {
  if (body.empty()) return "";
  std::string cut = body.size() > kLoggedBodyBytes ? body.substr(0, kLoggedBodyBytes) + "..." : body;
  // The cut may fall inside a multi-byte character, and bodies may be binary. The default handler
  // would throw on such bytes; this one puts a replacement character there.
  return " " + nlohmann::json(cut).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void answerJson(httplib::Response& res, int status, const std::string& body) {
  res.status = status;
  res.set_content(body, "application/json");
}

void answerError(httplib::Response& res, const std::string& reason) {
  answerJson(res, 400, nlohmann::json{{"error", reason}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace

DevServer::DevServer() : DevServer(Options{}) {}

// ab_ reads options_.abFile, not the parameter, which has been moved from by then. This relies on
// options_ being declared before ab_ in the class.
DevServer::DevServer(Options options) : options_(std::move(options)), ab_(options_.abFile) {}

// Destroying a std::thread that is still joinable ends the program, so the listener must be joined
// first.
DevServer::~DevServer() { stop(); }

// The server is built in a local pointer and stored in http_ only once it listens. A throw on the
// way therefore leaves the service stopped, and start() can be called again.
int DevServer::start(int port) {
  std::lock_guard<std::mutex> life(lifeMutex_);
  if (http_) throw std::runtime_error("the development service is already running");
  if (port < 0 || port > 65535) throw std::runtime_error("port " + std::to_string(port) + " is out of range");
  const std::string& host = options_.host;
  if (!options_.allowNonLoopback && !isLoopbackAddress(host))
    throw std::runtime_error(host + " is not a loopback address; the development service listens on this machine only "
                             "unless allowed explicitly");
  stopping_ = false;
  auto http = std::make_unique<LoopbackHttpServer>(stopping_);
  http->new_task_queue = [] { return new GrowingThreadPool(kMaxWorkers); };
  http->set_payload_max_length(kMaxBodyBytes);
  http->set_keep_alive_max_count(LoopbackHttpServer::kMaxRequestsPerConnection);
  // The library takes whole seconds here, hence the division.
  http->set_keep_alive_timeout(LoopbackHttpServer::kKeepAliveMs / 1000);
  // SO_REUSEADDR only: the library's default SO_REUSEPORT would let a second service share the port.
  http->set_socket_options([](socket_t s) {
    int yes = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  // Routes go in before the listener starts, because workers read the route list without a lock.
  routes(*http);
  // bind_to_any_port returns the port chosen, while bind_to_port returns only success or failure.
  // Mapping the latter to the port or -1 lets one test below cover both.
  int bound = port == 0 ? http->bind_to_any_port(host) : (http->bind_to_port(host, port) ? port : -1);
  if (bound <= 0) throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port));
  http->widenBacklog();
  // The thread keeps the raw pointer. Moving the unique_ptr below does not move the server itself,
  // and stop() joins this thread before destroying it.
  listener_ = std::thread([h = http.get()] { h->listen_after_bind(); });
  // The library's stop() only ends a listener that has begun its loop: wait for that (microseconds).
  for (int i = 0; i < 5000 && !http->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  http_ = std::move(http);
  // running() and port() look only at this value, so it is set once everything else is in place.
  port_ = bound;
  return bound;
}

void DevServer::stop() {
  std::lock_guard<std::mutex> life(lifeMutex_);
  if (!http_) return;
  {
    std::lock_guard<std::mutex> lock(waitMutex_);
    // Set under the mutex the waiters hold while testing the flag. Otherwise a waiter could test
    // it, miss the notification and sleep on for the rest of its slice.
    stopping_ = true;
  }
  waitCv_.notify_all();
  http_->stop();
  if (listener_.joinable()) listener_.join();  // returns once every worker has finished
  // Only after the join, since workers use the server until they finish.
  http_.reset();
  port_ = 0;
  stopping_ = false;
}

// Reads the atomic port without lifeMutex_, so it does not block while a start or stop is in
// progress. During a stop it stays true until the listener has been joined.
bool DevServer::running() const { return port_.load() != 0; }
int DevServer::port() const { return port_.load(); }
std::string DevServer::baseUrl() const {
  // A wildcard address is reached through loopback; an IPv6 address goes in brackets.
  std::string host = options_.host;
  if (host == "0.0.0.0" || host == "::" || host.empty()) host = "127.0.0.1";
  if (host.find(':') != std::string::npos) host = "[" + host + "]";
  // When the service is not running the port is 0, so the address ends in ":0".
  return "http://" + host + ":" + std::to_string(port_.load());
}

std::vector<RecordedRequest> DevServer::records() const { return recorder_.all(); }
std::vector<RecordedRequest> DevServer::records(const std::string& path) const { return recorder_.forPath(path); }
bool DevServer::waitForRecords(std::size_t count, std::chrono::milliseconds timeout, const std::string& path) const {
  return recorder_.waitFor(count, timeout, path);
}
void DevServer::clearRecords() { recorder_.clear(); }

void DevServer::setFault(const std::string& path, const Fault& fault) { faults_.set(path, fault); }
void DevServer::clearFault(const std::string& path) { faults_.clear(path); }
void DevServer::clearFaults() { faults_.clearAll(); }

void DevServer::setAbAnswer(std::string text) { ab_.set(std::move(text)); }
void DevServer::clearAbAnswer() { ab_.clear(); }

// The library tries the handlers of a method in the order they were added and takes the first
// match, so the ".*" routes must come last or they would swallow the control routes.
void DevServer::routes(LoopbackHttpServer& http) {
  http.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    // rfind with position 0 is a prefix test: "/_live" passes, "/log/_live" does not.
    const bool control = req.path == "/" || req.path == "/favicon.ico" || req.path.rfind("/_", 0) == 0;
    // Unhandled lets normal routing go on; Handled, below, ends the request with the answer set
    // here.
    if (!control || fromThisMachine(req)) return httplib::Server::HandlerResponse::Unhandled;
    log(req.method + " " + req.path + " refused: the request names another host or comes from another origin");
    answerJson(res, 403, nlohmann::json{{"error", "the development service answers this machine only"}}.dump());
    return httplib::Server::HandlerResponse::Handled;
  });

  http.Get("/", [](const httplib::Request&, httplib::Response& res) {
    const PageAsset& page = pageAsset("/");
    res.set_content(page.text.data(), page.text.size(), page.type);
  });
  http.Get("/_page/.*", [](const httplib::Request& req, httplib::Response& res) {
    const PageAsset& asset = pageAsset(req.path);
    // An unknown name below /_page/ ends here with 404 and does not reach serve(), so it is not
    // recorded.
    if (asset.text.empty()) return answerJson(res, 404, R"({"error":"no such file"})");
    res.set_content(asset.text.data(), asset.text.size(), asset.type);
  });
  // Browsers ask for an icon with the page; it is not a message.
  http.Get("/favicon.ico", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
  http.Get("/_live", [this](const httplib::Request& req, httplib::Response& res) { answerJson(res, 200, liveJson(req)); });

  http.Get("/_records", [this](const httplib::Request& req, httplib::Response& res) {
    // Without a usable `limit` the count becomes the largest size_t, which in practice means no
    // limit.
    answerJson(res, 200,
               recorder_.toJson(req.get_param_value("path"), countParam(req, "since", 0),
                                countParam(req, "limit", std::numeric_limits<std::size_t>::max())));
  });
  auto clearRecordsRoute = [this](const httplib::Request&, httplib::Response& res) {
    recorder_.clear();
    answerJson(res, 200, kOkBody);
  };
  http.Delete("/_records", clearRecordsRoute);
  http.Post("/_records/clear", clearRecordsRoute);
  http.Get("/_faults", [this](const httplib::Request&, httplib::Response& res) { answerJson(res, 200, faults_.toJson()); });
  http.Delete("/_faults", [this](const httplib::Request&, httplib::Response& res) {
    faults_.clearAll();
    answerJson(res, 200, kOkBody);
  });
  http.Post("/_faults", [this](const httplib::Request& req, httplib::Response& res) { postFaults(req, res); });
  http.Get("/_ab", [this](const httplib::Request&, httplib::Response& res) {
    AbAnswerSource::Answer a = ab_.current();
    // The status is passed on as well, so an answer file that cannot be read shows up here as 500.
    answerJson(res, a.status, a.body);
  });
  http.Post("/_ab", [this](const httplib::Request& req, httplib::Response& res) {
    if (!nlohmann::json::accept(req.body)) log("POST /_ab: the new A/B answer is not JSON; serving it as given");
    ab_.set(req.body);
    answerJson(res, 200, kOkBody);
  });
  http.Delete("/_ab", [this](const httplib::Request&, httplib::Response& res) {
    ab_.clear();
    answerJson(res, 200, kOkBody);
  });

  auto any = [this](const httplib::Request& req, httplib::Response& res) { serve(req, res); };
  http.Get(".*", any);
  http.Post(".*", any);
  http.Put(".*", any);
  http.Patch(".*", any);
  http.Delete(".*", any);
}

bool DevServer::fromThisMachine(const httplib::Request& req) const {
  if (options_.allowNonLoopback && !isLoopbackAddress(options_.host)) return true;  // asked for explicitly
  const std::string host = req.get_header_value("Host");
  if (!host.empty() && !isLoopbackHostHeader(host)) return false;  // a foreign name resolved to this machine
  // Browsers name the page a request comes from; only the service's own page may use these routes.
  if (!req.has_header("Origin")) return true;
  return !host.empty() && req.get_header_value("Origin") == "http://" + host;
}

// Joins texts that are already JSON. They come from separate calls, so a request that arrives in
// between may show in one part and not yet in another.
std::string DevServer::liveJson(const httplib::Request& req) const {
  return R"({"summary":)" + recorder_.summaryJson() + R"(,"faults":)" + faults_.toJson() + R"(,"records":)" +
         recorder_.toJson({}, countParam(req, "since", 0), kLiveRecords, kLiveBodyBytes) + "}";
}

void DevServer::postFaults(const httplib::Request& req, httplib::Response& res) {
  std::vector<FaultSetting> settings;
  std::string error;
  // The whole body is parsed before the first setting is applied, so a refused body changes no
  // fault.
  if (!parseFaultSettings(req.body, settings, error)) return answerError(res, error);
  for (const auto& s : settings) {
    if (s.clear) faults_.clear(s.path);
    else faults_.set(s.path, s.fault);
    log("fault " + s.path + (s.clear ? " cleared" : " set " + s.fault.toJson().dump()));
  }
  answerJson(res, 200, faults_.toJson());
}

void DevServer::serve(const httplib::Request& req, httplib::Response& res) {
  RecordedRequest rec = recordOf(req);
  std::string line = rec.method + " " + rec.path + (rec.query.empty() ? "" : "?" + rec.query) +
                     (isKnownPath(rec.path) ? "" : " [unknown path]");
  // The log texts are built now because `rec` is moved into the recorder before they are written.
  const std::string body = shortBody(rec.body);

  // Taken once per request; the rest of the method works on this copy, so changing the fault
  // during a wait does not alter this answer.
  Fault fault = faults_.take(req.path);
  if (fault.delayMs > 0) line += " delay " + std::to_string(fault.delayMs) + " ms,";
  // A held answer keeps a worker for its whole wait: beyond kMaxHeld of them the connection drops.
  const bool held = fault.hang || fault.delayMs > 0;
  // The && matters: takeHeld() runs only for a hang or a delay, so ordinary requests take no
  // place.
  const bool refused = held && !takeHeld();
  // Gives the place back on whichever return ends the method, or on an exception. It is active
  // only when a place was really taken; releasing one that was not would let more than kMaxHeld
  // requests wait.
  struct Release {
    DevServer* self;
    bool active;
    ~Release() {
      if (active) self->releaseHeld();
    }
  } release{this, held && !refused};

  AbAnswerSource::Answer answer{200, kOkBody};
  if (fault.hang || fault.drop || refused) {
    // Status 0 in the record marks a request that is to get no answer.
    answer.status = 0;
  } else {
    if (req.path == kAbPath) answer = ab_.current();
    // A fault overrides the normal answer piece by piece. Status 503 alone gives 503 with
    // {"fault":503}; a body alone keeps the status; both together replace both.
    if (fault.status != 0) answer.status = fault.status;
    if (fault.body) answer.body = *fault.body;
    else if (fault.status != 0) answer.body = nlohmann::json{{"fault", fault.status}}.dump();
  }
  rec.status = answer.status;
  rec.fault = fault.active();
  // Recorded before any wait, so waitForRecords() and the live page see a hung or delayed request
  // as soon as it arrives. The status is therefore the one planned, even if the client leaves
  // before it is sent.
  for (const auto& d : recorder_.add(std::move(rec)))
    log("records full (" + std::to_string(RequestRecorder::kMaxKept) + " requests or " +
        std::to_string(RequestRecorder::kMaxKeptBytes >> 20) + " MiB): dropped the oldest, #" + std::to_string(d.seq) +
        " " + d.method + " " + d.path + " of " + std::to_string(d.bytes) + " bytes");

  if (refused) {
    log(line + (fault.hang ? " hang" : " delay") + " refused: " + std::to_string(kMaxHeld) +
        " answers are held already; dropped" + body);
    return LoopbackHttpServer::dropCurrentConnection();
  }
  if (fault.hang || fault.drop) {
    log(line + (fault.hang ? " hang" : " dropped") + body);
    // A delay set together with a hang or drop runs first: 200 ms of delay and a hang wait 200 ms
    // and then up to hangLimitMs.
    if (fault.delayMs > 0 && !waitUnlessStopping(fault.delayMs)) return LoopbackHttpServer::dropCurrentConnection();
    // The result does not matter here, because the connection is dropped either way.
    if (fault.hang) waitUnlessStopping(options_.hangLimitMs);
    return LoopbackHttpServer::dropCurrentConnection();
  }
  log(line + " " + std::to_string(answer.status) + (fault.active() ? " (fault)" : "") + body);
  // When the wait is cut short there is no one to answer, or no time left to do it, so the
  // connection is closed without a reply.
  if (fault.delayMs > 0 && !waitUnlessStopping(fault.delayMs)) return LoopbackHttpServer::dropCurrentConnection();
  answerJson(res, answer.status, answer.body);
}

bool DevServer::waitUnlessStopping(int ms) {
  // In slices, to notice a client that gave up: its request must not keep a worker.
  constexpr auto kSlice = std::chrono::milliseconds(50);
  // A fixed end on the steady clock keeps the slices from adding up to more than `ms` and ignores
  // changes of the system time. A wait of 120 ms runs as about 50, 50 and 20.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  std::unique_lock<std::mutex> lock(waitMutex_);
  auto stopping = [this] { return stopping_.load(); };
  for (;;) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= end) return true;
    // The flag is tested before sleeping as well, so a wait that begins after stop() has raised it
    // ends at once.
    if (waitCv_.wait_for(lock, std::min<std::chrono::steady_clock::duration>(kSlice, end - now), stopping)) return false;
    if (LoopbackHttpServer::currentClientGone()) return false;
  }
}

bool DevServer::takeHeld() {
  // fetch_add returns the count before this request: 63 takes the last of 64 places, 64 is undone
  // and refused. Adding first and testing the result keeps two threads from both taking the last
  // place.
  if (held_.fetch_add(1) >= kMaxHeld) {
    held_.fetch_sub(1);
    return false;
  }
  return true;
}

void DevServer::releaseHeld() { held_.fetch_sub(1); }

void DevServer::log(const std::string& line) const {
  // Runs on the calling thread with no lock held here, so several workers may be inside the given
  // function at once, and it has to cope with that.
  if (options_.log) options_.log(line);
}

}  // namespace devserver
