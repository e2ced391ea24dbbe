#pragma once
// The engine log: three levels, an on/off switch for the whole run, and sinks that tests and the
// desktop console attach to. May be called from any thread (the analytics SDK logs from workers).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, const std::string&)>;

  static void info(std::string_view text) { write(LogLevel::Info, text); }
  static void warning(std::string_view text) { write(LogLevel::Warning, text); }
  static void error(std::string_view text) { write(LogLevel::Error, text); }
  static void write(LogLevel level, std::string_view text);

  // With the log switched off nothing reaches any sink (release builds switch it off).
  static void setEnabled(bool on);
  static bool enabled();

  // The console sink writes to standard error; it is on unless switched off (tests keep it quiet).
  static void setConsole(bool on);

  // Adds a sink; returns its id for removeSink. Sinks run under the log's lock, in order added.
  static int addSink(Sink sink);
  static void removeSink(int id);

  static const char* levelName(LogLevel level);

  // A message as the console shows it: rich-text colour tags (<color=#rrggbb>, #rrggbbaa or a few
  // names such as red, ..., </color> back to the enclosing colour) become 24-bit terminal colours
  // when `terminal`, and are left out otherwise; the words stay. Sinks get the message unchanged.
  static std::string consoleText(std::string_view text, bool terminal);
};

// Collects every line written while it lives; tests use it to assert on log texts.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  struct Line {
    LogLevel level;
    std::string text;
  };
  std::vector<Line> lines() const;
  bool contains(LogLevel level, std::string_view text) const;  // a line at that level holds text
  size_t count(LogLevel level) const;
  void clear();

 private:
  int id_;
  struct State;
  State* state_;
};

}  // namespace engine
