// One headless run of the real game with the bot playing, in a data folder of its own
// (removed afterwards), for the benchmarks that time whole frames.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/bot/bot.h"
#include "app/session.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/physics_world.h"

namespace bistro::bench {

class GameRun {
 public:
  static constexpr float kStep = app::Session::kHeadlessStep;

  explicit GameRun(const std::string& tag);
  ~GameRun();
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  // Opens the restaurant scene on saved level `levelNumber` (written before the game opens
  // its store, as a returning player's would be), with a fixed seed.
  bool Start(int levelNumber, std::string& why);

  void Frame();                        // the bot's look and push, then one game step
  void TimedFrame(double& botSeconds);  // the same, adding the bot's part to botSeconds
  void Run(float seconds);

  World& world() { return session_->world(); }
  PhysicsWorld& physics() { return world().GetSystem<PhysicsWorld>(); }
  NavMesh& nav() { return world().GetSystem<NavMesh>(); }
  const std::filesystem::path& dir() const { return dir_; }
  int ActiveTables() const;  // of the level playing
  const app::Bot& bot() const { return *bot_; }
  std::string LevelName() const;
  std::string SceneName();

 private:
  std::filesystem::path dir_;
  std::unique_ptr<app::Session> session_;
  std::unique_ptr<app::Bot> bot_;
};

double WallNow();
// This thread's CPU time: on a busy machine the wall clock also counts the time other
// programs had the core, and the time spent waiting (for the GL driver); this does not.
double ThreadCpuNow();

// Pays every armed unlock and upgrade pad in full, round after round (a bought pad arms the
// next ones when its guarded object starts), until nothing is left to buy: the restaurant
// fully grown. Returns what was bought.
struct Bought {
  int unlocks = 0, upgrades = 0;
};
Bought GrowFully(GameRun& run);

// Starts the game on saved level `levelNumber`, buys every pad (GrowFully) and plays
// `warmupSeconds`; false with `why` when it does not get into a level.
bool StartGrown(GameRun& run, int levelNumber, float warmupSeconds, Bought& bought, std::string& why);

}  // namespace bistro::bench
