// Sends arbitrary bytes as one connection's requests to a running development service, the way a
// client on the loopback would: whatever arrives, the service answers with HTTP or closes the
// connection, within its time limits, and goes on serving. Faults and the A/B answer that an input
// sets are cleared after it, so each input starts from the same state.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>

#include "devserver/DevServer.h"

namespace {

devserver::DevServer& service() {
  // Left running until the process ends; its threads must not be joined from a static destructor.
  static devserver::DevServer* s = [] {
    devserver::DevServer::Options o;
    o.hangLimitMs = 100;
    auto* server = new devserver::DevServer(o);
    server->start();
    return server;
  }();
  return *s;
}

int connectTo(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) std::abort();
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) std::abort();  // the service stopped listening
  return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  devserver::DevServer& s = service();
  int fd = connectTo(s.port());
  // Sent from another thread while this one reads, so a service writing answers to pipelined
  // requests never waits on a client that is still sending.
  std::thread sender([fd, data, size] {
    for (size_t sent = 0; sent < size;) {
      ssize_t n = ::send(fd, data + sent, size - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
    ::shutdown(fd, SHUT_WR);
  });
  std::string answer;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(8);
  char buf[16384];
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    pollfd p{fd, POLLIN, 0};
    if (left.count() <= 0) std::abort();  // neither an answer nor a close within the time limits
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    if (answer.size() < 16) answer.append(buf, static_cast<size_t>(n));
  }
  sender.join();
  ::close(fd);
  if (!answer.empty() && answer.rfind("HTTP/1.1 ", 0) != 0) std::abort();
  s.clearFaults();
  s.clearAbAnswer();
  static unsigned inputs = 0;
  if (++inputs % 1000 == 0) s.clearRecords();  // the records are bounded; this only keeps runs alike
  return 0;
}
