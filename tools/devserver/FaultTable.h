#pragma once
// The fault settings of the development service, per request path. Any thread may call any method.
#include <map>
#include <mutex>
#include <string>

#include "devserver/Fault.h"

namespace devserver {

class FaultTable {
 public:
  // An inactive fault removes the entry. "*" applies to every path without an entry of its own.
  void set(const std::string& path, const Fault& fault);
  void clear(const std::string& path);
  void clearAll();

  // The fault for one arriving request; counts one use of a fault limited by `times` and removes it
  // after its last use. Returns an inactive fault when none applies.
  Fault take(const std::string& path);

  // {"<path>": {fault}, ...}
  std::string toJson() const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, Fault> faults_;
};

}  // namespace devserver
