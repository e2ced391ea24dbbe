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

namespace {

// Reads the text through without building it, giving up past kMaxDepth open arrays and objects: a
// body of settings nests three deep, and copying or printing a document nested thousands deep
// recurses once per level, past the end of the stack.
struct DepthCheck : nlohmann::json_sax<nlohmann::json> {
  static constexpr int kMaxDepth = 32;
  int depth = 0;
  bool tooDeep = false;

  bool open() {
    tooDeep = ++depth > kMaxDepth;
    return !tooDeep;
  }
  bool close() {
    --depth;
    return true;
  }
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return open(); }
  bool key(string_t&) override { return true; }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }
};

}  // namespace

bool parseFaultSettings(const std::string& body, std::vector<FaultSetting>& out, std::string& error) {
  out.clear();
  DepthCheck depth;
  if (!nlohmann::json::sax_parse(body, &depth)) {
    error = depth.tooDeep ? "the body nests deeper than " + std::to_string(DepthCheck::kMaxDepth) + " levels"
                          : "the body is not JSON";
    return false;
  }
  const auto j = nlohmann::json::parse(body, nullptr, false);
  if (j.is_discarded()) {
    error = "the body is not JSON";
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
