#pragma once
// The HTTP server under the development service. It serves each connection itself (the library's
// extension point for its TLS server) so that a handler can end the connection without an answer,
// every wait on a socket gives up within 50 ms once the service is stopping, a peer that went
// away cannot raise SIGPIPE, and a client that sends its request slowly, or without end, loses its
// connection instead of keeping a worker.
#include <atomic>
#include <cstddef>

#include <httplib.h>

namespace devserver {

class LoopbackHttpServer : public httplib::Server {
 public:
  // `stopping` is owned by the caller and outlives the server.
  explicit LoopbackHttpServer(const std::atomic<bool>& stopping);

  // Called from a handler: closes the connection of the request being handled, so the client gets
  // no answer at all. What the handler then puts in its response is discarded.
  static void dropCurrentConnection();
  // Called from a handler: whether the client of the request being handled has closed its end (or
  // the connection failed). A client that sent more bytes meanwhile counts as still there.
  static bool currentClientGone();

  // After binding: lets 128 connections wait to be accepted instead of the library's 5, beyond
  // which a burst of clients waits a second for its SYN to be resent.
  void widenBacklog();

  static constexpr int kIoTimeoutMs = 5000;         // each read or write of a request must progress within this
  static constexpr int kRequestReadMs = 5000;       // and a whole request (head and body) must arrive within this
  static constexpr std::size_t kMaxRequestBytes = (8u << 20) + (64u << 10);  // the largest body and a head
  static constexpr int kKeepAliveMs = 2000;         // an idle connection is closed after this
  static constexpr int kMaxRequestsPerConnection = 100;

 private:
  bool process_and_close_socket(socket_t sock) override;

  const std::atomic<bool>& stopping_;
};

}  // namespace devserver
