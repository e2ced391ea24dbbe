#pragma once
// A transport for tests: keeps every request and answers it as scripted for its address path,
// without a socket. A hanging answer waits on the SDK clock (so in virtual time it costs no real
// time) until the request's timeout, its abandon flag (after WakeAll) or AbortAll ends it.
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "analytics/messages/OrvexTransport.h"

namespace orvex {

class OrvexRecordingTransport final : public IOrvexTransport {
 public:
  struct Answer {
    enum class Kind { Reply, NoAnswer, Hang };
    Kind kind = Kind::Reply;
    long status = 200;
    std::string body = "OK";
  };
  static Answer Reply(long status, std::string body) { return {Answer::Kind::Reply, status, std::move(body)}; }
  static Answer NoAnswer() { return {Answer::Kind::NoAnswer, 0, {}}; }
  static Answer Hang() { return {Answer::Kind::Hang, 0, {}}; }

  // The answer to requests whose address path ends with `path` ("" or "*": every other request).
  void SetAnswer(const std::string& path, Answer answer);

  // Every request made so far, in order (of those whose address path ends with `path`).
  std::vector<NetRequest> Requests(const std::string& path = {}) const;
  // Requests waiting in a hanging answer now.
  int Hanging() const;

  long Perform(const NetRequest& request, const NetTransfer::Sink& sink) override;
  void AbortAll() override;
  bool Aborting() override;
  void WakeAll() override;
  void Reset() override;

 private:
  Answer AnswerFor(const std::string& url) const;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<NetRequest> requests_;
  std::map<std::string, Answer> answers_;
  bool aborting_ = false;
  int hanging_ = 0;
};

}  // namespace orvex
