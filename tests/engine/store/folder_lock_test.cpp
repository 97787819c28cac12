// FolderLock: one holder per folder, free again once the holder lets go or dies.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "engine/store/folder_lock.h"
#include "store_test_util.h"

namespace bistro {
namespace {

using storetest::ReadFile;
using storetest::TempDir;
using storetest::WriteFile;

// Both locks live in one process, so the refusal has to work between two FolderLock objects and
// not just between processes.
TEST(FolderLock, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
  TempDir dir;
  const std::string folder = dir.File("save/slot");  // made by the first holder
  const std::string lockFile = folder + "/" + FolderLock::kFileName;
  FolderLock first, second;
  std::string why;
  ASSERT_EQ(first.Acquire(folder, &why), FolderLock::Result::kHeld) << why;
  EXPECT_TRUE(first.held());
  const std::string holder = std::to_string(::getpid());
  EXPECT_EQ(ReadFile(lockFile), holder + "\n");

  EXPECT_EQ(second.Acquire(folder, &why), FolderLock::Result::kInUse);
  EXPECT_FALSE(second.held());
  EXPECT_NE(why.find("the data folder " + folder + " is in use"), std::string::npos) << why;
  EXPECT_NE(why.find("(process " + holder + ")"), std::string::npos) << why;
  EXPECT_EQ(ReadFile(lockFile), holder + "\n") << "the refused one wrote to the lock file";

  first.Release();
  EXPECT_FALSE(first.held());
  EXPECT_EQ(second.Acquire(folder, &why), FolderLock::Result::kHeld) << why;
}

TEST(FolderLock, AKilledHolderLeavesTheFolderFree) {
  TempDir dir;
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  // fork() copies unwritten stdio buffers into the child, so they are emptied first to keep text
  // from being printed twice.
  std::fflush(stdout);
  std::fflush(stderr);
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a dead test
    FolderLock lock;
    std::string why;
    const char held = lock.Acquire(dir.path(), &why) == FolderLock::Result::kHeld ? 'y' : 'n';
    if (::write(ready[1], &held, 1) != 1) ::_exit(1);
    // Holds the lock until the kill. No destructor runs then, so the folder can only come free
    // through the end of the process.
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char held = 0;
  // Waits until the child has tried to take the lock. With the parent's write end closed, a child
  // that dies early gives a read of 0 and a failed test instead of a hang.
  ASSERT_EQ(::read(ready[0], &held, 1), 1);
  ::close(ready[0]);
  EXPECT_EQ(held, 'y');

  FolderLock lock;
  std::string why;
  EXPECT_EQ(lock.Acquire(dir.path(), &why), FolderLock::Result::kInUse) << why;
  EXPECT_NE(why.find("(process " + std::to_string(pid) + ")"), std::string::npos) << why;
  ASSERT_EQ(::kill(pid, SIGKILL), 0);
  int status = 0;
  // Waits for the child to be gone before the next attempt, and starts over if a signal interrupts
  // the wait.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  EXPECT_EQ(lock.Acquire(dir.path(), &why), FolderLock::Result::kHeld) << why;
}

TEST(FolderLock, AFolderThatCannotBeMadeIsNoLockWithAReason) {
  TempDir dir;
  // A regular file in the middle of the path makes it impossible to create the folder, which must
  // be reported differently from a folder in use.
  WriteFile(dir.File("plain"), "a file, not a folder");
  FolderLock lock;
  std::string why;
  EXPECT_EQ(lock.Acquire(dir.File("plain/save"), &why), FolderLock::Result::kUnavailable);
  EXPECT_FALSE(lock.held());
  EXPECT_NE(why.find(dir.File("plain/save")), std::string::npos) << why;
}

}  // namespace
}  // namespace bistro
