/*
 * Drives the real game headlessly for benchmarks, each run on saved data in its own temporary
 * folder. Start seeds that folder with a level number, opens the session and creates the bot, so
 * it must succeed before any frame is played or the world is read. Every frame lets the bot act on
 * the world first and then steps the session by kStep. GrowFully and StartGrown build on this to
 * bring a restaurant to its bought-out state before measuring.
 */
#include "game_run.h"

#include <time.h>

#include <chrono>

#include "app/options.h"
#include "engine/store/prefs.h"
#include "engine/store/prefs_store.h"
#include "game/economy/unlock_area.h"
#include "game/economy/upgradable.h"
#include "game/levels/level.h"
#include "game/levels/level_manager.h"

namespace bistro::bench {
// A round counts as busy when a pad was offered coins, even if AddCoins returned false. The cap of
// 200 rounds, 200 x 1.5 = 300 game seconds, therefore ends the loop even if some pad never
// completes.
Bought GrowFully(GameRun& run) {
  Bought b;
  for (int round = 0; round < 200; ++round) {
    bool any = false;
    for (UnlockArea* pad : run.world().FindObjectsOfType<UnlockArea>()) {
      if (!pad->IsArmed() || pad->GetAmountLeft() <= 0) continue;
      if (pad->AddCoins(pad->GetAmountLeft(), true)) ++b.unlocks;
      any = true;
    }
    for (Upgradable* pad : run.world().FindObjectsOfType<Upgradable>()) {
      if (!pad->IsArmed() || !pad->HasUpgrade()) continue;
      if (pad->AddCoins(pad->GetAmountLeft(), true)) ++b.upgrades;
      any = true;
    }
    run.Run(1.5f);  // new objects start; the 1 s guard of upgraded pads passes
    if (!any) break;
  }
  return b;
}

bool StartGrown(GameRun& run, int levelNumber, float warmupSeconds, Bought& bought, std::string& why) {
  if (!run.Start(levelNumber, why)) return false;
  run.Run(2);  // into the restaurant
  bought = GrowFully(run);
  run.Run(warmupSeconds);
  if (run.LevelName().empty()) {
    why = "no level is playing after the warm-up (scene " + run.SceneName() + ")";
    return false;
  }
  return true;
}

double ThreadCpuNow() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double WallNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

GameRun::GameRun(const std::string& tag) {
  dir_ = std::filesystem::temp_directory_path() /
         ("bistro_bench_" + tag + "_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::filesystem::create_directories(dir_);
}

GameRun::~GameRun() {
  // The session goes before its folder does. The error_code overload keeps a failed removal from
  // throwing out of the destructor.
  session_.reset();
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

bool GameRun::Start(int levelNumber, std::string& why) {
  {
    // The inner scope destroys this store before the session opens its own on the same folder;
    // Prefs is detached first so it keeps no pointer to the dead store.
    auto store = PrefsStore::OpenFile(DefaultPrefsPath(dir_.string()));
    if (!store) {
      why = "cannot open a store in " + dir_.string();
      return false;
    }
    Prefs::Use(store.get());
    Prefs::SetInt(LevelManager::kLevelNumberKey, levelNumber);
    Prefs::Commit();
    Prefs::Use(nullptr);
  }
  app::Options o;
  o.headless = true;
  o.bot = true;
  o.seed = 7;
  o.dataDir = dir_.string();
  o.configFile = (dir_ / "bistro.json").string();  // none: the defaults
  o.scene = "SampleScene";  // the restaurant itself: a returning player's loading scene opens the town menu
  session_ = std::make_unique<app::Session>(o);
  if (!session_->Start(why)) return false;
  bot_ = std::make_unique<app::Bot>();
  return true;
}

void GameRun::Frame() {
  bot_->Tick(session_->world(), kStep);
  session_->Step(kStep);
}

void GameRun::TimedFrame(double& botSeconds) {
  const double t0 = WallNow();
  bot_->Tick(session_->world(), kStep);
  botSeconds += WallNow() - t0;
  session_->Step(kStep);
}

void GameRun::Run(float seconds) {
  // The cast drops a fraction of a step, so a time shorter than kStep plays no frame.
  for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) Frame();
}

std::string GameRun::LevelName() const {
  // A missing manager or level gives an empty name, which StartGrown takes as failure.
  LevelManager* m = LevelManager::Instance.Get();
  Level* l = m ? m->currLevel.Get() : nullptr;
  return l ? l->gameObject().name : std::string();
}

int GameRun::ActiveTables() const {
  const Level* l = Level::CurrentLevel.Get();
  return l ? l->GetNumActiveTables() : 0;
}

std::string GameRun::SceneName() { return world().SceneName(world().activeScene()); }

}  // namespace bistro::bench
