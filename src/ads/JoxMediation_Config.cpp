/*
 * Keeps one cached copy of the mediation settings and moves it between memory and a JSON file.
 * ReadConfig fills the cache from disk or with defaults, and the getters reach it through
 * loaded(), which reads the file when nothing is cached. A setter first asks Writable(), then
 * changes the cached copy and writes the whole of it back. Beside the cache stands a reason text:
 * while it is not empty, the cache does not fully reflect the file and the setters refuse to
 * write.
 */
#include "ads/JoxMediation_Config.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"
#include "engine/core/BoundedFile.h"
#include "platform/Services.h"

using engine::Log;

namespace {

// This and the two accessors below keep their statics inside functions, so each is built on first
// use and the order of static initialisation does not matter.
std::filesystem::path& root() {
  static std::filesystem::path r = ".";
  return r;
}

// Empty means that nothing has been read yet, which differs from a cache that holds defaults.
std::optional<JoxMediationConfigData>& cache() {
  static std::optional<JoxMediationConfigData> c;
  return c;
}

// Why the file behind the cache could not be read, when it exists but could not be: the cache
// then holds defaults, and writing them would erase what the file holds.
std::string& unreadable() {
  static std::string why;
  return why;
}

// Copies one member if it is present and of the right type. A missing key is no problem and leaves
// the default; a wrong type is added to the list with its path, so a number under MaxSdkKey is
// named "max/MaxSdkKey".
template <class T>
void take(const nlohmann::json& obj, const char* key, T& out, const std::string& where, std::string& problems) {
  auto it = obj.find(key);
  if (it == obj.end()) return;
  // The type is checked first because get would throw on a mismatch. Whatever is not bool is
  // tested as a string, so a member of another type needs its own case here.
  const bool ok = std::is_same_v<T, bool> ? it->is_boolean() : it->is_string();
  if (!ok) {
    problems += (problems.empty() ? "" : ", ") + where + key;
    return;
  }
  out = it->get<T>();
}

}  // namespace

// ordered_json keeps the order of insertion, so this list sets the order in the file. A new member
// needs an entry both here and in fromJson, or its value is lost between a write and the next
// read.
nlohmann::ordered_json JoxMediationConfigData::toJson() const {
  return {{"fmediationVersion", fmediationVersion},
          {"enableLogTessic", enableLogTessic},
          {"ironsource",
           {{"ironsource_key_android", ironsource.ironsource_key_android},
            {"ironsource_key_ios", ironsource.ironsource_key_ios}}},
          {"max",
           {{"MaxSdkKey", max.MaxSdkKey},
            {"InterstitialAdUnitId", max.InterstitialAdUnitId},
            {"RewardedAdUnitId", max.RewardedAdUnitId},
            {"RewardedInterstitialAdUnitId", max.RewardedInterstitialAdUnitId},
            {"BannerAdUnitId", max.BannerAdUnitId},
            {"MRecAdUnitId", max.MRecAdUnitId}}}};
}

JoxMediationConfigData JoxMediationConfigData::fromJson(const nlohmann::json& j, std::string& problems) {
  JoxMediationConfigData c;
  take(j, "fmediationVersion", c.fmediationVersion, "", problems);
  take(j, "enableLogTessic", c.enableLogTessic, "", problems);
  // A record that is present but not an object is named once, and its members all keep their
  // defaults.
  auto record = [&](const char* name, auto&& fill) {
    auto it = j.find(name);
    if (it == j.end()) return;
    if (!it->is_object()) {
      problems += (problems.empty() ? "" : ", ") + std::string(name);
      return;
    }
    fill(*it, std::string(name) + "/");
  };
  record("ironsource", [&](const nlohmann::json& o, const std::string& w) {
    take(o, "ironsource_key_android", c.ironsource.ironsource_key_android, w, problems);
    take(o, "ironsource_key_ios", c.ironsource.ironsource_key_ios, w, problems);
  });
  record("max", [&](const nlohmann::json& o, const std::string& w) {
    take(o, "MaxSdkKey", c.max.MaxSdkKey, w, problems);
    take(o, "InterstitialAdUnitId", c.max.InterstitialAdUnitId, w, problems);
    take(o, "RewardedAdUnitId", c.max.RewardedAdUnitId, w, problems);
    take(o, "RewardedInterstitialAdUnitId", c.max.RewardedInterstitialAdUnitId, w, problems);
    take(o, "BannerAdUnitId", c.max.BannerAdUnitId, w, problems);
    take(o, "MRecAdUnitId", c.max.MRecAdUnitId, w, problems);
  });
  return c;
}

void JoxMediation_Config::SetProjectRoot(const std::filesystem::path& r) {
  root() = r;
  // The cached values belong to the old folder; dropping them makes the next access read from the
  // new one.
  ClearCache();
}

std::filesystem::path JoxMediation_Config::ConfigPath() { return root() / kRelativePath; }

void JoxMediation_Config::ClearCache() {
  cache().reset();
  unreadable().clear();
}

// Reads the disk even when a configuration is cached. The returned reference points into the
// cache, so later reads and setters change what it shows, and ClearCache ends it.
const JoxMediationConfigData& JoxMediation_Config::ReadConfig() {
  const std::filesystem::path path = ConfigPath();
  unreadable().clear();
  std::string s;
  switch (engine::readBoundedFile(path, kMaxFileBytes, s)) {
    case engine::BoundedRead::Ok: break;
    case engine::BoundedRead::TooLarge:
      unreadable() = "is larger than " + std::to_string(kMaxFileBytes) + " bytes";
      Log::error("Mediation config: " + path.string() + " is larger than " + std::to_string(kMaxFileBytes) +
                 " bytes, not a configuration; using the defaults");
      return cache().emplace();
    default: {
      std::error_code ec;
      // A file that is there but cannot be opened (a folder, no permission) is not a missing one.
      if (std::filesystem::exists(path, ec)) unreadable() = "cannot be opened";
      Log::error("Mediation config: cannot open " + path.string() + "; using the defaults");
      return cache().emplace();
    }
  }
  if (s.find_first_not_of(" \t\r\n") == std::string::npos) {
    // The cache must be filled before WriteConfig, which does nothing without one. Blank text
    // holds no settings that writing could lose.
    cache().emplace();
    WriteConfig();
    return *cache();
  }
  // The file is two levels deep; nothing deeper is of use, and a value is never printed deeper.
  bool tooDeep = false;
  nlohmann::json j = engine::parseBoundedJson(s, 16, tooDeep);
  // Valid JSON of another kind, such as [1], is refused just like text that does not parse.
  if (j.is_discarded() || !j.is_object()) {
    unreadable() = "is not one JSON object";
    Log::error("Mediation config: " + path.string() + " is not one JSON object; using the defaults");
    return cache().emplace();
  }
  std::string problems;
  cache() = JoxMediationConfigData::fromJson(j, problems);
  if (!problems.empty()) {
    // The good members are in use already, but writing would replace the wrong ones with defaults,
    // so the file is locked against setters. With fmediationVersion set to 3 and a proper max
    // record, the version stays "v2.6", max is taken and the reason names fmediationVersion.
    unreadable() = "has a wrong type of " + problems;
    Log::error("Mediation config: wrong type of " + problems + " in " + path.string() + "; using the defaults there");
  }
  return *cache();
}

bool JoxMediation_Config::Writable() {
  // This comes first because the read is what sets the reason. With a cache in place nothing is
  // read again, so the reason stands until ReadConfig or ClearCache runs.
  loaded();
  if (unreadable().empty()) return true;
  Log::error("Mediation config: " + ConfigPath().string() + " " + unreadable() +
             "; it is left as it is (mend or remove it, then set again)");
  return false;
}

JoxMediationConfigData& JoxMediation_Config::loaded() {
  if (!cache()) ReadConfig();
  return *cache();
}

JoxIronSourceConfig JoxMediation_Config::GetIronSourceConfig() { return loaded().ironsource; }
JoxMaxConfig JoxMediation_Config::GetMaxConfig() { return loaded().max; }

bool JoxMediation_Config::SetIronSourceConfig(const JoxIronSourceConfig& config) {
  // The check precedes the change, so a refused call leaves the cached values alone.
  if (!Writable()) return false;
  loaded().ironsource = config;
  return WriteConfig();
}

bool JoxMediation_Config::SetMaxConfig(const JoxMaxConfig& config) {
  if (!Writable()) return false;
  loaded().max = config;
  return WriteConfig();
}

bool JoxMediation_Config::ConfigIronSource(const std::string& androidKey, const std::string& iosKey) {
  return SetIronSourceConfig({androidKey, iosKey});
}

bool JoxMediation_Config::ConfigMAX(const std::string& MaxSdkKey, const std::string& InterstitialAdUnitId,
                                    const std::string& RewardedAdUnitId, const std::string& RewardedInterstitialAdUnitId,
                                    const std::string& BannerAdUnitId, const std::string& MRecAdUnitId) {
  // All six are strings, so a swapped pair would still compile: the order must follow the fields
  // of JoxMaxConfig.
  return SetMaxConfig({MaxSdkKey, InterstitialAdUnitId, RewardedAdUnitId, RewardedInterstitialAdUnitId, BannerAdUnitId,
                       MRecAdUnitId});
}

bool JoxMediation_Config::SetSdkVersion(const std::string& version) {
  if (!Writable()) return false;
  loaded().fmediationVersion = version;
  return WriteConfig();
}

// Loads first like the other setters: with nothing cached there would be nothing to change.
bool JoxMediation_Config::SetLogTessic(bool enable) {
  if (!Writable()) return false;
  loaded().enableLogTessic = enable;
  return WriteConfig();
}

std::string JoxMediation_Config::PluginVersion() { return platform::AdNetwork::current().pluginVersion(); }

bool JoxMediation_Config::WriteConfig() {
  if (!cache()) return false;
  const std::filesystem::path path = ConfigPath();
  std::error_code ec;
  // An error here is not examined, because without the folder the stream fails to open and the
  // check below reports it.
  std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // Opening has already emptied the file, so dump must not throw on invalid UTF-8; the replace
  // handler substitutes such bytes instead.
  out << cache()->toJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  // Flushing brings out a failed buffered write before the stream is tested.
  out.flush();
  if (!out) {
    Log::error("Mediation config: cannot write " + path.string());
    return false;
  }
  return true;
}
