#include "app/replay/Session.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>

#include <nlohmann/json.hpp>

#include "app/replay/SessionRecorder.h"
#include "app/replay/SessionReplay.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Redact.h"
#include "engine/core/WallClock.h"
#include "engine/settings/SettingsStore.h"

namespace app::session {
namespace {

using json = nlohmann::ordered_json;

constexpr uint64_t kDeviceIdSalt = 0x9e3779b97f4a7c15ULL;  // the device id's draws differ from the game's

struct State {
  std::unique_ptr<SessionRecorder> recorder;
  json header;  // the recording's header, for the store
  std::string replayFile;
  bool replayWindow = false;
} g;

std::string envText(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// The header, when the file starts with a JSON object (no script command does; a plain script, or
// /dev/zero, is not read further).
json readHeader(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in || in.peek() != '{') return nullptr;
  std::string line;
  if (!readRecordingLine(in, line)) return nullptr;
  return parseHeader(line);
}

// The local time zone's offset from UTC at `nanos` (since 1970), in seconds.
long utcOffsetAt(int64_t nanos) {
  const std::time_t t = static_cast<std::time_t>(nanos / 1'000'000'000);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm.tm_gmtoff;
}

void seedAll(uint64_t seed) {
  engine::Random::seed(seed);
  engine::Application::seedDeviceIdentifier(seed ^ kDeviceIdSalt);
}

}  // namespace

bool isRecording(const std::string& file) { return !file.empty() && file != "-" && !readHeader(file).is_null(); }

bool prepare(AppSettings& settings, int argc, char** argv, std::string& error) {
  const bool replay = isRecording(settings.script);
  if (!settings.record.empty()) {
    if (replay) return error = "--record cannot record the replay of a recording", false;
    if (settings.autoplay > 0) return error = "--record records the window or a script, not the bot (--autoplay)", false;
    if (!settings.seed) settings.seed = (static_cast<uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
    seedAll(*settings.seed);
    const bool headless = settings.headless || !settings.script.empty();
    json args = json::array();
    // The file goes into bug reports: no key and no password of an address is written.
    for (int i = 0; i < argc; ++i)
      args.push_back(i > 0 && std::string_view(argv[i - 1]) == "--mediation-key" ? "(set)" : engine::withoutCredentials(argv[i]));
    const Identity here = thisBuild();
    json h{{"plonko_recording", kFormat},
           {"build", here.build},
           {"content", here.content},
           {"art", here.art},
           {"seed", *settings.seed},
           {"clock", settings.clock},
           {"tz", envText("TZ")},
           {"mode", headless ? "headless" : "window"},
           {"ads", settings.ads},
           {"analytics_check", settings.analyticsCheck},
           {"lang", settings.lang},
           {"args", args}};
    h["utc_offset"] = utcOffsetAt(std::chrono::duration_cast<std::chrono::nanoseconds>(engine::WallClock::now().time_since_epoch()).count());
    g.recorder = std::make_unique<SessionRecorder>(settings.record, std::move(h));
    if (!g.recorder->ok()) {
      g.recorder.reset();
      return error = "cannot write the recording " + settings.record, false;
    }
    return true;
  }
  if (!replay) return true;
  g.header = readHeader(settings.script);
  // Local dates (daily rewards, the calendar) are read in the recorded time zone.
  // (Recorded in the system's zone: the replay's own TZ, or its system zone, has to agree.)
  if (g.header["tz"].is_string() && !g.header["tz"].get<std::string>().empty()) setenv("TZ", g.header["tz"].get<std::string>().c_str(), 1);
  tzset();
  if (std::string why = whyRefused(g.header, thisBuild(), utcOffsetAt); !why.empty()) {
    error = "refusing to replay " + settings.script + ": " + why;
    return false;
  }
  g.replayFile = settings.script;
  g.replayWindow = g.header["mode"] == "window";
  settings.headless = true;
  // The screen the first scene was laid out on; later window sizes are events of the recording.
  settings.windowW = g.header["screen"][0].get<int>();
  settings.windowH = g.header["screen"][1].get<int>();
  settings.seed = g.header["seed"].get<uint64_t>();
  seedAll(*settings.seed);
  if (g.header["ads"].is_string()) settings.ads = g.header["ads"].get<std::string>();
  if (g.header["analytics_check"].is_string()) settings.analyticsCheck = g.header["analytics_check"].get<std::string>();
  if (g.header["lang"].is_string()) settings.lang = g.header["lang"].get<std::string>();
  engine::WallClock::reset();
  engine::WallClock::hold(engine::WallClock::TimePoint(std::chrono::duration_cast<engine::WallClock::TimePoint::duration>(
      std::chrono::nanoseconds(g.header["wall"].get<int64_t>()))));
  return true;
}

bool startStore(engine::SettingsStore& store, std::string& error) {
  if (g.recorder) {
    json saved = json::object();
    // Entries by name rather than structured bindings: clang 14 (the fuzz build) cannot capture those.
    for (const auto& entry : store.entries()) {
      const std::string& key = entry.first;
      std::visit([&saved, &key](const auto& v) { saved[key] = v; }, entry.second);
    }
    g.recorder->setStore(std::move(saved));
    return true;
  }
  if (g.replayFile.empty()) return true;
  const json& recorded = g.header["store"];
  const auto here = store.entries();
  if (here.empty()) {
    restoreStore(g.header, store);
    return true;
  }
  json mine = json::object();
  for (const auto& entry : here) {
    const std::string& key = entry.first;
    std::visit([&mine, &key](const auto& v) { mine[key] = v; }, entry.second);
  }
  if (mine == recorded) return true;
  error = "refusing to replay " + g.replayFile + " into " + store.file().string() +
          ": it holds a saved game; replay into an empty --data-dir";
  return false;
}

void attach(engine::Engine& engine) {
  if (g.recorder) g.recorder->attach(engine);
}

bool replaying() { return !g.replayFile.empty(); }

bool adsCloseThemselves(bool headless) { return replaying() ? !g.replayWindow : headless; }

int replay(engine::Engine& engine) {
  std::ifstream in(g.replayFile);
  std::string header;
  if (!in || !readRecordingLine(in, header)) {
    std::cerr << ("plonko-gurbit: cannot read the recording " + g.replayFile + "\n");
    return 1;
  }
  if (engine.frameCount() != g.header["frame"].get<int64_t>()) {
    std::cerr << ("plonko-gurbit: the recording starts at frame " + g.header["frame"].dump() + ", this run at " +
                  std::to_string(engine.frameCount()) + "\n");
    return 1;
  }
  int status = SessionReplay::run(in, engine, std::cout, std::cerr);
  engine::WallClock::release();
  return status;
}

void finish() {
  if (g.recorder) g.recorder->finish();
  g.recorder.reset();
}

}  // namespace app::session
