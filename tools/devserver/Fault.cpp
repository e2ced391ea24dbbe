#include "devserver/Fault.h"

#include <nlohmann/json.hpp>

#include "engine/core/BoundedJson.h"

namespace devserver {

nlohmann::json Fault::toJson() const {
  nlohmann::json j = {{"status", status}, {"delay_ms", delayMs}, {"drop", drop}, {"hang", hang}};
  if (body) j["body"] = *body;
  if (times >= 0) j["times"] = times;
  return j;
}

namespace {

// The range is checked on the 64-bit value before narrowing: 4294967297 cast to int first would
// become 1 and pass as a valid count. A number with a fraction part, such as 1.0, is refused too.
bool readInt(const nlohmann::json& v, const char* key, int lo, int hi, int& out, std::string& error) {
  if (!v.is_number_integer() || v.get<long long>() < lo || v.get<long long>() > hi) {
    error = std::string("\"") + key + "\" must be an integer from " + std::to_string(lo) + " to " +
            std::to_string(hi);
    return false;
  }
  out = static_cast<int>(v.get<long long>());
  return true;
}

bool readBool(const nlohmann::json& v, const char* key, bool& out, std::string& error) {
  if (!v.is_boolean()) {
    error = std::string("\"") + key + "\" must be true or false";
    return false;
  }
  out = v.get<bool>();
  return true;
}

}  // namespace

bool FaultSetting::parse(const nlohmann::json& j, FaultSetting& out, std::string& error) {
  // Members that are absent keep their defaults. After a failure `out` may be partly filled, so
  // use it only when the result is true.
  out = FaultSetting{};
  if (!j.is_object()) {
    error = "a fault must be a JSON object";
    return false;
  }
  auto path = j.find("path");
  // The order matters: get<std::string>() throws on a non-string, and [0] needs a non-empty text.
  if (path == j.end() || !path->is_string() || path->get<std::string>().empty() ||
      (path->get<std::string>() != "*" && path->get<std::string>()[0] != '/')) {
    error = "\"path\" must be a request path starting with / or \"*\"";
    return false;
  }
  out.path = path->get<std::string>();
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const nlohmann::json& v = it.value();
    bool ok = true;
    if (key == "path") {
      continue;
    } else if (key == "status") {
      // 0 means the ordinary status but lies outside 100..599, so it is accepted before the range
      // check; 99 goes on to readInt and is refused there.
      ok = v.is_number_integer() && v.get<long long>() == 0;
      if (ok) out.fault.status = 0;
      else ok = readInt(v, "status", 100, 599, out.fault.status, error);
    } else if (key == "delay_ms") {
      ok = readInt(v, "delay_ms", 0, 600000, out.fault.delayMs, error);
    } else if (key == "drop") {
      ok = readBool(v, "drop", out.fault.drop, error);
    } else if (key == "hang") {
      ok = readBool(v, "hang", out.fault.hang, error);
    } else if (key == "clear") {
      ok = readBool(v, "clear", out.clear, error);
    } else if (key == "times") {
      ok = readInt(v, "times", 1, 1000000, out.fault.times, error);
    } else if (key == "body") {
      ok = v.is_string();
      if (ok) out.fault.body = v.get<std::string>();
      else error = "\"body\" must be a string";
    } else {
      error = "unknown member \"" + key + "\"";
      ok = false;
    }
    if (!ok) return false;
  }
  return true;
}

namespace {
// A body of settings nests three deep; copying or printing a document nested thousands deep would
// recurse once per level, past the end of the stack.
constexpr int kMaxDepth = 32;
}  // namespace

bool parseFaultSettings(const std::string& body, std::vector<FaultSetting>& out, std::string& error) {
  out.clear();
  bool tooDeep = false;
  const auto j = engine::parseBoundedJson(body, kMaxDepth, tooDeep);
  if (j.is_discarded()) {
    error = tooDeep ? "the body nests deeper than " + std::to_string(kMaxDepth) + " levels" : "the body is not JSON";
    return false;
  }
  auto add = [&](const nlohmann::json& item) {
    FaultSetting s;
    if (!FaultSetting::parse(item, s, error)) return false;
    out.push_back(std::move(s));
    return true;
  };
  bool ok = true;
  if (j.is_array()) {
    for (const auto& item : j)
      if (!(ok = add(item))) break;
  } else {
    ok = add(j);
  }
  if (!ok) out.clear();
  return ok;
}

}  // namespace devserver
