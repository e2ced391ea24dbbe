/*
 * Cuts spans to whole seconds and replays a held call on another log, where std::visit picks the
 * overload matching the form of duration the caller used.
 */
#include "analytics/messages/ILog.h"

#include <cmath>
#include <limits>

namespace orvex {

int ILog::WholeSeconds(TimeSpan span) {
  const double s = std::trunc(span.count());
  // NaN would pass both limit checks and reach the cast, which is undefined for it. 1.9 gives 1,
  // -1.9 gives -1, 1e12 gives 2147483647.
  if (std::isnan(s)) return 0;
  if (s >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (s <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(s);
}

int LevelLogCall::DurationSeconds() const {
  if (const int* seconds = std::get_if<int>(&duration)) return *seconds;
  return ILog::WholeSeconds(std::get<TimeSpan>(duration));
}

void LevelLogCall::ApplyTo(ILog& log) const {
  std::visit([&](auto d) { log.LevelLog(level, d, wave, difficulty, status); }, duration);
}

int SessionLogCall::SessionSeconds() const {
  if (const int* seconds = std::get_if<int>(&sessionTime)) return *seconds;
  return ILog::WholeSeconds(std::get<TimeSpan>(sessionTime));
}

void SessionLogCall::ApplyTo(ILog& log) const {
  std::visit(
      [&](auto t) {
        // An absent level selects the short form, so the target never sees an explicit 0 in its
        // place.
        if (maxPassedLevel) {
          log.SessionLog(*maxPassedLevel, t, gameMod);
        } else {
          log.SessionLog(t, gameMod);
        }
      },
      sessionTime);
}

}  // namespace orvex
