// Design of the prefs store
// -------------------------
// File     One SQLite database (default path: DefaultPrefsPath()), WAL journal with
//          synchronous=NORMAL: every commit is atomic and survives a killed process; only a
//          power loss / OS crash may drop the last commits, never tear one.
// Schema   PRAGMA user_version = 1 and one table
//            prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL,
//                  ivalue INTEGER, fvalue REAL, svalue TEXT) WITHOUT ROWID
//          type 1 = int (ivalue, 32-bit), 2 = float (fvalue; NULL stands for NaN, which SQLite
//          cannot store; -0 comes back as 0), 3 = string (svalue, bytes kept as given). A row that does not fit
//          (another type, an int out of range) is kept as an unreadable key: HasKey is true,
//          the getters give the default, and the row is left alone until the key is set/deleted.
//          user_version 0 with no tables is a new file. The file is judged and a new file's
//          schema made in one BEGIN IMMEDIATE transaction, so two openers of a new file never
//          see each other's half-made schema.
// Memory   All rows are loaded into a hash map at open; every read comes from it. A setter
//          changes the map and marks the key dirty (setting the value it already has does not).
//          Commit() writes the dirty keys (upsert, or delete when gone; plus one DELETE of all
//          rows after DeleteAll) in one BEGIN IMMEDIATE ... COMMIT, with statements prepared
//          once per connection and bound (keys are data, never SQL text). Nothing dirty: no
//          SQLite work at all. The destructor does not commit.
// Broken   Not a database, corrupt (SQLITE_NOTADB / SQLITE_CORRUPT, quick_check not "ok", our
//          table unreadable), a user_version we do not know, or tables without our version: the
//          file and its -wal/-shm/-journal are renamed `<path>.corrupt-<unix time>` (+ the same
//          suffixes, so the pair still opens), one warning, and a fresh file. When that happens
//          at commit time the whole map is written to the fresh file.
// No write Read-only file or directory, disk full, I/O error, lock held elsewhere: one warning
//          per episode and the store runs from memory (at open, seeded from the file read-only
//          when it can be read). Dirty keys stay dirty; Commit() retries (reconnecting) at most
//          once per retry interval, Save() at once; the first success writes everything dirty
//          and ends the episode.
// Threads  Every public call takes the store's mutex; warnings are emitted after it is released.

#include "engine/store/prefs_store.h"

#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

namespace bistro {
namespace {

constexpr int64_t kSchemaVersion = 1;
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
    "ivalue INTEGER, fvalue REAL, svalue TEXT) WITHOUT ROWID";
constexpr int kBusyTimeoutMs = 50;
// At start, openers wait for each other longer than a frame's commit or reconnect waits.
constexpr int kStartBusyTimeoutMs = 2000;

// The variant index is the type column: 0 unreadable, 1 int, 2 float, 3 string.
using Value = std::variant<std::monostate, int, float, std::string>;
using Row = std::pair<std::string, Value>;

bool SameValue(const Value& a, const Value& b) {
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) {
    return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(std::get<float>(b));
  }
  return a == b;
}

// ---- warnings ----

std::mutex& SinkMutex() {
  static std::mutex mutex;
  return mutex;
}

PrefsWarningSink& SinkSlot() {
  static PrefsWarningSink sink;
  return sink;
}

void Emit(const std::vector<std::string>& warnings) {
  if (warnings.empty()) return;
  PrefsWarningSink sink;
  {
    std::lock_guard<std::mutex> lock(SinkMutex());
    sink = SinkSlot();
  }
  for (const std::string& w : warnings) {
    if (sink) {
      sink(w);
    } else {
      std::fprintf(stderr, "warning: %s\n", w.c_str());
    }
  }
}

// ---- SQLite helpers ----

class Stmt {
 public:
  Stmt() = default;
  ~Stmt() { sqlite3_finalize(stmt_); }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;

  int Prepare(sqlite3* db, const char* sql, bool persistent = false) {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    return sqlite3_prepare_v3(db, sql, -1, persistent ? SQLITE_PREPARE_PERSISTENT : 0, &stmt_,
                              nullptr);
  }
  void Reset() {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
  }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

std::string Describe(sqlite3* db, int rc) {
  std::string text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return text + " (code " + std::to_string(rc) + ")";
}

// Runs a constant statement (no parameters) to its end.
int Exec(sqlite3* db, const char* sql) {
  Stmt s;
  int rc = s.Prepare(db, sql);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// First column of the first row of a constant statement (0 / "" when there is no row).
int QueryInt(sqlite3* db, const char* sql, int64_t* out) {
  Stmt s;
  int rc = s.Prepare(db, sql);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(s.get());
  *out = rc == SQLITE_ROW ? sqlite3_column_int64(s.get(), 0) : 0;
  return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int QueryText(sqlite3* db, const char* sql, std::string* out) {
  Stmt s;
  int rc = s.Prepare(db, sql);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(s.get());
  out->clear();
  if (rc == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(s.get(), 0);
    if (text != nullptr) out->assign(reinterpret_cast<const char*>(text));
  }
  return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Step a prepared statement that returns no rows, then make it ready for reuse.
int Run(sqlite3_stmt* s) {
  int rc = sqlite3_step(s);
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
}

Value ReadValue(sqlite3_stmt* s) {
  switch (sqlite3_column_int64(s, 1)) {
    case 1:
      if (sqlite3_column_type(s, 2) == SQLITE_INTEGER) {
        int64_t v = sqlite3_column_int64(s, 2);
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
          return static_cast<int>(v);
        }
      }
      return std::monostate{};
    case 2:
      switch (sqlite3_column_type(s, 3)) {
        case SQLITE_NULL:
          return std::numeric_limits<float>::quiet_NaN();
        case SQLITE_FLOAT:
        case SQLITE_INTEGER:
          return static_cast<float>(sqlite3_column_double(s, 3));
        default:
          return std::monostate{};
      }
    case 3: {
      int type = sqlite3_column_type(s, 4);
      if (type != SQLITE_TEXT && type != SQLITE_BLOB) return std::monostate{};
      const void* bytes = sqlite3_column_blob(s, 4);
      int size = sqlite3_column_bytes(s, 4);
      if (bytes == nullptr || size <= 0) return std::string();
      return std::string(static_cast<const char*>(bytes), static_cast<size_t>(size));
    }
    default:
      return std::monostate{};
  }
}

std::string ColumnString(sqlite3_stmt* s, int column) {
  const void* bytes = sqlite3_column_blob(s, column);
  int size = sqlite3_column_bytes(s, column);
  if (bytes == nullptr || size <= 0) return std::string();
  return std::string(static_cast<const char*>(bytes), static_cast<size_t>(size));
}

int LoadRows(sqlite3* db, std::vector<Row>* rows) {
  Stmt s;
  int rc = s.Prepare(db, "SELECT key, type, ivalue, fvalue, svalue FROM prefs");
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
    rows->emplace_back(ColumnString(s.get(), 0), ReadValue(s.get()));
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// ---- opening ----

enum class Outcome { kOk, kBroken, kUnavailable };

struct Failure {
  Outcome outcome = Outcome::kOk;
  std::string reason;
};

// Errors while reading what the file is: damage or an unreadable format means "not ours";
// anything else (I/O, permissions, locks, memory) means "cannot use it now".
Outcome ClassifyRead(int rc) {
  switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_ERROR:
    case SQLITE_FORMAT:
      return Outcome::kBroken;
    default:
      return Outcome::kUnavailable;
  }
}

// Errors of a write transaction: only damage means "not ours".
Outcome ClassifyWrite(int rc) {
  switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return Outcome::kBroken;
    default:
      return Outcome::kUnavailable;
  }
}

struct Connection {
  sqlite3* db = nullptr;
  Stmt upsert, remove, clear, begin, commit, rollback;

  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() {
    for (Stmt* s : {&upsert, &remove, &clear, &begin, &commit, &rollback}) s->Reset();
    sqlite3_close_v2(db);
  }
};

Failure Fail(Outcome outcome, std::string reason) { return Failure{outcome, std::move(reason)}; }

// Closes a connection to a file about to be moved aside. SQLite's last connection checkpoints
// and deletes the -wal/-shm on close (it opens a -wal beside any file, even garbage): keep them.
void CloseKeepingFiles(std::unique_ptr<Connection>* conn) {
  if (*conn && (*conn)->db != nullptr) {
    int persist = 1;
    sqlite3_file_control((*conn)->db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
  }
  conn->reset();
}

// Judges the file inside SettleSchema's transaction and, when it is new, makes the schema.
Failure JudgeOrMakeSchema(sqlite3* db, bool memory) {
  int64_t version = 0;
  int64_t tables = 0;
  int rc = QueryInt(db, "PRAGMA user_version", &version);
  if (rc == SQLITE_OK) rc = QueryInt(db, "SELECT count(*) FROM sqlite_master", &tables);
  if (rc != SQLITE_OK) return Fail(ClassifyRead(rc), Describe(db, rc));
  if (version == 0 && tables != 0) {
    return Fail(Outcome::kBroken, "it has tables but no prefs schema version");
  }
  if (version != 0 && version != kSchemaVersion) {
    return Fail(Outcome::kBroken, "its schema version " + std::to_string(version) +
                                      " is unknown, this build knows " +
                                      std::to_string(kSchemaVersion));
  }
  // Judged before anything is written to the file (switching to WAL writes its header).
  if (!memory) {
    std::string check;
    rc = QueryText(db, "PRAGMA quick_check", &check);
    if (rc != SQLITE_OK) return Fail(ClassifyRead(rc), Describe(db, rc));
    if (check != "ok") return Fail(Outcome::kBroken, "quick_check: " + check);
  }
  if (version == kSchemaVersion) {
    Stmt probe;  // our table, with our columns
    rc = probe.Prepare(db, "SELECT key, type, ivalue, fvalue, svalue FROM prefs");
    if (rc != SQLITE_OK) return Fail(ClassifyRead(rc), Describe(db, rc));
    return {};
  }
  rc = Exec(db, kCreateTable);
  if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA user_version = 1");
  if (rc != SQLITE_OK) return Fail(ClassifyWrite(rc), "cannot create the schema: " + Describe(db, rc));
  return {};
}

// Checks the file and makes a new file's schema in one BEGIN IMMEDIATE ... COMMIT.
Failure SettleSchema(sqlite3* db, bool memory) {
  int rc = Exec(db, "BEGIN IMMEDIATE");
  if (rc != SQLITE_OK) return Fail(ClassifyWrite(rc), Describe(db, rc));
  Failure f = JudgeOrMakeSchema(db, memory);
  if (f.outcome == Outcome::kOk) {
    rc = Exec(db, "COMMIT");
    if (rc != SQLITE_OK) f = Fail(ClassifyWrite(rc), "cannot create the schema: " + Describe(db, rc));
  }
  if (sqlite3_get_autocommit(db) == 0) Exec(db, "ROLLBACK");
  return f;
}

// Switching to WAL upgrades a read lock to a write lock, which SQLite does not wait for: while
// another opener is in its schema transaction the switch is refused at once. Wait for it here.
int SwitchToWal(sqlite3* db, int waitMs) {
  constexpr int kPauseMs = 2;
  for (int waited = 0;; waited += kPauseMs) {
    std::string mode;
    int rc = QueryText(db, "PRAGMA journal_mode=WAL", &mode);
    if ((rc & 0xff) != SQLITE_BUSY || waited >= waitMs) return rc;
    sqlite3_sleep(kPauseMs);
  }
}

// Opens `path` (":memory:" when memory) read-write, checks / makes the schema and reads all rows,
// waiting up to `waitMs` for another connection's lock. *out holds the connection even on
// failure (the caller decides how to close it).
Failure Connect(const std::string& path, bool memory, int waitMs, std::unique_ptr<Connection>* out,
                std::vector<Row>* rows) {
  *out = std::make_unique<Connection>();
  Connection* c = out->get();
  int rc = sqlite3_open_v2(memory ? ":memory:" : path.c_str(), &c->db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) return Fail(Outcome::kUnavailable, "cannot open: " + Describe(c->db, rc));
  sqlite3* db = c->db;
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, waitMs);
  if (sqlite3_db_readonly(db, "main") == 1) return Fail(Outcome::kUnavailable, "it is read-only");

  // What the file is, and a new file's schema, are settled in one write transaction: another
  // opener finds the file either untouched or whole, never tables without their version.
  Failure settled = SettleSchema(db, memory);
  if (settled.outcome != Outcome::kOk) return settled;

  if (!memory) {
    rc = SwitchToWal(db, waitMs);
    if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA synchronous=NORMAL");
    if (rc != SQLITE_OK) return Fail(ClassifyRead(rc), Describe(db, rc));
  }

  rc = LoadRows(db, rows);
  if (rc == SQLITE_OK) {
    rc = c->upsert.Prepare(db,
                           "INSERT OR REPLACE INTO prefs(key, type, ivalue, fvalue, svalue) "
                           "VALUES(?1, ?2, ?3, ?4, ?5)",
                           true);
  }
  if (rc == SQLITE_OK) rc = c->remove.Prepare(db, "DELETE FROM prefs WHERE key = ?1", true);
  if (rc == SQLITE_OK) rc = c->clear.Prepare(db, "DELETE FROM prefs", true);
  if (rc == SQLITE_OK) rc = c->begin.Prepare(db, "BEGIN IMMEDIATE", true);
  if (rc == SQLITE_OK) rc = c->commit.Prepare(db, "COMMIT", true);
  if (rc == SQLITE_OK) rc = c->rollback.Prepare(db, "ROLLBACK", true);
  if (rc != SQLITE_OK) {
    rows->clear();
    return Fail(ClassifyRead(rc), Describe(db, rc));
  }
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  return {};
}

// Reads the rows of a file that cannot be opened for writing. False when it cannot be read.
bool ReadRowsAt(const std::string& uri, std::vector<Row>* rows) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(uri.c_str(), &db,
                           SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
  int64_t version = 0;
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    rc = QueryInt(db, "PRAGMA user_version", &version);
  }
  bool ok = rc == SQLITE_OK && version == kSchemaVersion && LoadRows(db, rows) == SQLITE_OK;
  sqlite3_close_v2(db);
  if (!ok) rows->clear();
  return ok;
}

std::string UriEscape(const std::string& path) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char ch : path) {
    if (std::isalnum(ch) != 0 || ch == '/' || ch == '-' || ch == '_' || ch == '.' || ch == '~') {
      out += static_cast<char>(ch);
    } else {
      out += '%';
      out += kHex[ch >> 4];
      out += kHex[ch & 15];
    }
  }
  return out;
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

void LoadReadOnly(const std::string& path, std::vector<Row>* rows) {
  if (!Exists(path)) return;
  std::string uri = "file:" + UriEscape(path) + "?mode=ro";
  if (ReadRowsAt(uri, rows)) return;
  // A WAL file cannot be read without making its -shm, which a read-only directory forbids.
  // Read as immutable then, which is exact as long as no -wal holds commits.
  struct stat wal;
  if (::stat((path + "-wal").c_str(), &wal) == 0 && wal.st_size > 0) return;
  ReadRowsAt(uri + "&immutable=1", rows);
}

constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

// Renames the file and its side files to `<path>.corrupt-<unix time>` (+ suffix).
bool MoveAside(const std::string& path, std::string* dest, std::string* error) {
  std::string base = path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  std::string target = base;
  for (int n = 1; Exists(target) || Exists(target + "-wal"); ++n) {
    target = base + "." + std::to_string(n);
  }
  if (::rename(path.c_str(), target.c_str()) != 0 && errno != ENOENT) {
    *error = std::strerror(errno);
    return false;
  }
  for (const char* suffix : kSideFiles) {
    std::string from = path + suffix;
    if (::rename(from.c_str(), (target + suffix).c_str()) == 0 || errno == ENOENT) continue;
    // A stale -wal beside a fresh file would be replayed into it: it must go either way.
    if (::unlink(from.c_str()) != 0 && errno != ENOENT) {
      *error = from + ": " + std::strerror(errno);
      return false;
    }
  }
  *dest = target;
  return true;
}

std::string JoinPath(const std::string& dir, const std::string& name) {
  if (dir.empty() || dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

}  // namespace

void SetPrefsWarningSink(PrefsWarningSink sink) {
  std::lock_guard<std::mutex> lock(SinkMutex());
  SinkSlot() = std::move(sink);
}

std::string DefaultPrefsPath(const std::string& dataDir) {
  if (!dataDir.empty()) return JoinPath(dataDir, "prefs.sqlite3");
  // The XDG base directory rules: a relative XDG_DATA_HOME is invalid and ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return JoinPath(xdg, "bistro/prefs.sqlite3");
  std::string home;
  if (const char* env = std::getenv("HOME"); env != nullptr) home = env;
  if (home.empty()) {
    if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) {
      home = pw->pw_dir;
    }
  }
  if (home.empty()) return "prefs.sqlite3";
  return JoinPath(home, ".local/share/bistro/prefs.sqlite3");
}

// ---- the store ----

struct PrefsStore::Impl {
  using Clock = std::chrono::steady_clock;

  std::string path;  // empty for memory
  bool memory = false;
  std::unique_ptr<Connection> conn;
  std::unordered_map<std::string, Value> values;
  std::unordered_set<std::string> dirty;  // keys to write (upsert) or delete (gone from values)
  bool clearAll = false;                  // DeleteAll since the last commit
  bool failing = false;                   // the last open / commit did not reach the file
  bool warned = false;                    // the warning of this failing episode was given
  std::chrono::milliseconds retry{1000};
  Clock::time_point nextTry{};
  mutable std::mutex mutex;

  using Warnings = std::vector<std::string>;

  void Set(const std::string& key, Value value) {
    auto it = values.find(key);
    if (it != values.end()) {
      if (SameValue(it->second, value)) return;
      it->second = std::move(value);
    } else {
      values.emplace(key, std::move(value));
    }
    dirty.insert(key);
  }

  template <typename T>
  const T* Find(const std::string& key) const {
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
  }

  // Disk rows not known in memory (when reconnecting late) join the map.
  void Merge(std::vector<Row>& rows) {
    if (clearAll) return;
    for (Row& row : rows) {
      if (!dirty.contains(row.first)) values.try_emplace(std::move(row.first), std::move(row.second));
    }
  }

  bool MoveBrokenAside(const std::string& why, Warnings* warnings, std::string* reason) {
    std::string dest, error;
    if (!MoveAside(path, &dest, &error)) {
      *reason = "it is not a usable prefs database (" + why + ") and cannot be moved aside: " + error;
      return false;
    }
    warnings->push_back("prefs: " + path + " is not a usable prefs database (" + why +
                        "); moved it aside to " + dest + " and started afresh");
    // The fresh file gets everything the game has in memory.
    for (const auto& entry : values) dirty.insert(entry.first);
    return true;
  }

  // Connects; a broken file is moved aside and a fresh one made. False: the file is unusable.
  bool Attach(int waitMs, std::vector<Row>* rows, Warnings* warnings, std::string* reason) {
    if (!memory) {
      std::filesystem::path parent = std::filesystem::path(path).parent_path();
      std::error_code ec;
      if (!parent.empty()) std::filesystem::create_directories(parent, ec);
      if (ec) {
        *reason = "cannot create " + parent.string() + ": " + ec.message();
        return false;
      }
    }
    Failure f = Connect(path, memory, waitMs, &conn, rows);
    if (f.outcome == Outcome::kBroken) {
      CloseKeepingFiles(&conn);
      rows->clear();
      if (!MoveBrokenAside(f.reason, warnings, reason)) return false;
      f = Connect(path, memory, waitMs, &conn, rows);
    }
    if (f.outcome == Outcome::kOk) return true;
    conn.reset();
    rows->clear();
    *reason = f.reason;
    return false;
  }

  void Open(Warnings* warnings) {
    std::vector<Row> rows;
    std::string reason;
    if (Attach(kStartBusyTimeoutMs, &rows, warnings, &reason)) {
      Merge(rows);
      return;
    }
    if (!memory) LoadReadOnly(path, &rows);
    Merge(rows);
    failing = true;
    warned = true;
    nextTry = Clock::now() + retry;
    warnings->push_back("prefs: cannot write " + (memory ? std::string(":memory:") : path) +
                        " (" + reason + "); running from memory (" +
                        std::to_string(values.size()) +
                        " saved keys read), saving will be retried");
  }

  int WriteDirty(std::string* reason) {
    Connection& c = *conn;
    int rc = Run(c.begin.get());
    if (rc == SQLITE_OK && clearAll) rc = Run(c.clear.get());
    for (auto it = dirty.begin(); rc == SQLITE_OK && it != dirty.end(); ++it) {
      const std::string& key = *it;
      auto found = values.find(key);
      if (found == values.end()) {
        sqlite3_stmt* s = c.remove.get();
        sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        rc = Run(s);
        continue;
      }
      const Value& value = found->second;
      if (value.index() == 0) continue;  // an unreadable row: left as it is
      sqlite3_stmt* s = c.upsert.get();
      sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
      sqlite3_bind_int(s, 2, static_cast<int>(value.index()));
      if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(s, 3, *i);
      } else if (const float* f = std::get_if<float>(&value)) {
        if (!std::isnan(*f)) sqlite3_bind_double(s, 4, static_cast<double>(*f));
      } else if (const std::string* str = std::get_if<std::string>(&value)) {
        sqlite3_bind_text64(s, 5, str->data(), str->size(), SQLITE_STATIC, SQLITE_UTF8);
      }
      rc = Run(s);
    }
    if (rc == SQLITE_OK) rc = Run(c.commit.get());
    if (rc != SQLITE_OK) {
      *reason = Describe(c.db, rc);
      if (sqlite3_get_autocommit(c.db) == 0) Run(c.rollback.get());
    }
    return rc;
  }

  bool FailCommit(const std::string& reason, Warnings* warnings) {
    failing = true;
    nextTry = Clock::now() + retry;
    if (!warned) {
      warned = true;
      warnings->push_back("prefs: cannot save to " + (memory ? std::string(":memory:") : path) +
                          " (" + reason + "); changes are kept in memory, saving will be retried");
    }
    return false;
  }

  bool Commit(bool force, Warnings* warnings) {
    if (!clearAll && dirty.empty()) return true;
    if (failing && !force && Clock::now() < nextTry) return false;
    std::string reason;
    std::vector<Row> rows;
    if (!conn) {
      if (!Attach(kBusyTimeoutMs, &rows, warnings, &reason)) return FailCommit(reason, warnings);
      Merge(rows);
    }
    int rc = WriteDirty(&reason);
    if (rc != SQLITE_OK && ClassifyWrite(rc) == Outcome::kBroken && !memory) {
      // The file went bad under us: move it aside and write everything to a fresh one.
      CloseKeepingFiles(&conn);
      if (!MoveBrokenAside(reason, warnings, &reason)) return FailCommit(reason, warnings);
      rows.clear();
      if (!Attach(kBusyTimeoutMs, &rows, warnings, &reason)) return FailCommit(reason, warnings);
      Merge(rows);
      rc = WriteDirty(&reason);
    }
    if (rc != SQLITE_OK) {
      // A lock held elsewhere passes; after anything else start again from a new connection.
      int primary = rc & 0xff;
      if (primary != SQLITE_BUSY && primary != SQLITE_LOCKED) conn.reset();
      return FailCommit(reason, warnings);
    }
    dirty.clear();
    clearAll = false;
    failing = false;
    warned = false;
    return true;
  }
};

PrefsStore::PrefsStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PrefsStore::~PrefsStore() = default;

std::unique_ptr<PrefsStore> PrefsStore::OpenFile(const std::string& path) {
  auto impl = std::make_unique<Impl>();
  impl->path = path.empty() ? DefaultPrefsPath() : path;
  std::vector<std::string> warnings;
  impl->Open(&warnings);
  std::unique_ptr<PrefsStore> store(new PrefsStore(std::move(impl)));
  Emit(warnings);
  return store;
}

std::unique_ptr<PrefsStore> PrefsStore::OpenMemory() {
  auto impl = std::make_unique<Impl>();
  impl->memory = true;
  std::vector<std::string> warnings;
  impl->Open(&warnings);
  std::unique_ptr<PrefsStore> store(new PrefsStore(std::move(impl)));
  Emit(warnings);
  return store;
}

int PrefsStore::GetInt(const std::string& key, int def) const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  const int* v = impl_->Find<int>(key);
  return v != nullptr ? *v : def;
}

float PrefsStore::GetFloat(const std::string& key, float def) const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  const float* v = impl_->Find<float>(key);
  return v != nullptr ? *v : def;
}

std::string PrefsStore::GetString(const std::string& key, const std::string& def) const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  const std::string* v = impl_->Find<std::string>(key);
  return v != nullptr ? *v : def;
}

void PrefsStore::SetInt(const std::string& key, int value) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->Set(key, value);
}

void PrefsStore::SetFloat(const std::string& key, float value) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->Set(key, value);
}

void PrefsStore::SetString(const std::string& key, const std::string& value) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->Set(key, value);
}

bool PrefsStore::HasKey(const std::string& key) const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->values.contains(key);
}

std::string PrefsStore::TypeOf(const std::string& key) const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  auto it = impl_->values.find(key);
  if (it == impl_->values.end()) return "";
  if (std::holds_alternative<int>(it->second)) return "int";
  if (std::holds_alternative<float>(it->second)) return "float";
  if (std::holds_alternative<std::string>(it->second)) return "string";
  return "";
}

void PrefsStore::DeleteKey(const std::string& key) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  if (impl_->values.erase(key) > 0) impl_->dirty.insert(key);
}

void PrefsStore::DeleteAll() {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->values.clear();
  impl_->dirty.clear();
  impl_->clearAll = true;
}

bool PrefsStore::Commit() {
  std::vector<std::string> warnings;
  bool ok;
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    ok = impl_->Commit(false, &warnings);
  }
  Emit(warnings);
  return ok;
}

bool PrefsStore::Save() {
  std::vector<std::string> warnings;
  bool ok;
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    ok = impl_->Commit(true, &warnings);
  }
  Emit(warnings);
  return ok;
}

const std::string& PrefsStore::path() const { return impl_->path; }

bool PrefsStore::HasPendingWrites() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->clearAll || !impl_->dirty.empty();
}

bool PrefsStore::Persistent() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return !impl_->memory && impl_->conn != nullptr && !impl_->failing;
}

size_t PrefsStore::KeyCount() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->values.size();
}

void PrefsStore::SetRetryInterval(std::chrono::milliseconds interval) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->retry = interval;
  impl_->nextTry = std::min(impl_->nextTry, Impl::Clock::now() + interval);
}

}  // namespace bistro
