#pragma once
// Base of the SDK's components. The host owns each behaviour, binds it to a scene object and forwards
// the engine's events to it, always on the main thread.
#include "analytics/core/OrvexHost.h"

namespace orvex {

class OrvexBehaviour {
 public:
  OrvexBehaviour() = default;
  OrvexBehaviour(const OrvexBehaviour&) = delete;
  OrvexBehaviour& operator=(const OrvexBehaviour&) = delete;
  virtual ~OrvexBehaviour() = default;

  virtual void Awake() {}
  virtual void Update() {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  virtual void OnDestroy() {}

  // The scene object this behaviour sits on; set by the host before Awake.
  HostObjectId Object() const { return object_; }
  void BindToObject(HostObjectId object) { object_ = object; }  // for hosts only

 private:
  HostObjectId object_ = 0;
};

}  // namespace orvex
