#pragma once
// What a vendor stand-in was asked, as one compact JSON object per line, appended in call order to
// a file of the data folder (ads.jsonl, attribution.jsonl, analytics.jsonl). The last kRecent lines
// are also kept in memory so tests can read them without a folder.
//
// The folder is process-wide: the program sets it once the data folder is known; until then (and
// in tests that set none) lines are kept in memory only. A file that cannot be written gives one
// error line per recorder until a write succeeds again; the game goes on. Main thread only.
#include <deque>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {

class JsonLinesRecorder {
 public:
  static constexpr std::size_t kRecent = 256;

  // Empty path: memory only.
  static void setFolder(const std::filesystem::path& folder);
  static const std::filesystem::path& folder();

  explicit JsonLinesRecorder(std::string fileName) : fileName_(std::move(fileName)) {}

  void append(const nlohmann::ordered_json& entry);
  const std::deque<std::string>& recent() const { return recent_; }  // oldest first
  const std::string& fileName() const { return fileName_; }

 private:
  std::string fileName_;
  std::deque<std::string> recent_;
  bool failing_ = false;
};

}  // namespace platform
