/*
 * Sends each message to standard error and to the registered sinks, one message at a time under a
 * single registry mutex. write() tests the on/off switch first, then prints the line with its
 * colour tags translated by consoleText(), then calls the sinks with the untouched text.
 * LogCapture is one such sink: its lines live in a separate State with its own mutex, so reading
 * them does not hold up the log. Where both locks are held, the registry's is taken first.
 */
#include "engine/core/Log.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {

// The mutex guards sinks and nextId. The two flags are atomic, so the switches can be flipped from
// any thread without waiting for a running sink.
struct Registry {
  std::mutex mutex;
  std::vector<std::pair<int, Log::Sink>> sinks;
  int nextId = 1;
  std::atomic<bool> enabled{true};
  std::atomic<bool> console{true};
};

// A function-local static is built on first use, and that is thread-safe, so code that logs during
// static initialisation still finds a working registry.
Registry& registry() {
  static Registry r;
  return r;
}

// Standard error is a terminal that takes colours (NO_COLOR set says it does not).
bool colourConsole() {
  static const bool on = isatty(fileno(stderr)) != 0 && std::getenv("NO_COLOR") == nullptr;
  return on;
}

struct Rgb {
  int r, g, b;
};

// Turns "#ff8000" into {255, 128, 0}; in the nine-character form the last two digits, alpha, are
// dropped. Names are matched exactly, so "Red" gives nullopt, as does other unknown text.
std::optional<Rgb> parseColour(std::string_view v) {
  auto hex = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1; };
  if (!v.empty() && v[0] == '#' && (v.size() == 7 || v.size() == 9)) {
    int d[6];
    for (int i = 0; i < 6; ++i)
      if ((d[i] = hex(v[static_cast<size_t>(i) + 1])) < 0) return std::nullopt;
    return Rgb{d[0] * 16 + d[1], d[2] * 16 + d[3], d[4] * 16 + d[5]};
  }
  static const std::pair<std::string_view, Rgb> names[] = {{"red", {255, 0, 0}},     {"green", {0, 128, 0}},   {"blue", {0, 0, 255}},
                                                           {"yellow", {255, 255, 0}}, {"white", {255, 255, 255}}, {"black", {0, 0, 0}},
                                                           {"orange", {255, 165, 0}}, {"cyan", {0, 255, 255}},   {"magenta", {255, 0, 255}},
                                                           {"grey", {128, 128, 128}}, {"gray", {128, 128, 128}}};
  for (const auto& [name, rgb] : names)
    if (v == name) return rgb;
  return std::nullopt;
}

}  // namespace

const char* Log::levelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

std::string Log::consoleText(std::string_view text, bool terminal) {
  std::string out;
  out.reserve(text.size());
  std::vector<Rgb> stack;  // the colours open at this point
  // Emits the colour now on top of the stack, or a reset when none is open. Terminals do not nest
  // colours, so closing blue inside red has to send red again.
  auto setColour = [&] {
    if (!terminal) return;
    if (stack.empty()) {
      out += "\x1b[0m";
    } else {
      const Rgb& c = stack.back();
      out += "\x1b[38;2;" + std::to_string(c.r) + ";" + std::to_string(c.g) + ";" + std::to_string(c.b) + "m";
    }
  };
  size_t i = 0;
  while (i < text.size()) {
    if (text.compare(i, 7, "<color=") == 0) {
      size_t end = text.find('>', i);
      // A tag without '>' or with an unknown colour leaves c empty; control then reaches the plain
      // copy below and the tag shows as ordinary text.
      std::optional<Rgb> c = end == std::string_view::npos ? std::nullopt : parseColour(text.substr(i + 7, end - i - 7));
      if (c) {
        stack.push_back(*c);
        setColour();
        i = end + 1;
        continue;
      }
    } else if (text.compare(i, 8, "</color>") == 0) {
      // A closing tag with nothing open is still swallowed, so it never shows in the output.
      if (!stack.empty()) stack.pop_back();
      setColour();
      i += 8;
      continue;
    }
    out += text[i++];
  }
  if (terminal && !stack.empty()) out += "\x1b[0m";  // an unclosed tag does not colour what follows
  return out;
}

// The mutex is not recursive and stays held while sinks run, so a sink must not call write(),
// addSink() or removeSink() itself.
void Log::write(LogLevel level, std::string_view text) {
  Registry& r = registry();
  // Relaxed order is enough because the flag guards no other data; a message racing with
  // setEnabled() may go either way.
  if (!r.enabled.load(std::memory_order_relaxed)) return;
  std::string line(text);
  std::lock_guard lock(r.mutex);
  if (r.console.load(std::memory_order_relaxed))
    std::fprintf(stderr, "[%s] %s\n", levelName(level), consoleText(line, colourConsole()).c_str());
  for (auto& [id, sink] : r.sinks) sink(level, line);
}

void Log::setEnabled(bool on) { registry().enabled = on; }
bool Log::enabled() { return registry().enabled; }
void Log::setConsole(bool on) { registry().console = on; }

int Log::addSink(Sink sink) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  int id = r.nextId++;
  r.sinks.emplace_back(id, std::move(sink));
  return id;
}

// Takes the lock that write() holds during delivery, so once this returns the sink is not running
// and will not be called again. An unknown id removes nothing.
void Log::removeSink(int id) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  std::erase_if(r.sinks, [id](auto& s) { return s.first == id; });
}

struct LogCapture::State {
  mutable std::mutex mutex;
  std::vector<Line> lines;
};

LogCapture::LogCapture() : state_(new State) {
  // The lambda captures the State pointer rather than this, and may run on whichever thread is
  // logging.
  id_ = Log::addSink([s = state_](LogLevel level, const std::string& text) {
    std::lock_guard lock(s->mutex);
    s->lines.push_back({level, text});
  });
}

LogCapture::~LogCapture() {
  // Unregister before the delete: the sink writes through state_, and removeSink() waits for a
  // delivery in progress.
  Log::removeSink(id_);
  delete state_;
}

// Returns a copy, so the caller can walk it without a lock while other threads go on logging.
std::vector<LogCapture::Line> LogCapture::lines() const {
  std::lock_guard lock(state_->mutex);
  return state_->lines;
}

bool LogCapture::contains(LogLevel level, std::string_view text) const {
  std::lock_guard lock(state_->mutex);
  for (auto& l : state_->lines)
    if (l.level == level && l.text.find(text) != std::string::npos) return true;
  return false;
}

size_t LogCapture::count(LogLevel level) const {
  std::lock_guard lock(state_->mutex);
  size_t n = 0;
  for (auto& l : state_->lines) n += l.level == level;
  return n;
}

void LogCapture::clear() {
  std::lock_guard lock(state_->mutex);
  state_->lines.clear();
}

}  // namespace engine
