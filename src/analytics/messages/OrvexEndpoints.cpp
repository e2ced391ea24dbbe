#include "analytics/messages/OrvexEndpoints.h"

#include <cctype>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <vector>

namespace orvex {

namespace {

struct Settings {
  std::mutex mutex;
  bool loaded = false;
  std::string warehouse;
  std::string ab;
  OrvexEndpoints::ProbeUrls probes;
};

Settings& settings() {
  static Settings s;
  return s;
}

// Reads the environment once; an unusable value is reported and ignored. Caller holds the lock.
void loadLocked(Settings& s) {
  if (s.loaded) return;
  s.loaded = true;
  auto env = [](const char* name, const char* expected, auto&& accept) {
    const char* v = std::getenv(name);
    if (v && !accept(std::string_view(v))) std::cerr << "Orvex: " << name << " ignored: not " << expected << "\n";
  };
  const char* one = "an http(s) address";
  env("PLONKO_WAREHOUSE_URL", one,
      [&](std::string_view v) { return OrvexEndpoints::Normalise(v, s.warehouse, "PLONKO_WAREHOUSE_URL"); });
  env("PLONKO_AB_URL", one, [&](std::string_view v) { return OrvexEndpoints::Normalise(v, s.ab, "PLONKO_AB_URL"); });
  env("PLONKO_PROBE_URLS", "one or three comma-separated http(s) addresses",
      [&](std::string_view v) { return OrvexEndpoints::ParseProbeUrls(v, s.probes, "PLONKO_PROBE_URLS"); });
}

template <typename F>
auto withSettings(F&& f) {
  Settings& s = settings();
  std::lock_guard<std::mutex> lock(s.mutex);
  loadLocked(s);
  return f(s);
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// Where the user information of an absolute address ends ("user:secret@"), or npos when it has none.
std::size_t credentialsEnd(std::string_view url, std::size_t& authorityStart) {
  const std::size_t scheme = url.find("://");
  if (scheme == std::string_view::npos) return std::string_view::npos;
  authorityStart = scheme + 3;
  const std::size_t authorityEnd = url.find_first_of("/?#", authorityStart);
  const std::size_t at = url.substr(authorityStart, authorityEnd - authorityStart).rfind('@');
  return at == std::string_view::npos ? at : authorityStart + at + 1;
}

}  // namespace

std::string OrvexEndpoints::WithoutCredentials(std::string_view url) {
  std::size_t start = 0;
  const std::size_t end = credentialsEnd(url, start);
  if (end == std::string_view::npos) return std::string(url);
  std::string out(url.substr(0, start));
  out += url.substr(end);
  return out;
}

namespace {

// The accepted form of a non-empty address in `kept` (a view into `bare`), or the reason it is refused.
std::string check(std::string_view url, std::string& bare, std::string_view& kept) {
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return "it holds a space or a control character";
  size_t schemeEnd = startsWithNoCase(url, "https://") ? 8 : startsWithNoCase(url, "http://") ? 7 : 0;
  if (schemeEnd == 0) return "it does not start with http:// or https://";
  bare = OrvexEndpoints::WithoutCredentials(url);
  kept = bare;
  while (kept.size() > schemeEnd && kept.back() == '/') kept.remove_suffix(1);
  if (kept.size() == schemeEnd || kept[schemeEnd] == '/') return "it names no host";
  if (kept.find_first_of("?#") != std::string_view::npos) return "a base address takes no query (?) or fragment (#)";
  return {};
}

}  // namespace

std::string OrvexEndpoints::RefusalReason(std::string_view url) {
  if (url.empty()) return {};
  std::string bare;
  std::string_view kept;
  return check(url, bare, kept);
}

std::string OrvexEndpoints::ProbeRefusalReason(std::string_view text) {
  size_t count = 0;
  while (true) {
    const size_t comma = text.find(',');
    ++count;
    if (std::string why = RefusalReason(text.substr(0, comma)); !why.empty())
      return "address " + std::to_string(count) + ": " + why;
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  if (count != 1 && count != 3) return "it needs one address or three, got " + std::to_string(count);
  return {};
}

bool OrvexEndpoints::Normalise(std::string_view url, std::string& out, std::string_view setting) {
  if (url.empty()) {
    out.clear();
    return true;
  }
  std::string bare;
  std::string_view kept;
  if (!check(url, bare, kept).empty()) return false;
  const bool hadCredentials = bare.size() != url.size();
  if (hadCredentials) {
    std::cerr << "Orvex: " << (setting.empty() ? std::string_view("a service address") : setting)
              << " held a user name and password; they were removed and are never sent, logged or stored\n";
  }
  out.assign(kept);
  return true;
}

bool OrvexEndpoints::ParseProbeUrls(std::string_view text, ProbeUrls& out, std::string_view setting) {
  std::vector<std::string> parts;
  while (true) {
    size_t comma = text.find(',');
    std::string one;
    if (!Normalise(text.substr(0, comma), one, setting)) return false;
    parts.push_back(std::move(one));
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  if (parts.size() == 1) parts.resize(3, parts[0]);
  if (parts.size() != 3) return false;
  out = {parts[0], parts[1], parts[2]};
  return true;
}

std::string OrvexEndpoints::WarehouseUrl() {
  return withSettings([](Settings& s) { return s.warehouse; });
}

std::string OrvexEndpoints::WarehouseUrlWith(std::string_view path) {
  return withSettings([path](Settings& s) {
    std::string url;
    url.reserve(s.warehouse.size() + path.size());
    url += s.warehouse;
    url += path;
    return url;
  });
}

std::string OrvexEndpoints::AbUrl() {
  return withSettings([](Settings& s) { return s.ab; });
}

OrvexEndpoints::ProbeUrls OrvexEndpoints::Probes() {
  return withSettings([](Settings& s) { return s.probes; });
}

std::string OrvexEndpoints::ProbeUrlFor(std::string_view cultureName) {
  ProbeUrls p = Probes();
  if (startsWithNoCase(cultureName, "fa")) return p.fa;
  if (startsWithNoCase(cultureName, "zh")) return p.zh;
  return p.other;
}

bool OrvexEndpoints::SetWarehouseUrl(std::string_view url) {
  std::string v;
  if (!Normalise(url, v, "the warehouse address (--warehouse-url, PLONKO_WAREHOUSE_URL)")) return false;
  withSettings([&](Settings& s) { s.warehouse = std::move(v); });
  return true;
}

bool OrvexEndpoints::SetAbUrl(std::string_view url) {
  std::string v;
  if (!Normalise(url, v, "the A/B service address (--ab-url, PLONKO_AB_URL)")) return false;
  withSettings([&](Settings& s) { s.ab = std::move(v); });
  return true;
}

bool OrvexEndpoints::SetProbeUrls(std::string_view commaSeparated) {
  ProbeUrls p;
  if (!ParseProbeUrls(commaSeparated, p, "the probe addresses (--probe-urls, PLONKO_PROBE_URLS)")) return false;
  withSettings([&](Settings& s) { s.probes = std::move(p); });
  return true;
}

void OrvexEndpoints::Reset() {
  Settings& s = settings();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.loaded = false;
  s.warehouse.clear();
  s.ab.clear();
  s.probes = {};
}

}  // namespace orvex
