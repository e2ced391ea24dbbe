#pragma once
// Per-kind sequence numbers of warehouse messages ("apiId"), kept under the kind's class name
// followed by "app_id" in the preference store: the first message of a kind on a device gets 0, the
// next 1, and so on across runs.
//
// The number in memory is the authority once it has been read from the store, so wraps on several
// threads at once never share a number and never wait for each other on the main thread. Only the
// main thread writes the store, always with the latest number at the time of the write (a worker's
// wrap hands the write to the main thread), so the stored number never goes backwards; a game stop
// writes every kind's latest number before the preference store is made durable.
#include <string>

namespace orvex {

class DwhSequence {
 public:
  static std::string KeyOf(const std::string& kindName) { return kindName + "app_id"; }

  // Any thread. The next number of the kind. The first use of a kind in a run reads the stored
  // number; off the main thread that may throw ThreadException, and then no number is used.
  static int Next(const std::string& kindName);

  // Main thread: writes every kind's latest number to the preference store (game stop, priority 1).
  static void SaveAll();

  static void ResetForTests();
};

}  // namespace orvex
