#pragma once
// What the development service does wrong for one path: answer with another status or body, wait
// first, close the connection without an answer, or hold the request until the service stops.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace devserver {

struct Fault {
  int status = 0;                   // 0: the ordinary status (200); else 100..599
  int delayMs = 0;                  // wait before answering, dropping or hanging; 0..600000
  bool drop = false;                // close the connection without an answer
  bool hang = false;                // never answer; the connection closes when the client gives up,
                                    // the service stops or its hang limit has passed
  std::optional<std::string> body;  // answer body instead of the ordinary one
  int times = -1;                   // requests it applies to before it clears itself; -1: until cleared

  bool active() const { return status != 0 || delayMs != 0 || drop || hang || body.has_value(); }
  nlohmann::json toJson() const;
};

// One entry of POST /_faults: {"path": "/ads-log", "status": 503, "delay_ms": 0, "drop": false,
// "hang": false, "body": "...", "times": 2} or {"path": "/ads-log", "clear": true}.
// "path" is an exact request path or "*" for every path without a fault of its own.
struct FaultSetting {
  std::string path;
  Fault fault;
  bool clear = false;

  // Unknown members are refused too, so a misspelt "delay" does not pass unnoticed.
  // Returns false with a readable reason in `error`.
  static bool parse(const nlohmann::json& j, FaultSetting& out, std::string& error);
};

// A POST /_faults body: one setting or an array of them. All or nothing: false with the reason of
// the first refused entry (or of a body that is not JSON), and `out` empty.
bool parseFaultSettings(const std::string& body, std::vector<FaultSetting>& out, std::string& error);

}  // namespace devserver
