#include "calendar/LocalTime.h"

#include <algorithm>

namespace calendar {

namespace {

std::optional<std::tm> localTm(date::sys_seconds t) {
  const std::time_t tt = static_cast<std::time_t>(t.time_since_epoch().count());
  std::tm local{};
  if (!localtime_r(&tt, &local)) return std::nullopt;
  return local;
}

std::optional<std::chrono::seconds> offsetAt(date::sys_seconds t) {
  const std::optional<std::tm> local = localTm(t);
  if (!local) return std::nullopt;
  return std::chrono::seconds(local->tm_gmtoff);
}

}  // namespace

std::chrono::seconds utcOffsetAt(date::sys_seconds t) { return offsetAt(t).value_or(std::chrono::seconds(0)); }

std::optional<date::sys_seconds> fromLocal(date::local_seconds t) {
  // The offsets a day before and a day after bracket any single change of the zone's offset near t.
  // A candidate is right when the offset in force at its instant is the one it was made with.
  const date::sys_seconds asUtc{t.time_since_epoch()};
  const std::optional<std::chrono::seconds> before = offsetAt(asUtc - date::days(1));
  const std::optional<std::chrono::seconds> after = offsetAt(asUtc + date::days(1));
  if (!before || !after) return std::nullopt;
  const date::sys_seconds withBefore = asUtc - *before, withAfter = asUtc - *after;
  const bool beforeFits = offsetAt(withBefore) == before, afterFits = offsetAt(withAfter) == after;
  if (beforeFits && afterFits) return std::min(withBefore, withAfter);
  if (afterFits) return withAfter;
  // Either only the earlier offset fits, or t lies in a gap: the earlier offset then puts it past
  // the jump, by the size of the jump.
  return withBefore;
}

std::tm brokenDown(date::sys_seconds t) { return localTm(t).value_or(std::tm{}); }

}  // namespace calendar
