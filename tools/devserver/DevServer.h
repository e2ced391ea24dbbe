#pragma once
// The loopback development service: answers the warehouse log paths, "/exception-log" and the A/B
// configuration path (and any other path, so a new message kind needs no change here), records
// every request, and fails on request. Tests run it in-process as their real HTTP peer; the
// plonko-devserver program runs it for developers.
//
// Control routes (not recorded, never faulted):
//   GET /_records[?path=P]              the records as a JSON array, in arrival order
//   DELETE /_records, POST /_records/clear
//   GET /_faults, DELETE /_faults       list / clear the fault settings
//   POST /_faults                       one setting or an array of them (see FaultSetting)
//   POST /_ab                           the A/B answer text from now on; DELETE /_ab goes back to the file
//
// Any thread may call any method. Up to kMaxWorkers connections are served at once. A hung or
// delayed request ends early when its client closes the connection, and a hung one at the latest
// after Options::hangLimitMs; at most kMaxHung requests hang at once (a further hang fault drops
// its connection instead), so the control routes always find a free worker.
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
  };

  static constexpr const char* kOkBody = R"({"ok":true})";
  static constexpr int kMaxWorkers = 64;
  static constexpr int kMaxHung = kMaxWorkers - 16;

  DevServer();
  explicit DevServer(Options options);
  ~DevServer();  // stops
  DevServer(const DevServer&) = delete;
  DevServer& operator=(const DevServer&) = delete;

  // Listens on 127.0.0.1:port (0: a free port chosen now) and returns the bound port. Throws
  // std::runtime_error when the port cannot be bound or the service is already running.
  int start(int port = 0);
  // Ends every request in flight, hung ones included, within about 100 ms. Records and faults stay.
  void stop();
  bool running() const;
  int port() const;              // 0 when not running
  std::string baseUrl() const;   // "http://127.0.0.1:<port>"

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
  // Waits `ms` on a server thread; false when the service began stopping or the client went away first.
  bool waitUnlessStopping(int ms);
  // Holds a hung request; false when the hang limit of concurrent hangs is reached (nothing held).
  bool hang();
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
  std::atomic<int> hung_{0};

  std::mutex waitMutex_;
  std::condition_variable waitCv_;
};

}  // namespace devserver
