/*
 * Holds a level's registry of cookers, drink machines, tables and trucks, which other code reaches
 * through CurrentLevel. An ordinary level prepares itself in Awake and Start, while a generated
 * one only publishes itself there and waits for SetupForLevelGen. Both routes run Setup, which
 * collects stations and reports staff with nothing to fetch from, and then BeforeFirstFrame, which
 * starts the delayed decision on the starting coins. The getters build their results from the
 * registry on each call.
 */
#include "game/levels/level.h"

#include <algorithm>

#include "engine/core/component_impl.h"
#include "engine/assets/resources.h"
#include "engine/core/world.h"
#include "engine/store/prefs.h"
#include "game/economy/coin_group_link.h"
#include "game/kitchen/unloader.h"
#include "game/levels/level_manager.h"
#include "game/staff/waiter.h"
#include "game/monetization/ab_test_manager.h"

namespace bistro {
namespace {

// The object a registry entry sits on, or null when the entry is gone.
template <class T>
GameObject* ObjectOf(const Ref<T>& ref) {
  // The registry stores interface references, so the object is reached by a cast to Component; an
  // entry that is not a component also gives null.
  auto* c = dynamic_cast<Component*>(ref.object());
  return c ? &c->gameObject() : nullptr;
}

}  // namespace

void Level::Awake() {
  // Done for generated levels too. The level that wakes last replaces the one before it.
  CurrentLevel = this;
  if (!generatedLevel) Setup();
}

void Level::Start() {
  if (!generatedLevel) BeforeFirstFrame();
}

// Stations are appended without clearing the lists, so this must run once per level: a second run
// would list each station twice. Inactive children are collected as well, which is why users such
// as Unloader check IsActive themselves.
void Level::Setup() {
  for (const Ref<GameObject>& parent : cookerParents)
    if (GameObject* p = parent.Get())
      for (ICooker* c : p->GetComponentsInChildren<ICooker>(true)) cookers.emplace_back(c);
  for (const Ref<GameObject>& parent : drinkMachinesParents)
    if (GameObject* p = parent.Get())
      for (IDrinkMachine* d : p->GetComponentsInChildren<IDrinkMachine>(true)) drinkMachines.emplace_back(d);
  // Hidden until SetupCoins has decided, so the coins do not flash up in the first frames.
  if (GameObject* coins = startCoins.Get()) coins->SetActive(false);
  // An unloader needs a truck to fetch from: a level without one is a broken asset.
  const bool anyTruck =
      std::any_of(trucks.begin(), trucks.end(), [](const Ref<ITruck>& t) { return t.Get() != nullptr; });
  // Trucks are not collected here, so the list has to be filled beforehand, for example by
  // SetTrucks. Entries whose truck is gone do not count.
  if (std::vector<Unloader*> workers = gameObject().GetComponentsInChildren<Unloader>(true);
      !workers.empty() && !anyTruck) {
    const std::string file = generatedLevel ? "generated level " + gameObject().name
                                            : "Levels/" + gameObject().name + ".json";
    Resources::ReportFatal({file + ": " + gameObject().name + ": Level.trucks: the level has an unloader (" +
                            workers.front()->gameObject().Path() + ") but lists no trucks"});
  }
  // A waiter needs a cooker or drink machine to load from.
  if (std::vector<Waiter*> waiters = gameObject().GetComponentsInChildren<Waiter>(true);
      !waiters.empty() && GetWaiterPickups().empty()) {
    const std::string file = generatedLevel ? "generated level " + gameObject().name
                                            : "Levels/" + gameObject().name + ".json";
    Resources::ReportFatal({file + ": " + gameObject().name +
                            ": Level.cookerParents: the level has a waiter (" + waiters.front()->gameObject().Path() +
                            ") but no cooker or drink machine under cookerParents or drinkMachinesParents"});
  }
}

void Level::SetupForLevelGen() {
  Setup();
  BeforeFirstFrame();
}

void Level::BeforeFirstFrame() {
  StartCoroutine("DoSetupCoins", DoSetupCoins());
  if (GameObject* area = vipArea.Get()) area->SetActive(ABTestManager::TestingVIP);
}

Routine Level::DoSetupCoins() {
  // SetupCoins counts active stations, so it waits two frames instead of counting while the level
  // is still being set up.
  co_await NextFrame{};
  co_await NextFrame{};
  SetupCoins();
}

int Level::LevelNumber() const {
  if (LevelManager* manager = LevelManager::Instance.Get()) return manager->levelNumber;
  // Without a manager the number comes from the store, and is 0 if none was saved.
  return Prefs::GetInt(LevelManager::kLevelNumberKey, 0);
}

void Level::SetupCoins() {
  GameObject* coins = startCoins.Get();
  if (!coins) return;
  int openCookers = 0;
  // A cooker counts by its own switch alone, whereas GetNumActiveTables also needs every parent of
  // the table to be active.
  for (const Ref<ICooker>& c : cookers)
    if (GameObject* g = ObjectOf(c); g && g->activeSelf()) ++openCookers;
  const int openTables = GetNumActiveTables();
  // The spelling of the key is part of the saved data: changing it would make flags stored under
  // it read as 0.
  const bool collected = Prefs::GetInt("InitialCoions_" + std::to_string(LevelNumber()), 0) != 0;
  // The coins are for a player who cannot serve yet: no open cooker and three tables shows them,
  // one cooker and one table hides them. Once collected they stay hidden in either case.
  if ((openCookers == 0 || openTables == 0) && !collected) {
    coins->SetActive(true);
    if (auto* group = coins->GetComponent<ICoinGroup>()) group->SetIsInitialCoions(true);
  } else {
    coins->SetActive(false);
  }
}

// Tables come first, then drive-throughs. Closed ones are included, unlike in GetNumActiveTables,
// which also leaves the drive-throughs out.
std::vector<ITable*> Level::GetITables() const {
  std::vector<ITable*> out;
  for (const Ref<ITable>& t : tables)
    if (ITable* table = t.Get()) out.push_back(table);
  for (const Ref<ITable>& d : driveThrus)
    if (ITable* driveThru = d.Get()) out.push_back(driveThru);
  return out;
}

int Level::GetNumActiveTables() const {
  int n = 0;
  for (const Ref<ITable>& t : tables)
    if (GameObject* g = ObjectOf(t); g && g->activeInHierarchy()) ++n;
  return n;
}

std::vector<WaiterPickup*> Level::GetWaiterPickups() const {
  std::vector<WaiterPickup*> out;
  // Stations that are not a WaiterPickup are skipped, so the result can be empty even when cookers
  // are listed; Setup reports that case if the level has a waiter.
  for (const Ref<ICooker>& c : cookers)
    if (auto* p = dynamic_cast<WaiterPickup*>(c.Get())) out.push_back(p);
  for (const Ref<IDrinkMachine>& d : drinkMachines)
    if (auto* p = dynamic_cast<WaiterPickup*>(d.Get())) out.push_back(p);
  return out;
}

void Level::SetLevelText(const std::string& text) {
  if (ui::Text* board = levelText.Get()) board->text = text;
}

void Level::LoadUpgradables() {
  allUpgradables.clear();
  // Searches the whole world, not just this level's children.
  for (IUpgradable* u : world().FindObjectsOfType<IUpgradable>()) allUpgradables.emplace_back(u);
}

const std::vector<Ref<IUpgradable>>& Level::GetUpgradables() {
  // Each call scans again and refills the same vector, so a reference kept from an earlier call
  // sees the new contents and its iterators are no longer valid.
  LoadUpgradables();
  return allUpgradables;
}

void Level::SetTrucks() {
  // Clearing first makes this repeatable, unlike Setup; inactive trucks are listed too.
  trucks.clear();
  for (ITruck* t : gameObject().GetComponentsInChildren<ITruck>(true)) trucks.emplace_back(t);
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::Level)
