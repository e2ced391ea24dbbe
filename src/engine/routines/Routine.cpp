/*
 * Suspends a routine by recording its innermost frame and wake condition in the shared
 * RoutineState, then passing that record to the engine.
 */
#include "engine/routines/Routine.h"

#include "engine/core/Engine.h"

namespace engine::detail {

// Even a wait of zero seconds suspends.
bool WaitAwaiter::await_ready() const noexcept { return false; }

void WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
  RoutineState* s = h.promise().state;
  if (!s) return;
  Engine& e = Engine::instance();
  s->leaf = h;
  s->wait = kind;
  s->predicate = predicate;
  // A deadline, not a countdown: 0.5 seconds asked at time 10 gives 10.5.
  if (kind == WaitKind::Scaled) s->wakeAt = e.time().time + seconds;
  if (kind == WaitKind::Unscaled) s->wakeAt = e.time().unscaledTime + seconds;
  e.routineSuspended(s);
}

void HandleAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
  RoutineState* s = h.promise().state;
  if (!s) return;
  s->leaf = h;
  s->wait = WaitKind::Until;
  // The copied handle holds a weak pointer, so waiting does not keep the other routine's record
  // alive.
  s->predicate = [hd = handle] { return !hd.running(); };
  Engine::instance().routineSuspended(s);
}

}  // namespace engine::detail
