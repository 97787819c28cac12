// Crash test: a child commits frame after frame and is killed with SIGKILL at random moments,
// 50 times on the same file. Every reopen must find one whole frame, never a torn one, never
// an older frame than the last commit the child saw succeed, never a newer one than it began.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <new>
#include <random>
#include <string>

#include "engine/store/prefs_store.h"
#include "store_test_util.h"

namespace bistro {
namespace {

using storetest::Matching;
using storetest::TempDir;
using storetest::WarningCapture;

constexpr int kKeys = 200;
constexpr int kKills = 50;

// What the child tells the parent, in memory shared across fork.
struct Shared {
  std::atomic<int> openedAt;    // the frame the child found at open (-1: not opened yet)
  std::atomic<int> committed;   // the last frame whose Commit() returned true
  std::atomic<int> warnings;    // warnings the child's store gave
  std::atomic<int> badCommits;  // Commit() calls that returned false
};

std::string Key(int i) { return "k" + std::to_string(i); }

[[noreturn]] void ChildWriter(const std::string& path, Shared* shared) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a dead test
  SetPrefsWarningSink([shared](const std::string&) { shared->warnings.fetch_add(1); });
  auto store = PrefsStore::OpenFile(path);
  int frame = store->GetInt("frame", 0);
  shared->openedAt.store(frame);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    ++frame;
    for (int i = 0; i < kKeys; ++i) store->SetInt(Key(i), frame);
    store->SetInt("frame", frame);
    if (store->Commit()) {
      shared->committed.store(frame);
    } else {
      shared->badCommits.fetch_add(1);
    }
  }
  ::_exit(0);
}

TEST(PrefsStoreCrash, KilledWriterNeverLeavesATornFrame) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  void* memory = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS,
                        -1, 0);
  ASSERT_NE(memory, MAP_FAILED);
  auto* shared = new (memory) Shared{};

  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> sleepUs(0, 10'000);
  std::uniform_int_distribution<int> when(0, 9);

  WarningCapture warnings;
  int last = 0;  // the frame found at the previous reopen
  int killedMidRun = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    shared->openedAt.store(-1);
    shared->committed.store(last);
    shared->warnings.store(0);
    shared->badCommits.store(0);

    std::fflush(stdout);
    std::fflush(stderr);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) ChildWriter(path, shared);

    // 1 in 10: a kill while opening or making the file; 3 in 10: once the child has opened
    // it (often in its first commit); else once it has committed (among commits).
    const int mode = when(random);
    int us = mode == 0 ? sleepUs(random) / 20 : sleepUs(random);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (mode != 0 && std::chrono::steady_clock::now() < limit &&
           (mode <= 3 ? shared->openedAt.load() < 0 : shared->committed.load() <= last)) {
      ::usleep(50);
    }
    timespec pause{0, static_cast<long>(us) * 1000L};
    ::nanosleep(&pause, nullptr);
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    const int openedAt = shared->openedAt.load();
    const int committed = shared->committed.load();
    EXPECT_EQ(shared->warnings.load(), 0) << "kill " << kill;
    EXPECT_EQ(shared->badCommits.load(), 0) << "kill " << kill;
    if (openedAt >= 0) {
      EXPECT_EQ(openedAt, last) << "the child found another frame than the last reopen";
    }
    if (committed > last) ++killedMidRun;

    auto store = PrefsStore::OpenFile(path);
    ASSERT_EQ(warnings.count(), 0u) << "kill " << kill << ": " << warnings.joined();
    ASSERT_TRUE(Matching(dir.path(), "prefs.sqlite3.corrupt-").empty()) << "kill " << kill;
    ASSERT_TRUE(store->Persistent());
    const int frame = store->GetInt("frame", 0);
    // Every commit that returned is there; at most the one in flight at the kill got in too.
    ASSERT_GE(frame, committed) << "kill " << kill << ": a committed frame was lost";
    ASSERT_LE(frame, committed + 1) << "kill " << kill << ": a frame from the future";
    ASSERT_GE(frame, last) << "kill " << kill << ": the frame went backwards";
    int torn = 0;
    for (int i = 0; i < kKeys; ++i) {
      if (frame == 0) {
        torn += store->HasKey(Key(i)) ? 1 : 0;
      } else {
        torn += store->GetInt(Key(i), -1) == frame ? 0 : 1;
      }
    }
    ASSERT_EQ(torn, 0) << "kill " << kill << ": " << torn << " keys are not of frame " << frame;
    ASSERT_EQ(store->KeyCount(), frame == 0 ? 0u : static_cast<size_t>(kKeys + 1));
    last = frame;
  }
  std::printf("final frame %d; %d of %d kills hit a child that had committed\n", last,
              killedMidRun, kKills);
  // The kills must have hit a writer at work, not only ones still opening.
  EXPECT_GT(last, 0);
  EXPECT_GE(killedMidRun, kKills / 4) << "final frame " << last;
  ::munmap(memory, sizeof(Shared));
}

}  // namespace
}  // namespace bistro
