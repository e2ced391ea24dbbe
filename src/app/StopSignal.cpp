#include "app/StopSignal.h"

#include <csignal>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace app {
namespace {

// Written by the handler, read by the main thread: a lock-free flag is all a handler may touch.
volatile std::sig_atomic_t g_signal = 0;

extern "C" void onStopSignal(int sig) {
  if (g_signal != 0) {
    // Asked twice (the stop path itself may be stuck): end now, as the default action does.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
    return;
  }
  g_signal = sig;
}

void setHandlers(void (*handler)(int)) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  // Blocking calls carry on; the loops poll the flag (a script on standard input is read with a
  // timeout for this), since the signal may reach any thread.
  sa.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
}

}  // namespace

void installStopSignals() { setHandlers(onStopSignal); }

bool stopRequested() { return g_signal != 0; }

bool quitIfStopRequested(engine::Engine& engine) {
  if (stopRequested() && !engine.quitting()) {
    engine::Log::info(g_signal == SIGINT ? "SIGINT received: stopping the game" : "SIGTERM received: stopping the game");
    engine.quit();
  }
  return engine.quitting();
}

int quitOnStopRequest(engine::Engine& engine) {
  return engine.addFrameEndHook([&engine] { quitIfStopRequested(engine); });
}

void advanceWhilePlaying(engine::Engine& engine, double seconds) {
  const double step = engine.fixedStep();
  for (double done = 0; done + engine::kTimeEpsilon < seconds && !engine.quitting(); done += step) engine.step(step);
}

}  // namespace app
