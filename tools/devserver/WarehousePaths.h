#pragma once
// The request paths the game's analytics posts to. The service answers any path; this list only
// lets its log point out a path that no message kind uses (a typo in a client, say).
#include <array>
#include <string_view>

namespace devserver {

inline constexpr std::string_view kAbPath = "/kapigateway/abtestingservice/rmconfigs/getRemoteConfigsByFilters";
inline constexpr std::string_view kExceptionPath = "/exception-log";

// One per warehouse message kind; "/proprety-log" is spelt as the warehouse expects it.
inline constexpr std::array<std::string_view, 8> kWarehousePaths = {
    "/ads-log",     "/funnel-log",   "/iap-log",       "/level-log",
    "/proprety-log", "/resource-log", "/retention-log", "/session-log"};

inline bool isKnownPath(std::string_view path) {
  if (path == kAbPath || path == kExceptionPath) return true;
  for (auto p : kWarehousePaths)
    if (p == path) return true;
  return false;
}

}  // namespace devserver
