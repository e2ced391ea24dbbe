#pragma once
// A message refused by its own checks; thrown by a message kind's constructor, so no message results.
#include <stdexcept>
#include <string>

namespace orvex {

class DwhMessageException : public std::runtime_error {
 public:
  explicit DwhMessageException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace orvex
