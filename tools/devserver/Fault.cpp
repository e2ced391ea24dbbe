#include "devserver/Fault.h"

#include <nlohmann/json.hpp>

namespace devserver {

nlohmann::json Fault::toJson() const {
  nlohmann::json j = {{"status", status}, {"delay_ms", delayMs}, {"drop", drop}, {"hang", hang}};
  if (body) j["body"] = *body;
  if (times >= 0) j["times"] = times;
  return j;
}

namespace {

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
  out = FaultSetting{};
  if (!j.is_object()) {
    error = "a fault must be a JSON object";
    return false;
  }
  auto path = j.find("path");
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

bool parseFaultSettings(const std::string& body, std::vector<FaultSetting>& out, std::string& error) {
  out.clear();
  auto j = nlohmann::json::parse(body, nullptr, false);
  if (j.is_discarded()) {
    error = "the body is not JSON";
    return false;
  }
  for (const auto& item : j.is_array() ? j : nlohmann::json::array({j})) {
    FaultSetting s;
    if (!FaultSetting::parse(item, s, error)) {
      out.clear();
      return false;
    }
    out.push_back(std::move(s));
  }
  return true;
}

}  // namespace devserver
