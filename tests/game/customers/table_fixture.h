// A restaurant in miniature for the table tests: a level with cookers, drink
// machines and tables built in code, the menu, customers, a cook with a
// wallet, a coin template, and stand-ins that record what the star bar, the
// camera focus and the tutorial were told.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/asset_roots.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/store/prefs.h"
#include "engine/store/prefs_store.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/customers/customer.h"
#include "game/customers/customer_patience_ui.h"
#include "game/customers/customer_patience_ui_controller.h"
#include "game/customers/customer_positioning_round_table.h"
#include "game/customers/food_manager.h"
#include "game/customers/order_listener.h"
#include "game/customers/table.h"
#include "game/customers/table_pool.h"
#include "game/economy/coin.h"
#include "game/economy/coin_count.h"
#include "game/economy/coin_group.h"
#include "game/economy/upgradable_link.h"
#include "game/items/food.h"
#include "game/items/food_linker.h"
#include "game/items/main_player.h"
#include "game/items/stack.h"
#include "game/items/stack_item.h"
#include "game/kitchen/cooker.h"
#include "game/kitchen/drink_machine.h"
#include "game/levels/level.h"
#include "game/levels/star_manager.h"
#include "game/tutorial/tutorial_pay_link.h"
#include "game/tutorial/view_target_link.h"
#include "world_fixture.h"

namespace bistro::testing {

// Marks the star token template, so flying tokens can be counted.
class StarMark final : public Component {
  BISTRO_COMPONENT(StarMark)
 public:
  template <class V>
  void Fields(V&) {}
};

class FakeViewTarget final : public Component, public IViewTarget {
  BISTRO_COMPONENT(FakeViewTarget)
 public:
  template <class V>
  void Fields(V&) {}
  std::vector<Transform*> viewed;
  int originals = 0;
  void View(Transform* t) override { viewed.push_back(t); }
  // Both overloads write to the same list and the float is dropped, so a test sees what was viewed
  // but not which overload was called.
  void View(Transform* t, float) override { viewed.push_back(t); }
  void ViewOriginal() override { ++originals; }
};

// Counts payments reported through ITutorialPayReport. It also implements ITutorial, so it can be
// installed as ITutorial::Instance, which TearDown clears again.
class FakeTutorial final : public Component, public ITutorial, public ITutorialPayReport {
  BISTRO_COMPONENT(FakeTutorial)
 public:
  template <class V>
  void Fields(V&) {}
  int pays = 0;
  void ReportPay() override { ++pays; }
};

class FakeOrderListener final : public Component, public IOrderListener {
  BISTRO_COMPONENT(FakeOrderListener)
 public:
  template <class V>
  void Fields(V&) {}
  int updates = 0;
  void UpdateUI() override { ++updates; }
};

class TableFixture : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    store = PrefsStore::OpenMemory();
    Prefs::Use(store.get());
    level = world->CreateGameObject("Level")->AddComponent<Level>();
  }
  void TearDown() override {
    world.reset();
    Prefs::Use(nullptr);
    store.reset();
  }
  // The shipped layer names (and their collision rules), which the shipped templates use.
  void UseShippedLayers() {
    std::optional<std::string> settings = AssetRoots::Resolve("data/physics");
    ASSERT_TRUE(settings.has_value());
    ASSERT_TRUE(world->GetSystem<PhysicsWorld>().LoadSettings(*settings));
  }

  Food* MakeFood(const std::string& name, FoodType type) {
    auto* f = world->CreateGameObject(name)->AddComponent<Food>();
    f->foodType = type;
    // The order board tests recognise a food by this name, such as BurgerIcon.
    f->icon = ui::Sprite(name + "Icon");
    return f;
  }
  // An item template whose FoodLinker names `food` (a station's dish).
  GameObject* ItemTemplate(Food* food) {
    // Each call makes a new template. Two burger cookers therefore have different templates, and
    // what makes them the same dish is the Food their linkers share.
    GameObject* t = world->CreateTemplate(food->gameObject().name + "Item");
    auto* item = t->AddComponent<StackItem>();
    item->itemType = ItemType::Cooked;
    item->foodType = food->foodType;
    t->AddComponent<FoodLinker>()->food = food;
    return t;
  }
  // A cooker of `food`; its own update is off (these tests never cook).
  Cooker* MakeCooker(Food* food, bool active = true) {
    GameObject* g = world->CreateGameObject("Cooker" + std::to_string(level->cookers.size()));
    auto* c = g->AddComponent<Cooker>();
    c->SetEnabled(false);
    c->cookedItemPrefab = ItemTemplate(food);
    // Switched off only after it is set up, and still added to the level below. The menu needs to
    // see locked cookers to offer the next dish.
    g->SetActive(active);
    level->cookers.emplace_back(c);
    return c;
  }
  DrinkMachine* MakeDrinkMachine(Food* drink, bool active = true) {
    GameObject* g = world->CreateGameObject("Machine" + std::to_string(level->drinkMachines.size()));
    auto* m = g->AddComponent<DrinkMachine>();
    m->SetEnabled(false);
    m->filledItemPrefab = ItemTemplate(drink);
    g->SetActive(active);
    level->drinkMachines.emplace_back(m);
    return m;
  }
  FoodManager* Menu() {
    // Hands back the existing manager, so a test may call this as often as it likes without ending
    // up with two.
    if (FoodManager* m = FoodManager::Instance.Get()) return m;
    return world->CreateGameObject("FoodManager")->AddComponent<FoodManager>();
  }

  GameObject* CoinTemplate() {
    // One coin template serves all tables of a test.
    if (coinTemplate) return coinTemplate;
    coinTemplate = world->CreateTemplate("Coin");
    coinTemplate->AddComponent<Rigidbody>();
    // The box is the solid body of the coin. The sphere below is a trigger of radius 0.5, so it
    // reaches well beyond the box and senses contact without blocking anything.
    coinTemplate->AddComponent<BoxCollider>()->size = {0.3f, 0.05f, 0.3f};
    auto* trigger = coinTemplate->AddComponent<SphereCollider>();
    trigger->isTrigger = true;
    trigger->radius = 0.5f;
    coinTemplate->AddComponent<Coin>();
    return coinTemplate;
  }

  // A table at `at` with a dish pile, a pool sharing it, a round seat layout
  // and an order display of `rows` rows (image + count text each).
  Table* MakeTable(const Vector3& at = {0, 0, 0}, bool active = true, int rows = 5) {
    GameObject* g = world->CreateGameObject("Table" + std::to_string(level->tables.size()));
    g->transform().SetPosition(at);
    auto* pile = g->AddComponent<Stack>();
    pile->numHigh = 20;
    auto* seats = g->AddComponent<CustomerPositioningRoundTable>();
    auto* t = g->AddComponent<Table>();
    GameObject* poolObject = world->CreateGameObject("Pool", &g->transform());
    auto* pool = poolObject->AddComponent<TablePool>();
    // Pool and table are given the same Stack, so a dish added through one is seen by the other.
    pool->stack = pile;
    pool->table = t;
    GameObject* ui = world->CreateGameObject("OrderUI", &g->transform());
    for (int i = 0; i < rows; ++i) {
      // Only the row objects are handed to the table. It looks up the Image and Text below them by
      // itself when it starts, so changes to a row must be made before its first frame.
      GameObject* row = world->CreateGameObject("Row" + std::to_string(i), &ui->transform());
      world->CreateGameObject("Icon", &row->transform())->AddComponent<ui::Image>();
      world->CreateGameObject("Count", &row->transform())->AddComponent<ui::Text>();
      t->orderUIRows.emplace_back(row);
    }
    t->stack = pile;
    t->tablePool = pool;
    t->uiRoot = ui;
    t->customerPositioning = seats;
    t->coinPrefab = CoinTemplate();
    // Comes last, when all references are set, so a locked table is complete and can be opened
    // later by activating it.
    g->SetActive(active);
    level->tables.emplace_back(t);
    return t;
  }

  Customer* MakeCustomer(const Vector3& at = {5, 0, 5}, const std::string& icon = "face") {
    GameObject* g = world->CreateGameObject("Customer");
    g->transform().SetPosition(at);
    auto* c = g->AddComponent<Customer>();
    c->Icon = ui::Sprite(icon);
    return c;
  }
  // Guests stand one unit apart and carry face0, face1 and so on, in the same order as the badge
  // slots.
  std::vector<Ref<Customer>> Group(int n) {
    std::vector<Ref<Customer>> group;
    for (int i = 0; i < n; ++i) group.emplace_back(MakeCustomer({5.0f + i, 0, 5}, "face" + std::to_string(i)));
    return group;
  }
  // Gives `table` a group of `n` and puts them on their seats: in the next
  // frame they arrive, the table orders and lends a patience display.
  std::vector<Ref<Customer>> Seat(Table* table, int n) {
    if (!table->started()) RunFrames(1);  // a table opens itself before its first frame
    std::vector<Ref<Customer>> group = Group(n);
    table->AddCustomers(group);
    // Has to follow AddCustomers, which gives each guest its destPos. Jumping there saves the
    // walk, and the next frame finds the guests already at their seats.
    for (const Ref<Customer>& c : group) c->transform().SetPosition(c->destPos);
    RunFrames(1);
    return group;
  }

  // A dish on the way to a table: a live item of `food`.
  StackItem* Dish(Food* food) {
    GameObject* g = world->CreateGameObject(food->gameObject().name + "Dish");
    auto* item = g->AddComponent<StackItem>();
    item->itemType = ItemType::Cooked;
    item->foodType = food->foodType;
    g->AddComponent<FoodLinker>()->food = food;
    return item;
  }

  MainPlayer* Cook() {
    GameObject* g = world->CreateGameObject("Cook");
    g->tag = "Player";
    g->transform().SetPosition({30, 0, 30});
    g->AddComponent<CapsuleCollider>()->center = {0, 0.95f, 0};
    g->AddComponent<Rigidbody>()->isKinematic = true;
    return g->AddComponent<MainPlayer>();
  }
  CoinCount* Wallet() { return world->CreateGameObject("Wallet")->AddComponent<CoinCount>(); }
  // The level's star bar at `points` (its floor the last threshold reached), its tokens marked.
  StarManager* Stars(int points = 0) {
    auto* s = world->CreateGameObject("Stars")->AddComponent<StarManager>();
    s->curLevelPoints = points;
    s->SetPointsLevel();
    GameObject* token = world->CreateTemplate("StarToken");
    token->AddComponent<StarMark>();
    s->starPrefab = token;
    StarManager::Instance = s;
    return s;
  }
  int StarTokens() const { return static_cast<int>(world->FindObjectsOfType<StarMark>(false).size()); }

  // A patience badge built like the shipped ones: four face slots in a grid,
  // a filled bar and a cross; hidden until lent.
  CustomerPatienceUI* MakeDisplay(Transform* parent) {
    GameObject* g = world->CreateGameObject("Patience", parent);
    g->SetActive(false);  // wakes complete, when first lent
    auto* grid = world->CreateGameObject("Faces", &g->transform())->AddComponent<ui::GridLayoutGroup>();
    auto* d = g->AddComponent<CustomerPatienceUI>();
    d->gridLayout = grid;
    d->cellSize = {{100, 100}, {80, 80}, {60, 60}, {50, 50}};
    for (int i = 0; i < 4; ++i)
      d->icons.emplace_back(world->CreateGameObject("Face", &grid->transform())->AddComponent<ui::Image>());
    auto* bar = world->CreateGameObject("Bar", &g->transform())->AddComponent<ui::Image>();
    bar->type = ui::ImageType::Filled;
    d->imgProgress = bar;
    d->objCross = world->CreateGameObject("Cross", &g->transform());
    return d;
  }
  CustomerPatienceUIController* Displays(int n) {
    GameObject* g = world->CreateGameObject("PatienceCanvas");
    auto* controller = g->AddComponent<CustomerPatienceUIController>();
    for (int i = 0; i < n; ++i) controller->customerPatienceUIs.emplace_back(MakeDisplay(&g->transform()));
    return controller;
  }

  static int Count(const OrderMap& m, const Food* f) {
    // The map is keyed by Ref<Food>, which needs a non-const pointer. The cast serves the lookup
    // only and changes nothing in the food.
    auto it = m.find(Ref<Food>(const_cast<Food*>(f)));
    // A food that was never ordered and one counted down to zero both give 0.
    return it == m.end() ? 0 : it->second;
  }
  // Adds up dishes and drinks alike. For dishes alone, compare with numFoodOrdered.
  static int Total(const OrderMap& m) {
    int n = 0;
    for (const auto& [food, count] : m) n += count;
    return n;
  }

  std::unique_ptr<PrefsStore> store;
  Level* level = nullptr;
  GameObject* coinTemplate = nullptr;
};

}  // namespace bistro::testing
