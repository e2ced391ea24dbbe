#pragma once
// Writes a replayable recording of one run (--record FILE), window or headless: a header line with
// what the run started from (build, content and art digests, seed, wall clock, time zone, screen,
// ad and analytics settings, command line, the saved store), then one JSON line per thing that
// happened, in order:
//   {"f":F,"ptr":"d|m|u","x":X,"y":Y}   a pointer event queued after frame F (screen pixels)
//   {"f":F,"focus":B} {"f":F,"pause":B}  application events from the window or the script
//   {"f":F,"screen":[W,H],"window":[w,h]}  the window resized: the engine's screen in pixels, the
//                                       window in points (pointer events are in screen pixels)
//   {"f":F,"ads":"POLICY"}             the rewarded-ad outcome changed
//   {"f":F,"sdk":"ready"}              the analytics SDK had finished starting by the end of frame F
//   {"f":F,"dump":{...}}               a STATE seen after frame F (script dumps, the end of the run)
//   {"f":F,"unsent":N}                 at the end of a run that posts analytics messages: how many it
//                                       still had to post (AnalyticsBacklog.h)
//   {"f":F,"quit":true}                the run was asked to quit (before the final dump)
//   {"frame":F,"dt":S,"sdk":N}          frame F ran with a step of S seconds (and N of the analytics
//                                       SDK's queued main-thread actions, when any)
//   {"end":F}
// A line that follows a change of the wall clock carries "w" (nanoseconds since 1970): the clock
// is held for each frame, so the game reads the same time in the replay. Main thread only.
#include <cstdint>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/headless/ScriptCommand.h"

namespace engine {
class Engine;
}

namespace app {

class SessionRecorder {
 public:
  // The recorder of this run, if any.
  static SessionRecorder* active();

  SessionRecorder(const std::string& file, nlohmann::ordered_json header);
  ~SessionRecorder();
  bool ok() const { return static_cast<bool>(out_); }

  // Hooks on the engine's input and frame loop; the header is written now.
  void attach(engine::Engine& engine);
  // Writes the final state and the end line, and unhooks.
  void finish();

  void focus(bool on) { event({{"focus", on}}); }
  void pause(bool on) { event({{"pause", on}}); }
  // The engine's screen (the renderer's output, in pixels) and the window (in points) it fills.
  void screen(int w, int h, int windowW, int windowH) { event({{"screen", {w, h}}, {"window", {windowW, windowH}}}); }
  void ads(const std::string& policy) { event({{"ads", policy}}); }
  void dump(nlohmann::ordered_json state) { event({{"dump", std::move(state)}}); }
  // The saved store's keys at the start; written with the header.
  void setStore(nlohmann::ordered_json store) { header_["store"] = std::move(store); }
  // What a script command does that is not pointer input or a frame: focus, pause, ad outcomes,
  // dumps. Called before the command runs; nothing when no recorder is active.
  static void noteScript(const ScriptCommand& c);

 private:
  void event(nlohmann::ordered_json line);
  void write(nlohmann::ordered_json& line);
  void frameEnded();

  std::ofstream out_;
  nlohmann::ordered_json header_;
  engine::Engine* engine_ = nullptr;
  int hook_ = 0;
  int64_t lastWall_ = 0;
  bool sdkReady_ = false;
  int sdkActions_ = 0;  // the analytics SDK's main-thread actions run in this frame
};

}  // namespace app
