#include "app/replay/SessionReplay.h"

#include <functional>
#include <istream>
#include <ostream>
#include <thread>

#include "analytics/core/OrvexHostObjectUtils.h"
#include "analytics/core/OrvexMain.h"
#include "analytics/core/OrvexPlayerPrefUtils.h"
#include "analytics/core/OrvexThreadUtils.h"
#include "app/StopSignal.h"
#include "app/replay/AnalyticsBacklog.h"
#include "app/replay/RecordingHeader.h"
#include "app/headless/StateDump.h"
#include "engine/core/Engine.h"
#include "engine/core/WallClock.h"
#include "engine/input/Input.h"
#include "platform/Services.h"

namespace app {
namespace {

using json = nlohmann::ordered_json;

constexpr std::chrono::milliseconds kSdkPoll{5};
constexpr double kMaxStep = 1.0;      // seconds; the window's steps are at most 0.1 s
constexpr int64_t kMaxSdkActions = 1000;
constexpr int64_t kMaxScreen = 100000;  // pixels a side, as in the header
constexpr double kMaxPoint = 1e7;       // pixels from the screen's origin: a pointer event lies within this

bool isScreenSide(const json& v) { return v.is_number_integer() && v.get<int64_t>() >= 1 && v.get<int64_t>() <= kMaxScreen; }
bool isCoordinate(const json& v) { return v.is_number() && v.get<double>() >= -kMaxPoint && v.get<double>() <= kMaxPoint; }

std::string difference(const json& a, const json& b, const std::string& path) {
  if (a.type() == b.type() && a.is_object()) {
    for (auto it = a.begin(); it != a.end(); ++it) {
      const std::string key = path.empty() ? it.key() : path + "." + it.key();
      if (!b.contains(it.key())) return key + ": missing in the replay";
      if (std::string d = difference(it.value(), b[it.key()], key); !d.empty()) return d;
    }
    for (auto it = b.begin(); it != b.end(); ++it)
      if (!a.contains(it.key())) return (path.empty() ? it.key() : path + "." + it.key()) + ": only in the replay";
    return {};
  }
  if (a.type() == b.type() && a.is_array() && a.size() == b.size()) {
    for (size_t i = 0; i < a.size(); ++i)
      if (std::string d = difference(a[i], b[i], path + "[" + std::to_string(i) + "]"); !d.empty()) return d;
    return {};
  }
  if (a == b) return {};
  auto shortText = [](const json& v) {
    std::string s = v.dump();
    return s.size() > 60 ? s.substr(0, 60) + "..." : s;
  };
  return (path.empty() ? "state" : path) + ": " + shortText(a) + " recorded, " + shortText(b) + " replayed";
}

// Waits up to `limit` for the analytics SDK's threads to reach `ready`. Meanwhile the main thread
// carries out their store reads and writes, which they wait for (the SDK's store copy, not game
// state), but no other main-thread work of theirs, which runs in the recorded frames.
bool waitForSdk(const std::function<bool()>& ready, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!ready() && std::chrono::steady_clock::now() < end) {
    orvex::OrvexPlayerPrefUtils::SynchronizePrefAndCache();
    // The SDK's periodic jobs start at the frame loop's once-a-second scheduler tick, once their
    // interval has passed on the SDK's clock. A replay runs its frames faster than the recorded
    // run and holds them back while it waits, so the tick that started the awaited work in the
    // recording may have come too early here: the scheduler looks again while the replay waits.
    orvex::OrvexThreadUtils::CheckSchedulesNow();
    std::this_thread::sleep_for(kSdkPoll);
  }
  return ready();
}

}  // namespace

bool readRecordingLine(std::istream& in, std::string& line) {
  const size_t before = line.size();
  for (char c; in.get(c);) {
    if (c == '\n') return true;
    if (line.size() - before >= kMaxRecordingLineBytes) return false;
    line.push_back(c);
  }
  return line.size() > before;
}

std::string SessionReplay::firstDifference(const json& recorded, const json& replayed) {
  return difference(recorded, replayed, "");
}

int SessionReplay::run(std::istream& in, engine::Engine& engine, std::ostream& out, std::ostream& err, std::chrono::milliseconds sdkWait) {
  int status = 0;
  int lineNumber = 1;  // the header was line 1
  std::string text;
  int sdkAllowance = 0;
  bool sdkLate = false;
  orvex::OrvexHostObjectUtils::SetActionHook([&sdkAllowance] { return sdkAllowance > 0 && sdkAllowance-- > 0; }, {});
  struct Unhook {
    ~Unhook() { orvex::OrvexHostObjectUtils::SetActionHook({}, {}); }
  } unhook;
  // Each line is written whole: the SDK's threads log to the same stream.
  auto say = [&err](const std::string& line) { err << ("plonko-gurbit: " + line + "\n") << std::flush; };
  auto damaged = [&](const std::string& why) {
    say("the recording is damaged at line " + std::to_string(lineNumber) + ": " + why);
    return 1;
  };
  // A signal stops the replay; the recorded quit does not (the final state follows it).
  while (!(stopRequested() && quitIfStopRequested(engine))) {
    text.clear();
    const bool read = readRecordingLine(in, text);
    ++lineNumber;
    if (!read && text.size() >= kMaxRecordingLineBytes) return damaged("a line longer than 16 MiB");
    if (!read) break;
    json line = json::parse(text, nullptr, false);
    if (!line.is_object()) return damaged("not a JSON object");
    if (line.contains("w")) {
      if (!session::isClockReading(line["w"])) return damaged("w is not a clock reading");
      engine::WallClock::hold(engine::WallClock::TimePoint(std::chrono::duration_cast<engine::WallClock::TimePoint::duration>(
          std::chrono::nanoseconds(line["w"].get<int64_t>()))));
    }
    if (line.contains("end")) break;
    if (line.contains("frame")) {
      if (!line["dt"].is_number() || !line["frame"].is_number_integer()) return damaged("a frame without its step");
      const double dt = line["dt"].get<double>();
      if (!(dt >= 0 && dt <= kMaxStep)) return damaged("a frame step of " + line["dt"].dump() + " s");
      const json& actions = line.contains("sdk") ? line["sdk"] : json(0);
      if (!actions.is_number_integer() || actions.get<int64_t>() < 0 || actions.get<int64_t>() > kMaxSdkActions)
        return damaged("a frame with " + actions.dump() + " analytics actions");
      if (line["frame"].get<int64_t>() != engine.frameCount() + 1)
        return damaged("frame " + line["frame"].dump() + " follows frame " + std::to_string(engine.frameCount()));
      // The analytics SDK's threads queue work for the main thread: it runs in the recorded frames,
      // waited for when the threads are slower than they were.
      sdkAllowance = actions.get<int>();
      // Once the threads have not come in 10 s they are not waited for again (one line says so).
      if (sdkAllowance > 0 && !sdkLate &&
          !waitForSdk([&] { return orvex::OrvexHostObjectUtils::QueuedActions() >= static_cast<size_t>(sdkAllowance); }, sdkWait)) {
        sdkLate = true;
        say("the analytics SDK did not hand over its work by frame " + std::to_string(engine.frameCount() + 1) +
            " as in the recording; its messages may differ");
      }
      engine.step(dt);
      sdkAllowance = 0;
      continue;
    }
    if (!line["f"].is_number_integer() || line["f"].get<int64_t>() != engine.frameCount())
      return damaged("an event of another frame than " + std::to_string(engine.frameCount()));
    if (line.contains("ptr")) {
      if (!isCoordinate(line["x"]) || !isCoordinate(line["y"]) || !line["ptr"].is_string())
        return damaged("a pointer event without its point (x and y within 10000000 pixels)");
      const engine::Vec2 p{line["x"].get<float>(), line["y"].get<float>()};
      const std::string kind = line["ptr"].get<std::string>();
      if (kind == "d") engine.input().queueDown(p);
      else if (kind == "m") engine.input().queueMove(p);
      else if (kind == "u") engine.input().queueUp(p);
      else return damaged("unknown pointer event " + kind);
    } else if (line.contains("focus") && line["focus"].is_boolean()) {
      engine.setFocus(line["focus"].get<bool>());
    } else if (line.contains("pause") && line["pause"].is_boolean()) {
      engine.setPause(line["pause"].get<bool>());
    } else if (line.contains("screen")) {
      const json& size = line["screen"];
      if (!size.is_array() || size.size() != 2 || !isScreenSide(size[0]) || !isScreenSide(size[1]))
        return damaged("a screen size of " + size.dump().substr(0, 40) + " (1 to 100000 pixels a side)");
      engine.setScreenSize(line["screen"][0].get<int>(), line["screen"][1].get<int>());
    } else if (line.contains("ads") && line["ads"].is_string()) {
      auto policy = platform::parseAdPolicy(line["ads"].get<std::string>());
      auto* local = dynamic_cast<platform::LocalAdNetwork*>(&platform::AdNetwork::current());
      if (!policy || !local) return damaged("an ad outcome this build cannot play: " + line["ads"].dump());
      local->setPolicy(*policy);
    } else if (line.contains("sdk") && line["sdk"] == "ready") {
      // Its threads may take longer than the recorded frames did: the replay waits for them.
      if (!sdkLate && !waitForSdk([] { return orvex::OrvexMain::InitComplete(); }, sdkWait)) {
        sdkLate = true;
        say("the analytics SDK had not started by frame " + std::to_string(engine.frameCount()) + " as in the recording");
      }
    } else if (line.contains("unsent")) {
      // The SDK posts by real time: a replay faster than the recorded run lets it post what it
      // had posted by the recorded end (when this run posts at all), so the warehouse receives
      // the same messages.
      const json& recordedBacklog = line["unsent"];
      if (!recordedBacklog.is_number_integer() || recordedBacklog.get<int64_t>() < 0)
        return damaged("a count of unsent messages of " + recordedBacklog.dump().substr(0, 40));
      const int64_t limit = recordedBacklog.get<int64_t>();
      if (analyticsPosts() && !waitForSdk([limit] { return analyticsBacklog() <= limit; }, sdkWait))
        say("the analytics SDK still had " + std::to_string(analyticsBacklog()) + " messages to post at the end, the recording " +
            std::to_string(limit) + "; the warehouse received fewer");
    } else if (line.contains("quit")) {
      engine.quit();
    } else if (line.contains("dump")) {
      // Compared as written: the recording holds the dump's text, not the values it was made from.
      const std::string dumped = buildState(engine).dump(-1, ' ', false, json::error_handler_t::replace);
      const json state = json::parse(dumped);
      out << "STATE " << dumped << '\n';
      if (std::string d = firstDifference(line["dump"], state); !d.empty()) {
        say("the replay differs from the recording after frame " + std::to_string(engine.frameCount()) + ": " + d);
        status = kDiffers;
      }
    } else {
      return damaged("an unknown event");
    }
  }
  out.flush();
  return status;
}

}  // namespace app
