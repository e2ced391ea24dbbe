#pragma once
// Declared for SDK users; nothing in the core throws it.
#include <stdexcept>
#include <string>

namespace orvex {

class KeyNotFoundException : public std::runtime_error {
 public:
  explicit KeyNotFoundException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace orvex
