#pragma once
// Several failures reported as one (e.g. every attempt of an operation failed). The log writes one
// error line per inner exception.
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvex {

class AggregateException : public std::runtime_error {
 public:
  AggregateException(const std::string& message, std::vector<std::exception_ptr> inner)
      : std::runtime_error(message), inner_(std::move(inner)) {}
  const std::vector<std::exception_ptr>& InnerExceptions() const { return inner_; }

 private:
  std::vector<std::exception_ptr> inner_;
};

}  // namespace orvex
