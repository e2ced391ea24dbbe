#include "devserver/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstring>

namespace devserver {

namespace {

// The connection served by this thread, for dropCurrentConnection().
thread_local int tCurrentSocket = -1;
// Set once a handler has dropped the connection; from then on waits and writes on this thread
// fail, which discards the response.
thread_local bool tDropped = false;

constexpr int kSliceMs = 50;

// Gives the peer's address or, with `peer` false, our own end. When the lookup fails or the family
// is not IP, the result is an empty address and port -1.
void addressOf(int fd, bool peer, std::string& ip, int& port) {
  sockaddr_storage addr{};
  socklen_t len = sizeof addr;
  int r = peer ? ::getpeername(fd, reinterpret_cast<sockaddr*>(&addr), &len)
               : ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ip.clear();
  port = -1;
  if (r != 0) return;
  char text[INET6_ADDRSTRLEN] = {};
  if (addr.ss_family == AF_INET) {
    auto* a = reinterpret_cast<sockaddr_in*>(&addr);
    ::inet_ntop(AF_INET, &a->sin_addr, text, sizeof text);
    port = ntohs(a->sin_port);
  } else if (addr.ss_family == AF_INET6) {
    auto* a = reinterpret_cast<sockaddr_in6*>(&addr);
    ::inet_ntop(AF_INET6, &a->sin6_addr, text, sizeof text);
    port = ntohs(a->sin6_port);
  }
  ip = text;
}

// A socket stream whose waits are cut into slices so that stopping is noticed quickly.
class SliceSocketStream final : public httplib::Stream {
 public:
  SliceSocketStream(int fd, const std::atomic<bool>& stopping) : fd_(fd), stopping_(stopping) {}

  bool is_readable() const override { return buffered() || waitFor(POLLIN, readBudgetMs()); }
  bool is_writable() const override { return waitFor(POLLOUT, LoopbackHttpServer::kIoTimeoutMs); }

  ssize_t read(char* ptr, size_t size) override {
    if (!buffered()) {
      if (!waitFor(POLLIN, readBudgetMs())) return fail();
      ssize_t n;
      do n = ::recv(fd_, buf_, sizeof buf_, 0);
      while (n < 0 && errno == EINTR);
      if (n <= 0) return n;
      pos_ = 0;
      len_ = static_cast<size_t>(n);
    }
    size_t n = std::min(size, len_ - pos_);
    if (requestBytes_ + n > LoopbackHttpServer::kMaxRequestBytes) return fail();  // endless headers, say
    requestBytes_ += n;
    std::memcpy(ptr, buf_ + pos_, n);
    pos_ += n;
    return static_cast<ssize_t>(n);
  }

  ssize_t write(const char* ptr, size_t size) override {
    if (tDropped || !waitFor(POLLOUT, LoopbackHttpServer::kIoTimeoutMs)) return -1;
    ssize_t n;
    do n = ::send(fd_, ptr, size, MSG_NOSIGNAL);
    while (n < 0 && errno == EINTR);
    return n;
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override { addressOf(fd_, true, ip, port); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { addressOf(fd_, false, ip, port); }
  socket_t socket() const override { return fd_; }

  bool failed() const { return failed_; }

  // Whether a next request starts within `ms`; false when the service is stopping. When it does,
  // that request has kRequestReadMs from now to arrive whole, however slowly its bytes trickle in.
  bool nextRequestWithin(int ms) {
    if (!buffered() && !waitFor(POLLIN, ms)) return false;
    readDeadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(LoopbackHttpServer::kRequestReadMs);
    requestBytes_ = 0;
    return true;
  }

 private:
  bool buffered() const { return pos_ < len_; }

  // A request that did not arrive in time or in bounds ends its connection: what follows on it is
  // the rest of that request, not a next one.
  ssize_t fail() {
    failed_ = true;
    return -1;
  }

  // How long the next read may wait: the per-read timeout, cut to what is left of the request's time.
  int readBudgetMs() const {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(readDeadline_ - std::chrono::steady_clock::now());
    return static_cast<int>(std::clamp<long long>(left.count(), 0, LoopbackHttpServer::kIoTimeoutMs));
  }

  // Polls in slices and checks the flags before each: 120 ms becomes 50, 50 and 20. An interrupted
  // poll counts as a full slice, so the wait can end a little early but is not extended by
  // signals.
  bool waitFor(short events, int ms) const {
    for (int waited = 0; waited < ms; waited += kSliceMs) {
      if (stopping_.load() || tDropped) return false;
      pollfd p{fd_, events, 0};
      int r = ::poll(&p, 1, std::min(kSliceMs, ms - waited));
      if (r > 0) return true;  // also on hang-up or error: the next recv/send reports it
      if (r < 0 && errno != EINTR) return false;
    }
    return false;
  }

  const int fd_;
  const std::atomic<bool>& stopping_;
  char buf_[4096];
  size_t pos_ = 0;
  size_t len_ = 0;
  std::chrono::steady_clock::time_point readDeadline_{};
  size_t requestBytes_ = 0;
  bool failed_ = false;
};

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(const std::atomic<bool>& stopping) : stopping_(stopping) {}

// Shuts the socket down but leaves the descriptor open, since process_and_close_socket still uses
// and closes it. Closing here could let a new connection get the same number while this thread
// still holds it.
void LoopbackHttpServer::dropCurrentConnection() {
  if (tCurrentSocket < 0 || tDropped) return;
  tDropped = true;
  ::shutdown(tCurrentSocket, SHUT_RDWR);
}

// Never blocks, so a waiting handler can call it repeatedly. A client that has only shut down its
// sending side counts as gone as well.
bool LoopbackHttpServer::currentClientGone() {
  if (tCurrentSocket < 0 || tDropped) return true;
  pollfd p{tCurrentSocket, POLLIN | POLLRDHUP, 0};
  if (::poll(&p, 1, 0) <= 0) return false;
  if (p.revents & (POLLERR | POLLHUP | POLLRDHUP)) return true;
  char byte;
  // Peeking leaves a byte of a following request in place for the next read. 0 means end of
  // stream; the excluded errors only mean that nothing can be read right now.
  ssize_t n = ::recv(tCurrentSocket, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
  return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

void LoopbackHttpServer::widenBacklog() {
  socket_t s = svr_sock_.load();
  if (s != INVALID_SOCKET) ::listen(s, 128);  // listening again only changes the backlog
}

bool LoopbackHttpServer::process_and_close_socket(socket_t sock) {
  tCurrentSocket = sock;
  tDropped = false;
  bool ok = true;
  {
    SliceSocketStream strm(sock, stopping_);
    for (int left = kMaxRequestsPerConnection; left > 0 && !stopping_.load(); --left) {
      if (!strm.nextRequestWithin(kKeepAliveMs)) break;
      bool closed = false;
      ok = process_request(strm, left == 1, closed, nullptr);
      if (!ok || closed || tDropped || strm.failed()) break;
    }
  }
  tCurrentSocket = -1;
  tDropped = false;
  ::shutdown(sock, SHUT_RDWR);
  ::close(sock);
  return ok;
}

}  // namespace devserver
