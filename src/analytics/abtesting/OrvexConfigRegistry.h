#pragma once
// The program's configuration classes, in the order they registered. Each class registers itself from
// the source file that defines its field table, which also registers it as an SDK initialiser
// (priority 0; the A/B start-up runs once, whichever instance starts it):
//
//     const bool RealConfig::Registered = OrvexConfigRegistry::Register<RealConfig>("RealConfig");
//
// The registry is what the A/B start-up discovers: it makes one instance of every class listed here.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "analytics/abtesting/OrvexConfig.h"
#include "analytics/core/NamedRegistry.h"
#include "analytics/core/OrvexInitRegistry.h"

namespace orvex {

struct OrvexConfigType {
  std::string typeName;
  std::function<std::unique_ptr<OrvexConfig>()> create;  // may throw: the class is then skipped
};

// Add (any thread; a type name registered twice is kept once), Entries, and ScopedOverride for
// tests, which replaces the configuration classes (not the initialisers) while it lives.
class OrvexConfigRegistry : public NamedRegistry<OrvexConfigType> {
 public:
  // Any thread, before OrvexMain::Init (normally from a static initialiser).
  template <class T>
  static bool Register(const char* typeName) {
    static_assert(std::is_base_of_v<OrvexConfig, T> && !std::is_abstract_v<T> && std::is_default_constructible_v<T>,
                  "a configuration class is a concrete OrvexConfig with a constructor without parameters");
    Add({typeName, [] { return std::unique_ptr<OrvexConfig>(std::make_unique<T>()); }});
    return OrvexInitRegistry::AddType<T>(typeName);
  }

};

}  // namespace orvex
