#pragma once
// Splits the bytes of an automation script (a file or standard input) into numbered lines, with
// bounds, so that input without line ends (/dev/zero) or without end (a runaway writer) cannot
// grow memory: a line longer than the line limit is skipped as it arrives and reported as an
// error of its number; past the script limit the rest is not read. A "\r" before the line end
// (Windows editors) is dropped. Both limits are far above any real script: the longest command
// is a screenshot path, and a day-long stdin session sends a few megabytes.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace app {

class ScriptLines {
 public:
  static constexpr std::size_t kMaxLineBytes = 64 * 1024;
  static constexpr std::size_t kMaxScriptBytes = 64 * 1024 * 1024;

  // A line's text, or for a line that broke a limit its error (then `text` is empty).
  struct Line {
    int number = 0;
    std::string text;
    std::string error;
  };
  // Called for each line in order; returns false to stop (the rest is then dropped).
  using Handler = std::function<bool(const Line&)>;

  explicit ScriptLines(std::size_t maxLineBytes = kMaxLineBytes, std::size_t maxScriptBytes = kMaxScriptBytes)
      : maxLine_(maxLineBytes), maxScript_(maxScriptBytes) {}

  // Takes the next bytes; hands on every line they complete. False once stopped or past the limit.
  bool feed(std::string_view bytes, const Handler& onLine);
  // The end of the input: a last line without its line end is handed on too.
  void finish(const Handler& onLine);
  // True once the script limit was passed: the caller stops reading.
  bool full() const { return full_; }
  bool stopped() const { return stopped_ || full_; }

 private:
  bool emit(const Handler& onLine);
  std::size_t maxLine_;
  std::size_t maxScript_;
  std::size_t total_ = 0;
  std::string pending_;
  bool overlong_ = false;
  bool full_ = false;
  bool stopped_ = false;
  int number_ = 0;
};

}  // namespace app
