/*
 * Maps the SDK's host interface onto the engine's scene, routines, settings and log. Objects cross
 * the boundary as numeric ids, with 0 for none, and ObjectOf looks an id up among the engine's
 * objects at each call, so the id of a vanished object finds nothing. A behaviour is moved into an
 * OrvexEngineComponent, and ComponentOf gets from the behaviour back to that component through the
 * object id bound in AddBehaviourTo. Without an engine the scene lookups give 0, null or an empty
 * list, while StartRoutine throws.
 */
#include "analytics/host/EngineOrvexHost.h"

#include "analytics/core/OrvexBehaviour.h"
#include "analytics/host/OrvexEngineComponent.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/routines/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/settings/PlayerPrefs.h"

namespace orvex_host {

namespace {

// Calls the step on the main thread from the frame loop until it reports that it has finished.
// Parameters by value: the routine outlives the call that started it.
engine::Routine RunSteps(orvex::RoutineStep step) {
  // Waiting a frame first means the first step does not run inside the StartRoutine call.
  co_await engine::next_frame();
  for (;;) {
    const std::optional<double> wait = step();
    // An empty result ends the routine, 0 or less means the next frame, and a positive value is a
    // wait in seconds, such as the 1.0 of the retention check.
    if (!wait) co_return;
    if (*wait <= 0) {
      co_await engine::next_frame();
    } else {
      co_await engine::wait_unscaled(*wait);
    }
  }
}

}  // namespace

EngineOrvexHost::EngineOrvexHost() = default;

EngineOrvexHost::EngineOrvexHost(orvex::AppInfo appInfo) : appInfo_(std::move(appInfo)) {}

void EngineOrvexHost::Log(orvex::LogLevel level, const std::string& text) {
  switch (level) {
    case orvex::LogLevel::Info: engine::Log::info(text); break;
    case orvex::LogLevel::Warning: engine::Log::warning(text); break;
    case orvex::LogLevel::Error: engine::Log::error(text); break;
  }
}

std::chrono::system_clock::time_point EngineOrvexHost::Now() { return engine::WallClock::now(); }

bool EngineOrvexHost::IsPlaying() {
  engine::Engine* e = engine::Engine::current();
  return e && e->isPlaying();
}

orvex::HostObjectId EngineOrvexHost::IdOf(const engine::GameObject* object) {
  // Null maps to 0, so FindObject and CreateObject can pass the engine's result straight in.
  return object ? static_cast<orvex::HostObjectId>(object->instanceId()) : 0;
}

engine::GameObject* EngineOrvexHost::ObjectOf(orvex::HostObjectId id) {
  engine::Engine* e = engine::Engine::current();
  if (!e || id == 0) return nullptr;
  engine::GameObject* found = nullptr;
  e->forEachObject([&](engine::GameObject* o) {
    // The walk goes on after a match, so the found test keeps the first one. Objects already
    // marked for destruction do not count, which stops new behaviours from being attached to them
    // through an id.
    if (!found && !o->destroyPending() && IdOf(o) == id) found = o;
  });
  return found;
}

orvex::HostObjectId EngineOrvexHost::FindObject(const std::string& name) {
  return engine::Engine::current() ? IdOf(engine::GameObject::find(name)) : 0;
}

orvex::HostObjectId EngineOrvexHost::CreateObject(const std::string& name) {
  return engine::Engine::current() ? IdOf(engine::GameObject::create(name)) : 0;
}

void EngineOrvexHost::KeepAcrossSceneLoads(orvex::HostObjectId object) {
  if (engine::GameObject* o = ObjectOf(object)) o->dontDestroyOnLoad();
}

orvex::OrvexBehaviour* EngineOrvexHost::AddBehaviourTo(engine::GameObject* object,
                                                       std::unique_ptr<orvex::OrvexBehaviour> behaviour) {
  // The behaviour is taken by value, so on a null object it is destroyed on return and the caller
  // must not use any raw pointer kept to it.
  if (!object || !behaviour) return nullptr;
  // Taken before the move below, which empties the unique_ptr.
  orvex::OrvexBehaviour* raw = behaviour.get();
  // Bound before the component is added, so that Object() already answers if adding it runs the
  // behaviour's Awake, which may use the id.
  raw->BindToObject(IdOf(object));
  object->addComponent<OrvexEngineComponent>(std::move(behaviour));
  return raw;
}

orvex::OrvexBehaviour* EngineOrvexHost::AddBehaviour(orvex::HostObjectId object,
                                                     std::unique_ptr<orvex::OrvexBehaviour> behaviour) {
  return AddBehaviourTo(ObjectOf(object), std::move(behaviour));
}

std::vector<orvex::OrvexBehaviour*> EngineOrvexHost::BehavioursOn(orvex::HostObjectId object) {
  std::vector<orvex::OrvexBehaviour*> out;
  if (engine::GameObject* o = ObjectOf(object)) {
    for (OrvexEngineComponent* c : o->getComponents<OrvexEngineComponent>())
      if (c->behaviour()) out.push_back(c->behaviour());
  }
  return out;
}

std::vector<orvex::OrvexBehaviour*> EngineOrvexHost::AllBehaviours() {
  std::vector<orvex::OrvexBehaviour*> out;
  if (!engine::Engine::current()) return out;
  // Components that hold no behaviour are left out, so callers can use each entry without a null
  // check.
  for (OrvexEngineComponent* c : engine::GameObject::findObjectsOfType<OrvexEngineComponent>(true))
    if (c->behaviour()) out.push_back(c->behaviour());
  return out;
}

OrvexEngineComponent* EngineOrvexHost::ComponentOf(const orvex::OrvexBehaviour* behaviour) {
  if (!behaviour) return nullptr;
  // Reads the id from the behaviour itself, so the pointer must still refer to a living behaviour.
  // One object can carry several SDK components, hence the comparison by address below.
  engine::GameObject* o = ObjectOf(behaviour->Object());
  if (!o) return nullptr;
  for (OrvexEngineComponent* c : o->getComponents<OrvexEngineComponent>())
    if (c->behaviour() == behaviour) return c;
  return nullptr;
}

void EngineOrvexHost::SetBehaviourEnabled(orvex::OrvexBehaviour* behaviour, bool enabled) {
  if (OrvexEngineComponent* c = ComponentOf(behaviour)) c->setEnabled(enabled);
}

void EngineOrvexHost::DestroyBehaviour(orvex::OrvexBehaviour* behaviour, bool /*immediate*/) {
  // The engine frees components only at the end of a frame; until then the component gets no events.
  if (OrvexEngineComponent* c = ComponentOf(behaviour)) engine::destroy(c);
}

void EngineOrvexHost::StartRoutine(orvex::OrvexBehaviour* owner, orvex::RoutineStep step) {
  OrvexEngineComponent* c = ComponentOf(owner);
  // Unlike enabling or destroying, which do nothing for an unknown behaviour, this reports the
  // failure, since the step would otherwise be dropped unnoticed.
  if (!c) throw std::runtime_error("Routine owner is not a live SDK component");
  c->startRoutine(RunSteps(std::move(step)));
}

std::string EngineOrvexHost::GetString(const std::string& key) { return engine::PlayerPrefs::GetString(key); }
void EngineOrvexHost::SetString(const std::string& key, const std::string& value) {
  engine::PlayerPrefs::SetString(key, value);
}
int EngineOrvexHost::GetInt(const std::string& key, int defaultValue) {
  return engine::PlayerPrefs::GetInt(key, defaultValue);
}
void EngineOrvexHost::SetInt(const std::string& key, int value) { engine::PlayerPrefs::SetInt(key, value); }
bool EngineOrvexHost::HasKey(const std::string& key) { return engine::PlayerPrefs::HasKey(key); }
void EngineOrvexHost::DeleteKey(const std::string& key) { engine::PlayerPrefs::DeleteKey(key); }
void EngineOrvexHost::Save() { engine::PlayerPrefs::Save(); }

orvex::AppInfo EngineOrvexHost::GetAppInfo() {
  // Information given to the constructor wins, and engine::Application is then not asked at all.
  if (appInfo_) return *appInfo_;
  using engine::Application;
  // The values are matched by position, so their order has to follow that of AppInfo.
  return {Application::identifier(), Application::productName(),           Application::version(),
          Application::platform(),   Application::deviceUniqueIdentifier(), Application::deviceModel(),
          Application::cultureName()};
}

}  // namespace orvex_host
