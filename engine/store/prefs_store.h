// Saved-state store: a typed key-value store (int / float / string) on one SQLite file.
// Reads come from memory; writes are buffered and committed in one transaction by Commit().
// The design (schema, failure handling) is described at the top of prefs_store.cpp.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace bistro {

// Where warnings of the store go (a file moved aside, a disk that cannot be written).
// An empty sink means stderr, which is the default. Process-wide; safe to call at any time.
using PrefsWarningSink = std::function<void(const std::string&)>;
void SetPrefsWarningSink(PrefsWarningSink sink);

// `<dataDir>/prefs.sqlite3` when dataDir is not empty, otherwise
// `$XDG_DATA_HOME/bistro/prefs.sqlite3`, falling back to `$HOME/.local/share/bistro/prefs.sqlite3`.
std::string DefaultPrefsPath(const std::string& dataDir = "");

class PrefsStore {
 public:
  // Opens (or creates, with its parent directories) the file. Never fails and never returns
  // null: a file that is not a prefs database is moved aside as `<path>.corrupt-<unix time>`
  // and a fresh one started; a file that cannot be written (read-only, full, locked) leaves
  // the store running from memory (seeded with what could be read) with one warning, and
  // later commits retry.
  static std::unique_ptr<PrefsStore> OpenFile(const std::string& path);
  // A store that keeps everything in memory (an SQLite ":memory:" database): for tests.
  static std::unique_ptr<PrefsStore> OpenMemory();

  // Does not commit: what is on disk is exactly what was committed (as after a crash).
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // A key that is missing or holds another type gives `def`.
  int GetInt(const std::string& key, int def = 0) const;
  float GetFloat(const std::string& key, float def = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& def = "") const;

  // Setting a key to the value (and type) it already holds changes nothing and dirties nothing.
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);

  bool HasKey(const std::string& key) const;
  // "int", "float", "string", "" when missing (or of a type this build does not read).
  std::string TypeOf(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Writes every change since the last successful commit in ONE transaction. True when the
  // changes are on disk (or there were none: then no SQLite work at all). False when they are
  // kept in memory; after a failure, Commit() tries again only once the retry interval has
  // passed (it is called every frame), Save() tries at once.
  bool Commit();
  bool Save();

  const std::string& path() const;  // empty for a memory store
  bool HasPendingWrites() const;    // changes not yet committed
  bool Persistent() const;          // a file store whose last open / commit reached the file
  size_t KeyCount() const;
  void SetRetryInterval(std::chrono::milliseconds interval);  // default 1000 ms

 private:
  struct Impl;
  explicit PrefsStore(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace bistro
