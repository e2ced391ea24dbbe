#pragma once
// A wait for the main thread failed (timed out, or no main thread is known).
#include <stdexcept>
#include <string>

namespace orvex {

class ThreadException : public std::runtime_error {
 public:
  explicit ThreadException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace orvex
