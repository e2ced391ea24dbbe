#pragma once
// Base of SDK components that must exist once and survive scene loads:
//     class MyService : public SingletonDontDestroy<MyService> { ... };
#include <atomic>

#include "analytics/core/OrvexBehaviour.h"
#include "analytics/core/OrvexHostObjectUtils.h"
#include "analytics/core/OrvexLogUtils.h"

namespace orvex {

template <class T>
class SingletonDontDestroy : public OrvexBehaviour {
 public:
  // Any thread. The live T. When none is known: on the main thread (TriggerSync, so off it this waits
  // up to about 1 s) an existing T anywhere in the scene is taken, else one is added to the host
  // object. nullptr when that could not be done in time.
  static T* Instance() {
    if (T* known = instance_.load()) return known;
    OrvexHostObjectUtils::TriggerSync([] { Lookup(); });
    return instance_.load();
  }

  void Awake() override {
    try {
      if (instance_.load()) return;
      Lookup();
      if (Host().IsPlaying()) Host().KeepAcrossSceneLoads(Object());
    } catch (...) {
      OrvexLogUtils::Error(std::current_exception(), OrvexLogUtils::CoreColor);
    }
  }

  void OnDestroy() override {
    T* self = dynamic_cast<T*>(this);
    instance_.compare_exchange_strong(self, nullptr);
  }

 private:
  // Main thread.
  static void Lookup() {
    for (OrvexBehaviour* b : Host().AllBehaviours()) {
      if (T* found = dynamic_cast<T*>(b)) {
        T* expected = nullptr;
        instance_.compare_exchange_strong(expected, found);
        return;
      }
    }
    T* added = OrvexHostObjectUtils::EnsureComponent<T>();  // its Awake finds itself
    T* expected = nullptr;
    instance_.compare_exchange_strong(expected, added);
  }

  static inline std::atomic<T*> instance_{nullptr};
};

}  // namespace orvex
