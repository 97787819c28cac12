// Level: on the root of each level, the registry that stations, workers and
// spawners look their neighbours up in. Level::CurrentLevel is the level of
// the loaded restaurant scene; the newest level replaces it at its creation.
//
// At creation a level (unless the generator assembled it, which sets it up
// itself) collects the cookers and drink machines under its parents and
// hides its starting coins. Two frames after its first frame, once the unlock
// areas have restored their saved unlocks, it decides the starting coins:
// they show only while no cooker or no table is open and they were never
// collected on this level ("InitialCoions_" + level number).
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/static_state.h"
#include "engine/core/transform.h"
#include "engine/ui/text.h"
#include "game/customers/table_link.h"
#include "game/economy/upgradable_link.h"
#include "game/items/garbage_can.h"
#include "game/kitchen/cooker_link.h"
#include "game/kitchen/drink_machine_link.h"
#include "game/kitchen/truck_link.h"
#include "game/staff/waiter_pickup_link.h"

namespace bistro {

class Level final : public Component {
  BISTRO_COMPONENT(Level)
 public:
  static inline Ref<Level> CurrentLevel;
  BISTRO_STATIC_RESET(Level::CurrentLevel, Scene);

  std::vector<Ref<ITable>> tables;  // every dining table, locked ones included
  Ref<ITable> vipTable;
  Ref<GameObject> vipArea;          // shown exactly when the VIP switch is on
  std::vector<Ref<GameObject>> cookerParents;
  std::vector<Ref<GameObject>> drinkMachinesParents;
  std::vector<Ref<ITruck>> trucks;
  std::vector<Ref<GarbageCan>> garbageCans;
  std::vector<Ref<ITable>> driveThrus;
  Ref<GameObject> startCoins;  // carries the level's starting coin group
  Ref<GameObject> mainPlayerUpgradable;
  Ref<GameObject> mainPlayerUpgradable2;
  Ref<GameObject> tipsUpgradable;
  std::vector<Ref<ICooker>> cookers;              // filled at creation
  std::vector<Ref<IDrinkMachine>> drinkMachines;  // filled at creation
  std::vector<int> maxOrderPerCustomerList;       // by the number of open tables
  std::vector<int> maxCustomerPerTableList;
  bool overrideFirstTable = false;
  int firstTableNumOrder = 1;
  int firstTableNumCustomer = 2;
  Ref<GameObject> levelCompleteArea;
  Ref<Transform> playerSpawnPos;
  Ref<Transform> customerSpawnPos;
  Ref<ui::Text> levelText;  // the name board; optional
  int levelStars = 0;
  bool generatedLevel = false;
  std::vector<Ref<IUpgradable>> allUpgradables;  // cache of LoadUpgradables

  template <class V>
  void Fields(V& v) {
    v("tables", tables);
    v("vipTable", vipTable);
    v("vipArea", vipArea);
    v("cookerParents", cookerParents);
    v("drinkMachinesParents", drinkMachinesParents);
    v("trucks", trucks);
    v("garbageCans", garbageCans);
    v("driveThrus", driveThrus);
    v("startCoins", startCoins);
    v("mainPlayerUpgradable", mainPlayerUpgradable);
    v("mainPlayerUpgradable2", mainPlayerUpgradable2);
    v("tipsUpgradable", tipsUpgradable);
    v("cookers", cookers);
    v("drinkMachines", drinkMachines);
    v("maxOrderPerCustomerList", maxOrderPerCustomerList, kNonNegative);
    v("maxCustomerPerTableList", maxCustomerPerTableList, kNonNegative);
    v("overrideFirstTable", overrideFirstTable);
    v("firstTableNumOrder", firstTableNumOrder, kNonNegative);
    v("firstTableNumCustomer", firstTableNumCustomer, kNonNegative);
    v("levelCompleteArea", levelCompleteArea);
    v("playerSpawnPos", playerSpawnPos);
    v("customerSpawnPos", customerSpawnPos);
    v("levelText", levelText);
    v("levelStars", levelStars, kNonNegative);
    v("generatedLevel", generatedLevel);
    v("allUpgradables", allUpgradables);
  }

  void Awake() override;
  void Start() override;

  // Collects cookers and drink machines, hides the starting coins.
  void Setup();
  // The generator's entry once it has assembled this level: Setup, then the
  // steps a level takes before its first frame.
  void SetupForLevelGen();
  void SetupCoins();

  // Tables first, then drive-throughs, in list order; never the VIP table.
  std::vector<ITable*> GetITables() const;
  const std::vector<Ref<ITable>>& GetTables() const { return tables; }
  ITable* GetVIPTable() const { return vipTable.Get(); }
  const std::vector<Ref<ICooker>>& GetCookers() const { return cookers; }
  const std::vector<Ref<IDrinkMachine>>& GetDrinkMachines() const { return drinkMachines; }
  const std::vector<Ref<ITruck>>& GetTrucks() const { return trucks; }
  const std::vector<Ref<GarbageCan>>& GetGarbageCans() const { return garbageCans; }
  // Tables whose objects are active in the scene (unlocked).
  int GetNumActiveTables() const;
  // Cookers first, then drink machines.
  std::vector<WaiterPickup*> GetWaiterPickups() const;
  void SetLevelText(const std::string& text);
  void LoadUpgradables();
  const std::vector<Ref<IUpgradable>>& GetUpgradables();
  // Every truck under the level, inactive ones included (an editing aid).
  void SetTrucks();

 private:
  void BeforeFirstFrame();
  Routine DoSetupCoins();
  int LevelNumber() const;
};

}  // namespace bistro
