// One program per data folder: an advisory lock (flock) on `<folder>/bistro.lock`, held while
// the FolderLock lives. The OS lets go when the process ends, however it ends, so a killed
// program never leaves the folder locked. The lock file stays in the folder: removing it
// would let two programs hold locks on two different files of the same name.
#pragma once

#include <string>

namespace bistro {

class FolderLock {
 public:
  static constexpr const char* kFileName = "bistro.lock";

  enum class Result {
    kHeld,         // this process holds the folder now
    kInUse,        // another holder has it; nothing in the folder was changed
    kUnavailable,  // no lock could be taken (the folder or its lock file cannot be made or opened)
  };

  FolderLock() = default;
  ~FolderLock() { Release(); }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Makes the folder when it is missing and takes the lock without waiting. Anything but kHeld
  // comes with a reason in `why` (for kInUse: the folder, and the holder's process id when known).
  Result Acquire(const std::string& folder, std::string* why);
  void Release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace bistro
