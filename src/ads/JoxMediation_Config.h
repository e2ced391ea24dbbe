#pragma once
// The project's mediation configuration file, a development-time file the running game never reads:
// <project>/Assets/1JoxMediationSDK/Resources/jox_mediation_config.txt, one JSON object on one line
// and a line end, members in the order of the records below. The tools/mediation-config command
// reads and writes it.
//
// Operations work on one cached configuration. Reading a missing or malformed file, or a member of
// the wrong type, writes an error line and takes the defaults (for the whole file or that member);
// an empty file becomes the defaults, written back. Setters load the file first when nothing is
// cached, then write it (creating its folders); a file that exists but could not be read (not one
// JSON object, a member of the wrong type, cannot be opened, larger than kMaxFileBytes) is never
// written over: the setter writes an error line naming it and returns false. Not thread-safe: one
// caller at a time.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

struct JoxIronSourceConfig {
  std::string ironsource_key_android;
  std::string ironsource_key_ios;
  bool operator==(const JoxIronSourceConfig&) const = default;
};

struct JoxMaxConfig {
  std::string MaxSdkKey;
  std::string InterstitialAdUnitId;
  std::string RewardedAdUnitId;
  std::string RewardedInterstitialAdUnitId;
  std::string BannerAdUnitId;
  std::string MRecAdUnitId;
  bool operator==(const JoxMaxConfig&) const = default;
};

struct JoxMediationConfigData {
  std::string fmediationVersion = "v2.6";
  bool enableLogTessic = false;
  JoxIronSourceConfig ironsource;
  JoxMaxConfig max;
  bool operator==(const JoxMediationConfigData&) const = default;

  nlohmann::ordered_json toJson() const;
  // Members missing or of the wrong type keep their defaults; each wrong one is named in `problems`.
  static JoxMediationConfigData fromJson(const nlohmann::json& j, std::string& problems);
};

class JoxMediation_Config {
 public:
  static constexpr const char* kRelativePath = "Assets/1JoxMediationSDK/Resources/jox_mediation_config.txt";
  // A larger file is not this configuration (it is one line of about 400 bytes): refused unread.
  static constexpr std::size_t kMaxFileBytes = 1024 * 1024;

  // The project folder the path above starts from (default: the current folder). Clears the cache.
  static void SetProjectRoot(const std::filesystem::path& root);
  static std::filesystem::path ConfigPath();

  static const JoxMediationConfigData& ReadConfig();
  static const JoxMediationConfigData& ValidateConfig() { return ReadConfig(); }

  static JoxIronSourceConfig GetIronSourceConfig();
  static JoxMaxConfig GetMaxConfig();

  // Each returns whether the file was written.
  static bool SetIronSourceConfig(const JoxIronSourceConfig& config);
  static bool SetMaxConfig(const JoxMaxConfig& config);
  static bool ConfigIronSource(const std::string& androidKey, const std::string& iosKey);
  static bool ConfigMAX(const std::string& MaxSdkKey, const std::string& InterstitialAdUnitId,
                        const std::string& RewardedAdUnitId, const std::string& RewardedInterstitialAdUnitId,
                        const std::string& BannerAdUnitId, const std::string& MRecAdUnitId);
  static bool SetSdkVersion(const std::string& version);
  static bool SetLogTessic(bool enable);

  // The mediation SDK plugin's version text.
  static std::string PluginVersion();

  static void ClearCache();

 private:
  static JoxMediationConfigData& loaded();
  // Loads when nothing is cached; false (with an error line) when the file could not be read.
  static bool Writable();
  static bool WriteConfig();
};
