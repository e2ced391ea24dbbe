/*
 * Drives components through their life: attaching leads to Awake and OnEnable, the next
 * runStarts() gives Start, and from then on the update lists call them until a sweep runs
 * OnDisable and OnDestroy and frees them. Hooks may create, disable or destroy things at any
 * point, so the passes move queues out before walking them, walk by index up to a size taken at
 * the start, and leave freeing to sweepDestroyed(). Routines run beside this as coroutines whose
 * shared state tells runRoutines() when to resume them. Exceptions thrown by hooks go through
 * reportError(), which logs them and may rethrow.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/WorldPointer.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/settings/SettingsStore.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"

namespace engine {
namespace {
Engine* g_current = nullptr;
}

Engine::Engine() : Engine(Config{}) {}

Engine::Engine(Config config)
    : config_(config),
      mainThread_(std::this_thread::get_id()),
      tweens_(std::make_unique<TweenManager>()),
      scenes_(std::make_unique<SceneManager>()),
      input_(std::make_unique<Input>()),
      eventSystem_(std::make_unique<EventSystem>()),
      audio_(std::make_unique<AudioSystem>()),
      physics_(std::make_unique<Physics>(*this)),
      animation_(std::make_unique<AnimationSystem>()) {
  if (g_current) throw std::logic_error("only one Engine may exist at a time");
  // Set after the check, so a refused second Engine leaves the first one registered. The members
  // in the initializer list are built before this point and cannot reach this engine through
  // instance(); worldPointer_ is made after it and can.
  g_current = this;
  setPhysicsStep([this] { physics_->step(); });
  worldPointer_ = std::make_unique<WorldPointer>();
  eventSystem_->setWorldHandler([this](PointerPhase phase, Vec2 p) { worldPointer_->handle(phase, p); });
  addFrameEndHook([this] { animation_->step(time_.deltaTime, time_.unscaledDeltaTime); });
}

Engine::~Engine() {
  quitting_ = true;
  // Lets sweepDestroyed() enter its loop although nothing was queued through markDestroy().
  tearingDown_ = true;
  // Free everything with its hooks, as the end of a run does.
  for (auto& o : objects_) {
    o->destroyPending_ = true;
    for (auto& c : o->components_) c->destroyPending_ = true;
  }
  GameObject::componentsChanged();
  // With rethrowErrors set, a throwing hook escapes the sweep; leaving a destructor that way would
  // end the process.
  try {
    sweepDestroyed();
  } catch (...) {
  }
  for (auto* list : {&routines_, &newRoutines_})
    for (auto& s : *list)
      if (s->top) {
        s->top.destroy();
        s->top = {};
      }
  tweens_->killAll();
  // Cleared only after the sweep and the routine frames are gone, because OnDisable, OnDestroy and
  // destructors of routine locals may still call instance().
  g_current = nullptr;
}

Engine& Engine::instance() {
  if (!g_current) throw std::logic_error("no Engine is running");
  return *g_current;
}

Engine* Engine::current() { return g_current; }

void Engine::setScreenSize(int w, int h) {
  config_.screenWidth = std::max(1, w);
  config_.screenHeight = std::max(1, h);
}

// ---------------------------------------------------------------- frame loop

void Engine::step(double dt) {
  if (dt < 0) dt = 0;
  scenes_->update();

  // Counted before any pass runs, so a routine that suspends during this frame is stamped with
  // this number and runRoutines() can tell it from one that waited since an earlier frame.
  time_.frameCount++;
  time_.unscaledDeltaTime = dt;
  // A paused application (in the background, or covered by a full-screen ad) lets no game time
  // pass: what runs on game time (the battle) holds still; unscaled time goes on.
  time_.deltaTime = paused_ ? 0.0 : dt * time_.timeScale;
  time_.unscaledTime += dt;
  // With dt 0.02 and timeScale 0.5, time grows by 0.01 while unscaledTime and runTime grow by
  // 0.02; when paused, time does not move at all.
  time_.time += time_.deltaTime;
  time_.runTime += dt;

  input_->process();
  runStarts();
  runUpdates(false);
  runRoutines(false);
  tweens_->update(time_.deltaTime, time_.unscaledDeltaTime);
  if (physicsStep_) physicsStep_();
  runUpdates(true);
  runRoutines(true);
  sweepDestroyed();
  // A copy, so that a hook may add or remove hooks while the loop runs. One removed by an earlier
  // hook still runs this frame, and one added first runs next frame.
  auto hooks = frameEndHooks_;
  for (auto& [id, hook] : hooks) hook();
  // Every write of this frame reaches the database in one transaction.
  if (SettingsStore* store = PlayerPrefs::store()) store->commitFrame();
}

void Engine::advance(double seconds) {
  double done = 0;
  // Runs whole frames only, so the time is rounded up: with a step of 1/60, advance(0.04) runs
  // three frames, 0.05 s. The epsilon keeps rounding error in the sum from adding one more frame.
  // The step must be positive for the loop to end.
  while (done + kTimeEpsilon < seconds) {
    step(config_.fixedStep);
    done += config_.fixedStep;
  }
}

void Engine::runFrames(int n) {
  for (int i = 0; i < n; ++i) step(config_.fixedStep);
}

void Engine::reportError(const char* where, std::exception_ptr e) {
  std::string what = "unknown exception";
  try {
    // Rethrowing is the way to get at the type and message behind an exception_ptr.
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    what = ex.what();
  } catch (...) {
  }
  Log::error(std::string("Exception in ") + where + ": " + what);
  if (config_.rethrowErrors) std::rethrow_exception(e);
}

// Expands to a bare try block that calls the member reportError(), so it works only inside Engine
// methods, and needs braces when an else follows.
#define PG_GUARD(where, call)                   \
  try {                                         \
    call;                                       \
  } catch (...) {                               \
    reportError(where, std::current_exception()); \
  }

void Engine::runStarts() {
  // Taken out first: a component enabled by one of these Start calls lands in the fresh queue and
  // starts next frame.
  auto queue = std::move(startQueue_);
  startQueue_.clear();
  for (auto& ref : queue) {
    Component* c = ref.get();
    // A component disabled before its turn is dropped here; componentEnabled() queues it again
    // later because started_ is still false. Enabling, disabling and enabling again leaves two
    // entries, and started_ makes the second one a no-op.
    if (!c || c->started_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    PG_GUARD("Start", c->Start());
  }
}

void Engine::UpdateList::merge() {
  if (dirty) {
    // Must come before the merge, since byOrder dereferences every entry.
    std::erase(list, nullptr);
    dirty = false;
  }
  if (pending.empty()) return;
  auto byOrder = [](Component* a, Component* b) { return a->order_ < b->order_; };
  std::sort(pending.begin(), pending.end(), byOrder);
  size_t mid = list.size();
  list.insert(list.end(), pending.begin(), pending.end());
  // Both halves are sorted, so one linear merge restores creation order: orders 2, 5, 9 with
  // pending 7, 3 become 2, 3, 5, 7, 9.
  std::inplace_merge(list.begin(), list.begin() + static_cast<long>(mid), list.end(), byOrder);
  pending.clear();
}

void Engine::UpdateList::remove(Component* c) {
  auto it = std::lower_bound(list.begin(), list.end(), c->order_,
                             [](Component* x, uint64_t ord) { return x ? x->order_ < ord : true; });
  // Null slots break the ordering used by lower_bound; fall back to a scan when it misses.
  if (it != list.end() && *it == c) {
    *it = nullptr;
  } else {
    // Example of a miss: with orders 2, null, 9 and a search for 2, the probe hits the null, which
    // counts as smaller, so the search moves right and ends on 9. The slot is nulled rather than
    // erased because runUpdates() may be walking this list by index.
    auto f = std::find(list.begin(), list.end(), c);
    if (f != list.end()) *f = nullptr;
  }
  dirty = true;
  // A component enabled and disabled again before the next merge is still waiting here.
  std::erase(pending, c);
}

void Engine::runUpdates(bool late) {
  UpdateList& u = late ? lateUpdates_ : updates_;
  u.merge();
  size_t n = u.list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = u.list[i];
    // A component first enabled during Update is merged in time for this frame's LateUpdate pass
    // but has not had Start, so it is skipped until runStarts() has reached it.
    if (!c || !c->started_) continue;
    if (late) {
      PG_GUARD("LateUpdate", c->LateUpdate());
    } else {
      PG_GUARD("Update", c->Update());
    }
  }
}

// ---------------------------------------------------------------- components

GameObject* Engine::newObject(std::string name) {
  auto o = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  // Objects and components draw from the same counter, so an order value is never shared and a
  // later creation always has the larger one.
  o->order_ = nextOrder_++;
  GameObject* raw = o.get();
  objects_.push_back(std::move(o));
  return raw;
}

bool Engine::holdsObject(const GameObject* o, int32_t id) const {
  for (const auto& x : objects_)
    if (x.get() == o) return o->instanceId() == id;
  return false;
}

void Engine::forEachObject(const std::function<void(GameObject*)>& fn) const {
  size_t n = objects_.size();
  // fn may create objects, which can reallocate the vector, or free some; hence the index and the
  // second bound. Objects added meanwhile are not visited.
  for (size_t i = 0; i < n && i < objects_.size(); ++i) fn(objects_[i].get());
}

void Engine::componentAttached(Component* c) {
  // Given out even inside a build scope, so update order follows attachment and not the later
  // Awake.
  c->order_ = nextOrder_++;
  GameObject::componentsChanged();
  if (buildDepth_ > 0) {
    deferredAwake_.push_back(c);
    return;
  }
  if (c->owner_->activeInHierarchy()) awakeComponent(c);
}

void Engine::componentAttachedActivated(Component* c) {
  if (buildDepth_ > 0) {
    deferredAwake_.push_back(c);
    return;
  }
  awakeComponent(c);
}

void Engine::awakeComponent(Component* c) {
  if (c->awoken_ || c->destroyPending_) return;
  c->awoken_ = true;
  // Awake may free its own component, for instance through destroyNow(), so the fields are read
  // again only if this handle is still alive. Awake may also have disabled it or its object, in
  // which case OnEnable does not follow.
  Ref<Component> alive(c);
  PG_GUARD("Awake", c->Awake());
  if (alive && c->enabled_ && !c->destroyPending_ && c->owner_->activeInHierarchy()) componentEnabled(c);
}

void Engine::closeBuild() {
  // Scopes nest; only closing the outermost one wakes the components.
  if (--buildDepth_ > 0) return;
  auto list = std::move(deferredAwake_);
  deferredAwake_.clear();
  // Held as Refs because an Awake in this loop may free a component further down the list.
  std::vector<Ref<Component>> refs(list.begin(), list.end());
  for (auto& r : refs) {
    Component* c = r.get();
    if (c && !c->awoken_ && c->owner_->activeInHierarchy()) awakeComponent(c);
  }
}

Engine::BuildScope::BuildScope() { Engine::instance().openBuild(); }
Engine::BuildScope::~BuildScope() { Engine::instance().closeBuild(); }

void Engine::componentEnabled(Component* c) {
  if (c->enabledCalled_ || c->destroyPending_) return;
  c->enabledCalled_ = true;
  // Registered before OnEnable runs: if OnEnable disables the component again, componentDisabled()
  // finds these entries and removes them. The other way round, a disabled component would stay in
  // the lists.
  if (c->hooks_ & kUpdateHook) updates_.pending.push_back(c);
  if (c->hooks_ & kLateUpdateHook) lateUpdates_.pending.push_back(c);
  if (!c->started_) startQueue_.emplace_back(c);
  PG_GUARD("OnEnable", c->OnEnable());
}

void Engine::componentDisabled(Component* c) {
  if (!c->enabledCalled_) return;
  c->enabledCalled_ = false;
  if (c->hooks_ & kUpdateHook) updates_.remove(c);
  if (c->hooks_ & kLateUpdateHook) lateUpdates_.remove(c);
  PG_GUARD("OnDisable", c->OnDisable());
}

// ---------------------------------------------------------------- destruction

void Engine::markDestroy(GameObject* o) {
  if (o->destroyPending_) return;
  std::vector<GameObject*> stack{o};
  while (!stack.empty()) {
    GameObject* x = stack.back();
    stack.pop_back();
    x->destroyPending_ = true;
    for (Transform* ch : x->transform_.children()) stack.push_back(ch->gameObject());
  }
  destroyQueued_ = true;
}

void Engine::markDestroy(Component* c) {
  if (c->destroyPending_) return;
  componentsToDestroy_.push_back(c);
  destroyQueued_ = true;
}

void Engine::destroyNow(GameObject* o) {
  markDestroy(o);
  // Sweeps everything queued so far, not just `o`.
  sweepDestroyed();
}

void Engine::destroyAllExceptSurvivors() {
  for (auto& o : objects_)
    if (!o->transform_.parent() && !o->survives_) markDestroy(o.get());
  sweepDestroyed();
}

void Engine::destroyComponentHooks(Component* c) {
  if (c->enabledCalled_) componentDisabled(c);
  stopRoutinesOf(c);
  c->destroyPending_ = true;
  GameObject::componentsChanged();
  if (c->awoken_) PG_GUARD("OnDestroy", c->OnDestroy());
}

void Engine::sweepDestroyed() {
  // Hooks run below may destroy more; repeat until nothing is left (bounded for safety).
  for (int round = 0; round < 16 && (destroyQueued_ || tearingDown_); ++round) {
    // Reset before any hook runs, so that a destroy requested by a hook sets it again and brings
    // another round.
    destroyQueued_ = false;
    auto comps = std::move(componentsToDestroy_);
    componentsToDestroy_.clear();
    for (Component* c : comps) {
      GameObject* owner = c->owner_;
      if (owner->destroyPending_) continue;  // goes with its object
      destroyComponentHooks(c);
      auto& list = owner->components_;
      list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }), list.end());
      owner->refreshListeners();
    }
    std::vector<GameObject*> doomed;
    for (auto& o : objects_)
      if (o->destroyPending_) doomed.push_back(o.get());
    if (doomed.empty()) {
      if (!destroyQueued_) break;
      continue;
    }
    // Every doomed component is disabled and its routines stopped before the first OnDestroy
    // below, so no OnDestroy runs while another doomed component is still enabled from before.
    for (GameObject* o : doomed)
      for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (c->enabledCalled_) componentDisabled(c);
        stopRoutinesOf(c);
      }
    for (GameObject* o : doomed)
      for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        c->destroyPending_ = true;
        GameObject::componentsChanged();
        if (c->awoken_ && !c->destroyedHookRan_) {
          c->destroyedHookRan_ = true;
          PG_GUARD("OnDestroy", c->OnDestroy());
        }
      }
    // Objects created by the hooks above under a doomed parent go with it.
    for (auto& o : objects_)
      if (!o->destroyPending_)
        for (Transform* t = o->transform_.parent(); t; t = t->parent())
          if (t->gameObject()->destroyPending_) {
            o->destroyPending_ = true;
            doomed.push_back(o.get());
            break;
          }
    for (GameObject* o : doomed) {
      Transform* p = o->transform_.parent();
      // Only a parent that stays needs its child list corrected; a doomed parent is freed in the
      // same batch.
      if (p && !p->gameObject()->destroyPending_) p->detachChild(&o->transform_);
    }
    for (UpdateList* u : {&updates_, &lateUpdates_})
      std::erase_if(u->pending, [](Component* c) { return c->destroyPending_; });
    std::vector<std::unique_ptr<GameObject>> freed;
    // Stable, so the remaining objects keep creation order. The doomed ones leave objects_ before
    // freed.clear() destroys them, so their destructors do not run in the middle of a change to
    // that list.
    auto it = std::stable_partition(objects_.begin(), objects_.end(), [](auto& o) { return !o->destroyPending_; });
    std::move(it, objects_.end(), std::back_inserter(freed));
    objects_.erase(it, objects_.end());
    freed.clear();
    if (tearingDown_ && objects_.empty() && !destroyQueued_) break;
  }
}

// ---------------------------------------------------------------- routines

RoutineHandle Engine::startRoutine(Component* owner, Routine routine) {
  if (!routine.valid()) return {};
  if (!owner || !owner->gameObject()->activeInHierarchy() || owner->destroyPending_) {
    Log::warning("Routine not started: its owner is inactive");
    return {};
  }
  auto s = std::make_shared<RoutineState>();
  s->id = nextRoutineId_++;
  s->owner = owner;
  s->ownerLife = owner->lifeToken();
  auto h = routine.release();
  h.promise().state = s.get();
  s->top = h;
  s->leaf = h;
  owner->routineCount_++;
  // Listed before the first resume, because the body runs at once up to its first suspension and
  // may already ask to stop its owner's routines.
  newRoutines_.push_back(s);
  resume(s.get());
  return RoutineHandle(s);
}

void Engine::routineSuspended(RoutineState* s) { s->suspendedFrame = time_.frameCount; s->suspendedInEndOfFrame = inEndOfFrame_; }

void Engine::resume(RoutineState* s) {
  if (s->stopped || s->finished || !s->leaf) return;
  // Tells stopRoutine() that the body is on the call stack. Its frame must not be destroyed then,
  // so a routine that stops itself is only marked, and its frame is freed at the end of this
  // method.
  s->running = true;
  s->wait = WaitKind::None;
  s->predicate = nullptr;
  s->leaf.resume();
  s->running = false;
  auto top = std::coroutine_handle<Routine::promise_type>::from_address(s->top.address());
  if (top.done()) {
    finishRoutine(s);
    // Copied out because the promise lives in the frame destroyed next. The frame goes before
    // reportError(), which may throw.
    if (auto e = top.promise().exception) {
      top.destroy();
      s->top = {};
      reportError("routine", e);
      return;
    }
  }
  if (s->stopped || s->finished) {
    if (s->top) {
      s->top.destroy();
      s->top = {};
    }
  }
}

void Engine::finishRoutine(RoutineState* s) {
  if (s->finished) return;
  s->finished = true;
  s->leaf = {};
  // The life token is checked first, as the owner may already have been freed.
  if (s->ownerLife && s->ownerLife->alive && s->owner) s->owner->routineCount_--;
}

void Engine::stopRoutine(const RoutineHandle& h) {
  auto s = h.state();
  if (!s || s->stopped || s->finished) return;
  s->stopped = true;
  if (s->ownerLife && s->ownerLife->alive && s->owner) s->owner->routineCount_--;
  s->leaf = {};
  if (!s->running && s->top) {
    s->top.destroy();
    s->top = {};
  }
}

void Engine::stopRoutinesOf(Component* owner) {
  if (owner->routineCount_ <= 0) return;
  for (auto* list : {&routines_, &newRoutines_}) {
    // Destroying a frame runs the destructors of its locals, which may start or stop routines and
    // so change the list.
    auto copy = *list;
    for (auto& s : copy)
      if (s->owner == owner && !s->stopped && !s->finished) stopRoutine(RoutineHandle(s));
  }
}

size_t Engine::runningRoutineCount() const {
  size_t n = 0;
  for (auto* list : {&routines_, &newRoutines_})
    for (auto& s : *list) n += !s->stopped && !s->finished;
  return n;
}

void Engine::runRoutines(bool endOfFrame) {
  inEndOfFrame_ = endOfFrame;
  routines_.insert(routines_.end(), newRoutines_.begin(), newRoutines_.end());
  newRoutines_.clear();
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    auto s = routines_[i];  // keep alive while it runs
    if (s->stopped || s->finished) continue;
    if (!s->ownerLife || !s->ownerLife->alive) {
      stopRoutine(RoutineHandle(s));
      continue;
    }
    // A routine suspended in frame 7 can pass this test from frame 8 on, so even a wait of zero
    // seconds lasts until the next frame.
    bool later = time_.frameCount > s->suspendedFrame;
    bool ready = false;
    switch (s->wait) {
      case WaitKind::None: ready = false; break;
      case WaitKind::Scaled: ready = !endOfFrame && later && time_.time + kTimeEpsilon >= s->wakeAt; break;
      case WaitKind::Unscaled: ready = !endOfFrame && later && time_.unscaledTime + kTimeEpsilon >= s->wakeAt; break;
      case WaitKind::NextFrame: ready = !endOfFrame && later; break;
      case WaitKind::Until: ready = !endOfFrame && later && s->predicate && s->predicate(); break;
      // Suspended during the normal passes of frame 7, it resumes at the end of frame 7; suspended
      // inside the end-of-frame pass, it waits for the end of frame 8, otherwise a loop on this
      // wait could run twice in one frame.
      case WaitKind::EndOfFrame: ready = endOfFrame && (later || !s->suspendedInEndOfFrame); break;
    }
    if (ready) resume(s.get());
  }
  std::erase_if(routines_, [](auto& s) { return s->stopped || s->finished; });
  inEndOfFrame_ = false;
}

// ---------------------------------------------------------------- application events

void Engine::setFocus(bool hasFocus) {
  focus_ = hasFocus;
  deliverApplicationEvent("OnApplicationFocus", [&](Component* c) { c->OnApplicationFocus(hasFocus); });
}

void Engine::setPause(bool paused) {
  // Set before delivery, so handlers that ask paused() see the new state.
  paused_ = paused;
  deliverApplicationEvent("OnApplicationPause", [&](Component* c) { c->OnApplicationPause(paused); });
}

void Engine::quit() {
  if (quitting_) return;
  deliverApplicationEvent("OnApplicationQuit", [](Component* c) { c->OnApplicationQuit(); });
  // Set after delivery, so isPlaying() is still true inside OnApplicationQuit. A later quit() does
  // nothing.
  quitting_ = true;
}

void Engine::deliverApplicationEvent(const char* where, const std::function<void(Component*)>& call) {
  forEachObject([&](GameObject* o) {
    if (o->destroyPending_ || !o->activeInHierarchy()) return;
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      // enabled_ is not tested: a disabled component that has had Awake receives the event too.
      if (c->awoken_ && !c->destroyPending_) PG_GUARD(where, call(c));
    }
  });
}

// ---------------------------------------------------------------- hooks

int Engine::addFrameEndHook(std::function<void()> hook) {
  // Ids count up from 1 and are not reused, so removing with an old id cannot hit a newer hook.
  int id = nextHookId_++;
  frameEndHooks_.emplace_back(id, std::move(hook));
  return id;
}

void Engine::removeFrameEndHook(int id) {
  std::erase_if(frameEndHooks_, [id](auto& h) { return h.first == id; });
}

}  // namespace engine
