/*
 * Decides whether a recorded session can be replayed here and puts its saved settings back. A line
 * becomes a JSON header through parseHeader, and whyRefused compares that with the Identity from
 * thisBuild and checks its values, giving the first reason against it or an empty text. Only a
 * header that passed may go to restoreStore, which converts the values without testing them again.
 */
#include "app/replay/RecordingHeader.h"

#include <cstdint>
#include <limits>

#include "app/desktop/ArtLibrary.h"
#include "app/replay/BuildIdentity.h"
#include "app/replay/FolderDigest.h"
#include "engine/settings/SettingsStore.h"
#include "scenes/GameContent.h"

namespace app::session {
namespace {

using json = nlohmann::ordered_json;

constexpr int64_t kMaxScreen = 100000;  // pixels a side
// 2200-01-01 in nanoseconds since 1970: the wall clock's years end with 2199.
constexpr int64_t kEndOfClock = 7'258'118'400LL * 1'000'000'000LL;

// A missing field arrives here as null and is shown as "null".
std::string shortDigest(const json& v) { return v.is_string() ? v.get<std::string>().substr(0, 12) : v.dump(); }

bool isScreenSide(const json& v) {
  // Both ends count, and 1920.0 is refused because JSON reads it as a floating-point number.
  return v.is_number_integer() && !(v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(kMaxScreen)) &&
         v.get<int64_t>() >= 1 && v.get<int64_t>() <= kMaxScreen;
}

// A store value the settings store holds as it was recorded: a 32-bit integer or a string.
bool isStoreValue(const json& v) {
  if (v.is_string()) return true;
  if (!v.is_number_integer()) return false;
  // The parser keeps non-negative integers as unsigned and negative ones as signed, hence two
  // branches. 4294967295 fails here, being above 2147483647, while -1 goes on to the signed test.
  if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
  const int64_t i = v.get<int64_t>();
  return i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max();
}

// An integer from 0 to INT64_MAX.
bool isNonNegative(const json& v) {
  return v.is_number_integer() && (v.is_number_unsigned() ? v.get<uint64_t>() <= static_cast<uint64_t>(INT64_MAX) : v.get<int64_t>() >= 0);
}

}  // namespace

// Reads every file of both folders on each call, so the result is worth keeping.
Identity thisBuild() {
  return {buildIdentity(), folderDigest(GameContent::defaultDir()), folderDigest(ArtLibrary::defaultDir()),
          GameContent::defaultDir().string(), ArtLibrary::defaultDir().string()};
}

json parseHeader(const std::string& line) {
  // The false turns exceptions off: malformed text gives a discarded value, which is no object and
  // so ends as null. The format number is not compared yet, which lets whyRefused name a format it
  // cannot read.
  json h = json::parse(line, nullptr, false);
  return h.is_object() && h.contains("plonko_recording") ? h : json(nullptr);
}

bool isClockReading(const json& v) { return isNonNegative(v) && v.get<int64_t>() < kEndOfClock; }

std::string whyRefused(const json& h, const Identity& here, long (*utcOffsetAt)(int64_t nanos)) {
  if (!h.is_object()) return "it is not a recording";
  const json none;
  // Indexing a const object with a missing key is undefined, so such a field reads as null and
  // fails the checks below. The null is a named local because the lambda returns a reference to
  // it.
  auto field = [&](const char* name) -> const json& { return h.contains(name) ? h[name] : none; };
  if (field("plonko_recording") != kFormat)
    return "it is in recording format " + field("plonko_recording").dump() + "; this build reads format " + std::to_string(kFormat);
  if (field("build") != here.build)
    return "it was recorded by build " + field("build").dump() + "; this is build \"" + here.build + "\"";
  if (field("content") != here.content)
    return "it was recorded with other content (digest " + shortDigest(field("content")) + ", here " + here.content.substr(0, 12) + " in " +
           here.contentDir + ")";
  if (field("art") != here.art)
    return "it was recorded with other pictures (digest " + shortDigest(field("art")) + ", here " + here.art.substr(0, 12) + " in " +
           here.artDir + ")";
  const json& screen = field("screen");
  // The order matters: the array's type and size are tested before its two elements are touched.
  if (!field("seed").is_number_unsigned() || !isClockReading(field("wall")) || !field("store").is_object() || !screen.is_array() ||
      screen.size() != 2 || !isScreenSide(screen[0]) || !isScreenSide(screen[1]) || !isNonNegative(field("frame")))
    return "its header lacks the seed, clock, screen or saved store";
  for (auto it = h["store"].begin(); it != h["store"].end(); ++it)
    if (!isStoreValue(it.value()))
      return "its saved store holds " + it.value().dump().substr(0, 40) + " under \"" + it.key().substr(0, 60) +
             "\", which is neither a 32-bit number nor a text";
  // These fields may be absent; only one of the wrong type is refused.
  for (const char* text : {"tz", "ads", "analytics_check", "lang", "mode"})
    if (h.contains(text) && !h[text].is_string()) return std::string("its header's \"") + text + "\" is not a text";
  if (h.contains("utc_offset")) {
    const json& offset = h["utc_offset"];
    // Time zones lie within a day of UTC.
    const bool inDay = offset.is_number_integer() && (offset.is_number_unsigned() ? offset.get<uint64_t>() <= 86400
                                                                                  : offset.get<int64_t>() >= -86400 && offset.get<int64_t>() <= 86400);
    // Leaves before the conversion to long below, so that only values from -86400 to 86400 reach
    // it.
    if (!inDay)
      return "its header's \"utc_offset\" is not an offset from UTC";
    // Asks for the offset at the recorded moment, not today's: a January recording at 3600 s still
    // matches in July, when the same zone stands at 7200 s. This `here` hides the Identity
    // parameter of the same name.
    const long here = utcOffsetAt(h["wall"].get<int64_t>());
    if (offset.get<long>() != here)
      return "it was recorded in a time zone " + std::to_string(offset.get<long>()) + " s from UTC, this one is " + std::to_string(here) +
             " s; set TZ to the tester's zone";
  }
  return {};
}

// Overwrites the recorded keys and removes none, so keys that the store already holds and the
// recording lacks stay. The narrowing to 32 bits loses nothing, since whyRefused has turned away
// larger numbers.
void restoreStore(const json& h, engine::SettingsStore& store) {
  const json& recorded = h["store"];
  for (auto it = recorded.begin(); it != recorded.end(); ++it) {
    if (it.value().is_string()) store.setString(it.key(), it.value().get<std::string>());
    else store.setInt(it.key(), static_cast<int32_t>(it.value().get<int64_t>()));
  }
  store.commitFrame();
}

}  // namespace app::session
