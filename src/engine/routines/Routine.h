#pragma once
// Timed routines: C++20 coroutines driven by the frame loop.
//
//   Routine blink(Ref<Image> img) {          // parameters by value, never by reference
//     co_await wait(0.5);                    // game time (honours the time scale)
//     co_await wait_unscaled(0.2);
//     co_await next_frame();
//     auto ready = [&] { return done; };
//     co_await until(ready);                 // tested once per frame
//     co_await end_of_frame();
//     co_await other_routine();              // runs inline, resumes here when it ends
//   }
//   component->startRoutine(blink(img));
//
// A routine runs at once up to its first wait. A routine that waited during frame N is resumed no
// earlier than frame N+1 (end_of_frame resumes in the same frame's end-of-frame pass). Stopping a
// routine destroys its frames; a routine stopped while it runs is destroyed only after its resume
// returns. With g++ 12, bind a lambda to a named local before co_awaiting something built from it.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Object.h"

namespace engine {

class Component;

enum class WaitKind { None, Scaled, Unscaled, NextFrame, EndOfFrame, Until };

// The scheduler's record of one started routine.
struct RoutineState {
  uint64_t id = 0;
  Component* owner = nullptr;
  std::shared_ptr<LifeToken> ownerLife;
  std::coroutine_handle<> top;   // outermost frame (owned)
  std::coroutine_handle<> leaf;  // innermost suspended frame
  WaitKind wait = WaitKind::None;
  double wakeAt = 0;
  int64_t suspendedFrame = 0;
  bool suspendedInEndOfFrame = false;
  std::function<bool()> predicate;
  bool running = false;
  bool stopped = false;
  bool finished = false;
  std::exception_ptr error;
};

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;
    std::exception_ptr exception;

    Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto c = h.promise().continuation;
        return c ? c : std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Routine() {
    if (h_) h_.destroy();
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;

  bool valid() const { return static_cast<bool>(h_); }
  Handle release() { return std::exchange(h_, {}); }

  // Awaiting a routine runs it inside the awaiting one, which resumes when it has ended; an
  // exception that escapes the inner routine reaches the awaiting one.
  struct Awaiter;
  Awaiter operator co_await() &&;


 private:
  Handle h_;
};

struct Routine::Awaiter {
  Routine child;
  bool await_ready() const noexcept { return !child.h_ || child.h_.done(); }
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
    child.h_.promise().state = parent.promise().state;
    child.h_.promise().continuation = parent;
    return child.h_;
  }
  void await_resume() {
    if (child.h_ && child.h_.promise().exception) std::rethrow_exception(child.h_.promise().exception);
  }
};
inline Routine::Awaiter Routine::operator co_await() && { return Awaiter{std::move(*this)}; }

// Handle to a started routine; empty or finished handles report not running.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
  bool running() const {
    auto s = state_.lock();
    return s && !s->finished && !s->stopped;
  }
  std::shared_ptr<RoutineState> state() const { return state_.lock(); }

 private:
  std::weak_ptr<RoutineState> state_;
};

namespace detail {
struct WaitAwaiter {
  WaitKind kind;
  double seconds = 0;
  std::function<bool()> predicate;
  bool await_ready() const noexcept;
  void await_suspend(std::coroutine_handle<Routine::promise_type> h);
  void await_resume() const noexcept {}
};
struct HandleAwaiter {
  RoutineHandle handle;
  bool await_ready() const noexcept { return !handle.running(); }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h);
  void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter wait(double seconds) { return {WaitKind::Scaled, seconds, {}}; }
inline detail::WaitAwaiter wait_unscaled(double seconds) { return {WaitKind::Unscaled, seconds, {}}; }
inline detail::WaitAwaiter next_frame() { return {WaitKind::NextFrame, 0, {}}; }
inline detail::WaitAwaiter end_of_frame() { return {WaitKind::EndOfFrame, 0, {}}; }
inline detail::WaitAwaiter until(std::function<bool()> predicate) {
  return {WaitKind::Until, 0, std::move(predicate)};
}
// Waits until a routine started elsewhere has ended or was stopped.
inline detail::HandleAwaiter operator co_await(RoutineHandle h) { return {std::move(h)}; }

}  // namespace engine
