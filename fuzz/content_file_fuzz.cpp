// Reading the content folder: the first byte picks which of the four files the rest replaces, the
// other three are the shipped ones. Any bytes give content or one error line, never a throw, and
// content that was accepted keeps the limits the game indexes its tables by.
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

constexpr const char* kFiles[] = {"levels.json", "units.json", "stage.json", "templates.json"};

// A private copy of the shipped content, made once per process.
const fs::path& workDir() {
  static const fs::path dir = [] {
    fs::path d = fuzzTempDir("content_fuzz");
    fs::create_directories(d);
    for (const char* f : kFiles) fs::copy_file(fs::path(PG_CONTENT_DIR) / f, d / f, fs::copy_options::overwrite_existing);
    std::atexit([] { std::error_code ec; fs::remove_all(workDir(), ec); });
    return d;
  }();
  return dir;
}

void write(const fs::path& file, const char* data, size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(data, static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const fs::path& dir = workDir();
  const char* name = kFiles[data[0] % 4];
  write(dir / name, reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string error;
  const auto content = GameContent::load(dir, error);
  fs::copy_file(fs::path(PG_CONTENT_DIR) / name, dir / name, fs::copy_options::overwrite_existing);
  if (!content) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  if (content->levels.levels.empty()) std::abort();
  if (content->units.animal_levels.size() != GameContent::kTiers || content->units.human_levels.size() != GameContent::kTiers)
    std::abort();
  for (const auto& level : content->levels.levels)
    for (const auto& e : level.enemies)
      if (static_cast<int>(e.evolution) < 0 || static_cast<int>(e.evolution) >= GameContent::kTiers) std::abort();
  return 0;
}
