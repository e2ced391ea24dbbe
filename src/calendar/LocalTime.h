#pragma once
// The device's local time, shared by the game's wall clock and the analytics SDK. Calendar
// arithmetic is the date library's; the zone itself comes from the C library (localtime_r), which
// follows TZ in every form it takes (zone names, POSIX rules such as "EST5") and the system zone
// database. Any thread.
#include <date/date.h>

#include <chrono>
#include <ctime>
#include <optional>

namespace calendar {

// The zone's offset from UTC at an instant (0 when the C library cannot convert it).
std::chrono::seconds utcOffsetAt(date::sys_seconds t);

// The local calendar time of an instant.
inline date::local_seconds toLocal(date::sys_seconds t) {
  return date::local_seconds{t.time_since_epoch() + utcOffsetAt(t)};
}

// The instant a local calendar time names. A time that a daylight-saving change skips comes out as
// far later as the clock jumped (02:30 becomes 03:30); a time that occurs twice is its first pass.
// Unlike mktime, whose choice in a repeated hour depends on its previous call, the answer depends on
// t alone. nullopt when the C library cannot convert the surrounding instants.
std::optional<date::sys_seconds> fromLocal(date::local_seconds t);

// Broken-down local time of an instant (localtime_r; all fields zero when it fails).
std::tm brokenDown(date::sys_seconds t);

}  // namespace calendar
