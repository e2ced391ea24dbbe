// The mediation configuration file: its one-line format, the defaults, and bad files.
#include <filesystem>

#include "AdsFixture.h"
#include "ads/JoxMediation_Config.h"

namespace {

class MediationConfigTest : public ::testing::Test {
 protected:
  MediationConfigTest() {
    engine::Log::setConsole(false);
    JoxMediation_Config::SetProjectRoot(dir_.path());
  }
  ~MediationConfigTest() override {
    JoxMediation_Config::SetProjectRoot(".");
    engine::Log::setConsole(true);
  }
  std::filesystem::path file() const { return JoxMediation_Config::ConfigPath(); }
  void write(const std::string& text) {
    std::filesystem::create_directories(file().parent_path());
    std::ofstream(file(), std::ios::binary) << text;
  }
  std::string read() const {
    std::ifstream in(file(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  testing_support::TempDir dir_;
};

const char* kDefaults =
    R"({"fmediationVersion":"v2.6","enableLogTessic":false,"ironsource":{"ironsource_key_android":"","ironsource_key_ios":""},)"
    R"("max":{"MaxSdkKey":"","InterstitialAdUnitId":"","RewardedAdUnitId":"","RewardedInterstitialAdUnitId":"","BannerAdUnitId":"","MRecAdUnitId":""}})"
    "\n";

TEST_F(MediationConfigTest, SettersWriteOneLineInTheFieldOrder) {
  EXPECT_EQ(file(), dir_ / "Assets/1JoxMediationSDK/Resources/jox_mediation_config.txt");
  write("");
  JoxMediation_Config::ReadConfig();
  EXPECT_EQ(read(), kDefaults) << "an empty file becomes the defaults, written back";

  EXPECT_TRUE(JoxMediation_Config::ConfigIronSource("a1b2c3d4e", "i1"));
  EXPECT_TRUE(JoxMediation_Config::ConfigMAX("k", "inter", "rw", "rwi", "ban", "mrec"));
  EXPECT_TRUE(JoxMediation_Config::SetSdkVersion("v2.7"));
  EXPECT_TRUE(JoxMediation_Config::SetLogTessic(true));
  EXPECT_EQ(read(),
            R"({"fmediationVersion":"v2.7","enableLogTessic":true,"ironsource":{"ironsource_key_android":"a1b2c3d4e","ironsource_key_ios":"i1"},)"
            R"("max":{"MaxSdkKey":"k","InterstitialAdUnitId":"inter","RewardedAdUnitId":"rw","RewardedInterstitialAdUnitId":"rwi","BannerAdUnitId":"ban","MRecAdUnitId":"mrec"}})"
            "\n");
  JoxMediation_Config::ClearCache();
  EXPECT_EQ(JoxMediation_Config::GetMaxConfig().MRecAdUnitId, "mrec") << "read back from the file";
  EXPECT_EQ(JoxMediation_Config::GetIronSourceConfig(), (JoxIronSourceConfig{"a1b2c3d4e", "i1"}));
}

TEST_F(MediationConfigTest, BadFilesGiveAClearLineAndTheDefaults) {
  struct Case {
    const char* name;
    std::optional<std::string> text;  // nullopt: no file
    const char* logged;
    JoxMediationConfigData expected;
  };
  JoxMediationConfigData partial;
  partial.ironsource.ironsource_key_ios = "ios";
  partial.max.BannerAdUnitId = "b";
  const Case cases[] = {
      {"missing", std::nullopt, "cannot open", {}},
      {"not JSON", "{\"fmediationVersion\": ", "is not one JSON object", {}},
      {"an array", "[1,2]", "is not one JSON object", {}},
      {"binary", std::string("\xff\xfe\x00\x01", 4), "is not one JSON object", {}},
      {"wrong types", R"({"fmediationVersion":3,"enableLogTessic":"yes","ironsource":{"ironsource_key_android":null,"ironsource_key_ios":"ios"},"max":{"BannerAdUnitId":"b"}})",
       "wrong type of fmediationVersion, enableLogTessic, ironsource/ironsource_key_android", partial},
      {"record not an object", R"({"max":"none"})", "wrong type of max", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(file());
    if (c.text) write(*c.text);
    engine::LogCapture log;
    EXPECT_EQ(JoxMediation_Config::ReadConfig(), c.expected);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, c.logged));
    EXPECT_EQ(std::filesystem::exists(file()), c.text.has_value()) << "reading alone never writes a bad file";
  }
  // A setter after a missing file creates it, folders and all.
  std::filesystem::remove_all(dir_ / "Assets");
  JoxMediation_Config::ClearCache();
  EXPECT_TRUE(JoxMediation_Config::SetSdkVersion("v3"));
  EXPECT_EQ(JoxMediation_Config::ReadConfig().fmediationVersion, "v3");
}

TEST_F(MediationConfigTest, AFileBeyondTheSizeLimitIsRefusedUnread) {
  // A device that never ends, and a plain file one byte over the limit.
  std::filesystem::create_directories(file().parent_path());
  std::filesystem::create_symlink("/dev/zero", file());
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "/dev/zero" : "a large file");
    JoxMediation_Config::ClearCache();
    engine::LogCapture log;
    EXPECT_EQ(JoxMediation_Config::ReadConfig(), JoxMediationConfigData{});
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "is larger than 1048576 bytes, not a configuration; using the defaults"));
    std::filesystem::remove(file());
    write(std::string(JoxMediation_Config::kMaxFileBytes + 1, ' '));
  }
}

TEST_F(MediationConfigTest, ThePluginVersionComesFromTheSdk) {
  EXPECT_EQ(JoxMediation_Config::PluginVersion(), platform::LocalAdNetwork::kPluginVersion);
}

}  // namespace
