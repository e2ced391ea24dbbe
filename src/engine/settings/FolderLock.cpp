#include "engine/settings/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace fs = std::filesystem;

namespace {

// The holder's process number as it wrote it, or "" when the file holds none (yet).
std::string holderOf(int fd) {
  char buf[32] = {};
  const ssize_t n = pread(fd, buf, sizeof buf - 1, 0);
  std::string text = n > 0 ? std::string(buf, static_cast<size_t>(n)) : "";
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  for (char c : text)
    if (c < '0' || c > '9') return "";
  return text;
}

}  // namespace

fs::path FolderLock::lockFile(const fs::path& folder) { return folder / "plonko-gurbit.lock"; }

std::unique_ptr<FolderLock> FolderLock::acquire(const fs::path& folder, Outcome& outcome, std::string& message) {
  const fs::path file = lockFile(folder);
  // O_CLOEXEC: a program the game starts (a browser for an address) must not inherit the lock and
  // keep the folder busy after the game has ended.
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // On a read-only folder a lock file left there still locks (flock needs no write access).
  if (fd < 0 && (errno == EROFS || errno == EACCES)) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    outcome = Outcome::Unavailable;
    message = "cannot create the lock file " + file.string() + " (" + std::strerror(errno) +
              "); another game on the folder " + folder.string() + " would go unnoticed";
    return nullptr;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    if (err == EWOULDBLOCK) {
      const std::string pid = holderOf(fd);
      outcome = Outcome::Busy;
      message = "the data folder " + folder.string() + " is in use by another running game" +
                (pid.empty() ? "" : " (process " + pid + ")") + "; close that one or choose another folder with --data-dir";
    } else {
      outcome = Outcome::Unavailable;
      message = "cannot lock " + file.string() + " (" + std::strerror(err) + "); another game on the folder " +
                folder.string() + " would go unnoticed";
    }
    ::close(fd);
    return nullptr;
  }
  // Best effort: the number only makes the refusal of a second game more helpful.
  const std::string pid = std::to_string(::getpid()) + "\n";
  [[maybe_unused]] const bool written =
      ::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
  outcome = Outcome::Held;
  message.clear();
  return std::unique_ptr<FolderLock>(new FolderLock(fd));
}

FolderLock::~FolderLock() { ::close(fd_); }

}  // namespace engine
