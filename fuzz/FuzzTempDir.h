#pragma once
// A folder of this process for targets that must write their input to a file: in memory when the
// system has /dev/shm, so a run spends its time in the reader rather than on the disk.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

inline std::filesystem::path fuzzTempDir(const std::string& name) {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
  return base / (name + "_" + std::to_string(::getpid()));
}
