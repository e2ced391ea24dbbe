#pragma once
// The first line of a session recording: what a replay has to agree with before anything runs
// (format, build, content and pictures, time zone) and what it starts from (seed, wall clock,
// screen, saved store). Pure functions of the text, so that a damaged header is refused here, with
// one line naming what is wrong, and never reaches the game.
#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class SettingsStore;
}

namespace app::session {

constexpr int kFormat = 1;  // the recording format this build writes and reads

// What a recording must have been made with to be replayed here.
struct Identity {
  std::string build, content, art;  // the build's identity and the two folders' digests
  std::string contentDir, artDir;   // where those folders are, for the refusal line
};
Identity thisBuild();

// The header when `line` is one (a JSON object naming "plonko_recording"); null otherwise.
nlohmann::ordered_json parseHeader(const std::string& line);

// One line naming why `h` cannot be replayed by `here`, in the order format, build, content,
// pictures, then the fields a replay reads (seed, clock, screen, saved store, time zone); empty
// when it can. `utcOffsetAt` gives the local zone's offset from UTC, in seconds, at a clock reading
// (the recorded "tz" is already in force).
std::string whyRefused(const nlohmann::ordered_json& h, const Identity& here, long (*utcOffsetAt)(int64_t nanos));

// Writes a checked header's saved store into `store` (which holds nothing).
void restoreStore(const nlohmann::ordered_json& h, engine::SettingsStore& store);

// Whether `v` is a wall-clock reading a recording may hold: nanoseconds since 1970, in the years
// 1970 to 2199 that the wall clock accepts.
bool isClockReading(const nlohmann::ordered_json& v);

}  // namespace app::session
