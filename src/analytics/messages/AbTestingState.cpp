/*
 * Keeps one process-wide pair of A/B values behind a mutex and turns test entries into message
 * text. Set replaces both values under one lock, while each getter locks separately and returns a
 * copy, so two getter calls may see different updates. The text functions work only on their
 * arguments and take no lock.
 */
#include "analytics/messages/AbTestingState.h"

#include <cmath>
#include <cstdint>
#include <mutex>

namespace orvex {

namespace {

struct State {
  std::mutex mutex;
  std::optional<std::string> running;
  std::vector<AbTestingEntry> entries;
};

State& S() {
  // Never deleted, so the state stays usable while other static objects are destroyed at exit.
  static State* state = new State;
  return *state;
}

}  // namespace

void AbTestingState::Set(std::optional<std::string> runningAbTesting, std::vector<AbTestingEntry> testingConfigs) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.running = std::move(runningAbTesting);
  s.entries = std::move(testingConfigs);
}

std::optional<std::string> AbTestingState::RunningAbTesting() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return s.running;
}

std::vector<AbTestingEntry> AbTestingState::TestingConfigs() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return s.entries;
}

std::string AbTestingState::InvariantText(const nlohmann::ordered_json& value) {
  using Json = nlohmann::ordered_json;
  switch (value.type()) {
    case Json::value_t::null: return "";
    case Json::value_t::string: return value.get<std::string>();
    case Json::value_t::boolean: return value.get<bool>() ? "True" : "False";
    case Json::value_t::number_float: {
      const double d = value.get<double>();
      // 2.0 becomes "2", while 2.5 goes to dump. The bound keeps the cast within 64 bits, and the
      // finite check keeps NaN and infinity out of it.
      if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
        return std::to_string(static_cast<std::int64_t>(d));
      return value.dump();
    }
    // Integers also end here; the replace handler keeps invalid UTF-8 inside arrays or objects
    // from throwing.
    default: return value.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
}

std::string AbTestingState::AbTestingValue(const std::vector<AbTestingEntry>& entries) {
  std::string out;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i > 0) out += '_';
    out += entries[i].name;
    out += ':';
    out += InvariantText(entries[i].value);
  }
  return out;
}

void AbTestingState::Reset() { Set(std::nullopt, {}); }

}  // namespace orvex
