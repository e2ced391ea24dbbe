#pragma once
// The program's initialiser types, in the order they registered (their discovery order). Each
// initialiser registers itself from its own source file:
//
//     ORVEX_REGISTER_INITIALISER(PlayTimeCounter);
//
// Note: the linker leaves out a source file of the static library that nothing else refers to, and
// its registration with it; register from a file that the program uses anyway (the one that defines
// the class's other members), or call OrvexInitRegistry::Add before OrvexMain::Init.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "analytics/core/IOrvexInit.h"
#include "analytics/core/NamedRegistry.h"
#include "analytics/core/OrvexBehaviour.h"
#include "analytics/core/OrvexHostObjectUtils.h"

namespace orvex {

struct OrvexInitEntry {
  std::string typeName;
  // Main thread, at start-up. A component type returns the instance on the host object (added when
  // missing); the start-up keeps no ownership. Any other type returns a new instance that the
  // start-up owns.
  std::function<std::shared_ptr<IOrvexInit>()> instantiate;
};

// Add (any thread, before OrvexMain::Init; a type name registered twice is kept once), Entries, and
// ScopedOverride for tests, which replaces the registered types while it lives.
class OrvexInitRegistry : public NamedRegistry<OrvexInitEntry> {
 public:
  template <class T>
  static bool AddType(const char* typeName) {
    static_assert(std::is_base_of_v<IOrvexInit, T> && !std::is_abstract_v<T> && std::is_default_constructible_v<T>,
                  "an initialiser is a concrete IOrvexInit with a constructor without parameters");
    OrvexInitEntry entry{typeName, nullptr};
    if constexpr (std::is_base_of_v<OrvexBehaviour, T>) {
      entry.instantiate = [] {
        T* component = OrvexHostObjectUtils::EnsureComponent<T>();
        // Not owned: the host owns the component.
        return std::shared_ptr<IOrvexInit>(std::shared_ptr<IOrvexInit>{}, static_cast<IOrvexInit*>(component));
      };
    } else {
      entry.instantiate = [] { return std::shared_ptr<IOrvexInit>(std::make_shared<T>()); };
    }
    Add(std::move(entry));
    return true;
  }

};

}  // namespace orvex

#define ORVEX_REGISTER_INITIALISER(Type) \
  [[maybe_unused]] static const bool Type##OrvexInitRegistered = ::orvex::OrvexInitRegistry::AddType<Type>(#Type)
