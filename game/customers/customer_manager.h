// CustomerManager: the restaurant's flow of dine-in customers. It keeps a
// queue of customers standing around the level's spawn point, sends a group
// to every table that is free, refills the queue within the day's budget and,
// with the VIP switch on, sends one VIP customer at a time to the VIP table.
//
// Groups are never empty: while anyone is queued a group has at least one
// customer, whatever the level's group settings say (an empty group would
// close a table with nobody coming to it).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/static_state.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"
#include "game/customers/customer.h"

namespace bistro {

class Table;

class CustomerManager final : public Component {
  BISTRO_COMPONENT(CustomerManager)
 public:
  static inline Ref<CustomerManager> Instance;
  BISTRO_STATIC_RESET(CustomerManager::Instance, Scene);

  static constexpr int kStartingQueue = 3;     // spawned at start, whatever the budget
  static constexpr float kSpawnSpread = 3;     // x and z around the spawn point, each way
  static constexpr int kDefaultMaxGroup = 3;   // without a per-level list: 1 to 3
  static constexpr float kVIPIntervalMin = 15;
  static constexpr float kVIPIntervalMax = 16;

  std::vector<Ref<Table>> tables;       // the level's dining tables, in its order
  Ref<Table> vipTable;
  std::vector<Ref<Customer>> customers;  // the queue; index 0 is the front
  Ref<Customer> vipCustomer;
  std::vector<Ref<Customer>> customerPrefabs;
  std::vector<Ref<Customer>> vipCustomerPrefabs;
  Ref<Transform> mainPlayer;
  Vector3 customerSpawnPos{0, 0, 0};
  bool fixedNumCustomers = false;  // spawning stops at numCustomersToSpawn
  int numCustomersToSpawn = 0;     // the day's budget
  int numCustomersSpawned = 0;     // regular customers created in this scene
  bool isFirstCustomer = true;     // the first-table rule is still pending
  float nextVIPTime = 0;           // game time

  template <class V>
  void Fields(V& v) {
    v("tables", tables);
    v("vipTable", vipTable);
    v("customers", customers);
    v("vipCustomer", vipCustomer);
    v("customerPrefabs", customerPrefabs, kTemplate);
    v("vipCustomerPrefabs", vipCustomerPrefabs, kTemplate);
    v("mainPlayer", mainPlayer);
    v("customerSpawnPos", customerSpawnPos);
    v("fixedNumCustomers", fixedNumCustomers);
    v("numCustomersToSpawn", numCustomersToSpawn, kNonNegative);
    v("numCustomersSpawned", numCustomersSpawned);
    v("isFirstCustomer", isFirstCustomer);
    v("nextVIPTime", nextVIPTime);
  }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // One regular customer at the back of the queue (none without a usable template).
  void SpawnNew();
  // The VIP customer, outside the queue and uncounted.
  void SpawnVIP();
  // The size of the next group: at least 1 and at most the queue while anyone is queued, else 0.
  int GetNumCustomers();
  void SetupForDay(int numCustomers);
  void SetNextVIPTime(float minTime, float maxTime);

 private:
  void DispatchGroups();
  void RefillQueue();
  void UpdateVIP();
  Customer* SpawnFrom(const std::vector<Ref<Customer>>& prefabs, const char* listName);
  bool BudgetAllowsSpawn() const;
  // Tables of the level's list that are active in the scene.
  int ActiveTableCount() const;

  bool warnedNoTemplates_ = false;
  bool warnedNoVIPTemplates_ = false;
};

}  // namespace bistro
