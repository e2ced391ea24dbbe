#pragma once
// The engine component that carries one SDK behaviour: it owns the behaviour and forwards the
// engine's creation, per-frame, focus, pause, quit and destroy events to it on the main thread.
#include <memory>

#include "analytics/core/OrvexBehaviour.h"
#include "engine/scene/Component.h"

namespace orvex_host {

class OrvexEngineComponent : public engine::Component {
 public:
  explicit OrvexEngineComponent(std::unique_ptr<orvex::OrvexBehaviour> behaviour);
  ~OrvexEngineComponent() override;

  orvex::OrvexBehaviour* behaviour() const { return behaviour_.get(); }

  void Awake() override;
  void Update() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  std::unique_ptr<orvex::OrvexBehaviour> behaviour_;
  bool destroyed_ = false;
};

}  // namespace orvex_host
