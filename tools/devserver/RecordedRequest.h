#pragma once
// One request as the development service received it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace devserver {

struct RecordedRequest {
  std::uint64_t seq = 0;  // arrival number, 0 for the first request after start or clear
  std::string method;
  std::string path;   // without the query
  std::string query;  // the text after '?', "" when none
  std::vector<std::pair<std::string, std::string>> headers;  // as received, sorted by name
  std::string body;
  std::int64_t timeMs = 0;  // arrival, milliseconds since 1970-01-01 UTC
  int status = 0;           // the status answered (or to be answered after a delay); 0: none (dropped, hung)
  bool fault = false;       // a fault setting decided the answer

  // What the record holds in memory, roughly: what the recorder's byte bound counts.
  std::size_t bytes() const;

  // The value of the first header of that name, compared without regard to letter case; "" when absent.
  std::string header(std::string_view name) const;
  bool hasHeader(std::string_view name) const;

  // {"seq": n, "method": ..., "path": ..., "query": ..., "headers": {name: value}, "body": ...,
  //  "time": ms, "status": n, "fault": bool}; repeated header names are joined with ", ".
  nlohmann::json toJson() const;
};

}  // namespace devserver
