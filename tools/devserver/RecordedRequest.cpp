#include "devserver/RecordedRequest.h"

#include <strings.h>

#include <nlohmann/json.hpp>

namespace devserver {

namespace {
bool sameName(std::string_view a, std::string_view b) {
  // Equal sizes are required first, as strncasecmp would otherwise accept a mere prefix or read
  // past the shorter view.
  return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}
}  // namespace

std::string RecordedRequest::header(std::string_view name) const {
  for (const auto& [k, v] : headers)
    if (sameName(k, name)) return v;
  return {};
}

bool RecordedRequest::hasHeader(std::string_view name) const {
  for (const auto& h : headers)
    if (sameName(h.first, name)) return true;
  return false;
}

nlohmann::json RecordedRequest::toJson() const {
  nlohmann::json h = nlohmann::json::object();
  for (const auto& [k, v] : headers) {
    auto it = h.find(k);
    if (it == h.end()) h[k] = v;
    else *it = it->get<std::string>() + ", " + v;
  }
  return {{"seq", seq},   {"method", method}, {"path", path},     {"query", query}, {"headers", h},
          {"body", body}, {"time", timeMs},   {"status", status}, {"fault", fault}};
}

std::size_t RecordedRequest::bytes() const {
  std::size_t n = sizeof *this + method.size() + path.size() + query.size() + body.size();
  for (const auto& [k, v] : headers) n += sizeof(std::pair<std::string, std::string>) + k.size() + v.size();
  return n;
}

}  // namespace devserver
