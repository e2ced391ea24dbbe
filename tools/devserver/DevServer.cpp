/*
 * Runs a loopback HTTP service that records what a client sends and answers it, with faults on
 * request. Paths beginning with an underscore control the service; other requests go to serve(),
 * which records, looks up a fault, then delays, hangs, drops or answers. Handlers run on worker
 * threads, so the state they share is atomic, locked or kept in objects of its own. start() and
 * stop() exclude each other, and stop() wakes waiting handlers before it joins the listener.
 */
#include "devserver/DevServer.h"

#include <strings.h>
#include <sys/socket.h>

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "devserver/GrowingThreadPool.h"
#include "devserver/LoopbackHttpServer.h"
#include "devserver/WarehousePaths.h"

namespace devserver {

namespace {

constexpr std::size_t kMaxBodyBytes = 8u << 20;  // larger requests get 413
constexpr std::size_t kLoggedBodyBytes = 300;

// Headers the HTTP library adds to every request for its handlers; they were not sent.
constexpr const char* kPseudoHeaders[] = {"REMOTE_ADDR", "REMOTE_PORT", "LOCAL_ADDR", "LOCAL_PORT"};

// The query is cut from the raw target, so it is kept as sent, without decoding.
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
        // A reverse iterator's base() points one element further on, so next() is needed to erase
        // the entry found. The erase invalidates the iterators, hence the break.
        r.headers.erase(std::next(it).base());
        break;
      }
    }
  }
  r.body = req.body;
  return r;
}

// Dumping the text as a JSON string escapes line breaks and keeps the log entry on one line. The
// cut at 300 bytes can split a UTF-8 character, which dump() would throw on without the replace
// handler.
std::string shortBody(const std::string& body) {
  if (body.empty()) return "";
  std::string cut = body.size() > kLoggedBodyBytes ? body.substr(0, kLoggedBodyBytes) + "..." : body;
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

// ab_ reads options_ because the parameter has been moved from, so options_ must be declared
// before ab_ in the class.
DevServer::DevServer(Options options) : options_(std::move(options)), ab_(options_.abFile) {}

DevServer::~DevServer() { stop(); }

// Port 0 takes any free port, and the one actually bound is returned. The server stays in a local
// until it is listening, so a failed bind throws and leaves the service stopped and ready for
// another try.
int DevServer::start(int port) {
  std::lock_guard<std::mutex> life(lifeMutex_);
  if (http_) throw std::runtime_error("the development service is already running");
  if (port < 0 || port > 65535) throw std::runtime_error("port " + std::to_string(port) + " is out of range");
  stopping_ = false;
  auto http = std::make_unique<LoopbackHttpServer>(stopping_);
  // The library takes ownership of the pool returned here and deletes it.
  http->new_task_queue = [] { return new GrowingThreadPool(kMaxWorkers); };
  http->set_payload_max_length(kMaxBodyBytes);
  http->set_keep_alive_max_count(LoopbackHttpServer::kMaxRequestsPerConnection);
  http->set_keep_alive_timeout(LoopbackHttpServer::kKeepAliveMs / 1000);
  // SO_REUSEADDR only: the library's default SO_REUSEPORT would let a second service share the port.
  http->set_socket_options([](socket_t s) {
    int yes = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  routes(*http);
  int bound = port == 0 ? http->bind_to_any_port("127.0.0.1") : (http->bind_to_port("127.0.0.1", port) ? port : -1);
  if (bound <= 0) throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port));
  http->widenBacklog();
  // The thread keeps a plain pointer; moving the unique_ptr below does not move the server itself.
  listener_ = std::thread([h = http.get()] { h->listen_after_bind(); });
  // The library's stop() only ends a listener that has begun its loop: wait for that (microseconds).
  for (int i = 0; i < 5000 && !http->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  http_ = std::move(http);
  // Set last, since running() reads only port_ and takes no lock.
  port_ = bound;
  return bound;
}

// Does nothing when the service is not running, so the destructor may call it after an explicit
// stop.
void DevServer::stop() {
  std::lock_guard<std::mutex> life(lifeMutex_);
  if (!http_) return;
  {
    std::lock_guard<std::mutex> lock(waitMutex_);
    // Set under waitMutex_, so a handler that has just checked the flag and is about to sleep
    // cannot miss the notification.
    stopping_ = true;
  }
  waitCv_.notify_all();
  http_->stop();
  if (listener_.joinable()) listener_.join();  // returns once every worker has finished
  // The server may go only after the join, because the listener thread uses it until then.
  http_.reset();
  port_ = 0;
  stopping_ = false;
}

bool DevServer::running() const { return port_.load() != 0; }
int DevServer::port() const { return port_.load(); }
std::string DevServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_.load()); }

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

// The library tries handlers in the order they were added, so the catch-all patterns must stay
// last or they would swallow the control paths. Requests with a handler of their own here bypass
// serve() and are not recorded.
void DevServer::routes(LoopbackHttpServer& http) {
  http.Get("/_records", [this](const httplib::Request& req, httplib::Response& res) {
    answerJson(res, 200, recorder_.toJson(req.get_param_value("path")));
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

void DevServer::postFaults(const httplib::Request& req, httplib::Response& res) {
  // With exceptions switched off, bad JSON comes back as a discarded value.
  auto j = nlohmann::json::parse(req.body, nullptr, false);
  if (j.is_discarded()) return answerError(res, "the body is not JSON");
  std::vector<FaultSetting> settings;
  // A single object is wrapped in an array, so both forms take the same loop.
  for (const auto& item : j.is_array() ? j : nlohmann::json::array({j})) {
    FaultSetting s;
    std::string error;
    if (!FaultSetting::parse(item, s, error)) return answerError(res, error);
    settings.push_back(std::move(s));
  }
  // All or nothing: nothing is applied when one entry is refused.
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
  // Copied before rec is moved into the recorder, because the log still needs it.
  std::string body = rec.body;
  // Recorded before the fault is applied, so dropped and hanging requests show up in the records
  // too.
  recorder_.add(std::move(rec));

  Fault fault = faults_.take(req.path);
  if (fault.delayMs > 0) line += " delay " + std::to_string(fault.delayMs) + " ms,";
  if (fault.hang || fault.drop) {
    // Logged before the wait, so the line is visible while the request still hangs. A delay runs
    // first, and a fault with both hang and drop set hangs.
    log(line + (fault.hang ? " hang" : " dropped") + shortBody(body));
    if (fault.delayMs > 0 && !waitUnlessStopping(fault.delayMs)) return LoopbackHttpServer::dropCurrentConnection();
    if (fault.hang && !hang()) log(line + " hang refused: " + std::to_string(kMaxHung) + " requests hang already; dropped");
    return LoopbackHttpServer::dropCurrentConnection();
  }

  AbAnswerSource::Answer answer{200, kOkBody};
  if (req.path == kAbPath) answer = ab_.current();
  // A fault's status replaces the normal one, and its body replaces the normal body. With a status
  // alone, such as 503, the body becomes {"fault":503}.
  if (fault.status != 0) answer.status = fault.status;
  if (fault.body) answer.body = *fault.body;
  else if (fault.status != 0) answer.body = nlohmann::json{{"fault", fault.status}}.dump();
  log(line + " " + std::to_string(answer.status) + (fault.active() ? " (fault)" : "") + shortBody(body));

  if (fault.delayMs > 0 && !waitUnlessStopping(fault.delayMs)) return LoopbackHttpServer::dropCurrentConnection();
  answerJson(res, answer.status, answer.body);
}

// True means the full time has passed; false means the service is stopping or the client has left.
// A wait of 120 ms runs as slices of 50, 50 and 20.
bool DevServer::waitUnlessStopping(int ms) {
  // In slices, to notice a client that gave up: its request must not keep a worker.
  constexpr auto kSlice = std::chrono::milliseconds(50);
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  std::unique_lock<std::mutex> lock(waitMutex_);
  auto stopping = [this] { return stopping_.load(); };
  for (;;) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= end) return true;
    if (waitCv_.wait_for(lock, std::min<std::chrono::steady_clock::duration>(kSlice, end - now), stopping)) return false;
    if (LoopbackHttpServer::currentClientGone()) return false;
  }
}

bool DevServer::hang() {
  // Claims a place and tests the limit in one atomic step, so two requests cannot both take the
  // last one. A refused claim is given back.
  if (hung_.fetch_add(1) >= kMaxHung) {
    hung_.fetch_sub(1);
    return false;
  }
  // The result is ignored because the caller drops the connection however the wait ends.
  waitUnlessStopping(options_.hangLimitMs);
  hung_.fetch_sub(1);
  return true;
}

// Worker threads call this at the same time, so the callback in the options must cope with that.
void DevServer::log(const std::string& line) const {
  if (options_.log) options_.log(line);
}

}  // namespace devserver
