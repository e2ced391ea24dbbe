#pragma once
// componentAs<T>(c): dynamic_cast<T*>(c), remembered per concrete class. A failed dynamic_cast
// walks the class hierarchy comparing type names, and scene lookups (getComponent and the
// find-by-type lists) ask it for every component they pass; whether a class is a T never changes,
// so each class is asked once per T and then looked up by the address of its type_info.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace engine {

namespace detail {

// Open addressing over the type_info address; the low bit of a slot holds the answer (type_info
// objects are aligned). Entries are only ever added; a slot lost to a race or a full table only
// means asking dynamic_cast again, so relaxed atomics keep it safe off the main thread too.
struct CastMemo {
  static constexpr size_t kSlots = 256;
  std::atomic<uintptr_t> slots[kSlots] = {};

  // 1 is-a, 0 is-not, -1 unknown (then `remember` it).
  int find(const std::type_info* type) const {
    const uintptr_t key = reinterpret_cast<uintptr_t>(type);
    for (size_t i = 0, s = start(key); i < kSlots; ++i, s = (s + 1) % kSlots) {
      uintptr_t v = slots[s].load(std::memory_order_relaxed);
      if (v == 0) return -1;
      if ((v & ~uintptr_t{1}) == key) return static_cast<int>(v & 1);
    }
    return -1;
  }
  void remember(const std::type_info* type, bool is) {
    const uintptr_t key = reinterpret_cast<uintptr_t>(type);
    if (key & 1) return;
    for (size_t i = 0, s = start(key); i < kSlots; ++i, s = (s + 1) % kSlots) {
      uintptr_t expected = 0;
      if (slots[s].compare_exchange_strong(expected, key | (is ? 1 : 0), std::memory_order_relaxed)) return;
      if ((expected & ~uintptr_t{1}) == key) return;
    }
  }
  static size_t start(uintptr_t key) { return static_cast<size_t>((key >> 3) ^ (key >> 11)) % kSlots; }
};

template <class T>
inline CastMemo castMemo;

}  // namespace detail

template <class T, class Base>
T* componentAs(Base* c) {
  if constexpr (std::is_base_of_v<T, Base>) {
    return c;
  } else {
    if (!c) return nullptr;
    const std::type_info* type = &typeid(*c);
    int known = detail::castMemo<T>.find(type);
    if (known == 0) return nullptr;
    if (known == 1) {
      if constexpr (requires { static_cast<T*>(c); }) return static_cast<T*>(c);
      else return dynamic_cast<T*>(c);
    }
    T* t = dynamic_cast<T*>(c);
    detail::castMemo<T>.remember(type, t != nullptr);
    return t;
  }
}

}  // namespace engine
