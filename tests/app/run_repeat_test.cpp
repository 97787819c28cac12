// A seeded headless run ends in the same state however many runs the process made
// before it: nothing a world leaves behind (a static, a cache, a process-wide service)
// may steer the next one.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/economy/coin_count.h"
#include "game/levels/service_stats.h"
#include "game_run.h"

namespace bistro::testing {
namespace {

constexpr int kSecondLevel = 1;

// What a run ended with: its object count, the wallet, the service totals and where
// every walking agent stands (to the millimetre, in the order the world lists them).
std::string Digest(bench::GameRun& run) {
  World& world = run.world();
  std::ostringstream s;
  s << "objects " << world.ObjectCount();
  const CoinCount* wallet = CoinCount::Instance.Get();
  s << ", wallet " << (wallet ? wallet->Count() : -1);
  const ServiceStats& stats = ServiceStats::Of(world);
  s << ", spawned " << stats.customersSpawned << ", served " << stats.customersServed << ", coins "
    << stats.coinsEarned;
  const std::vector<NavMeshAgent*> agents = world.FindObjectsOfType<NavMeshAgent>();
  s << ", agents " << agents.size() << ":";
  for (const NavMeshAgent* a : agents) {
    const Vector3 p = a->gameObject().transform().position();
    char at[96];
    std::snprintf(at, sizeof at, " %s(%.3f,%.3f,%.3f)", a->gameObject().name.c_str(), p.x, p.y, p.z);
    s << at;
  }
  return s.str();
}

// The second restaurant from a fresh save, every pad bought, then played by the bot
// for `seconds`: buying the pads makes and destroys objects enough that a later run's
// objects would be numbered differently if a world's end left its numbering behind.
std::string OneRun(float seconds) {
  bench::GameRun run("run_repeat");
  std::string why;
  bench::Bought bought;
  if (!bench::StartGrown(run, kSecondLevel, seconds, bought, why)) return "no run: " + why;
  if (bought.unlocks + bought.upgrades == 0) return "no run: nothing was bought";
  return Digest(run);
}

TEST(RunRepeat, TheSameSeededRunEndsTheSameInOneProcess) {
  constexpr float kSeconds = 30;
  const std::string first = OneRun(kSeconds);
  ASSERT_EQ(first.rfind("no run", 0), std::string::npos) << first;
  EXPECT_EQ(OneRun(kSeconds), first) << "the second run";
  EXPECT_EQ(OneRun(kSeconds), first) << "the third run";
}

}  // namespace
}  // namespace bistro::testing
