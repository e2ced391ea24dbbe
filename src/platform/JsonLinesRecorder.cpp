#include "platform/JsonLinesRecorder.h"

#include <fstream>

#include "engine/core/Log.h"

namespace platform {
namespace {
std::filesystem::path& folderSlot() {
  static std::filesystem::path f;
  return f;
}
}  // namespace

void JsonLinesRecorder::setFolder(const std::filesystem::path& folder) { folderSlot() = folder; }
const std::filesystem::path& JsonLinesRecorder::folder() { return folderSlot(); }

void JsonLinesRecorder::append(const nlohmann::ordered_json& entry) {
  // Replacement instead of an exception for text that is not UTF-8: a record never stops the game.
  std::string line = entry.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  recent_.push_back(line);
  if (recent_.size() > kRecent) recent_.pop_front();
  if (folder().empty()) return;
  std::filesystem::path file = folder() / fileName_;
  std::ofstream out(file, std::ios::app | std::ios::binary);
  out << line << '\n';
  out.flush();
  if (!out) {
    if (!failing_) engine::Log::error("Cannot record to " + file.string());
    failing_ = true;
    return;
  }
  failing_ = false;
}

}  // namespace platform
