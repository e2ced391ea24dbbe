#pragma once
// An error report for the warehouse: {"message": <text form of anything>} posted to
// "/exception-log". Nothing in the game sends one; it is offered to SDK users.
#include <string>

#include <nlohmann/json.hpp>

#include "analytics/core/OrvexLogUtils.h"

namespace orvex {

class DwhException {
 public:
  static constexpr const char* Path = "/exception-log";
  static constexpr int SendTimeoutSeconds = 5;

  // The text form of data (an exception: its class name, ": " and its message).
  template <class T>
  explicit DwhException(const T& data) : Message(OrvexLogUtils::Text(data)) {}

  std::string Message;

  std::string ToJsonText() const;
  // Any thread. Posts the report from a pool job (5 s); the answer is ignored and a failure, or a
  // missing warehouse address, is written as an error line by the pool.
  void Send() const;
};

}  // namespace orvex
