#pragma once
// The loopback development service: answers the warehouse log paths, "/exception-log" and the A/B
// configuration path (and any other path, so a new message kind needs no change here), records
// every request, fails on request, and serves a live page of what arrives at "/".
//
// Control routes (not recorded, never faulted):
//   GET /                               the live page (its script and style under /_page/)
//   GET /_records[?path=P][&since=N][&limit=N]  the records as a JSON array, in arrival order
//   DELETE /_records, POST /_records/clear
//   GET /_live[?since=N]                what the page polls: counts per path, faults, newest records
//   GET /_faults, DELETE /_faults       list / clear the fault settings
//   POST /_faults                       one setting or an array of them (see FaultSetting)
//   GET /_ab                            the A/B answer served now
//   POST /_ab                           the A/B answer text from now on; DELETE /_ab goes back to the file
//
// Any thread may call any method. Up to kMaxWorkers connections are served at once. A request must
// arrive whole within LoopbackHttpServer::kRequestReadMs. A hung or delayed request ends early when
// its client closes the connection, and a hung one at the latest after Options::hangLimitMs; at
// most kMaxHeld requests are held (hung or delayed) at once, and a further hang or delay fault drops
// its connection instead, so the control routes always find a free worker.
//
// The service listens on a loopback address only, unless Options::allowNonLoopback says otherwise;
// on loopback its page and control routes refuse requests that name another host or come from a
// page of another origin (a web page the developer visits cannot reach them through the browser).
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "devserver/AbAnswerSource.h"
#include "devserver/Fault.h"
#include "devserver/FaultTable.h"
#include "devserver/RecordedRequest.h"
#include "devserver/RequestRecorder.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace devserver {

class LoopbackHttpServer;

class DevServer {
 public:
  struct Options {
    std::string abFile;                           // "" : the built-in empty answer
    std::function<void(const std::string&)> log;  // one line per request; called on server threads
    int hangLimitMs = 60000;                      // a hung request closes its connection after this
    std::string host = "127.0.0.1";               // the address to listen on
    bool allowNonLoopback = false;                // whether `host` may be other than a loopback address
  };

  static constexpr const char* kOkBody = R"({"ok":true})";
  static constexpr int kMaxWorkers = 256;
  // Held answers (hang and delay faults) at once. Far below kMaxWorkers, so that the workers left
  // serve the control routes even while many more clients trickle in their requests.
  static constexpr int kMaxHeld = 64;
  static constexpr std::size_t kLiveRecords = 200;       // newest records one GET /_live returns at most
  static constexpr std::size_t kLiveBodyBytes = 64 << 10;  // and the part of each body it returns

  DevServer();
  explicit DevServer(Options options);
  ~DevServer();  // stops
  DevServer(const DevServer&) = delete;
  DevServer& operator=(const DevServer&) = delete;

  // Listens on Options::host:port (0: a free port chosen now) and returns the bound port. Throws
  // std::runtime_error when the port cannot be bound, the host is not a loopback address and that
  // was not allowed, or the service is already running.
  int start(int port = 0);
  // Ends every request in flight, hung ones included, within about 100 ms. Records and faults stay.
  void stop();
  bool running() const;
  int port() const;              // 0 when not running
  std::string baseUrl() const;   // "http://<host>:<port>"

  std::vector<RecordedRequest> records() const;
  std::vector<RecordedRequest> records(const std::string& path) const;
  // Waits until at least `count` requests (to `path`, when given) have arrived.
  bool waitForRecords(std::size_t count, std::chrono::milliseconds timeout, const std::string& path = {}) const;
  void clearRecords();

  void setFault(const std::string& path, const Fault& fault);  // path "*": every path
  void clearFault(const std::string& path);
  void clearFaults();

  void setAbAnswer(std::string text);  // served as given; see AbAnswerSource
  void clearAbAnswer();

 private:
  void routes(LoopbackHttpServer& http);
  void serve(const httplib::Request& req, httplib::Response& res);
  void postFaults(const httplib::Request& req, httplib::Response& res);
  std::string liveJson(const httplib::Request& req) const;
  // Whether a request to the page or a control route may be served: see the class comment.
  bool fromThisMachine(const httplib::Request& req) const;
  // Waits `ms` on a server thread; false when the service began stopping or the client went away first.
  bool waitUnlessStopping(int ms);
  // Takes one of the kMaxHeld places of held answers; false when all are taken. releaseHeld() gives it back.
  bool takeHeld();
  void releaseHeld();
  void log(const std::string& line) const;

  const Options options_;
  RequestRecorder recorder_;
  FaultTable faults_;
  AbAnswerSource ab_;

  mutable std::mutex lifeMutex_;  // start and stop
  std::unique_ptr<LoopbackHttpServer> http_;
  std::thread listener_;
  std::atomic<int> port_{0};
  std::atomic<bool> stopping_{false};
  std::atomic<int> held_{0};

  std::mutex waitMutex_;
  std::condition_variable waitCv_;
};

}  // namespace devserver
