// A hostile save: every key the game keeps, given values it never writes
// (negative or huge counts, floats and strings where integers belong, keys
// missing), then the restaurant opened on it with the built-in player for a
// few seconds. The game must clamp or ignore what it cannot use; nothing
// crashes, hangs or trips a sanitizer.
//
// The keys are learnt once per process: the built-in player plays each shipped
// restaurant for a while on a fresh save, and every key it leaves is one the
// game reads back.
#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "app/bot/bot.h"
#include "app/session.h"
#include "engine/store/prefs_store.h"
#include "fuzz/fuzz_support.h"

using namespace bistro;

namespace {

constexpr int kLevels = 3;
constexpr int kLearnFrames = 30 * 180;  // three game minutes a restaurant
constexpr int kPlayFrames = 30 * 4;

app::Options OptionsFor(const std::string& dir, bool bot) {
  app::Options o;
  o.headless = true;
  o.dataDir = dir;
  o.configFile = fuzz::Scratch() + "/no-settings.json";
  o.bot = bot;
  return o;
}

void Play(const app::Options& options, int frames) {
  app::Session session(options);
  std::string why;
  if (!session.Start(why)) return;
  app::Bot bot;
  for (int i = 0; i < frames; ++i) {
    if (options.bot) bot.Tick(session.world(), app::Session::kHeadlessStep);
    session.Step(app::Session::kHeadlessStep);
  }
  session.Shutdown();
}

std::vector<std::string> KeysOf(const std::string& file) {
  std::vector<std::string> keys;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key FROM prefs", -1, &q, nullptr) == SQLITE_OK)
      while (sqlite3_step(q) == SQLITE_ROW) keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
    sqlite3_finalize(q);
  }
  sqlite3_close(db);
  return keys;
}

// The learnt keys are kept in $BISTRO_FUZZ_KEYS (one a line) when it is set, so
// that later runs start fuzzing at once.
std::vector<std::string> CachedKeys() {
  std::vector<std::string> keys;
  if (const char* path = std::getenv("BISTRO_FUZZ_KEYS")) {
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) keys.push_back(line);
  }
  return keys;
}

const std::vector<std::string>& GameKeys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> all = CachedKeys();
    if (!all.empty()) return all;
    for (int level = 0; level < kLevels; ++level) {
      const std::string dir = fuzz::Scratch() + "/learn" + std::to_string(level);
      std::error_code ec;
      std::filesystem::remove_all(dir, ec);
      app::Options o = OptionsFor(dir, true);
      o.level = level;
      Play(o, kLearnFrames);
      for (std::string& k : KeysOf(DefaultPrefsPath(dir))) all.push_back(std::move(k));
    }
    if (const char* path = std::getenv("BISTRO_FUZZ_KEYS")) {
      std::ofstream out(path);
      for (const std::string& k : all) out << k << "\n";
    }
    return all;
  }();
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Init();
  const std::vector<std::string>& keys = GameKeys();
  const std::string dir = fuzz::Scratch() + "/save";
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir);
  FuzzedDataProvider in(data, size);
  {
    std::unique_ptr<PrefsStore> store = PrefsStore::OpenFile(DefaultPrefsPath(dir));
    if (!store) return 0;
    for (const std::string& key : keys) {
      switch (in.ConsumeIntegralInRange<int>(0, 6)) {
        case 0: break;  // missing
        case 1: store->SetInt(key, in.ConsumeIntegral<int>()); break;
        case 2: store->SetInt(key, in.PickValueInArray({INT_MIN, -1, 0, 1, 2, 9999, INT_MAX})); break;
        case 3: store->SetInt(key, in.ConsumeIntegralInRange<int>(-3, 40)); break;
        case 4: store->SetFloat(key, in.PickValueInArray({-1.0f, 0.5f, 1e30f, std::numeric_limits<float>::infinity(),
                                                          std::numeric_limits<float>::quiet_NaN()})); break;
        case 5: store->SetString(key, in.ConsumeRandomLengthString(16)); break;
        default: store->SetInt(key, in.ConsumeIntegralInRange<int>(0, 6)); break;
      }
    }
    store->Commit();
  }
  Play(OptionsFor(dir, true), kPlayFrames);
  return 0;
}
