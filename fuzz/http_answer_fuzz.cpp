// Warehouse and A/B answers as the HTTP layer receives them: the input is the raw answer of a
// server on this machine (status line, headers, body, chunked or not, cut short or not), sent once
// the request has arrived, then the connection is closed. The first byte picks the exchange: a
// warehouse message posted by its wrapper, or the A/B fetch with its answer parsed and applied.
// Every exchange ends with an answer or one of the SDK's network errors, never another exception,
// and an answer handed on is never above the 1 MiB limit.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "analytics/abtesting/RealConfig.h"
#include "analytics/abtesting/ReceiveConfig.h"
#include "analytics/messages/DataWrapper.h"
#include "analytics/messages/OrvexNetException.h"
#include "analytics/messages/OrvexNetUtils.h"

namespace {

// Accepts one connection at a time: reads the request (headers and the body its Content-Length
// names), writes the answer given for it, and closes.
class RawServer {
 public:
  RawServer() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int on = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(listener_, 4) != 0) std::abort();
    socklen_t len = sizeof a;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    std::thread([this] { serve(); }).detach();  // lives as long as the process
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  void answerWith(std::string bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    answer_ = std::move(bytes);
  }

 private:
  void serve() {
    for (;;) {
      const int c = accept(listener_, nullptr, nullptr);
      if (c < 0) continue;
      std::string request;
      char buf[4096];
      size_t need = std::string::npos;
      while (need == std::string::npos || request.size() < need) {
        const ssize_t n = read(c, buf, sizeof buf);
        if (n <= 0) break;
        request.append(buf, static_cast<size_t>(n));
        const size_t end = request.find("\r\n\r\n");
        if (need == std::string::npos && end != std::string::npos) {
          size_t length = 0;
          const size_t at = request.find("Content-Length: ");
          if (at != std::string::npos && at < end) length = std::strtoul(request.c_str() + at + 16, nullptr, 10);
          need = end + 4 + length;
        }
      }
      std::string answer;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        answer = answer_;
      }
      for (size_t sent = 0; sent < answer.size();) {
        const ssize_t n = send(c, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
      }
      shutdown(c, SHUT_RDWR);
      close(c);
    }
  }
  int listener_ = -1;
  int port_ = 0;
  std::mutex mutex_;
  std::string answer_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static RawServer server;
  server.answerWith(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  try {
    if (data[0] % 2 == 0) {
      orvex::DataWrapper w;
      w.Data = R"({"event":"fuzz"})";
      w.URL = server.base() + "/level-log";
      w.Send();
    } else {
      const std::string answer = orvex::OrvexNetUtils::DoRequest(
          "POST", server.base() + "/kapigateway/abtestingservice/rmconfigs/getRemoteConfigsByFilters",
          {{"Game-Id", "fuzz"}}, R"({"level":1})", std::chrono::seconds(5));
      if (answer.size() > orvex::OrvexNetUtils::kMaxResponseBytes) std::abort();
      orvex::RealConfig config;
      config.ApplyEntries(orvex::ReceiveConfig::Parse(answer).Configs);
    }
  } catch (const orvex::OrvexNetException&) {
    // refused status, no or broken answer, too large: the sender retries, the fetch fails
  } catch (const std::exception&) {
    // The A/B reader refuses an unreadable text with std::exception (start-up logs it and keeps the
    // stored values); the warehouse sender has no reader, so there it is a fault.
    if (data[0] % 2 == 0) std::abort();
  }
  // Anything else escaping the HTTP layer reaches libFuzzer as a crash.
  return 0;
}
