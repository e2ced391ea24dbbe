#pragma once
// The SDK's only window on the game engine. The engine adapter implements IOrvexHost and installs it
// with SetHost before the SDK starts; the SDK itself never includes an engine header, so it can run on
// any host that offers these few services.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvex {

class OrvexBehaviour;

enum class LogLevel { Info, Warning, Error };

// A scene object of the host. 0 means "none"; the host never reuses an id within a run.
using HostObjectId = std::uint64_t;

// One step of a timed routine, called on the main thread. Returns the seconds of unscaled time to wait
// before the next call (0 = next frame), or nullopt when the routine has finished. The host destroys
// the step (and what it captured) when the routine ends or its owner is destroyed.
using RoutineStep = std::function<std::optional<double>()>;

// Application information as the engine reports it.
struct AppInfo {
  std::string identifier;              // package identifier, e.g. "com.studio.game"
  std::string productName;
  std::string version;
  std::string platform;                // runtime platform name
  std::string deviceUniqueIdentifier;
  std::string deviceModel;
  std::string uiCultureName;           // e.g. "en-US"
};

class IOrvexHost {
 public:
  virtual ~IOrvexHost() = default;

  // ---- Callable from any thread ----
  virtual void Log(LogLevel level, const std::string& text) = 0;
  // The game's wall clock. Tests and the automation may move it, so every SDK date and timestamp
  // comes from here; durations use std::chrono::steady_clock instead.
  virtual std::chrono::system_clock::time_point Now() = 0;

  // ---- Main thread only ----
  virtual bool IsPlaying() = 0;  // false in editor-like/tool runs: destruction is then immediate

  // Scene objects.
  virtual HostObjectId FindObject(const std::string& name) = 0;  // 0 when none
  virtual HostObjectId CreateObject(const std::string& name) = 0;
  virtual void KeepAcrossSceneLoads(HostObjectId object) = 0;

  // SDK components. AddBehaviour hands ownership to the host, binds the behaviour to the object,
  // calls its Awake at once (by then BehavioursOn/AllBehaviours already list it), and from then on
  // forwards per-frame, focus, pause, quit and destroy events to it on the main thread until it is
  // destroyed. Returns the behaviour (nullptr when the object does not exist).
  virtual OrvexBehaviour* AddBehaviour(HostObjectId object, std::unique_ptr<OrvexBehaviour> behaviour) = 0;
  virtual std::vector<OrvexBehaviour*> BehavioursOn(HostObjectId object) = 0;
  virtual std::vector<OrvexBehaviour*> AllBehaviours() = 0;  // every live SDK behaviour in the scene
  virtual void SetBehaviourEnabled(OrvexBehaviour* behaviour, bool enabled) = 0;
  // immediate = false: the behaviour gets no further events and goes at the end of the frame.
  virtual void DestroyBehaviour(OrvexBehaviour* behaviour, bool immediate) = 0;
  // Runs step as a timed routine owned by the behaviour; the first call happens on the next frame.
  virtual void StartRoutine(OrvexBehaviour* owner, RoutineStep step) = 0;

  // The persistent key-value settings store.
  virtual std::string GetString(const std::string& key) = 0;  // "" when absent
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual int GetInt(const std::string& key, int defaultValue) = 0;
  virtual void SetInt(const std::string& key, int value) = 0;
  virtual bool HasKey(const std::string& key) = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  virtual void Save() = 0;  // makes the store durable

  virtual AppInfo GetAppInfo() = 0;
};

// Installs the host (nullptr removes it). Install before OrvexMain::Init and keep it alive until the
// SDK has been shut down. Any thread; the pointer is published atomically.
void SetHost(IOrvexHost* host);
// The installed host; throws std::logic_error "No Orvex host installed" when there is none.
IOrvexHost& Host();
IOrvexHost* TryHost();

}  // namespace orvex
