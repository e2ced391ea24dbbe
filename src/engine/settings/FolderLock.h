#pragma once
// One running game per data folder. Two processes on one folder would both deliver the same waiting
// messages and overwrite each other's progress, so the game holds an exclusive lock on
// "<folder>/plonko-gurbit.lock" for as long as it runs. The lock is a flock(2) on an open file: the
// kernel drops it when the process ends in any way, so a folder left by a killed game is free again.
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class FolderLock {
 public:
  enum class Outcome {
    Held,         // this process holds the folder
    Busy,         // another running process holds it
    Unavailable,  // no lock file can be made (missing or read-only folder): nothing to guard
  };

  // Never blocks. `message` explains a Busy or Unavailable outcome in one line naming the folder
  // (and, when it wrote its number into the file, the process holding it).
  static std::unique_ptr<FolderLock> acquire(const std::filesystem::path& folder, Outcome& outcome,
                                             std::string& message);

  ~FolderLock();  // releases the lock; the file stays (removing it would race with a new holder)
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  static std::filesystem::path lockFile(const std::filesystem::path& folder);

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace engine
