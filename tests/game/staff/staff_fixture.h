// A restaurant in miniature for the waiter tests: a level with the shipped
// cooker, drink machine and waiter templates, order-taking stations built in
// code (an order map shared with a delivery pool, as a table has), an upgrade
// pad stand-in and an in-memory store.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/component_registry.h"
#include "engine/assets/asset_roots.h"
#include "engine/assets/resources.h"
#include "engine/engine_components.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/store/prefs.h"
#include "engine/store/prefs_store.h"
#include "game/customers/table.h"
#include "game/customers/table_link.h"
#include "game/customers/table_pool.h"
#include "game/economy/upgradable_link.h"
#include "game/items/food.h"
#include "game/items/stack.h"
#include "game/items/stack_item.h"
#include "game/kitchen/cooker.h"
#include "game/kitchen/drink_machine.h"
#include "game/levels/level.h"
#include "game/register.h"
#include "game/staff/waiter.h"
#include "world_fixture.h"

namespace bistro::testing {

// An order-taking station: the order map it shares with its delivery pool.
class FakeOrderStation final : public Component, public ITable {
  BISTRO_COMPONENT(FakeOrderStation)
 public:
  template <class V>
  void Fields(V&) {}
  SharedOrderMap orders = std::make_shared<OrderMap>();
  OrderMap& GetOrders() override { return *orders; }
  GameObject* GetGameObject() override { return &gameObject(); }
};

class FakeWaiterPad final : public Component, public IUpgradable {
  BISTRO_COMPONENT(FakeWaiterPad)
 public:
  template <class V>
  void Fields(V&) {}
  int currIdx = 0;
  int GetCurrIdx() const override { return currIdx; }
};

class StaffFixture : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    store = PrefsStore::OpenMemory();
    Prefs::Use(store.get());
    ComponentRegistry& r = ComponentRegistry::Global();
    RegisterEngineComponents(r);
    RegisterItemsComponents(r);
    RegisterCharacterComponents(r);
    RegisterKitchenComponents(r);
    RegisterStaffComponents(r);
    // The shipped layer names ("Player" for carriers).
    std::optional<std::string> settings = AssetRoots::Resolve("data/physics");
    ASSERT_TRUE(settings.has_value());
    ASSERT_TRUE(world->GetSystem<PhysicsWorld>().LoadSettings(*settings));
    root = world->CreateGameObject("Level1");
    root->SetActive(false);
    level = root->AddComponent<Level>();
    kitchen = world->CreateGameObject("Kitchen", &root->transform());
    bar = world->CreateGameObject("Bar", &root->transform());
    level->cookerParents = {Ref<GameObject>(kitchen)};
    level->drinkMachinesParents = {Ref<GameObject>(bar)};
    pad = world->CreateGameObject("WaiterPad", &root->transform())->AddComponent<FakeWaiterPad>();
  }
  void TearDown() override {
    world.reset();
    Resources::SetFatalHandler(nullptr);
    Prefs::Use(nullptr);
    store.reset();
  }

  GameObject* Place(const std::string& templ, Transform& parent, const Vector3& at) {
    GameObject* tpl = Resources::Load(templ);
    EXPECT_NE(tpl, nullptr) << templ << ": "
                            << (Resources::LastErrors().empty() ? std::string() : Resources::LastErrors()[0]);
    return tpl ? world->Instantiate(*tpl, at, math::kIdentity, &parent) : nullptr;
  }
  // A cooker whose belt stands still unless `running`.
  Cooker* AddCooker(const std::string& templ, const Vector3& at, bool running = false) {
    GameObject* g = Place("Stations/" + templ, kitchen->transform(), at);
    if (!g) return nullptr;
    g->name = "Cooker" + std::to_string(kitchen->transform().childCount());
    auto* c = g->GetComponent<Cooker>();
    c->SetEnabled(running);
    return c;
  }
  DrinkMachine* AddMachine(const std::string& templ, const Vector3& at) {
    GameObject* g = Place("Stations/" + templ, bar->transform(), at);
    if (!g) return nullptr;
    g->name = "Machine" + std::to_string(bar->transform().childCount());
    auto* m = g->GetComponent<DrinkMachine>();
    m->SetEnabled(false);
    return m;
  }
  // A station at `at` with a delivery pool (a trigger volume) sharing its order map.
  FakeOrderStation* AddTable(const Vector3& at, bool active = true) {
    GameObject* g = world->CreateGameObject("Table" + std::to_string(level->tables.size()), &root->transform());
    g->transform().SetPosition(at);
    auto* pile = g->AddComponent<Stack>();
    pile->numHigh = 20;
    auto* t = g->AddComponent<FakeOrderStation>();
    GameObject* poolObject = world->CreateGameObject("Pool", &g->transform());
    auto* volume = poolObject->AddComponent<BoxCollider>();
    volume->isTrigger = true;
    volume->size = {2.5f, 2, 2.5f};
    auto* pool = poolObject->AddComponent<TablePool>();
    pool->stack = pile;
    pool->Setup(t->orders);
    g->SetActive(active);
    level->tables.emplace_back(t);
    return t;
  }
  Waiter* AddWaiter(const Vector3& at) {
    GameObject* g = Place("Characters/Waiter", pad->transform(), at);
    return g ? g->GetComponent<Waiter>() : nullptr;
  }
  void Open() {
    root->SetActive(true);
    RunFrames(1);
  }

  // `n` finished items of the station's dish on its output pile.
  void Ready(Cooker& c, int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(c.cookedStack->AddItem(Spawn(c.cookedItemPrefab.Get())));
  }
  void Ready(DrinkMachine& m, int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(m.filledStack->AddItem(Spawn(m.filledItemPrefab.Get())));
  }
  StackItem* Spawn(GameObject* tpl) {
    EXPECT_NE(tpl, nullptr);
    return tpl ? world->Instantiate(*tpl)->GetComponent<StackItem>() : nullptr;
  }
  // Items of `station`'s dish in the waiter's hands.
  void Carry(Waiter& w, GameObject* itemTemplate, int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(Carried(w).AddItem(Spawn(itemTemplate)));
  }
  static void Order(FakeOrderStation& t, Food* food, int n) { (*t.orders)[Ref<Food>(food)] = n; }
  static int Ordered(FakeOrderStation& t, Food* food) {
    auto it = t.orders->find(Ref<Food>(food));
    return it == t.orders->end() ? 0 : it->second;
  }
  static Stack& Carried(Waiter& w) { return *w.player->stack; }
  static Vector3 Ground(const Vector3& p) { return {p.x, 0, p.z}; }
  // Stands the waiter on its target, as if it had walked there.
  void Arrive(Waiter& w) {
    w.transform().SetPosition(w.target);
    RunFrames(1);
  }
  // Lets the first choice happen (a quarter second after the waiter is enabled).
  void Begin() { RunSeconds(0.3f); }

  std::unique_ptr<PrefsStore> store;
  GameObject* root = nullptr;
  GameObject* kitchen = nullptr;
  GameObject* bar = nullptr;
  Level* level = nullptr;
  FakeWaiterPad* pad = nullptr;
};

}  // namespace bistro::testing
