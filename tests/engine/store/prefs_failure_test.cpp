// PrefsStore on bad files and bad disks: moved aside when not ours, memory-only when unwritable.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/store/prefs_store.h"
#include "store_test_util.h"

namespace bistro {
namespace {

using storetest::ListDir;
using storetest::Matching;
using storetest::RawDb;
using storetest::ReadFile;
using storetest::RunInChild;
using storetest::TempDir;
using storetest::WarningCapture;
using storetest::WriteFile;

// Start of the name shared by a moved database and its side files; digits follow, then perhaps
// "-wal" or "-shm".
constexpr const char* kAside = "prefs.sqlite3.corrupt-";

// True when `name` is "prefs.sqlite3.corrupt-<digits><suffix>".
bool IsAsideName(const std::string& name, const std::string& suffix) {
  const std::string prefix = kAside;
  // The extra 1 demands at least one digit and keeps the length passed to substr below from
  // wrapping round.
  if (name.rfind(prefix, 0) != 0 || name.size() < prefix.size() + suffix.size() + 1) return false;
  if (name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) return false;
  std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  // This also keeps side files from passing as the database: with an empty suffix, "...-123-wal"
  // leaves "123-wal", which is not all digits.
  return digits.find_first_not_of("0123456789") == std::string::npos;
}

// Exactly one file was moved aside (maybe with its -wal/-shm); its name.
std::string OneAside(const std::string& dir) {
  std::string main;
  int mains = 0;
  // The first pass finds the database's name, which the second needs to check that side files
  // carry the same digits. The result is empty when there is none.
  for (const std::string& name : Matching(dir, kAside)) {
    if (IsAsideName(name, "")) {
      main = name;
      ++mains;
    }
  }
  EXPECT_EQ(mains, 1) << ::testing::PrintToString(ListDir(dir));
  // EXPECT is used throughout because the ASSERT macros return without a value and do not compile
  // in a function that returns a string.
  for (const std::string& name : Matching(dir, kAside)) {
    EXPECT_TRUE(name == main || name == main + "-wal" || name == main + "-shm")
        << ::testing::PrintToString(ListDir(dir));
  }
  return main;
}

// After a fresh start the store works and a reopen is clean.
void ExpectFreshAndWorking(const std::string& path) {
  WarningCapture warnings;
  {
    // The inner scope closes this store, so the value read further down has to come from the file.
    auto store = PrefsStore::OpenFile(path);
    EXPECT_TRUE(store->Persistent());
    store->SetInt("after", 1);
    EXPECT_TRUE(store->Commit());
  }
  auto store = PrefsStore::OpenFile(path);
  EXPECT_EQ(store->GetInt("after"), 1);
  // One capture spans both opens: neither the fresh file nor the reopen may warn.
  EXPECT_EQ(warnings.count(), 0u) << warnings.joined();
  RawDb raw(path);
  EXPECT_EQ(raw.Int("PRAGMA user_version"), 1);
}

TEST(PrefsStoreFailure, GarbageFileIsMovedAsideWithOneWarning) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  std::string garbage;
  // A fixed pattern, starting 7, 138, 13, that is no SQLite header and can be compared byte for
  // byte later.
  for (int i = 0; i < 8192; ++i) garbage += static_cast<char>((i * 131 + 7) & 0xff);
  WriteFile(path, garbage);
  // Side files are planted too, because they belong to the bad database and must not be left for
  // the new one to pick up.
  WriteFile(path + "-wal", "not a wal either");
  WriteFile(path + "-shm", "nor a shm");
  {
    WarningCapture warnings;
    auto store = PrefsStore::OpenFile(path);
    // Must stop the test on a mismatch, since the next lines read the first warning.
    ASSERT_EQ(warnings.count(), 1u) << warnings.joined();
    EXPECT_NE(warnings.lines()[0].find("moved it aside"), std::string::npos) << warnings.joined();
    EXPECT_NE(warnings.lines()[0].find(kAside), std::string::npos) << warnings.joined();
    EXPECT_TRUE(store->Persistent());
    EXPECT_EQ(store->KeyCount(), 0u);
    store->SetString("fresh", "start");
    EXPECT_TRUE(store->Commit());
    // Still one: working with the replacement file adds no warning.
    EXPECT_EQ(warnings.count(), 1u) << warnings.joined();
  }
  std::vector<std::string> aside = Matching(dir.path(), kAside);
  ASSERT_EQ(aside.size(), 3u) << ::testing::PrintToString(ListDir(dir.path()));
  std::string db, wal, shm;
  for (const std::string& name : aside) {
    if (IsAsideName(name, "")) db = name;
    if (IsAsideName(name, "-wal")) wal = name;
    if (IsAsideName(name, "-shm")) shm = name;
  }
  ASSERT_FALSE(db.empty()) << ::testing::PrintToString(aside);
  // The same digits on all three names keep the set together, so SQLite could still match the side
  // files to their database.
  EXPECT_EQ(wal, db + "-wal");
  EXPECT_EQ(shm, db + "-shm");
  EXPECT_EQ(ReadFile(dir.File(db)), garbage);  // kept as it was
  EXPECT_EQ(ReadFile(dir.File(wal)), "not a wal either");
  // The temporary store closes at the end of this statement, before the helper opens the file
  // again.
  EXPECT_EQ(PrefsStore::OpenFile(path)->GetString("fresh"), "start");
  ExpectFreshAndWorking(path);
}

TEST(PrefsStoreFailure, DamagedPagesAreMovedAside) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  {
    auto store = PrefsStore::OpenFile(path);
    // The values alone take 400 * 40 = 16000 bytes; with keys and overhead the file passes four
    // pages of 4096 bytes, leaving room for damage in the middle.
    for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(40, 'v'));
    EXPECT_TRUE(store->Commit());
  }  // the last connection checkpoints: all pages are in the main file
  std::string bytes = ReadFile(path);
  ASSERT_GT(bytes.size(), 4u * 4096u);
  // Overwrites bytes 4296 to 12287. Page one with the SQLite header and the start of page two stay
  // intact, so the file still looks like a database and the damage shows only further in.
  for (size_t i = 4096 + 200; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
  WriteFile(path, bytes);

  WarningCapture warnings;
  auto store = PrefsStore::OpenFile(path);
  EXPECT_EQ(warnings.count(), 1u) << warnings.joined();
  EXPECT_EQ(store->KeyCount(), 0u);
  EXPECT_TRUE(store->Persistent());
  OneAside(dir.path());
  // Closes the replacement before the helper opens the same path with its own stores.
  store.reset();
  ExpectFreshAndWorking(path);
}

TEST(PrefsStoreFailure, UnknownSchemaVersionIsMovedAside) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  {
    RawDb raw(path);
    // A healthy database with a familiar table name but a version above 1, so the version number
    // alone has to make the store refuse it.
    raw.Exec(
        "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER, ivalue INTEGER, fvalue REAL, "
        "svalue TEXT); INSERT INTO prefs VALUES('from the future', 1, 5, NULL, NULL); "
        "PRAGMA user_version = 2;");
  }
  WarningCapture warnings;
  auto store = PrefsStore::OpenFile(path);
  ASSERT_EQ(warnings.count(), 1u) << warnings.joined();
  EXPECT_NE(warnings.lines()[0].find("schema version 2"), std::string::npos) << warnings.joined();
  // Nothing is carried over from the refused file, although its row could be read.
  EXPECT_FALSE(store->HasKey("from the future"));
  EXPECT_EQ(store->KeyCount(), 0u);
  const std::string aside = OneAside(dir.path());
  ASSERT_FALSE(aside.empty());
  {
    RawDb old(dir.File(aside));  // intact, for a newer build to take back
    EXPECT_EQ(old.Int("PRAGMA user_version"), 2);
    EXPECT_EQ(old.Int("SELECT ivalue FROM prefs"), 5);
  }
  store.reset();
  ExpectFreshAndWorking(path);
}

TEST(PrefsStoreFailure, ForeignDatabaseIsMovedAside) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  {
    RawDb raw(path);
    // The version is not set, so it stays at SQLite's default of 0, as in an empty database. The
    // store must notice the foreign table and not build its own beside it.
    raw.Exec("CREATE TABLE something_else(x); INSERT INTO something_else VALUES(1);");
  }
  WarningCapture warnings;
  auto store = PrefsStore::OpenFile(path);
  EXPECT_EQ(warnings.count(), 1u) << warnings.joined();
  OneAside(dir.path());
  store.reset();
  ExpectFreshAndWorking(path);
}

TEST(PrefsStoreFailure, VersionOneWithoutOurTableIsMovedAside) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  {
    RawDb raw(path);
    // The opposite case: the version is right but the columns are not, so a matching version is
    // not enough to accept a file.
    raw.Exec("CREATE TABLE prefs(k, v); PRAGMA user_version = 1;");
  }
  WarningCapture warnings;
  auto store = PrefsStore::OpenFile(path);
  EXPECT_EQ(warnings.count(), 1u) << warnings.joined();
  OneAside(dir.path());
  store.reset();
  ExpectFreshAndWorking(path);
}

// Root ignores permission bits, so these run as "nobody" in a child when the tests run as root.

TEST(PrefsStoreFailure, ReadOnlyFolderRunsFromMemoryWithOneWarning) {
  TempDir dir;
  const std::string folder = dir.File("ro");
  // No write permission, so neither the database nor its side files can be created here.
  ASSERT_EQ(::mkdir(folder.c_str(), 0555), 0);
  ::chmod(folder.c_str(), 0555);
  const std::string path = folder + "/prefs.sqlite3";
  RunInChild(
      [&] {
        WarningCapture warnings;
        auto store = PrefsStore::OpenFile(path);
        // The one warning comes at open. The failed writes below must not add to it, or a game
        // that commits each frame would flood the log.
        EXPECT_EQ(warnings.count(), 1u) << warnings.joined();
        EXPECT_FALSE(store->Persistent());
        store->SetInt("volume", 70);
        store->SetString("name", "Ada");
        EXPECT_EQ(store->GetInt("volume"), 70);
        EXPECT_FALSE(store->Commit());  // kept in memory
        // With no waiting time each Commit may try the disk again, so the loop tests repeated
        // failures and not skipped attempts.
        store->SetRetryInterval(std::chrono::milliseconds(0));
        for (int frame = 0; frame < 20; ++frame) {
          store->SetInt("frame", frame);
          EXPECT_FALSE(store->Commit());
        }
        EXPECT_FALSE(store->Save());
        // Failed writes stay pending and readable, so nothing is lost while the store lives.
        EXPECT_TRUE(store->HasPendingWrites());
        EXPECT_EQ(store->GetInt("frame"), 19);
        EXPECT_EQ(store->GetString("name"), "Ada");
        EXPECT_EQ(warnings.count(), 1u) << warnings.joined();
      },
      /*asNobody=*/true);
  // Checked from the parent after the child has ended: the attempts left no partial file behind.
  EXPECT_TRUE(ListDir(folder).empty()) << ::testing::PrintToString(ListDir(folder));
}

TEST(PrefsStoreFailure, ReadOnlyFolderStillReadsTheSavedValues) {
  TempDir dir;
  const std::string folder = dir.File("ro");
  // Writable at first so that a real file can be saved; the permission is taken away once that
  // store is closed.
  ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
  const std::string path = folder + "/prefs.sqlite3";
  {
    auto store = PrefsStore::OpenFile(path);
    store->SetInt("volume", 55);
    store->SetString("name", "Grace");
    EXPECT_TRUE(store->Commit());
  }
  ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
  // Taken before the child runs, to show at the end that not one byte of the saved file changed.
  const std::string before = ReadFile(path);
  RunInChild(
      [&] {
        WarningCapture warnings;
        auto store = PrefsStore::OpenFile(path);
        EXPECT_EQ(warnings.count(), 1u) << warnings.joined();
        EXPECT_FALSE(store->Persistent());
        // Saved values load even though the store cannot write, so read-only does not mean
        // starting empty.
        EXPECT_EQ(store->GetInt("volume"), 55);
        EXPECT_EQ(store->GetString("name"), "Grace");
        store->SetInt("volume", 60);
        EXPECT_FALSE(store->Commit());
        EXPECT_FALSE(store->Save());
        // The new value wins in memory while the file keeps 55.
        EXPECT_EQ(store->GetInt("volume"), 60);
        EXPECT_EQ(warnings.count(), 1u) << warnings.joined();
      },
      /*asNobody=*/true);
  EXPECT_EQ(ReadFile(path), before);
  // A file that cannot be written is not a damaged one, so it stays where it is.
  EXPECT_TRUE(Matching(folder, kAside).empty());
}

TEST(PrefsStoreFailure, FolderThatBecomesWritableGetsEverythingDirty) {
  TempDir dir;
  const std::string folder = dir.File("ro");
  ASSERT_EQ(::mkdir(folder.c_str(), 0555), 0);
  if (::geteuid() == 0) {
    // Only the owner or root may change a folder's mode, and the child does so itself further
    // down, so the folder must belong to the user it runs as.
    ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
  }
  ::chmod(folder.c_str(), 0555);
  const std::string path = folder + "/prefs.sqlite3";
  RunInChild(
      [&] {
        WarningCapture warnings;
        {
          auto store = PrefsStore::OpenFile(path);
          store->SetInt("a", 1);
          store->SetString("b", "two");
          // Set and deleted before anything reached the disk: the later step must win, and "a"
          // must be absent after the reopen.
          store->DeleteKey("a");
          store->SetInt("c", 3);
          EXPECT_FALSE(store->Commit());
          ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);  // the disk is writable again
          // The retry interval is left as it is, so Save has to try at once and not wait as Commit
          // may.
          EXPECT_TRUE(store->Save());
          EXPECT_TRUE(store->Persistent());
          EXPECT_FALSE(store->HasPendingWrites());
          // With nothing pending, Commit still reports success.
          EXPECT_TRUE(store->Commit());
        }
        auto store = PrefsStore::OpenFile(path);
        EXPECT_FALSE(store->HasKey("a"));
        EXPECT_EQ(store->GetString("b"), "two");
        EXPECT_EQ(store->GetInt("c"), 3);
        // The single warning dates from the first open; neither the recovery nor the reopen adds
        // one.
        EXPECT_EQ(warnings.count(), 1u) << warnings.joined();
      },
      /*asNobody=*/true);
}

// A full disk, made with a file size limit (which root obeys too), in a child process.
TEST(PrefsStoreFailure, FullDiskKeepsChangesAndWritesThemLater) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  RunInChild(
      [&] {
        ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
        WarningCapture warnings;
        // 1048576 bytes, sixteen times the limit of 65536 set below, so this value cannot fit.
        const std::string big(1 << 20, 'b');
        {
          auto store = PrefsStore::OpenFile(path);
          store->SetInt("before", 1);
          // Succeeds before the limit is set, so the file is known to work and holds an earlier
          // value that must survive.
          ASSERT_TRUE(store->Commit());

          rlimit limit{};
          ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
          rlimit small = limit;
          // Lowers just the soft limit; the hard one stays, so the process may raise it again
          // later without privileges.
          small.rlim_cur = 64 * 1024;
          ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);

          store->SetString("big", big);
          store->SetInt("x", 5);
          EXPECT_FALSE(store->Commit());
          EXPECT_EQ(warnings.count(), 1u) << warnings.joined();
          EXPECT_FALSE(store->Persistent());
          EXPECT_EQ(store->GetString("big"), big);
          EXPECT_FALSE(store->Commit());  // within the retry interval: not even tried
          store->SetRetryInterval(std::chrono::milliseconds(0));
          // Joins the changes still waiting, so the later success has to write the first batch and
          // this one together.
          store->SetInt("y", 6);
          EXPECT_FALSE(store->Commit());
          EXPECT_FALSE(store->Save());
          EXPECT_EQ(warnings.count(), 1u) << warnings.joined();

          ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);  // room again
          // One Commit writes the whole backlog and makes the store persistent again, without a
          // reopen.
          EXPECT_TRUE(store->Commit());
          EXPECT_TRUE(store->Persistent());
          EXPECT_FALSE(store->HasPendingWrites());
        }
        auto store = PrefsStore::OpenFile(path);
        EXPECT_EQ(store->GetInt("before"), 1);
        EXPECT_EQ(store->GetString("big"), big);
        EXPECT_EQ(store->GetInt("x"), 5);
        EXPECT_EQ(store->GetInt("y"), 6);
        EXPECT_EQ(warnings.count(), 1u) << warnings.joined();
      },
      /*asNobody=*/false);
  // Running out of room is no sign of damage, so the file must not be moved aside.
  EXPECT_TRUE(Matching(dir.path(), kAside).empty());
}

TEST(PrefsStoreFailure, FileDamagedWhileRunningIsReplacedWithEverythingInMemory) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  WarningCapture warnings;
  auto store = PrefsStore::OpenFile(path);
  for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(40, 'v'));
  ASSERT_TRUE(store->Commit());
  {
    // Another process damages the file behind the store's back (checkpointed first).
    RawDb raw(path);
    // Moves the pages from the write-ahead log into the main file and empties the log; otherwise
    // intact copies there could hide the damage.
    raw.Exec("PRAGMA wal_checkpoint(TRUNCATE)");
  }
  std::string bytes = ReadFile(path);
  ASSERT_GT(bytes.size(), 4u * 4096u);
  // Everything after the first page is overwritten, so the values can no longer come from the
  // file, only from the store's memory.
  for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0x5A);
  {
    FILE* f = std::fopen(path.c_str(), "r+b");  // in place: the store's descriptor sees it
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  store->SetRetryInterval(std::chrono::milliseconds(0));
  bool saved = false;
  // Allows three tries, since the commit that runs into the damage may itself fail. Each one
  // changes a key first, so there is something to write.
  for (int attempt = 0; attempt < 3 && !saved; ++attempt) {
    store->SetString("key" + std::to_string(attempt), "changed");
    saved = store->Commit();
  }
  EXPECT_TRUE(saved);
  EXPECT_TRUE(store->Persistent());
  ASSERT_EQ(warnings.count(), 1u) << warnings.joined();
  EXPECT_NE(warnings.lines()[0].find("moved it aside"), std::string::npos) << warnings.joined();
  // The store is closed before the folder is listed and the path reopened.
  store.reset();
  OneAside(dir.path());
  auto reopened = PrefsStore::OpenFile(path);
  // Still 400, because the tries overwrite existing keys. Untouched ones such as key399 must be
  // written too, not just those changed since the last commit.
  EXPECT_EQ(reopened->KeyCount(), 400u);
  EXPECT_EQ(reopened->GetString("key0"), "changed");
  EXPECT_EQ(reopened->GetString("key399"), std::string(40, 'v'));
}

}  // namespace
}  // namespace bistro
