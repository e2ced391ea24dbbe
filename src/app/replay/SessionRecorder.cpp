/*
 * Writes a run to a file as JSON lines that a replay can step through. The constructor only opens
 * the file: attach() completes the header with the clock, screen and frame, writes it, and hooks
 * on input, frame ends and SDK actions. Events get the current frame number in event(), and
 * write() adds the clock when it has moved. finish() writes the closing lines and removes the
 * hooks.
 */
#include "app/replay/SessionRecorder.h"

#include "analytics/core/OrvexHostObjectUtils.h"
#include "analytics/core/OrvexMain.h"
#include "app/headless/StateDump.h"
#include "app/replay/AnalyticsBacklog.h"
#include "engine/core/Engine.h"
#include "engine/core/WallClock.h"
#include "engine/input/Input.h"

namespace app {
namespace {

// Set only from attach() to finish(), so noteScript() can rely on engine_ being non-null.
SessionRecorder* g_active = nullptr;

int64_t wallNanos() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(engine::WallClock::now().time_since_epoch()).count();
}

}  // namespace

SessionRecorder* SessionRecorder::active() { return g_active; }

void SessionRecorder::noteScript(const ScriptCommand& c) {
  SessionRecorder* r = g_active;
  if (!r) return;
  using Op = ScriptCommand::Op;
  switch (c.op) {
    case Op::Focus: r->focus(c.on); break;
    case Op::Pause: r->pause(c.on); break;
    case Op::Ads: r->ads(c.text); break;
    case Op::Dump: r->dump(buildState(*r->engine_)); break;
    default: break;
  }
}

SessionRecorder::SessionRecorder(const std::string& file, nlohmann::ordered_json header)
    : out_(file, std::ios::trunc), header_(std::move(header)) {}

SessionRecorder::~SessionRecorder() { finish(); }

void SessionRecorder::attach(engine::Engine& engine) {
  engine_ = &engine;
  g_active = this;
  engine::WallClock::hold(engine::WallClock::flowing());
  lastWall_ = wallNanos();
  header_["wall"] = lastWall_;
  header_["screen"] = {engine.screenWidth(), engine.screenHeight()};
  header_["frame"] = engine.frameCount();
  out_ << header_.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  engine.input().setObserver([this](char kind, engine::Vec2 p) {
    event({{"ptr", std::string(1, kind)}, {"x", p.x}, {"y", p.y}});
  });
  hook_ = engine.addFrameEndHook([this] { frameEnded(); });
  orvex::OrvexHostObjectUtils::SetActionHook({}, [this] { sdkActions_++; });
}

void SessionRecorder::finish() {
  // Null before attach() and after an earlier finish(), so the destructor may call this again.
  if (!engine_) return;
  if (analyticsPosts()) event({{"unsent", analyticsBacklog()}});
  if (engine_->quitting()) event({{"quit", true}});
  dump(buildState(*engine_));
  nlohmann::ordered_json end{{"end", engine_->frameCount()}};
  write(end);
  out_.flush();
  engine_->input().setObserver(nullptr);
  engine_->removeFrameEndHook(hook_);
  orvex::OrvexHostObjectUtils::SetActionHook({}, {});
  engine::WallClock::release();
  engine_ = nullptr;
  if (g_active == this) g_active = nullptr;
}

void SessionRecorder::event(nlohmann::ordered_json line) {
  if (!engine_) return;
  nlohmann::ordered_json out{{"f", engine_->frameCount()}};
  out.update(line);
  write(out);
}

void SessionRecorder::write(nlohmann::ordered_json& line) {
  if (int64_t w = wallNanos(); w != lastWall_) {
    line["w"] = w;
    lastWall_ = w;
  }
  // Invalid UTF-8 is replaced here, where the default handler would throw.
  out_ << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
}

// The frame just run, then the clock held at the present for the next one.
void SessionRecorder::frameEnded() {
  // frameCount() already includes this frame: the step from 6 to 7 writes 7, which the replay
  // checks against its own count plus one.
  nlohmann::ordered_json line{{"frame", engine_->frameCount()}, {"dt", engine_->time().unscaledDeltaTime}};
  if (sdkActions_ > 0) line["sdk"] = sdkActions_;
  sdkActions_ = 0;
  write(line);
  // Each frame reaches the file: a run that crashes leaves a recording up to its last frame.
  out_.flush();
  // The analytics SDK starts on its own threads: the replay waits for it at the same frame.
  if (!sdkReady_ && orvex::OrvexMain::InitComplete()) {
    sdkReady_ = true;
    event({{"sdk", "ready"}});
  }
  // Moved only after the frame's line is written, so the new time goes out as w on the next line
  // and the replay holds it before stepping. If frame 7 ran at T1 and the clock is now T2, the
  // first line after it carries T2.
  engine::WallClock::hold(engine::WallClock::flowing());
}

}  // namespace app
