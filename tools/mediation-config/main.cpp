// mediation-config: reads and writes the project's mediation configuration file.
//
//   mediation-config [--project DIR] show
//   mediation-config [--project DIR] set-version VERSION
//   mediation-config [--project DIR] set-log-tessic true|false
//   mediation-config [--project DIR] set-ironsource ANDROID_KEY IOS_KEY
//   mediation-config [--project DIR] set-max SDK_KEY INTERSTITIAL REWARDED REWARDED_INTERSTITIAL BANNER MREC
//   mediation-config plugin-version
//
// `show` prints the configuration as the file holds it (the defaults, with an error line, when the
// file is missing or malformed). A setter never writes over a file it could not read. Exit status
// 0 on success, 1 when the file was not written (unreadable or unwritable), 2 on bad usage.
#include <cstdio>
#include <string>
#include <vector>

#include "ads/JoxMediation_Config.h"
#include "engine/core/Log.h"

namespace {

const char* kUsage =
    "Usage: mediation-config [--project DIR] COMMAND\n"
    "  show                                   print the configuration\n"
    "  set-version VERSION                    set \"fmediationVersion\"\n"
    "  set-log-tessic true|false              set \"enableLogTessic\"\n"
    "  set-ironsource ANDROID_KEY IOS_KEY     set the \"ironsource\" keys\n"
    "  set-max SDK_KEY INTERSTITIAL REWARDED REWARDED_INTERSTITIAL BANNER MREC\n"
    "                                         set the \"max\" keys\n"
    "  plugin-version                         print the mediation SDK plugin's version\n"
    "The file is DIR/Assets/1JoxMediationSDK/Resources/jox_mediation_config.txt (DIR: the current folder).\n";

int usage(const std::string& why) {
  std::fprintf(stderr, "mediation-config: %s\n%s", why.c_str(), kUsage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() >= 2 && args[0] == "--project") {
    JoxMediation_Config::SetProjectRoot(args[1]);
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.empty()) return usage("no command");
  const std::string cmd = args[0];
  const size_t n = args.size() - 1;
  auto written = [](bool ok) { return ok ? 0 : 1; };

  if (cmd == "--help" || cmd == "-h") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (cmd == "show" && n == 0) {
    std::printf("%s\n", JoxMediation_Config::ReadConfig().toJson().dump(2).c_str());
    return 0;
  }
  if (cmd == "plugin-version" && n == 0) {
    std::printf("%s\n", JoxMediation_Config::PluginVersion().c_str());
    return 0;
  }
  if (cmd == "set-version" && n == 1) return written(JoxMediation_Config::SetSdkVersion(args[1]));
  if (cmd == "set-log-tessic" && n == 1) {
    if (args[1] != "true" && args[1] != "false") return usage("set-log-tessic needs true or false");
    return written(JoxMediation_Config::SetLogTessic(args[1] == "true"));
  }
  if (cmd == "set-ironsource" && n == 2) return written(JoxMediation_Config::ConfigIronSource(args[1], args[2]));
  if (cmd == "set-max" && n == 6)
    return written(JoxMediation_Config::ConfigMAX(args[1], args[2], args[3], args[4], args[5], args[6]));
  return usage("bad command or argument count: " + cmd);
}
