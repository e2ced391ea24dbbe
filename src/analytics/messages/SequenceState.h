#pragma once
// The message numbers of each kind read in this run (DwhSequence). One instance, owned by the runtime
// (OrvexRuntime).
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace orvex {

struct SequenceKind {
  int next = 0;
  std::string key;  // KeyOf the kind; never changes once the entry exists
};

struct SequenceState {
  std::mutex mutex;
  std::map<std::string, SequenceKind, std::less<>> kinds;  // kinds read from the store in this run
  bool hookRegistered = false;
};

}  // namespace orvex
