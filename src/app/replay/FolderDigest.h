#pragma once
// A SHA-256 over a folder's regular files (their paths relative to the folder, sorted, and their
// bytes), as hex. Names what content and pictures a session ran with. "none" when the folder does
// not exist.
#include <filesystem>
#include <string>

namespace app {

std::string folderDigest(const std::filesystem::path& dir);

}  // namespace app
