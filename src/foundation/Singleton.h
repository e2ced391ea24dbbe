#pragma once
// Single-instance bases.
//   Singleton<T>            plain object, made on first use, lives for the whole run
//   SingletonBehivour<T>    scene component, found among the loaded objects on first use; a second
//                           one destroys its object at creation
//   SingletonDontDestroy<T> scene component that survives scene loads; the first one wins
// The component bases listen to events (EventBehaviour), the plain base through EventClass<T>.
#include <memory>

#include "engine/scene/GameObject.h"
#include "foundation/EventBehaviour.h"

template <class T>
class Singleton : public EventClass<T> {
 public:
  static T* instance() { return storage().get(); }
  static T& Instance() {
    if (!storage()) storage() = std::make_unique<T>();
    return *storage();
  }
  virtual void Init() {}
  virtual ~Singleton() = default;

 private:
  static std::unique_ptr<T>& storage() {
    static std::unique_ptr<T> s;
    return s;
  }
};

template <class T>
class SingletonBehivour : public EventBehaviour {
 public:
  // The live instance, searched among the active loaded objects when not known; none when absent.
  static T* Instance() {
    if (!instance) instance = engine::GameObject::findObjectOfType<T>();
    return instance.get();
  }
  void Awake() override {
    if (instance && instance.get() != this) engine::destroy(gameObject());
  }

 protected:
  static inline engine::Ref<T> instance;
};

template <class T>
class SingletonDontDestroy : public EventBehaviour {
 public:
  static inline engine::Ref<T> Instance;
  void Awake() override {
    if (Instance && Instance.get() != this) {
      engine::destroy(gameObject());
      return;
    }
    Instance = static_cast<T*>(this);
    gameObject()->dontDestroyOnLoad();
  }
};
