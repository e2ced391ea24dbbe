#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct Registry {
  std::mutex mutex;
  std::vector<std::pair<int, Log::Sink>> sinks;
  int nextId = 1;
  std::atomic<bool> enabled{true};
  std::atomic<bool> console{true};
};

Registry& registry() {
  static Registry r;
  return r;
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

void Log::write(LogLevel level, std::string_view text) {
  Registry& r = registry();
  if (!r.enabled.load(std::memory_order_relaxed)) return;
  std::string line(text);
  std::lock_guard lock(r.mutex);
  if (r.console.load(std::memory_order_relaxed))
    std::fprintf(stderr, "[%s] %s\n", levelName(level), line.c_str());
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
  id_ = Log::addSink([s = state_](LogLevel level, const std::string& text) {
    std::lock_guard lock(s->mutex);
    s->lines.push_back({level, text});
  });
}

LogCapture::~LogCapture() {
  Log::removeSink(id_);
  delete state_;
}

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
