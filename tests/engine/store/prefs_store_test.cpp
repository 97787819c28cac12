// PrefsStore: typed values, defaults, persistence across reopen, buffered commits, schema.
#include "engine/store/prefs_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "store_test_util.h"

namespace bistro {
namespace {

using storetest::Matching;
using storetest::RawDb;
using storetest::TempDir;
using storetest::WarningCapture;

// Six reads come before the key count, so a getter that stored its default as a side effect would
// show up as a key here.
TEST(PrefsStore, MissingKeysGiveTheDefault) {
  auto store = PrefsStore::OpenMemory();
  EXPECT_EQ(store->GetInt("none"), 0);
  EXPECT_EQ(store->GetInt("none", 7), 7);
  EXPECT_EQ(store->GetFloat("none"), 0.0f);
  EXPECT_EQ(store->GetFloat("none", 2.5f), 2.5f);
  EXPECT_EQ(store->GetString("none"), "");
  EXPECT_EQ(store->GetString("none", "fallback"), "fallback");
  EXPECT_FALSE(store->HasKey("none"));
  EXPECT_EQ(store->KeyCount(), 0u);
}

TEST(PrefsStore, TypedValuesRoundTripInMemory) {
  auto store = PrefsStore::OpenMemory();
  store->SetInt("i", -42);
  store->SetFloat("f", 0.125f);
  store->SetString("s", "héllo");
  EXPECT_EQ(store->GetInt("i"), -42);
  EXPECT_EQ(store->GetFloat("f"), 0.125f);
  EXPECT_EQ(store->GetString("s"), "héllo");
  EXPECT_TRUE(store->HasKey("i"));
  EXPECT_EQ(store->KeyCount(), 3u);
  EXPECT_TRUE(store->Commit());
  EXPECT_EQ(store->GetInt("i"), -42);
  EXPECT_TRUE(store->path().empty());
  EXPECT_FALSE(store->Persistent());
}

// Each default differs from the stored value, so a converted result would be told apart: reading
// the int 5 as a float must give -1, not 5.0.
TEST(PrefsStore, AnotherTypeGivesTheDefault) {
  auto store = PrefsStore::OpenMemory();
  store->SetInt("i", 5);
  store->SetFloat("f", 1.5f);
  store->SetString("s", "12");
  EXPECT_EQ(store->GetFloat("i", -1.0f), -1.0f);
  EXPECT_EQ(store->GetString("i", "d"), "d");
  EXPECT_EQ(store->GetInt("f", -1), -1);
  EXPECT_EQ(store->GetString("f", "d"), "d");
  EXPECT_EQ(store->GetInt("s", -1), -1);  // no parsing of "12"
  EXPECT_EQ(store->GetFloat("s", -1.0f), -1.0f);

  // Setting another type replaces the value and its type.
  store->SetString("i", "now a string");
  EXPECT_EQ(store->GetInt("i", -1), -1);
  EXPECT_EQ(store->GetString("i"), "now a string");
  EXPECT_EQ(store->KeyCount(), 3u);
}

TEST(PrefsStore, ValuesPersistAcrossReopen) {
  // Declared before the stores, so it is destroyed after them: the database is closed by the time
  // the folder is removed.
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  // The length has to be passed: built from the bare literal, the string would end at the NUL and
  // hold just "a".
  const std::string withNul("a\0b", 3);
  const std::string big(100'000, 'x');
  WarningCapture warnings;
  {
    // The inner scope destroys this store before the file is opened again, so the values checked
    // below come from disk and not from this object's memory.
    auto store = PrefsStore::OpenFile(path);
    EXPECT_TRUE(store->Persistent());
    store->SetInt("min", std::numeric_limits<int>::min());
    store->SetInt("max", std::numeric_limits<int>::max());
    store->SetFloat("pi", 3.14159274f);
    store->SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    store->SetFloat("inf", std::numeric_limits<float>::infinity());
    // SQLite turns a NaN bound to a column into NULL, so it does not round-trip like the other
    // floats. The read below passes 1 as the default to show that the key was found and gave NaN.
    store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store->SetFloat("negzero", -0.0f);
    store->SetString("empty", "");
    store->SetString("nul", withNul);
    store->SetString("big", big);
    store->SetString("date", "638412345678901234");  // date-times are decimal strings
    store->SetInt("", 9);                             // the empty key is a key too
    store->SetInt("'; DROP TABLE prefs; --", 1);      // keys are data, never SQL
    store->SetString(withNul, "key with a NUL");
    EXPECT_TRUE(store->Commit());
    EXPECT_FALSE(store->HasPendingWrites());
  }
  auto store = PrefsStore::OpenFile(path);
  EXPECT_TRUE(store->Persistent());
  EXPECT_EQ(store->KeyCount(), 14u);
  EXPECT_EQ(store->GetInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(store->GetInt("max"), std::numeric_limits<int>::max());
  EXPECT_EQ(store->GetFloat("pi"), 3.14159274f);
  EXPECT_EQ(store->GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(store->GetFloat("inf"), std::numeric_limits<float>::infinity());
  EXPECT_TRUE(std::isnan(store->GetFloat("nan", 1.0f)));
  EXPECT_EQ(store->GetFloat("negzero", 1.0f), 0.0f);  // SQLite keeps no sign of zero
  EXPECT_TRUE(store->HasKey("empty"));
  EXPECT_EQ(store->GetString("empty", "d"), "");
  EXPECT_EQ(store->GetString("nul"), withNul);
  EXPECT_EQ(store->GetString("big"), big);
  EXPECT_EQ(store->GetString("date"), "638412345678901234");
  EXPECT_EQ(store->GetInt(""), 9);
  EXPECT_EQ(store->GetInt("'; DROP TABLE prefs; --"), 1);
  EXPECT_EQ(store->GetString(withNul), "key with a NUL");
  EXPECT_FALSE(store->HasKey("a"));  // "a\0b" is not "a"
  EXPECT_EQ(warnings.count(), 0u) << warnings.joined();
}

TEST(PrefsStore, HasKeyDeleteKeyDeleteAllPersist) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  {
    auto store = PrefsStore::OpenFile(path);
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->SetString("c", "three");
    EXPECT_TRUE(store->Commit());
    store->DeleteKey("b");
    store->DeleteKey("never there");
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_EQ(store->GetInt("b", -1), -1);
    EXPECT_TRUE(store->Commit());
  }
  {
    auto store = PrefsStore::OpenFile(path);
    EXPECT_TRUE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_TRUE(store->HasKey("c"));
    EXPECT_EQ(store->KeyCount(), 2u);
    // Delete all, then write new keys in the same frame: only those remain.
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->KeyCount(), 0u);
    store->SetInt("after", 5);
    EXPECT_TRUE(store->Commit());
  }
  {
    auto store = PrefsStore::OpenFile(path);
    EXPECT_EQ(store->KeyCount(), 1u);
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("c"));
    EXPECT_EQ(store->GetInt("after"), 5);
    store->DeleteAll();
    EXPECT_TRUE(store->Commit());
  }
  auto store = PrefsStore::OpenFile(path);
  EXPECT_EQ(store->KeyCount(), 0u);
  RawDb raw(path);
  EXPECT_EQ(raw.Int("SELECT count(*) FROM prefs"), 0);
}

TEST(PrefsStore, DeleteThenSetAndSetThenDeleteInOneFrame) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  {
    auto store = PrefsStore::OpenFile(path);
    store->SetInt("x", 1);
    EXPECT_TRUE(store->Commit());
    store->DeleteKey("x");
    // The row on disk is an int from the first commit; after the second it must be a float, so
    // both the type and the value are replaced. A delete carried out after the write would lose
    // the key.
    store->SetFloat("x", 2.0f);  // deleted and set again: the new value wins
    store->SetInt("y", 3);
    store->DeleteKey("y");  // set and deleted: nothing is written
    EXPECT_TRUE(store->Commit());
  }
  auto store = PrefsStore::OpenFile(path);
  EXPECT_EQ(store->GetFloat("x"), 2.0f);
  EXPECT_FALSE(store->HasKey("y"));
}

TEST(PrefsStore, UncommittedWritesAreNotOnDisk) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  {
    auto store = PrefsStore::OpenFile(path);
    store->SetInt("kept", 1);
    store->SetInt("deleted later", 2);
    EXPECT_TRUE(store->Commit());
    store->SetInt("kept", 100);
    store->SetInt("new", 3);
    store->DeleteKey("deleted later");
    EXPECT_TRUE(store->HasPendingWrites());
    // A second connection sees only what was committed, even while the store is open.
    RawDb raw(path);
    EXPECT_EQ(raw.Int("SELECT ivalue FROM prefs WHERE key = 'kept'"), 1);
    // The two rows are 'kept' and 'deleted later'. Applying the pending changes would leave two
    // rows as well, 'kept' and 'new', so it is the value 1 above and the reopen below that tell
    // the two states apart.
    EXPECT_EQ(raw.Int("SELECT count(*) FROM prefs"), 2);
  }  // destroyed without a commit
  auto store = PrefsStore::OpenFile(path);
  // The destructor drops pending writes instead of committing them, so the reopened store is back
  // at the state of the first commit.
  EXPECT_EQ(store->GetInt("kept"), 1);
  EXPECT_FALSE(store->HasKey("new"));
  EXPECT_EQ(store->GetInt("deleted later"), 2);
}

TEST(PrefsStore, CommitWithNothingDirtyDoesNoSqliteWork) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  auto store = PrefsStore::OpenFile(path);
  store->SetInt("volume", 80);
  EXPECT_TRUE(store->Commit());

  // PRAGMA data_version changes for a connection when another one commits.
  RawDb raw(path);
  // The baseline is read after the first commit, so that commit does not count as a change. Its
  // value can be compared only with later reads on the same connection, which is why raw stays
  // open to the end.
  const long long before = raw.Int("PRAGMA data_version");
  EXPECT_FALSE(store->HasPendingWrites());
  EXPECT_TRUE(store->Commit());
  EXPECT_TRUE(store->Save());
  store->SetInt("volume", 80);  // the value it already has: not dirty
  EXPECT_FALSE(store->HasPendingWrites());
  EXPECT_TRUE(store->Commit());
  EXPECT_EQ(raw.Int("PRAGMA data_version"), before);

  store->SetInt("volume", 81);
  EXPECT_TRUE(store->HasPendingWrites());
  EXPECT_TRUE(store->Commit());
  EXPECT_NE(raw.Int("PRAGMA data_version"), before);
  EXPECT_EQ(raw.Int("SELECT ivalue FROM prefs WHERE key = 'volume'"), 81);
}

TEST(PrefsStore, SaveCommitsToo) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  {
    auto store = PrefsStore::OpenFile(path);
    store->SetString("name", "Ada");
    EXPECT_TRUE(store->Save());
    EXPECT_FALSE(store->HasPendingWrites());
  }
  EXPECT_EQ(PrefsStore::OpenFile(path)->GetString("name"), "Ada");
}

TEST(PrefsStore, FileHasTheDocumentedSchemaInWalMode) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  auto store = PrefsStore::OpenFile(path);
  store->SetInt("i", 1);
  store->SetFloat("f", 0.5f);
  store->SetString("s", "x");
  EXPECT_TRUE(store->Commit());
  RawDb raw(path);
  // The schema version and WAL mode are recorded in the database file, so this second connection
  // sees what the store set up.
  EXPECT_EQ(raw.Int("PRAGMA user_version"), 1);
  EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");
  // Each type has its own code and value column: 1 with ivalue, 2 with fvalue, 3 with svalue.
  // Joining text with NULL gives NULL in SQLite, which Text returns as "", so a value stored in
  // the wrong column fails the comparison.
  EXPECT_EQ(raw.Text("SELECT type || ':' || ivalue FROM prefs WHERE key = 'i'"), "1:1");
  EXPECT_EQ(raw.Text("SELECT type || ':' || fvalue FROM prefs WHERE key = 'f'"), "2:0.5");
  EXPECT_EQ(raw.Text("SELECT type || ':' || svalue FROM prefs WHERE key = 's'"), "3:x");
}

TEST(PrefsStore, RowsThatDoNotFitAreUnreadableKeys) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  PrefsStore::OpenFile(path).reset();  // makes the schema
  {
    RawDb raw(path);
    // 9 is not one of the type codes the store writes (1, 2 and 3), so the key exists but reads of
    // it fall back to the default.
    raw.Exec("INSERT INTO prefs VALUES('future', 9, 1, NULL, NULL)");
    // 4294967296 is 2^32, too wide for a 32-bit int. Cut down to 32 bits it would read as 0, which
    // the default of -1 below would expose.
    raw.Exec("INSERT INTO prefs VALUES('wide', 1, 4294967296, NULL, NULL)");
    raw.Exec("INSERT INTO prefs VALUES('ok', 1, 7, NULL, NULL)");
  }
  WarningCapture warnings;
  {
    auto store = PrefsStore::OpenFile(path);
    EXPECT_EQ(warnings.count(), 0u) << warnings.joined();
    EXPECT_TRUE(store->HasKey("future"));
    EXPECT_EQ(store->GetInt("future", -1), -1);
    EXPECT_EQ(store->GetString("future", "d"), "d");
    EXPECT_TRUE(store->HasKey("wide"));
    EXPECT_EQ(store->GetInt("wide", -1), -1);
    EXPECT_EQ(store->GetInt("ok"), 7);
    store->DeleteKey("future");
    store->SetInt("ok", 8);
    EXPECT_TRUE(store->Commit());
  }
  RawDb raw(path);
  EXPECT_EQ(raw.Int("SELECT count(*) FROM prefs WHERE key = 'future'"), 0);
  EXPECT_EQ(raw.Int("SELECT ivalue FROM prefs WHERE key = 'wide'"), 4294967296LL);  // left alone
  EXPECT_EQ(raw.Int("SELECT ivalue FROM prefs WHERE key = 'ok'"), 8);
}

TEST(PrefsStore, OpenFileMakesTheFolders) {
  TempDir dir;
  // None of a, b and c exists yet, and SQLite creates a database file but not the folders above
  // it, so the store has to make them before it opens the file.
  const std::string path = dir.File("a/b/c/prefs.sqlite3");
  WarningCapture warnings;
  {
    auto store = PrefsStore::OpenFile(path);
    EXPECT_TRUE(store->Persistent());
    store->SetInt("x", 1);
    EXPECT_TRUE(store->Commit());
  }
  EXPECT_TRUE(storetest::fs::exists(path));
  EXPECT_EQ(PrefsStore::OpenFile(path)->GetInt("x"), 1);
  EXPECT_EQ(warnings.count(), 0u) << warnings.joined();
}

TEST(PrefsStore, AnEmptyFileIsAFreshStartWithoutWarning) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  // SQLite takes a file of zero bytes as an empty database. It therefore counts as a first start,
  // and no file with a .corrupt- name may appear beside it.
  storetest::WriteFile(path, "");
  WarningCapture warnings;
  auto store = PrefsStore::OpenFile(path);
  EXPECT_TRUE(store->Persistent());
  EXPECT_EQ(store->KeyCount(), 0u);
  store->SetInt("x", 1);
  EXPECT_TRUE(store->Commit());
  EXPECT_EQ(warnings.count(), 0u) << warnings.joined();
  EXPECT_TRUE(Matching(dir.path(), "prefs.sqlite3.corrupt-").empty());
}

// Sets an environment variable for the scope of the object, then puts back what was there.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    // Copied into a std::string before the change, since the pointer from getenv may no longer be
    // valid once setenv or unsetenv has run.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  // Nested objects on the same name unwind in reverse order, each putting back what the one around
  // it had set.
  ~EnvVar() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  // Kept as a pointer and used again in the destructor, so the name must outlive the object;
  // string literals do.
  const char* name_;
  // Empty means the variable was not set, which differs from set to "": the first is undone with
  // unsetenv, the second with setenv.
  std::optional<std::string> old_;
};

TEST(PrefsStore, DefaultPrefsPath) {
  EnvVar xdg("XDG_DATA_HOME", "/xdg/data");
  EnvVar home("HOME", "/home/player");
  EXPECT_EQ(DefaultPrefsPath("/games/bistro"), "/games/bistro/prefs.sqlite3");
  EXPECT_EQ(DefaultPrefsPath("/games/bistro/"), "/games/bistro/prefs.sqlite3");
  EXPECT_EQ(DefaultPrefsPath("rel"), "rel/prefs.sqlite3");
  EXPECT_EQ(DefaultPrefsPath(""), "/xdg/data/bistro/prefs.sqlite3");
  EXPECT_EQ(DefaultPrefsPath(), "/xdg/data/bistro/prefs.sqlite3");
  {
    EnvVar unset("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(DefaultPrefsPath(), "/home/player/.local/share/bistro/prefs.sqlite3");
  }
  {
    EnvVar empty("XDG_DATA_HOME", "");
    EXPECT_EQ(DefaultPrefsPath(), "/home/player/.local/share/bistro/prefs.sqlite3");
  }
  {
    EnvVar relative("XDG_DATA_HOME", "relative/dir");  // invalid under the XDG base directory rules: ignored
    EXPECT_EQ(DefaultPrefsPath(), "/home/player/.local/share/bistro/prefs.sqlite3");
  }
}

TEST(PrefsStore, OpenFileWithAnEmptyPathUsesTheDefault) {
  TempDir dir;
  EnvVar xdg("XDG_DATA_HOME", dir.path().c_str());
  auto store = PrefsStore::OpenFile("");
  EXPECT_EQ(store->path(), dir.File("bistro/prefs.sqlite3"));
  store->SetInt("x", 1);
  EXPECT_TRUE(store->Commit());
  EXPECT_TRUE(storetest::fs::exists(dir.File("bistro/prefs.sqlite3")));
}

TEST(PrefsStore, WarningsGoToStderrByDefault) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  // 4096 bytes of 'G' lack the header that SQLite expects at the start of a database, so the file
  // cannot be opened as one and has to be moved aside.
  storetest::WriteFile(path, std::string(4096, 'G'));
  // A null sink selects the default output, stderr. Capturing has to start before OpenFile,
  // because the warning is given while the file is opened.
  SetPrefsWarningSink(nullptr);
  testing::internal::CaptureStderr();
  PrefsStore::OpenFile(path).reset();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("warning: prefs: "), std::string::npos) << err;
  EXPECT_NE(err.find("moved it aside"), std::string::npos) << err;
}

}  // namespace
}  // namespace bistro
