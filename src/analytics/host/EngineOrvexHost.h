#pragma once
// The analytics SDK's host on this game's engine: scene objects, SDK components, routines, the
// settings store, the wall clock and the log, as orvex::IOrvexHost asks for them.
//
// Install one after the engine exists:
//     orvex_host::EngineOrvexHost host;   // application info from engine::Application
//     orvex::SetHost(&host);
// and remove it (SetHost(nullptr)) after orvex::Shutdown and before the engine goes.
#include <optional>

#include "analytics/core/OrvexHost.h"

namespace engine {
class GameObject;
}

namespace orvex_host {

class OrvexEngineComponent;

class EngineOrvexHost : public orvex::IOrvexHost {
 public:
  // Application and device information from engine::Application.
  EngineOrvexHost();
  // Fixed application information (tests, tools).
  explicit EngineOrvexHost(orvex::AppInfo appInfo);

  void Log(orvex::LogLevel level, const std::string& text) override;
  std::chrono::system_clock::time_point Now() override;

  bool IsPlaying() override;
  orvex::HostObjectId FindObject(const std::string& name) override;
  orvex::HostObjectId CreateObject(const std::string& name) override;
  void KeepAcrossSceneLoads(orvex::HostObjectId object) override;
  orvex::OrvexBehaviour* AddBehaviour(orvex::HostObjectId object, std::unique_ptr<orvex::OrvexBehaviour> behaviour) override;
  std::vector<orvex::OrvexBehaviour*> BehavioursOn(orvex::HostObjectId object) override;
  std::vector<orvex::OrvexBehaviour*> AllBehaviours() override;
  void SetBehaviourEnabled(orvex::OrvexBehaviour* behaviour, bool enabled) override;
  void DestroyBehaviour(orvex::OrvexBehaviour* behaviour, bool immediate) override;
  void StartRoutine(orvex::OrvexBehaviour* owner, orvex::RoutineStep step) override;

  std::string GetString(const std::string& key) override;
  void SetString(const std::string& key, const std::string& value) override;
  int GetInt(const std::string& key, int defaultValue) override;
  void SetInt(const std::string& key, int value) override;
  bool HasKey(const std::string& key) override;
  void DeleteKey(const std::string& key) override;
  void Save() override;

  orvex::AppInfo GetAppInfo() override;

  // Adds an SDK behaviour to any scene object (game code placing SDK components). Main thread.
  static orvex::OrvexBehaviour* AddBehaviourTo(engine::GameObject* object, std::unique_ptr<orvex::OrvexBehaviour> behaviour);
  static engine::GameObject* ObjectOf(orvex::HostObjectId object);
  static orvex::HostObjectId IdOf(const engine::GameObject* object);

 private:
  static OrvexEngineComponent* ComponentOf(const orvex::OrvexBehaviour* behaviour);

  std::optional<orvex::AppInfo> appInfo_;
};

}  // namespace orvex_host
