// The saved store against raw SQLite doing the same writes in one transaction.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/store/prefs.h"
#include "engine/store/prefs_commit.h"
#include "ratio.h"

namespace bistro {
namespace {

// Compares 1,000 integer writes and a commit through the store with the same upserts through a
// prepared SQLite statement. A third benchmark times a world step after one key has changed.
// Opening databases, building keys and creating the table happen before the timed loops. The
// values move on with each round, so a round never writes back what is already stored.
constexpr int kKeys = 1000;

// Removes the database with its -wal and -shm companions, because a benchmark function may run
// more than once and must start without old rows. The process id in the directory name keeps
// parallel runs apart.
std::string TempFile(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / ("bistro-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto p = dir / name;
  std::filesystem::remove(p);
  std::filesystem::remove(p.string() + "-wal");
  std::filesystem::remove(p.string() + "-shm");
  return p.string();
}

std::vector<std::string> Keys() {
  std::vector<std::string> k;
  for (int i = 0; i < kKeys; ++i) k.push_back("LVL0Cooker" + std::to_string(i) + "raw");
  return k;
}

// Ours: 1,000 sets in one frame plus the commit.
void BM_PrefsCommit(benchmark::State& state) {
  auto store = PrefsStore::OpenFile(TempFile("prefs.sqlite3"));
  const auto keys = Keys();
  int round = 0;
  for (auto _ : state) {
    ++round;
    // Round 1 writes 1000..1999 and round 2 writes 2000..2999, so each key gets a new value.
    for (int i = 0; i < kKeys; ++i) store->SetInt(keys[i], round * kKeys + i);
    store->Commit();
  }
}
BENCHMARK(BM_PrefsCommit)->Unit(benchmark::kMicrosecond);

// The reference: the same upserts through raw sqlite3, same journal settings, one transaction.
void BM_RawSqliteCommit(benchmark::State& state) {
  sqlite3* db = nullptr;
  sqlite3_open(TempFile("raw.sqlite3").c_str(), &db);
  sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
  sqlite3_exec(db,
               "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ivalue INTEGER, "
               "fvalue REAL, svalue TEXT) WITHOUT ROWID",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* upsert = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO prefs(key, type, ivalue, fvalue, svalue) VALUES(?1, 1, ?2, NULL, NULL) "
                     "ON CONFLICT(key) DO UPDATE SET type = 1, ivalue = ?2, fvalue = NULL, svalue = NULL",
                     -1, &upsert, nullptr);
  const auto keys = Keys();
  int round = 0;
  for (auto _ : state) {
    ++round;
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (int i = 0; i < kKeys; ++i) {
      // SQLITE_STATIC makes SQLite keep the pointer without copying the text, so `keys` must stay
      // unchanged until the step is done.
      sqlite3_bind_text(upsert, 1, keys[i].c_str(), static_cast<int>(keys[i].size()), SQLITE_STATIC);
      sqlite3_bind_int(upsert, 2, round * kKeys + i);
      sqlite3_step(upsert);
      // A stepped statement must be reset before it can take new bindings.
      sqlite3_reset(upsert);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  // sqlite3_close refuses to close while a prepared statement is still open.
  sqlite3_finalize(upsert);
  sqlite3_close(db);
}
BENCHMARK(BM_RawSqliteCommit)->Unit(benchmark::kMicrosecond);
BISTRO_RATIO("prefs_commit", "BM_PrefsCommit", "BM_RawSqliteCommit");

// A whole frame of an otherwise idle world in which one saved key changed.
void BM_PrefsFrame(benchmark::State& state) {
  auto store = PrefsStore::OpenFile(TempFile("frame.sqlite3"));
  Prefs::Use(store.get());
  for (const auto& k : Keys()) Prefs::SetInt(k, 1);
  // Writes out the initial keys untimed, leaving only CoinCount changed in a measured frame.
  Prefs::Commit();
  {
    Time::Reset();
    World world;
    world.GetSystem<PrefsCommitSystem>();
    int i = 0;
    for (auto _ : state) {
      Prefs::SetInt("CoinCount", ++i);
      world.Step(1.0f / 30.0f);
    }
  }
  // The world has already gone with its block; the global pointer is cleared before `store` is
  // destroyed.
  Prefs::Use(nullptr);
}
BENCHMARK(BM_PrefsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bistro

int main(int argc, char** argv) { return bistro::bench::Main(argc, argv); }
