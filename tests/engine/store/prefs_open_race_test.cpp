// Two processes opening the same new file at once: both must end up on one valid store, each
// finding the file either untouched or whole, and nothing may be taken for corrupt.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <new>
#include <string>

#include "engine/store/prefs_store.h"
#include "store_test_util.h"

namespace bistro {
namespace {

using storetest::ListDir;
using storetest::Matching;
using storetest::RawDb;
using storetest::TempDir;
using storetest::WarningCapture;

constexpr int kFreshFiles = 40;

struct Gate {
  std::atomic<int> ready;  // openers waiting at the gate
  std::atomic<int> open;   // 1: go
};

// Exit code 0: opened the file without a warning and committed its own key there.
[[noreturn]] void Opener(const std::string& path, int n, Gate* gate) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a dead test
  std::atomic<int> warnings{0};
  SetPrefsWarningSink([&warnings, n](const std::string& line) {
    warnings.fetch_add(1);
    std::fprintf(stderr, "opener %d: %s\n", n, line.c_str());
  });
  gate->ready.fetch_add(1);
  while (gate->open.load() == 0) {
  }
  auto store = PrefsStore::OpenFile(path);
  const bool persistent = store->Persistent();
  const int openWarnings = warnings.load();
  // A commit may meet the other's write lock and be refused; the game tries again next frame.
  store->SetInt("opener" + std::to_string(n), n);
  bool committed = false;
  for (int attempt = 0; attempt < 100 && !committed; ++attempt) committed = store->Save();
  std::fflush(stderr);
  ::_exit(persistent && committed && openWarnings == 0 ? 0 : 1);
}

TEST(PrefsStoreOpenRace, TwoProcessesOnANewFileBothGetTheOneValidStore) {
  void* memory =
      ::mmap(nullptr, sizeof(Gate), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(memory, MAP_FAILED);
  auto* gate = new (memory) Gate{};
  WarningCapture warnings;
  for (int round = 0; round < kFreshFiles; ++round) {
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    gate->ready.store(0);
    gate->open.store(0);
    pid_t pids[2];
    std::fflush(stdout);
    std::fflush(stderr);
    for (int n = 0; n < 2; ++n) {
      pids[n] = ::fork();
      ASSERT_GE(pids[n], 0);
      if (pids[n] == 0) Opener(path, n + 1, gate);
    }
    while (gate->ready.load() < 2) ::usleep(10);
    gate->open.store(1);
    for (pid_t pid : pids) {
      int status = 0;
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
          << "round " << round << ": an opener warned, ran from memory or could not commit ("
          << status << ")";
    }

    ASSERT_TRUE(Matching(dir.path(), "prefs.sqlite3.corrupt-").empty())
        << "round " << round << ": " << ::testing::PrintToString(ListDir(dir.path()));
    auto store = PrefsStore::OpenFile(path);
    EXPECT_TRUE(store->Persistent());
    // Both wrote into the one file in the folder, neither into a file moved away under it.
    EXPECT_EQ(store->GetInt("opener1"), 1) << "round " << round;
    EXPECT_EQ(store->GetInt("opener2"), 2) << "round " << round;
    EXPECT_EQ(store->KeyCount(), 2u) << "round " << round;
    store.reset();
    RawDb raw(path);
    EXPECT_EQ(raw.Int("PRAGMA user_version"), 1);
    EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");
    ASSERT_EQ(warnings.count(), 0u) << "round " << round << ": " << warnings.joined();
    if (::testing::Test::HasFailure()) break;
  }
  ::munmap(memory, sizeof(Gate));
}

}  // namespace
}  // namespace bistro
