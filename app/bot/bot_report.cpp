#include "app/bot/bot_report.h"

#include <set>

#include "app/bot/bot.h"
#include "app/session.h"
#include "engine/core/world.h"
#include "engine/store/prefs.h"
#include "game/customers/customer.h"
#include "game/customers/table.h"
#include "game/customers/table_link.h"
#include "game/economy/coin_count.h"
#include "game/economy/unlock_area.h"
#include "game/economy/carry_pad.h"
#include "game/economy/player_upgrade_booth.h"
#include "game/economy/tips_upgradable.h"
#include "game/economy/upgradable.h"
#include "game/economy/player_profile.h"
#include "game/items/item_pool.h"
#include "game/kitchen/unloader.h"
#include "game/levels/level.h"
#include "game/levels/level_manager.h"
#include "game/levels/service_stats.h"
#include "game/levels/stall_tracker.h"
#include "game/staff/waiter.h"

namespace bistro::app {
namespace {

int Coins() {
  if (const CoinCount* wallet = CoinCount::Instance.Get()) return wallet->GetCoins();
  return Prefs::GetInt(CoinCount::kKey, 0);
}

int TablesOpen(World& world) {
  if (const Level* level = Level::CurrentLevel.Get()) return level->GetNumActiveTables();
  return static_cast<int>(world.FindObjectsOfType<ITable>(false).size());
}

// Items on the piles of every station (each pile an exchange point), counted once per pile.
int ItemsOnPiles(World& world) {
  std::set<const Stack*> seen;
  int n = 0;
  for (const ItemPool* pool : world.FindObjectsOfType<ItemPool>(false))
    if (const Stack* pile = pool->stack.Get(); pile && seen.insert(pile).second) n += pile->Count();
  return n;
}

// Where the customers are, and who stalled on the way (as the stall tracker saw it; null
// where nothing watched, as in a world the tracker was never put on).
Json Customers(World& world) {
  int states[5] = {0, 0, 0, 0, 0};
  for (const Customer* c : world.FindObjectsOfType<Customer>(false)) {
    const int s = static_cast<int>(c->state);
    if (s >= 0 && s < 5) ++states[s];
  }
  using S = Customer::State;
  Json out{{"queued", states[static_cast<int>(S::Waiting)]},  {"walking", states[static_cast<int>(S::Walking)]},
           {"seated", states[static_cast<int>(S::AtTable)]},  {"eating", states[static_cast<int>(S::Eating)]},
           {"leaving", states[static_cast<int>(S::Leaving)]}, {"stuck", nullptr},
           {"longestStallSeconds", nullptr}};
  if (const StallTracker* stalls = StallTracker::Find(world)) {
    out["stuck"] = stalls->StalledCustomers().size();
    out["longestStallSeconds"] = stalls->longestCustomerStall().seconds;
  }
  return out;
}

// The hired workers' stalls: holding a load and getting nowhere (null where nothing watched).
Json Workers(World& world) {
  Json out{{"stalled", nullptr}, {"longestStallSeconds", nullptr}};
  if (const StallTracker* stalls = StallTracker::Find(world)) {
    out["stalled"] = stalls->StalledWorkers().size();
    out["longestStallSeconds"] = stalls->longestWorkerStall().seconds;
  }
  return out;
}

// The unlock pads opened so far, by object name in scene order.
Json Unlocked(World& world) {
  Json names = Json::array();
  for (const UnlockArea* area : world.FindObjectsOfType<UnlockArea>(true))
    if (area->IsOpened()) names.push_back(area->gameObject().name);
  return names;
}

// A key for `object` in `map`: its name, or, when that name is taken, the name with "#" and
// the object's id after it, so no pad is lost.
std::string KeyFor(const Json& map, const GameObject& object) {
  return map.contains(object.name) ? object.name + "#" + std::to_string(object.id().index) : object.name;
}

// Every upgrade pad's level index, by object name.
Json Upgrades(World& world) {
  Json levels = Json::object();
  for (const Upgradable* pad : world.FindObjectsOfType<Upgradable>(true))
    levels[KeyFor(levels, pad->gameObject())] = pad->currIdx;
  return levels;
}

// What every pad still asks (unlock pads not yet opened, every upgrade pad), by object name:
// partial payments show here.
Json AmountsLeft(World& world) {
  Json left = Json::object();
  for (UnlockArea* area : world.FindObjectsOfType<UnlockArea>(true))
    if (!area->IsOpened()) left[KeyFor(left, area->gameObject())] = area->GetAmountLeft();
  for (Upgradable* pad : world.FindObjectsOfType<Upgradable>(true))
    left[KeyFor(left, pad->gameObject())] = pad->GetAmountLeft();
  return left;
}

// The cook's own pads' steps (the carry pads, the tips pad), by object name; the stack booth's level.
Json PlayerUpgrades(World& world) {
  Json steps = Json::object();
  for (const CarryPad* pad : world.FindObjectsOfType<CarryPad>(true)) steps[KeyFor(steps, pad->gameObject())] = pad->currIdx;
  for (const TipsUpgradable* pad : world.FindObjectsOfType<TipsUpgradable>(true))
    steps[KeyFor(steps, pad->gameObject())] = pad->currIdx;
  steps["stackBooth"] = PlayerUpgradeBooth::GetStackLevel();
  return steps;
}

// The workers on the floor: the objects of the active waiters and unloaders, in scene order.
Json Staff(World& world) {
  Json names = Json::array();
  for (const Component* c : world.FindObjectsOfType<Component>(false))
    if (dynamic_cast<const Waiter*>(c) || dynamic_cast<const Unloader*>(c))
      names.push_back(c->gameObject().name);
  return names;
}

}  // namespace

void ReportGameState(World& world, Json& state) {
  const LevelManager* manager = LevelManager::Instance.Get();
  state["levelNumber"] = manager ? manager->LevelNumber() : Prefs::GetInt(LevelManager::kLevelNumberKey, 0);
  state["coins"] = Coins();
  // The profile is looked up, never made: reporting must not add to the scene.
  const auto profiles = world.FindObjectsOfType<PlayerProfile>(true);
  const PlayerProfile* profile = profiles.empty() ? nullptr : profiles.front();
  state["gems"] = profile ? profile->gems() : Prefs::GetInt(PlayerProfile::kGemsKey, 0);
  state["stars"] = profile ? profile->stars() : Prefs::GetInt(PlayerProfile::kStarsKey, PlayerProfile::kStartStars);
  const ServiceStats& stats = ServiceStats::Of(world);
  state["customersServed"] = stats.customersServed;
  state["customersLeftUnserved"] = stats.customersLeftUnserved;
  state["coinsEarned"] = stats.coinsEarned;
  state["coinsGranted"] = stats.coinsGranted;
  state["coinsPaidForFree"] = stats.coinsPaidForFree;
  state["tablesOpen"] = TablesOpen(world);
  state["itemsOnPiles"] = ItemsOnPiles(world);
  state["customers"] = Customers(world);
  state["unlocked"] = Unlocked(world);
  state["upgrades"] = Upgrades(world);
  state["playerUpgrades"] = PlayerUpgrades(world);
  state["amountsLeft"] = AmountsLeft(world);
  state["staff"] = Staff(world);
  state["workers"] = Workers(world);
}

void InstallGameStateReport() {
  static const bool installed = [] {
    Session::AddStateReporter([](Json& state) {
      if (World* world = World::Current()) ReportGameState(*world, state);
    });
    return true;
  }();
  (void)installed;
}

std::string BotProgress(World& world, const Bot& bot) {
  const ServiceStats& stats = ServiceStats::Of(world);
  return "bot: served " + std::to_string(stats.customersServed) + ", coins " + std::to_string(Coins()) + ", " +
         bot.errand().Label();
}

}  // namespace bistro::app
