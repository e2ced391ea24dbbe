#pragma once
// The game's content loaded with one of its files replaced by fuzz bytes, the others as shipped.
// The load reads a private copy of the content folder, made once per process; the replaced file is
// put back after each load, so every input starts from the shipped content.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "FuzzTempDir.h"
#include "scenes/GameContent.h"

// Every file GameContent::load reads: a copy without one of them would refuse every input.
inline constexpr const char* kContentFiles[] = {"levels.json", "units.json", "stage.json",
                                                "templates.json", "meta.json", "art.json"};

// The content, or nullopt when the load refused it (which always says why: an empty reason aborts).
inline std::optional<GameContent> fuzzLoadContentWith(const char* file, const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  static const fs::path dir = [] {
    fs::path d = fuzzTempDir("content_fuzz");
    fs::create_directories(d);
    for (const char* f : kContentFiles) fs::copy_file(fs::path(PG_CONTENT_DIR) / f, d / f, fs::copy_options::overwrite_existing);
    std::atexit([] { std::error_code ec; fs::remove_all(fuzzTempDir("content_fuzz"), ec); });
    return d;
  }();
  fuzzWriteFile(dir / file, data, size);
  std::string error;
  std::optional<GameContent> content = GameContent::load(dir, error);
  fs::copy_file(fs::path(PG_CONTENT_DIR) / file, dir / file, fs::copy_options::overwrite_existing);
  if (!content && error.empty()) std::abort();
  return content;
}
