// Reading the home screen's table (meta.json) and the picture table (art.json) as the game loads its
// content: the first byte picks which of the two the rest replaces, the other five files are the
// shipped ones. Any bytes give content or one error line; content that was accepted has seven daily
// lists of units of known tiers, a box count of 1 to 12, and picture files named by hex code points
// only, so no name can lead out of the art folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzTempDir.h"
#include "scenes/GameContent.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kFiles[] = {"levels.json", "units.json", "stage.json", "templates.json", "meta.json", "art.json"};

// A private copy of the shipped content, made once per process.
const fs::path& workDir() {
  static const fs::path dir = [] {
    fs::path d = fuzzTempDir("meta_art_fuzz");
    fs::create_directories(d);
    for (const char* f : kFiles) fs::copy_file(fs::path(PG_CONTENT_DIR) / f, d / f, fs::copy_options::overwrite_existing);
    std::atexit([] { std::error_code ec; fs::remove_all(workDir(), ec); });
    return d;
  }();
  return dir;
}

bool knownItems(const DailyRewardItem& list) {
  if (list.items.empty()) return false;
  for (const DItem& i : list.items) {
    const int tier = static_cast<int>(i.evolution);
    const int kind = static_cast<int>(i.type);
    if (tier < 0 || tier >= GameContent::kTiers || (kind != 0 && kind != 1)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const fs::path& dir = workDir();
  const char* name = data[0] % 2 ? "art.json" : "meta.json";
  {
    std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data) + 1, static_cast<std::streamsize>(size - 1));
  }
  std::string error;
  const auto content = GameContent::load(dir, error);
  fs::copy_file(fs::path(PG_CONTENT_DIR) / name, dir / name, fs::copy_options::overwrite_existing);
  if (!content) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  const MetaContent& meta = content->meta;
  if (meta.daily_rewards.size() != MetaContent::kDays || meta.lucky_boxes < 1 || meta.lucky_boxes > 12) std::abort();
  for (const DailyRewardItem& day : meta.daily_rewards)
    if (!knownItems(day)) std::abort();
  if (!knownItems(meta.one_time_offer)) std::abort();
  for (const auto& [picture, code] : content->art.codes) {
    if (code.empty() || code.find_first_not_of("0123456789abcdef-") != std::string::npos) std::abort();
    (void)picture;
  }
  return 0;
}
