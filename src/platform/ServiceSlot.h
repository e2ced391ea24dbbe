#pragma once
// The installed implementation of one vendor service: a Default until another is installed.
// Installing null puts back a fresh Default. Main thread only.
#include <memory>

namespace platform {

template <class Interface, class Default>
class ServiceSlot {
 public:
  static Interface& current() { return *slot(); }
  static void install(std::shared_ptr<Interface> service) {
    slot() = service ? std::move(service) : std::make_shared<Default>();
  }

 private:
  static std::shared_ptr<Interface>& slot() {
    static std::shared_ptr<Interface> s = std::make_shared<Default>();
    return s;
  }
};

}  // namespace platform
