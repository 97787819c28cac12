#include "engine/store/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace bistro {
namespace {

// The holder's process id, as it wrote it into the lock file (0 when unknown).
long ReadHolder(int fd) {
  char text[32] = {};
  ssize_t n = ::pread(fd, text, sizeof(text) - 1, 0);
  if (n <= 0) return 0;
  char* end = nullptr;
  long pid = std::strtol(text, &end, 10);
  return end != text && pid > 0 ? pid : 0;
}

}  // namespace

FolderLock::Result FolderLock::Acquire(const std::string& folder, std::string* why) {
  Release();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    *why = "cannot create the folder " + folder + ": " + ec.message();
    return Result::kUnavailable;
  }
  const std::string file = (std::filesystem::path(folder) / kFileName).string();
  bool writable = true;
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0 && (errno == EACCES || errno == EROFS)) {
    // A folder we may only read: a lock taken on a read-only file still keeps out other programs.
    writable = false;
    fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  }
  if (fd < 0) {
    *why = "cannot open " + file + ": " + std::strerror(errno);
    return Result::kUnavailable;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    if (error == EWOULDBLOCK) {
      const long holder = ReadHolder(fd);
      ::close(fd);
      *why = "the data folder " + folder + " is in use by another copy of the game" +
             (holder > 0 ? " (process " + std::to_string(holder) + ")" : std::string()) +
             "; it holds " + file;
      return Result::kInUse;
    }
    ::close(fd);
    *why = "cannot lock " + file + ": " + std::strerror(error);
    return Result::kUnavailable;
  }
  if (writable && ::ftruncate(fd, 0) == 0) {
    // Names the holder in a second program's message; the lock itself is the flock.
    const std::string pid = std::to_string(static_cast<long>(::getpid())) + "\n";
    const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    (void)written;
  }
  fd_ = fd;
  return Result::kHeld;
}

void FolderLock::Release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing the only descriptor of the open file drops its flock
  fd_ = -1;
}

}  // namespace bistro
