// The mediation configuration file: its one-line format, the defaults, and bad files.
#include <cstdio>
#include <filesystem>
#include <sys/wait.h>

#include "AdsFixture.h"
#include "ads/JoxMediation_Config.h"

namespace {

// Exercises the reading, defaulting and saving of the mediation configuration on real files in a
// temporary project directory. The fixture points the static JoxMediation_Config at that
// directory; a test then plants bytes with write(), calls the static readers or setters, and
// compares the returned data, the captured log and the bytes from read(). The project root and the
// cached configuration outlive a single call, so tests call ClearCache() where the next call has
// to start from the file. An empty file may be replaced by the defaults, while a broken one gives
// defaults in memory and stays untouched on disk.
class MediationConfigTest : public ::testing::Test {
 protected:
  MediationConfigTest() {
    // The bad-file tests provoke error lines on purpose; they are checked through LogCapture, so
    // the console stays quiet until the destructor turns it on again.
    engine::Log::setConsole(false);
    JoxMediation_Config::SetProjectRoot(dir_.path());
  }
  ~MediationConfigTest() override {
    // The root is static state, so it goes back to the working directory before dir_ is destroyed;
    // otherwise later tests would resolve paths inside a deleted folder.
    JoxMediation_Config::SetProjectRoot(".");
    engine::Log::setConsole(true);
  }
  std::filesystem::path file() const { return JoxMediation_Config::ConfigPath(); }
  void write(const std::string& text) {
    // The folders are made on each call, so write() also works in a fresh project directory that
    // has no Assets tree yet.
    std::filesystem::create_directories(file().parent_path());
    // Opening truncates what was there, and the temporary stream closes at the end of the
    // statement, so the bytes are in the file before the next call reads it. Binary mode keeps
    // them exact.
    std::ofstream(file(), std::ios::binary) << text;
  }
  std::string read() const {
    std::ifstream in(file(), std::ios::binary);
    // A file that cannot be opened yields an empty string, so a missing file and an empty one look
    // alike here; tests that care ask std::filesystem::exists.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  testing_support::TempDir dir_;
};

// Compared byte for byte: the adjacent literals join into one line of JSON with a single newline
// at its end, so member order and spacing count too.
const char* kDefaults =
    R"({"fmediationVersion":"v2.6","enableLogTessic":false,"ironsource":{"ironsource_key_android":"","ironsource_key_ios":""},)"
    R"("max":{"MaxSdkKey":"","InterstitialAdUnitId":"","RewardedAdUnitId":"","RewardedInterstitialAdUnitId":"","BannerAdUnitId":"","MRecAdUnitId":""}})"
    "\n";

TEST_F(MediationConfigTest, SettersWriteOneLineInTheFieldOrder) {
  EXPECT_EQ(file(), dir_ / "Assets/1JoxMediationSDK/Resources/jox_mediation_config.txt");
  // Zero bytes is the one unusable content that a plain read replaces on disk; compare the bad
  // files below, which a read leaves alone.
  write("");
  JoxMediation_Config::ReadConfig();
  EXPECT_EQ(read(), kDefaults) << "an empty file becomes the defaults, written back";

  // Four setters run in a row on the same file, and one comparison follows. It holds only if each
  // setter keeps what the earlier ones wrote, for example the keys set here after SetSdkVersion
  // has saved again.
  EXPECT_TRUE(JoxMediation_Config::ConfigIronSource("a1b2c3d4e", "i1"));
  EXPECT_TRUE(JoxMediation_Config::ConfigMAX("k", "inter", "rw", "rwi", "ban", "mrec"));
  EXPECT_TRUE(JoxMediation_Config::SetSdkVersion("v2.7"));
  EXPECT_TRUE(JoxMediation_Config::SetLogTessic(true));
  EXPECT_EQ(read(),
            R"({"fmediationVersion":"v2.7","enableLogTessic":true,"ironsource":{"ironsource_key_android":"a1b2c3d4e","ironsource_key_ios":"i1"},)"
            R"("max":{"MaxSdkKey":"k","InterstitialAdUnitId":"inter","RewardedAdUnitId":"rw","RewardedInterstitialAdUnitId":"rwi","BannerAdUnitId":"ban","MRecAdUnitId":"mrec"}})"
            "\n");
  // Without this the getters could answer from memory and the test would not show that the saved
  // text can be parsed back.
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
  // What remains of the "wrong types" case: the three members of the wrong type fall back to their
  // defaults, while the two valid strings beside them, "ios" and "b", are kept.
  JoxMediationConfigData partial;
  partial.ironsource.ironsource_key_ios = "ios";
  partial.max.BannerAdUnitId = "b";
  // The binary case passes its length of 4 explicitly, because a plain C string would end at the
  // zero byte and hold only the first two bytes.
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
    // Created anew in each round and after the file is in place, so a line logged for an earlier
    // case cannot satisfy this one.
    engine::LogCapture log;
    // No ClearCache() comes between the rounds, so this also expects ReadConfig() to look at the
    // file again rather than return the previous case's data.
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
  // A device has no meaningful size to ask for and no end to reach, so the limit has to stop the
  // reading itself; a reader that went on to the end of the file would never return.
  std::filesystem::create_symlink("/dev/zero", file());
  // Round 0 meets the symlink made above; the last two lines of the body then put the large plain
  // file in place for round 1.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "/dev/zero" : "a large file");
    JoxMediation_Config::ClearCache();
    engine::LogCapture log;
    EXPECT_EQ(JoxMediation_Config::ReadConfig(), JoxMediationConfigData{});
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "is larger than 1048576 bytes, not a configuration; using the defaults"));
    EXPECT_FALSE(JoxMediation_Config::SetSdkVersion("v3")) << "nor is it written over";
    // Removes the link, not the device. It has to come before write(), which would otherwise
    // follow the link and send the spaces to /dev/zero, leaving no large file for the next round.
    std::filesystem::remove(file());
    write(std::string(JoxMediation_Config::kMaxFileBytes + 1, ' '));
  }
}

// A file that is there but could not be read is never written over: every setter refuses with an
// error line naming the file, and the file keeps every byte.
TEST_F(MediationConfigTest, SettersNeverWriteOverAFileTheyCouldNotRead) {
  const std::string good =
      R"({"fmediationVersion":"v2.7","enableLogTessic":false,"ironsource":{"ironsource_key_android":"a1b2c3d4e","ironsource_key_ios":"i1"},)"
      R"("max":{"MaxSdkKey":"k","InterstitialAdUnitId":"inter","RewardedAdUnitId":"rw","RewardedInterstitialAdUnitId":"rwi","BannerAdUnitId":"ban","MRecAdUnitId":"mrec"}})";
  // Puts a second comma before the "max" member, giving },,"max": nearly the whole text is still
  // good, yet it is no longer JSON.
  const std::string strayComma = std::string(good).insert(good.find(",\"max\""), ",");
  const std::pair<const char*, std::string> files[] = {
      {"a stray comma", strayComma},
      {"cut short", good.substr(0, good.size() / 2)},
      {"an array", "[1,2]"},
      {"a member of the wrong type", R"({"fmediationVersion":2.7,"ironsource":{"ironsource_key_android":"a1b2c3d4e"}})"},
  };
  using Setter = bool (*)();
  // The lambdas capture nothing, so they convert to plain function pointers, and setters with
  // different parameters fit in one table.
  const std::pair<const char*, Setter> setters[] = {
      {"SetLogTessic", [] { return JoxMediation_Config::SetLogTessic(true); }},
      {"SetSdkVersion", [] { return JoxMediation_Config::SetSdkVersion("v3"); }},
      {"ConfigIronSource", [] { return JoxMediation_Config::ConfigIronSource("x", "y"); }},
      {"ConfigMAX", [] { return JoxMediation_Config::ConfigMAX("1", "2", "3", "4", "5", "6"); }},
  };
  for (const auto& [fileName, text] : files) {
    for (const auto& [setterName, set] : setters) {
      SCOPED_TRACE(std::string(fileName) + ", " + setterName);
      // Rewritten for each of the 16 pairs of file and setter, so no pair depends on what the one
      // before it left behind.
      write(text);
      // With the cache empty, the setter itself has to load the file and notice that it is
      // unusable.
      JoxMediation_Config::ClearCache();
      engine::LogCapture log;
      EXPECT_FALSE(set());
      EXPECT_EQ(read(), text) << "the file is left as it was";
      EXPECT_TRUE(log.contains(engine::LogLevel::Error, file().string())) << "the error names the file";
      EXPECT_TRUE(log.contains(engine::LogLevel::Error, "left as it is"));
      // Read first, then set: the same refusal.
      JoxMediation_Config::ReadConfig();
      // Now the failed read has already happened and defaults have been handed out. The setter
      // must still remember that they did not come from the file, or it would save them over the
      // user's keys.
      EXPECT_FALSE(set());
      EXPECT_EQ(read(), text);
    }
  }
  // Mended, the file takes the change again.
  write(good);
  JoxMediation_Config::ClearCache();
  EXPECT_TRUE(JoxMediation_Config::SetLogTessic(true));
  // Shows that the setter changed its own member only: the key from the mended file is still there
  // after the save.
  EXPECT_EQ(JoxMediation_Config::ReadConfig().ironsource.ironsource_key_android, "a1b2c3d4e");
  EXPECT_TRUE(JoxMediation_Config::ReadConfig().enableLogTessic);
}

#ifdef PG_MEDIATION_CONFIG_BINARY
// The command as a developer runs it on a broken file: a setter exits non-zero and names the file;
// show prints the defaults with the error.
TEST_F(MediationConfigTest, TheToolRefusesToSetOnABrokenFile) {
  const std::string broken = R"({"fmediationVersion":"v2.7",,"enableLogTessic":false})";
  write(broken);
  // Runs the tool through the shell and returns its exit code with its output; -1 stands for a
  // command that could not be started or did not exit normally.
  auto run = [&](const std::string& args) {
    // The path is quoted for the shell, while args stays bare so that "set-log-tessic true" splits
    // into two arguments. popen reads standard output only, hence 2>&1 to catch the error lines as
    // well.
    const std::string cmd = std::string(PG_MEDIATION_CONFIG_BINARY) + " --project '" + dir_.path().string() + "' " + args + " 2>&1";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return std::make_pair(-1, out);
    char buf[512];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    // pclose waits for the tool and returns a wait status, not the exit code, so the macros have
    // to unpack it.
    const int status = pclose(p);
    return std::make_pair(WIFEXITED(status) ? WEXITSTATUS(status) : -1, out);
  };
  auto [code, out] = run("set-log-tessic true");
  EXPECT_NE(code, 0) << out;
  EXPECT_NE(out.find(file().string()), std::string::npos) << out;
  EXPECT_EQ(read(), broken);
  std::tie(code, out) = run("show");
  EXPECT_EQ(code, 0) << out;
  EXPECT_NE(out.find("is not one JSON object"), std::string::npos) << out;
  // The space after the colon belongs to the way show prints; the file itself is written without
  // one.
  EXPECT_NE(out.find("\"fmediationVersion\": \"v2.6\""), std::string::npos) << out;
  EXPECT_EQ(read(), broken);
}
#endif

TEST_F(MediationConfigTest, ThePluginVersionComesFromTheSdk) {
  EXPECT_EQ(JoxMediation_Config::PluginVersion(), platform::LocalAdNetwork::kPluginVersion);
}

}  // namespace
