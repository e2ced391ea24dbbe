#pragma once
// The failures of the SDK's HTTP calls (OrvexNetUtils). Callers that only care whether a request
// went through catch OrvexNetException; the sender tells a transport failure (connection,
// timeout, quitting) from an answer it did not like (status, size).
#include <stdexcept>
#include <string>

namespace orvex {

class OrvexNetException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The service answered with a status outside 2xx. what() is the status code's name immediately
// followed by the answer body, e.g. "ServiceUnavailable" + body.
class OrvexHttpStatusException : public OrvexNetException {
 public:
  OrvexHttpStatusException(int status, std::string statusName, std::string body)
      : OrvexNetException(statusName + body), status_(status), body_(std::move(body)) {}
  int StatusCode() const { return status_; }
  const std::string& Body() const { return body_; }

 private:
  int status_;
  std::string body_;
};

// No answer: the connection could not be made or broke, TLS verification failed, the address is
// not a usable http(s) address, or the application is quitting (OrvexNetUtils::AbortAll).
class OrvexConnectionException : public OrvexNetException {
 public:
  using OrvexNetException::OrvexNetException;
};

// No answer because the exchange was given up on purpose: the application quits
// (OrvexNetUtils::AbortAll) or the caller's abandon flag was set. Not a failure of the service.
class OrvexAbandonedException : public OrvexConnectionException {
 public:
  using OrvexConnectionException::OrvexConnectionException;
};

// No complete answer within the request's timeout.
class OrvexTimeoutException : public OrvexConnectionException {
 public:
  using OrvexConnectionException::OrvexConnectionException;
};

// The answer was larger than the size cap; the transfer was cut off.
class OrvexResponseTooLargeException : public OrvexNetException {
 public:
  using OrvexNetException::OrvexNetException;
};

}  // namespace orvex
