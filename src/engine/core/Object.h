#pragma once
// Base of everything the scene owns (objects and components), and Ref<T>: a handle that knows
// whether its target is still alive. Game code asks "is it set and not destroyed" everywhere, so a
// handle turns false the moment the engine frees the target instead of dangling.
#include <atomic>
#include <cstdint>
#include <memory>

namespace engine {

struct LifeToken {
  bool alive = true;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }
  // Unique for the run, positive, stable for the object's lifetime.
  int32_t instanceId() const { return id_; }
  // How many objects have been freed so far: while it stays the same, every object known to be
  // alive still is, and raw pointers to them hold.
  static uint64_t freedCount() { return freed_.load(std::memory_order_relaxed); }

 private:
  static inline std::atomic<uint64_t> freed_{0};
  std::shared_ptr<LifeToken> life_;
  int32_t id_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p), life_(p ? p->lifeToken() : nullptr) {}
  template <class U>
  Ref(const Ref<U>& o) : ptr_(o.raw()), life_(o.token()) {}

  bool alive() const { return ptr_ && life_ && life_->alive; }
  explicit operator bool() const { return alive(); }
  T* get() const { return alive() ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  bool operator==(const Ref& o) const { return ptr_ == o.ptr_; }
  bool operator==(const T* p) const { return ptr_ == p; }
  void reset() { ptr_ = nullptr; life_.reset(); }

  T* raw() const { return ptr_; }
  const std::shared_ptr<LifeToken>& token() const { return life_; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> life_;
};

}  // namespace engine
