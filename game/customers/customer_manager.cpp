/*
 * Moves guests from a spawn area to open tables and runs VIP visits on a timer. Start fills the
 * queue and takes the tables from the current level; after that each Update hands groups from the
 * front of the queue to open tables, then looks at the VIP table. Group sizing, dispatch and
 * refills share the queue, the spawn counter and the first-group flag. VIP guests go straight to
 * their table and touch neither queue nor budget.
 */
#include "game/customers/customer_manager.h"

#include <algorithm>
#include <string>

#include "engine/core/component_impl.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/math/random.h"
#include "game/customers/table.h"
#include "game/levels/level.h"
#include "game/levels/service_stats.h"
#include "game/monetization/ab_test_manager.h"

namespace bistro {

void CustomerManager::Awake() { Instance = this; }

void CustomerManager::OnDestroy() {
  // A newer manager may have taken Instance over in its Awake; the check keeps this one's end from
  // clearing that registration.
  if (Instance.Get() == this) Instance = nullptr;
}

void CustomerManager::Start() {
  Level* level = Level::CurrentLevel.Get();
  if (level) {
    if (Transform* spawn = level->customerSpawnPos.Get()) customerSpawnPos = spawn->position();
  } else {
    Log::Warn("CustomerManager on '" + gameObject().Path() + "': no current level; no tables to serve");
  }
  // Needs customerSpawnPos from just above, since SpawnFrom places guests around it. These guests
  // count towards the day's total: with a budget of 10, 7 are left for refills.
  for (int i = 0; i < kStartingQueue; ++i) SpawnNew();
  if (level) {
    tables.clear();
    // Entries that are gone or are not a Table fail the cast and are left out.
    for (const Ref<ITable>& t : level->tables)
      if (auto* table = dynamic_cast<Table*>(t.Get())) tables.emplace_back(table);
    vipTable = dynamic_cast<Table*>(level->vipTable.Get());
  }
  SetNextVIPTime(kVIPIntervalMin, kVIPIntervalMax);
}

void CustomerManager::Update() {
  DispatchGroups();
  UpdateVIP();
}

void CustomerManager::DispatchGroups() {
  // A queued customer destroyed from outside is no longer queued: it must not
  // fill a seat in a group that would then wait for nobody.
  std::erase_if(customers, [](const Ref<Customer>& c) { return !c; });
  // Copied: a table's AddCustomers may in principle touch the list.
  const std::vector<Ref<Table>> list = tables;
  for (const Ref<Table>& ref : list) {
    Table* table = ref.Get();
    // The empty queue is tested before GetNumCustomers is called, because that call spends the
    // first-group rule even when it returns 0.
    if (!table || !table->gameObject().activeSelf() || !table->IsOpen() || customers.empty()) continue;
    const int n = std::min(GetNumCustomers(), static_cast<int>(customers.size()));
    if (n < 1) continue;  // never an empty group: it would close the table for nobody
    std::vector<Ref<Customer>> group(customers.begin(), customers.begin() + n);
    // The group leaves the queue before the table receives it, so no guest is in both and the
    // refill test below sees just those still waiting.
    customers.erase(customers.begin(), customers.begin() + n);
    table->AddCustomers(std::move(group));
    // Refilling inside the loop lets later tables be served in the same frame. A queue of 3 that
    // sends 2 is down to 1 and, budget permitting, grows to 3 or 4.
    if (customers.size() <= 1) RefillQueue();
  }
}

void CustomerManager::RefillQueue() {
  const int rounds = Random::Range(2, 4);  // 2 or 3
  // The budget is asked before each spawn, so a refill can stop partway: budget 4 with 3 spawned
  // adds one guest.
  for (int i = 0; i < rounds; ++i)
    if (BudgetAllowsSpawn()) SpawnNew();
}

bool CustomerManager::BudgetAllowsSpawn() const {
  return !fixedNumCustomers || numCustomersSpawned < numCustomersToSpawn;
}

// Spawning leaves nextVIPTime in the past, so the checks go on while the VIP is present. The first
// frame that finds the guest Leaving moves the time 15 to 16 s ahead, which outlasts the 6 s until
// the guest is destroyed; by then vipCustomer is empty and another can come.
void CustomerManager::UpdateVIP() {
  if (!ABTestManager::TestingVIP) return;
  Table* vip = vipTable.Get();
  if (!vip || !vip->gameObject().activeSelf() || Time::time <= nextVIPTime) return;
  Customer* current = vipCustomer.Get();
  if (!current && vip->IsOpen()) {
    SpawnVIP();
    if (Customer* spawned = vipCustomer.Get()) vip->AddCustomer(spawned);
  }
  if (current && current->state == Customer::State::Leaving) SetNextVIPTime(kVIPIntervalMin, kVIPIntervalMax);
}

Customer* CustomerManager::SpawnFrom(const std::vector<Ref<Customer>>& prefabs, const char* listName) {
  if (prefabs.empty()) return nullptr;
  const int index = Random::Range(0, static_cast<int>(prefabs.size()));
  const float x = Random::Range(-kSpawnSpread, kSpawnSpread);
  const float z = Random::Range(-kSpawnSpread, kSpawnSpread);
  const Customer* tpl = prefabs[static_cast<size_t>(index)].Get();
  if (!tpl) {
    Log::Error("CustomerManager on '" + gameObject().Path() + "': " + listName + "[" + std::to_string(index) +
               "] is not a customer template; nobody spawned");
    return nullptr;
  }
  Customer* c = world().Instantiate(*tpl, customerSpawnPos + Vector3{x, 0, z}, math::kIdentity);
  if (!c) return nullptr;
  c->lookAt = mainPlayer;
  ++ServiceStats::Of(world()).customersSpawned;
  return c;
}

void CustomerManager::SpawnNew() {
  if (customerPrefabs.empty()) {
    if (!warnedNoTemplates_)
      Log::Error("CustomerManager on '" + gameObject().Path() + "': customerPrefabs is empty; nobody spawns");
    warnedNoTemplates_ = true;
    return;
  }
  Customer* c = SpawnFrom(customerPrefabs, "customerPrefabs");
  if (!c) return;
  customers.emplace_back(c);
  ++numCustomersSpawned;
}

void CustomerManager::SpawnVIP() {
  if (vipCustomerPrefabs.empty()) {
    if (!warnedNoVIPTemplates_)
      Log::Error("CustomerManager on '" + gameObject().Path() + "': vipCustomerPrefabs is empty; no VIP spawns");
    warnedNoVIPTemplates_ = true;
    return;
  }
  if (Customer* c = SpawnFrom(vipCustomerPrefabs, "vipCustomerPrefabs")) vipCustomer = c;
}

int CustomerManager::ActiveTableCount() const {
  if (Level* level = Level::CurrentLevel.Get()) return level->GetNumActiveTables();
  int count = 0;
  for (const Ref<Table>& t : tables)
    if (Table* table = t.Get(); table && table->gameObject().activeInHierarchy()) ++count;
  return count;
}

int CustomerManager::GetNumCustomers() {
  const int queued = static_cast<int>(customers.size());
  const int activeTables = ActiveTableCount();
  const Level* level = Level::CurrentLevel.Get();
  int size = 0;
  // The first call uses the rule up whichever branch it takes: if two tables are active by then,
  // the level's first-table size is not applied.
  if (activeTables == 1 && isFirstCustomer && level && level->overrideFirstTable) {
    isFirstCustomer = false;
    if (level->firstTableNumCustomer < 1)
      Log::Warn("Level '" + level->gameObject().Path() + "': firstTableNumCustomer " +
                std::to_string(level->firstTableNumCustomer) + " is below 1; the first group has 1 customer");
    size = std::max(1, level->firstTableNumCustomer);
  } else {
    isFirstCustomer = false;
    int upper = kDefaultMaxGroup + 1;
    if (level && !level->maxCustomerPerTableList.empty()) {
      const int last = static_cast<int>(level->maxCustomerPerTableList.size()) - 1;
      // One entry per number of active tables, the last one serving for anything beyond. With {2,
      // 3, 4} and 2 tables, entry 1 gives 3, so upper is 4 (excluded) and groups are 1 to 3.
      upper = level->maxCustomerPerTableList[static_cast<size_t>(std::clamp(activeTables - 1, 0, last))] + 1;
    }
    size = Random::Range(1, std::max(upper, 2));  // a list value below 1 still gives groups of 1
  }
  // Must come before the clamp, whose bounds would be reversed with nobody queued.
  if (queued < 1) return 0;
  return std::clamp(size, 1, queued);
}

// Leaves numCustomersSpawned alone, so the number is a total that includes guests already spawned.
void CustomerManager::SetupForDay(int numCustomers) {
  fixedNumCustomers = true;
  numCustomersToSpawn = numCustomers;
}

void CustomerManager::SetNextVIPTime(float minTime, float maxTime) {
  nextVIPTime = Time::time + Random::Range(minTime, maxTime);
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::CustomerManager)
