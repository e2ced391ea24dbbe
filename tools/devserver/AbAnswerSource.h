#pragma once
// Where the development service takes its A/B configuration answer from: text set at run time,
// else the answer file (read again for every request, so it can be edited while the service
// runs), else an answer with no test and no entries. Any thread may call any method.
#include <mutex>
#include <optional>
#include <string>

namespace devserver {

class AbAnswerSource {
 public:
  static constexpr const char* kDefaultAnswer = R"({"runningABTesting":"","configs":[]})";

  struct Answer {
    int status = 200;
    std::string body;
  };

  explicit AbAnswerSource(std::string file = {});

  // The text is served as given, even when it is not JSON, so a malformed answer can be tested.
  void set(std::string text);
  void clear();

  // 500 with a reason when the file cannot be read.
  Answer current() const;

 private:
  const std::string file_;
  mutable std::mutex mutex_;
  std::optional<std::string> override_;
};

}  // namespace devserver
