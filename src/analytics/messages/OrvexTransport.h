#pragma once
// The SDK's transport: every HTTP exchange of the SDK (OrvexNetUtils, hence the warehouse posts,
// the A/B fetch and the error reports) goes through the installed transport. The real one,
// CurlTransport, is NetTransfer over libcurl; tests install OrvexRecordingTransport, which keeps
// every request and answers as scripted, without a socket.
#include <cstddef>
#include <functional>

#include "analytics/messages/NetTransfer.h"

namespace orvex {

class IOrvexTransport {
 public:
  virtual ~IOrvexTransport() = default;
  // As NetTransfer::Perform: the status of the answer, its body given to `sink` in pieces; throws
  // the OrvexNetException kinds (OrvexNetException.h). Any thread; blocks the caller.
  virtual long Perform(const NetRequest& request, const NetTransfer::Sink& sink) = 0;
  // Quitting: every exchange in flight and every later one fails (OrvexAbandonedException) until Reset.
  virtual void AbortAll() = 0;
  virtual bool Aborting() = 0;
  // Makes every exchange in flight look at its request's abandon flag at once.
  virtual void WakeAll() = 0;
  virtual void Reset() = 0;
};

// libcurl, through NetTransfer.
class CurlTransport final : public IOrvexTransport {
 public:
  long Perform(const NetRequest& request, const NetTransfer::Sink& sink) override {
    return NetTransfer::Perform(request, sink);
  }
  void AbortAll() override { NetTransfer::AbortAll(); }
  bool Aborting() override { return NetTransfer::Aborting(); }
  void WakeAll() override { NetTransfer::WakeAll(); }
  void Reset() override { NetTransfer::Reset(); }
};

// The installed transport (libcurl unless a test installed another). Any thread.
IOrvexTransport& Transport();
// Installs `transport` (nullptr: libcurl again). Only while no SDK thread sends; it must outlive its use.
void SetTransport(IOrvexTransport* transport);

}  // namespace orvex
