// Reading the mediation configuration file as the development tool does: any bytes give a
// configuration (the defaults where the file is unreadable or a member has the wrong type); what was
// read, written back by a setter, reads again to the same configuration, and a file the setter
// refuses to write over keeps every byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FuzzQuiet.h"
#include "FuzzTempDir.h"
#include "ads/JoxMediation_Config.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzQuietLog();
  static const fs::path root = [] {
    fs::path d = fuzzTempDir("mediation_config_fuzz");
    std::atexit([] { std::error_code ec; fs::remove_all(fuzzTempDir("mediation_config_fuzz"), ec); });
    return d;
  }();
  JoxMediation_Config::SetProjectRoot(root);
  const fs::path file = JoxMediation_Config::ConfigPath();
  fs::create_directories(file.parent_path());
  fuzzWriteFile(file, data, size);
  const JoxMediationConfigData read = JoxMediation_Config::ReadConfig();
  if (!(JoxMediation_Config::GetMaxConfig() == read.max) || !(JoxMediation_Config::GetIronSourceConfig() == read.ironsource))
    std::abort();
  // A setter writes the whole cached configuration, and a fresh read of the file gives it back; or
  // it refuses, for a file it could not read, and leaves every byte of it.
  if (JoxMediation_Config::SetSdkVersion(read.fmediationVersion)) {
    JoxMediation_Config::ClearCache();
    if (!(JoxMediation_Config::ReadConfig() == read)) std::abort();
  } else {
    std::ifstream in(file, std::ios::binary);
    const std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (now != std::string(reinterpret_cast<const char*>(data), size)) std::abort();
  }
  JoxMediation_Config::ClearCache();
  return 0;
}
