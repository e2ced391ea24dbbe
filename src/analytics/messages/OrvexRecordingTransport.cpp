#include "analytics/messages/OrvexRecordingTransport.h"

#include "analytics/core/OrvexClock.h"
#include "analytics/messages/OrvexNetException.h"

namespace orvex {

namespace {
std::string PathOf(const std::string& url) {
  const auto scheme = url.find("://");
  const auto slash = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
  if (slash == std::string::npos) return {};
  return url.substr(slash, url.find_first_of("?#", slash) - slash);
}
bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
}  // namespace

void OrvexRecordingTransport::SetAnswer(const std::string& path, Answer answer) {
  std::lock_guard lock(mutex_);
  answers_[path == "*" ? std::string() : path] = std::move(answer);
}

OrvexRecordingTransport::Answer OrvexRecordingTransport::AnswerFor(const std::string& url) const {
  const std::string path = PathOf(url);
  for (const auto& [tail, answer] : answers_)
    if (!tail.empty() && EndsWith(path, tail)) return answer;
  const auto any = answers_.find({});
  return any != answers_.end() ? any->second : Answer{};
}

std::vector<NetRequest> OrvexRecordingTransport::Requests(const std::string& path) const {
  std::lock_guard lock(mutex_);
  if (path.empty()) return requests_;
  std::vector<NetRequest> out;
  for (const auto& r : requests_)
    if (EndsWith(PathOf(r.url), path)) out.push_back(r);
  return out;
}

int OrvexRecordingTransport::Hanging() const {
  std::lock_guard lock(mutex_);
  return hanging_;
}

long OrvexRecordingTransport::Perform(const NetRequest& request, const NetTransfer::Sink& sink) {
  const auto abandoned = [&] { return aborting_ || (request.abandon && request.abandon->load()); };
  std::unique_lock lock(mutex_);
  if (abandoned()) throw OrvexAbandonedException("Request to " + request.url + " abandoned");
  requests_.push_back(request);
  requests_.back().abandon = nullptr;  // the caller's flag does not outlive the call
  const Answer answer = AnswerFor(request.url);
  switch (answer.kind) {
    case Answer::Kind::NoAnswer:
      throw OrvexConnectionException("Request to " + request.url + " failed: no answer");
    case Answer::Kind::Hang: {
      ++hanging_;
      const bool ended = Clock().WaitFor(lock, wake_, request.timeout, abandoned);
      --hanging_;
      if (ended) throw OrvexAbandonedException("Request to " + request.url + " abandoned");
      throw OrvexTimeoutException("Request to " + request.url + " timed out after " +
                                  std::to_string(request.timeout.count()) + " ms");
    }
    case Answer::Kind::Reply:
      break;
  }
  lock.unlock();
  if (answer.body.size() > request.maxBytes)
    throw OrvexResponseTooLargeException("The answer from " + request.url + " is larger than " +
                                         std::to_string(request.maxBytes) + " bytes");
  if (!answer.body.empty() && !sink(answer.body.data(), answer.body.size()))
    throw OrvexNetException("The answer from " + request.url + " could not be stored");
  return answer.status;
}

void OrvexRecordingTransport::AbortAll() {
  {
    std::lock_guard lock(mutex_);
    aborting_ = true;
  }
  wake_.notify_all();
}

bool OrvexRecordingTransport::Aborting() {
  std::lock_guard lock(mutex_);
  return aborting_;
}

void OrvexRecordingTransport::WakeAll() {
  { std::lock_guard lock(mutex_); }
  wake_.notify_all();
}

void OrvexRecordingTransport::Reset() {
  std::lock_guard lock(mutex_);
  aborting_ = false;
}

}  // namespace orvex
