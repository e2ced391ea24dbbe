// The development service under clients that hold their answers, trickle in their requests or post
// large bodies: the control routes keep answering and the records stay within their bounds.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "devserver/DevServer.h"
#include "devserver/LoopbackHttpServer.h"

using namespace std::chrono_literals;
using devserver::DevServer;
using devserver::Fault;

namespace {

// A GET of a control route: its status, or 0 when no answer came within 5 s.
int controlStatus(const DevServer& s, const std::string& path) {
  httplib::Client c("127.0.0.1", s.port());
  c.set_connection_timeout(5);
  c.set_read_timeout(5);
  auto r = c.Get(path.c_str());
  return r ? r->status : 0;
}

// A POST to a held path: its status, or 0 when the connection closed without one.
int heldPost(int port, const std::string& path) {
  httplib::Client c("127.0.0.1", port);
  c.set_read_timeout(60);
  auto r = c.Post(path.c_str(), "{}", "application/json");
  return r ? r->status : 0;
}

// A connected socket that has sent part of a request head.
int openPartialRequest(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return -1;
  const char head[] = "POST /level-log HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  ::send(fd, head, sizeof head - 1, MSG_NOSIGNAL);
  return fd;
}

// Whether the service closed the socket within `within` (reading past any answer it sent first).
bool closedByPeer(int fd, std::chrono::milliseconds within) {
  const auto end = std::chrono::steady_clock::now() + within;
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    pollfd p{fd, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
    char buf[256];
    if (::recv(fd, buf, sizeof buf, MSG_DONTWAIT) <= 0) return true;
  }
}

struct LogLines {
  std::mutex m;
  std::vector<std::string> lines;
  std::function<void(const std::string&)> sink() {
    return [this](const std::string& l) {
      std::lock_guard<std::mutex> lock(m);
      lines.push_back(l);
    };
  }
  int containing(const std::string& text) {
    std::lock_guard<std::mutex> lock(m);
    int n = 0;
    for (const auto& l : lines) n += l.find(text) != std::string::npos;
    return n;
  }
};

}  // namespace

// Delayed answers count within the cap on held ones, together with hung answers: the ones beyond it
// drop their connections at once, and the control routes answer while the others wait.
TEST(DevServerLoad, HeldAnswersBeyondTheCapDropAndControlRoutesStillAnswer) {
  struct Case {
    const char* name;
    Fault fault;
  };
  Fault delay;
  delay.delayMs = 60000;
  Fault hang;
  hang.hang = true;
  for (const Case& c : {Case{"delay", delay}, Case{"hang", hang}}) {
    LogLines log;
    DevServer s(DevServer::Options{"", log.sink()});
    s.start();
    s.setFault("/held", c.fault);
    constexpr int kExtra = 6;
    std::vector<std::future<int>> calls;
    for (int i = 0; i < DevServer::kMaxHeld + kExtra; ++i)
      calls.push_back(std::async(std::launch::async, heldPost, s.port(), "/held"));
    ASSERT_TRUE(s.waitForRecords(DevServer::kMaxHeld + kExtra, 10s)) << c.name;
    for (int i = 0; i < 250 && log.containing("refused") < kExtra; ++i) std::this_thread::sleep_for(20ms);
    EXPECT_EQ(log.containing(std::string(c.name) + " refused: 64 answers are held already; dropped"), kExtra) << c.name;
    EXPECT_EQ(controlStatus(s, "/_faults"), 200) << c.name;
    EXPECT_EQ(controlStatus(s, "/_records?limit=1"), 200) << c.name;
    s.stop();
    for (auto& call : calls) EXPECT_EQ(call.get(), 0) << c.name;
  }
}

// A hundred sockets that never finish their request head do not keep the control routes waiting,
// and one that trickles its head in a byte at a time loses its connection after the request's time.
TEST(DevServerLoad, SlowRequestHeadsNeitherBlockControlRoutesNorKeepTheirConnection) {
  DevServer s;
  s.start();
  std::vector<int> slow;
  for (int i = 0; i < 100; ++i) slow.push_back(openPartialRequest(s.port()));
  std::this_thread::sleep_for(100ms);  // every one of them has a worker reading its head
  EXPECT_EQ(controlStatus(s, "/_faults"), 200);

  int trickle = openPartialRequest(s.port());
  ASSERT_GE(trickle, 0);
  bool closed = false;
  const auto limit = 3 * std::chrono::milliseconds(devserver::LoopbackHttpServer::kRequestReadMs);
  for (auto waited = 0ms; waited < limit && !closed; waited += 250ms) {
    ::send(trickle, "X", 1, MSG_NOSIGNAL);  // each byte well within the per-read timeout
    closed = closedByPeer(trickle, 250ms);
  }
  EXPECT_TRUE(closed) << "a request head trickling in kept its connection";
  ::close(trickle);
  for (int fd : slow) ::close(fd);
  EXPECT_TRUE(s.records().empty());
}

// Large posts: the records keep within their byte bound by dropping the oldest, say so in the log,
// and the newest record is always kept.
TEST(DevServerLoad, RecordsKeepWithinTheirByteBoundDroppingTheOldest) {
  LogLines log;
  DevServer s(DevServer::Options{"", log.sink()});
  s.start();
  const std::string body(1 << 20, 'x');
  constexpr int kPosts = 80;  // 80 MiB, over the 64 MiB bound
  httplib::Client c("127.0.0.1", s.port());
  for (int i = 0; i < kPosts; ++i) {
    auto r = c.Post("/level-log", std::to_string(i) + body, "application/json");
    ASSERT_TRUE(r && r->status == 200) << i;
  }
  auto recs = s.records();
  ASSERT_FALSE(recs.empty());
  EXPECT_LT(recs.size(), static_cast<size_t>(kPosts));
  EXPECT_EQ(recs.back().seq, static_cast<uint64_t>(kPosts - 1));
  EXPECT_EQ(recs.back().body.substr(0, 2), "79");
  size_t bytes = 0;
  for (const auto& r : recs) bytes += r.bytes();
  EXPECT_LE(bytes, devserver::RequestRecorder::kMaxKeptBytes);
  const int dropped = kPosts - static_cast<int>(recs.size());
  EXPECT_EQ(log.containing("records full (10000 requests or 64 MiB): dropped the oldest"), dropped);
  EXPECT_EQ(log.containing("dropped the oldest, #0 POST /level-log of"), 1);

  // The summary still counts every request.
  auto live = nlohmann::json::parse(c.Get("/_live?since=79")->body);
  EXPECT_EQ(live["summary"]["paths"]["/level-log"]["received"], kPosts);
  EXPECT_EQ(live["summary"]["dropped"], dropped);
  ASSERT_EQ(live["records"].size(), 1u);
  EXPECT_EQ(live["records"][0]["body"].get<std::string>().size(), DevServer::kLiveBodyBytes);  // the page gets a part
  EXPECT_EQ(live["records"][0]["body_bytes"], body.size() + 2);
  s.clearRecords();
  EXPECT_EQ(s.records().size(), 0u);
}

// A fault body nested far deeper than any setting is refused before it is built, and the service
// goes on answering (copying such a document recursed once per level, past the end of the stack).
TEST(DevServerLoad, DeeplyNestedFaultBodiesAreRefused) {
  DevServer s;
  s.start();
  httplib::Client c("127.0.0.1", s.port());
  for (const std::string& body : {std::string(100000, '[') + std::string(100000, ']'),
                                  R"({"path":"/a","body":)" + std::string(50000, '[') + std::string(50000, ']') + "}"}) {
    auto r = c.Post("/_faults", body, "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400);
    EXPECT_EQ(r->body, R"({"error":"the body nests deeper than 32 levels"})");
  }
  EXPECT_EQ(controlStatus(s, "/_faults"), 200);
  EXPECT_EQ(c.Post("/_faults", R"([[{"path":"/a","status":500}]])", "application/json")->status, 400);  // not an object
}
