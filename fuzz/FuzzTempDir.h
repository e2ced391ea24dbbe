#pragma once
// A folder of this process for targets that must write their input to a file: in memory when the
// system has /dev/shm, so a run spends its time in the reader rather than on the disk.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

inline std::filesystem::path fuzzTempDir(const std::string& name) {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
  return base / (name + "_" + std::to_string(::getpid()));
}

// The file holds exactly these bytes afterwards.
inline void fuzzWriteFile(const std::filesystem::path& file, const uint8_t* data, size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// An empty folder of this process for one input, removed with everything in it afterwards.
class FuzzScratchDir {
 public:
  explicit FuzzScratchDir(const std::string& name) : path_(fuzzTempDir(name)) {
    clear();
    std::filesystem::create_directories(path_);
  }
  ~FuzzScratchDir() { clear(); }
  FuzzScratchDir(const FuzzScratchDir&) = delete;
  FuzzScratchDir& operator=(const FuzzScratchDir&) = delete;

  std::filesystem::path operator/(const char* name) const { return path_ / name; }

 private:
  void clear() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::filesystem::path path_;
};
